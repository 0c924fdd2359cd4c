// Everything the editors share: the radio image, the working objects decoded
// from it, where the channel editor stands, and what is done to all of them
// at once: load, store, reset and the band change.
#pragma once

#include <cstddef>

#include "core/image/channel_table.h"
#include "core/image/fields.h"
#include "core/image/hardware.h"
#include "core/image/identification.h"

namespace tq47 {

// Where the channel editor stands. Loading keeps the group and puts the
// channel back to 0; what a group spans follows from the group table.
struct ChannelCursor {
    int group = 0;    // 0-9
    int channel = 0;  // 0-based absolute
};

struct RadioData {
    RadioImage image{};
    OptionUnit option;
    Identification identification;
    HardwareParams hardware;
    ChannelTable channels;
    double txOffset = 0.0;
    ChannelCursor cursor;

    bool optionChanged = false;
    int toneFormat = 0;       // 2-tone table: 0 standard groups, 1 user defined
    bool fileLoaded = false;  // the image came from a data file
    bool uploaded = false;    // the image came from the radio

    ChannelContext Context() const;
    bool NoEncryption() const { return Read(image, opt::kNoEncryption) != 0; }
};

void LoadAllFromImage(RadioData& data);
void StoreAllToImage(RadioData& data);
void ResetImage(RadioData& data);

// What choosing another band in the Hardware dialog does to the working
// objects: band defaults, the band's TX offset, channels cleared and every
// frequency at the band's default.
void ChangeBand(RadioData& data, int band);
// A new document of a band: the reset image switched to `band` as the
// Hardware dialog does it, stored and loaded again.
void ResetToBand(RadioData& data, int band);

// Makes the group that selecting group g gives (ChannelTable::SelectableGroup)
// current, and its first channel the current channel.
void SelectGroup(RadioData& data, int g);

// Channel-table operations that need the whole data.
void LoadChannel(RadioData& data, std::size_t n);
void StoreChannel(RadioData& data, std::size_t n);

}  // namespace tq47
