// tq47 diff: what differs between two data files, by channel and field.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/interchange/compare.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 diff A.tqd B.tqd",
    {
        N_("Names every difference between two data files as verify does, one line\n"
           "'where: value in A -> value in B': identification, hardware, groups,\n"
           "each channel's fields by name, the settings, the TX offset, and bits no\n"
           "field declares by their address. Fields that share a byte are each named.\n"),
        N_("Exit 0 when the files are the same, 1 when they differ, 2 when a file\n"
           "cannot be read or for bad usage.\n")
    },
};
// clang-format on

}  // namespace

// Exit 1 means "differ" here, so the verb returns 2 for every failure, unlike the verbs that
// return 1.
int RunDiff(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::vector<std::string> files;
    std::string unknown;
    if (!args.Positionals(files, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (files.size() != 2) return UsageError(kHelp, Tr("give two data files"));
    RadioData a, b;
    // Both files are loaded before comparing; LoadDocument names the path of a wrong-size file,
    // since two files are read.
    if (!LoadDocument(files[0], a) || !LoadDocument(files[1], b)) return 2;
    const std::vector<Difference> differences = CompareDocuments(a, b);
    std::string text;
    // One line per difference, in the order CompareDocuments gives them.
    for (const Difference& d : differences) text += DifferenceLine(d) + "\n";
    // An empty path means stdout; a failed write is an error (2), not a difference.
    if (EmitOutput(text, {}) != 0) return 2;
    return differences.empty() ? 0 : 1;
}

}  // namespace tq47::cli
