// Value texts that several settings dialogs share, exactly as they show them.
#pragma once

namespace tq47 {

inline constexpr const char* kDisabledEnabled[] = {"Disabled", "Enabled "};
inline constexpr const char* kOffOn[] = {"Off", "On "};
inline constexpr const char* kYesNo[] = {"Yes", "No "};

}  // namespace tq47
