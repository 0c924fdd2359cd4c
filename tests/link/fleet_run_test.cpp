// The fleet engine with its leads on virtual radios in-process (each lead's
// transfers on a virtual clock): the events a front end takes through the
// wake descriptor, each lead's own end, and what a stop leaves.
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "core/document/radio_on_lead.h"
#include "core/fleet/fleet_run.h"
#include "core/image/identification.h"
#include "core/interchange/apply_plan.h"
#include "core/interchange/backups.h"
#include "radio-sim/virtual_radio.h"
#include "support/documents.h"
#include "support/radio_loopback.h"

namespace tq47 {
namespace {

using Kind = FleetEvent::Kind;

RadioData Plan() {
    RadioData plan = test::RadioDocument(6);
    plan.channels.channels[1].tag = "FLEET   ";
    StoreAllToImage(plan);
    return plan;
}

// Virtual radios by device name; a name without one does not open.
struct Radios {
    std::map<std::string, std::unique_ptr<sim::VirtualRadio>> onLead;
    FleetOpener Opener() {
        return [this](const std::string& device, std::string& error) -> std::unique_ptr<Transport> {
            const auto it = onLead.find(device);
            if (it == onLead.end()) {
                error = device + ": no such device";
                return nullptr;
            }
            return std::make_unique<test::RadioLoopback>(*it->second);
        };
    }
};

// Takes events as a front end does, waiting on the wake descriptor, until
// the run ended or `timeoutMs` passed.
std::vector<FleetEvent> TakeAll(FleetRun& run, int timeoutMs = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<FleetEvent> taken;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{run.WakeFd(), POLLIN, 0};
        ::poll(&p, 1, 100);
        while (auto event = run.Next()) {
            taken.push_back(*event);
            if (event->kind == Kind::RunEnded) return taken;
        }
    }
    return taken;
}

TEST(FleetRunLoopback, EachLeadGoesItsOwnWayAndReportsThroughTheWakeDescriptor) {
    test::TempDir dir;
    const RadioData plan = Plan();
    const RadioData good = test::RadioOfAFleet(0x92, 3), faulty = test::RadioOfAFleet(0x95, 5);
    Radios radios;
    radios.onLead["good"] = std::make_unique<sim::VirtualRadio>(good.image, sim::Faults{});
    sim::Faults powerCycle;
    powerCycle.powerCycleAt = {{30, 66}};
    radios.onLead["faulty"] = std::make_unique<sim::VirtualRadio>(faulty.image, powerCycle);

    FleetOptions options;
    options.verify = true;
    options.backupFolder = dir / "backups";
    FleetRun run(plan, {"good", "faulty", "missing"}, options, radios.Opener());
    ASSERT_TRUE(run.Start());
    EXPECT_FALSE(run.Start());
    const auto events = TakeAll(run);
    run.Wait();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, Kind::RunEnded);
    EXPECT_FALSE(run.Running());

    // The good lead's phases in order, its serial known from the end of its read.
    std::vector<FleetPhase> phases;
    for (const auto& e : events) {
        if (e.lead != 0 || e.kind != Kind::Phase) continue;
        if (phases.empty() || phases.back() != e.phase) phases.push_back(e.phase);
        if (e.phase == FleetPhase::Writing) {
            EXPECT_EQ(e.serial, SerialNumberFromImage(good.image));
        }
    }
    EXPECT_EQ(phases, (std::vector<FleetPhase>{FleetPhase::Waiting, FleetPhase::Reading, FleetPhase::Writing,
                                               FleetPhase::Verifying}));

    std::map<std::string, FleetRadio> byLead;
    for (const auto& radio : run.Results()) byLead[radio.lead] = radio;
    ASSERT_EQ(byLead.size(), 3u);
    EXPECT_EQ(byLead["good"].result, FleetResult::Verified);
    EXPECT_EQ(byLead["good"].serial, SerialNumberFromImage(good.image));
    EXPECT_EQ(byLead["good"].backup.rfind(dir / "backups/" + BackupSerial(good.image), 0), 0u) << byLead["good"].backup;
    EXPECT_EQ(byLead["faulty"].result, FleetResult::Failed);
    EXPECT_EQ(byLead["faulty"].message,
              "Download Error! The radio restarted during the download; write again. The radio now holds a partly "
              "written memory: some blocks are new, the rest old. Write the document into it again.");
    EXPECT_EQ(byLead["missing"].result, FleetResult::Failed);
    EXPECT_EQ(byLead["missing"].message, "Problem with COM port: missing: no such device");
    EXPECT_EQ(run.ExitCode(), 1);

    // The good radio holds the plan with its own alignment and identity.
    RadioData applied = good;
    applied.fileLoaded = true;
    LoadAllFromImage(applied);
    ASSERT_TRUE(ApplyPlan(plan, applied).Ok());
    EXPECT_EQ(radios.onLead["good"]->Memory(), ExpectedRadioImage(applied.image, good.image));
    EXPECT_TRUE(std::equal(radios.onLead["faulty"]->Memory().begin(), radios.onLead["faulty"]->Memory().begin() + 26,
                           faulty.image.begin()));
}

TEST(FleetRunLoopback, StoppedWhileWaitingForTheFirstRadioIsAStopOnlyWithoutRepeat) {
    for (const bool repeat : {false, true}) {
        Radios radios;
        // Switched on in a year of virtual time: the lead waits at the prompt.
        radios.onLead["off"] = std::make_unique<sim::VirtualRadio>(test::RadioOfAFleet(0x92, 3).image, sim::Faults{},
                                                                   sim::Nanos{365} * 86400 * 1'000'000'000);
        FleetOptions options;
        options.repeat = repeat;
        FleetRun run(Plan(), {"off"}, options, radios.Opener());
        ASSERT_TRUE(run.Start());
        run.Stop();
        const auto events = TakeAll(run);
        run.Wait();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, Kind::RunEnded);
        EXPECT_TRUE(run.Results().empty());
        EXPECT_EQ(run.ExitCode(), repeat ? 0 : 130) << repeat;
    }
}

}  // namespace
}  // namespace tq47
