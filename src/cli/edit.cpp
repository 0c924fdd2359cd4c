// tq47 edit: changes channels and groups of a data file by the channel
// editor's own rules, as a user would type or paste them in the grid or the
// allocation dialog. All or nothing: the first refusal leaves the file as
// it was.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/string_table.h"
#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/editor/channel_script.h"
#include "core/editor/clipboard.h"
#include "core/editor/visible_columns.h"
#include "core/image/data_file.h"

namespace tq47::cli {
namespace {

// The second and third usage lines begin with seven spaces, which UsageLines swaps for the width
// of the translated "usage: ".
const VerbHelp kHelp = {
    "tq47 edit FILE.tqd [-o OUT.tqd] --channel N COLUMN=TEXT [COLUMN=TEXT ...]\n"
    "       tq47 edit FILE.tqd [-o OUT.tqd] --group G [Count=N] [Tag=TEXT] [Scan=TEXT]\n"
    "       tq47 edit FILE.tqd [-o OUT.tqd] --copy S --to D [--columns NAME,...]",
    {N_("Changes a data file as the grid and the allocation dialog do.\n"),
     N_("  --channel N   channel N (1 to 200): each COLUMN=TEXT in turn. COLUMN is a\n"
        "                column as 'tq47 channels' prints it (case does not matter),\n"
        "                or Programmed=1|0. TEXT is what you would type or paste into\n"
        "                that cell: TAG and Receive as typed (the transmit frequency\n"
        "                follows the receive frequency and the TX offset), every other\n"
        "                column as pasted (Transmit=---.----- switches TX off).\n"
        "                Spaces around TEXT do not count (but for TAG), so Dec=67.0\n"
        "                is the column's ' 67.0'; the text the cell shows now is\n"
        "                always taken and changes nothing (Sig=0 where it shows 0).\n"
        "  --group G     group G (1 to 10) in the allocation dialog: Count=N (0 to\n"
        "                200), Tag=TEXT (up to 8 characters), Scan=TEXT as the\n"
        "                dialog's combo offers it for the group: NONE, QNS (TR-Trunk\n"
        "                option unit only), SCAN (when some channel of the group\n"
        "                scans); then OK (priority and home channels follow the\n"
        "                counts).\n"
        "  --copy S --to D\n"
        "                copies channel S onto channel D, limited to the column groups\n"
        "                of --columns (View > Item names such as Frequency,Sub Audio,\n"
        "                or column names; default: all).\n"
        "  -o, --output OUT  write OUT instead of changing FILE.tqd\n"),
     N_("Assignments apply left to right. The first one refused ends the run with\n"
        "exit code 1 and the file untouched. A value kept other than given (a\n"
        "frequency snapped to the channel step, a clamped count) is reported.\n"
        "Exit 3 when the file was written but that report could not be printed\n"
        "(a full disk, a closed pipe).\n")},
};

// --columns: View > Item names or column names, comma separated.
bool ParseColumns(const std::string& list, VisibilityFlags& flags, std::string& bad) {
    // Starts from no column group; each name sets one flag. The loop runs while `start` is at most
    // the size, so the last name (after the last comma) is read too, and "a,b" gives "a" and "b".
    flags.fill(0);
    std::size_t start = 0;
    bool any = false;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        start = comma + 1;
        int flag = -1;
        for (const auto& item : VisibilityItems()) {
            // View menu names are matched case-insensitively; when several match, the last one
            // wins.
            if (Lower(name) == Lower(item.menuText)) flag = item.flag;
        }
        const int column = ColumnByName(name);
        // A column name counts only for columns after the channel-number column and inside the
        // grid; it selects that column's whole visibility group.
        if (flag < 0 && column > kColChn && column < kGridColumnCount) flag = ColumnInfo(column).visibilityFlag;
        if (flag < 0) {
            bad = name;
            return false;
        }
        flags[static_cast<std::size_t>(flag)] = 1;
        any = true;
    }
    return any;
}

// One NAME=TEXT from the command line; `name` is normalised to the column's or group field's
// canonical spelling, and `column` is set only for channel edits.
struct Assignment {
    std::string name;
    std::string text;
    int column = -1;
};

// Always 1, which ends the run before anything is written.
int Refused(const std::string& where, const Assignment& a, const EditResult& r) {
    PrintError(Fill(Tr("%1 %2: %3 refused: %4"), {where, a.name, QuotedValue(a.text), r.why}));
    return 1;
}

// Answers the few questions a rule may ask: the command line already said.
class ScriptPrompter : public Prompter {
public:
    // Messages the rules raise go to stdout, where they are printed with the notes.
    void Message(int stringId, const std::string& insert) override {
        std::printf("%s\n", PlainText(FormatString(stringId, insert)).c_str());
    }
    // Every question is answered yes: the command line has already said what to do.
    Answer Ask(int, const std::string&, Buttons) override { return Answer::kYes; }
    // No file is ever chosen.
    std::optional<std::string> ChooseFile(FileDialogKind) override { return std::nullopt; }
};

// What the command line asks for.
struct EditRequest {
    std::string file;
    std::string output;
    // Exactly one of these is set once ReadRequest returns 0.
    bool hasChannel = false, hasGroup = false, hasCopy = false;
    int index = 0;  // 1-based channel or group; the channel copied
    int dest = 0;   // 1-based channel copied onto
    // Every column group unless --columns narrows the copy.
    VisibilityFlags flags{};
    std::vector<Assignment> assignments;
};

// COLUMN=TEXT for a channel, Count, Tag or Scan for a group; none for
// --copy. Returns the usage error's exit code, 0 when all are read.
int ReadAssignments(const std::vector<std::string>& positionals, EditRequest& request) {
    // Starts at 1 because positionals[0] is the data file. The split is at the first '=':
    // "Name=A=B" gives the text "A=B", an empty name is refused, and an empty text is allowed.
    for (std::size_t i = 1; i < positionals.size(); ++i) {
        const std::string& p = positionals[i];
        const std::size_t eq = p.find('=');
        if (eq == std::string::npos || eq == 0)
            return UsageError(kHelp, Fill(Tr("not COLUMN=TEXT: %1"), {QuotedValue(p)}));
        Assignment a{p.substr(0, eq), p.substr(eq + 1)};
        if (request.hasChannel) {
            a.column = ColumnByName(a.name);
            if (a.column < 0) return UsageError(kHelp, Fill(Tr("unknown column %1"), {QuotedValue(a.name)}));
            // The name as typed is replaced by the column's own name, so messages and notes show
            // "Dec" for "dec".
            a.name = ColumnName(a.column);
        } else if (request.hasGroup) {
            const std::string n = Lower(a.name);
            if (n != "count" && n != "tag" && n != "scan")
                return UsageError(kHelp, Tr("a group takes Count, Tag and Scan"));
            // Group fields are matched without regard to case and stored in one spelling.
            a.name = n == "count" ? "Count" : n == "tag" ? "Tag" : "Scan";
        } else {
            // Relies on exactly one mode being set, which ReadRequest checks before calling this.
            return UsageError(kHelp, Tr("--copy takes no assignments"));
        }
        request.assignments.push_back(std::move(a));
    }
    return 0;
}

// The options and assignments of the command line; the usage error's exit
// code, 0 when the request is whole.
int ReadRequest(int argc, char** argv, EditRequest& request) {
    Args args(argc, argv);
    std::string channelArg, groupArg, copyArg, toArg, columnsArg;
    bool missing = false;
    // All options are taken before Positionals, which would otherwise report them as unknown.
    request.hasChannel = args.Value("--channel", channelArg, missing);
    request.hasGroup = args.Value("--group", groupArg, missing);
    request.hasCopy = args.Value("--copy", copyArg, missing);
    const bool hasTo = args.Value("--to", toArg, missing);
    const bool hasColumns = args.Value("--columns", columnsArg, missing);
    if (!args.Value("--output", request.output, missing)) args.Value("-o", request.output, missing);
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    std::vector<std::string> positionals;
    std::string unknown;
    if (!args.Positionals(positionals, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (positionals.empty()) return UsageError(kHelp, Tr("no data file"));
    request.file = positionals[0];
    // Exactly one mode: none, or two at once, is a usage error.
    if (int(request.hasChannel) + int(request.hasGroup) + int(request.hasCopy) != 1) {
        return UsageError(kHelp, Tr("give one of --channel, --group and --copy"));
    }
    if ((hasTo || hasColumns) && !request.hasCopy) return UsageError(kHelp, Tr("--to and --columns go with --copy"));
    if (const int usage = ReadAssignments(positionals, request)) return usage;

    const bool hasGroup = request.hasGroup, hasChannel = request.hasChannel;
    // --group is bounded by kGroupCount, --channel and --copy by kChannelCount.
    const int highest = hasGroup ? static_cast<int>(kGroupCount) : static_cast<int>(kChannelCount);
    const std::string& indexArg = hasChannel ? channelArg : hasGroup ? groupArg : copyArg;
    const auto index = ParseIndex(indexArg, highest);
    if (!index) {
        return UsageError(kHelp, hasGroup     ? Tr("--group must be 1 to 10")
                                 : hasChannel ? Tr("--channel must be 1 to 200")
                                              : Tr("--copy must be 1 to 200"));
    }
    request.index = *index;
    // Filled even when no copy is asked for; for --copy, ParseColumns clears it again if --columns
    // is given.
    request.flags.fill(1);
    if (request.hasCopy) {
        if (!hasTo) return UsageError(kHelp, Tr("--copy needs --to"));
        const auto dest = ParseIndex(toArg, static_cast<int>(kChannelCount));
        if (!dest) return UsageError(kHelp, Tr("--to must be 1 to 200"));
        if (*dest == *index) return UsageError(kHelp, Tr("a channel is not copied onto itself"));
        request.dest = *dest;
        std::string bad;
        // ParseColumns runs only when --columns was given; otherwise the copy keeps every column
        // group.
        if (hasColumns && !ParseColumns(columnsArg, request.flags, bad))
            return UsageError(kHelp, Fill(Tr("unknown column group %1"), {QuotedValue(bad)}));
    }
    return 0;
}

// The edit on the document: each assignment by the editor's rules, or the
// copy. Returns the exit code of a refusal, 0 when all was taken; a value
// kept otherwise than given is a note.
int ApplyRequest(const EditRequest& request, RadioData& data, std::vector<std::string>& notes) {
    // Assignments run in order on the in-memory document only; a refusal returns before the image
    // is written back, and RunEdit then writes nothing.
    ScriptPrompter prompter;
    if (request.hasChannel) {
        const int channel = request.index - 1;
        const std::string where = Fill(Tr("channel %1"), {std::to_string(request.index)});
        for (const Assignment& a : request.assignments) {
            // Each cell sees the state left by the assignments before it, so a Receive change
            // followed by a Transmit change applies to the new receive frequency.
            const EditResult r = AssignCell(data, channel, a.column, a.text, prompter);
            if (!r.accepted) return Refused(where, a, r);
            if (!r.kept.empty()) notes.push_back(Fill(Tr("%1 %2: %3 kept as %4"), {where, a.name, a.text, r.kept}));
        }
        // The editor's state goes into the image once, after every assignment was accepted.
        StoreAllToImage(data);
    } else if (request.hasGroup) {
        const int group = request.index - 1;
        const std::string where = Fill(Tr("group %1"), {std::to_string(request.index)});
        // The allocation works on its own copy of the group layout; `data` changes only when Apply
        // runs.
        ChannelAllocation allocation(data);
        for (const Assignment& a : request.assignments) {
            const EditResult r = AssignGroup(allocation, group, a.name, a.text);
            if (!r.accepted) return Refused(where, a, r);
            if (!r.kept.empty()) notes.push_back(Fill(Tr("%1 %2: %3 kept as %4"), {where, a.name, a.text, r.kept}));
        }
        // Apply runs only after all group assignments were accepted, and its questions are
        // answered yes by the prompter.
        allocation.Apply(data, prompter);
    } else {
        // The 1-based indexes of the command line become 0-based here.
        CopyChannel(data, request.index - 1, request.dest - 1, request.flags);
        StoreAllToImage(data);
    }
    return 0;
}

}  // namespace

// The order keeps the file untouched on every failure: parse, load, the read-only check on the
// target, the edit in memory, and only then the write.
int RunEdit(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    EditRequest request;
    if (const int usage = ReadRequest(argc, argv, request)) return usage;

    const std::string target = request.output.empty() ? request.file : request.output;
    RadioData data;
    if (!LoadDocument(request.file, data)) return 1;
    // Checked before the edit so that a read-only target fails before any work is done.
    if (IsReadOnlyFile(target)) {
        PrintMessage(kMsgReadOnly, target);
        return 1;
    }
    // Kept for comparison, to see whether the edit changed anything.
    const RadioImage original = data.image;
    std::vector<std::string> notes;
    // A refusal returns here, before any write.
    if (const int refused = ApplyRequest(request, data, notes)) return refused;

    std::string text;
    for (const std::string& note : notes) text += note + "\n";
    // Nothing changed and nowhere else to write: the file stays as it is.
    if (request.output.empty() && data.image == original) return EmitOutput(text, {});
    const FileResult result = WriteDataFile(target, data.image, data.txOffset);
    if (!result.Ok()) {
        PrintMessage(result.messageId, result.insert);
        return 1;
    }
    // The notes are printed after the write; when stdout fails the result is exit 3, and the file
    // stands.
    return PrintAfterWriting(text, target);
}

}  // namespace tq47::cli
