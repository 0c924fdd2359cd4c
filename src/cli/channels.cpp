// tq47 channels: every channel with the text of every grid column, exactly
// as the grid shows it, as a table, CSV or JSON.
#include <cstdlib>
#include <string>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/editor/channel_rows.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 channels [--format text|csv|json] [--group N] [-o OUT] FILE.tqd",
    {
        N_("Lists channels 1 to 200 with the text of every grid column as the grid\n"
           "shows it (no column hidden), the group the channel belongs to (1 to 10,\n"
           "empty when none) and whether it is programmed.\n"),
        N_("  --format text|csv|json  output form (default text: an aligned table)\n"
           "  --group N               only the channels of group N (1 to 10)\n"
           "  -o, --output OUT        write to OUT (whole or not at all) instead of stdout\n")
    },
};
// clang-format on

}  // namespace

int RunChannels(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string format = "text", group, output;
    bool missing = false;
    // --format keeps "text" when the option is absent; its value is checked only after the file
    // and output are taken.
    args.Value("--format", format, missing);
    args.Value("--group", group, missing);
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    std::string file;
    // Must come after --format and --group were taken out of the arguments, or Positionals would
    // report them as unknown options.
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;
    if (format != "text" && format != "csv" && format != "json")
        return UsageError(kHelp, Fill(Tr("unknown format %1"), {format}));
    // -1 asks ChannelRows for every channel; otherwise the 0-based group, so "--group 10" gives 9.
    int onlyGroup = -1;
    if (!group.empty()) {
        char* end = nullptr;
        const long g = std::strtol(group.c_str(), &end, 10);
        // The end-pointer test refuses trailing text: "3x" stops at 'x' and is a usage error, as
        // are 0 and 11.
        if (*end != '\0' || g < 1 || g > 10) return UsageError(kHelp, Tr("--group must be 1 to 10"));
        onlyGroup = static_cast<int>(g - 1);
    }

    RadioData data;
    if (!LoadDocument(file, data)) return 1;

    const auto rows = ChannelRows(data, onlyGroup);
    const auto header = ChannelRowHeader();
    // Every format gets the same header and rows, so the three outputs carry the same columns in
    // the same order.
    const std::string text = format == "csv"    ? RowsAsCsv(header, rows)
                             : format == "json" ? RowsAsJson(header, rows)
                                                : RowsAsTable(header, rows);
    // The document read is passed as an input so that -o cannot name it as the output.
    return EmitOutput(text, output, {file});
}

}  // namespace tq47::cli
