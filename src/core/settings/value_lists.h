// Value texts that several settings dialogs and the report share, exactly
// as they show them.
#pragma once

namespace tq47 {

inline constexpr const char* kDisabledEnabled[] = {"Disabled", "Enabled "};
inline constexpr const char* kOffOn[] = {"Off", "On "};
inline constexpr const char* kYesNo[] = {"Yes", "No "};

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
