/*
 * Builds the text of the printed report from a snapshot of the radio data. TakeReportSnapshot
 * copies the data and stores the working objects into the copy's image. The Report constructor
 * plans the pages once and loads each settings block from that image. PageLines picks the
 * settings, channel or signalling builder by the planned page's kind, and Text joins the pages.
 * The helpers in the anonymous namespace format the channel line's pieces at fixed widths where
 * the values fit.
 */
#include "core/report/report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/image/frequency.h"
#include "core/image/tones.h"
#include "core/settings/value_lists.h"

namespace tq47 {
namespace {

// A value's text from a fixed list; "?" for a value the list has no text for
// (a damaged image can hold any bits).
template <std::size_t N>
const char* Pick(const char* const (&texts)[N], int index) {
    // Negative and too-large indexes both give "?". kPowerLevels has 3 texts, so index 2 gives "1"
    // and index 3 gives "?".
    return index >= 0 && static_cast<std::size_t>(index) < N ? texts[index] : "?";
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // Formats into a 256-byte buffer. vsnprintf writes at most 255 characters and ends the text,
    // so a longer result comes back cut short.
    char buf[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
}

// The report's own texts, as it prints them (those it shares with the
// dialogs are in value_lists.h).
constexpr const char* kStepSets[] = {"5,6.25kHz", "5,6.25,2.5kHz", "5,6.25,1.25kHz", "10,12.5kHz"};
constexpr const char* kAniTypes[] = {"DTMF      ", "Option ANI"};
constexpr const char* kAniTransmit[] = {"PTT Pressed ", "PTT Released"};
constexpr const char* kAniDelays[] = {"50 msec ", "100 msec", "300 msec", "500 msec"};
constexpr const char* kDtmfSpeeds[] = {"50 msec", "100 msec"};
constexpr const char* kCallTimesPadded[] = {"Off    ", "1 time ", "3 times", "5 times"};

// Channel line pieces.
constexpr const char* kFlag[] = {"-", "X"};
constexpr const char* kPowerLevels[] = {"3", "2", "1"};
constexpr const char* kScanModes[] = {"-", "D", "U", "B"};
constexpr const char* kLockOuts[] = {"--", "BC", "BT"};

// The four heading lines of the channel pages by the last column's label.
constexpr const char* kHeadings2Tone[] = {
    "                                                        Pwr               E L  2 ",
    "    P W                                                 Sav        T    A n oO T ",
    "    r /               FREQUENCY        SUB AUDIO        R T Pwr  S O    N c cu o ",
    "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt n ",
};
constexpr const char* kHeadingsPage[] = {
    "                                                        Pwr               E L  P ",
    "    P W                                                 Sav        T    A n oO a ",
    "    r /               FREQUENCY        SUB AUDIO        R T Pwr  S O    N c cu g ",
    "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt e ",
};
constexpr const char* kHeadingsSig[] = {
    "                                                        Pwr               E L    ",
    "    P W                                                 Sav        T    A n oO S ",
    "    r /               FREQUENCY        SUB AUDIO        R T Pwr  S O    N c cu I ",
    "Chn i N   TAG     Receive   Transmit  Type   Dec   Enc  X X H L  C T SQ I r kt G ",
};

// Only the last column's label differs between these sets, read down the four lines. kOption2Tone
// gets "2Ton", and kOptionSubsig, kOptionScm150 and kOptionScmd250 get "SIG". Every other type
// gets "Page".
const char* const* Headings(int optionType) {
    switch (optionType) {
    case kOption2Tone: return kHeadings2Tone;
    case kOptionSubsig:
    case kOptionScm150:
    case kOptionScmd250: return kHeadingsSig;
    default: return kHeadingsPage;
    }
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A tone text right-aligned in the width its column gives it, so that a
// code with no text ("Off", "?") keeps the columns after it in place.
std::string ToneField(int kind, int code, int width) {
    // Code 0 is "Off" for either kind, and a code above the kind's count gives "?". The text is
    // then right-aligned, so "Off" in width 5 becomes "  Off".
    std::string text;
    if (code == 0) {
        text = "Off";
    } else if (kind == kToneCtcss) {
        text = code <= kCtcssCount ? CtcssText(code) : "?";
    } else {
        text = code <= kDcsCount ? DcsText(code) : "?";
    }
    return Format("%*s", width, text.c_str());
}

// Each branch gives 18 characters when the tone texts fit their widths. The CTCSS branch is 6 + 5
// + 1 + 5 + 1, and the DCS branch is 8 + 3 + 3 + 3 + 1, the same width as the dashes of the
// no-tone case.
std::string SubAudio(const ChannelEntry& c) {
    switch (c.toneKind) {
    case kToneCtcss:
        return "CTCSS " + ToneField(kToneCtcss, c.DecodeCode(), 5) + " " + ToneField(kToneCtcss, c.EncodeCode(), 5) +
               " ";
    case kToneDcs:
        return "DCS     " + ToneField(kToneDcs, c.DecodeCode(), 3) + "   " + ToneField(kToneDcs, c.EncodeCode(), 3) +
               " ";
    default: return "----- ----- ----- ";
    }
}

// The tag is cut to 8 characters and padded to a 10-character field. With kSquelchBit4 set and a
// tag of 3 or more characters, a dot goes after the third character and the last space is dropped,
// so "ABCDEF" becomes "ABC.DEF   ".
std::string TagField(const ChannelEntry& c) {
    const std::string tag = c.tag.substr(0, 8);
    const std::string field = Format("%-8s ", tag.c_str()) + " ";
    if (tag.size() >= 3 && c.Field(rec::kSquelchBit4)) return field.substr(0, 3) + "." + field.substr(3, 6);
    return field;
}

// Level 0 prints " 0 " with no sign. Otherwise kSquelchMinus picks the sign, so level 3 with that
// bit prints "-3 ".
std::string SquelchField(std::uint8_t squelch) {
    const int level = FieldBits(squelch, rec::kSquelchLevel);
    if (level == 0) return Format("%2d ", 0);
    return Format("%s%d ", FieldBits(squelch, rec::kSquelchMinus) ? "-" : "+", level);
}

// Code 0 means none. Code 10 prints as 0, the same 1-to-9-then-0 numbering that CodeLabel gives
// the code tables.
std::string SignallingField(int code) {
    if (code == 0) return "-";
    return Format("%d", code == 10 ? 0 : code);
}

// A group's priority is a 1-based position within it, and 0 means none. In a group starting at
// channel 16 with priority 3, only channel 18 is marked. A channel in no group is never marked.
bool IsPriority(const ChannelTable& table, int channel) {
    const int g = table.GroupOf(channel);
    if (g < 0) return false;
    const int p = table.groups[static_cast<std::size_t>(g)].priority;
    return p != 0 && channel == table.GroupStart(g) + p - 1;
}

// Number n (1-9, then 0) of the code table's entry n - 1.
int CodeLabel(std::size_t entry) { return static_cast<int>((entry + 1) % 10); }

}  // namespace

// StoreAllToImage runs on the snapshot's own copy of the data, so only that copy's image takes the
// working objects.
ReportSnapshot TakeReportSnapshot(const RadioData& data, const std::string& fileName) {
    ReportSnapshot snapshot{data, fileName};
    StoreAllToImage(snapshot.data);
    return snapshot;
}

// An out-of-range group gives an empty list. Otherwise the span runs from GroupStart for the
// group's count, clamped at kChannelCount, and keeps in order the programmed channels with a
// nonzero receive or transmit frequency.
std::vector<int> ChannelsInUse(const ChannelTable& channels, int group) {
    std::vector<int> used;
    if (group < 0 || group >= static_cast<int>(kGroupCount)) return used;
    const int start = channels.GroupStart(group);
    const int end = start + channels.groups[static_cast<std::size_t>(group)].count;
    for (int n = start; n < end && n < static_cast<int>(kChannelCount); ++n) {
        const ChannelEntry& c = channels.channels[static_cast<std::size_t>(n)];
        if (c.Programmed() && (c.rxFrequency != 0 || c.txFrequency != 0)) used.push_back(n);
    }
    return used;
}

// Each group's channels in use are split into runs of 32, so a group with 70 gets pages of 32, 32
// and 6, and a group with none gets no page. Only the report's first channel page carries the
// title. With no channels in use, the plan is just the settings and signalling pages.
std::vector<ReportPage> PlanReportPages(const ChannelTable& channels) {
    std::vector<ReportPage> pages;
    pages.push_back({ReportPage::Kind::kSettings, 0, {}, false});
    bool first = true;
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) {
        const std::vector<int> used = ChannelsInUse(channels, g);
        for (std::size_t at = 0; at < used.size(); at += kReportChannelsPerPage) {
            const std::size_t end = std::min(used.size(), at + kReportChannelsPerPage);
            pages.push_back({ReportPage::Kind::kChannels, g,
                             std::vector<int>(used.begin() + static_cast<std::ptrdiff_t>(at),
                                              used.begin() + static_cast<std::ptrdiff_t>(end)),
                             first});
            first = false;
        }
    }
    pages.push_back({ReportPage::Kind::kSignalling, 0, {}, false});
    return pages;
}

// Each piece ends in its own spacing so it sits under its heading. Channels print 1-based. A
// stored frequency of 14625000 prints as "146.25000", and kTxOff replaces the transmit frequency
// with dashes.
std::string ReportChannelLine(const ChannelTable& table, int channel) {
    const ChannelEntry& c = table.channels[static_cast<std::size_t>(channel)];
    std::string line = Format("%3d ", channel + 1);
    line += IsPriority(table, channel) ? "P " : "- ";
    line += c.Field(rec::kNarrow) ? "N " : "W ";
    line += TagField(c);
    line += Format("%9.5f ", c.rxFrequency * 0.00001);
    line += c.Field(rec::kTxOff) ? std::string("---.----- ") : Format("%9.5f ", c.txFrequency * 0.00001);
    line += SubAudio(c);
    line += Format("%s %s ", kFlag[c.Field(rec::kRxPowerSave)], kFlag[c.Field(rec::kTxPowerSave)]);
    line += Format("%s %s  ", c.Field(rec::kPowerH) ? "L" : "H", Pick(kPowerLevels, c.Field(rec::kPowerL)));
    line += Format("%s ", Pick(kScanModes, c.ScanAttribute()));
    line += Format("%s ", kFlag[c.Field(rec::kTot)]);
    line += SquelchField(c.Squelch());
    line += Format("%s %s %-2s ", kFlag[c.Field(rec::kAni)], kFlag[c.Field(rec::kEncryption)],
                   Pick(kLockOuts, c.Field(rec::kLockOut)));
    line += SignallingField(c.SignallingCode());
    return line;
}

// Every block is loaded here once, so the page builders only read members. The option unit and its
// changed flag are local copies, which leaves the snapshot's option as it is.
Report::Report(ReportSnapshot snapshot) : snapshot_(std::move(snapshot)) {
    const RadioData& d = snapshot_.data;
    const RadioImage& image = d.image;
    pages_ = PlanReportPages(d.channels);
    OptionUnit unit = d.option;
    bool optionChanged = false;
    option_.LoadFromImage(image, unit, optionChanged);
    scan_.LoadFromImage(image, d.channels.groups);
    powerMisc_.LoadFromImage(image);
    panel_.LoadFromImage(image, d.channels.groups);
    ani_.LoadFromImage(image);
    dtmf_.LoadFromImage(image);
    dtmfCodes_.LoadFromImage(image);
    paging_.LoadFromImage(image);
    toneFormat_ = d.toneFormat;
    // The 2-tone tables are loaded only for 2-tone radios, the only case in which SignallingPage
    // reads them. rawTones_ is loaded as user defined, so it keeps the tone numbers that the image
    // holds.
    if (d.option.type == kOption2Tone) {
        twoTone_.LoadFromImage(image, toneFormat_);
        int raw = kToneFormatUser;
        rawTones_.LoadFromImage(image, raw);
    }
}

// at() throws std::out_of_range for a number outside 1..PageCount(). PageLines checks the range
// before calling this.
const ReportPage& Report::Page(int number) const { return pages_.at(static_cast<std::size_t>(number - 1)); }

std::vector<std::string> Report::PageLines(int number) const {
    if (number < 1 || number > PageCount()) return {};
    const ReportPage& page = Page(number);
    switch (page.kind) {
    case ReportPage::Kind::kSettings: return SettingsPage();
    case ReportPage::Kind::kChannels: return ChannelPage(page);
    case ReportPage::Kind::kSignalling: return SignallingPage();
    }
    return {};
}

// A form feed goes before every page but the first, so the text neither starts nor ends with one.
std::string Report::Text() const {
    std::string text;
    for (int p = 1; p <= PageCount(); ++p) {
        if (p > 1) text += '\f';
        for (const std::string& line : PageLines(p)) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

std::vector<std::string> Report::SettingsPage() const {
    const RadioData& d = snapshot_.data;
    const HardwareParams& hw = d.hardware;
    std::vector<std::string> l;
    l.push_back("       ****************************************************");
    l.push_back("       *****  Corvid  TR-640 Portable Transceiver *****");
    l.push_back("       ****************************************************");
    l.push_back("");
    // A name too long to end within the page moves the line left.
    const std::string name = BaseName(snapshot_.fileName);
    const std::size_t room = kReportPageColumns - kReportLeftMargin;
    // room is 86 - 5 = 81, and "File Name: " takes 11 of it. A 9-character name gives 81 - 9 - 11
    // = 61, capped at 51 spaces. A 40-character name gets 30 and ends at column 81. A name of 70
    // or more gets no lead.
    const std::size_t lead = std::min<std::size_t>(51, room > name.size() + 11 ? room - name.size() - 11 : 0);
    l.push_back(std::string(lead, ' ') + "File Name: " + name);
    l.push_back("");
    l.push_back("");
    l.push_back(Format("Serial No:  %s", d.identification.serial.c_str()));
    l.push_back("");
    l.push_back("");
    l.push_back("Hardware Environments");
    l.push_back("");
    l.push_back(Format("     Band:                 %s", Pick(kBands, hw.band)));
    l.push_back(Format("     Ref Xtal:             %5.2fMHz", hw.referenceOscillator));
    l.push_back(Format("     First IF:             %5.2fMHz", hw.firstIf));
    l.push_back(Format("     Local Offset:         %s", Pick(kInjectionSides, hw.injectionSide)));
    l.push_back(Format("     Channel Spacing:      %s", Pick(kStepSets, hw.channelStepSet)));
    l.push_back("");
    l.push_back(Format("     Encryption Device:    %s", Pick(kYesNoItems, option_.encryptionDevice)));
    l.push_back(Format("     16 Keypad:            %s", Pick(kYesNoItems, option_.dtmf16Keypad)));
    l.push_back(Format("     Sub CPU:              %s", Pick(kSubCpu, d.option.type)));
    l.push_back("");
    l.push_back("");
    l.push_back("Power Saving Parameters");
    l.push_back("");
    // A stored timer of 0 prints as half a minute, and other values as whole minutes.
    if (powerMisc_.transmitTimer != 0) {
        l.push_back(Format("     Tx Timeout Timer:     %-3d mins", powerMisc_.transmitTimer));
    } else {
        l.push_back("     Tx Timeout Timer:     0.5 mins");
    }
    // "%-3.3s" both pads and cuts the text to exactly 3 characters, which keeps "secs" in one
    // column.
    l.push_back(Format("     TOT Penalty Timer:    %-3.3s secs", Pick(kPenalty, powerMisc_.penaltyTimer)));
    l.push_back(Format("     PTT Release Timer:    %-3.3s secs", Pick(kRelease, powerMisc_.releaseTimer)));
    // Both lines print only when auto power off is set. An apoTime of 0 leaves them out.
    if (powerMisc_.apoTime != 0) {
        l.push_back(Format("     Auto power off after  %s ", Pick(kApo, powerMisc_.apoTime)));
        l.push_back(Format("     Receive Save Mode:    %s", Pick(kReceiveSave, powerMisc_.receiveSave)));
    }
    l.push_back("");
    l.push_back("");
    l.push_back("Scan Parameters");
    l.push_back("");
    l.push_back(Format("     Dual Watch Time:      %-4.4s msec", Pick(kDualWatch, scan_.dualWatchTimer)));
    l.push_back(Format("     Scan Resume Time 1:   %-4.4s secs", Pick(kResume1, scan_.resumeTime1)));
    l.push_back(Format("     Scan Resume Time 2:   %-4.4s secs", Pick(kResume2, scan_.resumeTime2)));
    l.push_back(Format("     Talk Back:            %s", Pick(kDisabledEnabled, scan_.talkBack)));
    l.push_back(Format("     Revert Channel:       %s", Pick(kRevert, scan_.revertChannel)));
    l.push_back("");
    l.push_back("");
    l.push_back("Key Definition");
    l.push_back("");
    l.push_back(Format("     Set Mode:             %s", panel_.setModeInhibit ? "Disabled" : "Enabled "));
    l.push_back(Format("     PTT Lock:             %s", Pick(kOffOn, panel_.pttLock)));
    l.push_back(Format("     Dial Lock:            %s", Pick(kOffOn, panel_.dialLock)));
    l.push_back(Format("     Key Lock:             %s", Pick(kOffOn, panel_.keyLock)));
    static constexpr const char* kKeyLabels[kKeyCount] = {
        "     Monitor Key:          ", "     Lamp Key:             ", "     SEL 1 Key:            ",
        "     SEL 2 Key:            ", "     [A] Key:              ", "     [B] Key:              ",
        "     [C] Key:              ", "     [D] Key:              ",
    };
    const ValueList keyTexts = KeyFunctionList();
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        // Stored key codes are first mapped to list positions, and a position the list doesn't
        // hold prints "?". The toggles below store list positions directly.
        const int index = KeyListIndex(panel_.keys[k]);
        l.push_back(kKeyLabels[k] + (keyTexts.Holds(index) ? ItemText(keyTexts, index) : std::string("?")));
    }
    static constexpr const char* kToggleLabels[kToggleCount] = {
        "     Toggle SW [A]:        ", "     Toggle SW [|]:        ", "     Toggle SW [B]:        "};
    const ValueList toggleTexts = ToggleFunctionList();
    for (std::size_t t = 0; t < kToggleCount; ++t) {
        const int index = panel_.toggles[t];
        l.push_back(kToggleLabels[t] + (toggleTexts.Holds(index) ? ItemText(toggleTexts, index) : std::string("?")));
    }
    l.push_back("");
    l.push_back("");
    l.push_back(Format("     Power on condition:   %s", Pick(kPowerOnCondition, powerMisc_.powerOnCondition)));
    return l;
}

std::vector<std::string> Report::ChannelPage(const ReportPage& page) const {
    const ChannelTable& table = snapshot_.data.channels;
    const GroupEntry& group = table.groups[static_cast<std::size_t>(page.group)];
    std::vector<std::string> l;
    // The title adds two lines. A page of 32 channels is then 2 + 1 + 4 + 1 + 64 = 72 lines, which
    // is kReportPageLines.
    if (page.firstChannelPage) {
        l.push_back("     ");
        l.push_back("                **********   CHANNEL DATA   **********");
    }
    l.push_back(Format("GROUP %d:  %s   ", page.group + 1, group.flag1 ? "QNS" : "---"));
    const char* const* headings = Headings(snapshot_.data.option.type);
    for (int i = 0; i < 4; ++i) l.push_back(headings[i]);
    l.push_back(std::string(80, '-'));
    for (const int channel : page.channels) {
        l.push_back(ReportChannelLine(table, channel));
        l.push_back("");
    }
    return l;
}

std::vector<std::string> Report::SignallingPage() const {
    std::vector<std::string> l;
    l.push_back("     ANI Parameters");
    l.push_back("");
    l.push_back(Format("        ANI Type:         %s", Pick(kAniTypes, ani_.aniType)));
    l.push_back(Format("        ANI Transmit:     %s", Pick(kAniTransmit, ani_.aniTransmit)));
    l.push_back(Format("        ANI Delay:        %s", Pick(kAniDelays, ani_.aniDelay)));
    l.push_back(Format("        ANI Speed:        %s", Pick(kAniSpeeds, ani_.aniSpeed)));
    l.push_back(Format("        ANI Code:         %15s", ani_.aniCode.c_str()));
    l.push_back(Format("        Emergency Code:   %15s", ani_.emergencyCode.c_str()));
    l.push_back("");
    l.push_back("");
    l.push_back("     DTMF Parameters");
    l.push_back("");
    l.push_back(Format("        DTMF Speed:       %s", Pick(kDtmfSpeeds, dtmf_.dtmfSpeed)));
    l.push_back(Format("        Answer Back:      %s", Pick(kOffOn, dtmf_.answerBack)));
    l.push_back(Format("        Call times:       %s", Pick(kCallTimesPadded, dtmf_.callTimes)));
    l.push_back(Format("        DTMF A to D Keys: %s", Pick(kDisabledEnabled, dtmf_.dtmfKeypad)));
    // Entry 0 prints as code 1 and entry 9 as code 0. Codes are right-aligned in 15 columns.
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        l.push_back(Format("        DTMF Code %2d:     %15s", CodeLabel(n), dtmfCodes_.codes[n].c_str()));
    }
    l.push_back("");
    if (snapshot_.data.option.type != kOption2Tone) {
        l.push_back("     PAGE Codes");
        for (std::size_t n = 0; n < kCodeCount; ++n) {
            const PagingCode& code = paging_.entries[n];
            if (code.code.empty()) {
                l.push_back(Format("        Page Code %2d:", CodeLabel(n)));
            } else {
                l.push_back(Format("        Page Code %2d:     %3s %s", CodeLabel(n), code.code.c_str(),
                                   code.encDec ? "Enc & Dec" : "Enc Only"));
            }
        }
    } else {
        l.push_back("     2 TONE Codes");
        const ValueList groupNames = ToneGroupList();
        for (std::size_t n = 0; n < kCodeCount; ++n) {
            const TwoToneEntry& e = twoTone_.entries[n];
            const int number = static_cast<int>(n) + 1;
            // Group 0 is an unused slot, shown as dashes. A user-defined table, or a group number
            // past the standard ones, prints the raw numbers. Otherwise the row shows the group's
            // name and the tones at the stored positions, with "?" for a position that group
            // lacks.
            if (e.group == 0) {
                l.push_back(Format("        %2d:  -----------   ------   ------ ", number));
            } else if (toneFormat_ == kToneFormatUser || e.group >= kToneGroupCount) {
                // The tone numbers as the image holds them: entries decoded
                // before the table turned user defined hold positions.
                const TwoToneEntry& raw = rawTones_.entries[n];
                l.push_back(Format("        %2d:  %11s  %6d   %6d ", number, "User Defined", raw.first, raw.second));
            } else {
                const ToneGroup& group = StandardToneGroup(e.group);
                const auto tone = [&](int position) {
                    return position >= 0 && static_cast<std::size_t>(position) < group.tones.size()
                               ? std::string(group.tones[static_cast<std::size_t>(position)])
                               : std::string("?");
                };
                l.push_back(Format("        %2d:  %11s   %6s   %6s ", number, ItemText(groupNames, e.group).c_str(),
                                   tone(e.first).c_str(), tone(e.second).c_str()));
            }
        }
    }
    l.push_back("");
    return l;
}

}  // namespace tq47
