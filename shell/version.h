#pragma once
// The program's name and versions: its own version (the "ProgVer" line of every data file it
// writes, and the About box) and the version of the data it writes.
#include <string>
#include <string_view>

#include "datafile/datafile_state.h"
#include "datafile/write_file.h"

namespace app {
inline constexpr const char* kProgramName = "tml";
inline constexpr const char* kDataVersionText = datafile::kCurrentVersion;
// "8.14 r01": the data file's program line after "ProgVer ".
inline constexpr std::string_view kProgramVersion =
    std::string_view(datafile::kProgramLine).substr(std::string_view("ProgVer ").size());

// What "tml --version" prints: the program version, then the version of the data it writes.
inline std::string VersionLine() {
    return std::string(kProgramName) + " " + std::string(kProgramVersion) + " (data file " +
           kDataVersionText + ")";
}
}  // namespace app
