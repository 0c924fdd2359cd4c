// tq47 settings: the parameter dialogs of the Common and Signalling menus,
// listed or set from a script with the dialogs' own rules.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/access_code_input.h"
#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/string_table.h"
#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/dialogs/settings_script.h"
#include "core/image/data_file.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 settings FILE.tqd [--format text|json]\n"
    "       tq47 settings FILE.tqd [-o OUT.tqd] [--maintenance] --set 'KEY=VALUE' [--set ...]",
    {
        N_("Lists the parameter dialogs of the Common and Signalling menus that the\n"
           "menus offer for this radio, one line 'KEY = VALUE' per control, or sets\n"
           "controls as the dialogs do.\n"),
        N_("KEY is Dialog/Label: the menu text and the control's label without their\n"
           "'&' marks, e.g. 'Power Saving/Beep Level', 'Scanning/Home Channel',\n"
           "'MIscellaneous/Default Split', 'Hardware/Ref XTAL', 'DTMF Code/Code 3';\n"
           "case and runs of spaces do not count. VALUE is what the control shows: a\n"
           "combo's item (without trailing spaces), or the text typed into an edit.\n"),
        N_("Each --set goes through its dialog: the characters its field accepts, the\n"
           "range it is kept in, the items its combo offers now, and a control the\n"
           "dialog shows disabled is refused with the reason. Then the dialog's OK and\n"
           "what the window does after it. Sets to the same dialog in a row share one\n"
           "opening of it. A band change ('Hardware/Freq Band') makes the document a\n"
           "new one of that band; sets after it apply to that. Either every --set is\n"
           "taken and the file written (whole, or not at all), or nothing changes.\n"),
        N_("  --format text|json  the listing as lines (default) or as a JSON object\n"
           "  --set KEY=VALUE     a change; may be given many times\n"
           "  --maintenance       maintenance mode: the maintenance-only controls can\n"
           "                      be set; asks for the access code (see set-access-code)\n"
           "  -o, --output OUT    write the changed document to OUT instead of FILE\n"),
        N_("Exit 0 when done, 1 when a value is refused or a file cannot be read or\n"
           "written (nothing written), 2 for bad usage or an unknown key, 3 when the\n"
           "file was written but the lines saying what was set could not be printed\n"
           "(a full disk, a closed pipe).\n")
    },
};
// clang-format on

// The window program's questions answered for a script: the --set asked for
// the change. Warnings go to stderr.
class ScriptPrompter : public Prompter {
public:
    // A dialog's warning is printed on stderr with its string filled in and made plain, and the
    // script goes on.
    void Message(int stringId, const std::string& insert) override {
        PrintError(Fill(Tr("warning: %1"), {PlainText(FormatString(stringId, insert))}));
    }
    // Every question is answered yes, since the --set itself asked for the change; the question
    // and the answer are echoed on stderr, and the buttons offered are not looked at.
    Answer Ask(int stringId, const std::string& insert, Buttons) override {
        PrintError(Fill(Tr("%1 yes"), {PlainText(FormatString(stringId, insert))}));
        return Answer::kYes;
    }
    // A script cannot pick a file, so any file question gets no file.
    std::optional<std::string> ChooseFile(FileDialogKind) override { return std::nullopt; }
};

// Text form: one "key = value" line per entry. JSON form: one object whose keys keep the listing's
// order, each key and value escaped by JsonString, with a comma after every pair but the last; an
// empty listing gives "{\n}\n".
std::string Listing(const std::vector<SettingLine>& lines, bool json) {
    std::string text;
    if (!json) {
        for (const auto& l : lines) text += l.key + " = " + l.value + "\n";
        return text;
    }
    text = "{\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += "  " + JsonString(lines[i].key) + ": " + JsonString(lines[i].value);
        text += i + 1 < lines.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

}  // namespace

// One of two paths: with no --set, load and list; with --set, check every key, check that the
// target can be saved, ask the code, apply all the sets in memory, store and write the file once,
// then print what was set.
int RunSettings(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::vector<Assignment> sets;
    std::string value;
    bool missing = false;
    // --set may repeat; each value is split into an Assignment, and a malformed one is bad usage
    // before any file is read.
    while (args.Value("--set", value, missing)) {
        Assignment a;
        if (!ParseAssignment(value, a)) return UsageError(kHelp, Fill(Tr("--set needs KEY=VALUE, not '%1'"), {value}));
        sets.push_back(a);
    }
    std::string format = "text";
    // formatGiven records whether --format was typed, because `format` already holds "text" and
    // only an explicit --format conflicts with --set.
    const bool formatGiven = args.Value("--format", format, missing);
    const bool maintenance = args.Flag("--maintenance");
    std::string file, output;
    // Value sets `missing` when an option has no value; it is checked only after every option has
    // been read.
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;
    if (format != "text" && format != "json") return UsageError(kHelp, Tr("--format must be text or json"));
    if (!sets.empty() && formatGiven) return UsageError(kHelp, Tr("--format lists; it does not go with --set"));
    if (sets.empty() && !output.empty()) return UsageError(kHelp, Tr("-o writes a changed document; give --set"));

    RadioData data;
    if (!LoadDocument(file, data)) return 1;
    if (sets.empty()) {
        // In a listing the access code is asked only after the document has loaded.
        if (maintenance && !AskMaintenanceCode()) return 1;
        return EmitOutput(Listing(ListSettings(data, maintenance), format == "json"), {});
    }

    // Nothing is asked or written for a script that cannot run.
    for (const auto& a : sets) {
        // An unknown key ends with exit 2 before anything is asked or checked on disk.
        if (!FindControlKey(a.key)) {
            PrintError(UnknownKeyMessage(a.key));
            return 2;
        }
    }
    // Without -o the input file itself is overwritten.
    const std::string target = output.empty() ? file : output;
    // The save check comes before the access code and the sets, so an unwritable target costs no
    // questions and no work.
    if (const FileResult check = CheckCanSave(target); !check.Ok()) {
        PrintMessage(check.messageId, check.insert);
        return 1;
    }
    if (maintenance && !AskMaintenanceCode()) return 1;
    ScriptPrompter prompter;
    // The sets change only `data` in memory; any status other than kDone returns before writing,
    // kUnknownKey with exit 2 and every other status with 1.
    const ScriptResult result = ApplySettings(data, sets, maintenance, prompter);
    if (result.status != ScriptResult::Status::kDone) {
        PrintError(result.message);
        return result.status == ScriptResult::Status::kUnknownKey ? 2 : 1;
    }
    // The dialogs' working objects are stored into the image, since the image is what
    // WriteDataFile writes.
    StoreAllToImage(data);
    if (const FileResult written = WriteDataFile(target, data.image, data.txOffset); !written.Ok()) {
        PrintMessage(written.messageId, written.insert);
        return 1;
    }
    std::string text;
    // The applied lines are printed only after the file is written, so a failed print (exit 3 in
    // the help) still leaves a complete file.
    for (const auto& l : result.applied) text += l.key + " = " + l.value + "\n";
    return PrintAfterWriting(text, target);
}

}  // namespace tq47::cli
