// The parameter dialogs from a script (tq47 settings): every control has a
// key "Dialog/Label", the dialog's menu text and the control's label without
// their "&" marks ("Power Saving/Beep Level", "MIscellaneous/Default Split"),
// and a value exactly as the dialog shows it. A change goes through the
// dialog as a user would make it: the dialog opened as its menu opens it,
// the text typed through the edit's input class and rule or the item chosen
// from what the combo offers, refused where the dialog shows the control
// disabled, its question answered, then OK and the frame's work after it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/prompter.h"
#include "core/document/radio_data.h"

namespace tq47 {

struct ControlKey {
    int templateId = 0;
    int controlId = 0;
    std::string text;  // "Power Saving/Beep Level"
};

// The dialog's part of a key: its menu text without "&".
std::string DialogKeyName(int templateId);
// Every control's key: dialogs in menu order, controls in tab order.
const std::vector<ControlKey>& ControlKeys();
// The control a key names. Case, "&" marks, runs of spaces and a trailing
// colon do not count; a control's other name counts too ("DTMF Code/Code 3"
// for "DTMF Code/DTMF  3"). Null for no control.
const ControlKey* FindControlKey(std::string_view key);
// Up to `count` keys nearest to `key` (fewest edits between the keys
// compared as FindControlKey compares them), nearest first.
std::vector<std::string> NearestKeys(std::string_view key, std::size_t count = 3);
// "unknown key 'KEY'; the nearest keys are" and the nearest keys, a line each.
std::string UnknownKeyMessage(std::string_view key);

struct SettingLine {
    std::string key;
    std::string value;
};

// What the dialogs the menus offer for this document show: one line per
// shown control, a combo as its item's text without trailing spaces ("???"
// for a value outside its list), an edit as printed.
std::vector<SettingLine> ListSettings(const RadioData& data, bool maintenance);

struct Assignment {
    std::string key;
    std::string value;
};

struct ScriptResult {
    enum class Status { kDone, kUnknownKey, kRefused };
    Status status = Status::kDone;
    std::string message;               // why not, for kUnknownKey and kRefused
    std::vector<SettingLine> applied;  // each key with what its dialog showed at OK
};

// "KEY=VALUE" split at the first '='; false without one.
bool ParseAssignment(std::string_view text, Assignment& out);

// Makes the assignments in order. Consecutive assignments to one dialog
// share one opening; before each opening the working objects go into the
// image, after each OK the frame's reload and refresh follow (a band change
// makes the document a new one of the new band). All or nothing: `data`
// changes only when every assignment is taken. The prompter answers the
// dialogs' questions and hears their warnings.
ScriptResult ApplySettings(RadioData& data, const std::vector<Assignment>& assignments, bool maintenance,
                           Prompter& prompter);

}  // namespace tq47
