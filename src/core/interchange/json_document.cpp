/*
 * Turns a radio document into a JSON text and reads one back. Export loads the working objects
 * from the image and describes readable sections: identification, hardware, settings, groups and
 * channels. It writes the TX offset both as MHz text and as its eight bytes, and the whole image
 * as hex rows keyed by radio address. Import bounds and parses the text, reads the bytes, loads a
 * fresh document from them and describes it again as a baseline. Only values that differ from that
 * baseline are applied, through the same dialog, allocation and cell paths a person uses. `data`
 * changes only when every step succeeds.
 */
#include "core/interchange/json_document.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/settings_script.h"
#include "core/editor/allocation.h"
#include "core/editor/cell_text.h"
#include "core/editor/channel_rows.h"
#include "core/editor/channel_script.h"
#include "core/image/data_file.h"
#include "core/image/memory_map.h"

namespace tq47 {
namespace {

using Json = nlohmann::json;

// Bytes per image row in the document. ReadBytes expects exactly kImageSize / kRowBytes rows.
constexpr std::size_t kRowBytes = 16;

// Lowercase, two digits per byte. With `spaced`, one space goes between bytes: {0xA0, 0x01} gives
// "a0 01", and "a001" without.
std::string Hex(const std::uint8_t* bytes, std::size_t count, bool spaced) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (spaced && i) out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

// Hex digits (spaces between bytes allowed) into exactly `count` bytes.
bool ParseHex(std::string_view text, std::uint8_t* out, std::size_t count) {
    // Spaces are skipped only between bytes. A space between the two digits of a byte gives v = -1
    // and fails, so "a 0" is refused while "a0 01" is read. Too many bytes, too few, or an odd
    // trailing digit also fail. `out` may be partly written by then.
    std::size_t n = 0;
    int high = -1;
    for (const char c : text) {
        if (c == ' ' && high < 0) continue;
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            if (n >= count) return false;
            out[n++] = static_cast<std::uint8_t>(high << 4 | v);
            high = -1;
        }
    }
    return n == count && high < 0;
}

// Five uppercase hex digits of the radio address for an image offset. Export writes and import
// looks up rows by this same key, so any change here breaks reading older exports.
std::string RowKey(std::size_t offset) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05X", static_cast<unsigned>(RadioAddress(offset)));
    return buf;
}

// Usable offsets get five decimals, 0.6 as "0.60000"; others get TxOffsetText. TakeTxOffsetMhz
// compares the file's text with this same form to tell an untouched value.
std::string OffsetMhzText(double mhz) {
    if (!IsUsableTxOffset(mhz)) return TxOffsetText(mhz);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", mhz);
    return buf;
}

// The working objects as a file's document holds them: loaded from the bytes.
RadioData Loaded(const RadioImage& image, double txOffset) {
    RadioData d;
    d.image = image;
    d.txOffset = txOffset;
    d.fileLoaded = true;
    LoadAllFromImage(d);
    return d;
}

// rfind from position 0 can only match at the start, so this is a prefix test.
bool IsHardwareKey(const std::string& key) { return key.rfind("Hardware/", 0) == 0; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

// A value or key as a message names it: quoted, control characters escaped
// (a NUL would end the message), cut to a readable length.
std::string ShownKey(std::string_view key) {
    // Drops the first and last characters of QuotedValue's result, the quotes, so the escaped key
    // can sit inside a dotted path.
    const std::string q = QuotedValue(key);
    return q.substr(1, q.size() - 2);
}

// A dialog's value as written and as it shows it name the same thing: the
// same letters (spaces and case aside), or the same number before a unit
// ("0.6" and "0.6   MHz").
bool SameSetting(std::string_view given, std::string_view shown) {
    // Lowercases and drops spaces and tabs. "0.6   MHz" becomes "0.6mhz", and "0.6" stays "0.6".
    const auto letters = [](std::string_view t) {
        std::string out;
        for (const char c : t)
            if (c != ' ' && c != '\t') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string g = letters(given), v = letters(shown);
    if (g == v) return true;
    double a = 0, b = 0;
    const auto [gEnd, gErr] = std::from_chars(g.data(), g.data() + g.size(), a);
    const auto [vEnd, vErr] = std::from_chars(v.data(), v.data() + v.size(), b);
    // `given` must be a whole number text, but `shown` may carry a unit after its number. With
    // "0.6" and "0.6mhz", from_chars reads 0.6 from both and they match.
    return gErr == std::errc() && gEnd == g.data() + g.size() && vErr == std::errc() && a == b;
}

// Same bytes, so a NaN offset counts as unchanged and -0.0 as changed.
bool SameOffset(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A group's readable values as the document lists them.
Json GroupJson(const RadioData& d, int g) {
    // Group is written 1-based. The Scan text is indexed by bit 0 of flag1 plus twice bit 0 of
    // flag2: flag1 = 1 with flag2 = 0 gives index 1, and flag1 = 0 with flag2 = 1 gives index 2.
    const GroupEntry& e = d.channels.groups[static_cast<std::size_t>(g)];
    Json j;
    j["Group"] = g + 1;
    j["Count"] = d.channels.GroupChannelCount(g);
    j["Tag"] = std::string(TrimRight(e.tag));
    j["Scan"] = std::string(TrimRight(kGroupScanTexts[(e.flag1 & 1) + 2 * (e.flag2 & 1)]));
    j["Priority"] = e.priority;
    return j;
}

// The readable sections of a document.
struct Sections {
    // Empty by default, so a section with no entries is still written as {} or [] and stays a
    // member that import can compare.
    Json identification = Json::object();
    Json hardware = Json::object();
    Json settings = Json::object();
    Json groups = Json::array();
    Json channels = Json::array();
};

// The same description serves export and the import baseline, so any change to a value's JSON type
// here changes what counts as an edit on import. Settings lines whose key begins with "Hardware/"
// go to the hardware section, and the rest to settings.
Sections Describe(const RadioData& d) {
    Sections s;
    s.identification["firmware"] = FirmwareText(d.identification.firmware);
    s.identification["marketCode"] = d.identification.marketCode;
    s.identification["serial"] = d.identification.serial;
    char code[16];
    // Four uppercase hex digits with an "h" after them, such as "00A3h".
    std::snprintf(code, sizeof code, "%04Xh", static_cast<unsigned>(ProductCode(d.image)));
    s.identification["productCode"] = code;
    s.identification["optionUnit"] = OptionUnitName(d.option.type);
    for (const SettingLine& l : ListSettings(d, true))
        (IsHardwareKey(l.key) ? s.hardware : s.settings)[l.key] = l.value;
    for (int g = 0; g < static_cast<int>(kGroupCount); ++g) s.groups.push_back(GroupJson(d, g));
    const TextRow header = ChannelRowHeader();
    for (const TextRow& row : ChannelRows(d)) {
        Json j;
        for (std::size_t i = 0; i < header.size(); ++i) {
            // Typed cells: Chn a number, Group a number or null when the row has none, Programmed
            // true only for "1". Every other column stays text.
            if (header[i] == "Chn")
                j[header[i]] = std::stoi(row[i]);
            else if (header[i] == "Group")
                j[header[i]] = row[i].empty() ? Json() : Json(std::stoi(row[i]));
            else if (header[i] == "Programmed")
                j[header[i]] = row[i] == "1";
            else
                j[header[i]] = row[i];
        }
        s.channels.push_back(std::move(j));
    }
    return s;
}

// The exact bits of the double, so NaN payloads and -0.0 survive the round trip that the MHz text
// cannot carry.
std::string TxOffsetBytes(double mhz) {
    std::uint8_t b[8];
    std::memcpy(b, &mhz, 8);  // the data file's form: little-endian IEEE 754
    return Hex(b, 8, false);
}

// Finds the deepest nesting of braces and brackets outside strings. Escapes are tracked so a \"
// inside a string does not end it. The scan stops as soon as the limit is passed, leaving `line`
// at the line where that happened. {"a":[1]} gives 2.
int Depth(std::string_view text, int& line) {
    int depth = 0, most = 0;
    bool inString = false, escaped = false;
    line = 1;
    for (const char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > most) most = depth;
            if (most > kMaxJsonDepth) return most;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return most;
}

// What a value in the JSON must be, with the key's path on failure.
class Reader {
public:
    // Only the first failure is kept. Later Fail calls still return false but leave the message
    // alone.
    std::string error;
    bool Fail(const std::string& path, const std::string& why) {
        if (error.empty()) error = path + ": " + why;
        return false;
    }
    // Paths join with dots, such as "image.00000". An integer type also accepts an unsigned
    // number, as the library keeps non-negative integers. The result is null when the member is
    // missing or of the wrong type.
    const Json* Member(const Json& object, const std::string& path, const char* key, Json::value_t type) {
        const auto it = object.find(key);
        const std::string where = path.empty() ? key : path + "." + key;
        if (it == object.end()) {
            Fail(where, Tr("missing"));
            return nullptr;
        }
        if (it->type() != type && !(type == Json::value_t::number_integer && it->is_number_unsigned())) {
            Fail(where, FillIn(Tr("should be %1, not %2"), {TypeName(type), it->type_name()}));
            return nullptr;
        }
        return &*it;
    }
    // The default case names the whole-number type, the only other type Member is asked for.
    static std::string TypeName(Json::value_t t) {
        switch (t) {
        case Json::value_t::object: return Tr("an object");
        case Json::value_t::array: return Tr("an array");
        case Json::value_t::string: return Tr("a string");
        case Json::value_t::boolean: return Tr("true or false");
        default: return Tr("a whole number");
        }
    }
};

// Strings are returned as they are. Booleans become "1" or "0", the text Describe reads as
// Programmed. Null becomes "", the empty Group. Numbers are dumped, so 12 gives "12".
std::string ValueText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_null()) return "";
    return v.dump();
}

}  // namespace

// True when the first non-blank character after any byte order mark is '{'. Empty or all-blank
// text is false.
bool LooksLikeJson(std::string_view text) {
    for (const char c : WithoutByteOrderMark(text)) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '{';
    }
    return false;
}

// The readable sections are described from the image bytes, so they always match the image rows
// written below.
std::string ExportJsonDocument(const RadioData& data) {
    const RadioData d = Loaded(data.image, data.txOffset);
    Sections s = Describe(d);
    Json doc;
    doc["format"] = kJsonDocumentFormat;
    doc["version"] = kJsonDocumentVersion;
    doc["identification"] = std::move(s.identification);
    doc["hardware"] = std::move(s.hardware);
    doc["settings"] = std::move(s.settings);
    doc["groups"] = std::move(s.groups);
    doc["channels"] = std::move(s.channels);
    // The MHz text is what a person edits. The bytes are the exact value that import reads first.
    doc["txOffset"] = {{"mhz", OffsetMhzText(data.txOffset)}, {"bytes", TxOffsetBytes(data.txOffset)}};
    Json rows = Json::object();
    // Every row of the image is written, keyed by its radio address.
    for (std::size_t at = 0; at < kImageSize; at += kRowBytes) rows[RowKey(at)] = Hex(&data.image[at], kRowBytes, true);
    doc["image"] = std::move(rows);
    // Invalid UTF-8 (a tag never has any) is written as U+FFFD, not refused.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// The JSON of a document's text, or an error: too large, nested too deep,
// not JSON, or not an object.
std::optional<Json> ParseDocument(std::string_view text, std::string& error) {
    // The size limit comes first, before any scanning. The limit is shown in MB, shifted down from
    // bytes.
    if (text.size() > kMaxJsonDocumentBytes) {
        error = FillIn(Tr("larger than a document can be (%1 MB)"), {std::to_string(kMaxJsonDocumentBytes >> 20)});
        return std::nullopt;
    }
    int line = 0;
    // The depth check runs before parsing, so deeply nested text is refused before the parser ever
    // descends into it.
    if (Depth(text, line) > kMaxJsonDepth) {
        error = FillIn(Tr("line %1: nested deeper than a document is (%2 levels)"),
                       {std::to_string(line), std::to_string(kMaxJsonDepth)});
        return std::nullopt;
    }
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // The library's message names the line and column.
        std::string what = e.what();
        // The library's messages start with a bracketed exception id; everything up to "] " is
        // dropped.
        const std::size_t cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        // The text it last read may be a whole long string: cut as a value.
        constexpr std::string_view kLastRead = "last read: '";
        // kLastRead ends with the opening quote. The text up to that quote is kept, and the span
        // up to the last quote is replaced by QuotedValue's escaped and shortened form.
        if (const std::size_t at = what.find(kLastRead); at != std::string::npos) {
            const std::size_t from = at + kLastRead.size();
            const std::size_t end = what.rfind('\'');
            if (end != std::string::npos && end > from)
                what = what.substr(0, at + kLastRead.size() - 1) + QuotedValue(what.substr(from, end - from)) +
                       what.substr(end + 1);
        }
        // The parser's own words stay as it wrote them.
        error = FillIn(Tr("not JSON: %1"), {what});
        return std::nullopt;
    }
    // Valid JSON that is an array, string or number at the top is refused here.
    if (!doc.is_object()) {
        error = "(top): " + Tr("should be an object");
        return std::nullopt;
    }
    return doc;
}

// The bytes of a document: its format and version checked, the image rows
// and the TX offset's bytes read. The reader's error says what is wrong.
bool ReadBytes(const Json& doc, Reader& in, RadioImage& image, double& txOffset) {
    // Format, version, image and txOffset are all checked before any row is read. The Reader keeps
    // only the first of their errors.
    const Json* format = in.Member(doc, "", "format", Json::value_t::string);
    if (format && format->get<std::string>() != kJsonDocumentFormat)
        in.Fail("format", FillIn(Tr("not a tq47 document ('%1')"), {std::string(kJsonDocumentFormat)}));
    const Json* version = in.Member(doc, "", "version", Json::value_t::number_integer);
    if (version && !(version->is_number_integer() && version->get<std::int64_t>() == kJsonDocumentVersion))
        in.Fail("version", FillIn(Tr("this program reads version %1"), {std::to_string(kJsonDocumentVersion)}));
    const Json* rows = in.Member(doc, "", "image", Json::value_t::object);
    const Json* offset = in.Member(doc, "", "txOffset", Json::value_t::object);
    if (!in.error.empty()) return false;

    // Each expected row must be present and hold 16 hex bytes. The loop stops at the first row
    // that fails.
    for (std::size_t at = 0; at < kImageSize; at += kRowBytes) {
        const std::string key = RowKey(at);
        const Json* row = in.Member(*rows, "image", key.c_str(), Json::value_t::string);
        if (row && !ParseHex(row->get<std::string>(), &image[at], kRowBytes))
            in.Fail("image." + key, Tr("should be 16 bytes in hex"));
        if (!in.error.empty()) return false;
    }
    // Every expected key was found above, so a different count can only mean extra keys. Each
    // extra key is reported, but only the first message is kept.
    if (rows->size() != kImageSize / kRowBytes) {
        for (const auto& item : rows->items()) {
            bool known = false;
            for (std::size_t at = 0; at < kImageSize && !known; at += kRowBytes) known = item.key() == RowKey(at);
            if (!known) in.Fail("image." + ShownKey(item.key()), Tr("no row of the image has this address"));
        }
    }
    if (!in.error.empty()) return false;
    // Only the bytes are read here. The MHz text is taken later, as an edit on top of them.
    const Json* bytes = in.Member(*offset, "txOffset", "bytes", Json::value_t::string);
    std::uint8_t b[8];
    if (bytes && !ParseHex(bytes->get<std::string>(), b, 8)) in.Fail("txOffset.bytes", Tr("should be 8 bytes in hex"));
    if (!in.error.empty()) return false;
    // Reached only after ParseHex filled all eight bytes.
    std::memcpy(&txOffset, b, 8);
    return true;
}

// One import after the bytes are read: the document, the work its readable
// sections change, and what the import says. Each step returns false when it
// refuses the document, with the error set.
struct ImportRun {
    // References into Import's locals, which live for the whole run. `changed` decides whether the
    // work is stored back to the image.
    const Json& doc;
    const Sections& base;
    RadioData& work;
    Prompter& prompter;
    JsonImportResult& result;
    bool changed = false;

    // Returns false so that each step can end with return run.Fail(...).
    bool Fail(std::string error) {
        result.error = std::move(error);
        return false;
    }
};

// The TX offset as written in MHz, when a person changed it.
bool TakeTxOffsetMhz(ImportRun& run, double txOffset) {
    // at() cannot throw here, since ReadBytes required txOffset as an object. An absent mhz, or
    // the same text export writes, keeps the offset from the bytes. Otherwise the whole text must
    // parse, and "0.6" replaces the value from the bytes with 0.6.
    const Json& offset = run.doc.at("txOffset");
    const auto mhz = offset.find("mhz");
    if (mhz == offset.end()) return true;
    if (!mhz->is_string()) return run.Fail("txOffset.mhz: " + Tr("should be a string"));
    const std::string t = mhz->get<std::string>();
    if (t == OffsetMhzText(txOffset)) return true;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !IsUsableTxOffset(v))
        return run.Fail("txOffset.mhz: " + FillIn(Tr("%1 is no TX offset (-99.9 to 99.9 MHz)"), {QuotedValue(t)}));
    run.work.txOffset = v;
    return true;
}

// Identification: what the radio says of itself is read only.
bool CheckIdentification(ImportRun& run) {
    // The section may be absent, and keys may be left out. Each key given must exist in the
    // baseline with an equal value.
    const auto id = run.doc.find("identification");
    if (id == run.doc.end()) return true;
    if (!id->is_object()) return run.Fail("identification: " + Tr("should be an object"));
    for (const auto& item : id->items()) {
        const auto was = run.base.identification.find(item.key());
        if (was == run.base.identification.end() || *was != item.value())
            return run.Fail("identification." + ShownKey(item.key()) + ": " +
                            Tr("read only; the radio's image rows hold it"));
    }
    return true;
}

// The changed values of the hardware and settings sections, with the path
// each is named by.
bool ReadSettingChanges(ImportRun& run, std::vector<Assignment>& sets, std::vector<std::string>& setPaths) {
    // Every key must be a string that the baseline lists. Unchanged values are skipped.
    // FindControlKey tells a control this radio lacks apart from a key that names no control.
    for (const char* section : {"hardware", "settings"}) {
        const auto it = run.doc.find(section);
        if (it == run.doc.end()) continue;
        if (!it->is_object()) return run.Fail(std::string(section) + ": " + Tr("should be an object"));
        const Json& was = std::string(section) == "hardware" ? run.base.hardware : run.base.settings;
        for (const auto& item : it->items()) {
            const std::string path = std::string(section) + "." + ShownKey(item.key());
            if (!item.value().is_string()) return run.Fail(path + ": " + Tr("should be a string"));
            const auto old = was.find(item.key());
            if (old == was.end())
                return run.Fail(
                    path + ": " +
                    (FindControlKey(item.key()) ? Tr("not a control this radio's dialogs show") : Tr("unknown key")));
            if (*old == item.value()) continue;
            // The band is the image's: a new band would make a new document
            // of that band, its serial, firmware and channels gone.
            const ControlKey* key = FindControlKey(item.key());
            if (key && key->templateId == HardwareTable().templateId && key->controlId == kHwBand)
                return run.Fail(path + ": " +
                                FillIn(Tr("the band is the image's (%1); a document does not change it (a band "
                                          "change starts a new document of the other band: the Hardware dialog or "
                                          "tq47 settings do that)"),
                                       {old->get<std::string>()}));
            // `sets` and `setPaths` grow together, so index i of one names the path of the other.
            sets.push_back({item.key(), item.value().get<std::string>()});
            setPaths.push_back(path);
        }
    }
    return true;
}

// Settings and hardware: changed controls through their dialogs.
bool TakeSettings(ImportRun& run) {
    std::vector<Assignment> sets;
    std::vector<std::string> setPaths;
    if (!ReadSettingChanges(run, sets, setPaths)) return false;
    if (sets.empty()) return true;
    const ScriptResult r = ApplySettings(run.work, sets, false, run.prompter);
    if (r.status != ScriptResult::Status::kDone) {
        // The dialogs' words name the value as given: shown as the rest.
        std::string message = r.message;
        // Each raw value in the dialog's message is replaced by its escaped form. The search
        // resumes past each replacement, so replaced text is not searched again.
        for (const Assignment& a : sets) {
            const std::string shown = ShownKey(a.value);
            if (shown == a.value) continue;
            for (std::size_t at = 0; (at = message.find(a.value, at)) != std::string::npos; at += shown.size())
                message.replace(at, a.value.size(), shown);
        }
        return run.Fail("settings: " + message);
    }
    // Each value a dialog kept otherwise than written (clamped, another
    // item's spelling).
    for (std::size_t i = 0; i < sets.size() && i < r.applied.size(); ++i) {
        if (!SameSetting(sets[i].value, r.applied[i].value))
            run.result.notes.push_back(FillIn(
                Tr("%1: %2 stored as %3"), {setPaths[i], QuotedValue(sets[i].value), QuotedValue(r.applied[i].value)}));
    }
    run.changed = true;
    return true;
}

// A group value the document changes.
struct GroupWanted {
    int group;
    std::string key;
    Json value;
};

// The changed values of the groups, each assigned to the allocation as the
// allocation dialog takes it.
bool AssignGroupChanges(ImportRun& run, const Json& groups, ChannelAllocation& allocation,
                        std::vector<GroupWanted>& groupWanted) {
    // A key missing from the baseline compares against null, so it counts as a change unless its
    // value is null.
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const Json& j = groups[g];
        const std::string path = "groups[" + std::to_string(g) + "]";
        if (!j.is_object()) return run.Fail(path + ": " + Tr("should be an object"));
        for (const auto& item : j.items()) {
            const Json& old = run.base.groups[g].contains(item.key()) ? run.base.groups[g][item.key()] : Json();
            if (old == item.value()) continue;
            const std::string& key = item.key();
            if (key != "Count" && key != "Tag" && key != "Scan")
                return run.Fail(path + "." + ShownKey(key) + ": " +
                                (key == "Group" || key == "Priority"
                                     ? Tr("read only (a priority channel is the channels' Pri column)")
                                     : Tr("unknown key")));
            // Count must be a whole number; Tag and Scan must be strings.
            if (key == "Count" ? !item.value().is_number_integer() : !item.value().is_string())
                return run.Fail(path + "." + key + ": " +
                                (key == "Count" ? Tr("should be a whole number") : Tr("should be a string")));
            // Each value goes into the allocation in document order. Nothing reaches the work
            // until Apply below.
            const EditResult e = AssignGroup(allocation, static_cast<int>(g), key, ValueText(item.value()));
            if (!e.accepted)
                return run.Fail(
                    FillIn(Tr("%1: %2 refused: %3"), {path + "." + key, QuotedValue(ValueText(item.value())), e.why}));
            groupWanted.push_back({static_cast<int>(g), key, item.value()});
        }
    }
    return true;
}

// Groups: counts, tags and scan as the allocation dialog takes them.
bool TakeGroups(ImportRun& run) {
    const auto groups = run.doc.find("groups");
    if (groups == run.doc.end()) return true;
    if (!groups->is_array() || groups->size() != kGroupCount)
        return run.Fail("groups: " + FillIn(Tr("should be an array of %1 groups"), {std::to_string(kGroupCount)}));
    // Starts from the work's current groups, so unchanged groups keep their counts.
    ChannelAllocation allocation(run.work);
    std::vector<GroupWanted> groupWanted;
    if (!AssignGroupChanges(run, *groups, allocation, groupWanted)) return false;
    if (groupWanted.empty()) return true;
    // Applied once, after every group change has been accepted.
    allocation.Apply(run.work, run.prompter);
    run.changed = true;
    for (const GroupWanted& w : groupWanted) {
        const Json stored = GroupJson(run.work, w.group)[w.key];
        // No note when the stored value equals the written one, as JSON or as text with trailing
        // blanks trimmed.
        if (stored == w.value || TrimRight(ValueText(stored)) == TrimRight(ValueText(w.value))) continue;
        run.result.notes.push_back(
            FillIn(Tr("%1: %2 stored as %3"), {"groups[" + std::to_string(w.group) + "]." + w.key,
                                               QuotedValue(ValueText(w.value)), QuotedValue(ValueText(stored))}));
    }
    return true;
}

// A channel cell the document changes.
struct CellWanted {
    int channel;
    int column;
    std::string text;
    std::string path;
};

// Programmed first, then the frequencies, the tone kind before its codes,
// then the rest in column order.
std::vector<int> CellOrder() {
    // The listed columns come first. The remaining columns from 1 upward are appended in order,
    // skipping those already listed.
    std::vector<int> order = {kColumnProgrammed, kColReceive, kColTransmit, kColToneType, kColDecode, kColEncode};
    for (int c = 1; c < kGridColumnCount; ++c)
        if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
    return order;
}

// The changed cells of channel n: unknown and read-only keys refused.
bool ReadChannelChanges(ImportRun& run, std::size_t n, const Json& j, std::vector<CellWanted>& wanted) {
    const std::string path = "channels[" + std::to_string(n) + "]";
    if (!j.is_object()) return run.Fail(path + ": " + Tr("should be an object"));
    for (const auto& item : j.items()) {
        // Group gets -2 so it passes the unknown-key check here. The loop below checks it as read
        // only.
        const int column = item.key() == "Group" ? -2 : ColumnByName(item.key());
        if (column == -1) return run.Fail(path + "." + ShownKey(item.key()) + ": " + Tr("unknown key"));
    }
    // Chn and Group, when given, must equal the baseline.
    for (const int column : std::vector<int>{kColChn, -2}) {
        const char* key = column == kColChn ? "Chn" : "Group";
        const auto it = j.find(key);
        if (it != j.end() && *it != run.base.channels[n][key])
            return run.Fail(path + "." + key + ": " +
                            (column == kColChn ? Tr("read only (a channel's number is its place in the list)")
                                               : Tr("read only (the groups' counts decide it)")));
    }
    for (const int column : CellOrder()) {
        const char* key = ColumnName(column);
        const auto it = j.find(key);
        // Columns that are absent or unchanged are skipped, so a document may leave columns out.
        if (it == j.end() || *it == run.base.channels[n][key]) continue;
        const bool programmed = column == kColumnProgrammed;
        if (programmed ? !it->is_boolean() : !it->is_string())
            return run.Fail(path + "." + key + ": " +
                            (programmed ? Tr("should be true or false") : Tr("should be a string")));
        // Programmed's boolean becomes "1" or "0" through ValueText.
        wanted.push_back({static_cast<int>(n), column, ValueText(*it), path + "." + key});
    }
    return true;
}

// Each wanted cell as typed or pasted.
bool AssignCells(ImportRun& run, const std::vector<CellWanted>& wanted) {
    for (const CellWanted& w : wanted) {
        // A frequency outside the band is refused, as the CSV import
        // refuses it, not clamped to the band's edge.
        if (w.column == kColReceive || w.column == kColTransmit) {
            // Only text that parses as a frequency is checked here. Other text goes to AssignCell,
            // which decides on it.
            const auto units = ParseFrequencyUnits(w.text);
            if (units && !FrequencyInBand(run.work.hardware.band, *units))
                return run.Fail(FillIn(Tr("%1: %2 refused: %3"),
                                       {w.path, QuotedValue(w.text), OutOfBandText(run.work.hardware.band)}));
        }
        // Each cell is applied at once, so later cells see earlier ones, such as codes read under
        // a tone kind just changed.
        const EditResult e = AssignCell(run.work, w.channel, w.column, w.text, run.prompter);
        if (!e.accepted) return run.Fail(FillIn(Tr("%1: %2 refused: %3"), {w.path, QuotedValue(w.text), e.why}));
        run.changed = true;
    }
    return true;
}

// Channels: each changed cell as typed or pasted.
bool TakeChannels(ImportRun& run) {
    const auto channels = run.doc.find("channels");
    if (channels == run.doc.end()) return true;
    if (!channels->is_array() || channels->size() != kChannelCount)
        return run.Fail("channels: " +
                        FillIn(Tr("should be an array of %1 channels"), {std::to_string(kChannelCount)}));
    std::vector<CellWanted> wanted;
    for (std::size_t n = 0; n < kChannelCount; ++n) {
        if (!ReadChannelChanges(run, n, (*channels)[n], wanted)) return false;
    }
    if (!AssignCells(run, wanted)) return false;
    // Programmed is skipped, since its text form never equals the boolean's text.
    for (const CellWanted& w : wanted) {
        if (w.column == kColumnProgrammed) continue;
        const std::string stored = CellText(run.work, w.channel, w.column);
        if (Trim(stored) != Trim(w.text))
            run.result.notes.push_back(
                FillIn(Tr("%1: %2 stored as %3"), {w.path, QuotedValue(w.text), QuotedValue(stored)}));
    }
    return true;
}

JsonImportResult Import(std::string_view text, RadioData& data, Prompter& prompter) {
    JsonImportResult result;
    // A byte order mark some editors put first is no part of the JSON.
    const std::optional<Json> doc = ParseDocument(WithoutByteOrderMark(text), result.error);
    if (!doc) return result;
    // The bytes first: they are the document.
    Reader in;
    // Zeroed, then filled in full by ReadBytes.
    RadioImage image{};
    double txOffset = 0.0;
    if (!ReadBytes(*doc, in, image, txOffset)) {
        result.error = in.error;
        return result;
    }
    // Loaded the same way export loads, so an untouched document shows no changes against this
    // baseline.
    RadioData work = Loaded(image, txOffset);
    const Sections base = Describe(work);
    ImportRun run{*doc, base, work, prompter, result, false};
    if (!TakeTxOffsetMhz(run, txOffset) || !CheckIdentification(run)) return result;
    // Compares bytes, so replacing 0.0 with -0.0 counts as a change and an unchanged NaN does not.
    run.changed = !SameOffset(work.txOffset, txOffset);
    if (!TakeSettings(run) || !TakeGroups(run) || !TakeChannels(run)) return result;
    // Stored only when something changed, so an unchanged import keeps the image bytes exactly as
    // read.
    if (run.changed) StoreAllToImage(work);
    // Reached only when every step succeeded; each refusal returns earlier and leaves `data` as it
    // was.
    data = std::move(work);
    return result;
}

}  // namespace

JsonImportResult ImportJsonDocument(std::string_view text, RadioData& data, Prompter& prompter) {
    // Applies to every error message, including the parser's own words kept by ParseDocument.
    JsonImportResult result = Import(text, data, prompter);
    // Control characters left in a message (the parser's own words) escaped.
    result.error = EscapeControls(result.error, "\n");
    return result;
}

}  // namespace tq47
