#pragma once
// The grid lines as the general-items sections read and write them: per direction and grid
// line the spacing (hundred-thousandths of a metre) and the typed name, held by the plan model
// (core::plan().GridSpacingTable and GridNamesTyped). Subscripts are checked by the plan
// tables.
#include <cstdint>
#include <string>

namespace datafile {

int32_t GridSpacing(int direction, int line);
void SetGridSpacing(int direction, int line, int32_t spacing);
const std::string& GridNameTyped(int direction, int line);
void SetGridNameTyped(int direction, int line, const std::string& name);
// Lines 1 .. MaxGrid - 1 of both directions: spacing = module, names "X1".., "Y1"..; then
// the grid name texts are rebuilt.
void ResetGridLines(int32_t module);

}  // namespace datafile
