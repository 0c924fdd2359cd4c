// Document import from JSON. A whole document is some 150 KB, far past what
// a fuzzer mutates well, so the input is either the text itself (the
// parser, the depth and size limits, the checks of the top level) or edits
// to the demo document's JSON: each replaces the value of one line, as a
// person editing the file would.
//
// Promises: refused text leaves the document as it was; what was taken
// writes out as JSON that reads back to the same bytes with nothing left to
// note.
//
// Input: one byte, even for the text itself, odd for edits. Edits: two
// bytes of line number (modulo the lines), then the new value up to a NUL;
// a value that ends in ',' is written as it stands, any other gets the
// line's own ',' back.
#include <cstring>
#include <string>
#include <vector>

#include "core/document/demo_document.h"
#include "core/interchange/json_document.h"
#include "fuzz_support.h"

namespace {

using namespace tq47;

struct Base {
    RadioData data;
    std::vector<std::string> lines;
};

const Base& TheBase() {
    static const Base base = [] {
        Base b;
        MakeDemoDocument(b.data);
        StoreAllToImage(b.data);
        const std::string text = ExportJsonDocument(b.data);
        std::size_t from = 0;
        for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            b.lines.push_back(text.substr(from, nl - from));
        return b;
    }();
    return base;
}

std::string Edited(const Base& base, fuzz::Input& input) {
    std::vector<std::string> lines = base.lines;
    for (int edits = 0; edits < 8 && !input.Empty(); ++edits) {
        std::string& line = lines[static_cast<std::size_t>(input.Range(0, 65535)) % lines.size()];
        std::string value = input.Text(96);
        const std::size_t colon = line.find("\": ");
        const std::size_t keep = colon == std::string::npos ? line.find_first_not_of(' ') : colon + 3;
        if ((value.empty() || value.back() != ',') && !line.empty() && line.back() == ',') value += ',';
        line = line.substr(0, keep == std::string::npos ? 0 : keep) + value;
    }
    std::string text;
    for (const auto& l : lines) text += l + '\n';
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Base& base = TheBase();
    fuzz::Input input(bytes, size);
    const std::string text = input.Byte() & 1 ? Edited(base, input) : input.Rest();

    fuzz::QuietPrompter prompter;
    prompter.answer = Answer::kYes;
    RadioData data = base.data;
    const JsonImportResult r = ImportJsonDocument(text, data, prompter);
    if (!r.Ok()) {
        TQ47_FUZZ_CHECK(data.image == base.data.image);
        TQ47_FUZZ_CHECK(std::memcmp(&data.txOffset, &base.data.txOffset, sizeof data.txOffset) == 0);
        return 0;
    }
    StoreAllToImage(data);
    RadioData back;
    const JsonImportResult again = ImportJsonDocument(ExportJsonDocument(data), back, prompter);
    if (!again.Ok()) std::fprintf(stderr, "%s\n", again.error.c_str());
    for (const auto& note : again.notes) std::fprintf(stderr, "%s\n", note.c_str());
    TQ47_FUZZ_CHECK(again.Ok() && again.notes.empty());
    TQ47_FUZZ_CHECK(back.image == data.image);
    TQ47_FUZZ_CHECK(std::memcmp(&back.txOffset, &data.txOffset, sizeof data.txOffset) == 0);
    return 0;
}
