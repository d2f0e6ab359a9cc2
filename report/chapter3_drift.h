#pragma once
// Section 3.7 of the report (WriteOtherChecks in chapter3.h) and the storey drift table it
// shares with the secondary design.
#include <cstdint>
#include <string>

namespace report {

// The drift subsection under the heading number: mode 0 in section 3.7 (allowed drift 1/150),
// mode 1 inside the secondary design (allowed drift of the general items). Nothing off the
// allowable-stress route.
void WriteSecondaryDesign(const std::string& number, int16_t mode);
void WriteStoreyDrift(const std::string& number, int16_t mode);
// n of the allowed drift 1/n of a storey in a mode.
int16_t AllowedDriftDenominator(int16_t storey, int16_t mode);
// Makes the secondary design of the calculation layer reach WriteSecondaryDesign.
void InstallStoreyDriftService();

}  // namespace report
