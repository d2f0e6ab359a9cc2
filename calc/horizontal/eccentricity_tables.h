#pragma once
// Eccentricity-ratio tables of the report: the wall-quantity route's values (centres of gravity
// and rigidity by wall multiplier x length) and the earthquake values of the torsion step of
// the allowable-stress route. Each row's ratio is checked against the limit: 0.3 for the check
// of the bearing-wall chapter, else the user's limit for an all-timber building and 0.15
// otherwise. A failing row is marked NG and, while the report goes to the work files, counted
// and logged as an error.
#include <array>
#include <cstdint>
#include <string>

namespace calc {

// `section` is the section number with its trailing point; a direction whose flag is 0 gets
// no table. Mode non-zero: the check of the bearing-wall chapter (both directions are passed,
// limit 0.3); mode 0: the secondary-design check, nothing at all when both flags are 0.
void PrintEccentricityTable(const std::string& section, const std::array<int16_t, 2>& directions,
                            int16_t mode);
void PrintEccentricityTableByCase(const std::string& section,
                                  const std::array<int16_t, 2>& directions, int16_t mode);

// The limit of the check in that mode.
float EccentricityCheckLimit(int16_t mode);

// A failed check met while the report is written: while the report goes to the work files it
// counts in the line engine's NgCount and its message goes to the message log without a member
// link; printing directly changes neither, so a report printed after the calculation does not
// count its failures twice.
void ReportCheckFailure(const std::string& message);

}  // namespace calc
