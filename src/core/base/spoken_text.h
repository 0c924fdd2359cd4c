// What a screen reader says for a control: its label as read aloud (the
// mnemonic marks gone), the name of a control that has no label of its own,
// and its description from the help line the help bar shows.
#pragma once

#include <string>
#include <string_view>

namespace tq47 {

// A label as read aloud: "&" marks gone ("&&" is an ampersand), a mnemonic
// in parentheses dropped, runs of spaces as one, no spaces at the ends:
// "H&ome Channel" -> "Home Channel", "Grp 10(&A)" -> "Grp 10",
// "DTMF  &1" -> "DTMF 1".
std::string SpokenLabel(std::string_view label);

// A control without a label of its own, named by the label of its line (as
// SpokenLabel reads it) and what it is there (a heading or its help line,
// spaces collapsed): ("PAGE  &1", "Page Code") -> "PAGE 1, Page Code".
// Either part may be empty.
std::string SpokenName(std::string_view line, std::string_view what);

// A control's description from its help line: the description (spaces
// collapsed), then the input hint in parentheses when it says more than a
// key ("<SELECT>" and "<ENTER>" say only how, which the control's role says
// already):
// ("Maximum transmit time", "0.5 .. 7 mins") -> "Maximum transmit time (0.5 .. 7 mins)".
std::string SpokenDescription(std::string_view help, std::string_view hint);

}  // namespace tq47
