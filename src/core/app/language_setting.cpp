/*
 * Reads and writes the View/LANGUAGE setting through the shared key table, and maps a language
 * code to its menu position.
 */
#include "core/app/language_setting.h"

#include "core/base/translation.h"

namespace tq47 {

namespace settings_key {
const SettingKey& Language() {
    static const SettingKey key{"View", "LANGUAGE", ""};
    return key;
}
}  // namespace settings_key

std::string LanguageSetting(const SettingsStore& store) {
    const std::string code = ReadString(store, settings_key::Language());
    // A stored "auto" reads the same as "", meaning the desktop's language.
    return code == "auto" ? std::string{} : code;
}

void SaveLanguageSetting(SettingsStore& store, const std::string& code) {
    WriteString(store, settings_key::Language(), code);
}

int LanguageChoiceIndex(const std::string& code) {
    const auto choices = LanguageChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (code == choices[i].code) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace tq47
