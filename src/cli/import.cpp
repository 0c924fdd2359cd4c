// tq47 import: a channel list (CHIRP CSV, or tq47's own channel CSV) into a
// data file, every value by the channel editor's rules. All or nothing.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/editor/channel_script.h"
#include "core/image/data_file.h"
#include "core/interchange/channel_csv.h"
#include "core/interchange/json_document.h"
#include "core/interchange/text_file.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 import FILE.tqd CHANNELS.csv [--group G] [--skip-refused] [-o OUT.tqd]\n"
    "       tq47 import DOC.json -o FILE.tqd",
    {
        N_("Reads a channel list into a data file, or a whole document written by\n"
           "'tq47 export --format json' into a new data file.\n"),
        N_("CHANNELS.csv is a CHIRP CSV file (recognised by its header; columns are\n"
           "found by name, so older exports without RxDtcsCode, CrossMode or Power\n"
           "do too) or the CSV of 'tq47 channels --format csv'. Lines starting with\n"
           "'#' and a UTF-8 byte order mark are skipped. Each row goes into the\n"
           "channel its Location (Chn) names; with --group G the rows fill group G's\n"
           "channels in order instead, and the group grows into the channels no\n"
           "group holds when it is the last group with channels.\n"),
        N_("Every value is set as typing or pasting it into the grid would: the\n"
           "frequency snapped to the channel step, the name upper-cased and cut to\n"
           "8 of the radio's characters, a tone not in the radio's table taken as\n"
           "the nearest one. Power is watts (2.5 W and more is the high level H,\n"
           "less the low L; 5.0W and 1.0W as export writes them) or High or Low.\n"
           "TStep sets the channel's step where the radio has that step and it holds\n"
           "the frequency, else the nearest step that does. Each value stored other\n"
           "than the file says is listed. A row the radio cannot hold (out of band,\n"
           "AM or WFM, reversed DCS polarity, CTCSS one way and DCS the other, a\n"
           "frequency the synthesizer cannot reach) is refused, and so is a second\n"
           "row for a channel (both lines named). Every row is checked and every\n"
           "refusal listed; then nothing is imported unless --skip-refused is given.\n"
           "A header naming a column twice refuses the file.\n"),
        N_("  --group G         fill group G (1 to 10) in order\n"
           "  --skip-refused    leave refused rows out instead of refusing the list\n"
           "  -o, --output OUT  write OUT instead of changing FILE.tqd\n"),
        N_("A JSON document (a UTF-8 byte order mark first is skipped) gives its\n"
           "image rows and TX offset bytes back as they are: any data file comes back\n"
           "byte for byte. A value a person changed in its readable parts (a setting,\n"
           "a group's Count, Tag or Scan, a channel's column) goes in through its\n"
           "dialog or the grid's rules, and each value stored other than written (a\n"
           "clamped Beep Level, a snapped frequency, a tag in capitals) is listed:\n"
           "  settings.Power Saving/Beep Level: '999' stored as '32'\n"
           "Spaces around a column's value do not count ('67.0' is the Dec column's\n"
           "' 67.0'). A Receive or Transmit frequency outside the radio's band is\n"
           "refused, as a CSV row's is; so is a change of Hardware/Freq Band (a band\n"
           "change starts a new document: make it in the Hardware dialog or with\n"
           "tq47 settings).\n"
           "A malformed file, or a value refused, is named by its key's path\n"
           "(channels[4].Receive), a value in the message cut to 80 characters with\n"
           "control characters as \\xNN, and nothing is written.\n"),
        N_("Exit 0 when imported, 1 when a row is refused (without --skip-refused) or\n"
           "a file cannot be read or written: nothing is written then; 2 for bad usage;\n"
           "3 when the file was written but the notes and the count could not be\n"
           "printed (a full disk, a closed pipe).\n")
    },
};
// clang-format on

class QuietPrompter : public Prompter {
public:
    // Messages become warnings printed through PrintError, so an import runs without a dialog.
    void Message(int stringId, const std::string& insert) override {
        PrintError(Fill(Tr("warning: %1"), {PlainText(FormatString(stringId, insert))}));
    }
    // Every question is answered yes, so importing never waits for the user.
    Answer Ask(int, const std::string&, Buttons) override { return Answer::kYes; }
    // No file is ever chosen.
    std::optional<std::string> ChooseFile(FileDialogKind) override { return std::nullopt; }
};

// Rebuilds a new data file from a JSON document. The file at `output` is written only after the
// whole document has been imported without an error.
int ImportDocument(const std::string& path, const std::string& output) {
    // The read is limited to kMaxJsonDocumentBytes.
    const TextFileResult file = ReadTextFile(path, kMaxJsonDocumentBytes);
    if (!file.Ok()) {
        PrintError(path + " " + file.error);
        return 1;
    }
    // A channel CSV given on its own gets a hint, instead of a JSON parse error.
    if (!LooksLikeJson(file.text)) {
        PrintError(Fill(Tr("%1: not a JSON document (a channel list goes with a data file: tq47 import FILE.tqd "
                           "LIST.csv)"),
                        {path}));
        return 1;
    }
    // Checked before parsing, so an output that cannot be saved is reported before any work is
    // done. Nothing has been written at this point.
    if (const FileResult check = CheckCanSave(output); !check.Ok()) {
        PrintMessage(check.messageId, check.insert);
        return 1;
    }
    // A fresh RadioData, so every value comes from the document itself.
    RadioData data;
    QuietPrompter prompter;
    const JsonImportResult result = ImportJsonDocument(file.text, data, prompter);
    if (!result.Ok()) {
        PrintError(path + ": " + result.error);
        return 1;
    }
    const FileResult written = WriteDataFile(output, data.image, data.txOffset);
    if (!written.Ok()) {
        PrintMessage(written.messageId, written.insert);
        return 1;
    }
    std::string notes;
    for (const std::string& note : result.notes) notes += note + "\n";
    // The notes are printed only after the data file has been written. PrintAfterWriting gives the
    // exit code.
    return PrintAfterWriting(notes, output);
}

}  // namespace

int RunImport(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string groupArg, output;
    bool missing = false;
    const bool hasGroup = args.Value("--group", groupArg, missing);
    // --output is looked for first, and -o only when --output is absent. A missing value after
    // either one sets `missing`.
    if (!args.Value("--output", output, missing)) args.Value("-o", output, missing);
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    const bool skipRefused = args.Flag("--skip-refused");
    std::vector<std::string> positionals;
    std::string unknown;
    if (!args.Positionals(positionals, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    // One positional means a JSON document. The CSV-only options are refused here, and -o is
    // required.
    if (positionals.size() == 1) {
        if (hasGroup || skipRefused) return UsageError(kHelp, Tr("--group and --skip-refused go with a channel list"));
        if (output.empty()) return UsageError(kHelp, Tr("a JSON document needs -o FILE.tqd"));
        return ImportDocument(positionals[0], output);
    }
    if (positionals.size() != 2) return UsageError(kHelp, Tr("give the data file and the channel list"));
    ImportOptions options;
    options.skipRefused = skipRefused;
    if (hasGroup) {
        // The group is given from 1 to kGroupCount and stored from 0, so "--group 3" selects index
        // 2.
        const auto g = ParseIndex(groupArg, static_cast<int>(kGroupCount));
        if (!g) return UsageError(kHelp, Tr("--group must be 1 to 10"));
        options.group = *g - 1;
    }
    const std::string& file = positionals[0];
    const std::string& listPath = positionals[1];
    // Without -o, the data file itself is overwritten.
    const std::string target = output.empty() ? file : output;

    RadioData data;
    // The document is loaded before the read-only check, so an unreadable file is reported first.
    if (!LoadDocument(file, data)) return 1;
    if (IsReadOnlyFile(target)) {
        PrintMessage(kMsgReadOnly, target);
        return 1;
    }
    const TextFileResult list = ReadTextFile(listPath, kMaxChannelCsvBytes);
    if (!list.Ok()) {
        PrintError(listPath + " " + list.error);
        return 1;
    }
    QuietPrompter prompter;
    // The rows change `data` in memory only. A non-empty `error` refuses the whole list, and
    // nothing is written.
    const ImportResult result = ImportChannelCsv(data, list.text, options, prompter);
    if (!result.error.empty()) {
        PrintError(listPath + ": " + result.error);
        return 1;
    }
    std::string notes;
    for (const std::string& line : ImportNoteLines(result)) notes += line + "\n";
    // When rows are refused and --skip-refused was not given, the notes naming each refusal go to
    // stdout. The count follows, and no file is written.
    if (!result.Applied()) {
        std::fputs(notes.c_str(), stdout);
        PrintError(Fill(Tr("%1: %2 row(s) refused; nothing imported (--skip-refused leaves them out)"),
                        {listPath, std::to_string(result.refusedRows)}));
        return 1;
    }
    const FileResult written = WriteDataFile(target, data.image, data.txOffset);
    if (!written.Ok()) {
        PrintMessage(written.messageId, written.insert);
        return 1;
    }
    // For example, 14 rows with 2 refused under --skip-refused gives "12 of 14 row(s) imported, 2
    // refused and left out".
    notes += Fill(Tr("%1 of %2 row(s) imported"), {std::to_string(result.imported), std::to_string(result.rows)});
    if (result.refusedRows) notes += Fill(Tr(", %1 refused and left out"), {std::to_string(result.refusedRows)});
    return PrintAfterWriting(notes + "\n", target);
}

}  // namespace tq47::cli
