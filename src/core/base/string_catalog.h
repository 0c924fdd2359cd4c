// The string table as the translators' template and the files that must stay
// English see it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tq47 {

// Every entry of the string table, id and English text, in id order.
std::vector<std::pair<int, std::string>> EnglishStrings();

// The English text of a string id, whatever the language: for what is
// written to files (a CSV log) rather than shown.
const std::string& EnglishText(int id);

}  // namespace tq47
