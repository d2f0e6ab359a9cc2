#pragma once
// The framing-plan check: before any calculation it tests the supports of walls, beams, struts,
// columns, joists and line loads, the storeys' indoor regions, the joist kinds, the joint
// hardware, the bearing-wall widths and the beam joints, and reports in the calculation message
// log. While it checks it builds core::plan().GridCellMap, the quarter-grid picture of every
// level that the later calculation steps read.
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct PlanCheckState {
    // Per storey 1-4: -1 when the storey has an indoor region (points its walls enclose).
    core::Indexed<int16_t, 1, 4> HasIndoor;
    // Work map of one check, (level, x, y) like GridCellMap: where panels cover the plan
    // outside the walls (1) and which uncovered outside points the open air reaches (0x2000000).
    core::Table<int32_t, 3> PanelCoverMap;
};

PlanCheckState& planCheck();
// The plan-check state back to its start.
void ResetPlanCheckState();

// Runs the whole check. recordSides -1 stores each wall's outside-side classification in the
// wall records, 0 clears it. Errors add to driver().CalcAbort (the hardware-required error to
// CheckErrorCount); the caller decides whether to go on. The closing "    ＯＫ！" comes when
// CalcAbort is 0 and the calculation has failed nothing so far
// (report::engine::AddClosingOkLine).
void RunPlanCheck(int16_t recordSides);

}  // namespace calc
