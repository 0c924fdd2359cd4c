// The alignment's exchanges against a scripted radio: the exact bytes of
// each item's start, live value and end, the channel selection, the word
// commands and the D/A store, and how each failure is met.
#include <gtest/gtest.h>

#include "core/alignment/alignment_protocol.h"
#include "core/link/command.h"
#include "link_scripted_transport.h"
#include "support/alignment_fixture.h"

namespace tq47 {
namespace {

using namespace aligntest;
using linktest::Acks;
using linktest::ScriptedTransport;
using Bytes = aligntest::Bytes;

using wire::kAck;
constexpr std::uint8_t kNak = wire::kNak;

// Queues n separate NAK replies. The retry tests below take one NAK per attempt at a frame, so n
// sets how many sends the radio refuses.
void Naks(ScriptedTransport& port, int n) {
    for (int i = 0; i < n; ++i) port.Say({kNak});
}

// The radio's ACK and status reply, RSSI in the third status byte.
void SayStatus(ScriptedTransport& port, std::uint8_t rssi) {
    // Reply layout: ACK, length 0x05, the four status bytes, then a checksum over the data seeded
    // with the status command 0x31 plus the length. This is the same command-plus-length-plus-data
    // sum that SayWord spells out.
    const Bytes data{0x00, 0x00, rssi, 0x00};
    port.Say({kAck, 0x05});
    port.Say(data);
    port.Say({wire::Checksum(data, static_cast<std::uint8_t>(0x31 + 0x05))});
}

// The radio's ACK and word reply to a word command.
void SayWord(ScriptedTransport& port, std::uint8_t command, Word w) {
    // The checksum is the byte sum of command, length and both word bytes, cut to eight bits. For
    // 0xF0 and {0x12, 0x34} it is 0xF0+0x03+0x12+0x34 = 0x139, sent as 0x39.
    port.Say({kAck, 0x03, w[0], w[1], static_cast<std::uint8_t>(command + 0x03 + w[0] + w[1])});
}

// Word w sits at image bytes 2w and 2w+1. The higher byte (Word[0], the one Sum shifts up) is at
// 2w+1, so word 12, the D/A word, is bytes 25 then 24.
Word WordOf(const RadioImage& image, int w) {
    return {image[static_cast<std::size_t>(2 * w + 1)], image[static_cast<std::size_t>(2 * w)]};
}

// Returns everything written so far and clears the event log, so each phase is compared on its own
// bytes. Any waits recorded before the call are dropped with the log.
Bytes Written(ScriptedTransport& port) {
    Bytes w = port.Written();
    port.events.clear();
    return w;
}

// Declaration order matters: data is initialised before state, which is constructed over it. The
// port's guard points at the rig's cancel token before OnChannel puts the state on the given
// channel.
struct Rig {
    RadioData data = AlignDoc();
    CAlignment state{data};
    ScriptedTransport port;
    CancelToken cancel;
    explicit Rig(int channel) {
        port.guard = &cancel;
        OnChannel(state, channel);
    }
};

constexpr std::uint8_t kB = kMicGainByte;  // setting B as the item ends send it
constexpr std::uint8_t kA = kSettingA;
// Level sent in the setups of the deviation and D/A items in place of a tuned value.
constexpr std::uint8_t kFixed = 130;

// Frames are command, length (data count plus one), data, then an eight-bit sum of all of these.
// In the golden RX tune setup, 0x32 0x02 0x80 0xB4 is level 128, and 0x32+0x02+0x80 = 0xB4. Each
// case runs StartItem, SendLiveValue and EndItem with store on, compares each phase's written
// bytes separately, then checks where the value landed.
TEST(AlignmentExchange, EachItemsStartValueAndEndOnTheWire) {
    struct Case {
        const char* name;
        // channel is the one the rig starts on; value is both sent live and stored at the end.
        int channel, item, value;
        Bytes start, live, end;
        int recordByte;  // -1: the D/A value
        std::uint8_t stored;
    };
    // clang-format off
    const Case cases[] = {
        {"RX tune", 0, kItemRxTune, 140,
         // The golden bytes of the setup: close, level 128, status; the
         // status reply is acknowledged.
         {0x35, 0x01, 0x36, 0x32, 0x02, 0x80, 0xB4, 0x31, 0x01, 0x32, 0x06},
         Cat({F(0x32, {140}), F(0x31), {kAck}}), Cat({F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}), 18, 140},
        {"high power", 0, kItemHighPower, 160,
         Cat({F(0x35), F(0x34), F(0x32, {150}), F(0x3B, {0x7F, kDa, kA, 0})}), F(0x32, {160}),
         Cat({F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}), 20, 0x0A},
        {"low power, level code 2", 1, kItemLowPower, 120,
         Cat({F(0x35), F(0x34), F(0x32, {133}), F(0x3B, {0x7F, kDa, kA, 0})}), F(0x32, {120}),
         Cat({F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}), 21, 0x8A},
        {"maximum deviation, narrow", 1, kItemMaxDeviation, 135,
         Cat({F(0x35), F(0x3A), F(0x34), F(0x32, {kFixed}), F(0x33, {0, 129, 0x58, 0x60}),
              F(0x3B, {0x7F, kDa, 0xFF, 0}), F(0x36)}),
         Cat({{0x00}, F(0x33, {0, 135, 0x58, 0x60}), F(0x36)}), Cat({{0x00}, F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}),
         22, 0x8A},
        {"CTCSS deviation", 1, kItemToneDeviation, 40,
         Cat({F(0x35), F(0x34), F(0x32, {kFixed}), F(0x33, {0, 129, 0x5B, 0x66}), F(0x3B, {0x7F, kDa, kA, 0})}),
         F(0x33, {0, 129, 0x5E, 0x64}), Cat({F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}), 23, 0x0F},
        {"DCS deviation", 2, kItemToneDeviation, 170,
         Cat({F(0x35), F(0x34), F(0x32, {kFixed}), F(0x33, {159, 140, 0x58, 0x60}), F(0x3B, {0x7F, kDa, kA, 0}),
              F(0x37)}),
         Cat({{0x00}, F(0x33, {170, 140, 0x58, 0x60}), F(0x37)}),
         Cat({{0x00}, F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}), 23, 0x0A},
        {"D/A", 0, kItemDa, 90,
         Cat({F(0x35), F(0x34), F(0x32, {kFixed}), F(0x3B, {0x7F, kDa, kA, 0})}), F(0x3B, {0x7F, 90, 0, 0}),
         Cat({F(0x3B, {0x7F, kDa, kA, kB}), F(0x35)}), -1, 90},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.channel);
        // RX tune needs status replies, in this order: ACKs for the close and level, a status with
        // RSSI 50 for the setup, the ACK to the live level, a status with RSSI 70 that the live
        // value must report, then ACKs for the end's two frames. Other items get more ACKs than
        // they use.
        if (c.item == kItemRxTune) {
            Acks(rig.port, 2);
            SayStatus(rig.port, 50);
            rig.port.Say({kAck});
            SayStatus(rig.port, 70);
            Acks(rig.port, 2);
        } else {
            Acks(rig.port, 20);
        }

        EXPECT_TRUE(StartItem(rig.state, rig.port, rig.cancel, c.item));
        EXPECT_EQ(rig.state.openItem, c.item);
        EXPECT_EQ(Written(rig.port), c.start);
        const LiveValueResult live = SendLiveValue(rig.state, rig.port, rig.cancel, c.item, c.value);
        EXPECT_EQ(live.result, 0);
        // Only RX tune reads a status after its live value, so only it carries an RSSI.
        EXPECT_EQ(live.rssi, c.item == kItemRxTune ? std::optional<std::uint8_t>(70) : std::nullopt);
        EXPECT_EQ(Written(rig.port), c.live);
        const ItemEnd end = EndItem(rig.state, rig.port, rig.cancel, c.item, true, c.value);
        EXPECT_TRUE(end.closed);
        EXPECT_TRUE(end.stored);
        EXPECT_EQ(rig.state.openItem, -1);
        // Taken before Written, which clears the event log and with it the end phase's waits.
        const auto endWaits = rig.port.Waits();
        EXPECT_EQ(Written(rig.port), c.end);

        // A recordByte of -1 checks the state's pending D/A value; otherwise the check reads that
        // byte of the channel's record in the image.
        if (c.recordByte < 0) {
            EXPECT_EQ(rig.state.daValue, c.stored);
            EXPECT_TRUE(rig.state.daChanged);
        } else {
            EXPECT_EQ(rig.data.image[ChannelRecordOffset(static_cast<std::size_t>(c.channel)) +
                                     static_cast<std::size_t>(c.recordByte)],
                      c.stored);
        }
        // The maximum deviation's break byte is followed by 10 ms.
        if (c.item == kItemMaxDeviation) {
            EXPECT_EQ(endWaits.front(), "S10");
        }
    }
}

// Each item's value send meets a refusal, either a NAK or an ACK followed by a NAK, and
// SendItemValue must return nonzero for every one.
TEST(AlignmentExchange, AValueTheRadioDoesNotTakeIsReportedByEveryItem) {
    struct Case {
        const char* name;
        int channel, item, value;
        Bytes answer;  // to the live value
    };
    const Case cases[] = {
        {"RX tune", 0, kItemRxTune, 140, {kNak}},
        {"high power", 0, kItemHighPower, 160, {kNak}},
        {"maximum deviation refused", 1, kItemMaxDeviation, 135, {kNak}},
        {"maximum deviation not applied", 1, kItemMaxDeviation, 135, {kAck, kNak}},
        {"CTCSS deviation, five times", 1, kItemToneDeviation, 40, {kNak, kNak, kNak, kNak, kNak}},
        {"DCS deviation not applied", 2, kItemToneDeviation, 170, {kAck, kNak}},
        {"D/A", 0, kItemDa, 90, {kNak}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.channel);
        // Enough ACKs for any item's start, with the RX tune setup's status reply placed between
        // them.
        Acks(rig.port, 2);
        if (c.item == kItemRxTune) SayStatus(rig.port, 50);
        Acks(rig.port, 5);
        ASSERT_TRUE(StartItem(rig.state, rig.port, rig.cancel, c.item));
        // Drops the ACKs the start left over, so the case's answer is the only reply the value
        // meets.
        rig.port.input.clear();
        rig.port.Say(c.answer);
        EXPECT_NE(SendItemValue(rig.state, rig.port, rig.cancel, c.item, c.value), 0);
    }
    // The CTCSS deviation is sent five times before it counts as refused.
    Rig rig(1);
    Acks(rig.port, 5);
    ASSERT_TRUE(StartItem(rig.state, rig.port, rig.cancel, kItemToneDeviation));
    rig.port.events.clear();
    Naks(rig.port, 4);
    rig.port.Say({kAck});
    EXPECT_EQ(SendItemValue(rig.state, rig.port, rig.cancel, kItemToneDeviation, 40), 0);
    EXPECT_EQ(linktest::FindAll(rig.port.Written(), F(0x33, {0, 129, 0x5E, 0x64})).size(), 5u);
}

TEST(AlignmentExchange, ValuesBeyondTheOffsetOrTheSliderAreNeverSent) {
    Rig rig(0);
    Acks(rig.port, 4);
    ASSERT_TRUE(StartItem(rig.state, rig.port, rig.cancel, kItemLowPower));
    rig.port.events.clear();
    // One ACK is ready, so every refusal below comes from the checks and not from the radio. The
    // empty write log shows no frame left for the too-large value, the negative one or the item
    // that is not open.
    Acks(rig.port, 1);
    EXPECT_NE(SendItemValue(rig.state, rig.port, rig.cancel, kItemLowPower, 110 + 128), 0);
    EXPECT_NE(SendItemValue(rig.state, rig.port, rig.cancel, kItemLowPower, -1), 0);
    EXPECT_NE(SendItemValue(rig.state, rig.port, rig.cancel, kItemHighPower, 150), 0);  // not the open item
    EXPECT_TRUE(rig.port.Written().empty());
}

TEST(AlignmentExchange, ItemsThatCannotStartSendNothing) {
    Rig rig(1);
    rig.data.image[kBaseBytes[7]] = 200;  // CTCSS narrow base out of reach of 0-51
    // The state is loaded again after the image change and moved to group 0, position 1 before the
    // item is tried. No answers are scripted, and none are used because nothing is written.
    rig.state.LoadState(0);
    rig.state.MoveTo(0, 1);
    EXPECT_FALSE(StartItem(rig.state, rig.port, rig.cancel, kItemToneDeviation));
    EXPECT_EQ(rig.state.openItem, -1);
    EXPECT_TRUE(rig.port.Written().empty());
}

// The first answer in each case goes to the D/A restore; the rest go to closes. Three NAKs leave
// the item open after three close frames.
TEST(AlignmentExchange, AFailedCloseIsTriedThreeTimes) {
    struct Case {
        Bytes answers;  // to the D/A restore and the closes
        bool closed;
        std::size_t closes;
    };
    const Case cases[] = {
        {{kAck, kAck}, true, 1},
        {{kAck, kNak, kNak, kAck}, true, 3},
        {{kAck, kNak, kNak, kNak}, false, 3},
    };
    for (const auto& c : cases) {
        Rig rig(0);
        Acks(rig.port, 4);
        ASSERT_TRUE(StartItem(rig.state, rig.port, rig.cancel, kItemHighPower));
        rig.port.events.clear();
        rig.port.Say(c.answers);
        // EndItem with store off: nothing is stored, whatever the close does.
        const ItemEnd end = EndItem(rig.state, rig.port, rig.cancel, kItemHighPower, false, 0);
        EXPECT_EQ(end.closed, c.closed);
        EXPECT_FALSE(end.stored);
        // openItem returns to -1 only when a close was taken.
        EXPECT_EQ(rig.state.openItem, c.closed ? -1 : int{kItemHighPower});
        EXPECT_EQ(linktest::FindAll(rig.port.Written(), F(0x35)).size(), c.closes);
    }
    // A radio silent to the D/A restore and to a close is not asked again:
    // the restart that follows has to end the item.
    Rig rig(0);
    Acks(rig.port, 4);
    ASSERT_TRUE(StartItem(rig.state, rig.port, rig.cancel, kItemHighPower));
    rig.port.events.clear();
    rig.port.Silence(20);
    EXPECT_FALSE(EndItem(rig.state, rig.port, rig.cancel, kItemHighPower, false, 0).closed);
    EXPECT_EQ(linktest::FindAll(rig.port.Written(), F(0x35)).size(), 1u);
}

TEST(AlignmentExchange, ChannelSelectionOnTheWire) {
    Rig rig(0);
    // Three ACKs: the close, the selection and the tone flag frame 0x3E.
    Acks(rig.port, 3);
    EXPECT_EQ(SelectChannel(rig.state, rig.port, rig.cancel, 0, 3), ChannelChange::kSelected);
    // Channel 4 wants the tone flag (bit 7 of its receive tone byte).
    EXPECT_EQ(rig.port.Written(), Cat({F(0x35), F(0x30, {0, 3}), F(0x3E)}));
    // 50 ms between the close and the selection.
    EXPECT_EQ(rig.port.Waits(), (std::vector<std::string>{"S50", "S20", "S50", "S50", "S20", "S50", "S20"}));
    EXPECT_EQ(rig.state.Channel(), 3);

    // With both groups holding ten channels, channel 12 is selected as group 1, position 2. No
    // tone flag frame follows, so two ACKs suffice.
    Rig other(0);
    other.data.channels.groups[0].count = 10;
    other.data.channels.groups[1].count = 10;
    Acks(other.port, 2);
    EXPECT_EQ(SelectChannel(other.state, other.port, other.cancel, 1, 12), ChannelChange::kSelected);
    EXPECT_EQ(other.port.Written(), Cat({F(0x35), F(0x30, {1, 2})}));
    EXPECT_EQ(other.state.Group(), 1);
    EXPECT_EQ(other.state.Position(), 2);
}

// The state moves to a channel only once the radio took the selection.
TEST(AlignmentExchange, ChannelMovesOnlyWhenTheRadioTookIt) {
    struct Case {
        Bytes answers;
        int channel;  // asked for
        ChannelChange result;
        int current;  // afterwards
    };
    // A refused close or selection leaves the state on channel 0. A refused tone flag still moves
    // it, because the radio already took the selection. Channel 25 is turned down before any byte
    // is sent.
    const Case cases[] = {
        {{kNak}, 3, ChannelChange::kCloseFailed, 0},
        {{kAck, kNak}, 3, ChannelChange::kSelectFailed, 0},
        {{kAck, kAck, kNak}, 3, ChannelChange::kToneFlagFailed, 3},
        {{kAck, kAck, kAck}, 3, ChannelChange::kSelected, 3},
        {{}, 25, ChannelChange::kNotSelectable, 0},  // not in the group: nothing sent
    };
    for (const auto& c : cases) {
        Rig rig(0);
        rig.port.Say(c.answers);
        EXPECT_EQ(SelectChannel(rig.state, rig.port, rig.cancel, 0, c.channel), c.result);
        EXPECT_EQ(rig.state.Channel(), c.current);
        if (c.result == ChannelChange::kNotSelectable) {
            EXPECT_TRUE(rig.port.Written().empty());
        }
    }
}

TEST(AlignmentExchange, WordCommandsAreRefusedFiveTimesAnAttemptTenAttempts) {
    Rig rig(0);
    // The word reply comes after five NAKs, so the read succeeds on its second attempt: six read
    // frames in all and a single 100 ms wait.
    Naks(rig.port, 5);  // one attempt
    SayWord(rig.port, 0xF0, {0x12, 0x34});
    Word w{};
    EXPECT_EQ(ReadAdjustWord(rig.port, rig.cancel, 7, w), 0);
    EXPECT_EQ(w, (Word{0x12, 0x34}));
    EXPECT_EQ(linktest::FindAll(rig.port.Written(), F(0xF0, {7})).size(), 6u);
    auto waits = rig.port.Waits();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), "S100"), 1);

    rig.port.events.clear();
    // Fifty NAKs use up ten attempts of five frames each. The read returns 1, with one 100 ms wait
    // counted per attempt.
    Naks(rig.port, 50);
    EXPECT_EQ(ReadAdjustWord(rig.port, rig.cancel, 7, w), 1);
    EXPECT_EQ(linktest::FindAll(rig.port.Written(), F(0xF0, {7})).size(), 50u);
    waits = rig.port.Waits();
    EXPECT_EQ(std::count(waits.begin(), waits.end(), "S100"), 10);

    // A write counts only when the radio's reply holds what was written.
    rig.port.events.clear();
    // A reply whose word differs from the one written fails the write at once. The log holds one
    // frame for each of the two writes, so the mismatch is not retried.
    SayWord(rig.port, 0xF1, {0x12, 0x35});
    EXPECT_EQ(WriteAdjustWord(rig.port, rig.cancel, 7, {0x12, 0x34}), 1);
    SayWord(rig.port, 0xF1, {0x12, 0x34});
    EXPECT_EQ(WriteAdjustWord(rig.port, rig.cancel, 7, {0x12, 0x34}), 0);
    EXPECT_EQ(rig.port.Written(), Cat({F(0xF1, {7, 0x12, 0x34}), F(0xF1, {7, 0x12, 0x34})}));
}

// The radio's words 2-12 after the D/A word went in: the image's, except
// word 5, which the radio holds otherwise.
std::array<Word, 13> RadioWords(const RadioImage& image, std::uint8_t da) {
    std::array<Word, 13> words{};
    for (int w = 0; w < 13; ++w) words[static_cast<std::size_t>(w)] = WordOf(image, w);
    // Word 5 differs from the image's, so the store's sum must follow the words read back.
    // Afterwards the image takes the radio's word 5.
    words[5] = {0x99, 0x98};
    words[12][1] = da;
    return words;
}

// Sums words 2 to 12 as 16-bit values, higher byte first, wrapping past 0xFFFF through the final
// cast. This is the checksum the store writes to word 1.
std::uint16_t Sum(const std::array<Word, 13>& words) {
    unsigned sum = 0;
    for (std::size_t w = 2; w <= 12; ++w) sum += static_cast<unsigned>(words[w][0] << 8 | words[w][1]);
    return static_cast<std::uint16_t>(sum);
}

TEST(AlignmentExchange, DaStoreWritesTheWordThenTheSumOfTheWordsReadBack) {
    Rig rig(0);
    // StoreValue only marks the D/A value pending; no byte goes out until SaveAdjustData.
    ASSERT_TRUE(rig.state.StoreValue(kItemDa, 90));
    const Word old = WordOf(rig.data.image, 12);
    const auto words = RadioWords(rig.data.image, 90);
    const std::uint16_t sum = Sum(words);
    // Scripted order of the store: read word 12, write it back with low byte 90, read words 2 to
    // 11, then write the sum to word 1. As the expected frames show, word 12 is not read again.
    SayWord(rig.port, 0xF0, old);
    SayWord(rig.port, 0xF1, {old[0], 90});
    for (int w = 2; w <= 11; ++w) SayWord(rig.port, 0xF0, words[static_cast<std::size_t>(w)]);
    const Word checksum{static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum)};
    SayWord(rig.port, 0xF1, checksum);

    EXPECT_EQ(SaveAdjustData(rig.state, rig.port, rig.cancel), AdjustSave::kSaved);

    Bytes expected = Cat({F(0xF0, {12}), F(0xF1, {12, old[0], 90})});
    for (std::uint8_t w = 2; w <= 11; ++w) expected = Cat({expected, F(0xF0, {w})});
    expected = Cat({expected, F(0xF1, {1, checksum[0], checksum[1]})});
    EXPECT_EQ(rig.port.Written(), expected);
    // The image holds what the radio holds: its words and their sum.
    for (int w = 2; w <= 12; ++w) EXPECT_EQ(WordOf(rig.data.image, w), words[static_cast<std::size_t>(w)]) << w;
    EXPECT_EQ(WordOf(rig.data.image, 1), checksum);
    EXPECT_TRUE(AdjustmentChecksumMatches(rig.data.image));
    EXPECT_EQ(rig.data.image[kDaByte], 90);
    EXPECT_FALSE(rig.state.daChanged);
}

// Never a new D/A value beside an old checksum: every failure leaves the
// radio's old D/A word with its checksum, or says it could not.
TEST(AlignmentExchange, DaStoreFailuresPutTheOldWordBack) {
    struct Case {
        const char* name;
        std::function<void(ScriptedTransport&, const Word& old, const std::array<Word, 13>& words)> radio;
        AdjustSave result;
        std::vector<Bytes> sent;  // frames that went out
        bool radiosSum = false;   // the old word went back with the sum over the radio's words
    };
    // Sum over the radio's words with word 12 set back to the old D/A word, which is the checksum
    // that fits the old word.
    const auto oldSum = [](const std::array<Word, 13>& words, const Word& old) {
        auto w = words;
        w[12] = old;
        const std::uint16_t s = Sum(w);
        return Word{static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s)};
    };
    // The checksum as the unmodified document holds it.
    const Word imageSum = WordOf(AlignDoc().image, 1);
    const Case cases[] = {
        {"the D/A word cannot be read",
         [](ScriptedTransport& p, const Word&, const auto&) { Naks(p, 50); },
         AdjustSave::kNotChanged,
         {F(0xF0, {12})}},
        {"the radio keeps its old word",
         [](ScriptedTransport& p, const Word& old, const auto&) {
             SayWord(p, 0xF0, old);
             SayWord(p, 0xF1, old);  // the reply shows the old word
             SayWord(p, 0xF0, old);  // and so does a look
         },
         AdjustSave::kNotChanged,
         {F(0xF1, {12, 0x19, 90}), F(0xF0, {12})}},
        {"the checksum is refused",
         [&](ScriptedTransport& p, const Word& old, const auto& words) {
             SayWord(p, 0xF0, old);
             SayWord(p, 0xF1, {old[0], 90});
             for (int w = 2; w <= 11; ++w) SayWord(p, 0xF0, words[static_cast<std::size_t>(w)]);
             // Fifty NAKs sink every attempt at the sum write. The old word then goes back,
             // followed by a sum over the radio's words with it.
             Naks(p, 50);
             SayWord(p, 0xF1, old);
             SayWord(p, 0xF1, oldSum(words, old));
         },
         AdjustSave::kRestored,
         {F(0xF1, {12, 0x19, kDa})},
         true},
        {"the checksum is refused, and so is the old word",
         [](ScriptedTransport& p, const Word& old, const auto& words) {
             SayWord(p, 0xF0, old);
             SayWord(p, 0xF1, {old[0], 90});
             for (int w = 2; w <= 11; ++w) SayWord(p, 0xF0, words[static_cast<std::size_t>(w)]);
             // A hundred NAKs fail both the sum write and the old word's return.
             Naks(p, 100);
         },
         AdjustSave::kInconsistent,
         {F(0xF1, {12, 0x19, kDa})}},
        {"a word does not read back",
         [](ScriptedTransport& p, const Word& old, const auto& words) {
             SayWord(p, 0xF0, old);
             SayWord(p, 0xF1, {old[0], 90});
             SayWord(p, 0xF0, words[2]);
             // The read of word 3 fails after word 2 came back.
             Naks(p, 50);
             SayWord(p, 0xF1, old);
             SayWord(p, 0xF1, words[1]);  // the image's sum: the words not read back are the image's
         },
         AdjustSave::kRestored,
         {F(0xF1, {12, 0x19, kDa}), F(0xF1, {1, imageSum[0], imageSum[1]})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(0);
        ASSERT_TRUE(rig.state.StoreValue(kItemDa, 90));
        const Word old = WordOf(rig.data.image, 12);
        ASSERT_EQ(old[0], 0x19);
        const auto words = RadioWords(rig.data.image, 90);
        c.radio(rig.port, old, words);
        // Snapshot after StoreValue and scripting; the image must be unchanged after every failed
        // store.
        const RadioImage before = rig.data.image;

        EXPECT_EQ(SaveAdjustData(rig.state, rig.port, rig.cancel), c.result);
        const Bytes written = rig.port.Written();
        for (const auto& frame : c.sent) EXPECT_FALSE(linktest::FindAll(written, frame).empty());
        if (c.result == AdjustSave::kNotChanged) {
            // 0xF1 0x04 0x01 (command, length, word number) starts any write to word 1, so its
            // absence means no checksum went out.
            EXPECT_TRUE(linktest::FindAll(written, {0xF1, 0x04, 0x01}).empty());
        }
        if (c.radiosSum) {
            const Word sum = oldSum(words, old);
            // Each write frame is six bytes, so the last twelve must be the old word's write
            // followed by the sum for it.
            EXPECT_EQ(written, Cat({written.size() >= 12 ? Bytes(written.begin(), written.end() - 12) : Bytes{},
                                    F(0xF1, {12, old[0], old[1]}), F(0xF1, {1, sum[0], sum[1]})}));
        }
        EXPECT_EQ(rig.data.image, before);  // the image keeps the radio's old state
        // The D/A value stays pending after every failure.
        EXPECT_TRUE(rig.state.daChanged);
    }
}

TEST(AlignmentExchange, DaStoreRunsToItsEndOnceTheWordIsWritten) {
    Rig rig(0);
    ASSERT_TRUE(rig.state.StoreValue(kItemDa, 90));
    const Word old = WordOf(rig.data.image, 12);
    const auto words = RadioWords(rig.data.image, 90);
    SayWord(rig.port, 0xF0, old);
    SayWord(rig.port, 0xF1, {old[0], 90});
    for (int w = 2; w <= 11; ++w) SayWord(rig.port, 0xF0, words[static_cast<std::size_t>(w)]);
    const std::uint16_t sum = Sum(words);
    SayWord(rig.port, 0xF1, {static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum)});
    // Cancel as soon as the D/A word went out.
    rig.port.beforeRead = [&] {
        if (!linktest::FindAll(rig.port.Written(), F(0xF1, {12, old[0], 90})).empty()) rig.cancel.Cancel();
    };
    EXPECT_EQ(SaveAdjustData(rig.state, rig.port, rig.cancel), AdjustSave::kSaved);
    EXPECT_EQ(linktest::FindAll(rig.port.Written(), {0xF1, 0x04, 0x01}).size(), 1u);

    // Before it, a cancel stops the store with nothing sent.
    Rig early(0);
    ASSERT_TRUE(early.state.StoreValue(kItemDa, 90));
    // Cancelled before the call: no frame is written and the result is kNotChanged.
    early.cancel.Cancel();
    EXPECT_EQ(SaveAdjustData(early.state, early.port, early.cancel), AdjustSave::kNotChanged);
    EXPECT_TRUE(early.port.Written().empty());
}

// A dead radio holds an exchange up only until the next read after a cancel.
TEST(AlignmentExchange, CancelEndsAWaitForASilentRadioWithinOneRead) {
    // Reads 1-3 take the echo of the three-byte close frame; the answer's
    // reads follow.
    Rig rig(0);
    // The radio never answers. The hook raises the cancel when the read count stands at 5, and the
    // count ends there, having written only the close.
    rig.port.Silence(1000);
    rig.port.beforeRead = [&] {
        if (rig.port.reads == 5) rig.cancel.Cancel();
    };
    EXPECT_FALSE(StartItem(rig.state, rig.port, rig.cancel, kItemHighPower));
    EXPECT_EQ(rig.port.reads, 5);
    EXPECT_EQ(rig.port.Written(), F(0x35));  // nothing after the unanswered close

    ScriptedTransport port;
    port.Silence(1000);
    CancelToken cancel;
    // The same for a bare command: cancelled at a count of 4, SendCommand returns
    // kCommandCancelled without another read.
    port.beforeRead = [&] {
        if (port.reads == 4) cancel.Cancel();
    };
    EXPECT_EQ(SendCommand(port, 0x35, {}, &cancel), kCommandCancelled);
    EXPECT_EQ(port.reads, 4);
}

// The three seconds of command-mode entry are waited in pieces a cancel
// request cuts short.
TEST(AlignmentExchange, CommandModeEntryWaitsInShortPieces) {
    // Counts every Sleep and cancels the given token on the fifth, after the base class has
    // recorded it.
    struct CountingPort : ScriptedTransport {
        CancelToken* cancelAfter3 = nullptr;
        int sleeps = 0;
        void Sleep(unsigned ms) override {
            ScriptedTransport::Sleep(ms);
            if (cancelAfter3 && ++sleeps == 5) cancelAfter3->Cancel();
        }
    };
    CountingPort port;
    port.Say({wire::kReady});
    CancelToken cancel;
    EXPECT_TRUE(EnterCommandMode(port, &cancel));
    EXPECT_EQ(port.Written(), (Bytes{0x38, 0x01, 0x39, 0x30}));
    // Every recorded sleep is at most 100 ms, and together they make 50 + 20 + 3000 ms, so the
    // long wait is split into pieces.
    unsigned total = 0;
    for (const auto& e : port.events) {
        if (e.type == ScriptedTransport::Event::Sleep) {
            EXPECT_LE(e.ms, 100u);
            total += e.ms;
        }
    }
    EXPECT_EQ(total, 50u + 20u + 3000u);

    CountingPort cut;
    cut.Say({wire::kReady});
    CancelToken stop;
    // Cancelled on the fifth sleep, entry fails and sleeps no more.
    cut.cancelAfter3 = &stop;
    EXPECT_FALSE(EnterCommandMode(cut, &stop));
    EXPECT_EQ(cut.sleeps, 5);
}

TEST(AlignmentExchange, RestartIsConfirmedByTheRadio) {
    struct Case {
        std::function<void(ScriptedTransport&)> radio;
        bool restarted;
        std::size_t frames;
    };
    // Each case counts restart frames 0x38 0x01 0x39. Ready or ACK ends at once, and noise before
    // ready is passed over. NAKs ask again up to three frames; a radio silent twice gets no third
    // frame.
    const Case cases[] = {
        {[](ScriptedTransport& p) { p.Say({wire::kReady}); }, true, 1},
        {[](ScriptedTransport& p) { p.Say({kAck}); }, true, 1},
        {[](ScriptedTransport& p) {
             p.Say({0x33, 0x44, wire::kReady});
         },
         true, 1},  // noise first
        {[](ScriptedTransport& p) {
             p.Say({kNak, kNak, wire::kReady});
         },
         true, 3},
        {[](ScriptedTransport& p) { Naks(p, 3); }, false, 3},
        {[](ScriptedTransport& p) { p.Silence(15); }, false, 2},  // silent twice: not asked again
        {[](ScriptedTransport& p) {
             p.Silence(5);
             p.Say({kNak, wire::kReady});
         },
         true, 3},
    };
    for (const auto& c : cases) {
        ScriptedTransport port;
        c.radio(port);
        EXPECT_EQ(RestartRadio(port), c.restarted);
        EXPECT_EQ(linktest::FindAll(port.Written(), {0x38, 0x01, 0x39}).size(), c.frames);
    }
}

// The length byte 0xFF is not the expected 3, so ReceiveReply returns 1 after that single read and
// leaves all 300 following bytes unread.
TEST(LinkCommand, ReceiveReplyRefusesAnUnexpectedLengthBeforeReadingOn) {
    ScriptedTransport port;
    port.Say({0xFF});
    port.Say(Bytes(300, 0x11));
    std::uint8_t length = 0;
    Bytes data;
    EXPECT_EQ(ReceiveReply(port, wire::kCmdReadWord, length, data, 3), 1);
    EXPECT_EQ(length, 0xFF);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(port.reads, 1);
    EXPECT_EQ(port.input.size(), 300u);
}

}  // namespace
}  // namespace tq47
