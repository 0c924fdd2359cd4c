/*
 * Builds two lists of FieldDecl values. The first holds the fields of the common area and the
 * identification block, and the second holds the fields of one channel record. Each entry comes
 * from one of the two Decl forms. A BitField gives a one-byte entry whose mask holds only that
 * field's bits, and an offset with a length gives whole bytes with mask 0xFF. ReadOnly marks
 * identification data that the program reads but never writes, and a share group name marks fields
 * that are declared over the same bits on purpose. Both lists are built afresh on every call and
 * returned by value.
 */
#include "core/image/field_table.h"

#include "core/image/channel_table.h"
#include "core/image/hardware.h"
#include "core/image/identification.h"

namespace tq47 {

// A two-byte word whose high byte uses only some of its bits is declared as two entries. The high
// byte comes through a helper that gives its BitField, and the low byte is one whole byte at the
// next offset, so each byte carries its own mask. The injection side is declared four times, once
// for each offset in hw::kInjectionBytes, so that each copy is held to the map on its own. The two
// option unit entries name the one share group "option unit type", so the bits they have in common
// do not count as an overlap.
std::vector<FieldDecl> ImageFieldTable() {
    // clang-format off
    std::vector<FieldDecl> t = {
        ReadOnly(Decl("identification: firmware version", ident::kFirmware.offset, 2)),
        ReadOnly(Decl("adjustment words", kAdjustWordsFirstByte, kAdjustWordsEndByte - kAdjustWordsFirstByte)),
        Decl("group table: first group", grp::kFirstGroup),
        Decl("option unit: type", opt::kType, 6, "option unit type"),
        Decl("option unit: none fitted", opt::kNoUnit, 2, "option unit type"),
        Decl("group table: channel counts", grp::kCounts, kGroupCount),
        Decl("group table: priority channels", grp::kPriorities, kGroupCount),
        Decl("group table: attribute bytes", grp::kAttributes, kGroupCount),
        // Group flags: groups 8-9 in bits 7-6 of the even byte, 0-7 in the odd one.
        Decl("group table: flag 1, groups 8-9", grp::FlagsOfGroups8To9(grp::kFlag1Bytes)),
        Decl("group table: flag 1, groups 0-7", grp::kFlag1Bytes + 1, 1),
        Decl("group table: empty, groups 8-9", grp::FlagsOfGroups8To9(grp::kEmptyBytes)),
        Decl("group table: empty, groups 0-7", grp::kEmptyBytes + 1, 1),
        Decl("group table: flag 2, groups 8-9", grp::FlagsOfGroups8To9(grp::kFlag2Bytes)),
        Decl("group table: flag 2 filler", grp::kFlag2Filler),
        Decl("group table: flag 2, groups 0-7", grp::kFlag2Bytes + 1, 1),
        Decl("channels: scan plane A", grp::kScanPlaneA.offset, grp::kBitmapBytes),
        Decl("identification: market application code", ident::kMarketCode.offset, 2),
        Decl("hardware: channel step set", hw::kStepSet, 4),
        Decl("hardware: squelch delay", hw::kSquelchDelay),
        Decl("hardware: first IF / 5", hw::FirstIfWordHigh(hw::kFirstIfBy5)),
        Decl("hardware: first IF / 5 low", hw::kFirstIfBy5 + 1, 1),
        Decl("hardware: first IF / 6.25", hw::FirstIfWordHigh(hw::kFirstIfBy625)),
        Decl("hardware: first IF / 6.25 low", hw::kFirstIfBy625 + 1, 1),
        Decl("hardware: first IF constant 1", hw::FirstIfWordHigh(hw::kFirstIfConstant1)),
        Decl("hardware: first IF constant 1 low", hw::kFirstIfConstant1 + 1, 1),
        Decl("hardware: first IF constant 2", hw::FirstIfWordHigh(hw::kFirstIfConstant2)),
        Decl("hardware: first IF constant 2 low", hw::kFirstIfConstant2 + 1, 1),
        Decl("hardware: injection side", hw::InjectionSide(hw::kInjectionBytes[0]), 2),
        Decl("hardware: injection side copy 1", hw::InjectionSide(hw::kInjectionBytes[1]), 2),
        Decl("hardware: injection side copy 2", hw::InjectionSide(hw::kInjectionBytes[2]), 2),
        Decl("hardware: injection side copy 3", hw::InjectionSide(hw::kInjectionBytes[3]), 2),
        Decl("hardware: DCS receive inverted", hw::kDcsRxInverted, 2),
        Decl("hardware: DCS transmit inverted", hw::kDcsTxInverted, 2),
        Decl("hardware: squelch release code", hw::kSquelchRelease),
        Decl("hardware: noise squelch attack", hw::kNoiseAttack, 16),
        Decl("hardware: noise squelch hysteresis", hw::kNoiseHysteresis, 16),
        Decl("hardware: scan PLL B register", hw::kScanPllB.offset, 1),
        Decl("channels: blank bitmap", grp::kBlank.offset, grp::kBitmapBytes),
        Decl("channels: scan plane B", grp::kScanPlaneB.offset, grp::kBitmapBytes),
        Decl("group table: tags", grp::kTags, kGroupCount * grp::kTagBytes),
        ReadOnly(Decl("identification: frequency segment table", kSegmentTableOffset, kSegmentTableSize)),
        ReadOnly(Decl("identification: product code", kProductCodeOffset, 2)),
        ReadOnly(Decl("identification: serial number 1-2", ident::kSerialFirst, 1)),
        ReadOnly(Decl("identification: serial number 3-8", ident::kSerialRest, 3)),
    };
    // clang-format on
    for (int i = 0; i < 4; ++i) {
        // The reference oscillator words are appended after the list. Four words, each kept in two
        // copies, give eight words and so sixteen entries: a partial high byte and a whole low
        // byte for each word.
        for (int copy = 0; copy < 2; ++copy) {
            // Offset of the first byte of this copy of the word.
            const std::uint16_t at = hw::kRefOscWords[i][copy];
            t.push_back(Decl("hardware: reference oscillator word", hw::RefOscWordHigh(at)));
            // at + 1 is computed as int, so it is cast back to the 16-bit offset that the
            // whole-byte Decl takes. For a word at offset 100, the low-byte entry is at 101.
            t.push_back(Decl("hardware: reference oscillator word low", static_cast<std::uint16_t>(at + 1), 1));
        }
    }
    return t;
}

// Offsets are counted from the start of one 32-byte record, so the same table serves every
// channel; the names come from the rec namespace.
std::vector<FieldDecl> ChannelRecordFieldTable() {
    using namespace rec;
    // The squelch carried bits are declared 4 bits wide from kSquelchBit4's offset and shift,
    // whatever that field's own width is. The tuning and alignment bytes are cast to a 16-bit
    // offset so that they take the whole-byte form with length 1. The alignment entries pair
    // kAlignmentItemNames with kAlignmentBytes index by index, and the tag is a run of kTag.length
    // whole bytes.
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
        Decl("reserved byte 2", kReserved2),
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
        Decl("squelch carried bits", BitField{kSquelchBit4.offset, kSquelchBit4.shift, 4}),
        Decl(kAlignmentItemNames[1], static_cast<std::uint16_t>(kAlignmentBytes[1]), 1),
        Decl(kAlignmentItemNames[2], static_cast<std::uint16_t>(kAlignmentBytes[2]), 1),
        Decl(kAlignmentItemNames[3], static_cast<std::uint16_t>(kAlignmentBytes[3]), 1),
        Decl(kAlignmentItemNames[4], static_cast<std::uint16_t>(kAlignmentBytes[4]), 1),
        Decl("tag", kTag.offset, kTag.length),
    };
}

}  // namespace tq47
