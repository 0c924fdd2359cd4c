// Value texts that several settings dialogs and the report share, exactly
// as they show them.
#pragma once

namespace tq47 {

inline constexpr const char* kDisabledEnabled[] = {"Disabled", "Enabled "};
inline constexpr const char* kOffOn[] = {"Off", "On "};
inline constexpr const char* kYesNoItems[] = {"Yes", "No "};
inline constexpr const char* kOffOnShort[] = {"Off", "On"};

// Hardware.
inline constexpr const char* kBands[] = {"VHF", "UHF"};
inline constexpr const char* kInjectionSides[] = {"Lower", "Upper"};

// Option unit: the Sub CPU types.
inline constexpr const char* kSubCpu[] = {"No      ", "2Tone   ", "SUBSIG  ", "SCM-150", "SCMD-250", "TR-Trunk"};

// Power and Miscellaneous.
inline constexpr const char* kPenalty[] = {"0 ", "6 ", "20", "60"};
inline constexpr const char* kRelease[] = {"0", "2", "3", "5"};
inline constexpr const char* kApo[] = {"off   ", "0.5 Hr", "1 Hr  ", "8 Hrs "};
inline constexpr const char* kReceiveSave[] = {"ABS", "1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"};
inline constexpr const char* kPowerOnCondition[] = {"Back up", "Group 1", "DW     ", "Scan   "};

// DTMF: ANI speeds; DTMF and 2Tone: call times.
inline constexpr const char* kAniSpeeds[] = {"25 msec", "33 msec", "50 msec", "66 msec"};
inline constexpr const char* kCallTimes[] = {"Off", "1 time", "3 times", "5 times"};

// Scan Parameters.
// clang-format off
inline constexpr const char* kDualWatch[] = {"500",  "750",  "1000", "1250", "1500", "1750",
                                             "2000", "2250", "2500", "2750", "3000"};
inline constexpr const char* kResume1[] = {"0.25", "0.5", "1", "2",  "3",  "4",  "5",  "6",
                                           "7",    "8",   "9", "10", "11", "12", "13", "14"};
inline constexpr const char* kResume2[] = {"2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",
                                           "10", "15", "20", "25", "30", "40", "50", "60"};
inline constexpr const char* kRevert[] = {"Start Channel    ", "Home Channel     ", "PRI Channel      ",
                                          "Last Busy Channel"};
// clang-format on

}  // namespace tq47
