// The fifteen parameter dialogs as data: per dialog its controls in tab
// order, each with its id, label as printed, kind, value list, input class,
// length, help line and, for edits, the rule a finished edit goes through.
// One generic dialog can build itself from a table; `DialogModel` gives and
// takes the values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/field_rows.h"

namespace tq47 {

enum class ControlKind : std::uint8_t {
    kCombo,  // a drop-down list; Enter opens it
    kEdit,   // a field edit: display and editing states, committed by its rule
};

struct DialogControl {
    int id = 0;
    const char* label = nullptr;  // as printed, "&" before the mnemonic; null for a control without one
    std::string name{};           // the label without "&" and outer spaces, or a name of its own
    ControlKind kind = ControlKind::kCombo;
    ValueList values{};                 // combos: the items (the fullest list where it depends on the state)
    int valueBits = 0;                  // combos: bits of the value the list picks from
    const char* partial = nullptr;      // combos whose list leaves values of those bits out: why
    int inputClass = 0;                 // edits: the characters typing accepts (InputClassAccepts)
    int maxLength = 0;                  // edits: characters
    CommitRule commit{};                // edits
    int helpId = 0;                     // the help line's string id: the control's own id
    const char* help = nullptr;         // help line: the description
    const char* hint = nullptr;         // and the input hint ("<SELECT>", "0..99.9MHz"); null for none
    const char* field = nullptr;        // what it edits: a declared field's name, or the model's value
    bool maintenanceOnly = false;       // enabled only in maintenance mode
    bool readOnly = false;              // shown, never edited
    const char* readOnlyWhy = nullptr;  // and why

    const char* otherName = nullptr;  // a further name scripts may use ("Code 3")

    bool IsEdit() const { return kind == ControlKind::kEdit; }

    DialogControl Partial(const char* why) const {
        auto c = *this;
        c.partial = why;
        return c;
    }
    DialogControl MaintenanceOnly() const {
        auto c = *this;
        c.maintenanceOnly = true;
        return c;
    }
    DialogControl ReadOnly(const char* why) const {
        auto c = *this;
        c.readOnly = true;
        c.readOnlyWhy = why;
        return c;
    }
    DialogControl Named(std::string n) const {
        auto c = *this;
        c.name = std::move(n);
        return c;
    }
    DialogControl AlsoNamed(const char* n) const {
        auto c = *this;
        c.otherName = n;
        return c;
    }
    DialogControl Help(const char* description, const char* inputHint) const {
        auto c = *this;
        c.help = description;
        c.hint = inputHint;
        return c;
    }
};

// Controls that edit no row of a block. `field` names the declared image
// field the value lives in, null for a value outside the image (or not in
// one field).
DialogControl Combo(int id, const char* label, ValueList values, int valueBits, const char* field);
DialogControl Edit(int id, const char* label, int maxLength, int inputClass, CommitRule rule, const char* field);

enum class DialogMenu : std::uint8_t { kCommon, kSignalling };

struct DialogTable {
    int templateId = 0;
    const char* name = nullptr;  // the dialog's title: "Power Saving"
    DialogMenu menu = DialogMenu::kCommon;
    // OK counts only while the OK button has the focus, so that Enter in a
    // field never closes the dialog.
    bool okNeedsFocus = false;
    std::vector<DialogControl> controls;  // tab order

    // The help file's context number of the dialog.
    int HelpContext() const { return 0x20000 + templateId; }
    const DialogControl* Find(int id) const;
    const DialogControl* FindByName(std::string_view name) const;
};

// "Power ON Tag" of "P&ower ON Tag", " &1" -> "1".
std::string PlainLabel(const char* label);

// The control of a block row: id, label, help line, kind, list and rule
// from the row's own control.
template <class Block>
DialogControl RowControl(const FieldRow<Block>& row) {
    DialogControl c;
    c.id = row.control.id;
    c.label = row.control.label;
    c.name = PlainLabel(row.control.label);
    c.kind = row.control.IsEdit() ? ControlKind::kEdit : ControlKind::kCombo;
    c.values = row.values;
    c.valueBits = row.HoldsNumber() ? ValueBits(row) : 0;
    c.partial = row.partialList;
    c.inputClass = row.control.inputClass;
    c.maxLength = row.control.editLength;
    c.commit = row.control.commit;
    c.helpId = row.control.id;
    c.help = row.control.help;
    c.hint = row.control.hint;
    c.field = row.name;
    return c;
}

// The control of a block's row, by the member it edits or by control id.
template <class Block>
DialogControl RowControl(std::uint8_t Block::*member) {
    const FieldRow<Block>* row = FindRow(member);
    return row ? RowControl(*row) : DialogControl();
}
template <class Block>
DialogControl RowControl(int id) {
    if (const FieldRow<Block>* row = FindControlRow<Block>(id)) return RowControl(*row);
    DialogControl missing;
    missing.id = id;
    return missing;
}

// The fifteen in menu order: the Common menu's nine, then the Signalling menu's six.
std::span<const DialogTable* const> DialogTables();
const DialogTable* FindDialogTable(int templateId);
const DialogTable* FindDialogTable(std::string_view name);

// Template ids.
enum DialogTemplate : int {
    kDlgHardware = 102,
    kDlgOption = 131,
    kDlgScan = 158,
    kDlgPowerSaving = 159,
    kDlgFrontPanel = 160,
    kDlgKeyFunction = 161,
    kDlgEmergency = 162,
    kDlgMarketing = 163,
    kDlgMiscellaneous = 164,
    kDlgAni = 149,
    kDlgDtmf = 130,
    kDlgDtmfCode = 132,
    kDlgPagingCode = 133,
    kDlgTwoTone = 134,
    kDlgTwoToneTable = 148,
};

}  // namespace tq47
