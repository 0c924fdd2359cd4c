// The alignment's exchanges against a radio side that is the input: the
// adjustment word reads and writes, the status read, the channel change,
// each item's setup, live values and end, and the D/A store, on a radio
// memory whose bases, D/A value, settings and first channels come from the
// input too. The calls keep to what the ALIGNMENT dialog does: an item
// starts only when none is open and nothing bars it, values and the end go
// to the open item.
//
// Promises: every call ends with one of its documented results; the state
// moves to a channel only when the radio took it; a value outside the
// item's allowed range never reaches the wire; an item counts as closed
// only when its end said so; a D/A store that says saved leaves block 0
// with word 1 the sum of words 2 to 12.
//
// Input: 9 bytes of memory for every channel of the first eight (bytes 0,
// 1, 3, 4, 5, 18, 20, 21, 22 of its record) after 13 of block 0 (ten bases,
// D/A, settings A and B), the echo flag; then per step the call and its
// arguments, each followed by the radio's bytes as the call reads them.
#include <array>
#include <vector>

#include "core/alignment/alignment_protocol.h"
#include "core/alignment/alignment_state.h"
#include "core/image/identification.h"
#include "fuzz_support.h"

namespace {

using namespace tq47;

RadioData Memory(fuzz::Input& input) {
    RadioData data = fuzz::GroupedDocument({12});
    for (const std::size_t at : kBaseBytes) data.image[at] = input.Byte();
    data.image[kDaByte] = input.Byte();
    Write(data.image, PowerMiscBlock::kBeepLevel, input.Byte());
    Write(data.image, PowerMiscBlock::kMicGain, input.Byte());
    constexpr std::size_t kRecordBytes[] = {0, 1, 3, 4, 5, 18, 20, 21, 22};
    for (std::size_t n = 0; n < 8; ++n) {
        for (const std::size_t b : kRecordBytes) data.image[ChannelRecordOffset(n) + b] = input.Byte();
    }
    StoreAdjustmentChecksum(data.image);
    LoadAllFromImage(data);
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::Input input(bytes, size);
    RadioData data = Memory(input);
    CAlignment state(data);
    state.LoadState(0);
    CancelToken cancel;
    CancelToken never;
    fuzz::InputTransport port(input, cancel);
    port.echo = input.Byte() & 1;

    for (int step = 0; step < 16 && !input.Empty() && !cancel.Cancelled(); ++step) {
        switch (input.Byte() % 6) {
        case 0: {
            const int word = input.Range(0, kAdjustWordCount - 1);
            Word w{input.Byte(), input.Byte()};
            const int r =
                input.Byte() & 1 ? ReadAdjustWord(port, cancel, word, w) : WriteAdjustWord(port, cancel, word, w);
            TQ47_FUZZ_CHECK(r == 0 || r == 1);
            break;
        }
        case 1: (void)ReadRssi(state, port, cancel); break;
        case 2: {
            const int before = state.Channel();
            const int channel = input.Range(0, 15);
            const ChannelChange c = SelectChannel(state, port, cancel, 0, channel);
            const bool moved = c == ChannelChange::kSelected || c == ChannelChange::kToneFlagFailed;
            TQ47_FUZZ_CHECK(state.Channel() == (moved ? channel : before));
            if (c != ChannelChange::kCloseFailed) TQ47_FUZZ_CHECK(state.openItem < 0 || !moved);
            break;
        }
        case 3: {
            const int item = input.Range(0, kAlignItemCount - 1);
            if (state.openItem >= 0 || state.BarOf(item) != ItemBar::kNone) break;
            const std::size_t sent = port.written;
            if (StartItem(state, port, cancel, item)) TQ47_FUZZ_CHECK(state.openItem == item);
            if (state.openItem < 0) TQ47_FUZZ_CHECK(port.written == sent);
            break;
        }
        case 4: {
            if (state.openItem < 0) break;
            const int value = input.Range(-8, 263);
            const auto range = state.AllowedRange(state.openItem);
            const bool allowed = range && value >= range->first && value <= range->second;
            const std::size_t sent = port.written;
            const int r = input.Byte() & 1 ? SendItemValue(state, port, cancel, state.openItem, value)
                                           : SendLiveValue(state, port, cancel, state.openItem, value).result;
            if (!allowed) TQ47_FUZZ_CHECK(r != 0 && port.written == sent);
            break;
        }
        default: {
            if (state.openItem < 0) {
                const AdjustSave s = SaveAdjustData(state, port, cancel);
                if (s == AdjustSave::kSaved) TQ47_FUZZ_CHECK(AdjustmentChecksumMatches(data.image));
                break;
            }
            const int item = state.openItem;
            const auto start = state.StartValue(item);
            const ItemEnd end = EndItem(state, port, never, item, input.Byte() & 1, start.value_or(0));
            TQ47_FUZZ_CHECK(end.closed == (state.openItem < 0));
            break;
        }
        }
    }
    return 0;
}
