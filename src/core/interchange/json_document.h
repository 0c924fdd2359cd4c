// The whole document as JSON a person can read and a version control
// system can compare line by line: the identification, the parameter
// dialogs' controls under the keys of tq47 settings, the groups, the
// channels as tq47 channels names their columns, the TX offset, and the
// image itself as rows of hex, which make the file lossless. Keys sorted,
// one item per line.
//
// Reading it back: the image rows and the TX offset's bytes give the
// document byte for byte; then every readable value that differs from what
// those bytes say is a change a person made, and goes in through the
// dialogs' and the channel editor's rules, as typing it would.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/prompter.h"
#include "core/document/radio_data.h"

namespace tq47 {

constexpr const char* kJsonDocumentFormat = "tq47 document";
constexpr int kJsonDocumentVersion = 1;
// A document's JSON is some 400 KB; anything far larger is not one.
constexpr std::size_t kMaxJsonDocumentBytes = 16u << 20;
// Nesting the document never needs; deeper text is refused unread.
constexpr int kMaxJsonDepth = 16;

// The document of `data.image` and `data.txOffset` (the working objects
// must have been stored into the image).
std::string ExportJsonDocument(const RadioData& data);

struct JsonImportResult {
    std::string error;               // "channels[3].Receive: ..." the offending key's path and why
    std::vector<std::string> notes;  // values stored otherwise than written
    bool Ok() const { return error.empty(); }
};

// Reads a document written by ExportJsonDocument, perhaps edited, into
// `data` (a file's document: fileLoaded). `data` changes only when Ok().
JsonImportResult ImportJsonDocument(std::string_view text, RadioData& data, Prompter& prompter);

// True when `text` looks like JSON (its first non-blank character is '{').
bool LooksLikeJson(std::string_view text);

}  // namespace tq47
