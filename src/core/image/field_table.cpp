#include "core/image/field_table.h"

#include "core/image/channel_table.h"
#include "core/image/hardware.h"
#include "core/image/identification.h"

namespace tq47 {

std::vector<FieldDecl> ImageFieldTable() {
    // clang-format off
    std::vector<FieldDecl> t = {
        ReadOnly(Decl("identification: firmware version", 0x00, 2)),
        ReadOnly(Decl("adjustment words", 0x02, 24)),
        Decl("group table: first group", grp::kFirstGroup),
        Decl("option unit: type", opt::kType, 6, "option unit type"),
        Decl("option unit: none fitted", opt::kNoUnit, 2, "option unit type"),
        Decl("group table: channel counts", grp::kCounts, 10),
        Decl("group table: priority channels", grp::kPriorities, 10),
        Decl("group table: attribute bytes", grp::kAttributes, 10),
        // Group flags: groups 8-9 in bits 7-6 of the even byte, 0-7 in the odd one.
        Decl("group table: flag 1, groups 8-9", BitField{0x3E, 6, 2}),
        Decl("group table: flag 1, groups 0-7", 0x3F, 1),
        Decl("group table: empty, groups 8-9", BitField{0x40, 6, 2}),
        Decl("group table: empty, groups 0-7", 0x41, 1),
        Decl("group table: flag 2, groups 8-9", BitField{0x42, 6, 2}),
        Decl("group table: flag 2 filler", BitField{0x42, 0, 6}),
        Decl("group table: flag 2, groups 0-7", 0x43, 1),
        Decl("channels: scan plane A", grp::kScanPlaneA.offset, 25),
        Decl("identification: market application code", ident::kMarketCode.offset, 2),
        Decl("hardware: channel step set", hw::kStepSet, 4),
        Decl("hardware: squelch delay", hw::kSquelchDelay),
        Decl("hardware: first IF / 5", BitField{0xC5, 0, 7}),
        Decl("hardware: first IF / 5 low", 0xC6, 1),
        Decl("hardware: first IF / 6.25", BitField{0xC7, 0, 7}),
        Decl("hardware: first IF / 6.25 low", 0xC8, 1),
        Decl("hardware: first IF constant 1", BitField{0xC9, 0, 7}),
        Decl("hardware: first IF constant 1 low", 0xCA, 1),
        Decl("hardware: first IF constant 2", BitField{0xCB, 0, 7}),
        Decl("hardware: first IF constant 2 low", 0xCC, 1),
        Decl("hardware: injection side", BitField{0xC5, 7, 1}, 2),
        Decl("hardware: injection side copy 1", BitField{0xC7, 7, 1}, 2),
        Decl("hardware: injection side copy 2", BitField{0xC9, 7, 1}, 2),
        Decl("hardware: injection side copy 3", BitField{0xCB, 7, 1}, 2),
        Decl("hardware: DCS receive inverted", hw::kDcsRxInverted, 2),
        Decl("hardware: DCS transmit inverted", hw::kDcsTxInverted, 2),
        Decl("hardware: squelch release code", hw::kSquelchRelease),
        Decl("hardware: noise squelch attack", hw::kNoiseAttack, 16),
        Decl("hardware: noise squelch hysteresis", hw::kNoiseHysteresis, 16),
        Decl("hardware: scan PLL B register", hw::kScanPllB.offset, 1),
        Decl("channels: blank bitmap", grp::kBlank.offset, 25),
        Decl("channels: scan plane B", grp::kScanPlaneB.offset, 25),
        Decl("group table: tags", grp::kTags, 80),
        ReadOnly(Decl("identification: frequency segment table", 0x1C05, 112)),
        ReadOnly(Decl("identification: product code", kProductCodeOffset, 2)),
        ReadOnly(Decl("identification: serial number 1-2", ident::kSerialFirst, 1)),
        ReadOnly(Decl("identification: serial number 3-8", ident::kSerialRest, 3)),
    };
    // clang-format on
    for (int i = 0; i < 4; ++i) {
        for (int copy = 0; copy < 2; ++copy) {
            const std::uint16_t at = hw::kRefOscWords[i][copy];
            t.push_back(Decl("hardware: reference oscillator word", BitField{at, 0, 4}));
            t.push_back(Decl("hardware: reference oscillator word low", static_cast<std::uint16_t>(at + 1), 1));
        }
    }
    return t;
}

std::vector<FieldDecl> ChannelRecordFieldTable() {
    using namespace rec;
    return {
        Decl("reserved", kReserved0),
        Decl("duty", kDuty, 2),
        Decl("TX off", kTxOff, 2),
        Decl("encryption", kEncryption, 2),
        Decl("wide/narrow", kNarrow, 2),
        Decl("power H", kPowerH, 2),
        Decl("power L", kPowerL, 3),
        Decl("option bit", kOptionBit, 2),
        Decl("TX clock shift", kTxClockShift, 2),
        Decl("RX clock shift", kRxClockShift, 2),
        Decl("tone kind DCS", kToneIsDcs, 2),
        Decl("LCHK", kLchk, 2),
        Decl("time-out timer", kTot, 2),
        Decl("lock out", kLockOut, 3),
        Decl("RX step code", kRxStepCode, 4),
        Decl("TX step code", kTxStepCode, 4),
        Decl("reserved byte 2", BitField{2, 0, 4}),
        Decl("ANI", kAni, 2),
        Decl("encode tone active", kEncodeActive, 2),
        Decl("decode tone active", kDecodeActive, 2),
        Decl("signalling code", kSignalling),
        Decl("TX power save", kTxPowerSave, 2),
        Decl("encode tone code", kEncodeTone),
        Decl("RX power save", kRxPowerSave, 2),
        Decl("decode tone code", kDecodeTone),
        Decl("RX synthesizer counters", kRxCounters, 3),
        Decl("RX tuning byte", static_cast<std::uint16_t>(kRxTuning), 1),
        Decl("RX divide ratio", kRxRatio, 2),
        Decl("TX synthesizer counters", kTxCounters, 3),
        Decl("TX tuning byte", static_cast<std::uint16_t>(kTxTuning), 1),
        Decl("TX divide ratio", kTxRatio, 2),
        Decl(kAlignmentItemNames[0], static_cast<std::uint16_t>(kAlignmentBytes[0]), 1),
        Decl("squelch level", kSquelchLevel, 8),
        Decl("squelch minus", kSquelchMinus, 2),
        Decl("squelch carried bits", BitField{kSquelchLevel.offset, 4, 4}),
        Decl(kAlignmentItemNames[1], static_cast<std::uint16_t>(kAlignmentBytes[1]), 1),
        Decl(kAlignmentItemNames[2], static_cast<std::uint16_t>(kAlignmentBytes[2]), 1),
        Decl(kAlignmentItemNames[3], static_cast<std::uint16_t>(kAlignmentBytes[3]), 1),
        Decl(kAlignmentItemNames[4], static_cast<std::uint16_t>(kAlignmentBytes[4]), 1),
        Decl("tag", kTag.offset, kTag.length),
    };
}

}  // namespace tq47
