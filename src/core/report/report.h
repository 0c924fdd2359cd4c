// The printed report: a settings page, the channel pages (every channel in
// use, group by group, 32 to a page) and a closing signalling page, each as
// lines of plain text. The window program draws these lines on the printer
// or the preview, the command-line tool prints them; neither formats
// anything itself.
//
// A report is made from a snapshot of the document taken once, and the page
// plan (which group and which channels each page holds) is worked out once
// from it, so any page can be drawn from its number alone: a page range that
// starts after page 1, or a preview paged backwards, shows the right
// channels.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/document/radio_data.h"
#include "core/settings/settings.h"

namespace tq47 {

// Channel pages hold this many channels of one group.
constexpr int kReportChannelsPerPage = 32;
// The longest page: a channel page of 32 channels, each line followed by an
// empty one, below the title, the group line, four headings and the
// separator. Lines are drawn after a 5-character left margin; the widest
// line (the file name line of page 1 with a long name aside) fits in 86
// columns.
constexpr int kReportPageLines = 72;
constexpr int kReportPageColumns = 86;
constexpr int kReportLeftMargin = 5;

// What the report prints, copied from the document once: the radio data
// with the working objects stored into the image, and the data file's name.
struct ReportSnapshot {
    RadioData data;
    std::string fileName;  // a path, or "<none>"
};
ReportSnapshot TakeReportSnapshot(const RadioData& data, const std::string& fileName);

// What one page holds.
struct ReportPage {
    enum class Kind { kSettings, kChannels, kSignalling };
    Kind kind = Kind::kSettings;
    int group = 0;                  // channel pages: the group, 0-based
    std::vector<int> channels;      // channel pages: 0-based channel numbers, in order
    bool firstChannelPage = false;  // the title line of the channel data goes on it
};

// Page 1 the settings, then for each group in order ceil(n / 32) pages for
// its n channels in use, and the signalling page last.
std::vector<ReportPage> PlanReportPages(const ChannelTable& channels);

// A channel is in use when a group holds it, it is programmed and its
// receive or transmit frequency is not zero.
std::vector<int> ChannelsInUse(const ChannelTable& channels, int group);

class Report {
public:
    explicit Report(ReportSnapshot snapshot);

    int PageCount() const { return static_cast<int>(pages_.size()); }
    const ReportPage& Page(int number) const;  // 1-based
    // The lines of page `number` (1-based); none outside 1..PageCount().
    std::vector<std::string> PageLines(int number) const;
    // Every page, lines ended by "\n", pages separated by a form feed.
    std::string Text() const;

    const ReportSnapshot& Snapshot() const { return snapshot_; }

private:
    std::vector<std::string> SettingsPage() const;
    std::vector<std::string> ChannelPage(const ReportPage& page) const;
    std::vector<std::string> SignallingPage() const;

    ReportSnapshot snapshot_;
    std::vector<ReportPage> pages_;
    // The settings blocks the pages print, loaded from the snapshot's image.
    OptionBlock option_;
    ScanBlock scan_;
    PowerMiscBlock powerMisc_;
    PanelKeyBlock panel_;
    AniBlock ani_;
    DtmfBlock dtmf_;
    DtmfCodes dtmfCodes_;
    PagingCodeTable paging_;
    TwoToneTable twoTone_;
    TwoToneTable rawTones_;  // the same entries as tone numbers
    int toneFormat_ = kToneFormatStandard;
};

// The report's single channel line and its pieces, for the tests.
std::string ReportChannelLine(const ChannelTable& table, int channel);

}  // namespace tq47
