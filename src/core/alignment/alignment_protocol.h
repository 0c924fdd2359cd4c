// The alignment's exchanges with the radio in command mode: the adjustment
// words, the channel selection, the status (RSSI) read, and each item's
// setup, live value and end, and the D/A store.
//
// Threading and cancel: every function here is one short exchange on the
// caller's thread, made for a worker thread while the window stays live.
// None keeps anything between calls except in the CAlignment it is given,
// which nobody else may change while it runs (SendLiveValue only reads it,
// so the adjust dialog's model may be asked meanwhile). `cancel` is looked at before
// every read and between the steps of a sequence, so a cancel request ends
// any of them within one read timeout (about 600 ms), even with a dead radio.
// The ends that must reach the radio after a cancel (EndItem, and
// RestartRadio of core/link/command.h) take a token of their own: pass one
// that is never set to let them run to their end, or a second token the
// user can set to abandon them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/alignment/alignment_state.h"
#include "core/link/transfer.h"
#include "core/link/transport.h"

namespace tq47 {

// The alignment's command bytes.
namespace align {
constexpr std::uint8_t kSelectChannel = 0x30;
constexpr std::uint8_t kReadStatus = 0x31;
constexpr std::uint8_t kSetLevel = 0x32;
constexpr std::uint8_t kSetDeviation = 0x33;
constexpr std::uint8_t kOpenTxItem = 0x34;
constexpr std::uint8_t kCloseItem = 0x35;
constexpr std::uint8_t kApplyMaxDeviation = 0x36;
constexpr std::uint8_t kApplyDcsDeviation = 0x37;
constexpr std::uint8_t kMaxDeviationMode = 0x3A;
constexpr std::uint8_t kSetDa = 0x3B;
constexpr std::uint8_t kToneFlag = 0x3E;
constexpr std::uint8_t kDaLead = 0x7F;          // first byte of every D/A payload
constexpr std::uint8_t kStatusReplyLength = 5;  // L of the status reply: four status bytes
constexpr std::uint8_t kWordReplyLength = 3;    // L of a word reply: two bytes
constexpr std::size_t kRssiStatusByte = 2;
constexpr int kDaWord = static_cast<int>(tq47::kDaWord);
constexpr int kChecksumWord = static_cast<int>(tq47::kChecksumWord);
constexpr int kFirstSummedWord = kChecksumWord + 1;
constexpr int kLastSummedWord = static_cast<int>(kAdjustWordCount) - 1;
}  // namespace align

using Word = std::array<std::uint8_t, 2>;  // first byte (the high one), second byte

// Adjustment word w: up to ten attempts, 100 ms apart; a refusal is sent
// again at once, five sends to an attempt. 0 or 1. A write counts only when
// the radio's reply holds the bytes written.
int ReadAdjustWord(Transport& port, const CancelToken& cancel, int word, Word& out);
int WriteAdjustWord(Transport& port, const CancelToken& cancel, int word, const Word& bytes);
// Writes `bytes` as consecutive words from w, stopping at the first failure.
int WriteAdjustWords(Transport& port, const CancelToken& cancel, int word, std::span<const std::uint8_t> bytes);

// The status read: the RSSI, stored in the state too; 0 on any failure.
std::uint8_t ReadRssi(CAlignment& state, Transport& port, const CancelToken& cancel);

enum class ChannelChange {
    kSelected,        // the radio is on the channel, and so is the state
    kNotSelectable,   // no such programmed channel in the group; nothing sent
    kCloseFailed,     // the item close before the change failed; nothing moved
    kSelectFailed,    // the radio refused the channel; nothing moved
    kToneFlagFailed,  // the radio is on the channel (so is the state), its tone flag failed
};
// Makes channel `channel` (0-based absolute) of group g current: the item
// close, the selection and, when the channel wants it, the tone flag. The
// state moves to the channel only once the radio took the selection.
ChannelChange SelectChannel(CAlignment& state, Transport& port, const CancelToken& cancel, int group, int channel);

// An item's setup, before its adjustment starts: true when the radio took
// every command of it. Nothing is sent for an item that cannot start (no
// channel, or no value within reach of its offset). The item counts as open
// from here until EndItem closed it, even when the setup failed half-way.
bool StartItem(CAlignment& state, Transport& port, const CancelToken& cancel, int item);

// A new value of the open item: 0 when the radio took it, else nonzero and
// the value is to be taken back. Values outside the item's allowed range are
// refused before anything is sent.
int SendItemValue(const CAlignment& state, Transport& port, const CancelToken& cancel, int item, int value);

// A live value with what follows it: for receiver tuning the RSSI is read
// again after a value the radio took.
struct LiveValueResult {
    int result = 1;  // SendItemValue's
    std::optional<std::uint8_t> rssi;
};
// The state is only read: while a live value is on its way the window may
// go on asking the adjust dialog's model, which reads the same state.
LiveValueResult SendLiveValue(const CAlignment& state, Transport& port, const CancelToken& cancel, int item, int value);

struct ItemEnd {
    bool closed = false;  // the radio closed the item (tried three times)
    bool stored = false;  // confirmed, and the value stored into the state
};
// Ends the open item: the D/A restore and the close, then, when confirmed,
// stores `value` (StoreValue). The value is stored even when the close
// failed: the radio took it already. A close that fails three times leaves a
// radio that may still transmit: tell the user.
ItemEnd EndItem(CAlignment& state, Transport& port, const CancelToken& cancel, int item, bool confirmed, int value);

enum class AdjustSave {
    kSaved,         // D/A word and checksum written; the image holds both
    kNotChanged,    // the D/A word could not be written (or read); the radio keeps its old one
    kRestored,      // the checksum could not be written; the old D/A word was put back
    kInconsistent,  // the checksum could not be written, nor the old D/A word put back
};
// Stores the confirmed D/A value: word 12 read, its second byte replaced and
// written back (checked against the radio's reply, which is how the radio
// holds it now), words 2 to 11 read back, and the sum of words 2 to 12 as
// the radio holds them written to word 1. On success the image's block 0 takes the
// bases, the D/A value and the words as the radio holds them now. Once word
// 12 was written the store runs to its end without looking at `cancel`: a
// new D/A value must not be left beside an old checksum.
AdjustSave SaveAdjustData(CAlignment& state, Transport& port, const CancelToken& cancel);

// The sum of words 2 to 12 (each first byte high) of `words`, which holds
// words 0 to 12 as the image does (word w at bytes 2w+1, 2w).
std::uint16_t SumOfAdjustWords(std::span<const std::uint8_t, 26> words);

}  // namespace tq47
