/*
 * Carries out the single-cell actions of the channel grid on RadioData. ColumnAction toggles or
 * cycles one field of a ChannelEntry, or hands Pri to PriorityAction, which edits the channel's
 * group entry instead. ComplementDcs rewrites one tone byte. Columns that open a picker are
 * refused by ColumnAction; PickerFor builds the Picker around the cell's present value, and
 * ApplyPicked builds that same picker again to check the returned value before storing it. Each
 * public function here checks the channel index and, except for the Chn action, that the channel
 * is programmed, and returns EditResult::Refused before any write.
 */
#include "core/editor/column_actions.h"

#include <algorithm>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/editor/cell_text.h"
#include "core/image/tones.h"
#include "core/settings/dtmf_blocks.h"

namespace tq47 {
namespace {

// A 0-based index; anything negative or at kChannelCount and above fails.
bool ValidChannel(int channel) { return channel >= 0 && channel < static_cast<int>(kChannelCount); }

ChannelEntry& Entry(RadioData& data, int channel) { return data.channels.channels[static_cast<std::size_t>(channel)]; }

// Any nonzero value counts as set and goes to 0; only 0 goes to 1.
void Toggle(ChannelEntry& c, BitField f) { c.SetField(f, c.Field(f) ? 0u : 1u); }

// Power L and lock out step 0 -> 1 -> 2 -> 0; a value a damaged image left
// outside the cycle goes to 0.
void Cycle3(ChannelEntry& c, BitField f) {
    const unsigned v = c.Field(f);
    c.SetField(f, v >= 2 ? 0u : v + 1);
}

// TonePicker loops from 0 up to and including this size, so its list is code 0 plus one row per
// table entry; any kind other than DCS or CTCSS gets code 0 alone.
int ToneTableSize(int kind) { return kind == kToneDcs ? kDcsCount : kind == kToneCtcss ? kCtcssCount : 0; }

// A nonzero image option means the receiver is absent.
bool NoDtmfReceiver(const RadioData& data) { return Read(data.image, opt::kDtmfReceiverAbsent) != 0; }

}  // namespace

bool ColumnOpensPicker(int column) {
    return column == kColDecode || column == kColEncode || column == kColScan || column == kColSquelch ||
           column == kColPageSig;
}

bool SignallingCutsAni(int optionType) {
    return optionType == kOptionSubsig || optionType == kOptionScm150 || optionType == kOptionScmd250;
}

// Code 0 also clears the set flag. ANI is cleared only for a nonzero code under one of the option
// types SignallingCutsAni names.
void SetSignallingCode(ChannelEntry& entry, int code, int optionType) {
    entry.SetField(rec::kSignallingCode, static_cast<unsigned>(code));
    entry.SetField(rec::kSignallingSet, code == 0 ? 0u : 1u);
    if (code != 0 && SignallingCutsAni(optionType)) entry.SetField(rec::kAni, 0);
}

// SCM-150 and SCMD-250 return their fixed list without reading the table. With no option unit and
// no DTMF receiver the list is empty, not even 0.
std::vector<int> AvailableSignallingCodes(const RadioData& data) {
    const int type = data.option.type;
    if (type == kOptionScm150 || type == kOptionScmd250) return {0, 1, 2, 3};
    if (type == kOptionNone && NoDtmfReceiver(data)) return {};
    std::vector<int> codes{0};
    PagingCodeTable table;
    table.LoadFromImage(data.image);
    // Code n reads table entry n-1. For example, with only entries 0 and 2 filled, the result is
    // {0, 1, 3}; SUBSIG takes every code regardless.
    for (int n = 1; n <= 10; ++n) {
        if (type == kOptionSubsig || !table.entries[static_cast<std::size_t>(n - 1)].code.empty()) codes.push_back(n);
    }
    return codes;
}

// group.priority holds a 1-based position inside the group, and 0 means none. For example, a group
// starting at channel 8 gives channel 10 position 3.
EditResult PriorityAction(RadioData& data, int channel) {
    if (!ValidChannel(channel)) return EditResult::Refused(Tr("no such channel"));
    if (!Entry(data, channel).Programmed()) return EditResult::Refused(Tr("the channel is not programmed"));
    ChannelTable& table = data.channels;
    // The group is looked at before the table is touched.
    const int g = table.GroupOf(channel);
    // The refusal carries kMsgGroupOutOfRange as well as its text.
    if (g < 0) {
        EditResult r = EditResult::Refused(Tr("the channel is in no group"));
        r.messageId = kMsgGroupOutOfRange;
        return r;
    }
    GroupEntry& group = table.groups[static_cast<std::size_t>(g)];
    const int start = table.GroupStart(g);
    const int position = channel - start + 1;
    EditResult result;
    // Acting on the present priority channel clears the priority; no other channel is reported
    // then.
    if (group.priority == position) {
        group.priority = 0;
        return result;
    }
    // The previous priority channel is reported in otherChannels, for example 8 + 5 - 1 = 12. A
    // stored position beyond the group's count is not reported.
    if (group.priority != 0 && group.priority <= group.count)
        result.otherChannels.push_back(start + group.priority - 1);
    group.priority = static_cast<std::uint8_t>(position);
    return result;
}

// The Chn action is the only one that works on a channel that is not programmed.
EditResult ColumnAction(RadioData& data, int channel, int column) {
    if (!ValidChannel(channel)) return EditResult::Refused(Tr("no such channel"));
    ChannelEntry& c = Entry(data, channel);
    if (column != kColChn && !c.Programmed()) return EditResult::Refused(Tr("the channel is not programmed"));
    switch (column) {
    case kColChn: {
        // Channel 1 always stays programmed.
        if (channel == 0) return {};
        // Read before the programmed bit flips. Only a channel that was priority and is now
        // unprogrammed clears its group's priority.
        const bool wasPriority = IsPriorityChannel(data.channels, channel);
        c.SetProgrammed(!c.Programmed());
        if (!c.Programmed() && wasPriority) {
            data.channels.groups[static_cast<std::size_t>(data.channels.GroupOf(channel))].priority = 0;
        }
        return {};
    }
    case kColPri: return PriorityAction(data, channel);
    case kColWideNarrow: Toggle(c, rec::kNarrow); return {};
    // Tag and Receive are accepted but change nothing here.
    case kColTag:
    case kColReceive: return {};
    case kColTransmit: Toggle(c, rec::kTxOff); return {};
    case kColToneType: {
        const int kind = c.toneKind;
        // Kinds below kToneDcs step up by one. kToneDcs, or any larger value from a damaged image,
        // falls back to kToneNone and clears the tone flags and both codes.
        if (kind == kToneDcs || kind > kToneDcs) {
            c.toneKind = kToneNone;
            c.SetField(rec::kToneActive, 0);
            c.SetField(rec::kDecodeTone, 0);
            c.SetField(rec::kEncodeTone, 0);
        } else {
            c.toneKind = static_cast<std::uint8_t>(kind + 1);
        }
        // LCHK is kept only while the kind is DCS.
        if (c.toneKind != kToneDcs) c.SetField(rec::kLchk, 0);
        // Whatever the new kind, a code above kCtcssCount clears both codes, so no leftover DCS
        // code is read as a CTCSS index.
        if (c.DecodeCode() > kCtcssCount || c.EncodeCode() > kCtcssCount) {
            c.SetField(rec::kDecodeTone, 0);
            c.SetField(rec::kEncodeTone, 0);
        }
        return {};
    }
    case kColRxPowerSave: Toggle(c, rec::kRxPowerSave); return {};
    case kColTxPowerSave: Toggle(c, rec::kTxPowerSave); return {};
    case kColPowerH: Toggle(c, rec::kPowerH); return {};
    case kColPowerL: Cycle3(c, rec::kPowerL); return {};
    case kColTot: Toggle(c, rec::kTot); return {};
    case kColAni:
        Toggle(c, rec::kAni);
        // This mirrors SetSignallingCode: switching ANI on under SUBSIG, SCM-150 or SCMD-250
        // clears the signalling field when a code is set. Switching it off touches nothing else.
        if (c.Field(rec::kAni) && SignallingCutsAni(data.option.type) && c.SignallingCode() != 0) {
            c.SetField(rec::kSignalling, 0);
        }
        return {};
    case kColEncryption:
        if (data.NoEncryption()) return EditResult::Refused(Tr("the radio has no encryption"));
        Toggle(c, rec::kEncryption);
        return {};
    case kColLockOut: Cycle3(c, rec::kLockOut); return {};
    case kColDuty:
        // Whether Duty is allowed depends on both the option unit and the image's firmware.
        if (!DutyColumnAllowed(data.option.type, ImageFirmware(data.image))) {
            return EditResult::Refused(Tr("the radio has no duty setting"));
        }
        // Any nonzero duty goes to 0.
        c.duty = c.duty ? 0 : 1;
        return {};
    case kColClockShiftTx: Toggle(c, rec::kTxClockShift); return {};
    case kColClockShiftRx: Toggle(c, rec::kRxClockShift); return {};
    case kColOptionBit:
        if (data.option.type != kOptionSubsig) return EditResult::Refused(Tr("only with the SUBSIG option unit"));
        Toggle(c, rec::kOptionBit);
        return {};
    case kColLchk:
        if (c.toneKind != kToneDcs) return EditResult::Refused(Tr("only with a DCS tone"));
        Toggle(c, rec::kLchk);
        return {};
    default:
        if (ColumnOpensPicker(column)) return EditResult::Refused(Tr("the column opens a picker"));
        return EditResult::Refused(Tr("no such column"));
    }
}

EditResult ComplementDcs(RadioData& data, int channel, int column) {
    if (!ValidChannel(channel) || (column != kColDecode && column != kColEncode)) {
        return EditResult::Refused(Tr("only Dec and Enc have a complement"));
    }
    ChannelEntry& c = Entry(data, channel);
    if (!c.Programmed()) return EditResult::Refused(Tr("the channel is not programmed"));
    if (c.toneKind != kToneDcs) return EditResult::Refused(Tr("only a DCS code has a complement"));
    // The Decode code is in attribute byte 5 and the Encode code in byte 4.
    const std::size_t byte = column == kColDecode ? 5 : 4;
    c.attr[byte] = DcsComplement(c.attr[byte]);
    return {};
}

// A row outside the list, including the -1 of "nothing selected", yields nothing.
std::optional<int> Picker::ValueOf(int row) const {
    if (row < 0 || row >= static_cast<int>(values.size())) return std::nullopt;
    return values[static_cast<std::size_t>(row)];
}

// The first row holding the value wins.
int Picker::RowOf(int value) const {
    const auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : static_cast<int>(it - values.begin());
}

// Rows are the item count clamped to 1..maxRows, and columns round up. For example, 30 items with
// maxRows 12 give 12 rows and 3 columns; 5 items give 5 rows and 1 column; an empty picker still
// lays out 1 by 1. A maxRows below 1 is treated as 1.
PickerLayout LayOutPicker(const Picker& picker, int widestItem, int maxRows) {
    PickerLayout layout;
    const int items = static_cast<int>(picker.items.size());
    layout.rows = std::clamp(items, 1, std::max(maxRows, 1));
    layout.columns = std::max(1, (items + layout.rows - 1) / layout.rows);
    layout.columnWidth = std::max(picker.columnWidth, widestItem);
    return layout;
}

Picker TonePicker(int kind, int code, int column) {
    Picker p;
    p.caption = kind == kToneDcs ? N_("DCS Frequency") : N_("CTCSS Frequency");
    p.columnWidth = kind == kToneDcs ? 50 : 100;
    for (int n = 0; n <= ToneTableSize(kind); ++n) {
        p.items.push_back(ToneText(kind, n));
        p.values.push_back(n);
    }
    // A code beyond the table leaves nothing selected.
    p.selected = p.RowOf(code);
    p.helpContext = 300 + column;
    return p;
}

Picker ScanPicker(int attribute) {
    Picker p;
    p.caption = N_("Scan Mode");
    p.columnWidth = 100;
    p.items = {"OFF", "DEALER", "USER", "BOTH"};
    p.values = {0, 1, 2, 3};
    p.selected = p.RowOf(attribute);
    p.helpContext = 300 + kColScan;
    return p;
}

// There are fifteen items: row 0 is "0", rows 1-7 are +1..+7, and rows 8-14 are -1..-7 with values
// 9..15. For example, nibble 11 selects row 10, "-3". Value 8 is never offered.
Picker SquelchPicker(int nibble) {
    Picker p;
    p.caption = N_("Squelch Level");
    p.columnWidth = 85;
    p.items.push_back("0");
    p.values.push_back(0);
    for (int level = 1; level <= 7; ++level) {
        p.items.push_back("+" + std::to_string(level));
        p.values.push_back(level);
    }
    for (int level = 1; level <= 7; ++level) {
        p.items.push_back("-" + std::to_string(level));
        p.values.push_back(8 + level);
    }
    // Minus zero shows " 0" in its cell; it is the "0" item.
    p.selected = p.RowOf(nibble == 8 ? 0 : nibble);
    p.helpContext = 300 + kColSquelch;
    return p;
}

// SUBSIG uses help context 320; every other type uses the Page/Sig column's context.
Picker SignallingPicker(const RadioData& data, int code) {
    Picker p;
    const int type = data.option.type;
    p.columnWidth = 85;
    p.helpContext = type == kOptionSubsig ? 320 : 300 + kColPageSig;
    switch (type) {
    case kOption2Tone: p.caption = N_("2Tone Code"); break;
    case kOptionSubsig: p.caption = N_("SUB Signal"); break;
    case kOptionScm150:
    case kOptionScmd250: p.caption = N_("Sub CPU"); break;
    default: p.caption = N_("Page Code"); break;
    }
    // An empty list from AvailableSignallingCodes still leaves the OFF item. Code 10 is shown as
    // "0".
    if (type == kOptionScm150 || type == kOptionScmd250) {
        p.items = {"-: OFF", "1: GE Star", "2: MDC-1200", "3: DTMF"};
        p.values = {0, 1, 2, 3};
    } else {
        p.items.push_back("OFF");
        p.values.push_back(0);
        for (int n : AvailableSignallingCodes(data)) {
            if (n == 0) continue;
            p.items.push_back(n == 10 ? "0" : std::to_string(n));
            p.values.push_back(n);
        }
    }
    p.selected = p.RowOf(code);
    return p;
}

// `refusal` is written only when nothing is returned.
std::optional<Picker> PickerFor(const RadioData& data, int channel, int column, EditResult& refusal) {
    if (!ValidChannel(channel) || !ColumnOpensPicker(column)) {
        refusal = EditResult::Refused(Tr("the column has no picker"));
        return std::nullopt;
    }
    const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    if (!c.Programmed()) {
        refusal = EditResult::Refused(Tr("the channel is not programmed"));
        return std::nullopt;
    }
    switch (column) {
    case kColDecode:
    case kColEncode:
        // Dec and Enc need the kind to be CTCSS or DCS, since TonePicker's table depends on it.
        if (c.toneKind != kToneCtcss && c.toneKind != kToneDcs) {
            refusal = EditResult::Refused(Tr("the channel has no tone kind"));
            return std::nullopt;
        }
        return TonePicker(c.toneKind, column == kColDecode ? c.DecodeCode() : c.EncodeCode(), column);
    case kColScan: return ScanPicker(c.ScanAttribute());
    case kColSquelch: return SquelchPicker(c.Field(rec::kSquelch));
    // Only Page/Sig reaches this branch, because ColumnOpensPicker has already filtered out every
    // other column.
    default: return SignallingPicker(data, c.SignallingCode());
    }
}

// The picker is rebuilt from the present data, so a value is stored only if the cell would offer
// it now.
EditResult ApplyPicked(RadioData& data, int channel, int column, int value) {
    EditResult refusal;
    const auto picker = PickerFor(data, channel, column, refusal);
    if (!picker) return refusal;
    // Only what the picker offers; minus zero, which it shows as "0", too.
    if (picker->RowOf(value) < 0 && !(column == kColSquelch && value == 8)) {
        return EditResult::Refused(Tr("not a value the cell takes"));
    }
    ChannelEntry& c = Entry(data, channel);
    switch (column) {
    case kColDecode: {
        // This is tested before Decode is written. If both codes were 0 and 5 is picked, both
        // Decode and Encode become 5.
        const bool bothOff = c.DecodeCode() == 0 && c.EncodeCode() == 0;
        c.SetField(rec::kDecodeTone, static_cast<unsigned>(value));
        if (bothOff) c.SetField(rec::kEncodeTone, static_cast<unsigned>(value));
        break;
    }
    case kColEncode: c.SetField(rec::kEncodeTone, static_cast<unsigned>(value)); break;
    case kColScan: c.SetScanAttribute(value); break;
    case kColSquelch: c.SetField(rec::kSquelch, static_cast<unsigned>(value)); break;
    // The Page/Sig value goes through SetSignallingCode, so its ANI rule applies here too.
    default: SetSignallingCode(c, value, data.option.type); break;
    }
    return {};
}

}  // namespace tq47
