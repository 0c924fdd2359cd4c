/*
 * Maps script keys of the form "Dialog/Label" onto the controls of the parameter dialogs, then
 * lists and changes settings by driving those dialogs. A static index is built once from every
 * dialog table. It holds each control's key, together with its normalised name and any other name.
 * FindControlKey and NearestKeys normalise a query the same way and search that index.
 * ListSettings opens each offered dialog on a copy of the document and reads what it shows.
 * ApplySettings resolves every key first, then works on a copy. It opens one ScriptDialog per run
 * of consecutive keys for the same dialog and closes it with OK before opening the next.
 */
#include "core/dialogs/settings_script.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "core/base/text.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/menu_dialog_flow.h"
#include "core/menus/commands.h"
#include "core/menus/help_contexts.h"

namespace tq47 {
namespace {

// Keys and values compared as a person reads them: no case, no "&", one
// space for any run of spaces, nothing around the parts of a key.
std::string Normal(std::string_view text) {
    // Works character by character. For example, " &Beep   Level " becomes "beep level" and "Power
    // Saving / Beep" becomes "power saving/beep".
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (c == '&') continue;
        if (c == ' ' || c == '\t') {
            // A space is only noted once something has been written, so leading blanks disappear.
            // Trailing blanks disappear too, because a noted space is written only before a
            // following character.
            space = !out.empty();
            continue;
        }
        // No space is written next to a slash, so the dialog and label parts never carry blanks at
        // their edges.
        if (space && out.back() != '/' && c != '/') out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string NormalKey(std::string_view key) {
    std::string out = Normal(key);
    // A trailing colon on either part.
    const auto slash = out.find('/');
    // Only a colon directly before the slash is removed. For example, "DTMF Setting: / Pause
    // Time:" normalises to "dtmf setting:/pause time:", and this step and the next turn it into
    // "dtmf setting/pause time".
    if (slash != std::string::npos && slash > 0 && out[slash - 1] == ':') out.erase(slash - 1, 1);
    if (!out.empty() && out.back() == ':') out.pop_back();
    return out;
}

// Levenshtein distance using a single rolling row. row[j] holds the distance between the first i
// characters of a and the first j characters of b. diagonal keeps the previous row's value at j-1
// before that value is overwritten. For example, "bep" against "beep" gives 1.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Takes the cheapest of deleting, inserting, or substituting (a substitution costs
            // nothing when the characters are equal).
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// keys is in table order. A key can appear in names twice, once under its name and once under its
// other name, and both entries hold its position in keys.
struct KeyIndex {
    std::vector<ControlKey> keys;
    std::vector<std::pair<std::string, std::size_t>> names;  // normalised name or other name -> key
};

const KeyIndex& Index() {
    // A function-local static, so the index is built on the first call only. Its order follows
    // DialogTables() and, within each table, its controls.
    static const KeyIndex index = [] {
        KeyIndex built;
        for (const DialogTable* t : DialogTables()) {
            const std::string dialog = DialogKeyName(t->templateId);
            for (const auto& c : t->controls) {
                built.keys.push_back({t->templateId, c.id, dialog + "/" + c.name});
                // The position is taken after push_back, so size() - 1 is the key just added. The
                // other name below points to the same key.
                built.names.emplace_back(NormalKey(built.keys.back().text), built.keys.size() - 1);
                if (c.otherName) built.names.emplace_back(NormalKey(dialog + "/" + c.otherName), built.keys.size() - 1);
            }
        }
        return built;
    }();
    return index;
}

// The shown value of a control.
std::string ShownValue(const DialogModel& model, const DialogControl& c) {
    // An edit reports its text. A combo reports its selected item's text with trailing spaces
    // trimmed.
    return c.IsEdit() ? model.Text(c.id) : std::string(TrimRight(model.SelectionText(c.id)));
}

std::string MenuName(int templateId) {
    const DialogTable* t = FindDialogTable(templateId);
    // A template with no table, or with a table on any other menu, counts as "Common".
    return t && t->menu == DialogMenu::kSignalling ? "Signalling" : "Common";
}

// Why the menus do not run the dialog for this document, or empty.
std::string NotOffered(int templateId, const RadioData& data) {
    // Callers only test the result for emptiness: empty means the command is enabled for this
    // document.
    if (CommandEnabled(DialogCommand(templateId), data)) return {};
    return "the " + MenuName(templateId) + " menu does not offer " + DialogKeyName(templateId) +
           " for this radio (its option unit and DTMF receiver)";
}

// One dialog as the frame runs it: the working objects stored first, the
// model opened, changes, then OK and the frame's work after it.
class ScriptDialog {
public:
    // StoreAllToImage runs before the model opens, so the model loads from an image that already
    // holds the working objects. maintenance is set before Open, so it is in place while the model
    // reads the data.
    ScriptDialog(RadioData& data, int templateId, bool maintenance)
        : data_(data), templateId_(templateId), model_(MakeDialogModel(templateId)) {
        StoreAllToImage(data_);
        model_->maintenance = maintenance;
        model_->Open(data_);
    }
    int TemplateId() const { return templateId_; }
    DialogModel& Model() { return *model_; }

    // Accept comes first, then the frame's follow-up for the command's group. kRefreshBand
    // rebuilds the document for its current band, kRefreshChannels reselects the cursor's group,
    // and any other hint leaves the data as Accept left it.
    void Ok(Prompter& prompter) {
        model_->Accept(data_, prompter);
        const int command = DialogCommand(templateId_);
        int hint = kRefreshNone;
        if (GroupOfCommand(command) == CommandGroup::kSignalling) {
            hint = AfterSignallingDialog(command);
        } else {
            hint = AfterCommonDialog(command, data_, OutcomeOf(*model_, true));
        }
        if (hint == kRefreshBand) {
            ResetToBand(data_, data_.hardware.band);
        } else if (hint == kRefreshChannels) {
            SelectGroup(data_, data_.cursor.group);
        }
    }

private:
    // Held by reference, so the RadioData must outlive the dialog. In ApplySettings this is the
    // working copy.
    RadioData& data_;
    int templateId_;
    std::unique_ptr<DialogModel> model_;
};

// One value into one control; empty on success, else why not.
std::string SetValue(DialogModel& model, const DialogControl& c, const ControlKey& key, const std::string& value,
                     Prompter& prompter) {
    // The checks run in order: shown, then enabled, then the edit's commit rule or the combo's
    // items. The first failure decides the message.
    const std::string readOnly = key.text + " is read-only here: ";
    if (!model.Visible(c.id)) return readOnly + "the dialog does not show it now";
    if (const char* why = model.Disabled(c.id)) return readOnly + why;
    if (c.IsEdit()) {
        if (!model.Commit(c.id, value)) return key.text + " refuses " + value + "; it keeps " + model.Text(c.id);
        return {};
    }
    const ValueList items = model.Items(c.id);
    const std::string wanted = Normal(value);
    // Both sides are normalised, so an item "ENC & DEC" is matched by "enc&dec" or "ENC  &  DEC"
    // (all three give "enc dec").
    for (int i = 0; i < items.Count(); ++i) {
        if (Normal(ValueText(items, i)) != wanted) continue;
        // An item that exists but is not offered gets its own message, so it is not reported as
        // unknown.
        if (!model.Offers(c.id, i)) {
            return key.text + " cannot take '" + std::string(TrimRight(ValueText(items, i))) +
                   "' here: the dialog does not offer it now (taken elsewhere, or not with these settings)";
        }
        // The dialog's question is asked only when the selection actually changes. Choosing the
        // current item again skips it.
        if (i != model.Selection(c.id) && !model.Confirm(c.id, i, prompter)) {
            return key.text + ": the change to " + value + " was declined";
        }
        if (!model.Select(c.id, i)) return key.text + " refuses " + value;
        return {};
    }
    // Only the offered items are listed, joined by ", ".
    std::string choices;
    for (const int i : model.OfferedItems(c.id)) {
        choices += (choices.empty() ? "" : ", ") + std::string(TrimRight(ValueText(items, i)));
    }
    return "'" + value + "' is not one of " + key.text + "'s items: " + choices;
}

}  // namespace

// Prefers the main-menu label of the dialog's command. If no menu entry matches, it falls back to
// the table's name, or to an empty string when there is no table.
std::string DialogKeyName(int templateId) {
    const int command = DialogCommand(templateId);
    for (const auto& entry : MainMenu()) {
        if (entry.kind == MenuEntryKind::kCommand && entry.id == command) return PlainLabel(entry.text);
    }
    const DialogTable* t = FindDialogTable(templateId);
    return t ? t->name : std::string();
}

const std::vector<ControlKey>& ControlKeys() { return Index().keys; }

// A linear scan in which the first matching name wins. The result points into the static index, so
// it stays valid for the program's life.
const ControlKey* FindControlKey(std::string_view key) {
    const std::string wanted = NormalKey(key);
    const KeyIndex& index = Index();
    for (const auto& [name, at] : index.names) {
        if (name == wanted) return &index.keys[at];
    }
    return nullptr;
}

// stable_sort keeps index order among equal distances, so ties come in menu and tab order.
std::vector<std::string> NearestKeys(std::string_view key, std::size_t count) {
    const std::string wanted = NormalKey(key);
    const KeyIndex& index = Index();
    std::vector<std::pair<std::size_t, std::size_t>> scored;  // distance, key
    for (const auto& [name, at] : index.names) scored.emplace_back(EditDistance(wanted, name), at);
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (const auto& [distance, at] : scored) {
        if (out.size() == count) break;
        const std::string& text = index.keys[at].text;
        // A key can score twice, through its name and its other name, so duplicates are skipped. A
        // count of 0 returns an empty list.
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    }
    return out;
}

std::string UnknownKeyMessage(std::string_view key) {
    std::string message = "unknown key '" + std::string(key) + "'; the nearest keys are";
    for (const auto& near : NearestKeys(key)) message += "\n  " + near;
    return message;
}

// Each dialog opens on its own copy of the document, because opening stores the working objects
// into the image. Dialogs the menus do not offer, and hidden controls, produce no line.
std::vector<SettingLine> ListSettings(const RadioData& data, bool maintenance) {
    std::vector<SettingLine> lines;
    for (const DialogTable* t : DialogTables()) {
        if (!NotOffered(t->templateId, data).empty()) continue;
        RadioData copy = data;
        ScriptDialog dialog(copy, t->templateId, maintenance);
        const std::string name = DialogKeyName(t->templateId);
        for (const auto& c : t->controls) {
            if (!dialog.Model().Visible(c.id)) continue;
            lines.push_back({name + "/" + c.name, ShownValue(dialog.Model(), c)});
        }
    }
    return lines;
}

// The split is at the first '=', so "A/B=x=y" gives the value "x=y". Neither part is trimmed. An
// empty key is accepted here and is rejected later by FindControlKey.
bool ParseAssignment(std::string_view text, Assignment& out) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return false;
    out.key = std::string(text.substr(0, equals));
    out.value = std::string(text.substr(equals + 1));
    return true;
}

ScriptResult ApplySettings(RadioData& data, const std::vector<Assignment>& assignments, bool maintenance,
                           Prompter& prompter) {
    using Status = ScriptResult::Status;
    ScriptResult result;
    // Every key first: a typing error changes nothing and says what was meant.
    std::vector<const ControlKey*> keys;
    // If any key is unknown, the result returns before anything is opened, with status kUnknownKey
    // and the nearest keys.
    for (const auto& a : assignments) {
        const ControlKey* key = FindControlKey(a.key);
        if (!key) {
            result.status = Status::kUnknownKey;
            result.message = UnknownKeyMessage(a.key);
            return result;
        }
        keys.push_back(key);
    }

    // All work happens on this copy. A refusal returns without touching data.
    RadioData work = data;
    std::optional<ScriptDialog> dialog;
    std::vector<std::size_t> pending;  // the assignments made in the open dialog
    // OK on the open dialog; each of its keys with what the dialog showed then.
    const auto close = [&] {
        const DialogTable& table = dialog->Model().Table();
        for (const std::size_t p : pending) {
            result.applied.push_back({keys[p]->text, ShownValue(dialog->Model(), *table.Find(keys[p]->controlId))});
        }
        pending.clear();
        dialog->Ok(prompter);
        dialog.reset();
    };
    // applied is cleared, so a refused result lists nothing, matching the unchanged data.
    const auto refuse = [&](std::string why) {
        result.status = Status::kRefused;
        result.message = std::move(why);
        result.applied.clear();
        return result;
    };
    for (std::size_t i = 0; i < assignments.size(); ++i) {
        const ControlKey& key = *keys[i];
        // Leaving a dialog presses OK on it. For example, A/x, B/y, A/z opens A twice, and the
        // second opening sees what both earlier OKs did.
        if (dialog && dialog->TemplateId() != key.templateId) close();
        if (!dialog) {
            // The check uses the working copy, so an earlier OK in the same script can change
            // whether a later dialog is offered.
            if (std::string why = NotOffered(key.templateId, work); !why.empty()) {
                return refuse(key.text + " is read-only here: " + why);
            }
            dialog.emplace(work, key.templateId, maintenance);
        }
        const DialogControl& control = *dialog->Model().Table().Find(key.controlId);
        if (std::string why = SetValue(dialog->Model(), control, key, assignments[i].value, prompter); !why.empty()) {
            return refuse(std::move(why));
        }
        pending.push_back(i);
    }
    if (dialog) close();
    // This is the only place where data changes, and it is reached only when every assignment was
    // taken.
    data = std::move(work);
    return result;
}

}  // namespace tq47
