// tq47 info: the radio's identification, band and groups.
#include <cstdio>
#include <string>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/text.h"
#include "core/base/translation.h"
#include "core/editor/cell_text.h"
#include "core/image/channel_table.h"
#include "core/image/data_file.h"
#include "core/settings/option_block.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 info [-o OUT] FILE.tqd",
    {
        N_("Shows what the header panel shows (serial number, band, product type,\n"
           "firmware version), the option unit, the channel step, the TX offset, the\n"
           "ten groups with their channel counts and tags, and the channels left.\n"),
        N_("  -o, --output OUT  write to OUT (whole or not at all) instead of stdout\n")
    },
};
// clang-format on

// The option unit as the Option settings' Sub CPU list shows it.
std::string SubCpuText(int type, std::uint32_t firmware) {
    // Looks up the option type's entry in the firmware's Sub CPU list and drops the trailing
    // spaces of the list text.
    return std::string(TrimRight(ItemText(SubCpuList(firmware), SubCpuIndex(type, firmware))));
}

}  // namespace

// Builds the summary text from the loaded data file and writes it with EmitOutput, to `output` or
// stdout.
int RunInfo(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string file, output;
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;

    RadioData data;
    if (!LoadDocument(file, data)) return 1;

    std::string text = "Serial No: " + data.identification.serial + "\n";
    text += "Freq Band: " + BandText(data.hardware) + "\n";
    text += "ProductType: TR-640\n";
    text += "FW Version: " + FirmwareText(data.identification.firmware) + "\n";
    text += "Option Unit: " + SubCpuText(data.option.type, data.identification.firmware) + "\n";
    text += std::string("Channel Step: ") + StepSetName(data.hardware.channelStepSet) + "\n";
    text += "TX Offset: " + TxOffsetText(data.txOffset) + "\n";
    // Groups are listed from 1, one line each, for all kGroupCount groups.
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto& group = data.channels.groups[g];
        char counts[40];
        // The widths keep the columns aligned. Group 1 with 16 channels gives "Group  1:  16
        // channels  ", which fits well within the 40-byte buffer.
        std::snprintf(counts, sizeof counts, "Group %2d: %3d channels  ", static_cast<int>(g + 1), group.count);
        // The tag is shown padded inside brackets, so a short or empty tag still shows its full
        // width.
        text += counts + ("TAG [" + PaddedTag(group.tag) + "]\n");
    }
    text += "Channels Left: " + std::to_string(data.channels.ChannelsLeft()) + "\n";
    return EmitOutput(text, output, {file});
}

}  // namespace tq47::cli
