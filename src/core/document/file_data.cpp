/*
 * Backs a hex view of a radio image. FileDataModel holds an untouched original and an editable
 * copy, maps each row and column to an image offset, shows bytes as two lowercase hex digits,
 * accepts edits only in maintenance mode, and names the field that owns each byte. ApplyFileData
 * commits an edited image to the document as one undo step. It does so through a load-store-load
 * round trip, so bytes rebuilt from the channels take their rebuilt values. The labels and
 * messages are translated first, then filled with untranslated inserts.
 */
#include "core/document/file_data.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "core/base/translation.h"
#include "core/document/document.h"
#include "core/document/image_compare.h"
#include "core/image/memory_map.h"

namespace tq47 {
namespace {

// Case-insensitive; returns -1 for any character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
    return -1;
}

// A translated sentence with its "%1", "%2", ... filled after translating
// (an insert is a field name or an address, never translated itself).
std::string FillInserts(std::string text, std::initializer_list<std::string> inserts) {
    // The marker runs "%1", "%2" and so on; each insert replaces only the first occurrence of its
    // marker, and if the marker is missing that insert is dropped.
    char mark[] = "%1";
    for (const std::string& insert : inserts) {
        if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, insert);
        ++mark[1];
    }
    return text;
}

}  // namespace

std::string FileDataAddressLabel(int row) {
    char buf[16];
    // The label is the radio address of the row's column 0, as five lowercase hex digits followed
    // by "h".
    std::snprintf(buf, sizeof buf, "%05xh", static_cast<unsigned>(RadioAddress(FileDataModel::Offset(row, 0))));
    return buf;
}

std::string FileDataColumnLabel(int column) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>(column & 0xFF));
    return buf;
}

// Returns 0 for a key that cannot start a hex entry; otherwise returns the key in upper case.
char FileDataStartChar(char c) {
    if (HexValue(c) < 0) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Empty text keeps the byte; more than two characters, or any non-hex digit, gives the default
// result; "aF" gives 10 * 16 + 15 = 175, and the largest, "ff", is 255, which fits the byte.
ByteEditResult ParseByteText(const std::string& text) {
    if (text.empty()) return {ByteEdit::kNoChange, 0};
    if (text.size() > 2) return {};
    int value = 0;
    for (const char c : text) {
        const int digit = HexValue(c);
        if (digit < 0) return {};
        value = value * 16 + digit;
    }
    return {ByteEdit::kValue, static_cast<std::uint8_t>(value)};
}

// Both buffers start as the same image; edits touch only copy_.
FileDataModel::FileDataModel(const RadioImage& image, bool maintenance)
    : original_(image), copy_(image), maintenance_(maintenance) {}

bool FileDataModel::InRange(int row, int column) {
    return row >= 0 && row < kFileDataRows && column >= 0 && column < kFileDataColumns;
}

std::string FileDataModel::CellText(int row, int column) const {
    if (!InRange(row, column)) return {};
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", copy_[Offset(row, column)]);
    return buf;
}

ByteEdit FileDataModel::SetCellText(int row, int column, const std::string& text) {
    // Outside maintenance mode or the grid, nothing changes; kNoChange also leaves the byte as it
    // was.
    if (!maintenance_ || !InRange(row, column)) return ByteEdit::kRefused;
    const ByteEditResult result = ParseByteText(text);
    if (result.kind == ByteEdit::kValue) copy_[Offset(row, column)] = result.value;
    return result.kind;
}

std::string FileDataModel::Owner(int row, int column) const {
    if (!InRange(row, column)) return {};
    const std::size_t offset = Offset(row, column);
    // Offsets between the channel area and the identification block are named by record: offset
    // kChannelArea + 2 * kChannelRecordSize + 3 is byte 3 of channel 3, counting from 1.
    if (offset >= kChannelArea && offset < kIdentBlock) {
        const std::size_t channel = (offset - kChannelArea) / kChannelRecordSize;
        const std::size_t inRecord = (offset - kChannelArea) % kChannelRecordSize;
        std::string names;
        for (const auto& f : ChannelRecordFields()) {
            // A field owns the byte when offset <= inRecord < offset + length; a name already in
            // the list is not added again.
            if (inRecord < f.offset || inRecord >= std::size_t{f.offset} + f.length ||
                names.find(f.name) != std::string::npos) {
                continue;
            }
            names += (names.empty() ? "" : ", ") + std::string(f.name);
        }
        // The field names are the memory map's keys and stay English.
        return FillInserts(Tr("channel %1: %2"), {std::to_string(channel + 1), names.empty() ? Tr("unused") : names});
    }
    // Every other offset is looked up among the declared memory-map fields.
    return ByteOwner(offset, 0xFF, DeclaredFields());
}

std::string FileDataModel::StatusText(int row, int column) const {
    if (!InRange(row, column)) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%05xh", static_cast<unsigned>(RadioAddress(Offset(row, column))));
    return FillInserts(Tr("Address %1: %2"), {buf, Owner(row, column)});
}

bool ApplyFileData(CTQ47Doc& doc, const RadioImage& edited) {
    // The snapshot is taken before the image is replaced, so one undo step restores the whole
    // edit.
    const CTQ47Doc::UndoSnapshot before = doc.BeginStep();
    RadioData& data = doc.Data();
    data.image = edited;
    LoadAllFromImage(data);
    // The store rebuilds the bytes that come from the channels, and the reload makes the working
    // objects match; edits in those bytes survive only as far as the channels hold them.
    StoreAllToImage(data);
    LoadAllFromImage(data);
    // The cursor's group is selected again against the reloaded groups.
    SelectGroup(data, data.cursor.group);
    // False when the file contents came out unchanged, and then no step is pushed.
    return doc.EndStep(before);
}

std::string FileDataRebuiltWarning() {
    std::string ranges;
    // The first range is used as it is, middle ranges are joined with ", ", and the last one
    // through "%1 and %2": three ranges give "A, B and C", and a single range gives just "A".
    const std::size_t count = std::size(kStoreRebuiltRanges);
    for (std::size_t i = 0; i < count; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%05xh-%05xh", static_cast<unsigned>(RadioAddress(kStoreRebuiltRanges[i].first)),
                      static_cast<unsigned>(RadioAddress(kStoreRebuiltRanges[i].last)));
        if (i == 0) {
            ranges = buf;
        } else if (i + 1 < count) {
            ranges += std::string(", ") + buf;
        } else {
            // TRANSLATORS: the last two of a list of address ranges.
            ranges = FillInserts(Tr("%1 and %2"), {ranges, buf});
        }
    }
    return FillInserts(
        Tr("Bytes %1 (group table, group flags, scan planes, channel bitmap) and the channel records are "
           "rebuilt from the channels after OK: edits there last only as far as the channels hold them."),
        {ranges});
}

}  // namespace tq47
