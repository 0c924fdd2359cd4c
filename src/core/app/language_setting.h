// The language chosen in View > Language, kept in the settings file.
#pragma once

#include <string>

#include "core/app/settings_store.h"

namespace tq47 {

// The message when the language changes: it shows from the next start.
constexpr int kMsgLanguageNextStart = 42000;

namespace settings_key {
const SettingKey& Language();  // View/LANGUAGE, "" (the desktop's language)
}  // namespace settings_key

// The stored choice: a language code, or "" to follow the desktop.
std::string LanguageSetting(const SettingsStore& store);
void SaveLanguageSetting(SettingsStore& store, const std::string& code);

// The View > Language entry (0-based, as in LanguageChoices()) that shows
// `code` checked; the first (the desktop's) for a code not offered.
int LanguageChoiceIndex(const std::string& code);

}  // namespace tq47
