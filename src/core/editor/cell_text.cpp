/*
 * Turns the channel table into the grid's text. A constant column table gives each column its two
 * header rows, the index of the visibility flag it follows, and further values; CellText formats
 * one cell from the channel entry's fields, using the option type in CellContext for the Page/Sig
 * column. Other functions decide which columns are visible, which help context each column has,
 * which columns are refreshed after editing one, and which rows are redrawn between two states.
 * They also build the group and channels-left lines.
 */
#include "core/editor/cell_text.h"

#include <cstdio>

#include "core/base/translation.h"
#include "core/image/frequency.h"
#include "core/image/tones.h"

namespace tq47 {
namespace {

// clang-format off
constexpr GridColumnInfo kColumns[kGridColumnCount] = {
    {"", "Chn", 480, -1, "Chn"},
    {"", "Pri", 480, 0, "Pri"},
    {"", "W/N", 480, 1, "W/N"},
    {"", "TAG", 1080, 2, "TAG"},
    {"Frequency", "Receive", 1080, 3, "Receive"},
    {"Frequency", "Transmit", 1080, 3, "Transmit"},
    {"SUB AUDIO", "Type", 600, 4, "Type"},
    {"SUB AUDIO", "Dec", 600, 4, "Dec"},
    {"SUB AUDIO", "Enc", 600, 4, "Enc"},
    {"Pwr Save", "RX", 480, 5, "PwrSaveRX"},
    {"Pwr Save", "TX", 480, 5, "PwrSaveTX"},
    {"Power", "H", 480, 6, "PowerH"},
    {"Power", "L", 480, 6, "PowerL"},
    {"", "SC", 480, 7, "SC"},
    {"", "TOT", 480, 8, "TOT"},
    {"", "SQ", 480, 9, "SQ"},
    {"", "ANI", 480, 10, "ANI"},
    {"", "Encr", 480, 11, "Encr"},
    {"Lock", "out", 480, 12, "Lockout"},
    {"", "", 480, 13, "Sig"},
    {"", "DUTY", 480, 13, "Duty"},
    {"Clock Shift", "TX", 480, 14, "ClockShiftTX"},
    {"Clock Shift", "RX", 480, 14, "ClockShiftRX"},
    {"Clock Shift", "Opt", 480, 14, "Opt"},
    {"", "LCHK", 480, 15, "LCHK"},
};
// clang-format on

// The headers that are words, shown in the language in use; the others are
// the radio's abbreviations and stay as they are.
constexpr const char* kWordHeaders[] = {N_("Frequency"), N_("Receive"),   N_("Transmit"),
                                        N_("SUB AUDIO"), N_("Sub Audio"), N_("Type"),
                                        N_("Pwr Save"),  N_("Power"),     N_("Clock Shift")};

// "v" for a set bit, "-" for a clear one.
const char* Tick(bool on) { return on ? "v" : "-"; }

// A channel with no tone kind shows dashes whatever code it holds.
std::string ToneCell(const ChannelEntry& c, int code) {
    if (c.toneKind == kToneNone) return "-----";
    return ToneText(c.toneKind, code);
}

}  // namespace

// There is no range check: the column must be from 0 to kGridColumnCount - 1.
const GridColumnInfo& ColumnInfo(int column) { return kColumns[column]; }

const char* PageSigHeader(int optionType) {
    switch (optionType) {
    case kOption2Tone: return "2Ton";
    case kOptionSubsig:
    case kOptionScm150:
    case kOptionScmd250: return "SIG";
    default: return "Page";
    }
}

std::string HeaderText(int row, int column, int optionType, bool reshown) {
    // The second header row of Page/Sig depends on the option type, so it never comes from the
    // table.
    if (row == 1 && column == kColPageSig) return PageSigHeader(optionType);
    std::string text = row == 0 ? kColumns[column].header0 : kColumns[column].header1;
    // When headers are reshown, the sub-audio group and Duty get the texts given here, and an
    // empty header becomes a single space. "Sub Audio" is in kWordHeaders, so it is translated as
    // well.
    if (reshown) {
        if (row == 0 && column >= kColToneType && column <= kColEncode) text = "Sub Audio";
        if (row == 1 && column == kColDuty) text = "Duty";
        if (text.empty()) text = " ";
    }
    // Only the texts listed as words are translated; the radio's abbreviations pass through
    // unchanged.
    for (const char* words : kWordHeaders) {
        if (text == words) return Tr(text);
    }
    return text;
}

CellContext MakeCellContext(const RadioData& data) {
    // Holds the option type and whether the image's flag for an absent DTMF receiver is non-zero.
    return CellContext{data.option.type, Read(data.image, opt::kDtmfReceiverAbsent) != 0};
}

std::optional<std::vector<int>> ChannelsToRedraw(const RadioData& before, const RadioData& after) {
    // Returns nothing, meaning redraw everything, when the context or the group table differs,
    // since priority marks and Page/Sig text depend on them. Otherwise it lists only the channels
    // whose entries differ; an empty list means nothing changed.
    if (MakeCellContext(before) != MakeCellContext(after) || before.channels.groups != after.channels.groups) {
        return std::nullopt;
    }
    std::vector<int> changed;
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        if (before.channels.channels[n] != after.channels.channels[n]) changed.push_back(static_cast<int>(n));
    }
    return changed;
}

std::string SquelchText(std::uint8_t squelchByte) {
    const int level = FieldBits(squelchByte, rec::kSquelchLevel);
    // Level 0 has no sign. Any other level is the minus bit's sign followed by the digit, so level
    // 3 with the minus bit set shows "-3".
    if (level == 0) return " 0";
    return std::string(FieldBits(squelchByte, rec::kSquelchMinus) ? "-" : "+") + static_cast<char>('0' + level);
}

std::string PageSigText(int code, const CellContext& ctx) {
    // Code 0 always shows "-". The SCM options show the plain number. With no option and no DTMF
    // receiver every code shows "-". Otherwise code 10 shows as "0".
    if (code == 0) return "-";
    if (ctx.optionType == kOptionScm150 || ctx.optionType == kOptionScmd250) return std::to_string(code);
    if (ctx.optionType == kOptionNone && ctx.noDtmfReceiver) return "-";
    return code == 10 ? "0" : std::to_string(code);
}

// The priority is a 1-based position inside the group. With a group start of 20 and priority 3,
// only channel 22 (0-based) is marked. Channels outside every group are never priority channels.
bool IsPriorityChannel(const ChannelTable& table, int channel) {
    const int g = table.GroupOf(channel);
    if (g < 0) return false;
    const int p = table.groups[g].priority;
    return p != 0 && channel == table.GroupStart(g) + p - 1;
}

std::string CellText(const ChannelTable& table, int channel, int column, const CellContext& ctx) {
    // There is no range check: the channel must be a valid index into the table.
    const ChannelEntry& c = table.channels[channel];
    switch (column) {
    case kColChn: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d", channel + 1);
        return buf;
    }
    case kColPri: return IsPriorityChannel(table, channel) ? "P" : "-";
    case kColWideNarrow: return c.Field(rec::kNarrow) ? "N" : "W";
    case kColTag: {
        std::string tag = c.tag.substr(0, 8);
        tag.resize(8, ' ');
        return tag;
    }
    case kColReceive: return FrequencyText(c.rxFrequency);
    // While TX is off the cell shows dashes; the stored transmit frequency stays as it is.
    case kColTransmit: return c.Field(rec::kTxOff) ? "---.-----" : FrequencyText(c.txFrequency);
    case kColToneType: return ToneKindText(c.toneKind);
    case kColDecode: return ToneCell(c, c.DecodeCode());
    case kColEncode: return ToneCell(c, c.EncodeCode());
    case kColRxPowerSave: return Tick(c.Field(rec::kRxPowerSave));
    case kColTxPowerSave: return Tick(c.Field(rec::kTxPowerSave));
    // A set bit shows "L" and a clear bit shows "H".
    case kColPowerH: return c.Field(rec::kPowerH) ? "L" : "H";
    case kColPowerL: {
        static constexpr const char* kLevels[] = {"3", "2", "1", "?"};
        // The two-bit field indexes four texts: 0 shows "3" and 3 shows "?".
        return kLevels[c.Field(rec::kPowerL)];
    }
    case kColScan: {
        static constexpr const char* kScan[] = {"-", "D", "U", "B"};
        const int s = c.ScanAttribute();
        // Values 0 to 3 map to "-", "D", "U" and "B"; 4 or more shows "?".
        return s < 4 ? kScan[s] : "?";
    }
    case kColTot: return Tick(c.Field(rec::kTot));
    case kColSquelch: return SquelchText(c.Squelch());
    case kColAni: return Tick(c.Field(rec::kAni));
    case kColEncryption: return Tick(c.Field(rec::kEncryption));
    case kColLockOut: {
        static constexpr const char* kLock[] = {"--", "BC", "BT", "??"};
        return kLock[c.Field(rec::kLockOut)];
    }
    case kColPageSig: return PageSigText(c.SignallingCode(), ctx);
    case kColDuty: return Tick(c.duty != 0);
    case kColClockShiftTx: return Tick(c.Field(rec::kTxClockShift));
    case kColClockShiftRx: return Tick(c.Field(rec::kRxClockShift));
    case kColOptionBit: return Tick(c.Field(rec::kOptionBit));
    case kColLchk: return Tick(c.Field(rec::kLchk));
    default: return "";
    }
}

// Every flag is on except indexes 14 and 15, which the column table gives to the clock-shift
// columns and LCHK.
VisibilityFlags DefaultVisibilityFlags() { return {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}; }

std::uint32_t ImageFirmware(const RadioImage& image) { return Read(image, ident::kFirmware); }

// The Duty column needs the 2-tone option and a firmware value of 126 or more.
bool DutyColumnAllowed(int optionType, std::uint32_t firmware) { return optionType == kOption2Tone && firmware >= 126; }

// Chn is always shown. Duty needs both DutyColumnAllowed and flag 13, the flag it shares with the
// Sig column.
bool IsColumnVisible(int column, const VisibilityFlags& flags, int optionType, std::uint32_t firmware) {
    if (column == kColChn) return true;
    if (column == kColDuty && !DutyColumnAllowed(optionType, firmware)) return false;
    return flags[kColumns[column].visibilityFlag] != 0;
}

// Page/Sig takes 319, 320 or 321 by option type. Columns before it are numbered 300 + column and
// columns after it 302 + column, skipping past those three; for example, Duty, column 20, gets
// 322.
int ColumnHelpContext(int column, int optionType) {
    if (column == kColPageSig) {
        if (optionType == kOption2Tone) return 320;
        if (optionType == kOptionSubsig || optionType == kOptionScm150 || optionType == kOptionScmd250) return 321;
        return 319;
    }
    return column < kColPageSig ? 300 + column : 302 + column;
}

// Editing Receive refreshes every column ApplyReceive rewrites, including the transmit side. ANI
// and Page/Sig refresh each other. Chn returns -1 as it stands, together with Pri.
std::vector<int> RefreshColumns(int column) {
    switch (column) {
    case kColChn: return {-1, kColPri};
    case kColReceive: return {kColReceive, kColClockShiftRx, kColOptionBit, kColTransmit, kColClockShiftTx};
    case kColTransmit: return {kColTransmit, kColClockShiftTx};
    case kColToneType:
    case kColDecode:
    case kColEncode: return {kColToneType, kColDecode, kColEncode, kColLchk};
    case kColTxPowerSave: return {kColTxPowerSave, kColClockShiftTx};
    case kColAni: return {kColAni, kColPageSig};
    case kColPageSig: return {kColPageSig, kColAni};
    default: return {column};
    }
}

std::string BandText(const HardwareParams& hw) {
    std::string text = BandName(hw.band);
    // " 1.25kHz" is added only when the step set value is 2.
    if (hw.channelStepSet == 2) text += " 1.25kHz";
    return text;
}

std::string GroupLine(const ChannelTable& table, int group) {
    const auto& g = table.groups[group];
    char buf[256];
    // In the language in use: the translation keeps the conversions in
    // their order (msgfmt --check-format).
    std::snprintf(buf, sizeof buf, Tr(" Group  %2d  TAG [%-8.8s]  ( %3d  Channels )").c_str(), group + 1, g.tag.c_str(),
                  g.count);
    return buf;
}

std::string LeftLine(const ChannelTable& table) {
    char buf[128];
    // The channels-left count comes from the table, right-aligned in three digits.
    std::snprintf(buf, sizeof buf, Tr("%3d  Channels Left ").c_str(), table.ChannelsLeft());
    return buf;
}

}  // namespace tq47
