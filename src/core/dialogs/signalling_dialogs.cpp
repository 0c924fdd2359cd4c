/*
 * Defines the control tables of the six Signalling-menu dialogs and the models that edit them.
 * Each table is a function-local static built once. Most controls come from a settings block's
 * field rows via RowControl, while Paging Code and 2 Tone Edit add combos and edits of their own.
 * Each model reads its block from the document image in Load, edits it through the DialogModel
 * calls, and writes it back in Store. Store may also clear the signalling code of channels whose
 * code row was emptied or switched off. AppendStoredFields declares the image areas Store writes,
 * and adds the channel records where Store may clear them.
 */
#include "core/dialogs/signalling_dialogs.h"

#include <string>

namespace tq47 {
namespace {

// One control per field row of Block, in the order Fields() lists them.
template <class Block>
std::vector<DialogControl> AllRowControls() {
    std::vector<DialogControl> controls;
    for (const auto& row : Block::Fields()) controls.push_back(RowControl(row));
    return controls;
}

// Codes are numbered from 1, so callers pass row n as n + 1.
void ClearChannelsUsing(RadioData& data, int code) {
    data.channels.ClearSignallingCode(code, data.image, data.Context());
}

}  // namespace

// ---- ANI Setting (template 149)

const DialogTable& AniTable() {
    using B = AniBlock;
    // clang-format off
    static const DialogTable table{kDlgAni, "ANI Setting", DialogMenu::kSignalling, false, {
        RowControl(&B::aniType),      // 3001 "&ANI Type"
        RowControl(&B::aniTransmit),  // 3002 "ANI &Transmit"
        RowControl(&B::aniDelay),     // 3003 "ANI &Delay"
        RowControl(&B::aniSpeed),     // 3004 "ANI &Speed"
        RowControl<B>(3005),          // "ANI &Code"
        RowControl<B>(3006),          // "&Emergency Code"
    }};
    // clang-format on
    return table;
}

void AniDialog::Load(const RadioData& data) { block.LoadFromImage(data.image); }
void AniDialog::Store(RadioData& data) { block.StoreToImage(data.image); }
void AniDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { AniBlock::AppendDecls(out); }

// ANI Type is checked first, against the encryption device. Every other control in this table is
// disabled under Option ANI. Table().Find limits that rule to this dialog's own ids, and all other
// ids fall through to the block's rule.
const char* AniDialog::Disabled(int id) const {
    constexpr std::uint8_t kDeviceInstalled = 0;
    constexpr std::uint8_t kOptionAni = 1;
    if (id == 3001 && block.encryptionDevice == kDeviceInstalled) return "the encryption device is installed (Option)";
    if (id != 3001 && Table().Find(id) && block.aniType == kOptionAni) return "the ANI type is Option ANI";
    return BlockDialog::Disabled(id);
}

// ---- DTMF Setting (template 130)

const DialogTable& DtmfTable() {
    using B = DtmfBlock;
    // clang-format off
    static const DialogTable table{kDlgDtmf, "DTMF Setting", DialogMenu::kSignalling, true, {
        RowControl<B>(3101),          // "&DTMF Pause Code"
        RowControl(&B::pauseTime),    // 3102 "&Pause Time"
        RowControl(&B::dtmfSpeed),    // 3103 "DTMF &Speed"
        RowControl(&B::dtmfMonitor),  // 3104 "DTMF &Monitor"
        RowControl(&B::answerBack),   // 3105 "&Answer Back"
        RowControl(&B::autoReset),    // 3106 "Auto &Reset"
        RowControl(&B::callTimes),    // 3107 "&Call Times"
        RowControl(&B::dtmfKeypad),   // 3108 "DTMF &Keypad"
    }};
    // clang-format on
    return table;
}

// The option type is kept from Load because Disabled sees only the model, not the document.
void DtmfDialog::Load(const RadioData& data) {
    optionType = data.option.type;
    block.LoadFromImage(data.image);
}
void DtmfDialog::Store(RadioData& data) { block.StoreToImage(data.image, data.option.type); }
void DtmfDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { DtmfBlock::AppendDecls(out); }

// Pause Time depends on the pause code's shown text, not on the stored block.
const char* DtmfDialog::Disabled(int id) const {
    constexpr std::uint8_t kAbsent = 1;  // "No " of the option settings
    switch (id) {
    case 3102:
        if (Shown(3101).empty()) return "there is no DTMF pause code";
        break;
    case 3105:
    case 3106:
    case 3107:
        // The 2Tone reason is checked first. With the 2Tone unit and no DTMF receiver, Answer Back
        // therefore reports the 2Tone unit.
        if (optionType == kOption2Tone) return "the 2Tone unit sets it (2Tone)";
        if (id != 3107 && block.dtmfReceiver == kAbsent) return "there is no DTMF receiver (Option)";
        break;
    case 3108:
        if (block.dtmf16Keypad == kAbsent) return "there is no DTMF 16 keypad (Option)";
        break;
    default: break;
    }
    return BlockDialog::Disabled(id);
}

// ---- DTMF Code (template 132): "DTMF  &1" ... "DTMF  &0", ids 3201-3210

const DialogTable& DtmfCodeTable() {
    // The codes are also "Code 1" ... "Code 10", as the radio numbers them.
    static constexpr const char* kCodeNames[kCodeCount] = {"Code 1", "Code 2", "Code 3", "Code 4", "Code 5",
                                                           "Code 6", "Code 7", "Code 8", "Code 9", "Code 10"};
    // Built once. Each control, in field order, also gets the name at the same position, so the
    // first control is also "Code 1" and the last is also "Code 10".
    static const DialogTable table = [] {
        DialogTable t{kDlgDtmfCode, "DTMF Code", DialogMenu::kSignalling, false, AllRowControls<DtmfCodes>()};
        for (std::size_t n = 0; n < t.controls.size(); ++n) t.controls[n] = t.controls[n].AlsoNamed(kCodeNames[n]);
        return t;
    }();
    return table;
}

void DtmfCodeDialog::Load(const RadioData& data) { block.LoadFromImage(data.image); }
void DtmfCodeDialog::Store(RadioData& data) { block.StoreToImage(data.image); }
void DtmfCodeDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { DtmfCodes::AppendDecls(out); }

// ---- Paging Code (template 133): row n is edit 3301 + n, then combo 3311 + n

const DialogTable& PagingTable() {
    // clang-format off
    static const DialogTable table = [] {
        // Each row adds its code edit and then a mode combo whose id is 10 higher. For example,
        // edit 3301 pairs with combo 3311, which is kPagingModeFirst. The combo has no label, so
        // its key name is the code's name plus " mode".
        DialogTable t{kDlgPagingCode, "Paging Code", DialogMenu::kSignalling, false, {}};
        for (const auto& row : PagingCodeTable::Fields()) {
            const DialogControl code = RowControl(row);
            t.controls.push_back(code);
            t.controls.push_back(Combo(code.id + 10, nullptr, PagingModeList(), 1, row.name)
                                     .Named(code.name + " mode")
                                     .Help("Page Code", kSelectHint));
        }
        return t;
    }();
    // clang-format on
    return table;
}

namespace {
// Maps mode combo ids to rows: 3311 gives row 0 and 3320 gives row 9. Any other id falls outside 0
// to kCodeCount - 1 and is not a mode.
int PagingRowOfMode(int id) { return id - kPagingModeFirst; }
bool IsPagingMode(int id) { return PagingRowOfMode(id) >= 0 && PagingRowOfMode(id) < static_cast<int>(kCodeCount); }
}  // namespace

void PagingCodeDialog::Load(const RadioData& data) {
    block.LoadFromImage(data.image);
    // The flags are reset at every Load, so an emptying from an earlier opening is not replayed on
    // a later OK.
    emptied.fill(false);
}

void PagingCodeDialog::Store(RadioData& data) {
    // Only rows emptied by a commit during this opening, and still empty at OK, clear their
    // channels. A code that was already empty when loaded leaves the channels alone. This happens
    // before the block is written.
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        if (emptied[n] && block.entries[n].code.empty()) ClearChannelsUsing(data, static_cast<int>(n) + 1);
    }
    block.StoreToImage(data.image);
}

void PagingCodeDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    // The channel records are declared because Store may clear codes in them.
    PagingCodeTable::AppendDecls(out);
    out.push_back(Decl("channel records", static_cast<std::uint16_t>(kChannelArea),
                       static_cast<std::uint16_t>(kChannelCount * kChannelRecordSize)));
}

// While the row's code text is empty the mode shows index 0. Otherwise it shows the stored encDec,
// or -1 when that value is not in the list.
int PagingCodeDialog::Selection(int id) const {
    if (!IsPagingMode(id)) return BlockDialog::Selection(id);
    if (Shown(id - 10).empty()) return 0;
    const int mode = block.entries[static_cast<std::size_t>(PagingRowOfMode(id))].encDec;
    return PagingModeList().Holds(mode) ? mode : -1;
}

bool PagingCodeDialog::Select(int id, int index) {
    if (!IsPagingMode(id)) return BlockDialog::Select(id, index);
    if (!PagingModeList().Holds(index)) return false;
    // The item index is stored directly as the row's encDec.
    block.entries[static_cast<std::size_t>(PagingRowOfMode(id))].encDec = static_cast<std::uint8_t>(index);
    return true;
}

// The base commit runs first, and a refusal stops here. n counts from the first paging code's id,
// and ids past the last row return true with no further change.
bool PagingCodeDialog::Commit(int id, std::string_view typed) {
    if (!BlockDialog::Commit(id, typed)) return false;
    const auto n = static_cast<std::size_t>(id - PagingCodeTable::Fields()[0].control.id);
    if (n >= kCodeCount) return true;
    auto& entry = block.entries[n];
    // An emptied code resets its mode to 0 and marks the row for Store. A short code is padded on
    // the right: "7" becomes "700" and "12" becomes "120".
    if (entry.code.empty()) {
        entry.encDec = 0;
        emptied[n] = true;
    } else {
        entry.code.resize(3, '0');
    }
    return true;
}

const char* PagingCodeDialog::Disabled(int id) const {
    // The mode combo follows its code edit 10 ids below it.
    if (IsPagingMode(id) && Shown(id - 10).empty()) return "the paging code is empty";
    return BlockDialog::Disabled(id);
}

// ---- 2Tone Parameters (template 134)

const DialogTable& TwoToneParamsTable() {
    using B = TwoToneParams;
    // clang-format off
    static const DialogTable table{kDlgTwoTone, "2Tone Parameters", DialogMenu::kSignalling, false, {
        RowControl(&B::autoReset),  // 3401 "&Auto Reset"
        RowControl(&B::groupCall),  // 3402 "&Group Call"
        RowControl(&B::callTimes),  // 3403 "&Call Times"
        Combo(kToneFormatControl, "&Tone Format", ToneFormatList(), 1, nullptr)
            .Help("Choice between Standard 2 Tone and User defined 2 Tone", kSelectHint),
    }};
    // clang-format on
    return table;
}

// The option type and tone format are copied from the document so Disabled, Selection and Store
// can use them without it.
void TwoToneDialog::Load(const RadioData& data) {
    optionType = data.option.type;
    toneFormat = data.toneFormat;
    // Auto reset and group call are read only with the 2Tone unit.
    block.SetDefaults();
    block.LoadFromImage(data.image, optionType);
}

void TwoToneDialog::Store(RadioData& data) {
    // This runs only when the format changed in this opening. The 2 * kCodeCount bytes at
    // kGroupCodeTable are set to 0xFF, the new format is recorded, and the channels using codes 1
    // to kCodeCount are cleared. The parameters are stored whether or not the format changed.
    if (toneFormat != data.toneFormat) {
        for (std::size_t i = 0; i < 2 * kCodeCount; ++i) data.image[kGroupCodeTable + i] = 0xFF;
        data.toneFormat = toneFormat;
        // Every entry is off now: no channel may point at one.
        for (int code = 1; code <= static_cast<int>(kCodeCount); ++code) ClearChannelsUsing(data, code);
    }
    block.StoreToImage(data.image, optionType);
}

// Both the parameter block and the 2-tone table are declared, because a format change rewrites the
// table's area.
void TwoToneDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    TwoToneParams::AppendDecls(out);
    TwoToneTable::AppendDecls(out);
    out.push_back(Decl("channel records", static_cast<std::uint16_t>(kChannelArea),
                       static_cast<std::uint16_t>(kChannelCount * kChannelRecordSize)));
}

int TwoToneDialog::Selection(int id) const {
    // The tone format lives in the model's own field, not in the block. A value outside the list
    // shows as -1.
    if (id == kToneFormatControl) return ToneFormatList().Holds(toneFormat) ? toneFormat : -1;
    return BlockDialog::Selection(id);
}

bool TwoToneDialog::Select(int id, int index) {
    if (id != kToneFormatControl) return BlockDialog::Select(id, index);
    // Only an index the list holds is accepted, and it becomes the format Store compares with the
    // document's.
    if (!ToneFormatList().Holds(index)) return false;
    toneFormat = index;
    return true;
}

// ---- 2 Tone Edit (template 148)

namespace {

// The rows are labelled 1 to 9 and then 0, like the DTMF codes.
constexpr const char* kRowLabels[kCodeCount] = {" &1", " &2", " &3", " &4", " &5", " &6", " &7", " &8", " &9", " &0"};
constexpr const char* kUserGroups[] = {"OFF", "USER"};
// Accepts 0 to kToneNumberEnd and prints three digits, so 45 shows as "045".
constexpr CommitRule kToneNumberRule = IntegerRule(0, kToneNumberEnd, "%03d");
constexpr std::uint8_t kNewUserTone = 45;

struct EditCell {
    int row = -1;
    int column = 0;
};

// Ids are relative to row 0's group combo (3501). For example, id 3513 has offset 12, which gives
// row 2 and column 2 (kToneSecond). An id outside the grid returns row -1.
EditCell CellOf(int id) {
    const int offset = id - TwoToneEditId(0, kToneGroup);
    if (offset < 0 || offset >= 5 * static_cast<int>(kCodeCount)) return {};
    return {offset / 5, offset % 5};
}

}  // namespace

const DialogTable& TwoToneEditTable() {
    // clang-format off
    static const DialogTable table = [] {
        DialogTable t{kDlgTwoToneTable, "2 Tone Edit", DialogMenu::kSignalling, false, {}};
        // Each row adds five controls in column order, so the table order matches TwoToneEditId:
        // group, 1st, 2nd, 1st number, 2nd number. The two tone combos start with empty item lists
        // because Items supplies them from the row's group.
        for (int r = 0; r < static_cast<int>(kCodeCount); ++r) {
            const std::string row = "Row " + std::to_string(r + 1);
            const char* field = TwoToneTable::Fields()[static_cast<std::size_t>(r)].name;
            t.controls.push_back(Combo(TwoToneEditId(r, kToneGroup), kRowLabels[r], ToneGroupList(), 8, field)
                                     .Named(row + " group")
                                     .Help("Select 2Tone Group", kSelectHint)
                                     .Partial("the standard group of the entry's tones (user-defined tables list OFF, USER)"));
            t.controls.push_back(Combo(TwoToneEditId(r, kToneFirst), nullptr, {}, 8, field)
                                     .Named(row + " 1st")
                                     .Help("Select 1st Frequency", kSelectHint)
                                     .Partial("the tones of the row's group"));
            t.controls.push_back(Combo(TwoToneEditId(r, kToneSecond), nullptr, {}, 8, field)
                                     .Named(row + " 2nd")
                                     .Help("Select 2nd Frequency", kSelectHint)
                                     .Partial("the tones of the row's group"));
            t.controls.push_back(Edit(TwoToneEditId(r, kToneFirstNumber), nullptr, 3, 6, kToneNumberRule, field)
                                     .Named(row + " 1st number")
                                     .Help("1st Frequency", kEnterHint));
            t.controls.push_back(Edit(TwoToneEditId(r, kToneSecondNumber), nullptr, 3, 6, kToneNumberRule, field)
                                     .Named(row + " 2nd number")
                                     .Help("2nd Frequency", kEnterHint));
        }
        return t;
    }();
    // clang-format on
    return table;
}

void TwoToneTableDialog::Load(const RadioData& data) {
    toneFormat = data.toneFormat;
    table.LoadFromImage(data.image, toneFormat);
    // The copy taken at Load lets Store tell which user-defined rows were switched off during this
    // opening.
    loaded = table;
}

// Only rows that are off are considered. In the standard format every such row clears its
// channels. In the user format a row clears them only if it was on at Load. The table and format
// are written afterwards.
void TwoToneTableDialog::Store(RadioData& data) {
    for (std::size_t n = 0; n < kCodeCount; ++n) {
        if (table.entries[n].group != 0) continue;
        if (toneFormat == kToneFormatStandard || loaded.entries[n].group != 0) {
            ClearChannelsUsing(data, static_cast<int>(n) + 1);
        }
    }
    table.StoreToImage(data.image, toneFormat);
    data.toneFormat = toneFormat;
}

void TwoToneTableDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    TwoToneTable::AppendDecls(out);
    out.push_back(Decl("channel records", static_cast<std::uint16_t>(kChannelArea),
                       static_cast<std::uint16_t>(kChannelCount * kChannelRecordSize)));
}

// The group combo lists the standard groups, or OFF and USER in the user format. The tone combos
// list the current group's tones only in the standard format. All other columns have no items.
ValueList TwoToneTableDialog::Items(int id) const {
    const EditCell cell = CellOf(id);
    if (cell.row < 0) return {};
    const auto& entry = table.entries[static_cast<std::size_t>(cell.row)];
    const bool standard = toneFormat == kToneFormatStandard;
    switch (cell.column) {
    case kToneGroup: return standard ? ToneGroupList() : ValueList{kUserGroups};
    case kToneFirst:
    case kToneSecond: return standard ? ValueList{StandardToneGroup(entry.group).tones} : ValueList{};
    default: return {};
    }
}

int TwoToneTableDialog::Selection(int id) const {
    const EditCell cell = CellOf(id);
    if (cell.row < 0) return -1;
    const auto& entry = table.entries[static_cast<std::size_t>(cell.row)];
    int index = -1;
    switch (cell.column) {
    // In the user format any nonzero group shows as USER (1).
    case kToneGroup: index = toneFormat == kToneFormatStandard ? entry.group : (entry.group != 0 ? 1 : 0); break;
    case kToneFirst: index = entry.first; break;
    case kToneSecond: index = entry.second; break;
    default: return -1;
    }
    // A stored value outside the current items shows as -1, for example tones left from another
    // group.
    return Items(id).Holds(index) ? index : -1;
}

// Any index outside the column's items is refused, so a user-format tone combo takes nothing.
bool TwoToneTableDialog::Select(int id, int index) {
    const EditCell cell = CellOf(id);
    if (cell.row < 0 || !Items(id).Holds(index)) return false;
    auto& entry = table.entries[static_cast<std::size_t>(cell.row)];
    const auto v = static_cast<std::uint8_t>(index);
    switch (cell.column) {
    case kToneGroup:
        // Choosing a different standard group resets both tones to index 0, while choosing the
        // same group keeps them. In the user format, OFF clears the row, and USER switches on only
        // a row that was off, leaving an already-on row's tones as they are.
        if (toneFormat == kToneFormatStandard) {
            if (v != entry.group) entry = {v, 0, 0};
        } else if (v == 0) {
            entry = {};
        } else if (entry.group == 0) {
            entry = {v, kNewUserTone, kNewUserTone};
        }
        return true;
    case kToneFirst: entry.first = v; return true;
    case kToneSecond: entry.second = v; return true;
    default: return false;
    }
}

// Only the number edits of an on row in the user format have text. Every other cell reads as
// empty.
std::string TwoToneTableDialog::Text(int id) const {
    const EditCell cell = CellOf(id);
    if (cell.row < 0 || toneFormat == kToneFormatStandard) return {};
    const auto& entry = table.entries[static_cast<std::size_t>(cell.row)];
    if (entry.group == 0) return {};
    if (cell.column == kToneFirstNumber) return FormatNumber(kToneNumberRule, entry.first);
    if (cell.column == kToneSecondNumber) return FormatNumber(kToneNumberRule, entry.second);
    return {};
}

// Refused in the standard format, on rows that are off, and on any column other than the two
// number edits.
bool TwoToneTableDialog::Commit(int id, std::string_view typed) {
    const EditCell cell = CellOf(id);
    if (cell.row < 0 || toneFormat == kToneFormatStandard) return false;
    auto& entry = table.entries[static_cast<std::size_t>(cell.row)];
    if (entry.group == 0 || (cell.column != kToneFirstNumber && cell.column != kToneSecondNumber)) return false;
    // Clamped to 240: never 255 (which turns the entry off), never wrapped.
    const auto tone = static_cast<std::uint8_t>(tq47::Commit(kToneNumberRule, Filtered(id, typed), 3).number);
    (cell.column == kToneFirstNumber ? entry.first : entry.second) = tone;
    return true;
}

// The standard format hides the number edits and the user format hides the tone combos. Group
// combos show in both, and ids outside the grid never show.
bool TwoToneTableDialog::Visible(int id) const {
    const EditCell cell = CellOf(id);
    if (cell.row < 0) return false;
    const bool number = cell.column == kToneFirstNumber || cell.column == kToneSecondNumber;
    const bool tone = cell.column == kToneFirst || cell.column == kToneSecond;
    return toneFormat == kToneFormatStandard ? !number : !tone;
}

// Only the non-group cells of an off row are disabled here. Everything else goes to DialogModel's
// rule, because this model has no block base.
const char* TwoToneTableDialog::Disabled(int id) const {
    const EditCell cell = CellOf(id);
    if (cell.row >= 0 && cell.column != kToneGroup && table.entries[static_cast<std::size_t>(cell.row)].group == 0) {
        return "the entry is off";
    }
    return DialogModel::Disabled(id);
}

}  // namespace tq47
