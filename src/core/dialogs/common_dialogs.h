// The Common menu's dialogs besides Hardware: Option, Scan Parameters,
// Power Saving, Front Panel, Key Function, Emergency, Marketing Parameters
// and Miscellaneous. Their combos write the model at once; OK stores it.
#pragma once

#include <array>
#include <cstdint>

#include "core/dialogs/dialog_model.h"
#include "core/settings/settings.h"

namespace tq47 {

const DialogTable& OptionTable();
const DialogTable& ScanTable();
const DialogTable& PowerSavingTable();
const DialogTable& FrontPanelTable();
const DialogTable& KeyFunctionTable();
const DialogTable& EmergencyTable();
const DialogTable& MarketingTable();
const DialogTable& MiscellaneousTable();

inline constexpr int kSubCpuControl = 2059;
inline constexpr int kSerialNumberControl = 2401;
inline constexpr int kDefaultSplitControl = 2520;

// The eight key assignments in image form (key codes), in key order.
using KeyCodes = std::array<std::uint8_t, kKeyCount>;
KeyCodes ReadKeyCodes(const RadioImage& image);
void WriteKeyCodes(RadioImage& image, const KeyCodes& codes);
// The option-dependent key clean-up: keys on "ACC 1" or "ACC 2" become "None".
KeyCodes WithoutAccKeys(KeyCodes codes);

class OptionDialog : public BlockDialog<OptionBlock> {
public:
    std::uint32_t firmware = 0;
    bool optionChanged = false;  // the type read differed from the one held; the menu handler acts on it
    // Held from opening and stored on OK with the block: what the Sub CPU,
    // Encryption Device and DTMF Receiver rules change.
    KeyCodes loadedKeyCodes{};  // as the image holds them
    KeyCodes keyCodes{};
    std::uint8_t encryptionType = 0;  // 0x6C bit 1
    AniBlock ani;
    std::array<std::uint8_t, 2 * kCodeCount> groupCodes{};  // paging codes or 2-tone table, 0x162-0x175
    // What a Sub CPU change leaves for OK to do to the channel table: the
    // channels' signalling codes 1-10 cleared, and (unless the new unit is
    // TR-Trunk) the PRI channel of every group.
    bool clearSignallingCodes = false;
    bool clearPriorityChannels = false;

    const DialogTable& Table() const override { return OptionTable(); }
    void Load(const RadioData& data) override;
    // Without an encryption device every channel's encryption flag is
    // cleared, without the 2Tone unit every duty flag, and what Sub CPU
    // changes left to do; the channels and the group table are written,
    // then the block, the unit type and what the model holds besides.
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    ValueList Items(int id) const override;
    int Selection(int id) const override;
    // Sub CPU: the type (firmware before 1.40 chooses TR-Trunk for its
    // fourth item), the group code table emptied and the channel clean-up
    // held for OK. Encryption Device and DTMF Receiver: the encryption type
    // cleared unless the device is there without a receiver, then with the
    // device there and the type clear the keys lose ACC 1 and ACC 2; the
    // device newly "Yes" resets the ANI type to "DTMF".
    bool Select(int id, int index) override;
    // Encryption Device, DTMF 16 Keypad, DTMF Receiver and Sub CPU need
    // maintenance mode (the table says so).
    // Outside maintenance mode an installed option unit hides DTMF 16 Keypad.
    bool Visible(int id) const override;
};

inline constexpr int kHomeChannelControl = 2110;

class ScanDialog : public BlockDialog<ScanBlock> {
public:
    GroupTable groups{};

    const DialogTable& Table() const override { return ScanTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    std::string Text(int id) const override;
    // The home channel: refused beyond the allocated channels.
    bool Commit(int id, std::string_view typed) override;
};

class PowerSavingDialog : public BlockDialog<PowerMiscBlock> {
public:
    const DialogTable& Table() const override { return PowerSavingTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;
};

class FrontPanelDialog : public BlockDialog<PanelKeyBlock> {
public:
    std::uint32_t firmware = 0;

    const DialogTable& Table() const override { return FrontPanelTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    // Key holding times by firmware; the rotary switch mode offers only
    // "Channel" while it is "Channel" and a group key or toggle is assigned.
    ValueList Items(int id) const override;
    int Selection(int id) const override;
    bool Select(int id, int index) override;

protected:
    // Message 52 when Dual Watch is on a key or toggle and no group has a
    // PRI channel.
    void Warn(const RadioData& data, Prompter& prompter) const override;
};

// The keys and toggle positions as list indices of the full function lists;
// which items each combo offers is the dialog's rule on top (Offers), asked
// again after every change, so no function lands on two keys.
class KeyFunctionDialog : public BlockDialog<PanelKeyBlock> {
public:
    int optionType = kOptionNone;
    GroupTable groups{};

    const DialogTable& Table() const override { return KeyFunctionTable(); }
    void Load(const RadioData& data) override;
    // Loads, then stores the block back at once: the TR-Trunk clean-up
    // reaches the image before anything is shown.
    void Open(RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    // Keys leave out: "Emergency" but on [SEL1] and [SEL2]; "Group UP" and
    // "Group Down" with the rotary switch on groups or a toggle group
    // assigned; "ACC 1" on [Monitor] and [Lamp] (TR-Trunk: but on [SEL1]
    // and [SEL2]), and "ACC 2" with TR-Trunk; any function assigned
    // elsewhere. Toggles leave out: the groups with the rotary switch on
    // groups or a group key assigned, a group without channels, any
    // function assigned elsewhere. "None" and the combo's own assignment
    // are always offered.
    bool Offers(int id, int index) const override;
    int Selection(int id) const override;
    bool Select(int id, int index) override;
};

class EmergencyDialog : public BlockDialog<EmergencyBlock> {
public:
    std::uint32_t firmware = 0;

    const DialogTable& Table() const override { return EmergencyTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    ValueList Items(int id) const override;
    int Selection(int id) const override;
    bool Select(int id, int index) override;
};

// The market code goes into the identification object too.
class MarketingDialog : public BlockDialog<MarketingBlock> {
public:
    std::string serialNumber;

    const DialogTable& Table() const override { return MarketingTable(); }
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    std::string Text(int id) const override;
    bool Commit(int id, std::string_view typed) override;
};

class MiscellaneousDialog : public BlockDialog<PowerMiscBlock> {
public:
    double txOffset = 0.0;
    // The key copy the Encryption Type rule edits, written back on OK.
    KeyCodes loadedKeyCodes{};
    KeyCodes keyCodes{};
    bool encryptionDevice = false;  // installed (0x1B bit 0 clear)
    bool encryptionTypeSelectable = false;

    const DialogTable& Table() const override { return MiscellaneousTable(); }
    // The encryption type reads as "DVS-35  " where it cannot be chosen.
    void Load(const RadioData& data) override;
    void Store(RadioData& data) override;
    void AppendStoredFields(std::vector<FieldDecl>& out) const override;

    std::string Text(int id) const override;
    bool Commit(int id, std::string_view typed) override;
    // Encryption Type with the device installed and "DVS-35  ": the keys
    // lose ACC 1 and ACC 2.
    bool Select(int id, int index) override;
    // Encryption Type only with the device and without a DTMF receiver.
    const char* Disabled(int id) const override;
};

}  // namespace tq47
