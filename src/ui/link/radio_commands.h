// The Radio menu's Upload and Download (menu and toolbar), and Compare with
// Radio: what they do to the document before and after the access gauge.
// Every read of the radio keeps a backup; a download of a document that was
// not read from a radio in this run first reads the radio (its backup) and
// asks before writing another radio's document; Verify after Writing reads
// the radio back. The link and its gauge are the long-lived RadioLink's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/image/radio_image.h"
#include "core/interchange/compare.h"

class RadioLink;

namespace tq47 {
class CTQ47Doc;
class Prompter;
struct AppSettings;
}  // namespace tq47

class RadioCommands {
public:
    // Shows a list of differences: its title, the headings of the two
    // values' columns, the differences.
    using DifferenceList = std::function<void(const std::string& title, const std::string& first,
                                              const std::string& second, const std::vector<tq47::Difference>&)>;

    RadioCommands(tq47::CTQ47Doc& doc, RadioLink& link, const tq47::AppSettings& settings, tq47::Prompter& prompter,
                  DifferenceList showDifferences)
        : doc_(doc), link_(link), settings_(settings), prompter_(prompter), show_(std::move(showDifferences)) {}

    void Upload();
    void Download();
    // Reads the radio and lists how it differs from the document; nothing
    // is written.
    void CompareWithRadio();

    // The folder backups go to (tests point it elsewhere).
    void SetBackupFolder(std::string folder) { backupFolder_ = std::move(folder); }
    const std::string& LastBackup() const { return lastBackup_; }

private:
    // Reads the radio behind the gauge; its image when the read completed.
    std::optional<tq47::RadioImage> ReadRadio(int titleId);
    void KeepBackup(const tq47::RadioImage& image);
    void Verify();

    tq47::CTQ47Doc& doc_;
    RadioLink& link_;
    const tq47::AppSettings& settings_;
    tq47::Prompter& prompter_;
    DifferenceList show_;
    std::string backupFolder_;
    std::string lastBackup_;
};
