// tq47 in the user's language: its own help, usage errors, notes and status
// lines follow --lang or the environment, while what scripts read (JSON,
// CSV, the fleet's log) stays byte for byte the English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/document/radio_data.h"
#include "support/child_process.h"
#include "support/documents.h"
#include "support/run_process.h"
#include "tq47_process.h"

namespace tq47 {
namespace {

using test::ProcessResult;
using test::TempDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An environment variable set for the life of the object (the child
// processes inherit it), then put back as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The three ways a language is chosen: the option (anywhere on the line)
// and the environment as gettext reads it.
struct Way {
    const char* name;
    std::vector<std::string> option;  // put in front of the arguments
    const char* language;             // LANGUAGE, or null
    bool german;
};
const Way kWays[] = {
    {"--lang de", {"--lang", "de"}, nullptr, true},
    {"--lang=es", {"--lang=es"}, nullptr, false},
    {"LANGUAGE=de", {}, "de", true},
};

ProcessResult InLanguage(const Way& way, std::vector<std::string> args, std::vector<std::string> prefix = {}) {
    const ScopedEnv language("LANGUAGE", way.language);
    args.insert(args.begin(), way.option.begin(), way.option.end());
    args.insert(args.begin(), TQ47_BIN);
    args.insert(args.begin(), prefix.begin(), prefix.end());
    return test::RunProcess(args);
}

ProcessResult English(std::vector<std::string> args, std::vector<std::string> prefix = {}) {
    const ScopedEnv language("LANGUAGE", nullptr);
    args.insert(args.begin(), TQ47_BIN);
    args.insert(args.begin(), prefix.begin(), prefix.end());
    return test::RunProcess(args);
}

std::string Document(const TempDir& dir) {
    RadioData data = test::RadioDocument(20);
    data.channels.groups[0].count = 10;
    data.channels.groups[1].count = 10;
    StoreAllToImage(data);
    return test::SaveDocument(dir, "plan.tqd", data);
}

TEST(CliLanguage, HelpUsageErrorsAndNotesFollowTheChosenLanguage) {
    TempDir dir;
    const std::string file = Document(dir);
    test::WriteFileBytes(dir / "%2 %1.tqd", "");
    test::WriteFileBytes(dir / "list.csv",
                         "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                         "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power\n2,B,127.5,,,,,,,,,,FM,,,\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        bool onStdout;
        std::string german, spanish;
    };
    // clang-format off
    const Case cases[] = {
        // The verb list: each summary translated, the verb names as they are.
        {{"--help"}, 0, true,
         "Befehle:\n  new                ein neues Dokument schreiben\n",
         "órdenes:\n  new                escribir un documento nuevo\n"},
        // A verb's help: the usage line as syntax, every paragraph translated,
        // the option names and their column kept.
        {{"read", "--help"}, 0, true,
         "Aufruf: tq47 read --port DEVICE [--maintenance] [--force] OUT.tqd\n\nLiest den Speicher des Funkgeräts",
         "uso: tq47 read --port DEVICE [--maintenance] [--force] OUT.tqd\n\nLee la memoria de la radio"},
        {{"write", "--help"}, 0, true,
         "  --force        eine solche Datei trotzdem schreiben\n"
         "  --no-backup    vorher nicht lesen; ein anderes Funkgerät wird trotzdem\n",
         "  --force        escribir igualmente un archivo así\n"
         "  --no-backup    sin lectura previa; otra radio se sigue rechazando cuando\n"},
        // Further usage lines stay under the first, whatever the word's width.
        {{"edit", "--help"}, 0, true,
         "Aufruf: tq47 edit FILE.tqd [-o OUT.tqd] --channel N COLUMN=TEXT [COLUMN=TEXT ...]\n"
         "        tq47 edit FILE.tqd [-o OUT.tqd] --group G",
         "uso: tq47 edit FILE.tqd [-o OUT.tqd] --channel N COLUMN=TEXT [COLUMN=TEXT ...]\n"
         "     tq47 edit FILE.tqd [-o OUT.tqd] --group G"},
        // Usage errors: the problem, then the usage.
        {{"new", "--band", "hf", dir / "x.tqd"}, 2, false,
         "tq47: --band muss vhf oder uhf sein\nAufruf: tq47 new ",
         "tq47: --band debe ser vhf o uhf\nuso: tq47 new "},
        {{"channels", "--format", "xml", file}, 2, false,
         "tq47: unbekanntes Format xml\nAufruf: tq47 channels",
         "tq47: formato desconocido xml\nuso: tq47 channels"},
        {{"frobnicate"}, 2, false,
         "tq47: unbekannter Befehl 'frobnicate'\nAufruf: tq47 <Befehl> [Optionen] ...",
         "tq47: orden desconocida 'frobnicate'\nuso: tq47 <orden> [opciones] ..."},
        // What an edit did: the note, with the column's name as the grid has it.
        {{"edit", file, "-o", dir / "out.tqd", "--channel", "2", "Receive=150.0031"}, 0, true,
         "Kanal 2 Receive: 150.0031 behalten als 150.00500\n",
         "canal 2 Receive: 150.0031 guardado como 150.00500\n"},
        // What differs, by place: the channel's word translated, the field's
        // name (a key of the memory map) as it is.
        {{"diff", file, dir / "out.tqd"}, 1, true,
         "Kanal 2 receive: 150.00000 -> 150.00500\n",
         "canal 2 receive: 150.00000 -> 150.00500\n"},
        // A name that looks like a placeholder is shown as it is.
        {{"new", dir / "%2 %1.tqd"}, 1, false,
         "tq47: " + dir / "%2 %1.tqd" + " existiert; mit --force wird es ersetzt\n",
         "tq47: " + dir / "%2 %1.tqd" + " ya existe; use --force para reemplazarlo\n"},
        // An import's refusal: the words translated, the file's column and value kept.
        {{"import", file, dir / "list.csv"}, 1, true,
         "Zeile 2, Kanal 2: abgelehnt: Frequency '127.5': außerhalb des Frequenzbereichs des Funkgeräts (VHF ",
         "línea 2, canal 2: rechazada: Frequency '127.5': fuera de la banda de la radio (VHF "},
        {{"edit", file, "--channel", "2", "Tag=a!b"}, 1, false,
         "tq47: Kanal 2 TAG: 'a!b' abgelehnt: enthält Zeichen, die das Funkgerät nicht anzeigen kann\n",
         "tq47: canal 2 TAG: 'a!b' rechazado: contiene caracteres que el equipo no puede mostrar\n"},
    };
    // clang-format on
    for (const Way& way : kWays) {
        for (const Case& c : cases) {
            const ProcessResult r = InLanguage(way, c.args);
            const std::string& shown = c.onStdout ? r.out : r.err;
            const std::string& expected = way.german ? c.german : c.spanish;
            EXPECT_EQ(r.exitCode, c.exitCode) << way.name << " " << c.args[0] << "\n" << r.err;
            EXPECT_TRUE(Contains(shown, expected)) << way.name << " " << c.args[0] << "\n" << shown;
            // The English of these texts is gone (the usage's syntax aside).
            EXPECT_FALSE(Contains(r.out + r.err, "usage:")) << way.name << " " << c.args[0];
        }
    }
}

TEST(CliLanguage, JsonAndCsvOutputIsTheEnglishByteForByte) {
    TempDir dir;
    const std::string file = Document(dir);
    ASSERT_EQ(English({"edit", file, "--channel", "3", "Tag=depot"}).exitCode, 0);
    const std::vector<std::vector<std::string>> runs = {
        {"channels", "--format", "json", file},
        {"channels", "--format", "csv", "--group", "2", file},
        {"settings", file, "--format", "json"},
        {"export", "--format", "chirp-csv", file},
        {"export", "--format=json", file},
        // A failing run's message stays English too: a script reads it.
        {"channels", "--format", "json", dir / "missing.tqd"},
    };
    for (const auto& args : runs) {
        const ProcessResult english = English(args);
        ASSERT_FALSE(english.out.empty() && english.err.empty()) << args[0];
        for (const Way& way : kWays) {
            const ProcessResult r = InLanguage(way, args);
            EXPECT_EQ(r.exitCode, english.exitCode) << way.name << " " << args[0] << " " << args[1];
            EXPECT_EQ(r.out, english.out) << way.name << " " << args[0] << " " << args[1];
            EXPECT_EQ(r.err, english.err) << way.name << " " << args[0] << " " << args[1];
        }
    }
}

// Characters, not bytes: where a column starts on the screen.
std::size_t Columns(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A read and a fleet run against the virtual radio: the status lines and the
// end table's headings are the user's, the fleet's log stays English.
TEST(CliLanguage, StatusLinesAndTheFleetTableAreTranslatedButTheLogIsNot) {
    TempDir dir;
    const std::vector<std::string> env = {"/usr/bin/env", "XDG_DATA_HOME=" + dir / "data"};
    {
        test::SimProcess radio;
        const ProcessResult r = InLanguage(kWays[0], {"read", "--port", radio.Device(), dir / "read.tqd"}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(
            Contains(r.err, "tq47: der Speicher des Funkgeräts ist gesichert als " + dir / "data/tq47/backups/"))
            << r.err;
    }
    // A radio of another product code fails at once, and is listed.
    test::SimProcess other(
        {"--image", test::SaveDocument(dir, "c.tqd", test::RadioOfAFleet(0x93, 4)), "--product-code", "0x1269"});
    const std::string log = dir / "fleet.csv";
    const ProcessResult r = InLanguage(kWays[1], {"fleet", Document(dir), "--port", other.Device(), "--log", log}, env);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::size_t table = r.out.find("\nn.º serie");
    ASSERT_NE(table, std::string::npos) << r.out;
    std::istringstream lines(r.out.substr(table + 1));
    std::string heading, row;
    std::getline(lines, heading);
    std::getline(lines, row);
    for (const char* column : {"cable", "resultado", "segundos", "copia", "mensaje"})
        EXPECT_TRUE(Contains(heading, column)) << heading;
    // Each column starts under its heading, counted in characters: the
    // heading "n.º serie" is one byte longer than it is wide.
    const std::size_t result = Columns(heading.substr(0, heading.find("resultado")));
    const std::size_t failed = Columns(row.substr(0, row.find("fallida")));
    EXPECT_EQ(failed, result) << heading << "\n" << row;
    std::ifstream in(log);
    std::string header, entry;
    std::getline(in, header);
    std::getline(in, entry);
    EXPECT_EQ(header, "serial,lead,result,backup,seconds,message,finished");
    EXPECT_TRUE(Contains(entry, ",failed,")) << entry;
    EXPECT_TRUE(Contains(r.out, "\n1 radio: 1 fallida\n")) << r.out;
}

}  // namespace
}  // namespace tq47
