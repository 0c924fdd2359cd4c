/*
 * Holds the program's messages in one map built on first use and serves them in three ways.
 * EnglishText reads the English as it stands. StringText looks each id up in the translations by
 * its decimal id and English text, and falls back to the English. EnglishStrings lists the whole
 * table. FormatString takes its text through StringText and fills the numbered placeholders from
 * an insert that JoinInserts may have packed from several parts with a separator character.
 * PlainText turns the table's "\r\n" breaks into "\n" for terminals and logs.
 */
#include "core/base/string_table.h"

#include <map>

#include <vector>
#include "core/base/string_catalog.h"
#include "core/base/translation.h"

namespace tq47 {
namespace {

// The map is built once, on the first call from any function below, and lives until the program
// ends, so references handed out by EnglishText and StringText stay valid. Being a std::map, it
// orders entries by id whatever their order in the list. Here 114 stands before 100 and 41850
// before 41200, yet lookups and EnglishStrings see them sorted. Should an id appear twice in the
// list, the initializer-list constructor keeps the first text. Most texts break lines with "\r\n",
// a few with "\n" alone.
const std::map<int, std::string>& Table() {
    // clang-format off
    static const std::map<int, std::string> table = {
        {6, "Too many channels"},
        {32, "Problem opening file\r\nFile Name = %1"},
        {33, "Problem writing to file"},
        {34, "Problem reading from file\r\nFile Name = %1"},
        {35, "Problem opening file\r\n%1"},
        {36, "Do  you want to write default file?"},
        {37, "The File cannot be Opened.\r\nThe File's format is invalid or not Supported"},
        {45, "Switch radio OFF, then back ON to start uploading"},
        {49, "The File's attribute is Read_Only.\r\nFile Name = %1"},
        {52,
         "One of key function is set to Dual Watch,\r\nPlease make sure at least one Group is PRI\r\n"
         "Enabled.  To set PRI, please click ChAnnel\r\nfrom top of main screen, next select Channel\r\n"
         "Allocations, then press <SPACE> to Enable PRI."},
        {53, "Do you copy Ch%1 data to Ch %2?\n(Only visible columns)"},
        {54, "<increment_priority> : Group out of range"},
        {80, "Problem with COM port"},
        {81, "Check that lead is connected to COM%1"},
        {82, "Upload Error!"},
        {83, "Upload is completed"},
        {84, "Download Error!"},
        {89, "Download is completed"},
        {90, "Upload Function"},
        {91, "Download Function"},
        {94, "Switch radio OFF, then back ON to start downloading"},
        {95, "Please wait"},
        {96, "Communication Time Out!"},
        {97, "Communication Error!"},
        {114, "Product Code was detected."},
        {100, "   GET STARTED\r\n"},
        {101,
         "   (1)  Welcome to the TQ47 programming software for the\r\n        Corvid TR-640 Portable Transceiver.\r\n"
         "        The TR-640 has numerous features and options\r\n        available. Please take a few minutes to read all of\r\n"},
        {102,
         "        the Help - Get Started files to gain a basic\r\n        understanding of these features and options.\r\n"},
        {103,
         "   (2)  Review the software configuration settings under\r\n        Files - Configure. Set these items as appropriate\r\n"
         "        for your computer (VDU Type), programming cable\r\n        connection (COM Port) and printer connection (LPT\r\n"
         "        Port)."},
        {104,
         "   (3)  Before you attempt to write any programming data,\r\n        it is usually necessary to upload (read) the\r\n"
         "        programming file from the radio. This upload will\r\n        pre-set necessary configuration items, such as\r\n"},
        {105,
         "        frequency band and optional keypad settings,\r\n        correctly for this radio, and it will allow the\r\n"
         "        programmer access into the necessary areas of the\n        software to program option-specific items. To\r\n"},
        {106, "        upload from the radio:\r\n"},
        {107,
         "\t-Connect the 2-piece programming cable to your 9-pin \r\n         com port and to the multi-function jack on the \r\n"
         "         TR-640. \r\n\t-Open \"Radio\" from the pull-down menus and select\r\n         \"Upload\".\r\n"},
        {108,
         "        -Follow the instructions given on the screen. \r\n         When the upload is in progress, the radio's display \r\n"
         "         will read \"SENDING\" in blinking letters, and the \r\n         computer screen will display a count-up bar graph \r\n"},
        {109,
         "         during the upload function.\r\n        -Wait a few seconds until the software completes\r\n"
         "         the upload process. \r\n"},
        {110,
         "   HINT: If a different option unit is installed into the\r\n         radio, the radio should be powered-on at least\r\n"
         "         once in the normal mode and be allowed to compl-\r\n         et the brief SELFTEST routine.  This allows the\r\n"},
        {111,
         "         microprocessor to recognize the new option unit\r\n         and reconfigure accordingly.  If the radio is\r\n"
         "         placed into program mode immediately after a new\r\n         option unit is installed, it may not upload the\r\n"},
        {112, "         correct configuration data to the software.\r\n"},
        {120, "1.18"},
        {128, "TQ47Win for TR-640(M)\n\nTQ47\nTQ47 Files(*.tqd)\n.tqd"},
        {129, "TQ47Win for TR-640"},
        {1006, "TQ47 Ver%1w"},
        // Command prompts: the status bar text, then the tool tip.
        {32772, "Edit the hardware parameters\nHardware"},
        {32773, "Edit the option unit settings\nOption"},
        {32774, "Edit the scan parameters\nScanning"},
        {32775, "Edit the power saving parameters\nPower Saving"},
        {32776, "Edit the front panel settings\nFront Panel"},
        {32777, "Assign functions to the programmable keys\nKey Function"},
        {32778, "Edit the emergency settings\nEmergency"},
        {32779, "Edit the marketing parameters\nMarketing"},
        {32780, "Edit the miscellaneous settings\nMiscellaneous"},
        {32783, "Edit the ANI settings\nANI"},
        {32784, "Edit the DTMF settings\nDTMF"},
        {32785, "Edit the DTMF codes\nDTMF Code"},
        {32786, "Edit the paging codes\nPaging Code"},
        {32787, "Edit the 2-tone parameters\n2Tone"},
        {32788, "Edit the 2-tone table\n2Tone Table"},
        {32800, "Show or hide the Pri column\nPri"},
        {32801, "Show or hide the W/N column\nW/N"},
        {32802, "Show or hide the TAG column\nTAG"},
        {32803, "Show or hide the Frequency columns\nFrequency"},
        {32804, "Show or hide the Sub Audio columns\nSub Audio"},
        {32805, "Show or hide the Power Save columns\nPower Save"},
        {32806, "Show or hide the Power columns\nPower"},
        {32807, "Show or hide the Scan column\nScan"},
        {32808, "Show or hide the TOT column\nTOT"},
        {32809, "Show or hide the Squelch column\nSquelch"},
        {32810, "Show or hide the ANI column\nANI"},
        {32811, "Show or hide the Encr column\nEncr"},
        {32812, "Show or hide the Lock Out column\nLock Out"},
        {32813, "Show or hide the Page/Sig columns\nPage/Sig"},
        {32814, "Show or hide the Clock Shift columns\nClock Shift"},
        {32815, "Show or hide the LCHK column\nLCHK"},
        {32820, "Read data from radio\nUpload"},
        {32821, "Write data to radio\nDownload"},
        {32822, "Align the radio\nAlignment"},
        {32828, "Choose the visible columns\nVisible"},
        {32830, "Change Group to Channel Number Allocations\nChannel Allocations"},
        {32831, "Write data to radio\nDownload"},
        {32833, "Read data from radio\nUpload"},
        {32840, "Show how to get started\nGet Started"},
        {32841, "Display program information and version number\nAbout"},
        {32842, "Choose the COM port of the programming lead\nConfigure"},
        {32843, "Write the report into a PDF file\nExport as PDF"},
        {57344, "TQ47Win"},
        {57345, "F1 for Help   F2 for Next Group   F3 for DCS Complement   F10 for Menus"},
        {33001, "Write the programmed channels as a CHIRP CSV file\nExport Channels"},
        {33002, "Write the whole document as JSON\nExport Document"},
        {33003, "Read channels from a CHIRP CSV file or a tq47 channel list\nImport Channels"},
        {33004, "List the differences between the document and a data file\nCompare with File"},
        {33005, "Take a plan's channels and settings into this radio's document\nApply Plan"},
        {33006, "Read the radio and list how it differs from the document\nCompare with Radio"},
        {33007, "Read the radio and keep a backup before every download\nBackup before Writing"},
        {33008, "Read the radio back after every download and compare\nVerify after Writing"},
        {33009, "Open the folder of the radio backups\nOpen Backups Folder"},
        {57600, "Create a new document\nNew"},
        {57601, "Open an existing document\nOpen"},
        {57603, "Save the active document\nSave"},
        {57604, "Save the active document with a new name\nSave As"},
        {57606, "Change the printer and printing options\nPrint Setup"},
        {57607, "Print the active document\nPrint"},
        {57609, "Display full pages\nPrint Preview"},
        {57616, "Open this document"},
        {57634, "Copy the selection and put it on the Clipboard\nCopy"},
        {57637, "Insert Clipboard contents\nPaste"},
        {57643, "Undo the last action\nUndo"},
        {57644, "Redo the previously undone action\nRedo"},
        {57664, "Display program information and version number\nAbout"},
        {57665, "Quit the application; prompts to save the document\nExit"},
        {57667, "List Help topics\nHelp Topics"},
        {59392, "Show or hide the toolbar\nToggle ToolBar"},
        {59393, "Show or hide the status bar\nToggle StatusBar"},
        {61699, "Save changes to %1?"},
        {40001, "The document has no identification block: sending the radio's own in its place"},
        {40002,
         "This document holds no alignment data: it never came from a radio.\r\n"
         "Writing it replaces the radio's alignment with zeros.\r\n"
         "Upload the radio first and edit what it holds.\r\n\r\nWrite it anyway?"},
        {40003, "Download Error!\r\nThe radio restarted during the download; write again."},
        {40004, "Communication Error!\r\nThe lead's port %1 was disconnected."},
        {40005, "Upload Error!\r\nThe radio's product code is %1; only 1267h and 1268h are accepted."},
        {40006, "Product Code was detected.\r\nThe radio's product code is %1; only 1267h and 1268h are accepted."},
        {40007,
         "This document's alignment data is damaged: its checksum does not match.\r\n"
         "It did not come from a radio as it is, and writing it would replace the\r\n"
         "radio's alignment with it.\r\n\r\nWrite it anyway?"},
        {40008,
         "Change frequency band?\r\nFrequencies will be invalid: all settings and channels are replaced by the %1 "
         "defaults."},
        {40009,
         "Download Error!\r\nThe radio on the lead (serial number %1) is not the radio this document came "
         "from.\r\nNothing was written. Apply the document as a plan to this radio's own document instead "
         "(File > Apply Plan from...)."},
        {40010,
         "This document came from another radio than the one on the lead (serial number %1).\r\n"
         "Writing it replaces this radio's alignment and identity with the other radio's.\r\n"
         "The right way is File > Apply Plan from... on this radio's own document.\r\n\r\nWrite it anyway?"},
        {40011, "The radio's memory could not be kept as a backup:\r\n%1\r\nThe transfer itself stands."},
        {40012, "The radio holds what the document holds."},
        {40013, "Backup before Download"},
        {40014, "Reading the Radio to Compare"},
        {40550, "%1 is one of the files being read: it is not written over.\r\nChoose another file."},
        {40551,
         "Download Error!\r\nThe radio on the lead (serial number %1) is not the radio this document came "
         "from.\r\nNothing was written. Read this radio into its own document (tq47 read RADIO.tqd), take "
         "the document into it as a plan (tq47 apply-plan FILE.tqd RADIO.tqd -o OUT.tqd) and write that, "
         "or pass --force to write it all the same."},
        {40552, "Problem opening file\r\n%1\r\nThe folder %2 cannot be written into: %3."},
        {40553,
         "The radio now holds a partly written memory: some blocks are new, the rest old.\r\n"
         "Write the document into it again."},
        {41600, "Skipped: the radio with serial number %1 was already programmed in this run."},
        {41601,
         "Download Error!\r\nThe radio on the lead (serial number %1) is not the radio just read: it was "
         "changed between the read and the write.\r\nNothing was written."},
        {41602, "Check that lead is connected to %1"},
        {41603, "Verify Error!\r\nThe radio does not hold what was written:\r\n%1"},
        {41604, "Stopped while the radio was read; nothing was written."},
        {41605, "Stopped before the radio took a block; nothing was written."},
        {41606, "Stopped while the radio was read back: it was written, but not verified."},
        {41607, "Switch the next radio on"},
        {41608, "Problem with COM port\r\n%1"},
        {41620, "waiting"},
        {41621, "reading"},
        {41622, "writing"},
        {41623, "verifying"},
        {41624, "done"},
        {41630, "programmed"},
        {41631, "verified"},
        {41632, "failed"},
        {41633, "skipped"},
        {41634, "stopped"},
        {41750, "Program the document into several radios, one lead each\nProgram Several Radios"},
        {41751,
         "Radios are being programmed.\r\nStop every lead and close? A radio being written is reported as "
         "partly written."},
        {41850, "Channel %1"},
        {41851, "%1, %2, %3"},
        {41852, "blank"},
        {41853, "Channels"},
        {41200, "The channels could not be exported:\r\n%1"},
        {41201, "The document could not be exported:\r\n%1"},
        {41202, "The channels could not be imported:\r\n%1"},
        {41203, "The plan could not be applied:\r\n%1"},
        {41204, "Apply Plan:\r\n%1"},
        {41205, "The radio keeps these frequencies otherwise than the plan says:\r\n%1"},
        {41206, "The backups folder cannot be made: %1"},
        {41207, "The report could not be printed."},
        {41208, "Cannot write %1:\r\n%2"},
        {41500, "ready"},
        {41501, "no permission"},
        {41502, "busy: %1"},
        {41503, "not found"},
        {41504, "sudo usermod -aG %1 $USER, then log out and in again"},
        {41505, "you joined group %1 after this session began: log out and in again"},
        {41506,
         "the device belongs to group %1 (mode %3), which is not for users: give it to group dialout with a "
         "udev rule, a line %2 in /etc/udev/rules.d/70-tq47-lead.rules, then sudo udevadm control --reload && "
         "sudo udevadm trigger; then sudo usermod -aG dialout $USER, log out and in again"},
        {41507,
         "sudo systemctl stop ModemManager (for good: sudo systemctl disable ModemManager, or a udev rule "
         "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the lead)"},
        {41508,
         "sudo apt remove brltty (it takes USB serial adapters for Braille displays), or sudo systemctl mask "
         "brltty-udev.service"},
        {41509, "close the port in %1 or end it (kill %2)"},
        {41510,
         "No serial devices found. Plug in the programming lead; if it still does not show, see whether the "
         "system knows the cable: lsusb names it, and its driver is loaded (lsmod; ftdi_sio, pl2303, cp210x, "
         "ch341 or cdc_acm; e.g. sudo modprobe ftdi_sio). dmesg tells what happened when it was plugged in; "
         "when lsusb names the cable but no ttyUSB device appears, brltty may have taken it: sudo apt remove "
         "brltty."},
        {41511, "%1 runs and may take the port (its open files are not yours to see): if the port proves busy,"},
        {40100,
         "The home channel %1 is no longer in a group.\r\n"
         "The home channel is now the first channel of the first group."},
        {40650, "Kept %1"},
        {40651, "Not taken: %1"},
        {40200,
         "The radio did not leave command mode.\r\nSwitch the radio OFF, then back ON."},
        {40201,
         "The radio did not end the adjustment and may still be transmitting.\r\n"
         "Switch the radio OFF, then back ON."},
        {40202, "The D/A value could not be stored: the radio keeps its old D/A value."},
        {40203,
         "The D/A value's checksum could not be written: the radio's old D/A value\r\n"
         "was put back."},
        {40204,
         "The D/A value's checksum could not be written, nor the old D/A value put\r\n"
         "back: the radio's alignment data may not add up. Align the D/A value again."},
        {40205,
         "The radio holds the new alignment; this document does not, and writing it\r\n"
         "(Download) would undo the alignment.\r\n\r\nUpload the radio now?"},
        {40206,
         "The radio was aligned after this document was read: writing it would undo\r\n"
         "the alignment. Upload the radio first to keep it.\r\n\r\nWrite it anyway?"},
        {40207, "The radio did not take the value %1."},
        {40220, "Change Channel  Error."},
        {40221, "Change Channel Error.\n"},
        {40222, "Save the Aligned Data?"},
        {40223, "Alignment"},
        {40224, "Adjustment"},
        {40225, "Now Loading... Please wait."},
        {40226, "Now Initializing.. Please Wait."},
        {40600, "This group has no programmed channel: there is nothing to adjust."},
        {40601, "The radio is not on this channel: choose the channel again."},
        {40602, "This channel does not allow high power."},
        {40603, "This channel has no sub-audio tone: there is no tone deviation to adjust."},
        {40604,
         "%1 cannot be adjusted: the radio's base for it is %2, and no value from %3 to %4 "
         "is within 127 of it."},
        // View > Language (the id's constant is in core/app/language_setting.h).
        {42000, "The chosen language is used from the next start of TQ47Win."},
        // View > Language: prompt and tip of each choice (cmd::kLanguageFirst on).
        {42010, "Show the program in the desktop's language from its next start\nDesktop Language"},
        {42011, "Show the program in English from its next start\nEnglish"},
        {42012, "Show the program in German from its next start\nDeutsch"},
        {42013, "Show the program in Spanish from its next start\nEspañol"},
    };
    // clang-format on
    return table;
}

}  // namespace

// Returns a reference into the table, or to one shared empty string, so the caller may keep it for
// the program's lifetime. An unknown id such as 7 yields the empty string rather than an error.
const std::string& EnglishText(int id) {
    // One empty string serves every missing id, so the reference returned never points into a
    // temporary.
    static const std::string empty;
    const auto& table = Table();
    const auto it = table.find(id);
    return it == table.end() ? empty : it->second;
}

// The catalogs key the table's texts by their id (msgctxt "6", "32", ...),
// so two ids with the same English may read differently.
const std::string& StringText(int id) {
    // The English is fetched first because it is both the fallback and half of the translation
    // key. An id the table lacks still reaches FindTranslation, with an empty English text.
    const std::string& english = EnglishText(id);
    // The id is passed as decimal text, so 61699 is looked up as "61699". When no pointer comes
    // back, the English is returned as it stands.
    const std::string* translated = FindTranslation(std::to_string(id), english);
    return translated ? *translated : english;
}

// Copies every pair out of the map into a vector. The map's ordering makes the vector run from the
// lowest id to the highest, 6 first and 61699 last, whatever order the list above uses.
std::vector<std::pair<int, std::string>> EnglishStrings() {
    const auto& table = Table();
    return {table.begin(), table.end()};
}

// Counts the id in the map. An id present with an empty text would still count here, though
// StringText alone could not tell it from a missing one.
bool HasString(int id) { return Table().count(id) != 0; }

namespace {
// Separates the parts of a joined insert. FormatString splits on this character, so a part given
// to JoinInserts that held it would be split into two and shift every later placeholder.
constexpr char kInsertSeparator = '\x1f';
}  // namespace

// Puts the separator between parts, never after the last. {"5", "7"} becomes "5", the separator
// and "7", three characters in all. A single part passes through unchanged, so a one-insert
// message needs no joining. An empty list gives an empty string.
std::string JoinInserts(std::initializer_list<std::string> parts) {
    std::string joined;
    bool first = true;
    for (const std::string& part : parts) {
        if (!first) joined += kInsertSeparator;
        joined += part;
        first = false;
    }
    return joined;
}

// Starts with one empty part so that the characters before the first separator have somewhere to
// go. An insert without a separator becomes exactly one part, and an empty insert becomes one
// empty part, which makes "%1" vanish from the text.
std::string FormatString(int id, const std::string& insert) {
    std::vector<std::string> parts(1);
    // Each separator opens a new part. Two separators in a row leave an empty part between them,
    // so the placeholder for that part becomes empty rather than staying as written.
    for (const char c : insert) {
        if (c == kInsertSeparator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    // One pass over the text: an insert holding "%2" stays as it is.
    const std::string& text = StringText(id);
    // The result is built from the possibly translated text, so a translation may place "%2"
    // before "%1" and still receive the right parts.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Past the end, next is '\0', so a '%' in the last position never matches a digit and is
        // copied as it stands.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Only one digit is read: "%1" to "%9" select parts 0 to 8, and "%10" would become part 0
        // followed by a literal '0'. A placeholder with no part to fill it stays in the text. With
        // kMsgCopyChannel, the insert "5" alone gives "Do you copy Ch5 data to Ch %2?", while
        // JoinInserts({"5", "7"}) gives "Do you copy Ch5 data to Ch 7?".
        if (text[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < parts.size()) {
            out += parts[static_cast<std::size_t>(next - '1')];
            // Steps over the digit so it is not copied after the part.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Removes only the '\r' of a "\r\n" pair. A lone '\r', or one that is the last character, is kept,
// and "\r\n\r\n" in kMsgNoAlignmentData's text becomes "\n\n". The output can only shrink, so the
// input's size is reserved up front.
std::string PlainText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

}  // namespace tq47
