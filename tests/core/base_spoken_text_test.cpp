// Labels, names and descriptions as a screen reader says them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/base/spoken_text.h"

namespace {

// An ampersand marking a mnemonic is dropped and a doubled one becomes a single literal '&'. A
// bracketed mark such as "(&A)" goes with its brackets, and so does a mark with nothing after it.
// Runs of spaces collapse to one and both ends are trimmed, so an all-space label becomes empty.
TEST(SpokenText, LabelsLoseTheirMnemonicMarksAndExtraSpaces) {
    struct Case {
        std::string_view label, spoken;
    };
    const Case cases[] = {
        {"H&ome Channel", "Home Channel"},
        {"&Pause Time", "Pause Time"},
        {"DTMF  &1", "DTMF 1"},
        {" &0", "0"},
        {"Grp 10(&A)", "Grp 10"},
        {"Grp &9", "Grp 9"},
        {"R&&D", "R&D"},  // an ampersand of the text stays
        {"Tone (&&) &X", "Tone (&) X"},
        {"Edit(&E) now", "Edit now"},
        {"Ends in &", "Ends in"},  // a mark with nothing after it
        {"", ""},
        {"  ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tq47::SpokenLabel(c.label), c.spoken) << c.label;
}

TEST(SpokenText, ControlsWithoutLabelsAreNamedByTheirLineAndWhatTheyAre) {
    // The spoken label and the control's description are joined with ", ". Spaces in both are
    // collapsed, but only the label loses mnemonic marks.
    EXPECT_EQ(tq47::SpokenName("PAGE  &1", "Page Code"), "PAGE 1, Page Code");
    EXPECT_EQ(tq47::SpokenName(" &3", "1st"), "3, 1st");
    // What a control is keeps its ampersands: it is no label.
    EXPECT_EQ(tq47::SpokenName("Grp &2", "ENC & DEC  mode"), "Grp 2, ENC & DEC mode");
    // With either part empty, the other is said alone with no comma.
    EXPECT_EQ(tq47::SpokenName("", "TAG"), "TAG");
    EXPECT_EQ(tq47::SpokenName("Grp &2", ""), "Grp 2");
}

// A hint is appended in brackets unless it is a key name in angle brackets, which adds nothing to
// speech. With no help line, the hint stands alone. Runs of spaces in the help are collapsed.
TEST(SpokenText, DescriptionsAreTheHelpLineWithHintsThatSayMoreThanAKey) {
    struct Case {
        std::string_view help, hint, spoken;
    };
    const Case cases[] = {
        {"Maximum transmit time allowed", "0.5 .. 7 mins", "Maximum transmit time allowed (0.5 .. 7 mins)"},
        {"Select DTMF Pause Time", "<SELECT>", "Select DTMF Pause Time"},
        {"Edit Channel Number(1-200)", "<ENTER>", "Edit Channel Number(1-200)"},
        {"Disable/Enable  QNS and Group Scan", "", "Disable/Enable QNS and Group Scan"},
        {"", "0..40.92MHz", "0..40.92MHz"},
        {"", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tq47::SpokenDescription(c.help, c.hint), c.spoken) << c.help;
}

}  // namespace
