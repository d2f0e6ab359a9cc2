#pragma once
// The storey plan of the printed report: one level drawn below the current print position of
// a printer run, scaled to the page, with the layers its figure kind asks for. The report
// goes on seven lines below the plan's foot.
#include <cstdint>

namespace print {

// Figure kinds.
constexpr int16_t kPlanBearingWalls = 0;  // bearing walls with their multipliers
constexpr int16_t kPlanWallsAndBeams = 1;
constexpr int16_t kPlanFraming = 2;        // framing plan of a member plane
constexpr int16_t kPlanBeamDesign = 3;     // beams as designed, depths and classes
constexpr int16_t kPlanFloorRegions = 4;   // floor regions and their shear capacity
constexpr int16_t kPlanBeamHardware = 10;  // beam-support hardware
constexpr int16_t kPlanLoadAreas = 12;     // load areas of the polygon floor division

// Draws the plan of `level` on the printer of the running report (printer mode).
// wallLabels (kind 0): 0 the design wall multiplier, 1 the multipliers per loading direction
// and the brace symbols. marks: bit 2 the centre of gravity, bit 4 the centre of rigidity,
// bit 1 the load case of the allowable-stress route's centres (0 wind, 1 earthquake).
// useGridPoints: non-zero places the nodes with the grid bends.
void DrawStoreyPlan(int16_t level, int16_t figureKind, int16_t wallLabels, int16_t marks,
                    int16_t useGridPoints);

// Makes report::engine::figureServices().DrawStoreyPlan draw with DrawStoreyPlan.
void InstallStoreyPlanService();

}  // namespace print
