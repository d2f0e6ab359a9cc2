#pragma once
// The grid lines as the general-items sections read and write them: per direction and grid
// line 1..180 the spacing (hundred-thousandths of a metre) and the typed name. Held here
// until the plan model takes them over; the readers and writers reach them only through
// these functions.
#include <cstdint>
#include <string>

namespace datafile {

int32_t GridSpacing(int direction, int line);
void SetGridSpacing(int direction, int line, int32_t spacing);
const std::string& GridNameTyped(int direction, int line);
void SetGridNameTyped(int direction, int line, const std::string& name);
// Lines 1 .. MaxGrid - 1 of both directions: spacing = module, names "X1".., "Y1"..
void ResetGridLines(int32_t module);

}  // namespace datafile
