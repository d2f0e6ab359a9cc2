#pragma once
// The check of the general items before any load is computed. Findings go into the message
// log as error lines ("    Error!    ", counted in CheckErrorCount) and warning lines
// ("    Warning!  ", counted nowhere); every check runs whatever the earlier ones found.
#include <cstdint>
#include <string>

#include "core/general_prep.h"

namespace calc {

constexpr const char* kErrorPrefix = "    Error!    ";
constexpr const char* kWarningPrefix = "    Warning!  ";
constexpr const char* kOkLine = "    ＯＫ！";

// Writes the heading, checks every general item in a fixed order, computes the additional-load
// flags and ends with the OK line when no error was counted. A mixed-structure building of
// one storey gives only the storey-count error (counted in InputErrorCount as well).
void CheckGeneralItems();

// The value is out of range below the minimum, above the maximum or when it is not a number.
// The error form writes label & "の値が不正です。" as an error and counts it; the warning form
// writes it as a warning. Both answer 1 when the value was out of range, else 0.
int16_t CheckRangeError(const std::string& label, float value, float minimum, float maximum);
int16_t CheckRangeWarning(const std::string& label, float value, float minimum, float maximum);

// Warns when the parts of a dead-load build-up add up to more than its total; 1 when it warned.
int16_t CheckDeadLoadSum(const std::string& label, const core::DeadLoadParts& record);

// Roof side areas entered (for the structural calculation, and for the wall quantity when
// those areas are entered separately).
bool RoofSideAreaEntered();
// A floor cell or polygon floor panel of a level in use without joists.
bool JoistlessFloorUsed();
// A polygon floor panel on a level in use.
bool PolygonFloorPanelUsed();
// Sets AdditionalLoadsPresent from the line loads and the columns' additional loads.
void MarkAdditionalLoads();

}  // namespace calc
