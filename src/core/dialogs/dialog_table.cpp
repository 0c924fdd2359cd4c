/*
 * Builds the control entries for values that edit no block row, and finds a control in a table by
 * id or by name. It also keeps the fifteen tables in one static list, which the template-id and
 * title lookups scan. Every lookup is a linear scan that returns the first match in order, or null
 * when nothing matches, so a repeated id or name hides the later ones.
 */
#include "core/dialogs/dialog_table.h"

#include <array>

#include "core/dialogs/common_dialogs.h"
#include "core/dialogs/hardware_dialog.h"
#include "core/dialogs/signalling_dialogs.h"

namespace tq47 {

std::string PlainLabel(const char* label) {
    std::string text;
    // A null label reads as empty, and every "&" is dropped, so "A&&B" gives "AB".
    for (const char* p = label ? label : ""; *p; ++p) {
        if (*p != '&') text += *p;
    }
    const auto first = text.find_first_not_of(' ');
    // A label of only spaces and "&" gives an empty name; "  &Scan " gives "Scan".
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Only the fields a combo uses are set here; the help id is the control id, and the help text and
// hint come from a later Help call.
DialogControl Combo(int id, const char* label, ValueList values, int valueBits, const char* field) {
    DialogControl c;
    c.id = id;
    c.label = label;
    c.name = PlainLabel(label);
    c.kind = ControlKind::kCombo;
    c.values = values;
    c.valueBits = valueBits;
    c.helpId = id;
    c.field = field;
    return c;
}

DialogControl Edit(int id, const char* label, int maxLength, int inputClass, CommitRule rule, const char* field) {
    DialogControl c;
    c.id = id;
    c.label = label;
    c.name = PlainLabel(label);
    c.kind = ControlKind::kEdit;
    c.inputClass = inputClass;
    c.maxLength = maxLength;
    c.commit = rule;
    c.helpId = id;
    c.field = field;
    return c;
}

const DialogControl* DialogTable::Find(int id) const {
    for (const auto& c : controls) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

// Only the plain name is compared, never otherName, and case must match.
const DialogControl* DialogTable::FindByName(std::string_view wanted) const {
    for (const auto& c : controls) {
        if (c.name == wanted) return &c;
    }
    return nullptr;
}

std::span<const DialogTable* const> DialogTables() {
    // clang-format off
    static const std::array<const DialogTable*, 15> tables = {
        &HardwareTable(), &OptionTable(),        &ScanTable(),      &PowerSavingTable(),
        &FrontPanelTable(), &KeyFunctionTable(), &EmergencyTable(), &MarketingTable(),
        &MiscellaneousTable(), &AniTable(),       &DtmfTable(),      &DtmfCodeTable(),
        &PagingTable(),     &TwoToneParamsTable(), &TwoToneEditTable(),
    };
    // clang-format on
    return tables;
}

const DialogTable* FindDialogTable(int templateId) {
    for (const auto* t : DialogTables()) {
        if (t->templateId == templateId) return t;
    }
    return nullptr;
}

const DialogTable* FindDialogTable(std::string_view name) {
    for (const auto* t : DialogTables()) {
        if (name == t->name) return t;
    }
    return nullptr;
}

}  // namespace tq47
