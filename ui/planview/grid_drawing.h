#pragma once
// The grid on the plan: a dot at every intersection (red and larger where a column of the
// reference level stands), the line names on the two rulers, and the axis bends.
#include <cstdint>

namespace ui {

// Ruler colour modes of DrawRulerGridNames.
namespace ruler_colour {
constexpr int16_t kByUse = 0;    // white when a member uses the line, magenta otherwise
constexpr int16_t kHovered = 1;  // green
constexpr int16_t kCyan = 2;
}  // namespace ruler_colour

// The level whose columns the plan marks with red dots at `level`, -1 none: the lowest timber
// storey under it, the storey's floor level under a roof level, else the level below.
int16_t GridDotReferenceLevel(int16_t level);

// Dots of every intersection of lines 1..MaxGrid - 1; with limitToUsed, of lines
// 1..UsedGridExtent after refreshing the extents.
void DrawGridPoints(int16_t limitToUsed);

// Names of lines first..last on the X ruler (axis 0) or the Y ruler (axis 1).
void DrawRulerGridNames(int16_t axis, int16_t first, int16_t last, int16_t colourMode);

// Axis bends first..last: mode 1 draws, any other erases.
void DrawGridBends(int16_t first, int16_t last, int16_t mode);

}  // namespace ui
