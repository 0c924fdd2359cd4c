// The parameter dialogs from a script: keys as the menus and labels name
// them, the listing as the dialogs show it, and changes through each
// dialog's rules and OK, all or nothing.
#include <gtest/gtest.h>

#include <set>

#include "core/base/string_table.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/settings_script.h"
#include "core/dialogs/signalling_dialogs.h"
#include "core/image/tones.h"
#include "scripted_prompter.h"
#include "support/documents.h"

namespace tq47 {
namespace {

// Returns the value of the first line with exactly this key, or a marker no real value has, so a
// test can assert that a line is hidden.
std::string ValueOf(const std::vector<SettingLine>& lines, const std::string& key) {
    for (const auto& l : lines) {
        if (l.key == key) return l.value;
    }
    return "<no such line>";
}

// Prefix match, so a dialog name with its slash asks whether any of that dialog's lines are
// listed.
bool Listed(const std::vector<SettingLine>& lines, const std::string& prefix) {
    for (const auto& l : lines) {
        if (l.key.starts_with(prefix)) return true;
    }
    return false;
}

TEST(SettingsScript, KeysAreTheMenuTextAndTheLabel) {
    const auto& keys = ControlKeys();
    std::set<std::string> unique;
    std::size_t controls = 0;
    // The key list must have exactly one key for each control of every dialog table.
    for (const auto* t : DialogTables()) controls += t->controls.size();
    EXPECT_EQ(keys.size(), controls);
    for (const auto& k : keys) {
        // Keys are unique, an exact lookup returns the very same entry, and no key keeps an '&'
        // accelerator mark.
        EXPECT_TRUE(unique.insert(k.text).second) << k.text;
        EXPECT_EQ(FindControlKey(k.text), &k) << k.text;
        EXPECT_EQ(k.text.find('&'), std::string::npos) << k.text;
    }
    // Lookup ignores case, runs of spaces, a trailing colon and '&' marks; "Code N" reaches the
    // "DTMF  N" key, so "Code 10" lands on DTMF 0 while "DTMF 10" matches nothing; a dialog or
    // label alone is no key.
    struct Case {
        const char* typed;
        const char* key;  // null: no control
    };
    // clang-format off
    const Case cases[] = {
        {"Power Saving/Beep Level", "Power Saving/Beep Level"},
        {"power saving/BEEP LEVEL", "Power Saving/Beep Level"},
        {"  Power  Saving / Beep   Level: ", "Power Saving/Beep Level"},
        {"Power &Saving/&Beep Level", "Power Saving/Beep Level"},
        {"Scanning/Home Channel", "Scanning/Home Channel"},
        {"Miscellaneous/Default Split", "MIscellaneous/Default Split"},
        {"Hardware/Ref XTAL", "Hardware/Ref XTAL"},
        {"DTMF Code/Code 3", "DTMF Code/DTMF  3"},
        {"DTMF Code/DTMF 10", nullptr},
        {"DTMF Code/DTMF 0", "DTMF Code/DTMF  0"},
        {"DTMF Code/Code 10", "DTMF Code/DTMF  0"},
        {"Paging Code/PAGE 1 mode", "Paging Code/PAGE  1 mode"},
        {"2Tone Table/Row 10 2nd number", "2Tone Table/Row 10 2nd number"},
        {"Key Function/Toggle SW [|]", "Key Function/Toggle SW [|]"},
        {"Power Saving", nullptr},
        {"Beep Level", nullptr},
        {"", nullptr},
        {"/", nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ControlKey* key = FindControlKey(c.typed);
        if (!c.key) {
            EXPECT_EQ(key, nullptr);
            continue;
        }
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text, c.key);
    }
    // The closest key comes first; the second argument limits how many are returned.
    EXPECT_EQ(NearestKeys("Power Savng/Bep Level")[0], "Power Saving/Beep Level");
    EXPECT_EQ(NearestKeys("scanning/home chanel", 1), std::vector<std::string>{"Scanning/Home Channel"});
    // Only the first 46 characters are compared, since the list of nearest keys that follows may
    // change as keys are added.
    EXPECT_EQ(UnknownKeyMessage("Optoin/Beep").substr(0, 46), "unknown key 'Optoin/Beep'; the nearest keys ar");
}

TEST(SettingsScript, ListingShowsWhatTheOfferedDialogsShow) {
    RadioData data = test::RadioDocument();
    // false is the ordinary listing; the call with true below also shows controls that are
    // otherwise hidden.
    const auto lines = ListSettings(data, false);
    EXPECT_EQ(ValueOf(lines, "Hardware/Ref XTAL"), "21.60MHz");
    EXPECT_EQ(ValueOf(lines, "Power Saving/MIC Gain"), "+3db") << "no trailing spaces";
    EXPECT_EQ(ValueOf(lines, "Power Saving/Transmit Timer"), "0.5 Mins");
    EXPECT_EQ(ValueOf(lines, "Scanning/Home Channel"), "1   (Group 1 )") << "an edit as printed";
    EXPECT_EQ(ValueOf(lines, "MIscellaneous/Default Split"), "5.0   MHz");
    EXPECT_TRUE(Listed(lines, "Paging Code/"));
    EXPECT_FALSE(Listed(lines, "2Tone/")) << "not offered without the 2Tone unit";
    EXPECT_FALSE(Listed(lines, "2Tone Table/"));

    // The value is written straight into the image, so the listing must cope with a byte that no
    // item stands for.
    data.image[0x1D] = 0x0E;  // squelch threshold 14: no item
    data.option.type = kOption2Tone;
    // The listing reads the option unit from the image, so the changed type must be stored there
    // before listing.
    data.option.StoreToImage(data.image);
    // Copied so the last check can prove that listing leaves the image untouched.
    const RadioData before = data;
    const auto twoTone = ListSettings(data, false);
    EXPECT_EQ(ValueOf(twoTone, "Option/SQ Threshold"), "???");
    EXPECT_FALSE(Listed(twoTone, "Paging Code/"));
    EXPECT_EQ(ValueOf(twoTone, "2Tone Table/Row 1 group"), "OFF");
    EXPECT_EQ(ValueOf(twoTone, "2Tone Table/Row 1 1st number"), "<no such line>") << "hidden with standard tones";
    EXPECT_EQ(ValueOf(twoTone, "Option/DTMF 16 Keypad"), "<no such line>") << "hidden with a unit";
    EXPECT_EQ(ValueOf(ListSettings(data, true), "Option/DTMF 16 Keypad"), "Yes");
    EXPECT_EQ(data.image, before.image) << "listing changes nothing";
}

TEST(SettingsScript, SetsGoThroughTheDialogsRules) {
    RadioData data = test::RadioDocument(30);
    test::ScriptedPrompter prompter;
    const std::vector<Assignment> sets = {
        {"Power Saving/Beep Level", "40"},
        {"Power Saving/Power ON Tag", "base \xC3\xA9-1"},
        {"Power Saving/MIC Gain", "  -3DB "},
        {"Power Saving/Transmit Timer", "1 Mins"},  // runs of spaces do not count
        {"Scanning/Home Channel", "25"},
        {"DTMF Code/Code 3", "12*#x"},
        {"Paging Code/PAGE 2", "7"},
        {"Paging Code/PAGE 2 mode", "ENC & DEC"},
        {"MIscellaneous/Default Split", "123"},
    };
    // The third argument is the maintenance flag; false here means read-only controls would be
    // refused.
    const ScriptResult result = ApplySettings(data, sets, false, prompter);
    ASSERT_EQ(result.status, ScriptResult::Status::kDone) << result.message;
    // Beep level 40 is stored as 32, and the applied value below reports 32, not what was typed.
    EXPECT_EQ(data.image[0x75], 32);
    // The tag is upper-cased, the non-ASCII character is dropped and the result is padded with
    // spaces to the field's 8 characters.
    EXPECT_EQ(Read(data.image, CharRunField{0x200, 8, false}), "BASE -1 ");
    // The MIC gain text was matched after trimming and regardless of case.
    EXPECT_EQ(data.image[0x74], 86);
    EXPECT_EQ(data.image[0x61] >> 5, 1);
    // Home channel 25 is stored one lower, as 24.
    EXPECT_EQ(data.image[0x3C], 24);
    // The invalid 'x' is dropped and the code keeps only "12*#".
    EXPECT_EQ(ReadDigits(data.image, {0x122, 8}), "12*#");
    EXPECT_EQ(data.image[0x164], 0x27);
    EXPECT_EQ(data.image[0x165], 0x00);
    // A split of 123 MHz ends up as 99.9, the value the dialog settles on.
    EXPECT_DOUBLE_EQ(data.txOffset, 99.9);
    // One applied entry per assignment, in order, each showing the value as the dialog shows it
    // after its rules.
    ASSERT_EQ(result.applied.size(), sets.size());
    EXPECT_EQ(result.applied[0].value, "32");
    EXPECT_EQ(result.applied[4].value, "25  (Group 1 )");
    EXPECT_EQ(result.applied[6].value, "700");
    EXPECT_EQ(result.applied[8].value, "99.9  MHz");
    // None of these sets needed a question to the user.
    EXPECT_TRUE(prompter.questions.empty());
}

// Any refusal leaves the document exactly as it was, whatever was set before it.
TEST(SettingsScript, RefusalsChangeNothingAndSayWhy) {
    // A null message means only the status is checked.
    struct Case {
        std::vector<Assignment> sets;
        bool maintenance;
        ScriptResult::Status status;
        const char* message;
    };
    using S = ScriptResult::Status;
    // clang-format off
    const Case cases[] = {
        {{{"Power Saving/Beep Level", "3"}, {"Hardware/Ref XTAL", "30"}}, false, S::kRefused,
         "Hardware/Ref XTAL is read-only here: only in maintenance mode (--maintenance)"},
        {{{"Marketing/Serial Number", "1"}}, true, S::kRefused,
         "Marketing/Serial Number is read-only here: the serial number is programmed by the manufacturer"},
        {{{"ANI/ANI Type", "Option ANI"}}, false, S::kRefused,
         "ANI/ANI Type is read-only here: the encryption device is installed (Option)"},
        {{{"DTMF/Pause Time", "1 sec"}}, false, S::kRefused,
         "DTMF/Pause Time is read-only here: there is no DTMF pause code"},
        {{{"Option/Lighting", "Sometimes"}}, false, S::kRefused,
         "'Sometimes' is not one of Option/Lighting's items: Disabled, Enabled"},
        {{{"Key Function/[A] Key", "Emergency"}}, false, S::kRefused,
         "Key Function/[A] Key cannot take 'Emergency' here: the dialog does not offer it now (taken elsewhere, "
         "or not with these settings)"},
        {{{"Key Function/[A] Key", "Monitor"}, {"Key Function/[B] Key", "Monitor"}}, false, S::kRefused,
         "Key Function/[B] Key cannot take 'Monitor' here: the dialog does not offer it now (taken elsewhere, or "
         "not with these settings)"},
        {{{"Scanning/Home Channel", "31"}}, false, S::kRefused,
         "Scanning/Home Channel refuses 31; it keeps 1   (Group 1 )"},
        {{{"2Tone/Tone Format", "User Defined"}}, false, S::kRefused,
         "2Tone/Tone Format is read-only here: the Signalling menu does not offer 2Tone for this radio (its "
         "option unit and DTMF receiver)"},
        {{{"Power Saving/Beep Level", "3"}, {"Power Savng/Beep Level", "3"}}, false, S::kUnknownKey, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The last key names the case, since it is the set that gets refused.
        SCOPED_TRACE(c.sets.back().key);
        RadioData data = test::RadioDocument(30);
        const RadioData before = data;
        test::ScriptedPrompter prompter;
        const ScriptResult result = ApplySettings(data, c.sets, c.maintenance, prompter);
        EXPECT_EQ(result.status, c.status);
        if (c.message) {
            EXPECT_EQ(result.message, c.message);
        }
        // Even when an earlier set in the same list was accepted, nothing is reported as applied
        // and neither the image nor txOffset changes.
        EXPECT_TRUE(result.applied.empty());
        EXPECT_EQ(data.image, before.image);
        EXPECT_EQ(data.txOffset, before.txOffset);
    }
}

// One dialog after the other, as a user would open them: a change of unit
// in Option decides what the Signalling menu offers next.
TEST(SettingsScript, EachDialogSeesWhatTheOnesBeforeDid) {
    RadioData data = test::RadioDocument(30);
    test::ScriptedPrompter prompter;
    // Run in maintenance mode; choosing the 2Tone unit first is what lets the 2Tone dialogs that
    // follow accept their sets.
    ScriptResult result = ApplySettings(data,
                                        {{"Option/Sub CPU", "2Tone"},
                                         {"2Tone/Tone Format", "User Defined"},
                                         {"2Tone Table/Row 1 group", "USER"},
                                         {"2Tone Table/Row 1 2nd number", "999"}},
                                        true, prompter);
    ASSERT_EQ(result.status, ScriptResult::Status::kDone) << result.message;
    EXPECT_EQ(data.option.type, kOption2Tone);
    EXPECT_EQ(data.toneFormat, kToneFormatUser);
    EXPECT_EQ(data.image[0x162], 45);
    EXPECT_EQ(data.image[0x163], 240);

    // A copy, so the refused paging set can be compared against the image the 2Tone run left.
    RadioData later = data;
    result = ApplySettings(later, {{"Paging Code/PAGE 1", "123"}}, false, prompter);
    EXPECT_EQ(result.status, ScriptResult::Status::kRefused) << "no paging bytes into a 2-tone table";
    EXPECT_EQ(later.image, data.image);
}

TEST(SettingsScript, BandChangeMakesANewDocumentOfTheBand) {
    RadioData data = test::RadioDocument(30);
    test::ScriptedPrompter prompter;
    // The band change asks a question, and the scripted prompter answers Yes.
    prompter.answers = {Answer::kYes};
    const ScriptResult result =
        ApplySettings(data, {{"Hardware/Freq Band", "UHF"}, {"Power Saving/Beep Level", "9"}}, false, prompter);
    ASSERT_EQ(result.status, ScriptResult::Status::kDone) << result.message;
    // Exactly one question was asked, the one about the band change.
    EXPECT_EQ(prompter.questions, std::vector<int>{kMsgChangeBand});
    EXPECT_EQ(data.hardware.band, kBandUhf);
    EXPECT_DOUBLE_EQ(data.txOffset, 5.0);
    // The new document does not keep the channels of the old one.
    EXPECT_FALSE(data.channels.channels[0].Programmed() && data.channels.channels[5].Programmed());
    EXPECT_EQ(data.image[0x75], 9) << "sets after the band change apply to the new document";

    RadioData declined = test::RadioDocument(30);
    const RadioData before = declined;
    // Answering No refuses the whole script with the declined message and leaves the document as
    // it was.
    prompter.answers = {Answer::kNo};
    EXPECT_EQ(ApplySettings(declined, {{"Hardware/Freq Band", "UHF"}}, false, prompter).message,
              "Hardware/Freq Band: the change to UHF was declined");
    EXPECT_EQ(declined.image, before.image);
}

TEST(SettingsScript, AssignmentsSplitAtTheFirstEqualsSign) {
    Assignment a;
    // Only the first '=' splits, so the value may itself contain '='.
    ASSERT_TRUE(ParseAssignment("DTMF Code/Code 1=1=2", a));
    EXPECT_EQ(a.key, "DTMF Code/Code 1");
    EXPECT_EQ(a.value, "1=2");
    // An empty value is accepted; only a missing '=' fails.
    ASSERT_TRUE(ParseAssignment("ANI/ANI Code=", a));
    EXPECT_EQ(a.value, "");
    EXPECT_FALSE(ParseAssignment("ANI/ANI Code", a));
}

}  // namespace
}  // namespace tq47
