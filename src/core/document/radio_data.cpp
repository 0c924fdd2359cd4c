/*
 * Decodes the shared image into the working objects, encodes them back, and builds reset and
 * per-band documents. The channel table is decoded and encoded with a ChannelContext built from
 * the hardware, the option unit type and the image's no-encryption flag. So option and hardware
 * must be loaded or stored before any channel work.
 */
#include "core/document/radio_data.h"

#include "core/image/memory_map.h"
#include "core/settings/settings.h"

namespace tq47 {

ChannelContext RadioData::Context() const { return ChannelContext{hardware, option.type, NoEncryption()}; }

void LoadChannel(RadioData& data, std::size_t n) { data.channels.LoadChannel(n, data.image, data.Context()); }

void StoreChannel(RadioData& data, std::size_t n) { data.channels.StoreChannel(n, data.image, data.Context()); }

void LoadAllFromImage(RadioData& data) {
    data.option.LoadFromImage(data.image, data.optionChanged);
    data.hardware.LoadFromImage(data.image);
    const ChannelContext ctx = data.Context();
    data.channels.LoadGroups(data.image, ctx);
    data.cursor.channel = 0;
    for (std::size_t n = 0; n < kChannelCount; ++n) data.channels.LoadChannel(n, data.image, ctx);
    // The flag tells identification loading whether the image came from a data file or the radio.
    data.identification.LoadFromImage(data.image, data.fileLoaded || data.uploaded);
    LoadSignallingState(data.image, data.option.type, data.toneFormat);
}

void StoreAllToImage(RadioData& data) {
    auto& image = data.image;
    // Zeroing the rebuilt ranges first means any byte in them that the stores below do not write
    // comes out 0, not stale.
    for (const ByteRange range : kStoreRebuiltRanges) FillRange(image, range, 0);
    data.identification.StoreToImage(image);
    data.hardware.StoreToImage(image);
    data.channels.StoreGroups(image);
    const ChannelContext ctx = data.Context();
    for (std::size_t n = 0; n < kChannelCount; ++n) data.channels.StoreChannel(n, image, ctx);
}

void ResetImage(RadioData& data) {
    data.image.fill(0);
    // Option type and hardware are reset before the context is taken at the end, so channels are
    // stored for no option unit and default hardware.
    data.option.type = kOptionNone;
    data.txOffset = 0.0;
    data.option.StoreToImage(data.image);
    data.hardware.Reset();
    data.hardware.StoreToImage(data.image);
    StoreDefaultSettingsBlocks(data.image, data.option, data.toneFormat);
    data.identification.Reset();
    data.identification.StoreToImage(data.image);
    data.channels.Reset();
    data.cursor = ChannelCursor{};
    data.channels.StoreGroups(data.image);
    const ChannelContext ctx = data.Context();
    for (std::size_t n = 0; n < kChannelCount; ++n) data.channels.StoreChannel(n, data.image, ctx);
}

void ChangeBand(RadioData& data, int band) {
    data.hardware.SetBandDefaults(band);
    data.txOffset = BandTxOffset(band);
    data.channels.ClearChannels();
    data.channels.SetAllFrequencies(band);
}

void ResetToBand(RadioData& data, int band) {
    ResetImage(data);
    // Other bands take the Hardware dialog's band change, stored back; either way the final load
    // makes the working objects match the image.
    if (band != kBandVhf) {
        ChangeBand(data, band);
        StoreAllToImage(data);
    }
    LoadAllFromImage(data);
}

void SelectGroup(RadioData& data, int g) {
    // SelectableGroup can give a group other than g, and the cursor follows that group, not g.
    data.cursor.group = data.channels.SelectableGroup(g);
    data.cursor.channel = data.channels.GroupStart(data.cursor.group);
}

}  // namespace tq47
