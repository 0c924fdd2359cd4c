// What the channel grid shows: its 25 columns, their two header rows, the
// text of every cell, the header panel lines and which columns are visible.
// The window's grid and the command-line tool both take their texts here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/document/radio_data.h"

namespace tq47 {

enum GridColumn : int {
    kColChn = 0,
    kColPri,
    kColWideNarrow,
    kColTag,
    kColReceive,
    kColTransmit,
    kColToneType,
    kColDecode,
    kColEncode,
    kColRxPowerSave,
    kColTxPowerSave,
    kColPowerH,
    kColPowerL,
    kColScan,
    kColTot,
    kColSquelch,
    kColAni,
    kColEncryption,
    kColLockOut,
    kColPageSig,
    kColDuty,
    kColClockShiftTx,
    kColClockShiftRx,
    kColOptionBit,
    kColLchk,
};
constexpr int kGridColumnCount = 25;
constexpr int kVisibilityFlagCount = 16;
using VisibilityFlags = std::array<int, kVisibilityFlagCount>;

struct GridColumnInfo {
    const char* header0;  // first layout, row 0
    const char* header1;  // first layout, row 1 (column 19 by option unit)
    int widthTwips;
    int visibilityFlag;      // -1: always shown
    const char* exportName;  // column name in exported tables (CSV, JSON)
};

const GridColumnInfo& ColumnInfo(int column);

// Header texts. `reshown` gives the texts written when a hidden column is
// shown again: " " in empty cells, "Sub Audio" over 6-8 and "Duty" in 20.
// The headers that are words ("Receive") are in the language in use.
std::string HeaderText(int row, int column, int optionType, bool reshown = false);
const char* PageSigHeader(int optionType);  // "2Ton", "SIG" or "Page"

// What a cell depends on besides its channel entry.
struct CellContext {
    int optionType = 0;
    bool noDtmfReceiver = false;  // image 0x1B bit 1
    bool operator==(const CellContext&) const = default;
};
CellContext MakeCellContext(const RadioData& data);

// The channels whose cells may read otherwise in `after` than in `before`
// (0-based, in order): those whose entries differ. Nothing when every cell
// may: another cell context or another group table (the priority mark).
std::optional<std::vector<int>> ChannelsToRedraw(const RadioData& before, const RadioData& after);

// The text of one cell for 0-based channel n of the table.
std::string CellText(const ChannelTable& table, int channel, int column, const CellContext& ctx);
inline std::string CellText(const RadioData& data, int channel, int column) {
    return CellText(data.channels, channel, column, MakeCellContext(data));
}
std::string SquelchText(std::uint8_t squelchByte);
std::string PageSigText(int code, const CellContext& ctx);
bool IsPriorityChannel(const ChannelTable& table, int channel);

// Visibility: column 0 always, column 20 by the Duty rule (2Tone and firmware
// 126 or later, then flag 13), every other column by its flag.
VisibilityFlags DefaultVisibilityFlags();
bool DutyColumnAllowed(int optionType, std::uint32_t firmware);
bool IsColumnVisible(int column, const VisibilityFlags& flags, int optionType, std::uint32_t firmware);
// Firmware version as the image holds it (bytes 0x00-0x01).
std::uint32_t ImageFirmware(const RadioImage& image);

// Help context of a column for F1.
int ColumnHelpContext(int column, int optionType);
// Cells to rewrite after a change in `column`; -1 stands for the row colour.
std::vector<int> RefreshColumns(int column);

// Header panel and the two lines above the grid.
std::string BandText(const HardwareParams& hw);  // "VHF", "UHF 1.25kHz"...
// " Group  %2d  TAG [%-8.8s]  ( %3d  Channels )" of group `group` (0-based),
// and the left line, in the language in use.
std::string GroupLine(const ChannelTable& table, int group);
std::string LeftLine(const ChannelTable& table);  // "%3d  Channels Left "

}  // namespace tq47
