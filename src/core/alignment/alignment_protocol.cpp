/*
 * Carries out the alignment's exchanges with the radio: adjustment-word reads and writes with
 * retries, channel selection, the RSSI read, and each item's start, live values and end, plus
 * storing a confirmed D/A value with its checksum. Every exchange is built on SendCommand and
 * ReceiveReply, wrapped by the small helpers below that check the cancel token first. The shared
 * state lives in the CAlignment passed in: openItem ties the calls together, because StartItem
 * refuses while an item is open, SendItemValue needs the open item, and only an accepted close in
 * SelectChannel or EndItem clears it. SaveAdjustData runs after EndItem confirmed a D/A value and
 * clears daChanged.
 */
#include "core/alignment/alignment_protocol.h"

#include <algorithm>
#include <vector>

#include "core/image/channel_table.h"
#include "core/link/command.h"
#include "core/link/wire.h"

namespace tq47 {
namespace {

// WordExchange makes up to ten attempts of up to five sends each, so at most fifty sends. EndItem
// makes at most three close tries.
constexpr int kWordAttempts = 10;
constexpr int kWordSends = 5;
constexpr int kToneDeviationSends = 5;
constexpr int kCloseTries = 3;

// The ends that must reach the radio whatever the user asked for.
const CancelToken& NeverCancelled() {
    // Const, static and reachable only through this function, so no caller can set it. Passing it
    // makes a sequence ignore the user's cancel.
    static const CancelToken token;
    return token;
}

// Nothing is sent once `cancel` is set. Only kCommandAccepted counts; a refusal, no answer or a
// cancelled send all give false.
bool Accepted(Transport& port, const CancelToken& cancel, std::uint8_t command,
              std::initializer_list<std::uint8_t> payload = {}) {
    if (cancel.Cancelled()) return false;
    return SendCommand(port, command, std::span(payload.begin(), payload.size()), &cancel) == kCommandAccepted;
}

void SendBreak(Transport& port) { port.WriteEcho(wire::kBreakByte); }

// The single-byte payload is the level, truncated to a byte.
bool SetLevel(Transport& port, const CancelToken& cancel, int level) {
    return Accepted(port, cancel, align::kSetLevel, {static_cast<std::uint8_t>(level)});
}

// Payload order is DCS deviation, maximum deviation, then the two tone-code bytes.
bool SetDeviation(Transport& port, const CancelToken& cancel, std::uint8_t dcs, std::uint8_t max,
                  std::pair<std::uint8_t, std::uint8_t> code) {
    return Accepted(port, cancel, align::kSetDeviation, {dcs, max, code.first, code.second});
}

// Every D/A payload leads with kDaLead, followed by the D/A value and two setting bytes.
bool SetDa(Transport& port, const CancelToken& cancel, std::uint8_t da, std::uint8_t a, std::uint8_t b) {
    return Accepted(port, cancel, align::kSetDa, {align::kDaLead, da, a, b});
}

// The CTCSS deviation is sent until the radio takes it, five sends at most.
bool SetCtcssDeviation(Transport& port, const CancelToken& cancel, std::uint8_t max, int value) {
    // A refusal and a missing answer are both retried. Accepted checks the token before each send,
    // so a cancel stops the loop at once.
    for (int i = 0; i < kToneDeviationSends; ++i) {
        if (SetDeviation(port, cancel, 0, max, ToneDeviationCode(value))) return true;
        if (cancel.Cancelled()) return false;
    }
    return false;
}

// A word command: command, then its two-byte reply.
int WordExchange(Transport& port, const CancelToken& cancel, std::uint8_t command,
                 std::span<const std::uint8_t> payload, Word& reply) {
    // A refusal is resent at once. A missing answer, or a reply that fails after acceptance, waits
    // 100 ms and repeats the whole command. Cancel or a lost port returns 1 without waiting.
    for (int attempt = 0; attempt < kWordAttempts; ++attempt) {
        if (cancel.Cancelled()) return 1;
        int r = kCommandRefused;
        for (int send = 0; send < kWordSends && r == kCommandRefused; ++send) {
            r = SendCommand(port, command, payload, &cancel);
        }
        if (r == kCommandAccepted) {
            std::uint8_t length = 0;
            std::vector<std::uint8_t> data;
            if (ReceiveReply(port, command, length, data, align::kWordReplyLength, &cancel) == 0) {
                // Only the first two bytes of the reply data become the word.
                std::copy_n(data.begin(), reply.size(), reply.begin());
                return 0;
            }
        }
        if (r == kCommandCancelled || cancel.Cancelled() || port.Disconnected()) return 1;
        port.Sleep(100);
    }
    return 1;
}

// Words 0 to kAdjustWordCount - 1 are valid. Anything else returns 1 before a byte is sent.
bool ValidWord(int word) { return word >= 0 && word < static_cast<int>(kAdjustWordCount); }

}  // namespace

int ReadAdjustWord(Transport& port, const CancelToken& cancel, int word, Word& out) {
    if (!ValidWord(word)) return 1;
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(word)};
    return WordExchange(port, cancel, wire::kCmdReadWord, payload, out);
}

int WriteAdjustWord(Transport& port, const CancelToken& cancel, int word, const Word& bytes) {
    if (!ValidWord(word)) return 1;
    // The payload is the word index, then the high byte, then the low byte.
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(word), bytes[0], bytes[1]};
    Word reply{};
    if (WordExchange(port, cancel, wire::kCmdWriteWord, payload, reply) != 0) return 1;
    // The radio answers with the word as it holds it now.
    return reply == bytes ? 0 : 1;
}

int WriteAdjustWords(Transport& port, const CancelToken& cancel, int word, std::span<const std::uint8_t> bytes) {
    // Bytes pair into words from `word` upward: six bytes starting at word 4 write words 4, 5 and
    // 6. A trailing odd byte is never sent.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (WriteAdjustWord(port, cancel, word + static_cast<int>(i / 2), Word{bytes[i], bytes[i + 1]}) != 0) return 1;
    }
    return 0;
}

namespace {

std::optional<std::uint8_t> ReadStatusRssi(Transport& port, const CancelToken& cancel) {
    // The status reply's length byte is 5, meaning four status bytes, and the RSSI sits at index 2
    // of them.
    if (!Accepted(port, cancel, align::kReadStatus)) return std::nullopt;
    std::uint8_t length = 0;
    std::vector<std::uint8_t> status;
    if (ReceiveReply(port, align::kReadStatus, length, status, align::kStatusReplyLength, &cancel) != 0) {
        return std::nullopt;
    }
    return status[align::kRssiStatusByte];
}

}  // namespace

std::uint8_t ReadRssi(CAlignment& state, Transport& port, const CancelToken& cancel) {
    // A failed read stores 0, replacing whatever RSSI the state held.
    state.rssi = ReadStatusRssi(port, cancel).value_or(0);
    return state.rssi;
}

ChannelChange SelectChannel(CAlignment& state, Transport& port, const CancelToken& cancel, int group, int channel) {
    const auto& table = state.Data().channels;
    // Checks run before anything is sent: the group is in range, the channel lies inside that
    // group, and the channel is programmed.
    if (group < 0 || group >= static_cast<int>(kGroupCount) || table.GroupOf(channel) != group ||
        !table.channels[static_cast<std::size_t>(channel)].Programmed()) {
        return ChannelChange::kNotSelectable;
    }
    // The radio takes a position within the group. If the group began at channel 16, channel 18
    // would go out as position 2.
    const int position = channel - table.GroupStart(group);
    if (!Accepted(port, cancel, align::kCloseItem)) return ChannelChange::kCloseFailed;
    // The close was accepted, so no item is open any more, even if the selection below then fails.
    state.openItem = -1;
    port.Sleep(50);
    if (!Accepted(port, cancel, align::kSelectChannel,
                  {static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(position)})) {
        return ChannelChange::kSelectFailed;
    }
    // The state follows the radio only after it took the selection. A failed tone flag below
    // therefore still leaves the state on the new channel.
    state.MoveTo(group, channel);
    if (state.ToneFlag() && !Accepted(port, cancel, align::kToneFlag)) return ChannelChange::kToneFlagFailed;
    return ChannelChange::kSelected;
}

bool StartItem(CAlignment& state, Transport& port, const CancelToken& cancel, int item) {
    const auto start = state.StartValue(item);
    // The item is marked open before any command goes out. A setup that fails half-way still needs
    // EndItem.
    if (!start || state.openItem >= 0) return false;
    state.openItem = item;
    // The values are captured once, so every command of this setup uses the same start value,
    // bases and D/A settings.
    const std::uint8_t value = static_cast<std::uint8_t>(*start);
    const std::uint8_t fixed = state.bases[kFixedLevelBase];
    const std::uint8_t da = state.daValue;
    const std::uint8_t a = state.settingA;
    const std::uint8_t max = state.CurrentMaxDeviation();

    if (!Accepted(port, cancel, align::kCloseItem)) return false;
    switch (item) {
    case kItemRxTune:
        if (!SetLevel(port, cancel, value)) return false;
        {
            const auto rssi = ReadStatusRssi(port, cancel);
            state.rssi = rssi.value_or(0);
            return rssi.has_value();
        }
    case kItemHighPower:
    case kItemLowPower: {
        if (!Accepted(port, cancel, align::kOpenTxItem)) return false;
        // Writing `command && all` rather than `all && command` keeps every later command being
        // sent after an earlier one failed. Only the result reflects the failure.
        bool all = SetLevel(port, cancel, value);
        all = SetDa(port, cancel, da, a, 0) && all;
        return all;
    }
    case kItemMaxDeviation: {
        if (!Accepted(port, cancel, align::kMaxDeviationMode)) return false;
        if (!Accepted(port, cancel, align::kOpenTxItem)) return false;
        bool all = SetLevel(port, cancel, fixed);
        all = SetDeviation(port, cancel, 0, value, kNoToneDeviationCode) && all;
        // For maximum deviation the D/A's first setting byte is 0xFF rather than settingA.
        all = SetDa(port, cancel, da, 0xFF, 0) && all;
        all = Accepted(port, cancel, align::kApplyMaxDeviation) && all;
        return all;
    }
    case kItemToneDeviation: {
        if (!Accepted(port, cancel, align::kOpenTxItem)) return false;
        bool all = SetLevel(port, cancel, fixed);
        // A CTCSS tone sends its deviation as a tone code with the current maximum, and a failure
        // there aborts. DCS sends the value as the DCS deviation and then applies it.
        if (state.CtcssDeviation()) {
            if (!SetCtcssDeviation(port, cancel, max, value)) return false;
            return SetDa(port, cancel, da, a, 0) && all;
        }
        all = SetDeviation(port, cancel, value, max, kNoToneDeviationCode) && all;
        all = SetDa(port, cancel, da, a, 0) && all;
        all = Accepted(port, cancel, align::kApplyDcsDeviation) && all;
        return all;
    }
    case kItemDa: {
        if (!Accepted(port, cancel, align::kOpenTxItem)) return false;
        bool all = SetLevel(port, cancel, fixed);
        // The D/A command carries the state's daValue, not the item's start value.
        all = SetDa(port, cancel, da, a, 0) && all;
        return all;
    }
    default: return false;
    }
}

int SendItemValue(const CAlignment& state, Transport& port, const CancelToken& cancel, int item, int value) {
    const auto range = state.AllowedRange(item);
    // The value must lie in the item's allowed range and the item must be the open one. Otherwise
    // 1 comes back with nothing sent.
    if (!range || value < range->first || value > range->second || state.openItem != item) return 1;
    const std::uint8_t v = static_cast<std::uint8_t>(value);
    switch (item) {
    case kItemRxTune:
    case kItemHighPower:
    case kItemLowPower: return SetLevel(port, cancel, v) ? 0 : 1;
    case kItemMaxDeviation: {
        // Maximum deviation and DCS deviation are preceded by the break byte; only maximum
        // deviation also pauses 10 ms. Their apply command goes out only after the deviation was
        // accepted.
        SendBreak(port);
        port.Sleep(10);
        const bool set = SetDeviation(port, cancel, 0, v, kNoToneDeviationCode);
        const bool applied = set && Accepted(port, cancel, align::kApplyMaxDeviation);
        return set && applied ? 0 : 1;
    }
    case kItemToneDeviation: {
        const std::uint8_t max = state.CurrentMaxDeviation();
        if (state.CtcssDeviation()) return SetCtcssDeviation(port, cancel, max, v) ? 0 : 1;
        SendBreak(port);
        const bool set = SetDeviation(port, cancel, v, max, kNoToneDeviationCode);
        const bool applied = set && Accepted(port, cancel, align::kApplyDcsDeviation);
        return set && applied ? 0 : 1;
    }
    // A live D/A value goes out with both setting bytes as 0.
    case kItemDa: return SetDa(port, cancel, v, 0, 0) ? 0 : 1;
    default: return 1;
    }
}

LiveValueResult SendLiveValue(const CAlignment& state, Transport& port, const CancelToken& cancel, int item,
                              int value) {
    LiveValueResult r;
    r.result = SendItemValue(state, port, cancel, item, value);
    // For receiver tuning, a failed status read still yields an RSSI of 0, never an empty one.
    if (r.result == 0 && item == kItemRxTune) r.rssi = ReadStatusRssi(port, cancel).value_or(0);
    return r;
}

ItemEnd EndItem(CAlignment& state, Transport& port, const CancelToken& cancel, int item, bool confirmed, int value) {
    ItemEnd end;
    // The break byte goes first for the items whose live values also begin with it.
    if (item == kItemMaxDeviation) {
        SendBreak(port);
        port.Sleep(10);
    } else if (item == kItemToneDeviation && !state.CtcssDeviation()) {
        SendBreak(port);
    }
    const auto& gains = PowerMiscBlock::kMicGainBytes;
    // settingB indexes the microphone gain bytes, clamped to the last entry. With four entries, a
    // settingB of 9 uses entry 3.
    const std::uint8_t b = gains[std::min<std::size_t>(state.settingB, gains.size() - 1)];
    const std::uint8_t daPayload[] = {align::kDaLead, state.daValue, state.settingA, b};
    // The D/A restore's lack of answer is remembered, so it counts toward the two silences that
    // end the close loop.
    bool silent = !cancel.Cancelled() && SendCommand(port, align::kSetDa, daPayload, &cancel) == kCommandNoAnswer;
    // A transmitter must not be left keyed: a refused close is tried again.
    // A radio that answers nothing twice running answers no more; the
    // restart that follows is the last resort.
    for (int i = 0; i < kCloseTries && !end.closed; ++i) {
        if (i > 0) port.Sleep(100);
        if (cancel.Cancelled() || port.Disconnected()) break;
        const int r = SendCommand(port, align::kCloseItem, {}, &cancel);
        end.closed = r == kCommandAccepted;
        // Two missing answers in a row end the loop. For example, a silent D/A restore followed by
        // a silent first close stops after that one close.
        if (r == kCommandNoAnswer && silent) break;
        silent = r == kCommandNoAnswer;
    }
    if (end.closed) state.openItem = -1;
    // The value is stored when confirmed whether or not the close succeeded.
    if (confirmed) end.stored = state.StoreValue(item, value);
    return end;
}

std::uint16_t SumOfAdjustWords(std::span<const std::uint8_t, 26> words) {
    unsigned sum = 0;
    for (int w = align::kFirstSummedWord; w <= align::kLastSummedWord; ++w) {
        const auto at = static_cast<std::size_t>(w);
        // Each word is read as high byte times 256 plus low byte. The total keeps its low 16 bits:
        // 0x1234 + 0xFF00 = 0x11134 gives 0x1134.
        sum += static_cast<unsigned>(words[AdjustWordHighByte(at)] << 8 | words[AdjustWordLowByte(at)]);
    }
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

AdjustSave SaveAdjustData(CAlignment& state, Transport& port, const CancelToken& cancel) {
    Word old{};
    // A cancel before or right after the read of the D/A word leaves the radio untouched.
    if (cancel.Cancelled() || ReadAdjustWord(port, cancel, align::kDaWord, old) != 0 || cancel.Cancelled()) {
        return AdjustSave::kNotChanged;
    }
    // The new D/A word keeps the radio's first byte and replaces only the second.
    const Word written{old[0], state.daValue};
    // From the D/A word on, the store goes to its end.
    const CancelToken& end = NeverCancelled();

    // The words as the radio holds them, in the image's order (word w at
    // bytes 2w+1 and 2w), as far as they were read back; the image's (which
    // they came from) until then. Words 0 and 1 are not summed.
    std::array<std::uint8_t, kAdjustWordsEndByte> words{};
    std::copy_n(state.Data().image.begin(), words.size(), words.begin());
    // The recomputed sum covers whichever words were read back by then, with the old D/A word. It
    // is kRestored only if the old D/A word and the matching checksum both go back.
    auto putBack = [&]() {
        // The old D/A word and the checksum that goes with it.
        words[AdjustWordHighByte(kDaWord)] = old[0];
        words[AdjustWordLowByte(kDaWord)] = old[1];
        const std::uint16_t sum = SumOfAdjustWords(words);
        const bool restored =
            WriteAdjustWord(port, end, align::kDaWord, old) == 0 &&
            WriteAdjustWord(port, end, align::kChecksumWord,
                            Word{static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum)}) == 0;
        return restored ? AdjustSave::kRestored : AdjustSave::kInconsistent;
    };

    if (WriteAdjustWord(port, end, align::kDaWord, written) != 0) {
        // It may have reached the radio all the same: look.
        Word now{};
        // If the radio still holds the old word nothing changed. Otherwise the old word is written
        // again, and kInconsistent results only if that write fails too.
        if (ReadAdjustWord(port, end, align::kDaWord, now) == 0 && now == old) return AdjustSave::kNotChanged;
        return WriteAdjustWord(port, end, align::kDaWord, old) == 0 ? AdjustSave::kNotChanged
                                                                    : AdjustSave::kInconsistent;
    }

    // Word 12 as the radio holds it came back in the reply to its write;
    // the others are read.
    words[AdjustWordHighByte(kDaWord)] = written[0];
    words[AdjustWordLowByte(kDaWord)] = written[1];
    bool readBack = true;
    // Words from kFirstSummedWord up to the word before the D/A word are read, stopping at the
    // first failure.
    for (int w = align::kFirstSummedWord; w < align::kDaWord && readBack; ++w) {
        Word word{};
        readBack = ReadAdjustWord(port, end, w, word) == 0;
        if (!readBack) break;
        words[AdjustWordHighByte(static_cast<std::size_t>(w))] = word[0];
        words[AdjustWordLowByte(static_cast<std::size_t>(w))] = word[1];
    }
    // Without the radio's own words there is no sum to trust: the old D/A
    // word goes back.
    if (!readBack) return putBack();
    const std::uint16_t sum = SumOfAdjustWords(words);
    // The checksum word is high byte first.
    const Word checksum{static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum & 0xFF)};
    if (WriteAdjustWord(port, end, align::kChecksumWord, checksum) != 0) return putBack();

    RadioImage& image = state.Data().image;
    // The copy starts at the lowest byte of the first summed word, so words 0 and 1 of the image
    // come from nowhere but the two checksum bytes written next.
    const auto summed = static_cast<std::ptrdiff_t>(AdjustWordLowByte(align::kFirstSummedWord));
    std::copy(words.begin() + summed, words.end(), image.begin() + summed);
    image[AdjustWordHighByte(kChecksumWord)] = checksum[0];
    image[AdjustWordLowByte(kChecksumWord)] = checksum[1];
    // The bases are reloaded from the updated image. daChanged is cleared only on success, so OK
    // does not store the value again.
    for (std::size_t i = 0; i < state.bases.size(); ++i) state.bases[i] = image[kBaseBytes[i]];
    state.daChanged = false;
    return AdjustSave::kSaved;
}

}  // namespace tq47
