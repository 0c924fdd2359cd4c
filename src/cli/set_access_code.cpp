// tq47 set-access-code: a new maintenance access code in TQ47Win.ini.
#include <cstdio>

#include "cli/access_code_input.h"
#include "cli/common.h"
#include "cli/verbs.h"
#include "core/app/access_code.h"
#include "core/app/ini_file.h"
#include "core/base/translation.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 set-access-code [--default]",
    {
        N_("Asks twice for a new maintenance access code and keeps a salted hash of\n"
           "it (never the code) in TQ47Win.ini in the working directory, where\n"
           "tq47win and 'tq47 read/write --maintenance' started there look for it.\n"
           "The code is not shown while it is typed on a terminal; from a pipe it is\n"
           "read line by line. Capitals count as lowercase, as in the Password dialog.\n"),
        N_("  --default  go back to the dealers' standard access code\n"),
        N_("Exit 0 when the code was changed, 1 otherwise.\n")
    },
};
// clang-format on

}  // namespace

// Options are parsed and checked before anything is read, and TQ47Win.ini is changed only in
// memory until the single Flush at the end, so every failure on the way returns 1 and leaves the
// file on disk as it was.
int RunSetAccessCode(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    const bool backToDefault = args.Flag("--default");
    std::vector<std::string> rest;
    std::string unknown;
    // Positionals fails on an option it does not know and names it in `unknown`; any positional
    // left in `rest` is bad usage too, since this verb takes no file.
    if (!args.Positionals(rest, unknown)) return UsageError(kHelp, Fill(Tr("unknown option %1"), {unknown}));
    if (!rest.empty()) return UsageError(kHelp);

    IniFile settings(kSettingsFileName);
    // A settings file that cannot be loaded ends the verb before any code is asked for.
    if (!settings.Loaded()) {
        PrintError(Fill(Tr("cannot read %1"), {kSettingsFileName}));
        return 1;
    }
    // --default removes the stored entry instead of storing a hash of some standard code.
    if (backToDefault) {
        const auto& key = settings_key::AccessCode();
        settings.Remove(key.section, key.key);
    } else {
        const auto code = ReadSecret(Tr("New access code: "));
        // End of input (no value) and an empty line both count as no code given.
        if (!code || code->empty()) {
            PrintError(Tr("no access code given; nothing changed"));
            return 1;
        }
        const auto again = ReadSecret(Tr("Repeat it: "));
        // Both entries are compared lowercased, so "Abc" then "aBC" match; the first entry as
        // typed is what SetAccessCode receives.
        if (!again || LowercaseInput(*again) != LowercaseInput(*code)) {
            PrintError(Tr("the two entries differ; nothing changed"));
            return 1;
        }
        if (!SetAccessCode(settings, *code)) {
            PrintError(Tr("could not hash the access code; nothing changed"));
            return 1;
        }
    }
    // Only here is the file written; every earlier return left it untouched.
    if (!settings.Flush()) {
        PrintError(Fill(Tr("cannot write %1; nothing changed"), {kSettingsFileName}));
        return 1;
    }
    std::printf("%s\n",
                Fill(backToDefault ? Tr("Standard access code restored in %1") : Tr("Access code changed in %1"),
                     {kSettingsFileName})
                    .c_str());
    return 0;
}

}  // namespace tq47::cli
