// Context help: every context number the program opens, the topic of the
// help book that answers it, and the rules that pick a context (dialogs:
// 0x20000 + template id, grid columns: 300 and up, commands: 0x10000 + id).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tq47 {

namespace help {
constexpr int kCommandBase = 0x10000;
constexpr int kDialogBase = 0x20000;
constexpr int kMainFrame = 0x20080;          // asks the view for the focused column instead
constexpr int kContents = 0x1E143;           // one of the contexts that open the contents
constexpr int kFleetDialogTemplate = 41800;  // Program Several Radios, a dialog of this program's own
}  // namespace help

struct HelpTopic {
    int context;
    const char* page;  // the page of the help book
    const char* title;
};

// Every topic of the help book.
std::span<const HelpTopic> HelpTopics();

// The contexts that open the contents page instead of a topic.
bool OpensHelpContents(int context);

// Where the help window opens for a context: "page.html#h<context>", or the
// contents page "index.html". A command's context opens the topic of the
// dialog the command runs; anything unknown opens the contents.
std::string HelpLocation(int context);

// The languages whose help book has pages of its own, each in a folder of
// its name ("de/index.html") beside the English pages, with the same file
// names and anchors, so every location above opens in each of them.
std::span<const char* const> HelpBookLanguages();

// The folder of the pages for the language in use (CurrentLanguage()):
// "de/" for German, "" for the English pages at the book's root. A regional
// language ("de_AT") reads its language's pages; English, the
// pseudo-language (made up from the English, so it has no pages) and a
// language without pages read the English.
std::string HelpBookFolder(std::string_view language);
// The same for the language in use.
std::string HelpBookFolderInUse();

// The dialog template a command runs, 0 when it has none.
int CommandDialogTemplate(int command);
// The Common or Signalling command that runs a parameter dialog, 0 for none.
int DialogCommand(int templateId);

}  // namespace tq47
