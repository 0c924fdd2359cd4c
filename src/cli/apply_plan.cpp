// tq47 apply-plan: one plan into one radio's own document, keeping the
// radio's alignment and identity.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/image/data_file.h"
#include "core/interchange/apply_plan.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 apply-plan PLAN.tqd RADIO.tqd [-o OUT.tqd]",
    {
        N_("Takes the plan's groups, channels, tags, signalling and settings (and\n"
           "its TX offset) into RADIO.tqd, a radio's own document (what tq47 read\n"
           "wrote, or its backup). The radio keeps its identification and tuning\n"
           "block (serial number, segment table), option unit, market code,\n"
           "hardware parameters and alignment data. Every channel's frequencies are\n"
           "set as typing them would: the tuning bytes come from the radio's own\n"
           "segment table, or stay the radio's own where no segment holds them.\n"
           "A frequency the radio keeps otherwise is listed.\n"),
        N_("A plan made for another option unit is applied all the same, with a\n"
           "warning that names both units and then each channel column, group scan\n"
           "flag and setting that does not carry over (a signalling code the radio's\n"
           "unit shows otherwise, DUTY without 2Tone, QNS without TR-Trunk, a\n"
           "dialog the radio's unit does not have).\n"),
        N_("A dealer's loop: tq47 read, tq47 apply-plan, tq47 write, next radio.\n"),
        N_("  -o, --output OUT  write OUT instead of changing RADIO.tqd (not the plan\n"
           "                    nor RADIO.tqd itself)\n"),
        N_("Exit 0 when done, 1 when the plan does not fit the radio (another band)\n"
           "or a file cannot be read or written (nothing written), 2 for bad usage,\n"
           "3 when the document was written but its notes could not be printed.\n")
    },
};
// clang-format on

}  // namespace

// Checks run before any change so that a refusal leaves every file as it was: usage, then the
// output against the inputs, then both loads, then whether the target can be saved. Only after
// that does ApplyPlan change the in-memory radio document and the file get written.
int RunApplyPlan(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string output;
    bool missing = false;
    // --output is looked for first and -o only when it is absent; with both given, the -o left in
    // the arguments is reported by Positionals as an unknown option.
    if (!args.Value("--output", output, missing)) args.Value("-o", output, missing);
    if (missing) return UsageError(kHelp, Tr("an option needs a value"));
    std::vector<std::string> files;
    std::string unknown;
    if (!args.Positionals(files, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (files.size() != 2) return UsageError(kHelp, Tr("give the plan and the radio's document"));
    // Without -o the radio's own document is replaced by the result.
    const std::string target = output.empty() ? files[1] : output;
    // -o means "instead of changing RADIO.tqd": neither document it reads
    // is written over by it.
    if (!output.empty() && CheckOutput(output, files)) return 1;
    RadioData plan, radio;
    // The plan comes first, so a plan that cannot be read ends the run before the radio's document
    // is read; either failure has already printed its message.
    if (!LoadDocument(files[0], plan) || !LoadDocument(files[1], radio)) return 1;
    // Done before ApplyPlan so that a target that cannot be saved (read-only, for one) ends the
    // run with nothing written and no warnings printed.
    if (const FileResult check = CheckCanSave(target); !check.Ok()) {
        PrintMessage(check.messageId, check.insert);
        return 1;
    }
    // ApplyPlan writes into `radio` in place; `plan` is only read. Its error is shown after the
    // plan's path, since the plan is what does not fit.
    const PlanResult result = ApplyPlan(plan, radio);
    if (!result.Ok()) {
        PrintError(files[0] + ": " + result.error);
        return 1;
    }
    // Warnings go to stderr and never stop the write.
    for (const std::string& warning : result.warnings) PrintError(Fill(Tr("warning: %1"), {warning}));
    // The TX offset is written from `radio`, which ApplyPlan may have taken over from the plan.
    const FileResult written = WriteDataFile(target, radio.image, radio.txOffset);
    if (!written.Ok()) {
        PrintMessage(written.messageId, written.insert);
        return 1;
    }
    std::string notes;
    for (const std::string& note : result.notes) notes += note + "\n";
    // Notes print after the file stands; a failing stdout gives exit 3, not 1, because the
    // document was still written.
    return PrintAfterWriting(notes, target);
}

}  // namespace tq47::cli
