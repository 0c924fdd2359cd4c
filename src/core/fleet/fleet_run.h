// One plan, many leads: each lead on a thread of its own waits for a radio
// to be switched on, reads it (keeping a backup, as tq47 read does), applies
// the plan to it (as tq47 apply-plan does: its alignment, serial number,
// identification and option unit stay), writes it and, when asked, reads it
// back and compares it byte for byte with what the write should have left.
// With `repeat` the lead then waits for the next radio until stopped; a
// radio already done in this run is skipped with a note.
//
// Every port, transfer and cancel request belongs to its lead: a fault on
// one lead never touches another. The front ends (tq47 fleet, the window's
// Program Several Radios) start a run, take its events from any thread
// (poll WakeFd() or call Next() on a timer), may stop it, and read the
// results. No Qt, no terminal.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/document/radio_data.h"
#include "core/fleet/fleet_rules.h"
#include "core/link/transport.h"

namespace tq47 {

struct FleetOptions {
    bool verify = false;       // read each radio back and compare
    bool repeat = false;       // after a radio, wait for the next one until stopped
    bool maintenance = false;  // the block frames carry the maintenance header (the caller checked the access code)
    std::string backupFolder;  // where the backups go; "" for BackupFolder()
};

// What a run reports, in the order it happened on its lead.
struct FleetEvent {
    enum class Kind {
        Phase,      // the lead's phase changed (serial set once the radio was read)
        Progress,   // percent of the current phase's blocks
        Note,       // a line that needs no answer (a skipped radio, a backup not kept, a plan warning)
        Radio,      // a radio ended: `radio` holds its row of the results
        LeadEnded,  // the lead has ended (its port closed); message: why, when not the run's own end
        RunEnded,   // the last lead has ended: Results() is final
    };
    Kind kind = Kind::Phase;
    std::size_t lead = 0;  // index into the ports given to the run
    std::string port;      // that lead's device
    std::string serial;    // the radio on the lead, "" until it was read
    FleetPhase phase = FleetPhase::Waiting;
    int percent = 0;      // 0-100 within the phase
    std::string message;  // one line
    FleetRadio radio{};   // Kind::Radio
};

// Opens a lead's device: the transport, or null with the reason in `error`.
using FleetOpener = std::function<std::unique_ptr<Transport>(const std::string& device, std::string& error)>;

class FleetRun {
public:
    // `plan`: the document every radio gets, its working objects stored into
    // its image (as loading a data file leaves it). `ports`: one device per
    // lead. `opener`: the serial port (OpenSerialLink) unless a test gives
    // another.
    FleetRun(const RadioData& plan, std::vector<std::string> ports, FleetOptions options, FleetOpener opener = {});
    // Stops a run still going and waits for its leads.
    ~FleetRun();
    FleetRun(const FleetRun&) = delete;
    FleetRun& operator=(const FleetRun&) = delete;

    // Starts one thread per lead. Once only; false when already started or
    // when no port was given.
    bool Start();
    // From any thread after Start (not from a signal handler: set a flag
    // there and call Stop from the loop that takes the events). Every lead
    // ends cleanly. A read or a wait ends at its
    // next check (within a read timeout, 0.6 s; a write entering command
    // mode takes up to two seconds); a write in command mode restarts
    // the radio first; a write that the radio took blocks of ends with the
    // radio reported as partly written. Each radio on a lead is reported
    // (Stopped) with what it holds.
    void Stop();
    // Stops one lead only, the same way.
    void StopLead(std::size_t lead);
    // Waits until every lead has ended.
    void Wait();
    // True from Start until the last lead has ended.
    bool Running() const { return running_.load() > 0; }

    // Readable (poll, or a socket notifier) exactly while events wait.
    int WakeFd() const { return wakeFd_; }
    // The oldest waiting event, or nothing.
    std::optional<FleetEvent> Next();

    // Every radio that ended so far, in the order they ended.
    std::vector<FleetRadio> Results() const;
    // Leads that ended waiting for their first radio because the run was
    // stopped, without `repeat` (for FleetExitCode).
    int LeadsStoppedWaiting() const { return stoppedWaiting_.load(); }
    // FleetExitCode of the results so far.
    int ExitCode() const;

    const std::vector<std::string>& Ports() const { return ports_; }
    const FleetOptions& Options() const { return options_; }

private:
    class Lead;
    void Post(FleetEvent event);
    void Record(const FleetRadio& radio);
    void LeadEnded();

    RadioData plan_;
    std::vector<std::string> ports_;
    FleetOptions options_;
    FleetOpener opener_;
    DoneSerials done_;
    std::vector<std::unique_ptr<Lead>> leads_;
    std::atomic<int> running_{0};
    std::atomic<int> stoppedWaiting_{0};
    bool started_ = false;

    mutable std::mutex mutex_;
    std::deque<FleetEvent> queue_;     // under mutex_
    std::vector<FleetRadio> results_;  // under mutex_
    int wakeFd_ = -1;                  // an eventfd, nonzero while queue_ is not empty
};

}  // namespace tq47
