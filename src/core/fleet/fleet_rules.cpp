/*
 * Names fleet phases and results through the string table, tracks the serials a run has done, and
 * turns a run's radios into an exit code, a summary line and CSV log rows. DoneSerials is the only
 * part with state; leads on several threads share it, so each access takes its mutex.
 */
#include "core/fleet/fleet_rules.h"

#include <cstdio>

#include "core/base/string_catalog.h"
#include "core/base/string_table.h"
#include "core/base/translation.h"

namespace tq47 {
namespace {

// Quotes a field only when it holds a comma, a quote or a line break, doubling each quote: a"b
// becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string FleetPhaseName(FleetPhase phase) {
    switch (phase) {
    case FleetPhase::Waiting: return StringText(kStrFleetPhaseWaiting);
    case FleetPhase::Reading: return StringText(kStrFleetPhaseReading);
    case FleetPhase::Writing: return StringText(kStrFleetPhaseWriting);
    case FleetPhase::Verifying: return StringText(kStrFleetPhaseVerifying);
    case FleetPhase::Done: return StringText(kStrFleetPhaseDone);
    }
    // Reached only for a value outside the enumeration, which names nothing.
    return {};
}

namespace {
int ResultId(FleetResult result) {
    switch (result) {
    case FleetResult::Programmed: return kStrFleetResultProgrammed;
    case FleetResult::Verified: return kStrFleetResultVerified;
    case FleetResult::Failed: return kStrFleetResultFailed;
    case FleetResult::Skipped: return kStrFleetResultSkipped;
    case FleetResult::Stopped: return kStrFleetResultStopped;
    }
    // 0 for a value outside the enumeration.
    return 0;
}
}  // namespace

std::string FleetResultName(FleetResult result) { return StringText(ResultId(result)); }

std::string DoneSerials::DoneOn(const std::string& serial) const {
    // An empty serial returns before locking, so radios never read whole never match one another.
    if (serial.empty()) return {};
    std::lock_guard lock(mutex_);
    const auto it = done_.find(serial);
    return it == done_.end() ? std::string() : it->second;
}

void DoneSerials::Add(const std::string& serial, const std::string& lead) {
    if (serial.empty()) return;
    std::lock_guard lock(mutex_);
    // emplace keeps an existing entry, so a serial stays with the first lead that did it.
    done_.emplace(serial, lead);
}

int FleetExitCode(const std::vector<FleetRadio>& radios, int leadsStoppedWaiting) {
    bool stopped = leadsStoppedWaiting > 0;
    for (const FleetRadio& radio : radios) {
        // A failure outweighs any stop: one Failed and one Stopped radio give 1.
        if (radio.result == FleetResult::Failed) return 1;
        stopped = stopped || radio.result == FleetResult::Stopped;
    }
    return stopped ? 130 : 0;
}

std::string FleetCsvHeader() { return "serial,lead,result,backup,seconds,message,finished\n"; }

// The log is read by scripts: its result column stays English.
std::string FleetCsvRow(const FleetRadio& radio) {
    char seconds[32];
    // One decimal place: 12.34 seconds is logged as 12.3.
    std::snprintf(seconds, sizeof seconds, "%.1f", radio.seconds);
    return CsvField(radio.serial) + "," + CsvField(radio.lead) + "," + CsvField(EnglishText(ResultId(radio.result))) +
           "," + CsvField(radio.backup) + "," + seconds + "," + CsvField(radio.message) + "," +
           CsvField(radio.finished) + "\n";
}

std::string OneLine(const std::string& text) {
    const std::string plain = PlainText(text);
    std::string line;
    std::size_t at = 0;
    while (at <= plain.size()) {
        const std::size_t end = plain.find('\n', at);
        const std::string part = plain.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Empty parts, from blank lines or a trailing break, are dropped.
        if (!part.empty()) {
            if (!line.empty()) {
                const char last = line.back();
                line += (last == '.' || last == '!' || last == '?' || last == ':') ? " " : ": ";
            }
            line += part;
        }
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return line;
}

std::string FleetSummary(const std::vector<FleetRadio>& radios) {
    if (radios.empty()) return Tr("No radio was read.");
    std::map<FleetResult, int> counts;
    // counts is a std::map keyed by result, so results are listed in enum order whatever order the
    // radios ended in: two Verified and one Failed give "3 radios: 2 verified, 1 failed".
    for (const FleetRadio& r : radios) ++counts[r.result];
    std::string summary;
    for (const auto& [result, count] : counts)
        summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + FleetResultName(result);
    return FillIn(radios.size() == 1 ? Tr("%1 radio: %2") : Tr("%1 radios: %2"),
                  {std::to_string(radios.size()), summary});
}

}  // namespace tq47
