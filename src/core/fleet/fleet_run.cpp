/*
 * Runs one plan over several leads at once: each Lead owns a thread that opens its device, loops
 * over radios and reports to the owning FleetRun. A Lead's Observer turns the transfer procedures'
 * prompts, progress and stop messages into phase changes, progress and failure text. Every change
 * becomes a FleetEvent that FleetRun queues under its mutex and signals through an eventfd. Each
 * radio that ends is recorded and posted as a Radio event, and the last lead to end posts
 * RunEnded.
 */
#include "core/fleet/fleet_run.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/document/image_compare.h"
#include "core/document/radio_on_lead.h"
#include "core/image/identification.h"
#include "core/interchange/apply_plan.h"
#include "core/interchange/backups.h"
#include "core/link/clone.h"
#include "core/link/serial_port.h"
#include "core/link/transfer.h"
#include "core/link/wire.h"

namespace tq47 {
namespace {

using Clock = std::chrono::steady_clock;

// The differences a failed verify names; the rest are counted.
constexpr std::size_t kDifferencesShown = 3;

// The lead's port as the transfer procedures open and close it: the lead
// keeps its device open from its start to its end (nobody else takes it
// between two radios, and its modem lines stay up), and each procedure gets
// a view of it.
class LeadLink final : public Transport {
public:
    explicit LeadLink(Transport& port) : port_(port) {}
    bool Write(const std::uint8_t* data, std::size_t count) override { return port_.Write(data, count); }
    int ReadByte(std::uint8_t& byte) override { return port_.ReadByte(byte); }
    int Read(std::uint8_t* data, std::size_t count) override { return port_.Read(data, count); }
    void PurgeReceive() override { port_.PurgeReceive(); }
    void PurgeTransmit() override { port_.PurgeTransmit(); }
    void DelayMs(unsigned ms) override { port_.DelayMs(ms); }
    void Sleep(unsigned ms) override { port_.Sleep(ms); }
    bool Disconnected() const override { return port_.Disconnected(); }
    std::string Name() const override { return port_.Name(); }

private:
    Transport& port_;
};

std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r rather than localtime, because several leads call this at once from their own
    // threads.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string JoinLines(const std::string& a, const std::string& b) {
    // Either side empty is returned as it is; two texts are merged into one line through OneLine.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return OneLine(a + "\n" + b);
}

}  // namespace

// One lead: its device, its thread, its cancel request and the radio on it.
class FleetRun::Lead {
public:
    Lead(FleetRun& run, std::size_t index, std::string device) : run_(run), index_(index), device_(std::move(device)) {}
    // Joining here keeps the thread from outliving the Lead whose this pointer it runs with.
    ~Lead() { Join(); }
    Lead(const Lead&) = delete;
    Lead& operator=(const Lead&) = delete;

    void Start() {
        // The thread captures this, so a Lead must stay at one address while it runs; FleetRun
        // holds each one in a unique_ptr.
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() { cancel_.Cancel(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

private:
    // The transfer procedures' reports, as this lead's events.
    class Observer final : public TransferObserver {
    public:
        explicit Observer(Lead& lead) : lead_(lead) {}
        void Title(int) override {}
        void Prompt(int stringId) override {
            // Please wait is the first sign that a radio answered, so it moves a waiting lead to
            // Reading and restarts the radio's clock.
            if (stringId == kMsgPleaseWait) {
                lead_.RadioAnswered();
            } else if (stringId == kMsgSwitchToUpload && lead_.phase_ == FleetPhase::Waiting) {
                // The upload prompt becomes the waiting phase's message only while the lead is
                // still waiting; every other prompt is posted as a note.
                lead_.SetPhase(FleetPhase::Waiting, FormatString(stringId));
            } else {
                lead_.Note(FormatString(stringId));
            }
        }
        void ProgressRange(int range) override { range_ = range; }
        // Blocks become percent: position 10 of a range of 40 gives 25; with no range yet it stays
        // 0 rather than divide by zero.
        void ProgressPos(int pos) override { lead_.Progress(range_ > 0 ? pos * 100 / range_ : 0); }
        void Message(int stringId, const std::string& insert, MessageIcon icon) override {
            if (icon == MessageIcon::Stop) lead_.Failure(stringId, insert);
        }
        void Finished() override {}
        void Note(int stringId) override { lead_.Note(FormatString(stringId)); }

    private:
        Lead& lead_;
        int range_ = 0;
    };

    void Run();
    // Waits for a radio's power-on READY; false when the lead has to end.
    bool WaitForPowerOn();
    // One radio from its read to its end; false when the lead has to end.
    bool ProgramOne(LinkHolder& link);
    // False while no port is open, so a lead that never opened its device is not taken for a lost
    // one.
    bool Lost() const { return port_ && port_->Disconnected(); }

    // Posted when it changes, or when `always` (the serial became known).
    void SetPhase(FleetPhase phase, const std::string& message = {}, bool always = false) {
        if (!always && phase == phase_ && message == phaseMessage_) return;
        phase_ = phase;
        phaseMessage_ = message;
        // A new phase starts its progress from 0, and its Phase event carries that 0.
        percent_ = 0;
        Post(FleetEvent::Kind::Phase, OneLine(message));
    }
    void Progress(int percent) {
        if (percent == percent_) return;
        percent_ = percent;
        Post(FleetEvent::Kind::Progress, {});
    }
    void Note(const std::string& text) { Post(FleetEvent::Kind::Note, OneLine(text)); }
    void RadioAnswered() {
        if (phase_ != FleetPhase::Waiting) return;
        radioSeen_ = true;
        since_ = Clock::now();
        SetPhase(FleetPhase::Reading);
    }
    void Failure(int stringId, const std::string& insert) {
        std::string text;
        // The other-radio and check-lead messages are reworded for the fleet, the latter naming
        // this lead's device instead of the insert; every failure of one radio is kept, joined
        // into one line.
        if (stringId == kMsgOtherRadio) {
            text = FormatString(kMsgFleetOtherRadio, insert);
        } else if (stringId == kMsgCheckLead) {
            text = FormatString(kMsgFleetCheckLead, device_);
        } else {
            text = FormatString(stringId, insert);
        }
        failure_ = JoinLines(failure_, text);
    }
    void Post(FleetEvent::Kind kind, std::string message) {
        FleetEvent event;
        event.kind = kind;
        event.lead = index_;
        event.port = device_;
        event.serial = serial_;
        event.phase = phase_;
        event.percent = percent_;
        event.message = std::move(message);
        run_.Post(std::move(event));
    }
    // The radio on the lead ended so.
    void End(FleetResult result, const std::string& message) {
        FleetRadio radio;
        radio.serial = serial_;
        radio.lead = device_;
        radio.result = result;
        radio.backup = backup_;
        // Counted from since_, which ProgramOne resets and RadioAnswered sets again when the radio
        // first answers.
        radio.seconds = std::chrono::duration<double>(Clock::now() - since_).count();
        radio.message = OneLine(message);
        radio.finished = LocalTimeNow();
        // Recorded before it is posted, so Results() already holds this radio when its Radio event
        // is taken.
        run_.Record(radio);
        FleetEvent event;
        event.kind = FleetEvent::Kind::Radio;
        event.lead = index_;
        event.port = device_;
        event.serial = serial_;
        event.phase = phase_;
        event.percent = percent_;
        event.message = radio.message;
        event.radio = radio;
        run_.Post(std::move(event));
    }
    TransferContext Context(LinkHolder& link, Observer& observer) {
        TransferContext ctx{link, observer, cancel_};
        ctx.portDigit = device_;
        ctx.maintenance = run_.options_.maintenance;
        return ctx;
    }
    std::string KeepBackup(const RadioImage& image) {
        const std::string folder = run_.options_.backupFolder.empty() ? BackupFolder() : run_.options_.backupFolder;
        const BackupResult kept = KeepReadBackup(image, folder, std::time(nullptr));
        // A backup that could not be kept is only noted; the radio is still programmed.
        if (!kept.Ok()) Note(FormatString(kMsgBackupNotKept, kept.error));
        return kept.path;
    }

    FleetRun& run_;
    const std::size_t index_;
    const std::string device_;
    CancelToken cancel_;
    std::thread thread_;
    std::unique_ptr<Transport> port_;

    // Written by the lead's own thread only.
    FleetPhase phase_ = FleetPhase::Waiting;
    std::string phaseMessage_ = "-";  // so that the first phase is posted
    int percent_ = 0;
    std::string serial_;
    std::string backup_;
    std::string failure_;
    bool radioSeen_ = false;
    Clock::time_point since_ = Clock::now();
};

void FleetRun::Lead::Run() {
    std::string error;
    port_ = run_.opener_ ? run_.opener_(device_, error) : OpenSerialLink(device_, error);
    std::string why;
    if (!port_) {
        // An unopened device is recorded as one failed radio with no serial, so FleetExitCode
        // gives 1, and the same reason goes out with LeadEnded.
        End(FleetResult::Failed, FormatString(kMsgFleetLeadNotOpened, error));
        why = OneLine(FormatString(kMsgFleetLeadNotOpened, error));
    } else {
        LinkHolder link([this] { return std::make_unique<LeadLink>(*port_); });
        for (bool first = true;; first = false) {
            // The first radio is awaited by ProgramOne's own read; each later one by
            // WaitForPowerOn.
            if (!first && !WaitForPowerOn()) break;
            if (!ProgramOne(link) || !run_.options_.repeat) break;
        }
        // A lost port is the reason sent with LeadEnded; a stop or a normal end sends none.
        if (Lost()) why = OneLine(FormatString(kMsgPortDisconnected, device_));
        // The link is closed before port_ is reset, because every LeadLink it made refers to
        // port_.
        link.CloseLink();
        port_.reset();
    }
    serial_.clear();
    phase_ = FleetPhase::Done;
    percent_ = 0;
    Post(FleetEvent::Kind::LeadEnded, why);
    run_.LeadEnded();
}

bool FleetRun::Lead::WaitForPowerOn() {
    serial_.clear();
    SetPhase(FleetPhase::Waiting, FormatString(kMsgFleetNextRadio));
    // Whatever the last radio still said is not the next one's power-on.
    port_->PurgeReceive();
    for (;;) {
        if (cancel_.Cancelled() || Lost()) return false;
        std::uint8_t b = 0;
        // Any other byte, or a read that timed out, just loops, so cancel and disconnect are
        // checked after every read.
        if (port_->ReadByte(b) == kArrived && b == wire::kReady) return true;
    }
}

bool FleetRun::Lead::ProgramOne(LinkHolder& link) {
    // Per-radio state is cleared so nothing of the last radio leaks into this one's events or row.
    serial_.clear();
    backup_.clear();
    failure_.clear();
    radioSeen_ = false;
    since_ = Clock::now();
    Observer observer(*this);
    TransferContext ctx = Context(link, observer);

    // Read, as tq47 read does: the upload prompt until the radio is on.
    SetPhase(FleetPhase::Waiting, FormatString(kMsgSwitchToUpload));
    RadioData radio;
    ResetImage(radio);
    const TransferResult read = UploadImage(ctx, radio.image);
    if (read == TransferResult::Cancelled) {
        // A stop before any radio answered records no radio; without repeat the lead is counted in
        // stoppedWaiting_ so that the exit code still reads as stopped.
        if (radioSeen_) {
            End(FleetResult::Stopped, JoinLines(FormatString(kMsgFleetStoppedReading), failure_));
        } else if (!run_.options_.repeat) {
            ++run_.stoppedWaiting_;
        }
        return false;
    }
    if (read == TransferResult::Failed) {
        End(FleetResult::Failed, failure_);
        // A failed read ends this radio only; with repeat the lead goes on to the next radio
        // unless its port was lost.
        return !Lost();
    }
    serial_ = SerialNumberFromImage(radio.image);
    // always is set because the phase is unchanged, yet an event must go out to carry the serial
    // just read.
    SetPhase(FleetPhase::Reading, {}, true);
    backup_ = KeepBackup(radio.image);
    // The backup is kept before the skip check, so even a skipped radio leaves a backup of what it
    // held.
    if (const std::string lead = run_.done_.DoneOn(serial_); !lead.empty()) {
        const std::string note = FormatString(kMsgFleetSkipped, serial_);
        Note(note);
        End(FleetResult::Skipped, note);
        return true;
    }

    // The plan into this radio's own document, as tq47 apply-plan does.
    radio.uploaded = true;
    LoadAllFromImage(radio);
    // original keeps the image as read, before the plan changes radio.image; ExpectedRadioImage is
    // given both.
    const RadioImage original = radio.image;
    const PlanResult plan = ApplyPlan(run_.plan_, radio);
    if (!plan.Ok()) {
        End(FleetResult::Failed, FormatString(kMsgPlanRefused, plan.error));
        return true;
    }
    for (const std::string& warning : plan.warnings) Note(warning);
    for (const std::string& note : plan.notes) Note(note);
    const RadioImage expected = ExpectedRadioImage(radio.image, original);

    // Write it; a radio changed on the lead since the read is refused.
    SetPhase(FleetPhase::Writing);
    // Set only for the write, so the read-back below is not tied to a serial.
    ctx.requiredSerial = serial_;
    RadioImage image = radio.image;
    bool partly = false;
    const TransferResult written = DownloadImage(ctx, image, radio.hardware.band, &partly);
    ctx.requiredSerial.clear();
    const std::string partlyText = partly ? FormatString(kMsgPartlyWritten) : std::string();
    // When the radio took some blocks, the partly-written text replaces the stopped-writing text,
    // so the message says what the radio now holds.
    if (written == TransferResult::Cancelled) {
        End(FleetResult::Stopped,
            JoinLines(JoinLines(partly ? std::string() : FormatString(kMsgFleetStoppedWriting), partlyText), failure_));
        return false;
    }
    if (written == TransferResult::Failed) {
        End(FleetResult::Failed, JoinLines(failure_, partlyText));
        return !Lost();
    }

    FleetResult result = FleetResult::Programmed;
    if (run_.options_.verify) {
        // Read back, kept as a backup as tq47 write --verify does, and
        // compared byte for byte with what the write should have left.
        SetPhase(FleetPhase::Verifying);
        RadioData back;
        ResetImage(back);
        const TransferResult again = UploadImage(ctx, back.image);
        if (again == TransferResult::Cancelled) {
            End(FleetResult::Stopped, JoinLines(FormatString(kMsgFleetStoppedVerifying), failure_));
            return false;
        }
        if (again == TransferResult::Failed) {
            End(FleetResult::Failed, failure_);
            return !Lost();
        }
        // The read-back is kept before the compare, so a radio that differs leaves a backup too;
        // its path does not replace backup_.
        KeepBackup(back.image);
        if (back.image != expected) {
            const auto differences = DescribeDifferences(back.image, expected, true);
            std::string list = FillIn(
                differences.size() == 1 ? Tr("%1 difference (radio -> plan)") : Tr("%1 differences (radio -> plan)"),
                {std::to_string(differences.size())});
            // At most kDifferencesShown are listed: five differences read "5 differences (radio ->
            // plan): a; b; c; ...".
            for (std::size_t i = 0; i < differences.size() && i < kDifferencesShown; ++i)
                list += (i == 0 ? ": " : "; ") + differences[i];
            if (differences.size() > kDifferencesShown) list += "; ...";
            End(FleetResult::Failed, FormatString(kMsgFleetDiffers, list));
            return true;
        }
        result = FleetResult::Verified;
    }
    // Only a programmed or verified radio is added to done_, so a failed one is tried again when
    // it comes back on any lead.
    run_.done_.Add(serial_, device_);
    End(result, {});
    return true;
}

// With EFD_NONBLOCK, Next's read never blocks on a zero counter; if eventfd fails, wakeFd_ is -1
// and the queue works without a descriptor.
FleetRun::FleetRun(const RadioData& plan, std::vector<std::string> ports, FleetOptions options, FleetOpener opener)
    : plan_(plan),
      ports_(std::move(ports)),
      options_(std::move(options)),
      opener_(std::move(opener)),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

FleetRun::~FleetRun() {
    // Leads are stopped and joined before the descriptor closes, because they post to it until
    // they end.
    Stop();
    Wait();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool FleetRun::Start() {
    if (started_ || ports_.empty()) return false;
    started_ = true;
    // All leads are created and counted before any starts, so one that ends at once cannot bring
    // running_ to 0 while others are still to start.
    for (std::size_t i = 0; i < ports_.size(); ++i) leads_.push_back(std::make_unique<Lead>(*this, i, ports_[i]));
    running_ = static_cast<int>(leads_.size());
    for (auto& lead : leads_) lead->Start();
    return true;
}

void FleetRun::Stop() {
    for (auto& lead : leads_) lead->Stop();
}

void FleetRun::StopLead(std::size_t lead) {
    if (lead < leads_.size()) leads_[lead]->Stop();
}

void FleetRun::Wait() {
    for (auto& lead : leads_) lead->Join();
}

void FleetRun::Post(FleetEvent event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(event));
    // The descriptor turns readable with the first waiting event.
    if (queue_.size() == 1 && wakeFd_ >= 0) {
        // Writing only on the first waiting event is enough, since readability depends on the
        // counter being nonzero, not on its size.
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
    }
}

std::optional<FleetEvent> FleetRun::Next() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    FleetEvent event = std::move(queue_.front());
    queue_.pop_front();
    // ...and quiet again with the last one taken.
    if (queue_.empty() && wakeFd_ >= 0) {
        // An eventfd read returns and resets the whole counter, so one read quiets the descriptor
        // however many writes came before.
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);
    }
    return event;
}

void FleetRun::Record(const FleetRadio& radio) {
    std::lock_guard lock(mutex_);
    results_.push_back(radio);
}

std::vector<FleetRadio> FleetRun::Results() const {
    std::lock_guard lock(mutex_);
    return results_;
}

int FleetRun::ExitCode() const { return FleetExitCode(Results(), LeadsStoppedWaiting()); }

void FleetRun::LeadEnded() {
    // The atomic decrement lets exactly one lead, the last, see 0 and post RunEnded.
    if (--running_ == 0) {
        FleetEvent event;
        event.kind = FleetEvent::Kind::RunEnded;
        event.phase = FleetPhase::Done;
        Post(std::move(event));
    }
}

}  // namespace tq47
