// tq47 info: the radio's identification, band and groups.
#include <cstdio>
#include <string>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/editor/cell_text.h"
#include "core/settings/option_block.h"

namespace tq47::cli {
namespace {

const VerbHelp kHelp = {
    "tq47 info [-o OUT] FILE.tqd",
    "Shows what the header panel shows (serial number, band, product type,\n"
    "firmware version), the option unit, the channel step, the TX offset, the\n"
    "ten groups with their channel counts and tags, and the channels left.\n\n"
    "  -o, --output OUT  write to OUT (whole or not at all) instead of stdout\n",
};

// The option unit as the Option settings' Sub CPU list shows it.
std::string SubCpuText(int type, std::uint32_t firmware) {
    std::string text = ItemText(SubCpuList(firmware), SubCpuIndex(type, firmware));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

int RunInfo(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string file, output;
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;

    RadioData data;
    if (!LoadDocument(file, data)) return 1;

    std::string text;
    char line[160];
    const auto add = [&](const char* fmt, auto... values) {
        std::snprintf(line, sizeof line, fmt, values...);
        text += line;
    };
    add("Serial No: %s\n", data.identification.serial.c_str());
    add("Freq Band: %s\n", BandText(data.hardware).c_str());
    add("ProductType: %s\n", "TR-640");
    add("FW Version: %s\n", FirmwareText(data.identification.firmware).c_str());
    add("Option Unit: %s\n", SubCpuText(data.option.type, data.identification.firmware).c_str());
    add("Channel Step: %s\n", StepSetName(data.hardware.channelStepSet));
    add("TX Offset: %.5f MHz\n", data.txOffset);
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const auto& group = data.channels.groups[g];
        add("Group %2d: %3d channels  TAG [%-8.8s]\n", static_cast<int>(g + 1), group.count, group.tag.c_str());
    }
    add("Channels Left: %d\n", data.channels.ChannelsLeft());
    return EmitOutput(text, output);
}

}  // namespace tq47::cli
