#pragma once

namespace app {
// The version of the data this program writes and the program's own version text.
inline constexpr const char* kProgramName = "tml";
inline constexpr const char* kDataVersionText = "Version 8.12";
}  // namespace app
