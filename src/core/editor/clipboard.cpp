/*
 * Moves channel cells between the grid and clipboard text. ClipText writes a selection as
 * tab-separated cells and CR-separated rows, each cell as CellText shows it under the grid's
 * context. PasteText takes one text into one cell. After range, length and programmed checks it
 * dispatches by column to helpers that accept the texts CellText produces for that column and set
 * the entry's fields. Pasting into Chn asks the prompter, then CopyChannel copies the source
 * channel one field group at a time, as the visibility flags allow.
 */
#include "core/editor/clipboard.h"

#include <algorithm>
#include <initializer_list>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/editor/channel_grid.h"
#include "core/editor/column_actions.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

// Index of `text` among `texts`, or -1. Case matters: "n" is no W/N text.
template <std::size_t N>
int IndexOf(std::string_view text, const char* const (&texts)[N]) {
    // Exact, case-sensitive comparison. The list position is the value callers store, so "v" in
    // {"-", "v"} gives 1.
    for (std::size_t i = 0; i < N; ++i) {
        if (text == texts[i]) return static_cast<int>(i);
    }
    return -1;
}

EditResult NotATextOf(int column) {
    return EditResult::Refused(FillIn(Tr("not a text the %1 column shows"), {ColumnInfo(column).exportName}));
}

// "-" or "v" into a one-bit field.
EditResult PasteFlag(ChannelEntry& c, BitField f, std::string_view text, int column) {
    const int v = IndexOf(text, {"-", "v"});
    if (v < 0) return NotATextOf(column);
    c.SetField(f, static_cast<unsigned>(v));
    return {};
}

// Copies record fields from s to d as the entries hold them.
void CopyFields(const ChannelEntry& s, ChannelEntry& d, std::initializer_list<BitField> fields) {
    for (const BitField f : fields) d.SetField(f, s.Field(f));
}

EditResult PasteChannelCopy(RadioData& data, int channel, std::string_view text, const VisibilityFlags& flags,
                            Prompter& prompter) {
    const auto number = LeadingNumber(text);
    // LeadingNumber would read "12.5" as 12, so any dot refuses the text. The number must lie in 1
    // to kChannelCount and maps to the 0-based source: "5" is channel 4.
    if (!number || text.find('.') != std::string_view::npos || *number < 1 ||
        *number > static_cast<int>(kChannelCount)) {
        return EditResult::Refused(Tr("not a channel number"));
    }
    const int source = *number - 1;
    if (source == channel) return EditResult::Refused(Tr("the channel itself"));
    const CellContext none{};
    const std::string inserts =
        JoinInserts({CellText(data.channels, source, kColChn, none), CellText(data.channels, channel, kColChn, none)});
    // Only a Yes answer copies; any other answer refuses before the table is touched.
    if (prompter.Ask(kMsgCopyChannel, inserts, Buttons::kYesNo) != Answer::kYes) {
        return EditResult::Refused(Tr("not copied"));
    }
    CopyChannel(data, source, channel, flags);
    EditResult result;
    result.otherChannels.push_back(source);
    return result;
}

EditResult PasteSignalling(RadioData& data, ChannelEntry& c, std::string_view text) {
    int code = 0;
    // Accepted forms: "-" for code 0, "1" to "10" as that code, and "0" alone as code 10. "00" and
    // "11" are refused.
    if (text != "-") {
        const auto n = LeadingNumber(text);
        if (!n || *n < 0) return NotATextOf(kColPageSig);
        if (*n == 0 && text != "0") return NotATextOf(kColPageSig);
        code = *n == 0 ? 10 : *n;
        if (code > 10) return NotATextOf(kColPageSig);
    }
    // Even code 0 from "-" must be among the codes AvailableSignallingCodes gives for this radio.
    const auto available = AvailableSignallingCodes(data);
    if (std::find(available.begin(), available.end(), code) == available.end()) {
        return EditResult::Refused(FillIn(Tr("the radio has no signalling code %1"), {std::string(text)}));
    }
    SetSignallingCode(c, code, data.option.type);
    return {};
}

EditResult PasteToneCode(RadioData& data, int channel, int column, std::string_view text) {
    const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    // Decode and Encode texts are looked up in the table of the channel's current tone kind, so a
    // channel without CTCSS or DCS takes none.
    if (c.toneKind != kToneCtcss && c.toneKind != kToneDcs)
        return EditResult::Refused(Tr("the channel has no tone kind"));
    const int count = c.toneKind == kToneDcs ? kDcsCount : kCtcssCount;
    for (int code = 0; code <= count; ++code) {
        // The text must equal ToneText with its padding. The code found, 0 to count, goes to
        // ApplyPicked.
        if (text == ToneText(c.toneKind, code)) return ApplyPicked(data, channel, column, code);
    }
    return NotATextOf(column);
}

}  // namespace

std::optional<int> LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 9999);
    return negative ? -value : value;
}

std::string ClipText(const ChannelTable& table, const ChannelGrid& grid, int firstRow, int lastRow, int firstColumn,
                     int lastColumn) {
    std::string clip;
    for (int row = firstRow; row <= lastRow; ++row) {
        // Rows outside the grid add nothing, not even a separator.
        if (row < 0 || row >= grid.RowCount()) continue;
        if (!clip.empty()) clip += '\r';
        bool first = true;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // Hidden and out-of-range columns are skipped: two rows over columns 0 to 2 with
            // column 1 hidden give cell0 TAB cell2 CR cell0 TAB cell2.
            if (column < 0 || column >= kGridColumnCount || grid.IsHidden(column)) continue;
            if (!first) clip += '\t';
            clip += CellText(table, grid.ChannelOfRow(row), column, grid.Context());
            first = false;
        }
    }
    return clip;
}

void CopyChannel(RadioData& data, int source, int dest, const VisibilityFlags& flags) {
    ChannelTable& table = data.channels;
    // The source is copied by value before d is written, so later writes cannot change what is
    // read from it.
    const ChannelEntry s = table.channels[static_cast<std::size_t>(source)];
    ChannelEntry& d = table.channels[static_cast<std::size_t>(dest)];
    const bool sourcePriority = IsPriorityChannel(table, source) && s.Programmed();
    // Only the low four bits of flags come from the source, and the high four stay: 0x3C over 0xA5
    // gives 0xAC. Channel 0 keeps its flags whole.
    if (dest != 0) d.flags = static_cast<std::uint8_t>((d.flags & 0xF0) | (s.flags & 0x0F));
    const auto on = [&flags](int flag) { return flags[static_cast<std::size_t>(flag)] != 0; };
    const int destGroup = table.GroupOf(dest);
    // Priority is stored 1-based within the group: dest 12 in a group starting at 10 makes
    // priority 3.
    if (on(0) && sourcePriority && destGroup >= 0) {
        table.groups[static_cast<std::size_t>(destGroup)].priority =
            static_cast<std::uint8_t>(dest - table.GroupStart(destGroup) + 1);
    }
    if (on(1)) CopyFields(s, d, {rec::kNarrow});
    if (on(2)) {
        d.tag = s.tag;
        d.SetField(rec::kSquelchBit4, s.Field(rec::kSquelchBit4));
    }
    // Flag 3 copies both frequencies, the TX off, option and clock-shift bits, the step codes, the
    // tuning data and spare. Flag 14 copies three of those bits on its own.
    if (on(3)) {
        d.rxFrequency = s.rxFrequency;
        d.txFrequency = s.txFrequency;
        CopyFields(
            s, d,
            {rec::kTxOff, rec::kOptionBit, rec::kTxClockShift, rec::kRxClockShift, rec::kRxStepCode, rec::kTxStepCode});
        // The squelch byte goes with Squelch.
        d.CopyTuningFrom(s);
        d.spare = s.spare;
    }
    if (on(4)) {
        d.toneKind = s.toneKind;
        CopyFields(s, d, {rec::kToneActive, rec::kEncodeTone, rec::kDecodeTone});
    }
    if (on(5)) {
        CopyFields(s, d, {rec::kTxPowerSave, rec::kRxPowerSave});
    }
    if (on(6)) CopyFields(s, d, {rec::kPowerH, rec::kPowerL});
    if (on(7)) d.SetScanAttribute(s.ScanAttribute());
    if (on(8)) CopyFields(s, d, {rec::kTot});
    if (on(9)) CopyFields(s, d, {rec::kSquelch});
    if (on(10)) {
        CopyFields(s, d, {rec::kAni});
        // ANI and signalling exclude each other where SignallingCutsAni holds. With flags 10 and
        // 13 both on, the signalling copy runs last and clears ANI when it brings a code.
        if (d.Field(rec::kAni) && SignallingCutsAni(data.option.type)) d.SetField(rec::kSignalling, 0);
    }
    // The source's encryption bit is taken only when the radio has encryption; otherwise 0 is
    // written.
    if (on(11)) d.SetField(rec::kEncryption, data.NoEncryption() ? 0u : s.Field(rec::kEncryption));
    if (on(12)) CopyFields(s, d, {rec::kLockOut});
    if (on(13)) {
        CopyFields(s, d, {rec::kSignalling});
        d.duty = s.duty;
        if (d.SignallingCode() != 0 && SignallingCutsAni(data.option.type)) d.SetField(rec::kAni, 0);
    }
    if (on(14)) CopyFields(s, d, {rec::kOptionBit, rec::kTxClockShift, rec::kRxClockShift});
    if (on(15)) CopyFields(s, d, {rec::kLchk});
    // A channel that is not programmed is nobody's priority channel.
    if (!d.Programmed() && destGroup >= 0 && IsPriorityChannel(table, dest)) {
        table.groups[static_cast<std::size_t>(destGroup)].priority = 0;
    }
}

namespace {

// The transmit frequency, or "---.-----" for TX off.
EditResult PasteTransmit(RadioData& data, int channel, std::string_view text) {
    ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    // The text the cell shows for TX off sets the bit and leaves the stored frequency as it is.
    if (text == "---.-----") {
        c.SetField(rec::kTxOff, 1);
        return {};
    }
    // TX off is cleared only once the frequency is taken.
    EditResult r = SetFromText(data, channel, kColTransmit, text);
    if (r.accepted) c.SetField(rec::kTxOff, 0);
    return r;
}

EditResult PasteToneType(ChannelEntry& c, std::string_view text) {
    // The list position is stored as the kind and compared with kToneNone and kToneDcs, so the
    // list keeps the order of those constants.
    const int kind = IndexOf(text, {"-----", "CTCSS", "DCS"});
    if (kind < 0) return NotATextOf(kColToneType);
    c.toneKind = static_cast<std::uint8_t>(kind);
    if (kind == kToneNone) {
        c.SetField(rec::kToneActive, 0);
        c.SetField(rec::kDecodeTone, 0);
        c.SetField(rec::kEncodeTone, 0);
    } else {
        c.SetField(rec::kToneActive, 3);
    }
    // LCHK is cleared for any kind but DCS, as the Lchk paste is refused without DCS.
    if (kind != kToneDcs) c.SetField(rec::kLchk, 0);
    // As the Type action: DCS codes have no CTCSS tone.
    if (kind == kToneCtcss && (c.DecodeCode() > kCtcssCount || c.EncodeCode() > kCtcssCount)) {
        c.SetField(rec::kDecodeTone, 0);
        c.SetField(rec::kEncodeTone, 0);
    }
    return {};
}

// The flag columns ("-" or "v"), with what each needs of the radio.
EditResult PasteFlagColumn(const RadioData& data, ChannelEntry& c, int column, std::string_view text) {
    switch (column) {
    case kColRxPowerSave: return PasteFlag(c, rec::kRxPowerSave, text, column);
    case kColTxPowerSave: return PasteFlag(c, rec::kTxPowerSave, text, column);
    case kColTot: return PasteFlag(c, rec::kTot, text, column);
    case kColAni: {
        EditResult r = PasteFlag(c, rec::kAni, text, column);
        if (r.accepted && c.Field(rec::kAni) && SignallingCutsAni(data.option.type)) c.SetField(rec::kSignalling, 0);
        return r;
    }
    case kColEncryption:
        // Only "v" is refused without encryption, so "-" still clears the bit.
        if (text == "v" && data.NoEncryption()) return EditResult::Refused(Tr("the radio has no encryption"));
        return PasteFlag(c, rec::kEncryption, text, column);
    case kColClockShiftTx: return PasteFlag(c, rec::kTxClockShift, text, column);
    case kColClockShiftRx: return PasteFlag(c, rec::kRxClockShift, text, column);
    case kColOptionBit:
        if (data.option.type != kOptionSubsig) return EditResult::Refused(Tr("only with the SUBSIG option unit"));
        return PasteFlag(c, rec::kOptionBit, text, column);
    case kColLchk:
        if (c.toneKind != kToneDcs) return EditResult::Refused(Tr("only with a DCS tone"));
        return PasteFlag(c, rec::kLchk, text, column);
    default: return EditResult::Refused(Tr("no such column"));
    }
}

// The columns whose text is one of a short list (or the squelch number).
EditResult PasteListColumn(const RadioData& data, ChannelEntry& c, int column, std::string_view text) {
    // Each value stored is the text's position in its list: "N" sets the narrow bit to 1, "1" sets
    // PowerL to 2, and "B" sets the scan attribute to 3.
    switch (column) {
    case kColWideNarrow: {
        const int v = IndexOf(text, {"W", "N"});
        if (v < 0) return NotATextOf(column);
        c.SetField(rec::kNarrow, static_cast<unsigned>(v));
        return {};
    }
    case kColDuty: {
        // Duty follows the same rule as its column's visibility: the option type and the firmware
        // read from the image.
        if (!DutyColumnAllowed(data.option.type, ImageFirmware(data.image))) {
            return EditResult::Refused(Tr("the radio has no duty setting"));
        }
        const int v = IndexOf(text, {"-", "v"});
        if (v < 0) return NotATextOf(column);
        c.duty = static_cast<std::uint8_t>(v);
        return {};
    }
    case kColPowerH: {
        const int v = IndexOf(text, {"H", "L"});
        if (v < 0) return NotATextOf(column);
        c.SetField(rec::kPowerH, static_cast<unsigned>(v));
        return {};
    }
    case kColPowerL: {
        const int v = IndexOf(text, {"3", "2", "1"});
        if (v < 0) return NotATextOf(column);
        c.SetField(rec::kPowerL, static_cast<unsigned>(v));
        return {};
    }
    case kColScan: {
        const int v = IndexOf(text, {"-", "D", "U", "B"});
        if (v < 0) return NotATextOf(column);
        c.SetScanAttribute(v);
        return {};
    }
    case kColSquelch: {
        const auto n = LeadingNumber(text);
        // Squelch runs from -7 to 7, and zero is accepted only as "0" or " 0", so "-0" and "00"
        // are refused.
        if (!n || *n < -7 || *n > 7 || (*n == 0 && text != "0" && text != " 0")) return NotATextOf(column);
        // Sign and magnitude in four bits: 5 stores 5, and -3 stores 3 | 8 = 11.
        const unsigned nibble = static_cast<unsigned>(*n < 0 ? -*n : *n) | (*n < 0 ? 8u : 0u);
        c.SetField(rec::kSquelch, nibble);
        return {};
    }
    case kColLockOut: {
        const int v = IndexOf(text, {"--", "BC", "BT"});
        if (v < 0) return NotATextOf(column);
        c.SetField(rec::kLockOut, static_cast<unsigned>(v));
        return {};
    }
    default: return EditResult::Refused(Tr("no such column"));
    }
}

}  // namespace

EditResult PasteText(RadioData& data, int channel, int column, std::string_view text, const VisibilityFlags& flags,
                     Prompter& prompter) {
    // Checks run in order: cell range, empty text, length above kMaxPasteText, then programmed
    // state.
    if (channel < 0 || channel >= static_cast<int>(kChannelCount) || column < 0 || column >= kGridColumnCount) {
        return EditResult::Refused(Tr("no such cell"));
    }
    if (text.empty()) return EditResult::Refused(Tr("nothing to paste"));
    if (text.size() > kMaxPasteText) return EditResult::Refused(Tr("too long for a cell"));
    ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    // Chn is exempt: a channel number pasted there copies into this channel whatever its state.
    if (column != kColChn && !c.Programmed()) return EditResult::Refused(Tr("the channel is not programmed"));
    switch (column) {
    case kColChn: return PasteChannelCopy(data, channel, text, flags, prompter);
    case kColPri: {
        // Example: "P" on the group's priority channel returns without calling PriorityAction.
        const int v = IndexOf(text, {"-", "P"});
        if (v < 0) return NotATextOf(column);
        // The action toggles: it runs only where the text asks for a change.
        if ((v == 1) != IsPriorityChannel(data.channels, channel)) return PriorityAction(data, channel);
        return {};
    }
    case kColTag:
    case kColReceive: return SetFromText(data, channel, column, text);
    case kColTransmit: return PasteTransmit(data, channel, text);
    case kColToneType: return PasteToneType(c, text);
    case kColDecode:
    case kColEncode: return PasteToneCode(data, channel, column, text);
    case kColRxPowerSave:
    case kColTxPowerSave:
    case kColTot:
    case kColAni:
    case kColEncryption:
    case kColClockShiftTx:
    case kColClockShiftRx:
    case kColOptionBit:
    case kColLchk: return PasteFlagColumn(data, c, column, text);
    case kColWideNarrow:
    case kColDuty:
    case kColPowerH:
    case kColPowerL:
    case kColScan:
    case kColSquelch:
    case kColLockOut: return PasteListColumn(data, c, column, text);
    case kColPageSig: return PasteSignalling(data, c, text);
    default: return EditResult::Refused(Tr("no such column"));
    }
}

}  // namespace tq47
