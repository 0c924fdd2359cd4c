// The settings file through QSettings in INI format.
#pragma once

#include <QSettings>

#include "core/app/settings_store.h"

class QtSettingsStore : public tq47::SettingsStore {
public:
    // The path names the file directly, so no organisation or application name decides where it
    // lives.
    explicit QtSettingsStore(const QString& path) : settings_(path, QSettings::IniFormat) {}

    std::optional<std::string> Get(const std::string& section, const std::string& key) const override;
    void Set(const std::string& section, const std::string& key, const std::string& value) override;
    void Remove(const std::string& section, const std::string& key) override;
    bool Flush() override;

    // The path of the file that QSettings reads and writes.
    QString FileName() const { return settings_.fileName(); }

private:
    QSettings settings_;
};
