/*
 * Models the radio's common setting dialogs, each described by a static DialogTable built on its
 * first call. A dialog's Load copies its fields out of RadioData, mostly the memory image, into a
 * block and its own members; Selection, Select, Text and Commit read and change that copy as the
 * user edits, and Store writes it back. AppendStoredFields lists the field declarations Store
 * writes. The Option and Miscellaneous dialogs both keep the key codes read at Load, so that
 * settling on encryption type 0 with the device fitted can reset the keys to those codes without
 * Acc assignments.
 */
#include "core/dialogs/common_dialogs.h"

#include <cstdio>

#include "core/base/string_table.h"
#include "core/image/data_file.h"

namespace tq47 {
namespace {

// The encryption type bit field of the image, read at Load and written at Store by the Option
// dialog and declared as "misc: encryption type".
constexpr BitField kEncryptionType{0x6C, 1, 1};

// True when any key holds group up or down, or any toggle holds one of the group items;
// FrontPanelDialog uses it to limit the rotary switch mode list.
bool GroupFunctionsAssigned(const PanelKeyBlock& b) {
    for (const auto key : b.keys) {
        if (key == kFnGroupUp || key == kFnGroupDown) return true;
    }
    for (const auto item : b.toggles) {
        if (item >= kToggleGroup1 && item <= kToggleGroup3) return true;
    }
    return false;
}

// One single-byte declaration per key place at its image offset, the bytes WriteKeyCodes writes.
void AppendKeyDecls(std::vector<FieldDecl>& out) {
    for (const auto& k : KeyPlaces()) out.push_back(Decl(k.name, k.offset, 1));
}

}  // namespace

// Reads one byte per key at each KeyPlaces offset, in KeyPlaces order; WriteKeyCodes writes them
// back in the same order.
KeyCodes ReadKeyCodes(const RadioImage& image) {
    KeyCodes codes{};
    for (std::size_t k = 0; k < kKeyCount; ++k) codes[k] = image[KeyPlaces()[k].offset];
    return codes;
}

void WriteKeyCodes(RadioImage& image, const KeyCodes& codes) {
    for (std::size_t k = 0; k < kKeyCount; ++k) image[KeyPlaces()[k].offset] = codes[k];
}

// Takes a copy, so the caller's loaded codes stay for a later reset; every key holding Acc1 or
// Acc2 becomes kFnNone.
KeyCodes WithoutAccKeys(KeyCodes codes) {
    for (auto& code : codes) {
        if (code == KeyCodeFromFunction(kFnAcc1) || code == KeyCodeFromFunction(kFnAcc2)) code = kFnNone;
    }
    return codes;
}

// ---- Option (template 131)

const DialogTable& OptionTable() {
    using B = OptionBlock;
    // clang-format off
    static const DialogTable table{kDlgOption, "Option", DialogMenu::kCommon, true, {
        RowControl(&B::lcdDisplay),          // 2050 "LC&D Display"
        RowControl(&B::lightingOff),         // 2051 "&Lighting"
        RowControl(&B::beepOff),             // 2052 "&Beep"
        RowControl(&B::scanList),            // 2053 "Sca&n List"
        RowControl(&B::keyLock),             // 2054 "&Key Lock"
        RowControl(&B::squelchThreshold),    // 2055 "&SQ Threshold"
        RowControl(&B::encryptionDevice).MaintenanceOnly(),  // 2056 "&Encryption Device"
        RowControl(&B::dtmf16Keypad).MaintenanceOnly(),      // 2057 "D&TMF 16 Keypad"
        RowControl(&B::dtmfReceiver).MaintenanceOnly(),      // 2058 "DTMF &Receiver"
        Combo(kSubCpuControl, "Sub &CPU", SubCpuList(kFirmwareScmUnits), 4, "option: option unit type")
            .Help("Determine Sub CPU is connected or not", kSelectHint).MaintenanceOnly()
            .Partial("the radio knows six units; firmware before 1.40 lists four"),
    }};
    // clang-format on
    return table;
}

// optionChanged is cleared before LoadFromImage is given it. loadedKeyCodes keeps the image's
// codes as the base WithoutAccKeys works from, while keyCodes is what Store writes. The clear
// flags are reset so an earlier Sub CPU change does not carry over.
void OptionDialog::Load(const RadioData& data) {
    OptionUnit unit = data.option;
    optionChanged = false;
    block.LoadFromImage(data.image, unit, optionChanged);
    firmware = data.identification.firmware;
    loadedKeyCodes = keyCodes = ReadKeyCodes(data.image);
    encryptionType = Read(data.image, kEncryptionType);
    clearSignallingCodes = clearPriorityChannels = false;
    ani.LoadFromImage(data.image);
    for (std::size_t i = 0; i < groupCodes.size(); ++i) groupCodes[i] = data.image[kGroupCodeTable + i];
}

// Clears first, so the channel and group stores that follow write the cleared signalling codes and
// priorities.
void OptionDialog::Store(RadioData& data) {
    if (clearSignallingCodes) {
        for (int code = 1; code <= static_cast<int>(kCodeCount); ++code) {
            data.channels.ClearSignallingCode(code, data.image, data.Context());
        }
    }
    // Every group, the first to the tenth.
    if (clearPriorityChannels) {
        for (auto& g : data.channels.groups) g.priority = 0;
    }
    // With the encryption device combo at 1 (kYes is 0) each channel's encryption field is
    // cleared, and any unit type but kOption2Tone zeroes each channel's duty.
    for (auto& c : data.channels.channels) {
        if (block.encryptionDevice == 1) c.SetField(rec::kEncryption, 0);
        if (block.unitType != kOption2Tone) c.duty = 0;
    }
    for (std::size_t n = 0; n < kChannelCount; ++n) StoreChannel(data, n);
    data.channels.StoreGroups(data.image);
    block.StoreToImage(data.image, data.option);
    // Only raises data.optionChanged, never lowers it, so a change reported elsewhere survives a
    // Store without one here.
    if (optionChanged) data.optionChanged = true;
    WriteKeyCodes(data.image, keyCodes);
    Write(data.image, kEncryptionType, encryptionType);
    ani.StoreToImage(data.image);
    for (std::size_t i = 0; i < groupCodes.size(); ++i) data.image[kGroupCodeTable + i] = groupCodes[i];
}

// Lists the declarations for everything Store writes: channel table, option block, key bytes,
// encryption type, ANI and paging codes.
void OptionDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    AppendChannelTableFields(out);
    OptionBlock::AppendDecls(out);
    AppendKeyDecls(out);
    out.push_back(Decl("misc: encryption type", kEncryptionType));
    AniBlock::AppendDecls(out);
    PagingCodeTable::AppendDecls(out);
}

// The Sub CPU list follows the loaded firmware rather than the table's list built for
// kFirmwareScmUnits.
ValueList OptionDialog::Items(int id) const {
    if (id == kSubCpuControl) return SubCpuList(firmware);
    return DialogModel::Items(id);
}

// Maps the stored unit type to its index for this firmware; a type the firmware's list does not
// hold shows as no selection (-1).
int OptionDialog::Selection(int id) const {
    if (id == kSubCpuControl) {
        const int index = SubCpuIndex(block.unitType, firmware);
        return Items(id).Holds(index) ? index : -1;
    }
    return BlockDialog::Selection(id);
}

namespace {
constexpr int kEncryptionDeviceControl = 2056;
constexpr int kDtmf16KeypadControl = 2057;
constexpr int kDtmfReceiverControl = 2058;
constexpr std::uint8_t kYes = 0;  // "Yes" of the installed-device combos
}  // namespace

// Choosing another unit resets the group codes to 0xFF at once and marks the signalling codes for
// clearing at Store, and the priority channels too unless the new unit is kOptionTrTrunk. Choosing
// the unit already set changes nothing and succeeds.
bool OptionDialog::Select(int id, int index) {
    if (id == kSubCpuControl) {
        if (!Items(id).Holds(index)) return false;
        const auto type = static_cast<std::uint8_t>(SubCpuType(index, firmware));
        if (type == block.unitType) return true;
        block.unitType = type;
        groupCodes.fill(0xFF);
        clearSignallingCodes = true;
        if (type != kOptionTrTrunk) clearPriorityChannels = true;
        optionChanged = true;
        return true;
    }
    // Kept to tell whether this selection just turned the encryption device on.
    const std::uint8_t deviceBefore = block.encryptionDevice;
    if (!BlockDialog::Select(id, index)) return false;
    // After either combo changes: the encryption type is zeroed unless the device is fitted and
    // the DTMF receiver is not; with the device and type 0 the key codes go back to those loaded,
    // minus Acc1 and Acc2; turning the device on resets the ANI type to 0.
    if (id == kEncryptionDeviceControl || id == kDtmfReceiverControl) {
        const bool device = block.encryptionDevice == kYes;
        const bool receiver = block.dtmfReceiver == kYes;
        if (!device || receiver) encryptionType = 0;
        if (device && encryptionType == 0) keyCodes = WithoutAccKeys(loadedKeyCodes);
        if (id == kEncryptionDeviceControl && device && deviceBefore != kYes) ani.aniType = 0;
    }
    return true;
}

// The DTMF 16 keypad row shows in maintenance mode or with kOptionNone; every other control stays
// visible.
bool OptionDialog::Visible(int id) const {
    return id != kDtmf16KeypadControl || maintenance || block.unitType == kOptionNone;
}

// ---- Scan Parameters (template 158)

const DialogTable& ScanTable() {
    using B = ScanBlock;
    // clang-format off
    static const DialogTable table{kDlgScan, "Scan Parameters", DialogMenu::kCommon, true, {
        RowControl(&B::dualWatchTimer),   // 2101 "&Dual Watch Timer"
        RowControl(&B::resumeTime1),      // 2102 "Scan Resume Time&1"
        RowControl(&B::resumeTime2),      // 2103 "Scan Resume Time&2"
        RowControl(&B::homeChannelScan),  // 2104 "&Home Channel Scan"
        RowControl<B>(kHomeChannelControl),  // 2110 "H&ome Channel"
        RowControl(&B::talkBack),         // 2105 "&Talk Back"
        RowControl(&B::revertChannel),    // 2106 "&Revert Channel"
        RowControl(&B::scanEdit),         // 2107 "Scan &Edit"
        RowControl(&B::scanBeep),         // 2108 "&Scan Beep"
        RowControl(&B::priBeep),          // 2109 "&PRI Beep"
    }};
    // clang-format on
    return table;
}

// Keeps a copy of the groups so a home channel typed later can be checked against them.
void ScanDialog::Load(const RadioData& data) {
    groups = data.channels.groups;
    block.LoadFromImage(data.image, groups);
}

void ScanDialog::Store(RadioData& data) { block.StoreToImage(data.image, data.channels.groups); }

void ScanDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { ScanBlock::AppendDecls(out); }

std::string ScanDialog::Text(int id) const {
    if (id == kHomeChannelControl) return HomeChannelText(block);
    return BlockDialog::Text(id);
}

// Only the home channel is handled here: the typed text is filtered and converted by the control's
// commit rule and length, and taken only if it converted and SetHomeChannel accepts it for the
// loaded groups.
bool ScanDialog::Commit(int id, std::string_view typed) {
    if (id != kHomeChannelControl) return BlockDialog::Commit(id, typed);
    const auto* c = Table().Find(id);
    const Committed number = tq47::Commit(c->commit, Filtered(id, typed), c->maxLength);
    return number.taken && block.SetHomeChannel(static_cast<int>(number.number), groups);
}

// ---- Power Saving (template 159)

const DialogTable& PowerSavingTable() {
    using B = PowerMiscBlock;
    // clang-format off
    static const DialogTable table{kDlgPowerSaving, "Power Saving", DialogMenu::kCommon, true, {
        RowControl<B>(2150),            // "P&ower ON Tag"
        RowControl(&B::transmitTimer),  // 2153 "&Transmit Timer"
        RowControl(&B::penaltyTimer),   // 2154 "&Penalty Timer"
        RowControl(&B::releaseTimer),   // 2155 "&Release Timer"
        RowControl(&B::apoTime),        // 2156 "&APO Time mode"
        RowControl(&B::receiveSave),    // 2157 "Re&ceive Save mode"
        RowControl(&B::beepLevel),      // 2151 "&Beep Level"
        RowControl(&B::micGain),        // 2158 "&MIC Gain"
        RowControl(&B::lampMode),       // 2159 "&Lamp mode"
        RowControl(&B::rxLamp),         // 2160 "R&X Lamp"
        RowControl(&B::afVolumeMin),    // 2152 "AF &Vr MIN Level"
    }};
    // clang-format on
    return table;
}

void PowerSavingDialog::Load(const RadioData& data) { block.LoadFromImage(data.image); }
void PowerSavingDialog::Store(RadioData& data) { block.StoreToImage(data.image); }
void PowerSavingDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { PowerMiscBlock::AppendDecls(out); }

// ---- Front Panel (template 160)

const DialogTable& FrontPanelTable() {
    using B = PanelKeyBlock;
    // clang-format off
    static const DialogTable table{kDlgFrontPanel, "Front Panel", DialogMenu::kCommon, false, {
        RowControl(&B::setModeInhibit),    // 2200 "Set &Mode"
        RowControl(&B::rotarySwitchMode),  // 2201 "&Rotary Switch Mode"
        RowControl(&B::pttLock),           // 2202 "&PTT Lock"
        RowControl(&B::dialLock),          // 2203 "&Dial Lock"
        RowControl(&B::keyLock),           // 2204 "&Key Lock"
        RowControl(&B::keyHoldingTime),    // 2205 "Key &Holding Time"
    }};
    // clang-format on
    return table;
}

void FrontPanelDialog::Load(const RadioData& data) {
    firmware = data.identification.firmware;
    block.LoadFromImage(data.image, data.channels.groups);
}

void FrontPanelDialog::Store(RadioData& data) { block.StoreToImage(data.image, data.option.type); }

void FrontPanelDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { PanelKeyBlock::AppendDecls(out); }

// Rotary switch mode (2201) is cut to its first item while it is 0 and a group function sits on a
// key or toggle, so Select cannot move it off 0 then; key holding time (2205) has a list by
// firmware.
ValueList FrontPanelDialog::Items(int id) const {
    if (id == 2205) return KeyHoldingTimeList(firmware);
    ValueList items = DialogModel::Items(id);
    if (id == 2201 && block.rotarySwitchMode == 0 && GroupFunctionsAssigned(block)) items.items = items.items.first(1);
    return items;
}

// Values the current list does not hold show as no selection (-1), and Select refuses them.
int FrontPanelDialog::Selection(int id) const {
    const int index = BlockDialog::Selection(id);
    return Items(id).Holds(index) ? index : -1;
}

bool FrontPanelDialog::Select(int id, int index) { return Items(id).Holds(index) && BlockDialog::Select(id, index); }

// Shows the dual-watch message, with no inserts, when DualWatchWarningDue finds the block and
// groups call for it.
void FrontPanelDialog::Warn(const RadioData& data, Prompter& prompter) const {
    if (DualWatchWarningDue(block, data.channels.groups)) prompter.Message(kMsgDualWatch, {});
}

// ---- Key Function (template 161)

const DialogTable& KeyFunctionTable() {
    // clang-format off
    static const DialogTable table = [] {
        // Built once, on the first call: one key-function combo per key place and one toggle combo
        // per toggle place, in place order, each taking id, label, help and field name from its
        // place.
        DialogTable t{kDlgKeyFunction, "Key Function", DialogMenu::kCommon, false, {}};
        for (const auto& k : KeyPlaces()) {
            t.controls.push_back(Combo(k.control.id, k.control.label, KeyFunctionList(), 8, k.name)
                                     .Help(k.control.help, k.control.hint)
                                     .Partial("codes 21-255 name no function"));
        }
        for (const auto& p : TogglePlaces()) {
            t.controls.push_back(Combo(p.control.id, p.control.label, ToggleFunctionList(), 4, p.name)
                                     .Help(p.control.help, p.control.hint)
                                     .Partial("items 13-15 name no function"));
        }
        return t;
    }();
    // clang-format on
    return table;
}

namespace {
// Control ids are taken as consecutive from the first place's id; IsKey and IsToggle accept only
// offsets from 0 below kKeyCount or kToggleCount.
int KeyOf(int id) { return id - KeyPlaces()[0].control.id; }
int ToggleOf(int id) { return id - TogglePlaces()[0].control.id; }
bool IsKey(int id) { return KeyOf(id) >= 0 && KeyOf(id) < kKeyCount; }
bool IsToggle(int id) { return ToggleOf(id) >= 0 && ToggleOf(id) < kToggleCount; }
}  // namespace

// Keeps the option type and a copy of the groups, which KeyOffers and ToggleOffers read.
void KeyFunctionDialog::Load(const RadioData& data) {
    optionType = data.option.type;
    groups = data.channels.groups;
    block.LoadFromImage(data.image, groups);
}

// Writes the freshly loaded block straight back, so the image holds the block's stored form from
// the moment the dialog opens.
void KeyFunctionDialog::Open(RadioData& data) {
    Load(data);
    block.StoreToImage(data.image, optionType);
}

namespace {

bool IsSelectKey(int k) { return k == kKeySel1 || k == kKeySel2; }

bool ToggleGroupAssigned(const PanelKeyBlock& b) {
    for (const auto item : b.toggles) {
        if (item >= kToggleGroup1 && item <= kToggleGroup3) return true;
    }
    return false;
}

bool GroupKeyAssigned(const PanelKeyBlock& b) {
    for (const auto key : b.keys) {
        if (key == kFnGroupUp || key == kFnGroupDown) return true;
    }
    return false;
}

// Checked in order: kFnNone and the key's current function are always offered; emergency only on
// the two select keys; group up or down not with rotary mode 1 or a group toggle; without
// kOptionTrTrunk, Acc1 not on the monitor or lamp key; with it, Acc1 only on a select key and Acc2
// never; anything else only if block.assigned is not set for it.
bool KeyOffers(const KeyFunctionDialog& d, int k, int function) {
    const PanelKeyBlock& b = d.block;
    if (function == kFnNone || function == b.keys[static_cast<std::size_t>(k)]) return true;
    const bool trunk = d.optionType == kOptionTrTrunk;
    if (function == kFnEmergency && !IsSelectKey(k)) return false;
    if ((function == kFnGroupUp || function == kFnGroupDown) && (b.rotarySwitchMode == 1 || ToggleGroupAssigned(b)))
        return false;
    if (!trunk && function == kFnAcc1 && (k == kKeyMonitor || k == kKeyLamp)) return false;
    if (trunk && ((function == kFnAcc1 && !IsSelectKey(k)) || function == kFnAcc2)) return false;
    return !b.assigned[static_cast<std::size_t>(function)];
}

// None and the toggle's current item are always offered. Group items are refused with rotary mode
// 1, with a group key assigned, or for a group with no channels (items map to groups[0] to [2]);
// other items need their function not marked in block.assigned.
bool ToggleOffers(const KeyFunctionDialog& d, int t, int item) {
    const PanelKeyBlock& b = d.block;
    if (item == kToggleNone || item == b.toggles[static_cast<std::size_t>(t)]) return true;
    if (item >= kToggleGroup1 && item <= kToggleGroup3) {
        if (b.rotarySwitchMode == 1 || GroupKeyAssigned(b)) return false;
        if (d.groups[static_cast<std::size_t>(item - kToggleGroup1)].count == 0) return false;
    }
    return !b.assigned[static_cast<std::size_t>(ToggleFunction(item))];
}

}  // namespace

void KeyFunctionDialog::Store(RadioData& data) { block.StoreToImage(data.image, data.option.type); }

void KeyFunctionDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { PanelKeyBlock::AppendDecls(out); }

// Key codes map to list indices through KeyListIndex; a toggle's stored item is its list index
// itself, and one outside the list gives -1.
int KeyFunctionDialog::Selection(int id) const {
    if (IsKey(id)) return KeyListIndex(block.keys[static_cast<std::size_t>(KeyOf(id))]);
    if (IsToggle(id)) {
        const int item = block.toggles[static_cast<std::size_t>(ToggleOf(id))];
        return ToggleFunctionList().Holds(item) ? item : -1;
    }
    return -1;
}

// Offers gates Select, and its rules read the assigned marks that Select refreshes after each
// change.
bool KeyFunctionDialog::Offers(int id, int index) const {
    if (!Items(id).Holds(index)) return false;
    if (IsKey(id)) return KeyOffers(*this, KeyOf(id), KeyFunctionOfListIndex(index));
    if (IsToggle(id)) return ToggleOffers(*this, ToggleOf(id), index);
    return false;
}

bool KeyFunctionDialog::Select(int id, int index) {
    if (!Offers(id, index)) return false;
    if (IsKey(id)) {
        block.keys[static_cast<std::size_t>(KeyOf(id))] = static_cast<std::uint8_t>(KeyFunctionOfListIndex(index));
    } else if (IsToggle(id)) {
        block.toggles[static_cast<std::size_t>(ToggleOf(id))] = static_cast<std::uint8_t>(index);
    } else {
        return false;
    }
    // Recounts so the next Offers call sees the new assignments; otherwise a function just moved
    // could be offered twice or refused.
    block.RecountAssigned();
    return true;
}

// ---- Emergency (template 162)

const DialogTable& EmergencyTable() {
    using B = EmergencyBlock;
    // clang-format off
    static const DialogTable table{kDlgEmergency, "Emergency", DialogMenu::kCommon, false, {
        RowControl(&B::channel),      // 2300 "Emergency &Channel"
        RowControl(&B::afMute),       // 2301 "Emergency &AF Mute"
        RowControl(&B::lcd),          // 2302 "Emergency &LCD"
        RowControl(&B::led),          // 2303 "Emergency L&ED"
        RowControl(&B::time),         // 2304 "Emergency &Time"
        RowControl(&B::rxTime),       // 2305 "Emergency &RX Time"
        RowControl(&B::txTime),       // 2306 "Emergency T&X Time"
        RowControl(&B::keyHoldTime),  // 2307 "Emrg Key &Hold Time"
        RowControl(&B::mic),          // 2308 "Emergency &Mic"
    }};
    // clang-format on
    return table;
}

void EmergencyDialog::Load(const RadioData& data) {
    firmware = data.identification.firmware;
    block.LoadFromImage(data.image, firmware);
}

void EmergencyDialog::Store(RadioData& data) { block.StoreToImage(data.image); }

void EmergencyDialog::AppendStoredFields(std::vector<FieldDecl>& out) const { EmergencyBlock::AppendDecls(out); }

// The emergency channel list follows the firmware; Selection and Select reject indices it does not
// hold.
ValueList EmergencyDialog::Items(int id) const {
    if (id == 2300) return EmergencyChannelList(firmware);
    return DialogModel::Items(id);
}

int EmergencyDialog::Selection(int id) const {
    const int index = BlockDialog::Selection(id);
    return Items(id).Holds(index) ? index : -1;
}

bool EmergencyDialog::Select(int id, int index) { return Items(id).Holds(index) && BlockDialog::Select(id, index); }

// ---- Marketing Parameters (template 163)

const DialogTable& MarketingTable() {
    // clang-format off
    static const DialogTable table{kDlgMarketing, "Marketing Parameters", DialogMenu::kCommon, true, {
        RowControl<MarketingBlock>(2400),  // "&Market Application"
        Edit(kSerialNumberControl, "Serial Number", 8, 2, TextRule(), nullptr)
            .Help("Serial Number (Programmed by Manufacturer)", nullptr)
            .ReadOnly("the serial number is programmed by the manufacturer"),
    }};
    // clang-format on
    return table;
}

void MarketingDialog::Load(const RadioData& data) {
    block.LoadFromImage(data.image);
    serialNumber = data.identification.serial;
}

// Also copies the market code into the identification data, beside the image.
void MarketingDialog::Store(RadioData& data) {
    block.StoreToImage(data.image);
    data.identification.marketCode = static_cast<std::uint32_t>(block.marketCode);
}

void MarketingDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    AppendDecls(out, MarketingBlock::Fields(), true);
}

// Shows the serial left-aligned and padded with spaces to eight characters; a serial longer than
// 31 characters is cut to the buffer.
std::string MarketingDialog::Text(int id) const {
    if (id != kSerialNumberControl) return BlockDialog::Text(id);
    char text[32];
    std::snprintf(text, sizeof text, "%-8s", serialNumber.c_str());
    return text;
}

// A commit to the read-only serial always fails; other controls go to the block.
bool MarketingDialog::Commit(int id, std::string_view typed) {
    return id != kSerialNumberControl && BlockDialog::Commit(id, typed);
}

// ---- Miscellaneous (template 164)

namespace {
constexpr CommitRule kSplitRule = DecimalRule(-99.9, 99.9, "%-5.1f MHz");
}  // namespace

const DialogTable& MiscellaneousTable() {
    using B = PowerMiscBlock;
    // clang-format off
    static const DialogTable table{kDlgMiscellaneous, "Miscellaneous", DialogMenu::kCommon, true, {
        Edit(kDefaultSplitControl, "&Default Split", 5, 5, kSplitRule, nullptr)
            .Help("Automatic offset above RX applied to TX frequency", "-99.9 .. +99.9MHz"),
        RowControl(&B::dcsComplement),     // 2500 "DCS &Complement"
        RowControl(&B::powerOnCondition),  // 2501 "&Power On Condition"
        RowControl(&B::pttDelay),          // 2502 "P&TT Delay"
        RowControl(&B::bell),              // 2503 "&Bell"
        RowControl(&B::monitorMode),       // 2504 "&Monitor mode"
        RowControl(&B::noiseCancelMic),    // 2505 "&Noise Cancel MIC"
        RowControl(&B::ctcssTailElim),     // 2506 "CTCSS Tai&l Elim"
        RowControl(&B::radioClone),        // 2507 "&Radio to Radio Clone"
        RowControl(&B::lchkBeep),          // 2508 "LCH&K Beep"
        RowControl(&B::lchkTxTime),        // 2509 "&LCHK TX Time"
        RowControl(&B::encryptionType),    // 2510 "&Encryption Type"
    }};
    // clang-format on
    return table;
}

// encryptionDevice is true when the no-encryption flag reads 0. When the encryption type cannot be
// chosen the block's type is forced to 0, which Store then writes.
void MiscellaneousDialog::Load(const RadioData& data) {
    block.LoadFromImage(data.image);
    txOffset = data.txOffset;
    loadedKeyCodes = keyCodes = ReadKeyCodes(data.image);
    encryptionDevice = Read(data.image, opt::kNoEncryption) == 0;
    encryptionTypeSelectable = EncryptionTypeSelectable(data.image);
    if (!encryptionTypeSelectable) block.encryptionType = 0;
}

// Key codes are written too, as Select may have taken Acc assignments out of them.
void MiscellaneousDialog::Store(RadioData& data) {
    block.StoreToImage(data.image);
    WriteKeyCodes(data.image, keyCodes);
    data.txOffset = txOffset;
}

void MiscellaneousDialog::AppendStoredFields(std::vector<FieldDecl>& out) const {
    PowerMiscBlock::AppendDecls(out);
    AppendKeyDecls(out);
}

std::string MiscellaneousDialog::Text(int id) const {
    // A file may hold anything there (2.5e97 would print 98 digits): it is
    // named, not printed.
    if (id == kDefaultSplitControl) return IsUsableTxOffset(txOffset) ? FormatNumber(kSplitRule, txOffset) : "invalid";
    return BlockDialog::Text(id);
}

// The split is converted from at most five filtered characters into txOffset, which Store copies
// to data.
bool MiscellaneousDialog::Commit(int id, std::string_view typed) {
    if (id != kDefaultSplitControl) return BlockDialog::Commit(id, typed);
    txOffset = tq47::Commit(kSplitRule, Filtered(id, typed), 5).number;
    return true;
}

namespace {
constexpr int kEncryptionTypeControl = 2510;
}  // namespace

// Setting the encryption type to 0 with the device fitted resets the key codes to those loaded
// minus Acc1 and Acc2, as the Option dialog does.
bool MiscellaneousDialog::Select(int id, int index) {
    if (!BlockDialog::Select(id, index)) return false;
    if (id == kEncryptionTypeControl && encryptionDevice && block.encryptionType == 0) {
        keyCodes = WithoutAccKeys(loadedKeyCodes);
    }
    return true;
}

// Gives the reason shown when the encryption type cannot be chosen; other controls defer to the
// base.
const char* MiscellaneousDialog::Disabled(int id) const {
    if (id == kEncryptionTypeControl && !encryptionTypeSelectable) {
        return "only with the encryption device and without the DTMF receiver (Option)";
    }
    return BlockDialog::Disabled(id);
}

}  // namespace tq47
