#include "core/interchange/chirp_tones.h"

#include <cstdint>
#include <cstdlib>

#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/editor/cell_edit.h"

namespace tq47 {
namespace {

// A CTCSS tone in tenths of Hz from a table text (" 88.5").
int ToneTenths(int code) {
    const char* t = CtcssText(code);
    int whole = 0, tenth = 0;
    bool dot = false;
    for (; *t; ++t) {
        if (*t == '.')
            dot = true;
        else if (*t >= '0' && *t <= '9')
            (dot ? tenth : whole) = (dot ? tenth : whole) * 10 + (*t - '0');
    }
    return whole * 10 + tenth;
}

std::string ToneValueText(int code) { return std::string(Trim(CtcssText(code), kBlanks)); }

// A CTCSS tone text ("88.5") as the radio's nearest tone: its code, and
// whether it is the tone asked for. Nothing when no tone is near.
std::optional<int> NearestCtcss(const std::string& text, bool& exact) {
    // The same decimal form as a frequency.
    if (text.empty() || text.size() > 32) return std::nullopt;
    const auto units = ParseFrequencyUnits(text);
    if (!units) return std::nullopt;
    const std::int64_t tenths = (*units + 5000) / 10000;
    int best = 0;
    std::int64_t bestDistance = 0;
    for (int code = 1; code <= kCtcssCount; ++code) {
        const std::int64_t d = std::llabs(ToneTenths(code) - tenths);
        if (!best || d < bestDistance) {
            best = code;
            bestDistance = d;
        }
    }
    // Within 3 % of the tone asked for; further off it is another tone.
    if (bestDistance * 100 > tenths * 3) return std::nullopt;
    exact = *units == static_cast<std::int64_t>(ToneTenths(best)) * 10000;
    return best;
}

std::optional<int> FindDcs(const std::string& text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '7') return std::nullopt;
    const std::string code = std::string(3 - text.size(), '0') + text;
    for (int i = 1; i <= kDcsCount; ++i)
        if (code == DcsText(i)) return i;
    return std::nullopt;
}

// Which ways a row's tone mode sends and hears which tone.
struct ToneWays {
    bool txCtcss = false, rxCtcss = false, txDcs = false, rxDcs = false;
};

// The ways of a tone mode (and CrossMode for Cross), or a refusal in `want`.
ToneWays WaysOf(const std::string& mode, const std::string& cross, ChirpToneWant& want) {
    ToneWays w;
    const auto refuse = [&](const char* field, const std::string& given, const std::string& why) {
        want.refusal = ChirpToneRefusal{field, given, why};
        return w;
    };
    if (mode == "Tone") {
        w.txCtcss = true;
    } else if (mode == "TSQL") {
        w.txCtcss = w.rxCtcss = true;
    } else if (mode == "DTCS") {
        w.txDcs = w.rxDcs = true;
    } else if (mode == "Cross") {
        const std::size_t arrow = cross.find("->");
        if (arrow == std::string::npos) return refuse("CrossMode", cross, Tr("not a cross mode"));
        const std::string tx = cross.substr(0, arrow), rx = cross.substr(arrow + 2);
        if ((tx != "" && tx != "Tone" && tx != "DTCS") || (rx != "" && rx != "Tone" && rx != "DTCS") ||
            (tx.empty() && rx.empty()))
            return refuse("CrossMode", cross, Tr("not a cross mode"));
        if ((tx == "Tone" && rx == "DTCS") || (tx == "DTCS" && rx == "Tone"))
            return refuse("CrossMode", cross, "CTCSS one way and DCS the other: a channel holds one tone kind");
        // The radio weighs the encode tone last: a channel with a decode
        // tone and no encode tone reads back as one without tones.
        if (tx.empty()) return refuse("CrossMode", cross, Tr("a receive-only tone: the radio's channels have none"));
        w.txCtcss = tx == "Tone";
        w.rxCtcss = rx == "Tone";
        w.txDcs = tx == "DTCS";
        w.rxDcs = rx == "DTCS";
        want.given = "Cross " + cross;
    } else {
        return refuse("Tone", mode,
                      mode == "TSQL-R" || mode == "DTCS-R" ? Tr("reversed squelch: the radio has none")
                                                           : Tr("not a tone mode the radio has"));
    }
    return w;
}

// The codes the ways ask for, from the tone columns; the first that is no
// tone of the radio's tables is refused.
void ReadCodes(const ChirpTone& columns, const ToneWays& w, ChirpToneWant& want) {
    const auto ctcss = [&](const char* column, const std::string& text, int& code) {
        if (want.refusal) return;
        bool exact = false;
        const auto c = NearestCtcss(text, exact);
        if (!c) {
            want.refusal = ChirpToneRefusal{column, text, Tr("no tone of the radio's table is near it")};
            return;
        }
        code = *c;
        want.nearest |= !exact;
        want.given += " " + text;
    };
    const auto dcs = [&](const char* column, const std::string& text, int& code) {
        if (want.refusal) return;
        const auto c = FindDcs(text);
        if (!c) {
            want.refusal = ChirpToneRefusal{column, text, Tr("not a DCS code of the radio's table")};
            return;
        }
        code = *c;
        want.given += " " + text;
    };
    want.kind = w.txDcs || w.rxDcs ? kToneDcs : kToneCtcss;
    if (columns.mode == "TSQL") {
        ctcss("cToneFreq", columns.cTone, want.dec);
        want.enc = want.dec;
    } else {
        if (w.txCtcss) ctcss("rToneFreq", columns.rTone, want.enc);
        if (w.rxCtcss) ctcss("cToneFreq", columns.cTone, want.dec);
    }
    if (w.txDcs || w.rxDcs) {
        // Polarity: first letter TX, second RX; the radio sends and hears
        // DCS only the normal way round.
        const std::string p = columns.polarity.empty() ? "NN" : columns.polarity;
        if (p.size() != 2 || (w.txDcs && p[0] != 'N') || (w.rxDcs && p[1] != 'N')) {
            want.refusal =
                ChirpToneRefusal{"DtcsPolarity", columns.polarity, Tr("reversed DCS polarity: the radio has none")};
            return;
        }
        if (w.txDcs) dcs("DtcsCode", columns.dtcs, want.enc);
        if (w.rxDcs)
            dcs(columns.mode == "DTCS" ? "DtcsCode" : "RxDtcsCode",
                columns.mode == "DTCS" ? columns.dtcs : columns.rxDtcs, want.dec);
    }
}

}  // namespace

ChirpTone ChirpToneOf(const ChannelEntry& c) {
    ChirpTone t;
    const int dec = c.DecodeCode();
    const int enc = c.EncodeCode();
    if (c.toneKind == kToneCtcss && dec <= kCtcssCount && enc <= kCtcssCount && (dec || enc)) {
        if (dec == enc) {
            t.mode = "TSQL";
            t.cTone = ToneValueText(dec);
        } else if (dec == 0) {
            t.mode = "Tone";
            t.rTone = ToneValueText(enc);
        } else {
            t.mode = "Cross";
            if (enc) t.rTone = ToneValueText(enc);
            t.cTone = ToneValueText(dec);
            t.crossMode = enc ? "Tone->Tone" : "->Tone";
        }
    } else if (c.toneKind == kToneDcs && dec <= kDcsCount && enc <= kDcsCount && (dec || enc)) {
        if (dec == enc) {
            t.mode = "DTCS";
            t.dtcs = DcsText(dec);
        } else {
            t.mode = "Cross";
            if (enc) t.dtcs = DcsText(enc);
            if (dec) t.rxDtcs = DcsText(dec);
            t.crossMode = !dec ? "DTCS->" : !enc ? "->DTCS" : "DTCS->DTCS";
        }
    }
    return t;
}

ChirpToneWant ChirpToneWanted(const ChirpTone& columns) {
    ChirpToneWant want;
    want.given = columns.mode.empty() ? "(none)" : columns.mode;
    if (columns.mode.empty()) return want;
    const ToneWays ways = WaysOf(columns.mode, columns.crossMode.empty() ? "Tone->Tone" : columns.crossMode, want);
    if (want.refusal) return want;
    ReadCodes(columns, ways, want);
    return want;
}

}  // namespace tq47
