// The file data viewer's rules: the radio image as rows of 16 bytes, each
// row labelled with the radio memory address its bytes occupy, viewed and
// (in maintenance mode) edited byte by byte in a private copy, which
// replaces the document's image only when the viewer is confirmed.
#pragma once

#include <cstdint>
#include <string>

#include "core/image/radio_image.h"

namespace tq47 {

class CTQ47Doc;

constexpr int kFileDataColumns = 16;
constexpr int kFileDataRows = static_cast<int>(kImageSize) / kFileDataColumns;  // 456

// "%05xh" of the radio address of row `row`'s first byte (0-based rows):
// block 0 at address 0, the rest of the image from 0x1DC00 on.
std::string FileDataAddressLabel(int row);
// "%02x" of the column: "00" to "0f".
std::string FileDataColumnLabel(int column);

// A character typed on the grid that starts an edit: a hexadecimal digit,
// letters upper-cased; 0 for any other character.
char FileDataStartChar(char c);

// What an edited cell's text does: one or two hexadecimal digits give the
// byte; an empty text leaves it as it was; anything else is refused and the
// cell keeps its byte.
enum class ByteEdit { kValue, kNoChange, kRefused };
struct ByteEditResult {
    ByteEdit kind = ByteEdit::kRefused;
    std::uint8_t value = 0;
};
ByteEditResult ParseByteText(const std::string& text);

class FileDataModel {
public:
    FileDataModel(const RadioImage& image, bool maintenance);

    // Bytes can be edited only in maintenance mode.
    bool Editable() const { return maintenance_; }
    static bool InRange(int row, int column);
    static std::size_t Offset(int row, int column) {
        return static_cast<std::size_t>(row) * kFileDataColumns + static_cast<std::size_t>(column);
    }
    // "%02x" of the copy's byte; empty outside the table.
    std::string CellText(int row, int column) const;
    // Takes an edited cell's text into the copy; kRefused (nothing changed)
    // outside maintenance mode, outside the table, or for a text that is
    // not one or two hexadecimal digits.
    ByteEdit SetCellText(int row, int column, const std::string& text);
    // The declared field(s) that own the byte ("channel 12: tag",
    // "scan: talk back", ...), or the region of the image.
    std::string Owner(int row, int column) const;
    // "Address 1dc10h: channel 1: RX tuning" for the status line.
    std::string StatusText(int row, int column) const;

    const RadioImage& Image() const { return copy_; }
    // Whether the copy differs from the image it was opened on.
    bool Changed() const { return copy_ != original_; }

private:
    RadioImage original_;
    RadioImage copy_;
    bool maintenance_;
};

// OK: the edited copy replaces the document's image, the working objects
// are reloaded from it, then stored and reloaded once more (so bytes that
// storing rebuilds take their rebuilt values), and the current group is
// selected again, since an edit can leave it without channels. One undoable
// step: true (and the document modified) only when the data file's
// contents changed.
bool ApplyFileData(CTQ47Doc& doc, const RadioImage& edited);

// The line the viewer shows in maintenance mode: which bytes are rewritten
// when the document is stored, so edits to them do not last.
std::string FileDataRebuiltWarning();

}  // namespace tq47
