#pragma once
// The grid lines as the general-items sections read and write them: per direction and grid
// line the spacing (hundred-thousandths of a metre) and the typed name, held by the plan model
// (GridSpacingTable and GridNamesTyped): the writers read the open project's, the readers set
// those of the plan they read into. Subscripts are checked by the plan tables.
#include <cstdint>
#include <string>

namespace core {
struct Plan;
}

namespace datafile {

int32_t GridSpacing(int direction, int line);
void SetGridSpacing(core::Plan& plan, int direction, int line, int32_t spacing);
void SetGridSpacing(int direction, int line, int32_t spacing);  // the open project's
const std::string& GridNameTyped(int direction, int line);
void SetGridNameTyped(core::Plan& plan, int direction, int line, const std::string& name);
void SetGridNameTyped(int direction, int line, const std::string& name);  // the open project's
// Lines 1 .. MaxGrid - 1 of both directions: spacing = module, names "X1".., "Y1"..; then
// the grid name texts are rebuilt.
void ResetGridLines(int32_t module);

}  // namespace datafile
