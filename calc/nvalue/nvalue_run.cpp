/*
 * Runs the N-value calculation from the settings snapshot to the choice of tie-down hardware. A
 * run first passes its refusals (storey count, diagonal walls, plan check) and then sizes the
 * tables. After that it gathers the columns and walls of each frame line into records and computes
 * on them. Most steps take no arguments for their data: they read the plan and the driver state
 * and leave their results in the one object behind nvalue(), so the order of calls matters. Each
 * column position has one record per direction, so a corner post is gathered once for its X line
 * and once for its Y line.
 */
#include "calc/nvalue/nvalue_run.h"

#include <string>

#include "calc/beams/span_assembly.h"
#include "calc/driver/diagonal_walls.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_multipliers.h"
#include "calc/loads/load_takedown.h"
#include "calc/nvalue/column_end_tension.h"
#include "calc/nvalue/nvalue_tables.h"
#include "edit/member_edit.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"

namespace calc {

namespace {

// The column-end records cover storeys 1..4.
constexpr int16_t kNValueTopStorey = 4;

void NValueLogLine(const std::string& text) {
    core::AddMessageLine(text);
}

// The run stops before any result: the driver writes neither report nor result file.
void EndNValueRunAborted() {
    NValueLogLine("Ｎ値計算を中止しました。");
    core::ScrollMessagesToEnd();
}

}  // namespace

NValueTables& nvalue() {
    static NValueTables t;
    return t;
}

// Assigns into the existing object instead of replacing it, so a reference obtained from nvalue()
// stays valid and sees the cleared values.
void ResetNValueTables() {
    nvalue() = NValueTables{};
}

void RunNValueCalculation() {
    auto& d = driver();
    auto& plan = core::plan();
    d.RunMode = 2;
    core::NormaliseDiagonalWalls();
    // Comes before CheckWallMultipliers because the snapshot copies DirectionalMultipliersUsed as
    // it stands at this point. It also precedes the refusals, so a refused run has already
    // replaced the earlier run's settings.
    TakeNValueSettings();
    core::CheckFloatState();
    // The column-end table is sized for storeys up to kNValueTopStorey, so a taller plan has to be
    // turned away before the storey loops index it.
    if (plan.TopStorey > kNValueTopStorey) {
        d.CalcAbort = 1;
        NValueLogLine("    Error!    ５層以上の物件はN値計算出来ません。");
        EndNValueRunAborted();
        return;
    }
    // Gathering works along lines of constant X or Y and skips a wall that follows neither, so a
    // plan with diagonal walls is refused here instead of losing them from the result.
    if (HasDiagonalWalls() != 0) {
        d.CalcAbort = 1;
        NValueLogLine("斜め壁の在る物件はN値計算出来ません。");
        EndNValueRunAborted();
        return;
    }
    ResetPointMap();
    plan.GridCellMap.Fill(0);
    plan.OccupancyMap.Fill(0);
    RunPlanCheckWithMap(-1);
    if (d.CalcAbort != 0) {
        EndNValueRunAborted();
        return;
    }
    NValueLogLine("Ｎ値計算を行います。");
    CheckWallMultipliers();
    ResetLoadPathTables();
    PrepareNValueTables();
    ComputeColumnEndTensions();
    // The bits are set while frame lines are gathered, so this test is meaningful only after
    // ComputeColumnEndTensions. Unlike the refusals above, this exit leaves CalcAbort alone and
    // counts an error instead; the hardware choice is skipped.
    if (nvalue().NValueDirections == 0) {
        NValueLogLine("    Error!    有効な部材がありません。");
        ++d.NValueErrorCount;
        return;
    }
    ChooseColumnEndHardware();
}

void TakeNValueSettings() {
    const auto& plan = core::plan();
    const auto& g = core::general();
    const auto& d = driver();
    NValueRunSettings& s = nvalue().Settings;
    s.CalcMode = d.CalcMode;
    s.GridCount = plan.GridCount;
    s.UsedGridExtent = plan.UsedGridExtent;
    s.UsedGridExtentMax = d.UsedGridExtentMax;
    s.ProprietaryBraceUsed = loads().DirectionalMultipliersUsed;
    s.LowestStorey = plan.LowestStorey;
    s.TopStorey = plan.TopStorey;
    s.ShowHardwareOnPlan = g.ShowHardwareOnPlan;
    s.ShowHardwareInPullOutTable = g.ShowHardwareInUpliftTable;
    s.StoreyHeights.Fill(0);
    for (int i = 0; i <= 5; ++i) s.StoreyHeights[i] = d.StoreyHeights[i];
    const int16_t capacity = plan.GridCapacity;
    s.GridSpacing.Dimension(1, capacity);
    s.NValueGridNames.Dimension(1, capacity);
    s.NValueLineNames.Dimension(1, capacity);
    s.NValueLineLabels.Dimension(1, capacity);
    for (int i = 0; i <= 1; ++i) {
        for (int k = 1; k <= capacity; ++k) {
            s.GridSpacing(i, k) = plan.GridSpacingTable(i, k);
            s.NValueGridNames(i, k) = plan.GridNamesTyped(i, k);
            s.NValueLineNames(i, k) = plan.GridLabels(i, k);
            s.NValueLineLabels(i, k) = plan.GridNames(i, k);
        }
    }
    // Overwrites the line names and labels just copied for indices 0 to MaxGrid - 1; the plan's
    // own texts remain only at higher indices.
    DeriveNValueLineLabels();
}

void DeriveNValueLineLabels() {
    NValueRunSettings& s = nvalue().Settings;
    const int16_t maxGrid = core::plan().MaxGrid;
    for (int k = 0; k <= maxGrid - 1; ++k) {
        for (int i = 0; i <= 1; ++i) {
            const std::string& typed = s.NValueGridNames(i, k);
            std::string name = core::Trim(typed);
            if (!name.empty() && name[0] == '(') {
                // The remark in parentheses at the start is not part of the name.
                const auto close = typed.find(')', 1);
                // The search runs on the untrimmed text and stops at the first closing
                // parenthesis: " (north) A1" gives "A1". Without a closing parenthesis the whole
                // trimmed text is kept, and "(north)" alone gives an empty name, so that line gets
                // a label such as "$X3$".
                if (close != std::string::npos) name = core::Trim(typed.substr(close + 1));
            }
            s.NValueLineNames(i, k) = name;
            s.NValueLineLabels(i, k) =
                !name.empty() ? name
                              : std::string("$") + (i == 0 ? "X" : "Y") + std::to_string(k) + "$";
        }
    }
}

// One storey between the lowest and the top with a height under 0.0001 m is enough to clear the
// flag for the whole building.
void CheckStoreyHeightsGiven() {
    auto& t = nvalue();
    const NValueRunSettings& s = t.Settings;
    t.AllHeightsGiven = -1;
    for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey)
        if (s.StoreyHeights[storey] < 0.0001f) t.AllHeightsGiven = 0;
}

void PrepareNValueTables() {
    auto& t = nvalue();
    const auto& plan = core::plan();
    const NValueRunSettings& s = t.Settings;
    const int16_t maxGrid = plan.MaxGrid;
    t.ColumnEndTable.Dimension(1, maxGrid, kNValueTopStorey, maxGrid);
    t.BearingWallLines.Dimension(1, maxGrid);
    core::Table<int16_t, 3> wallLines;  // (direction, grid line, storey)
    wallLines.Dimension(1, maxGrid, kNValueTopStorey);
    CheckStoreyHeightsGiven();
    for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey) {
        // The wall count is indexed by storey - 1 but the wall table by storey, whereas the column
        // count in GatherFrameLine is indexed by storey itself. Keep the two schemes apart when
        // adding a loop.
        for (int j = 0; j < plan.BearingWallCount[storey - 1]; ++j) {
            const core::BearingWallRecord& w = plan.BearingWallTable[storey][j];
            // Equal X at both ends means a line of constant X, direction 0: a wall from (3,1) to
            // (3,5) flags wallLines(0, 3, storey).
            if (w.X1 == w.X2)
                wallLines(0, w.X1, storey) = -1;
            else if (w.Y1 == w.Y2)
                wallLines(1, w.Y1, storey) = -1;
        }
    }
    for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey)
        for (int direction = 0; direction <= 1; ++direction)
            for (int line = 1; line <= s.UsedGridExtentMax; ++line)
                if (wallLines(direction, line, storey) != 0)
                    t.BearingWallLines(direction, line) = -1;
}

// Works in three passes. Pull-out is carried only when both directions have been computed for
// every line, and the totals are summed last because they include what was carried.
// NValueDirections is cleared first since gathering only ORs bits into it.
void ComputeColumnEndTensions() {
    auto& t = nvalue();
    const int16_t extent = t.Settings.UsedGridExtentMax;
    t.NValueDirections = 0;
    for (int16_t direction = 0; direction <= 1; ++direction)
        for (int16_t line = 1; line <= extent; ++line) ComputeFrameLineNValues(direction, line);
    CarryPullOutForces();
    for (int16_t direction = 0; direction <= 1; ++direction)
        for (int16_t line = 1; line <= extent; ++line) SumColumnEndTensions(direction, line);
}

void ComputeFrameLineNValues(int16_t direction, int16_t line) {
    GatherFrameLine(direction, line);
    ComputeLineNValues(direction, line);
}

void GatherFrameLine(int16_t direction, int16_t line) {
    auto& t = nvalue();
    const auto& plan = core::plan();
    const NValueRunSettings& s = t.Settings;
    const int16_t extent = s.UsedGridExtentMax;
    const int d = direction;
    for (int storey = s.LowestStorey; storey <= s.TopStorey; ++storey) {
        for (int k = 1; k <= extent; ++k) {
            ColumnEndRecord& r = ColumnEnd(d, line, storey, k);
            // Reset to -1 because 0 is a valid table index. NValueFlag is not reset here; it
            // relies on the table having been freshly dimensioned by PrepareNValueTables.
            r.ColumnIndex = -1;
            r.EndingWall = -1;
            r.StartingWall = -1;
        }
    }
    // From the top down, so that a flag set in a storey travels on to the storeys below.
    for (int storey = s.TopStorey; storey >= s.LowestStorey; --storey) {
        const auto level = static_cast<int16_t>(storey);
        for (int i = 0; i < plan.ColumnCount[storey]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[storey][i];
            if (c.Deleted != 0) continue;
            int k = 0;
            // On a line of constant Y the position along the line is the column's X, and the other
            // way round for direction 0.
            if (d == 1 && c.Y == line)
                k = c.X;
            else if (d == 0 && c.X == line)
                k = c.Y;
            else
                continue;
            ColumnEndRecord& r = ColumnEnd(d, line, storey, k);
            r.ColumnIndex = static_cast<int16_t>(i);
            r.CornerFlag = 0;
            // The corner test is given coordinates of four units per grid step, so grid index 3 is
            // passed as 12.
            const auto qx = static_cast<int16_t>(4 * c.X), qy = static_cast<int16_t>(4 * c.Y);
            if (core::ColumnCornerClass(level, qx, qy) >= 3) r.CornerFlag = -1;
        }
        for (int j = 0; j < plan.BearingWallCount[storey - 1]; ++j) {
            const core::BearingWallRecord& w = plan.BearingWallTable[storey][j];
            if (w.X1 != w.X2 && w.Y1 != w.Y2) continue;
            int a = 0, b = 0;
            if (d == 1) {
                if (w.Y1 != line || w.Y2 != line) continue;
                t.NValueDirections |= nvalue_direction::kAlongY;
                a = w.X1;
                b = w.X2;
            } else {
                if (w.X1 != line || w.X2 != line) continue;
                t.NValueDirections |= nvalue_direction::kAlongX;
                a = w.Y1;
                b = w.Y2;
            }
            // A wall marks both its ends, but its properties are stored only at its first end.
            // Wall 5 from X 2 to X 4 on line Y 3 sets EndingWall 5 at position 4, and StartingWall
            // 5 with WallOtherEnd 4 at position 2. Read the Wall fields only where StartingWall is
            // not -1.
            ColumnEndRecord& ending = ColumnEnd(d, line, storey, b);
            ending.EndingWall = static_cast<int16_t>(j);
            ending.NValueFlag = -1;
            ColumnEndRecord& starting = ColumnEnd(d, line, storey, a);
            starting.StartingWall = static_cast<int16_t>(j);
            starting.NValueFlag = -1;
            starting.WallOtherEnd = static_cast<int16_t>(b);
            starting.WallMultiplier = w.DirectionalMultiplier;
            starting.WallSheathing = w.SheathingMultiplier;
            starting.WallBracingSystem = w.BracingSystem;
            starting.WallHighMultiplier = w.ProprietaryHighMultiplier;
            starting.WallLowMultiplier = w.ProprietaryLowMultiplier;
            starting.WallOrientation = w.ProprietaryOrientation;
            starting.WallBracingCode = w.BracingCode;
        }
        // A column standing under a flagged end is flagged too, even with no wall of its own: a
        // wall in storey 3 alone flags its columns in storeys 2 and 1. A storey without a column
        // or wall at that position breaks the chain. The guard keeps storey + 1 within the storeys
        // gathered.
        if (storey < s.TopStorey) {
            for (int k = 1; k <= extent; ++k) {
                ColumnEndRecord& r = ColumnEnd(d, line, storey, k);
                if (r.ColumnIndex >= 0 && ColumnEnd(d, line, storey + 1, k).NValueFlag != 0)
                    r.NValueFlag = -1;
            }
        }
    }
}

}  // namespace calc
