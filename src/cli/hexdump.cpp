// tq47 hexdump: the radio image, 16 bytes a row, labelled with the radio
// addresses the bytes occupy (block 0 at 0, the rest from 0x1DC00).
#include <cstdio>
#include <string>

#include "cli/common.h"
#include "cli/verbs.h"
#include "core/base/translation.h"
#include "core/image/memory_map.h"

namespace tq47::cli {
namespace {

// clang-format off
const VerbHelp kHelp = {
    "tq47 hexdump [-o OUT] FILE.tqd",
    {
        N_("Prints the 7296-byte radio image as rows of 16 bytes, each row labelled\n"
           "with the radio memory address of its first byte (\"%05xh\"): block 0 at\n"
           "address 0, blocks 1 to 56 from address 1dc00h on.\n"),
        N_("  -o, --output OUT  write to OUT (whole or not at all) instead of stdout\n")
    },
};
// clang-format on

}  // namespace

int RunHexdump(int argc, char** argv) {
    if (WantsHelp(argc, argv, kHelp)) return 0;
    Args args(argc, argv);
    std::string file, output;
    if (const int usage = TakeFileAndOutput(args, kHelp, file, output)) return usage;

    // Loading only decodes: the image stays the bytes of the file.
    RadioData data;
    if (!LoadDocument(file, data)) return 1;
    const RadioImage& image = data.image;

    std::string text;
    text.reserve(kImageSize / 16 * 56);
    char buf[8];
    for (std::size_t row = 0; row < kImageSize; row += 16) {
        std::snprintf(buf, sizeof buf, "%05xh", static_cast<unsigned>(RadioAddress(row)));
        text += buf;
        for (std::size_t i = 0; i < 16; ++i) {
            std::snprintf(buf, sizeof buf, " %02x", image[row + i]);
            text += buf;
        }
        text += '\n';
    }
    return EmitOutput(text, output, {file});
}

}  // namespace tq47::cli
