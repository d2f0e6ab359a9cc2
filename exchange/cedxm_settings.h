#pragma once
// The settings of the CEDXM import: which member groups of a file are read and whether their
// ends add grid lines, the kind codes taken, and the roof-strut level tolerance. Defaults, then
// the optional file "CEDXMr.TDF" in the program folder.
#include <array>
#include <cstdint>
#include <string>

namespace exchange {

struct CedxmSettings {
    // 0 not read, 1 read, 2 read and the ends add grid lines (bearing walls: 0 or 1).
    int16_t BraceMode = 2;
    int16_t ColumnMode = 2;
    int16_t BeamMode = 2;
    int16_t WallMode = 1;
    int16_t BearingWallMode = 1;
    std::array<int16_t, 17> ColumnKindFilter;  // 0: the kind code is not read
    std::array<int16_t, 15> BeamKindFilter;
    int16_t StrutLevelTolerance = 10;  // mm

    CedxmSettings() {
        ColumnKindFilter.fill(1);
        BeamKindFilter.fill(1);
    }
};
CedxmSettings& cedxmSettings();

// Defaults, then the lines of the file at `path` (missing: defaults only). A line with an
// index outside its table or a value outside 16 bits ends the reading there, silently.
void ReadCedxmSettingsFrom(const std::string& path);
// The same with "CEDXMr.TDF" of the program folder.
void ReadCedxmSettings();

}  // namespace exchange
