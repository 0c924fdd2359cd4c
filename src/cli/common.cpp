/*
 * Shared pieces of the verbs: placeholder filling and UTF-8 column counting for tables and
 * messages, the usage and help printout, loading a data file with its messages, and output that
 * goes to stdout or replaces a file whole. Args is a scanner that erases each option it takes, so
 * a verb calls Value and Flag for all its options first and Positionals last; whatever still
 * starts with '-' is then an unknown option. Loading runs size check, read, LoadAllFromImage in
 * that order, and output to a file is checked against the inputs before it is written.
 */
#include "cli/common.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/image/data_file.h"

namespace tq47::cli {

// Only "%" followed by 1 to 9 with a matching insert is replaced; anything else stays. For
// example, "%1 of %2" with {"a"} gives "a of %2", and "%0" or "%%" are kept as they are.
std::string Fill(std::string text, const std::vector<std::string>& inserts) {
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at)) {
        const char digit = text[at + 1];
        const std::size_t n = static_cast<std::size_t>(digit - '1');
        // The digit test runs first, so the wrapped value of `n` for a character below '1' is
        // never used.
        if (digit < '1' || digit > '9' || n >= inserts.size()) {
            ++at;
            continue;
        }
        text.replace(at, 2, inserts[n]);
        // The scan resumes after the inserted text, so a '%' inside an insert (a path, say) is not
        // read as a placeholder.
        at += inserts[n].size();
    }
    return text;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is two bytes and one
// column. Each character counts as one column, whatever glyph it has.
std::size_t DisplayWidth(const std::string& text) {
    std::size_t width = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    }
    return width;
}

std::string PadTo(std::string text, std::size_t width) {
    const std::size_t shown = DisplayWidth(text);
    // Text already as wide as `width`, or wider, is returned unchanged, never cut.
    if (shown < width) text.append(width - shown, ' ');
    return text;
}

std::string CutTo(const std::string& text, std::size_t width) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Stops at the lead byte of character width+1, so a multi-byte character is kept whole or
        // dropped whole. "héllo" with width 2: 'h' makes 1, 'é' makes 2, the lead 'l' at byte 3
        // meets the test and gives "hé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && shown++ == width) return text.substr(0, i);
    }
    return text;
}

namespace {

// "usage: tq47 ..." with the usage's further lines, indented under the
// first for the English "usage: ", indented under the translated word.
std::string UsageLines(const VerbHelp& help) {
    const std::string prefix = Tr("usage:") + " ";
    const std::string indent(DisplayWidth(prefix), ' ');
    std::string text = prefix;
    for (const char* c = help.usage; *c; ++c) {
        text += *c;
        if (*c == '\n') {
            // Further usage lines begin with seven spaces so they line up under the English
            // "usage: "; these spaces are dropped and the width of the translated prefix put in
            // their place.
            for (int skipped = 0; skipped < 7 && c[1] == ' '; ++skipped) ++c;
            text += indent;
        }
    }
    return text + "\n";
}

}  // namespace

// Always returns 2, the exit code for bad usage, so verbs can return its result directly.
int UsageError(const VerbHelp& help, const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "tq47: %s\n", problem.c_str());
    std::fputs(UsageLines(help).c_str(), stderr);
    return 2;
}

bool WantsHelp(int argc, char** argv, const VerbHelp& help) {
    // Only arguments before "--" are searched, so a file named "-h" can be passed after "--".
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::string text = UsageLines(help);
            // Each paragraph is translated on its own and set off by a blank line.
            for (const char* paragraph : help.help) text += "\n" + Tr(paragraph);
            std::fputs(text.c_str(), stdout);
            return true;
        }
    }
    return false;
}

void PrintMessage(int stringId, const std::string& insert) { PrintError(PlainText(FormatString(stringId, insert))); }

void PrintError(const std::string& text) { std::fprintf(stderr, "tq47: %s\n", text.c_str()); }

bool LoadDocument(const std::string& path, RadioData& data) {
    // A non-zero message means the size check failed, and the file is not opened for reading.
    if (const int message = FileCheckMessage(CheckFileSize(path, kDataFileSize))) {
        // A message that does not name the file (the wrong size) is given
        // its name in front: diff reads two files.
        if (StringText(message).find("%1") == std::string::npos)
            PrintError(path + ": " + PlainText(StringText(message)));
        else
            PrintMessage(message, path);
        return false;
    }
    // The image is reset before the read, so a failed read leaves no part of an earlier document
    // behind.
    ResetImage(data);
    const FileResult result = ReadDataFile(path, data.image, data.txOffset);
    if (!result.Ok()) {
        PrintMessage(result.messageId, result.insert);
        return false;
    }
    data.fileLoaded = true;
    data.uploaded = false;
    // The editor's state is built from the image only after the flags are set; group 0 is then
    // selected, as when a file is opened.
    LoadAllFromImage(data);
    SelectGroup(data, 0);
    return true;
}

namespace {

// The text on stdout; 0, or errno of the failing write.
int WriteStdout(const std::string& text) {
    // errno is cleared first, so a short write that sets no errno is reported as EIO and not as a
    // stale error.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return errno ? errno : EIO;
    }
    return 0;
}

}  // namespace

int CheckOutput(const std::string& path, const std::vector<std::string>& inputs) {
    // Standard output is always accepted.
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
            PrintError(Fill(Tr("cannot write output: %1"), {std::strerror(error)}));
            return 1;
        }
        return 0;
    }
    // Checked again here, so a verb that never called CheckOutput still cannot write over one of
    // its inputs.
    if (const int refused = CheckOutput(path, inputs)) return refused;
    if (const int error = WriteFileAtomically(path, text.data(), text.size())) {
        PrintError(Fill(Tr("cannot write %1: %2"), {path, std::strerror(error)}));
        return 1;
    }
    return 0;
}

int PrintAfterWriting(const std::string& text, const std::string& written) {
    // Whatever the verb printed before is flushed here too.
    const int error = std::ferror(stdout) ? EIO : WriteStdout(text);
    if (error == 0) return 0;
    PrintError(Fill(Tr("%1 was written, but the report could not be printed: %2"), {written, std::strerror(error)}));
    return kExitWrittenNotPrinted;
}

int TakeFileAndOutput(Args& args, const VerbHelp& help, std::string& file, std::string& output) {
    bool missing = false;
    if (!args.Value("--output", output, missing)) args.Value("-o", output, missing);
    if (missing) return UsageError(help, Tr("an option needs a value"));
    std::vector<std::string> files;
    std::string unknown;
    if (!args.Positionals(files, unknown)) return UsageError(help, Fill(Tr("unknown option %1"), {unknown}));
    // A wrong number of files gets the usage alone, with no problem line.
    if (files.size() != 1) return UsageError(help);
    file = files[0];
    return 0;
}

bool Args::Value(const std::string& name, std::string& value, bool& missing) {
    // Only the first occurrence before "--" is taken; a repeated option stays in the arguments and
    // Positionals later reports it as unknown.
    for (std::size_t i = 0; i < args_.size() && args_[i] != "--"; ++i) {
        if (args_[i] == name) {
            // A name at the very end has no value: it is erased, `missing` is set and false
            // returned, so the caller gives a usage error and does not read the name as a
            // positional.
            if (i + 1 >= args_.size()) {
                missing = true;
                args_.erase(args_.begin() + static_cast<long>(i));
                return false;
            }
            // The next word is taken whatever it is, so "--format --group" makes "--group" the
            // format.
            value = args_[i + 1];
            args_.erase(args_.begin() + static_cast<long>(i), args_.begin() + static_cast<long>(i) + 2);
            return true;
        }
        // The "name=value" form is a prefix test; "--format=" gives an empty value, which counts
        // as given.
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
        // A lone "-" is a positional (stdout or stdin by convention), not an option. Only the
        // first "--" is dropped; a second one after it is kept as a positional.
        if (!onlyPositionals && a.size() > 1 && a[0] == '-') {
            unknown = a;
            return false;
        }
        out.push_back(a);
    }
    return true;
}

}  // namespace tq47::cli
