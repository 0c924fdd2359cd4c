// The rules of programming a fleet that need no lead: what a radio's end is
// called, which radios a run has already done, the exit code of a run and
// the CSV log's rows. tq47 fleet and the window's Program Several Radios
// share them through FleetRun (fleet_run.h).
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tq47 {

// Where a lead stands.
enum class FleetPhase {
    Waiting,    // for a radio to be switched on
    Reading,    // the radio is read (and kept as a backup)
    Writing,    // the plan, applied to it, is written
    Verifying,  // the radio is read back and compared
    Done,       // the lead has ended
};

// How one radio ended.
enum class FleetResult {
    Programmed,  // written (the run did not verify)
    Verified,    // written, read back and found byte for byte as expected
    Failed,      // a fault or a refusal; the message says which
    Skipped,     // already done in this run (on any lead)
    Stopped,     // the run was stopped while this radio was on it
};

// "waiting", "reading", ...; "programmed", "verified", ... (the string table's).
std::string FleetPhaseName(FleetPhase phase);
std::string FleetResultName(FleetResult result);

// One radio of a run, as the end table and the CSV log show it.
struct FleetRadio {
    std::string serial;  // "" when the radio was never read whole
    std::string lead;    // the lead's device, as given
    FleetResult result = FleetResult::Failed;
    std::string backup;    // the backup of what it held before, "" when none was kept
    double seconds = 0.0;  // from its first block to its end
    std::string message;   // why it failed or stopped, or what it was told; one line
    std::string finished;  // local time of its end, "2026-12-13 18:04:05"
};

// The radios a run has done (programmed, and verified when the run
// verifies), by serial number, shared by all its leads.
class DoneSerials {
public:
    // The lead that did `serial` in this run, or "" when none did. A radio
    // without a serial number is never taken for one done.
    std::string DoneOn(const std::string& serial) const;
    void Add(const std::string& serial, const std::string& lead);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> done_;
};

// The exit code of a run: 1 when a radio failed (or a lead could not be
// used), else 130 when the run was stopped with a radio on a lead or, without
// --repeat, a lead still waiting for its radio (`leadsStoppedWaiting`), else
// 0. A skipped radio is no failure.
int FleetExitCode(const std::vector<FleetRadio>& radios, int leadsStoppedWaiting);

// "3 radios: 2 verified, 1 failed" (the results in their order above), or
// "No radio was read." for none.
std::string FleetSummary(const std::vector<FleetRadio>& radios);

// The CSV log: a header line and one row a radio, RFC 4180 quoting, each
// ending in "\n".
std::string FleetCsvHeader();
std::string FleetCsvRow(const FleetRadio& radio);

// A message as one line: line breaks become "; " between its parts.
std::string OneLine(const std::string& text);

}  // namespace tq47
