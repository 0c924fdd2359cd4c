// The model behind a parameter dialog: what the dialog edits, loaded from
// the document's data when it opens and stored back on OK. Every dialog's
// model has the same interface, so one generic dialog (and the command
// line) can open any of them by its table; whatever else a block needs (the
// option unit, the group table, the TX offset, the tone format, the firmware
// version) the model takes from RadioData.
//
// Values go in and out by control id: a combo as the index its list shows
// (-1 for a value outside the list), an edit as its text, committed through
// the control's rule. Nothing reaches the image before Store: every change,
// and every rule a change sets off, is held in the model until OK, so
// Cancel leaves the document exactly as it was.
//
// The rules a dialog shows are the model's too: which items a combo offers
// now, which controls are enabled (and why not) or shown, the question a
// change asks first, the warning OK gives. A view asks again after every
// change; the command line asks the same questions.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/prompter.h"
#include "core/dialogs/dialog_table.h"
#include "core/document/radio_data.h"

namespace tq47 {

// Why a control is disabled, as the command line says it.
inline constexpr const char* kWhyMaintenance = "only in maintenance mode (--maintenance)";

class DialogModel {
public:
    virtual ~DialogModel() = default;

    // Maintenance mode: set before Open; the maintenance-only controls
    // follow it.
    bool maintenance = false;

    virtual const DialogTable& Table() const = 0;
    virtual void Load(const RadioData& data) = 0;
    // What opening the dialog does: Load, and for a few dialogs a store
    // into the image at once (Key Function applies its option-unit
    // clean-up to the image before anything is shown).
    virtual void Open(RadioData& data) { Load(data); }
    // What OK does: the dialog's values into the image (and into the
    // working objects the dialog edits).
    virtual void Store(RadioData& data) = 0;
    // OK as the dialog does it: its warning first (through the prompter;
    // it never stops the dialog), then Store.
    void Accept(RadioData& data, Prompter& prompter);
    // Every image field Store may write.
    virtual void AppendStoredFields(std::vector<FieldDecl>& out) const = 0;

    // The items of a combo's list (the table's list unless it depends on
    // the firmware, the band, a group...).
    virtual ValueList Items(int id) const;
    // Whether the combo offers item `index` now; a list shows only the
    // items offered (Key Function leaves out what is taken elsewhere).
    virtual bool Offers(int id, int index) const;
    // The offered items' indices, in list order.
    std::vector<int> OfferedItems(int id) const;
    virtual int Selection(int id) const;
    // False when the index is not an offered item, or `id` no combo.
    virtual bool Select(int id, int index);
    // A question that comes before a change (the band change); false when
    // the answer keeps the old value. Asked only for a real change.
    virtual bool Confirm(int id, int index, Prompter& prompter);
    virtual std::string Text(int id) const;
    // Runs the edit's rule on the typed text and keeps the value; false when
    // the rule refuses it (the old value stays) or `id` is no editable field.
    // The text goes through the control's input class first, as typing does.
    virtual bool Commit(int id, std::string_view typed);

    // Why the control cannot be changed now, or null when it can: read-only
    // controls, maintenance-only controls outside maintenance mode, and the
    // dialog's own enabling rules.
    virtual const char* Disabled(int id) const;
    bool Enabled(int id) const { return Disabled(id) == nullptr; }
    // Whether the control (with its label) is shown at all.
    virtual bool Visible(int id) const;

    // What an edit holds while it is being typed in, before its rule takes
    // it: rules that follow the text as it is typed (a paging code's mode,
    // the DTMF pause time) read Shown(), which is that text or else Text().
    void Typing(int id, std::string text);
    void EndTyping(int id);
    std::string Shown(int id) const;

    // The text a combo shows ("???" for a value outside its list).
    std::string SelectionText(int id) const;

protected:
    // The warning OK gives before Store.
    virtual void Warn(const RadioData& data, Prompter& prompter) const;
    // Typed text as the edit's input class leaves it. Its length is the
    // rule's to apply: a text is cut, a number too long for the field is
    // clamped like any other (a script's 12345 is 9999, not 1234).
    std::string Filtered(int id, std::string_view typed) const;

private:
    std::map<int, std::string> typing_;
};

// The edits a view shows, with their texts: at OK the view ends the edit in
// progress, then every edit whose text differs from what the model holds is
// committed, so nothing typed is lost to a missed "editing ended". Returns
// how many were taken.
struct ShownEdit {
    int id;
    std::string text;
};
int CommitChangedEdits(DialogModel& model, const std::vector<ShownEdit>& edits);

// A new model for a dialog, by template id; null for an unknown id.
std::unique_ptr<DialogModel> MakeDialogModel(int templateId);

// The fields writing the channel table touches: the channel records and
// the group table with the channel bitmaps.
void AppendChannelTableFields(std::vector<FieldDecl>& out);

// ---- Values of controls bound to a block's rows, for the models' use.
// Each gives no answer (nullopt / false) for a control the block has no row for.

template <class Block>
std::optional<int> RowSelection(const Block& block, int id) {
    const auto* row = FindControlRow<Block>(id);
    if (!row || !row->member || row->control.IsEdit()) return std::nullopt;
    const int index = ShownIndex(*row, block.*row->member);
    return row->values.Holds(index) ? index : -1;
}

template <class Block>
bool RowSelect(Block& block, int id, int index) {
    const auto* row = FindControlRow<Block>(id);
    if (!row || !row->member || row->control.IsEdit() || !row->values.Holds(index)) return false;
    block.*row->member = StoredValue(*row, index);
    return true;
}

template <class Block>
std::optional<std::string> RowText(const Block& block, int id) {
    const auto* row = FindControlRow<Block>(id);
    if (!row || !row->control.IsEdit()) return std::nullopt;
    const CommitRule& rule = row->control.commit;
    if (row->member) return FormatNumber(rule, block.*row->member);
    if (std::holds_alternative<BcdField>(row->text)) return FormatNumber(rule, row->number.Of(block));
    if (std::holds_alternative<PagingCodeField>(row->text)) return row->paging.Of(block).code;
    if (row->string.member || row->string.table) {
        std::string text = row->string.Of(block);
        if (rule.pad) text.resize(static_cast<std::size_t>(row->control.editLength), rule.pad);
        return text;
    }
    return std::nullopt;
}

// Edits of small numbers, BCD numbers, characters and digit codes; a
// channel number's commit needs the groups and is the model's own.
template <class Block>
std::optional<bool> RowCommit(Block& block, int id, std::string_view typed) {
    const auto* row = FindControlRow<Block>(id);
    if (!row || !row->control.IsEdit()) return std::nullopt;
    const std::string text = FilterInput(row->control.inputClass, typed, 0);
    const Committed value = Commit(row->control.commit, text, row->control.editLength);
    if (!value.taken) return false;
    if (row->member) {
        block.*row->member = static_cast<std::uint8_t>(value.number);
    } else if (std::holds_alternative<BcdField>(row->text)) {
        row->number.Of(block) = static_cast<int>(value.number);
    } else if (std::holds_alternative<PagingCodeField>(row->text)) {
        row->paging.Of(block).code = value.text;
    } else if (row->string.member || row->string.table) {
        row->string.Of(block) = value.text;
    } else {
        return std::nullopt;
    }
    return true;
}

// A model whose controls are rows of one settings block; a dialog with
// further controls answers for them first.
template <class Block>
class BlockDialog : public DialogModel {
public:
    Block block;

    int Selection(int id) const override { return RowSelection(block, id).value_or(-1); }
    bool Select(int id, int index) override { return RowSelect(block, id, index); }
    std::string Text(int id) const override { return RowText(block, id).value_or(std::string()); }
    bool Commit(int id, std::string_view typed) override { return RowCommit(block, id, typed).value_or(false); }
};

}  // namespace tq47
