// The rules of a fleet run that need no lead: the radios done, the exit
// code, the CSV log's rows and one-line messages.
#include <gtest/gtest.h>

#include <thread>

#include "core/base/string_table.h"
#include "core/base/translation.h"
#include "core/fleet/fleet_rules.h"

namespace tq47 {
namespace {

FleetRadio Radio(FleetResult result) {
    FleetRadio radio;
    radio.serial = "9D010092";
    radio.lead = "/dev/ttyUSB0";
    radio.result = result;
    return radio;
}

TEST(FleetRules, ARadioDoneOnAnyLeadIsDoneForTheWholeRun) {
    DoneSerials done;
    EXPECT_EQ(done.DoneOn("9D010092"), "");
    done.Add("9D010092", "/dev/ttyUSB0");
    EXPECT_EQ(done.DoneOn("9D010092"), "/dev/ttyUSB0");
    EXPECT_EQ(done.DoneOn("9D010093"), "");
    // The first lead that did it stays the one named.
    done.Add("9D010092", "/dev/ttyUSB1");
    EXPECT_EQ(done.DoneOn("9D010092"), "/dev/ttyUSB0");
    // A radio without a serial number is never skipped.
    done.Add("", "/dev/ttyUSB0");
    EXPECT_EQ(done.DoneOn(""), "");

    // Leads add and ask at once.
    std::vector<std::thread> leads;
    for (int t = 0; t < 4; ++t)
        leads.emplace_back([&done, t] {
            for (int i = 0; i < 200; ++i) done.Add(std::to_string(t * 1000 + i), "lead" + std::to_string(t));
        });
    for (auto& lead : leads) lead.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(done.DoneOn(std::to_string(t * 1000 + 199)), "lead" + std::to_string(t));
}

TEST(FleetRules, ExitCodeIsZeroOnlyWhenEveryStartedRadioWasProgrammed) {
    using R = FleetResult;
    const struct {
        std::vector<R> results;
        int stoppedWaiting;
        int code;
    } cases[] = {
        {{}, 0, 0},                            // a --repeat run stopped with no radio on a lead
        {{R::Verified, R::Programmed}, 0, 0},  //
        {{R::Verified, R::Skipped}, 0, 0},     // a skipped radio is no failure
        {{R::Verified}, 1, 130},               // without --repeat, a lead never had its radio
        {{R::Verified, R::Stopped}, 0, 130},   // stopped with a radio on a lead
        {{R::Stopped, R::Failed}, 0, 1},       // a failure outweighs the stop
        {{R::Verified, R::Failed, R::Verified}, 0, 1},
        {{R::Failed}, 2, 1},
    };
    for (const auto& c : cases) {
        std::vector<FleetRadio> radios;
        for (const R r : c.results) radios.push_back(Radio(r));
        EXPECT_EQ(FleetExitCode(radios, c.stoppedWaiting), c.code) << radios.size() << " " << c.stoppedWaiting;
    }
}

TEST(FleetRules, CsvRowQuotesWhatNeedsItAndNamesTheResult) {
    EXPECT_EQ(FleetCsvHeader(), "serial,lead,result,backup,seconds,message,finished\n");
    FleetRadio radio = Radio(FleetResult::Verified);
    radio.backup = "/home/d/.local/share/tq47/backups/9D010092-20261213-180405.tqd";
    radio.seconds = 36.96;
    radio.finished = "2026-12-13 18:04:42";
    EXPECT_EQ(FleetCsvRow(radio),
              "9D010092,/dev/ttyUSB0,verified,/home/d/.local/share/tq47/backups/9D010092-20261213-180405.tqd,37.0,,"
              "2026-12-13 18:04:42\n");

    radio = Radio(FleetResult::Failed);
    radio.serial.clear();
    radio.lead = "/dev/serial/by-id/usb-lead,\"2\"";
    radio.message = "Verify Error! 2 differences: channel 2 tag: \"A\" -> \"B\"";
    EXPECT_EQ(FleetCsvRow(radio),
              ",\"/dev/serial/by-id/usb-lead,\"\"2\"\"\",failed,,0.0,"
              "\"Verify Error! 2 differences: channel 2 tag: \"\"A\"\" -> \"\"B\"\"\",\n");

    for (const auto& [result, name] : {std::pair{FleetResult::Programmed, "programmed"},
                                       {FleetResult::Skipped, "skipped"},
                                       {FleetResult::Stopped, "stopped"}})
        EXPECT_EQ(FleetResultName(result), name);
}

TEST(FleetRules, MessagesBecomeOneLine) {
    EXPECT_EQ(OneLine(FormatString(kMsgRadioRestarted)),
              "Download Error! The radio restarted during the download; write again.");
    EXPECT_EQ(OneLine(FormatString(kMsgFleetLeadNotOpened, "/dev/ttyUSB3: busy")),
              "Problem with COM port: /dev/ttyUSB3: busy");
    EXPECT_EQ(OneLine("one\r\n\r\ntwo\n"), "one: two");
    EXPECT_EQ(OneLine(""), "");
}

TEST(FleetRules, SummaryCountsEachResultInTheResultsOrder) {
    EXPECT_EQ(FleetSummary({}), "No radio was read.");
    EXPECT_EQ(FleetSummary({Radio(FleetResult::Verified)}), "1 radio: 1 verified");
    // Counted by result, listed programmed, verified, failed, skipped, stopped
    // whatever order they ended in.
    EXPECT_EQ(FleetSummary({Radio(FleetResult::Stopped), Radio(FleetResult::Failed), Radio(FleetResult::Verified),
                            Radio(FleetResult::Failed), Radio(FleetResult::Skipped)}),
              "5 radios: 1 verified, 2 failed, 1 skipped, 1 stopped");
}

// The summary is read on screen, in the chosen language; the CSV log keeps
// its English result words.
TEST(FleetRules, SummaryIsTranslatedAndTheLogStaysEnglish) {
    ASSERT_TRUE(SetLanguage(std::string(kPseudoLanguage), {}));
    const std::string none = FleetSummary({});
    const std::string one = FleetSummary({Radio(FleetResult::Verified)});
    const std::string two = FleetSummary({Radio(FleetResult::Failed), Radio(FleetResult::Failed)});
    const std::string row = FleetCsvRow(Radio(FleetResult::Failed));
    ASSERT_TRUE(SetLanguage("", {}));
    EXPECT_EQ(none, PseudoTranslate("No radio was read."));
    EXPECT_EQ(one, FillIn(PseudoTranslate("%1 radio: %2"), {"1", "1 " + PseudoTranslate("verified")}));
    EXPECT_EQ(two, FillIn(PseudoTranslate("%1 radios: %2"), {"2", "2 " + PseudoTranslate("failed")}));
    EXPECT_EQ(row, "9D010092,/dev/ttyUSB0,failed,,0.0,,\n");
}

}  // namespace
}  // namespace tq47
