#include "cli/common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/string_table.h"
#include "core/image/data_file.h"

namespace tq47::cli {

int UsageError(const VerbHelp& help, const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "tq47: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: %s\n", help.usage);
    return 2;
}

bool WantsHelp(int argc, char** argv, const VerbHelp& help) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("usage: %s\n\n%s", help.usage, help.help);
            return true;
        }
    }
    return false;
}

void PrintMessage(int stringId, const std::string& insert) { PrintError(PlainText(FormatString(stringId, insert))); }

void PrintError(const std::string& text) { std::fprintf(stderr, "tq47: %s\n", text.c_str()); }

bool LoadDocument(const std::string& path, RadioData& data) {
    if (const int message = FileCheckMessage(CheckFileSize(path, kDataFileSize))) {
        // A message that does not name the file (the wrong size) is given
        // its name in front: diff reads two files.
        if (StringText(message).find("%1") == std::string::npos)
            PrintError(path + ": " + PlainText(StringText(message)));
        else
            PrintMessage(message, path);
        return false;
    }
    ResetImage(data);
    const FileResult result = ReadDataFile(path, data.image, data.txOffset);
    if (!result.Ok()) {
        PrintMessage(result.messageId, result.insert);
        return false;
    }
    data.fileLoaded = true;
    data.uploaded = false;
    LoadAllFromImage(data);
    SelectGroup(data, 0);
    return true;
}

namespace {

// The text on stdout; 0, or errno of the failing write.
int WriteStdout(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return errno ? errno : EIO;
    }
    return 0;
}

}  // namespace

int CheckOutput(const std::string& path, const std::vector<std::string>& inputs) {
    if (path.empty() || path == "-") return 0;
    if (const FileResult check = CheckOutputTarget(path, inputs); !check.Ok()) {
        PrintMessage(check.messageId, check.insert);
        return 1;
    }
    return 0;
}

int EmitOutput(const std::string& text, const std::string& path, const std::vector<std::string>& inputs) {
    if (path.empty() || path == "-") {
        if (const int error = WriteStdout(text)) {
            PrintError(std::string("cannot write output: ") + std::strerror(error));
            return 1;
        }
        return 0;
    }
    if (const int refused = CheckOutput(path, inputs)) return refused;
    if (const int error = WriteFileAtomically(path, text.data(), text.size())) {
        PrintError("cannot write " + path + ": " + std::strerror(error));
        return 1;
    }
    return 0;
}

int PrintAfterWriting(const std::string& text, const std::string& written) {
    // Whatever the verb printed before is flushed here too.
    const int error = std::ferror(stdout) ? EIO : WriteStdout(text);
    if (error == 0) return 0;
    PrintError(written + " was written, but the report could not be printed: " + std::strerror(error));
    return kExitWrittenNotPrinted;
}

int TakeFileAndOutput(Args& args, const VerbHelp& help, std::string& file, std::string& output) {
    bool missing = false;
    if (!args.Value("--output", output, missing)) args.Value("-o", output, missing);
    if (missing) return UsageError(help, "an option needs a value");
    std::vector<std::string> files;
    std::string unknown;
    if (!args.Positionals(files, unknown)) return UsageError(help, "unknown option " + unknown);
    if (files.size() != 1) return UsageError(help);
    file = files[0];
    return 0;
}

bool Args::Value(const std::string& name, std::string& value, bool& missing) {
    for (std::size_t i = 0; i < args_.size() && args_[i] != "--"; ++i) {
        if (args_[i] == name) {
            if (i + 1 >= args_.size()) {
                missing = true;
                args_.erase(args_.begin() + static_cast<long>(i));
                return false;
            }
            value = args_[i + 1];
            args_.erase(args_.begin() + static_cast<long>(i), args_.begin() + static_cast<long>(i) + 2);
            return true;
        }
        if (args_[i].rfind(name + "=", 0) == 0) {
            value = args_[i].substr(name.size() + 1);
            args_.erase(args_.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool Args::Flag(const std::string& name) {
    for (std::size_t i = 0; i < args_.size() && args_[i] != "--"; ++i) {
        if (args_[i] == name) {
            args_.erase(args_.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool Args::Positionals(std::vector<std::string>& out, std::string& unknown) const {
    bool onlyPositionals = false;
    for (const auto& a : args_) {
        if (!onlyPositionals && a == "--") {
            onlyPositionals = true;
            continue;
        }
        if (!onlyPositionals && a.size() > 1 && a[0] == '-') {
            unknown = a;
            return false;
        }
        out.push_back(a);
    }
    return true;
}

}  // namespace tq47::cli
