#include "core/interchange/channel_csv.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_rows.h"
#include "core/editor/channel_script.h"
#include "core/image/frequency.h"
#include "core/image/tones.h"
#include "core/interchange/csv_reader.h"

namespace tq47 {

const char* const kChirpHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
    "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";
const char* const kChirpHighPower = "5.0W";
const char* const kChirpLowPower = "1.0W";

namespace {

constexpr std::int64_t kUnitsPerMhz = 100000;
// A kept frequency further than this from the one given was not snapped
// but moved (a range the synthesizer cannot reach): the radio cannot hold it.
constexpr std::int64_t kMostSnap = 1250;

// Fields and names lose spaces and tabs at either end.
std::string TrimField(std::string_view s) { return std::string(Trim(s, kBlanks)); }

std::string Mhz6(std::int64_t units) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(units) / static_cast<double>(kUnitsPerMhz));
    return buf;
}

// The length of the UTF-8 character at the start of `s`, 0 when it is none
// (a stray byte, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t Utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    std::uint32_t cp = 0, lowest = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cp = c & 0x1Fu, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0Fu, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07u, lowest = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3Fu);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Shown in notes: control characters and bytes that are no UTF-8 as \xNN,
// at most 40 bytes of the text, never cut inside a character.
std::string Shown(std::string_view text) {
    constexpr std::size_t kMost = 40;
    std::string out;
    std::size_t i = 0;
    while (i < text.size() && i < kMost) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text.substr(i));
        if (n == 0 || IsControl(c)) {
            out += HexEscape(c);
            ++i;
        } else {
            out += text.substr(i, n);
            i += n;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

// A step (10 Hz units) as CHIRP's TStep: kHz with two decimals. CHIRP's
// steps have no 1.25 kHz: that step is written as 2.5 kHz, which the import
// takes back as 1.25 kHz, the nearest step of the set that has it.
int ChirpStepUnits(int step) { return step == 125 ? 250 : step; }
std::string StepText(int step) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", step / 100.0);
    return buf;
}

// Watts in the units of a frequency text (1e-5), as the figures above.
constexpr std::int64_t WattUnits(double watts) { return static_cast<std::int64_t>(watts * 100000.0 + 0.5); }

}  // namespace

std::string ExportChirpCsv(const RadioData& data) {
    std::string out = std::string(kChirpHeader) + "\r\n";
    const ChannelTable& table = data.channels;
    for (int n = 0; n < static_cast<int>(kChannelCount); ++n) {
        const ChannelEntry& c = table.channels[static_cast<std::size_t>(n)];
        if (!c.Programmed()) continue;
        const bool txOff = c.Field(rec::kTxOff) != 0;
        const std::int64_t rx = c.rxFrequency;
        const std::int64_t tx = c.txFrequency;
        const char* duplex = txOff ? "off" : tx == rx ? "" : tx > rx ? "+" : "-";
        const std::int64_t offset = txOff ? 0 : (tx > rx ? tx - rx : rx - tx);
        const ChirpTone tone = ChirpToneOf(c);
        const std::string step = StepText(
            ChirpStepUnits(StepSize(static_cast<int>(c.Field(rec::kRxStepCode)), data.hardware.channelStepSet)));
        const int g = table.GroupOf(n);
        std::string comment;
        if (g >= 0) {
            comment = "Group " + std::to_string(g + 1);
            const std::string groupTag = TrimField(table.groups[static_cast<std::size_t>(g)].tag);
            if (!groupTag.empty()) comment += " " + groupTag;
        }
        const TextRow row = {std::to_string(n + 1),
                             TrimField(CellText(data, n, kColTag)),
                             Mhz6(rx),
                             duplex,
                             Mhz6(offset),
                             tone.mode,
                             tone.rTone,
                             tone.cTone,
                             tone.dtcs,
                             tone.polarity,
                             tone.rxDtcs,
                             tone.crossMode,
                             c.Field(rec::kNarrow) ? "NFM" : "FM",
                             step,
                             c.ScanAttribute() == 0 ? "S" : "",
                             c.Field(rec::kPowerH) ? kChirpLowPower : kChirpHighPower,
                             comment,
                             "",
                             "",
                             "",
                             ""};
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            out += CsvField(row[i]);
        }
        out += "\r\n";
    }
    return out;
}

namespace {

// Where the rows go: the channels they name, or one group's in order.
class Slots {
public:
    Slots(RadioData& data, int group) : data_(data), group_(group) {
        if (group_ < 0) return;
        const ChannelTable& t = data.channels;
        first_ = t.GroupStart(group_);
        count_ = t.GroupChannelCount(group_);
        // The group grows into the channels no group holds, when it is the
        // last group with channels: growing a group in front of others
        // would hand it their channels.
        bool laterGroups = false;
        for (int g = group_ + 1; g < static_cast<int>(kGroupCount); ++g) laterGroups |= t.GroupChannelCount(g) > 0;
        room_ = laterGroups ? 0 : t.ChannelsLeft();
    }
    bool ByGroup() const { return group_ >= 0; }
    // The next channel (0-based) of the group, or -1 when it is full.
    int Next(std::string& why) {
        if (used_ < count_ + room_) return first_ + used_++;
        why = FillIn(Tr("group %1 has no room for more channels (%2 at most)"),
                     {std::to_string(group_ + 1), std::to_string(count_ + room_)});
        return -1;
    }
    // A channel a row named by its number.
    void Took(int channel) { highest_ = std::max(highest_, channel); }
    // Grows the group to the rows it took, as the allocation dialog would;
    // without a group, the last group with channels grows to take in the
    // channels rows named beyond every group (a channel in no group is one
    // the radio never shows).
    void Grow(Prompter& prompter, std::vector<std::string>& remarks) {
        int group = group_, count = used_;
        if (group < 0) {
            const int allocated = data_.channels.AllocatedChannels();
            if (highest_ < allocated) return;
            group = 0;
            for (int g = 0; g < static_cast<int>(kGroupCount); ++g)
                if (data_.channels.GroupChannelCount(g) > 0) group = g;
            count = data_.channels.GroupChannelCount(group) + highest_ + 1 - allocated;
            remarks.push_back(
                FillIn(Tr("group %1 grows to %2 channels to hold channels %3 to %4, which were in no group"),
                       {std::to_string(group + 1), std::to_string(count), std::to_string(allocated + 1),
                        std::to_string(highest_ + 1)}));
        } else if (count <= count_) {
            return;
        }
        ChannelAllocation allocation(data_);
        allocation.CommitCount(group, std::to_string(count));
        allocation.Apply(data_, prompter);
    }

private:
    RadioData& data_;
    int group_;
    int first_ = 0;
    int count_ = 0;
    int room_ = 0;
    int used_ = 0;
    int highest_ = -1;
};

// One column set by the editor's rules, with what the file said.
struct Step {
    int column;
    std::string text;  // as typed or pasted
};

// What a row asks of its channel, and what to compare afterwards.
struct RowPlan {
    std::vector<Step> steps;
    std::vector<ImportNote> refusals;
    // Comparisons after the row is in: file column, file text, the cell
    // column and the cell text the file asks for.
    struct Expect {
        std::string field;
        std::string given;
        int column;
        std::string want;
        std::string why;      // said when the stored value differs
        bool always = false;  // said even when it does not: a value mapped to another
    };
    std::vector<Expect> expects;
    // CHIRP's TStep: the step asked for (10 Hz units), 0 when the file
    // gives none, -1 when what it gives is no step.
    int step = 0;
    std::string stepGiven;
    void Refuse(std::string field, std::string given, std::string why) {
        ImportNote n;
        n.refused = true;
        n.field = std::move(field);
        n.given = Shown(given);
        n.why = std::move(why);
        refusals.push_back(std::move(n));
    }
};

std::optional<std::int64_t> ParseMhz(const std::string& text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    return ParseFrequencyUnits(text);
}

// A name as a tag: the radio's characters, each UTF-8 character one place;
// the editor upper-cases and pads. A character the radio cannot show is a
// space, as the radio would store it.
std::string NameAsTag(std::string_view name) {
    std::string tag;
    for (std::size_t i = 0; i < name.size() && tag.size() < 8; ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b >= 0x80 && b < 0xC0) continue;  // the rest of a UTF-8 character
        const char kept = b < 0x80 ? FilterTagChar(b) : 0;
        tag += kept ? kept : ' ';
    }
    return tag;
}

// Not a grid column: the tone kind with both codes, as one text.
constexpr int kToneSummary = -10;

class ChirpColumns {
public:
    explicit ChirpColumns(const std::vector<std::string>& header) {
        for (std::size_t i = 0; i < header.size(); ++i) index_.emplace_back(Lower(TrimField(header[i])), i);
    }
    bool Has(const char* name) const { return Find(name) >= 0; }
    std::string Get(const CsvRecord& r, const char* name) const {
        const int i = Find(name);
        return i >= 0 && static_cast<std::size_t>(i) < r.fields.size()
                   ? TrimField(r.fields[static_cast<std::size_t>(i)])
                   : std::string();
    }

private:
    int Find(const char* name) const {
        const std::string n = Lower(name);
        for (const auto& [key, i] : index_)
            if (key == n) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::pair<std::string, std::size_t>> index_;
};

// The tone columns of a CHIRP row as the radio's tones; a refusal goes
// into the plan.
ChirpToneWant PlanChirpTone(const ChirpColumns& cols, const CsvRecord& r, RowPlan& plan) {
    ChirpTone columns;
    columns.mode = cols.Get(r, "Tone");
    columns.rTone = cols.Get(r, "rToneFreq");
    columns.cTone = cols.Get(r, "cToneFreq");
    columns.dtcs = cols.Get(r, "DtcsCode");
    columns.polarity = cols.Get(r, "DtcsPolarity");
    // Older exports have one code both ways.
    columns.rxDtcs = cols.Get(r, cols.Has("RxDtcsCode") ? "RxDtcsCode" : "DtcsCode");
    columns.crossMode = cols.Get(r, "CrossMode");
    ChirpToneWant want = ChirpToneWanted(columns);
    if (want.refusal) plan.Refuse(want.refusal->field, want.refusal->given, want.refusal->why);
    return want;
}

void AddToneSteps(const ChirpToneWant& want, RowPlan& plan) {
    if (want.kind == kToneNone) {
        plan.steps.push_back({kColToneType, "-----"});
    } else {
        plan.steps.push_back({kColToneType, ToneKindText(want.kind)});
        plan.steps.push_back({kColDecode, ToneText(want.kind, want.dec)});
        plan.steps.push_back({kColEncode, ToneText(want.kind, want.enc)});
    }
    const std::string wantText = want.kind == kToneNone
                                     ? "-----"
                                     : std::string(ToneKindText(want.kind)) + " " + ToneText(want.kind, want.dec) +
                                           "/" + ToneText(want.kind, want.enc);
    plan.expects.push_back({"Tone", want.given, kToneSummary, wantText,
                            want.nearest ? Tr("the nearest tone of the radio's table") : "", want.nearest});
}

// What the stored tones read as, in the form AddToneSteps compares.
std::string StoredToneText(const RadioData& data, int channel) {
    const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    if (c.toneKind == kToneNone) return "-----";
    return std::string(ToneKindText(c.toneKind)) + " " + ToneText(c.toneKind, c.DecodeCode()) + "/" +
           ToneText(c.toneKind, c.EncodeCode());
}

// The frequencies a CHIRP row asks for, with the texts its notes quote.
struct ChirpFrequencies {
    std::string freqText;
    std::string mode;
    std::string duplex;
    std::string offsetText;
    std::int64_t rx = 0;
    std::optional<std::int64_t> tx;  // none: transmit off
};

// Frequencies first: a row the radio cannot hold is refused before
// anything else is looked at. The mode is checked between receive and
// transmit.
bool ReadChirpFrequencies(const RadioData& data, const ChirpColumns& cols, const CsvRecord& r, RowPlan& plan,
                          ChirpFrequencies& f) {
    f.freqText = cols.Get(r, "Frequency");
    const auto rx = ParseMhz(f.freqText);
    if (!rx) {
        plan.Refuse("Frequency", f.freqText, f.freqText.empty() ? Tr("no frequency") : Tr("not a frequency"));
        return false;
    }
    if (!FrequencyInBand(data.hardware.band, *rx)) {
        plan.Refuse("Frequency", f.freqText, OutOfBandText(data.hardware.band));
        return false;
    }
    f.rx = *rx;
    f.mode = cols.Get(r, "Mode");
    if (!f.mode.empty() && f.mode != "FM" && f.mode != "NFM") {
        plan.Refuse("Mode", f.mode, Tr("the radio has FM and NFM only"));
        return false;
    }
    f.duplex = Lower(cols.Get(r, "Duplex"));
    f.offsetText = cols.Get(r, "Offset");
    std::int64_t offset = 0;
    if (!f.offsetText.empty()) {
        const auto o = ParseMhz(f.offsetText);
        if (!o) {
            plan.Refuse("Offset", f.offsetText, Tr("not a frequency"));
            return false;
        }
        offset = *o;
    }
    if (f.duplex.empty())
        f.tx = f.rx;
    else if (f.duplex == "+")
        f.tx = f.rx + offset;
    else if (f.duplex == "-")
        f.tx = f.rx - offset;
    else if (f.duplex == "split")
        f.tx = offset;
    else if (f.duplex != "off") {
        plan.Refuse("Duplex", f.duplex, Tr("not a duplex the radio has"));
        return false;
    }
    if (f.tx && !FrequencyInBand(data.hardware.band, *f.tx)) {
        plan.Refuse("Duplex", f.duplex + " " + f.offsetText,
                    FillIn(Tr("the transmit frequency is %1"), {OutOfBandText(data.hardware.band)}));
        return false;
    }
    return true;
}

// Power as the radio's level: the words, or watts as CHIRP writes them. A
// text that is neither is refused (false).
bool AddChirpPower(const ChirpColumns& cols, const CsvRecord& r, RowPlan& plan) {
    const std::string power = cols.Get(r, "Power");
    if (power.empty()) return true;
    const std::string p = Lower(power);
    std::string level;
    bool mapped = false;
    if (p == "high" || p == "h") {
        level = "H";
    } else if (p == "low" || p == "l") {
        level = "L";
    } else if (p.rfind("mid", 0) == 0 || p.rfind("med", 0) == 0) {
        level = "L";
        mapped = true;
    } else {
        // Watts, as CHIRP writes them ("5.0W", "1W", a bare "5").
        std::string digits = p;
        if (!digits.empty() && digits.back() == 'w') digits.pop_back();
        const auto w = ParseMhz(TrimField(digits));
        if (!w) {
            plan.Refuse("Power", power, Tr("not a power level"));
            return false;
        }
        level = *w >= WattUnits(kChirpHighFromWatts) ? "H" : "L";
        // The figure export writes for the level says nothing new.
        mapped = *w != WattUnits(level == "H" ? kChirpHighWatts : kChirpLowWatts);
    }
    plan.steps.push_back({kColPowerH, level});
    if (mapped)
        plan.expects.push_back(
            {"Power", power, kColPowerH, level, FillIn(Tr("mapped to the radio's %1 level"), {level}), true});
    return true;
}

RowPlan PlanChirpRow(const RadioData& data, const ChirpColumns& cols, const CsvRecord& r, int channel) {
    RowPlan plan;
    ChirpFrequencies f;
    if (!ReadChirpFrequencies(data, cols, r, plan, f)) return plan;
    const ChirpToneWant tone = PlanChirpTone(cols, r, plan);
    if (!plan.refusals.empty()) return plan;

    const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    if (!c.Programmed()) plan.steps.push_back({kColumnProgrammed, "1"});
    const std::string name = cols.Get(r, "Name");
    plan.steps.push_back({kColTag, NameAsTag(name)});
    plan.expects.push_back({"Name", name, kColTag, name, Tr("the radio's tag: 8 of its characters, capitals")});
    plan.steps.push_back({kColReceive, FrequencyText(static_cast<std::int32_t>(f.rx))});
    plan.expects.push_back({"Frequency", f.freqText, kColReceive, FrequencyText(static_cast<std::int32_t>(f.rx)),
                            Tr("snapped to the channel step")});
    const std::string txWant = f.tx ? FrequencyText(static_cast<std::int32_t>(*f.tx)) : "---.-----";
    plan.steps.push_back({kColTransmit, txWant});
    plan.expects.push_back(
        {"Offset", f.duplex + " " + f.offsetText, kColTransmit, txWant, Tr("snapped to the channel step")});
    if (!f.mode.empty()) plan.steps.push_back({kColWideNarrow, f.mode == "NFM" ? "N" : "W"});
    AddToneSteps(tone, plan);
    const std::string skip = cols.Get(r, "Skip");
    if (skip == "S")
        plan.steps.push_back({kColScan, "-"});
    else if (c.ScanAttribute() == 0 || !c.Programmed())
        plan.steps.push_back({kColScan, "B"});
    if (!AddChirpPower(cols, r, plan)) return plan;
    plan.stepGiven = cols.Get(r, "TStep");
    if (!plan.stepGiven.empty()) {
        // kHz, in the decimal form of a frequency: 1000 of its units are 10 Hz.
        const auto units = ParseMhz(plan.stepGiven);
        plan.step = units && *units >= 500 && *units <= 1000000000 ? static_cast<int>((*units + 500) / 1000) : -1;
    }
    return plan;
}

// The step code among those of the radio's channel step set that holds
// `units` (a multiple of its step) and comes nearest to `step`; -1 when
// none holds it. The editor gives codes 2 and 3 only in the sets with
// 2.5 and 1.25 kHz steps.
int NearestStepCode(int set, std::int64_t units, int step) {
    int best = -1;
    for (int code = 0; code < 4; ++code) {
        if ((code == 2 && set != 1) || (code == 3 && set != 2)) continue;
        const int size = StepSize(code, set);
        if (units <= 0 || units % size != 0) continue;
        if (best < 0 || std::abs(size - step) < std::abs(StepSize(best, set) - step)) best = code;
    }
    return best;
}

// The step codes after a CHIRP row: the receive step is TStep's where it
// holds the frequency, else the nearest that does. The transmit step keeps
// what the channel had when the row left its transmit frequency as it was
// (a list read back into its own document changes nothing), else it is the
// receive step where that holds the transmit frequency, else the editor's.
void ApplyChirpStep(RadioData& work, const RadioData& before, int channel, const RowPlan& plan) {
    ChannelEntry& c = work.channels.channels[static_cast<std::size_t>(channel)];
    const ChannelEntry& was = before.channels.channels[static_cast<std::size_t>(channel)];
    const int set = work.hardware.channelStepSet & 3;
    if (!c.Programmed()) return;
    if (plan.step > 0) {
        const int rx = NearestStepCode(set, c.rxFrequency, plan.step);
        if (rx >= 0) c.SetField(rec::kRxStepCode, static_cast<unsigned>(rx));
    }
    if (c.Field(rec::kTxOff)) return;
    const int wasTx = was.Field(rec::kTxStepCode);
    if (was.Programmed() && !was.Field(rec::kTxOff) && was.txFrequency == c.txFrequency &&
        NearestStepCode(set, c.txFrequency, StepSize(wasTx, set)) == wasTx) {
        c.SetField(rec::kTxStepCode, static_cast<unsigned>(wasTx));
    } else if (plan.step > 0) {
        const int rx = c.Field(rec::kRxStepCode);
        if (NearestStepCode(set, c.txFrequency, StepSize(rx, set)) == rx)
            c.SetField(rec::kTxStepCode, static_cast<unsigned>(rx));
    }
}

// What a row's TStep became, when that is not what the file says.
std::optional<ImportNote> StepNote(const RadioData& data, int channel, const RowPlan& plan) {
    if (plan.step == 0) return std::nullopt;
    const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    if (!c.Programmed()) return std::nullopt;
    const int stored = StepSize(c.Field(rec::kRxStepCode), data.hardware.channelStepSet);
    if (ChirpStepUnits(stored) == plan.step) return std::nullopt;
    ImportNote n;
    n.field = "TStep";
    n.given = Shown(plan.stepGiven);
    n.stored = StepText(stored);
    n.why = plan.step < 0 ? Tr("not a step: kept as the one the frequency takes")
                          : Tr("kept as the nearest step the radio has that holds the frequency");
    return n;
}

RowPlan PlanTq47Row(const RadioData& data, const std::vector<int>& columnOf, const CsvRecord& r, int channel) {
    RowPlan plan;
    const auto get = [&](int column) -> std::optional<std::string> {
        for (std::size_t i = 0; i < columnOf.size(); ++i)
            if (columnOf[i] == column) return i < r.fields.size() ? r.fields[i] : std::string();
        return std::nullopt;
    };
    const auto programmed = get(kColumnProgrammed);
    if (programmed && TrimField(*programmed) == "0") {
        plan.steps.push_back({kColumnProgrammed, "0"});
        return plan;
    }
    const ChannelEntry& c = data.channels.channels[static_cast<std::size_t>(channel)];
    if (!c.Programmed()) plan.steps.push_back({kColumnProgrammed, "1"});
    // Frequencies first (the transmit frequency follows the receive one),
    // the tone kind before its codes, then the rest in column order.
    std::vector<int> order = {kColReceive, kColTransmit, kColToneType, kColDecode, kColEncode};
    for (int col = 1; col < kGridColumnCount; ++col)
        if (std::find(order.begin(), order.end(), col) == order.end()) order.push_back(col);
    for (const int col : order) {
        const auto text = get(col);
        if (!text) continue;
        // Cell texts as the list prints them, leading spaces and all: the
        // paste takes them so.
        const std::string& t = *text;
        if (col == kColReceive) {
            const auto units = ParseMhz(t);
            if (!units || !FrequencyInBand(data.hardware.band, *units)) {
                plan.Refuse(ColumnName(col), TrimField(t),
                            units ? OutOfBandText(data.hardware.band) : Tr("not a frequency"));
                return plan;
            }
        }
        plan.steps.push_back({col, t});
        plan.expects.push_back({ColumnName(col), TrimField(t), col, t, ""});
    }
    return plan;
}

// The cell text a comparison looks at, trimmed ("PowerH" compares the
// level only).
std::string StoredText(const RadioData& data, int channel, int column) {
    if (column == kToneSummary) return StoredToneText(data, channel);
    return TrimField(CellText(data, channel, column));
}

// The columns a CHIRP row is read from.
constexpr const char* kChirpColumnsRead[] = {
    "Location", "Name",         "Frequency",  "Duplex",    "Offset", "Tone",  "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",   "TStep", "Skip",      "Power"};

// "'Frequency' twice (columns 3 and 9)" when the header names a column it
// reads (any case, spaces around cut) more than once; empty otherwise. A
// doubled column would be read from its first place only, the second
// silently left. A CHIRP header may repeat the columns no row is read from.
std::string DoubledColumn(const std::vector<std::string>& header, bool chirp) {
    std::vector<std::string> names;
    names.reserve(header.size());
    for (const std::string& h : header) names.push_back(Lower(TrimField(h)));
    std::vector<std::string> read;
    if (chirp) {
        for (const char* c : kChirpColumnsRead) read.push_back(Lower(c));
    } else {
        // tq47's own list: every column is read.
        read = names;
        std::sort(read.begin(), read.end());
        read.erase(std::unique(read.begin(), read.end()), read.end());
    }
    std::string found;
    std::size_t first = 0, second = names.size();
    for (const std::string& name : read) {
        if (name.empty()) continue;
        const auto a = std::find(names.begin(), names.end(), name);
        if (a == names.end()) continue;
        const auto b = std::find(a + 1, names.end(), name);
        if (b == names.end()) continue;
        const auto i = static_cast<std::size_t>(a - names.begin()), j = static_cast<std::size_t>(b - names.begin());
        if (j < second) first = i, second = j, found = TrimField(header[i]);
    }
    if (second == names.size()) return "";
    return FillIn(Tr("'%1' twice (columns %2 and %3)"),
                  {Shown(found), std::to_string(first + 1), std::to_string(second + 1)});
}

// The CSV of a channel list, or the error that refuses the whole file: too
// large, not CSV, no header, too many rows.
bool ReadChannelTable(std::string_view text, CsvTable& table, std::string& error) {
    if (text.size() > kMaxChannelCsvBytes) {
        error = FillIn(Tr("the file is larger than a channel list can be (%1 MB)"),
                       {std::to_string(kMaxChannelCsvBytes >> 20)});
        return false;
    }
    table = ReadCsv(text);
    if (!table.error.empty()) {
        error = FillIn(Tr("not a CSV file: %1"), {table.error});
        return false;
    }
    if (table.records.empty()) {
        error = Tr("the file holds no header line");
        return false;
    }
    if (table.records.size() - 1 > kMaxChannelCsvRows) {
        error = FillIn(Tr("the file holds %1 rows; a channel list is read only up to %2 (the radio has 200 channels)"),
                       {std::to_string(table.records.size() - 1), std::to_string(kMaxChannelCsvRows)});
        return false;
    }
    return true;
}

// Which list the header is: CHIRP's, or tq47's own, whose columns are then
// set in `tq47Columns` (-2 for Group).
ChannelCsvFormat HeaderFormat(const std::vector<std::string>& header, const ChirpColumns& chirp,
                              std::vector<int>& tq47Columns) {
    if (chirp.Has("Location") && chirp.Has("Frequency")) return ChannelCsvFormat::kChirp;
    const TextRow own = ChannelRowHeader();
    bool matches = header.size() >= 3;
    for (std::size_t i = 0; i < header.size() && matches; ++i) {
        const std::string name = TrimField(header[i]);
        const int col = name == "Group" ? -2 : ColumnByName(name);
        if (col == -1) matches = false;
        tq47Columns.push_back(col);
    }
    return matches && TrimField(header[0]) == own[0] ? ChannelCsvFormat::kTq47 : ChannelCsvFormat::kUnknown;
}

// A refused row's note.
ImportNote RowRefusal(int line, int channel, std::string field, std::string_view given, std::string why) {
    ImportNote n;
    n.line = line;
    n.channel = channel;
    n.refused = true;
    n.field = std::move(field);
    n.given = Shown(given);
    n.why = std::move(why);
    return n;
}

// The channel (0-based) a row goes to: the group's next, or the one it
// names; -1 with the refusal in `refusal`. `namedOn` holds the line that
// named each channel, so a second row naming it is refused.
int RowChannel(const CsvRecord& r, bool isChirp, const ChirpColumns& chirp, Slots& slots, std::vector<int>& namedOn,
               ImportNote& refusal) {
    std::string why;
    if (slots.ByGroup()) {
        const int channel = slots.Next(why);
        if (channel < 0) refusal = RowRefusal(r.line, 0, "", "", why);
        return channel;
    }
    const char* field = isChirp ? "Location" : "Chn";
    const std::string where =
        isChirp ? chirp.Get(r, "Location") : (r.fields.empty() ? std::string() : TrimField(r.fields[0]));
    const auto n = ParseIndex(where, static_cast<int>(kChannelCount));
    if (!n) {
        refusal = RowRefusal(r.line, 0, field, where,
                             Tr("no channel of the radio (1 to 200); --group puts rows into a group's channels"));
        return -1;
    }
    int& first = namedOn[static_cast<std::size_t>(*n - 1)];
    if (first) {
        refusal = RowRefusal(r.line, *n, field, where,
                             FillIn(Tr("line %1 names channel %2 too: one row per channel (--group fills a "
                                       "group's channels in order)"),
                                    {std::to_string(first), std::to_string(*n)}));
        return -1;
    }
    first = r.line;
    return *n - 1;
}

// The editor's rules, in order; the first refusal stops (the plan holds it).
void AssignRowSteps(RadioData& work, int channel, RowPlan& plan, Prompter& prompter) {
    for (const Step& s : plan.steps) {
        if (!plan.refusals.empty()) break;
        // Already so: nothing to paste. Frequencies are always set, for
        // the flags and tuning bytes that follow them.
        if (s.column != kColumnProgrammed && s.column != kColTag && s.column != kColToneType &&
            s.column != kColReceive && s.column != kColTransmit &&
            StoredText(work, channel, s.column) == TrimField(s.text))
            continue;
        // Without the SUBSIG unit the grid sets the option bit only from
        // the receive frequency, which the row has just set: the bit the
        // list was written with goes back as it was.
        if (s.column == kColOptionBit && work.option.type != kOptionSubsig &&
            (TrimField(s.text) == "v" || TrimField(s.text) == "-")) {
            work.channels.channels[static_cast<std::size_t>(channel)].SetField(rec::kOptionBit,
                                                                               TrimField(s.text) == "v");
            continue;
        }
        const EditResult e = AssignCell(work, channel, s.column, s.text, prompter);
        if (!e.accepted) plan.Refuse(ColumnName(s.column), s.text, e.why);
    }
}

// A frequency kept far from the one given was moved, not snapped: the
// radio cannot hold it. Nothing when every frequency was kept near.
const RowPlan::Expect* MovedFrequency(const RadioData& work, int channel, const RowPlan& plan) {
    const RowPlan::Expect* moved = nullptr;
    for (const RowPlan::Expect& e : plan.expects) {
        if (e.column != kColReceive && e.column != kColTransmit) continue;
        const auto want = ParseMhz(e.want);
        const auto got = ParseMhz(StoredText(work, channel, e.column));
        if (want && got && std::llabs(*want - *got) > kMostSnap) moved = &e;
    }
    return moved;
}

// A note for each value a taken row asked for and the channel holds
// otherwise (or holds as mapped).
void NoteStoredValues(const RadioData& work, int channel, const RowPlan& plan, int line, ImportResult& result) {
    std::string rxWant;
    for (const RowPlan::Expect& e : plan.expects)
        if (e.column == kColReceive) rxWant = e.want;
    for (const RowPlan::Expect& e : plan.expects) {
        const std::string stored = StoredText(work, channel, e.column);
        bool differs = stored != TrimField(e.want);
        if (e.column == kColTransmit && differs && !rxWant.empty()) {
            // The transmit frequency follows a snapped receive frequency:
            // said only when the split itself changed.
            const auto wantTx = ParseMhz(e.want), wantRx = ParseMhz(rxWant);
            const auto gotTx = ParseMhz(stored), gotRx = ParseMhz(StoredText(work, channel, kColReceive));
            if (wantTx && wantRx && gotTx && gotRx) differs = *wantTx - *wantRx != *gotTx - *gotRx;
        }
        if (!differs && !e.always) continue;
        ImportNote n;
        n.line = line;
        n.channel = channel + 1;
        n.field = e.field;
        n.given = Shown(e.given);
        n.stored = stored;
        n.why = e.why;
        result.notes.push_back(std::move(n));
    }
}

// The group a row of tq47's own list said, noted where the groups' counts
// put its channel elsewhere.
struct GroupSaid {
    int line;
    int channel;
    std::string given;
};

void NoteGroupsSaid(const RadioData& work, const std::vector<GroupSaid>& groupsSaid, ImportResult& result) {
    for (const GroupSaid& g : groupsSaid) {
        const int now = work.channels.GroupOf(g.channel);
        const std::string stored = now < 0 ? "" : std::to_string(now + 1);
        if (g.given == stored) continue;
        ImportNote n;
        n.line = g.line;
        n.channel = g.channel + 1;
        n.field = "Group";
        n.given = Shown(g.given);
        n.stored = stored.empty() ? Tr("(none)") : stored;
        n.why = Tr("a channel's group follows the groups' channel counts (Channel Allocation)");
        result.notes.push_back(std::move(n));
    }
}

}  // namespace

ImportResult ImportChannelCsv(RadioData& data, std::string_view text, const ImportOptions& options,
                              Prompter& prompter) {
    ImportResult result;
    result.skipRefused = options.skipRefused;
    CsvTable table;
    if (!ReadChannelTable(text, table, result.error)) return result;
    const std::vector<std::string>& header = table.records[0].fields;
    const ChirpColumns chirp(header);
    std::vector<int> tq47Columns;
    result.format = HeaderFormat(header, chirp, tq47Columns);
    if (result.format == ChannelCsvFormat::kUnknown) {
        result.error =
            Tr("not a channel list: the header has neither CHIRP's columns (Location, Frequency, ...) "
               "nor those of tq47 channels (Chn, Group, Programmed, ...)");
        return result;
    }
    const bool isChirp = result.format == ChannelCsvFormat::kChirp;
    if (const std::string doubled = DoubledColumn(header, isChirp); !doubled.empty()) {
        result.error = FillIn(Tr("the header names the column %1: which one holds the values?"), {doubled});
        return result;
    }
    // tq47's own list says each channel's group; the groups' counts decide
    // it, so a group the list says otherwise is noted (not with --group,
    // which puts the rows into another group on purpose).
    std::size_t groupField = header.size();
    for (std::size_t i = 0; i < tq47Columns.size(); ++i)
        if (tq47Columns[i] == -2) groupField = i;
    std::vector<GroupSaid> groupsSaid;

    RadioData work = data;
    Slots slots(work, options.group);
    std::vector<int> namedOn(kChannelCount, 0);  // the line whose row named each channel
    // Every row is looked at, refused or not, so one pass lists every
    // refusal of the file; nothing is kept unless none is refused (or
    // refused rows are skipped).
    for (std::size_t i = 1; i < table.records.size(); ++i) {
        const CsvRecord& r = table.records[i];
        ++result.rows;
        ImportNote refusal;
        const int channel = RowChannel(r, isChirp, chirp, slots, namedOn, refusal);
        if (channel < 0) {
            result.notes.push_back(std::move(refusal));
            ++result.refusedRows;
            continue;
        }
        RowPlan plan = isChirp ? PlanChirpRow(work, chirp, r, channel) : PlanTq47Row(work, tq47Columns, r, channel);
        const RadioData before = work;
        AssignRowSteps(work, channel, plan, prompter);
        if (!plan.refusals.empty()) {
            // The first refusal takes the row back.
            work = before;
            for (ImportNote& n : plan.refusals) {
                n.line = r.line;
                n.channel = channel + 1;
                result.notes.push_back(std::move(n));
            }
            ++result.refusedRows;
            continue;
        }
        if (isChirp) ApplyChirpStep(work, before, channel, plan);
        if (const RowPlan::Expect* moved = MovedFrequency(work, channel, plan)) {
            // The radio cannot hold the row: it is taken back.
            work = before;
            result.notes.push_back(
                RowRefusal(r.line, channel + 1, moved->field, moved->given, Tr("a frequency the radio cannot hold")));
            ++result.refusedRows;
            continue;
        }
        ++result.imported;
        if (work.channels.channels[static_cast<std::size_t>(channel)].Programmed()) slots.Took(channel);
        NoteStoredValues(work, channel, plan, r.line, result);
        if (isChirp) {
            if (std::optional<ImportNote> n = StepNote(work, channel, plan)) {
                n->line = r.line;
                n->channel = channel + 1;
                result.notes.push_back(std::move(*n));
            }
        }
        if (groupField < r.fields.size() && !slots.ByGroup())
            groupsSaid.push_back({r.line, channel, TrimField(r.fields[groupField])});
    }
    slots.Grow(prompter, result.remarks);
    NoteGroupsSaid(work, groupsSaid, result);
    std::stable_sort(result.notes.begin(), result.notes.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
    StoreAllToImage(work);
    if (result.refusedRows == 0 || options.skipRefused) data = std::move(work);
    return result;
}

std::vector<std::string> ImportNoteLines(const ImportResult& result) {
    std::vector<std::string> lines;
    for (const ImportNote& n : result.notes) {
        std::string l = n.channel
                            ? FillIn(Tr("line %1, channel %2: "), {std::to_string(n.line), std::to_string(n.channel)})
                            : FillIn(Tr("line %1: "), {std::to_string(n.line)});
        if (n.refused) {
            l += n.field.empty() ? FillIn(Tr("refused: %1"), {n.why})
                                 : FillIn(Tr("refused: %1 '%2': %3"), {n.field, n.given, n.why});
        } else {
            l += FillIn(Tr("%1 '%2' stored as '%3'"), {n.field, n.given, n.stored});
            if (!n.why.empty()) l += " (" + n.why + ")";
        }
        lines.push_back(std::move(l));
    }
    lines.insert(lines.end(), result.remarks.begin(), result.remarks.end());
    return lines;
}

}  // namespace tq47
