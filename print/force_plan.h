#pragma once
// The force plan: the columns of one level or storey as black dots on the grid, each with the
// force of one figure kind (vertical axial force of a load case, axial force from horizontal
// loads, pull-out force at the column head or base with its tie-down hardware). Drawn on the
// report's printer below the heading lines already written, scaled to the page; the print
// position is left six lines below the plan.
#include <cstdint>

namespace print {

// Figure kinds.
constexpr int16_t kForcePlanVerticalFirst = 0;  // 0-5: vertical axial force of load case 0-5
constexpr int16_t kForcePlanVerticalLast = 5;
constexpr int16_t kForcePlanWind = 8;          // axial force from wind (largest sense)
constexpr int16_t kForcePlanSeismic = 9;       // from earthquake (largest, or one sense)
constexpr int16_t kForcePlanAllowable = 10;    // from the allowable wall strength
constexpr int16_t kForcePlanPullOutHead = 32;  // pull-out force at the column head
constexpr int16_t kForcePlanPullOutBase = 33;  // pull-out force at the column base

// Bit of `marks`: the centre of gravity and its legend.
constexpr int16_t kForcePlanMarkCentreOfGravity = 2;

// level: 0-8 for kinds 0-5, the storey 1-4 for the others. useGridPoints: non-zero places the
// nodes on the bent grid. forceDirection and forceSense matter for kind 9 only: direction -1
// shows the largest of both senses in both directions; 1 (X) or 0 (Y) with sense 0 or 1 shows
// the signed force of that one direction and sense. Needs a printer run with measured page
// metrics and the results of the last calculation.
void DrawForcePlan(int16_t level, int16_t forceKind, int16_t marks, int16_t useGridPoints,
                   int16_t forceDirection, int16_t forceSense);

// Makes the report engine's figure service DrawForcePlan (the calculation's report pages) draw
// this figure.
void InstallForcePlanService();

}  // namespace print
