/*
 * Runs the framing-plan check as one fixed sequence that builds GridCellMap step by step and logs
 * what it finds. Joist kinds and member values come first and can end the run early. Columns and
 * walls are then marked, outside regions are filled from those marks, and the panel, joist,
 * wall-side and column checks read the result. Moving a step changes what later steps see in the
 * map.
 */
#include "calc/driver/plan_check.h"

#include "calc/beams/design_records.h"
#include "calc/driver/beam_support_check.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/joist_supports.h"
#include "calc/driver/outside_region.h"
#include "calc/driver/plan_checks.h"
#include "calc/driver/plan_messages.h"
#include "calc/driver/wall_marks.h"
#include "calc/members/plan_prechecks.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "report_engine/line_engine.h"

namespace calc {

PlanCheckState& planCheck() {
    static PlanCheckState state;
    return state;
}

void ResetPlanCheckState() {
    planCheck() = PlanCheckState{};
}

void RunPlanCheck(int16_t recordSides) {
    auto& plan = core::plan();
    auto& d = driver();
    auto& state = planCheck();
    auto& design = beamDesign();
    const int16_t top = plan.TopStorey;
    const int16_t lowest = plan.LowestStorey;
    const auto base = static_cast<int16_t>(lowest - 1);

    if (state.PanelCoverMap.Extent(0) != plan.GridCellMap.Extent(0) ||
        state.PanelCoverMap.Extent(1) != plan.GridCellMap.Extent(1))
        state.PanelCoverMap.Dimension(8, plan.QuarterGridCapacity, plan.QuarterGridCapacity);
    else
        state.PanelCoverMap.Fill(0);
    LogPlanLine("伏図のチェックを行います。");
    // RemoveDuplicateColumns deletes a column whose cell is not 0, so marks left from an earlier
    // run would make it delete valid columns.
    plan.GridCellMap.Fill(0);
    ClearDesignRecordCounts();
    design.MaxDesignLinesPerLevel = 0;
    design.JointHardwareChoiceRequested = 0;

    CheckJoistKinds(top);
    for (int16_t s = top; s >= lowest; --s) CheckJoistKinds(static_cast<int16_t>(s + 4));
    if (d.CalcAbort != 0) return;
    // Members no house has stop the run before the checks that would measure them.
    CheckMemberValues();
    if (d.CalcAbort != 0) return;

    design.JointHardwareChoiceRequested = 0;
    for (int16_t s = top; s >= lowest; --s) {
        // Columns go in before the walls of the storey: a wall mark already on a column's point
        // would make the column look like a duplicate and remove it.
        RemoveDuplicateColumns(s);
        MarkWallsAndCheckSupports(s);
        CheckBeamSupports(s);
        RemoveDuplicateColumns(static_cast<int16_t>(s + 4));
        CheckBeamSupports(static_cast<int16_t>(s + 4));
    }
    const auto& hardware = core::generalPrep().JointHardwareUsableCount;
    if (design.JointHardwareChoiceRequested != 0 && (hardware[0] == 0 || hardware[1] == 0)) {
        ++d.CheckErrorCount;
        LogPlanLine(std::string(kErrorPrefix) +
                    "仕口金物の算定が指定されていますが、仕口金物が入力されていません。");
    }
    if (d.BaseLevelInUse != 0) {
        RemoveDuplicateColumns(base);
        CheckBeamSupports(base);
    }
    CheckHorizontalSupports();

    for (int16_t s = 1; s <= 4; ++s) state.HasIndoor[s] = 0;
    // Each storey is marked before the first cover map is built, since BuildPanelCoverMap(s) also
    // reads the marks of storey s + 1.
    for (int16_t s = top; s >= lowest; --s) MarkOutsideRegion(s);
    if ((d.CalcMode & 0x2000) == 0) {
        for (int16_t s = top; s >= lowest; --s) {
            if (state.HasIndoor[s] == 0)
                LogPlanLine(kWarningPrefix + plan.StoreyNames[s] +
                            "に屋内（壁で囲まれた空間）がありません。");
        }
    }
    for (int16_t s = top; s >= lowest; --s) BuildPanelCoverMap(s);
    for (int16_t s = top; s >= lowest; --s) CheckJoistSupports(s);
    if (base >= 0 && d.LevelPanelsUsed[base] != 0) CheckJoistSupports(base);
    for (int16_t s = top; s >= lowest; --s) WarnWallsOutside(s, recordSides);
    for (int16_t s = top; s >= lowest; --s) {
        // The roof level needs the storey's outside marks before its joists are checked, and the
        // storey's own checks are over by then.
        CopyOutsideToRoofLevel(s);
        CheckJoistSupports(static_cast<int16_t>(s + 4));
    }
    for (int16_t s = top; s >= lowest; --s) {
        CheckColumnSupports(static_cast<int16_t>(s + 4));
        // The lowest storey is left out here because its columns stand on the base level; they are
        // checked below when that level is in use.
        if (s > lowest) CheckColumnSupports(s);
    }
    for (int16_t s = top; s >= lowest; --s) CheckColumnGrades(s);
    if (d.BaseLevelInUse != 0) CheckColumnSupports(lowest);
    CheckBeamJoints();
    CheckBearingWallWidths();
    // An error of this check or of the general items before it stops the run here, so the
    // check's "ＯＫ！" would close the calculation: it follows none.
    if (d.CalcAbort == 0) report::engine::AddClosingOkLine();
}

}  // namespace calc
