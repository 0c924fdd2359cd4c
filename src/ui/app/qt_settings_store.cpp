/*
 * Maps the core's section-and-key settings onto one QSettings file by joining each pair as
 * "section/key", which the INI format writes as a key inside a [section] group. Values are stored
 * as strings and read back as text. Flush writes pending changes and reports whether QSettings hit
 * an error.
 */
#include "ui/app/qt_settings_store.h"

namespace {

// Example: section "Window" and key "Width" give "Window/Width".
QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

}  // namespace

std::optional<std::string> QtSettingsStore::Get(const std::string& section, const std::string& key) const {
    const QString k = Key(section, key);
    if (!settings_.contains(k)) return std::nullopt;
    const QVariant value = settings_.value(k);
    // An unquoted comma makes QSettings read a list; the text is what counts.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ").toStdString();
    return value.toString().toStdString();
}

void QtSettingsStore::Set(const std::string& section, const std::string& key, const std::string& value) {
    settings_.setValue(Key(section, key), QString::fromStdString(value));
}

void QtSettingsStore::Remove(const std::string& section, const std::string& key) {
    settings_.remove(Key(section, key));
}

// Returns false when the sync left an access or format error in the status.
bool QtSettingsStore::Flush() {
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}
