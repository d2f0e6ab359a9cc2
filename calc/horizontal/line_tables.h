#pragma once
// Wall lines of every storey, family and group: which grid lines carry walls, the outermost
// ones, the lines that bound the floor diaphragms and the grid spans covered by walls. The
// tables live in calc::horizontal(); BuildLineTables (torsion.h) builds them.
#include <cstdint>

namespace calc {

// -1 true, 0 false; (group, storey, family, line).
inline constexpr int16_t kLineFlagSet = -1;

}  // namespace calc
