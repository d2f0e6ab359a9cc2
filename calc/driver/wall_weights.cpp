/*
 * Measures outer and inner walls per storey and turns the lengths gathered at each grid node into
 * load-path records for the column there. SpreadWallWeights sizes the shared node tables, books
 * the walls through AddWallLength, then visits the nodes and hands their sums to AddNodeRecord.
 * AddWallLength writes into those same tables, so it works only while they are sized, before
 * Release. The storey totals in loads() remain after the tables are gone.
 */
#include "calc/driver/wall_weights.h"

#include <string>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/loads_state.h"
#include "core/checked_table.h"
#include "core/fatal_error.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace calc {

namespace {

// Wall lengths (m) per node: (direction 0..1, X index, Y index); direction 0 holds the walls
// along X. Sized for the storey being measured.
struct NodeWallTables {
    core::Table<float, 3> Outer;
    core::Table<float, 3> Inner;
};

NodeWallTables& nodeTables() {
    // One static instance lets AddWallLength reach the tables without taking them as a parameter.
    static NodeWallTables tables;
    return tables;
}

void Release() {
    // Assigning an empty object drops the table contents, which serve only during one run.
    nodeTables() = NodeWallTables{};
}

std::string NoColumnWarning(int storey, int i, int j) {
    const auto& plan = core::plan();
    return "    Warning!  " + plan.StoreyMarks[storey] + "階 (" + plan.GridNamesRight(0, i) +
           " , " + plan.GridNamesRight(1, j) + ") の壁の重量を受ける柱が有りません。";
}

// Appends the record of one node's outer or inner walls for the column standing there.
void AddNodeRecord(int storey, int16_t column, int16_t source, float l0, float l1, float unitLoad) {
    const int16_t mode = driver().WallLoadHeightMode;
    // The mode must be 1, 2 or 3; the error number tells whether an outer or an inner wall record
    // was being built.
    if (mode != 1 && mode != 2 && mode != 3)
        core::ShowFatalError(source == kOuterWallSource ? 795 : 796);
    // Length times load per area times storey height: lengths 2 and 1, load 600 and height 3 give
    // 5400. Mode 3 hands on half of that, 2700.
    float weight = (l1 + l0) * unitLoad * driver().StoreyHeights[storey];
    if (mode == 3) weight /= 2;
    SixLoads unit;
    unit.fill(unitLoad);
    SixLoads weights;
    // All six load entries get the same weight. The unit loads passed along stay per area, without
    // the height or the halving.
    weights.fill(weight);
    AddLoadPathRecord(static_cast<int16_t>(storey), column, 0, source, l0, l1, unit, weights, "");
}

}  // namespace

void AddWallLength(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t sideCode,
                   int16_t partitionFlag) {
    int direction;
    // Direction 1 is a wall along Y. Diagonal walls leave before anything is booked, so they are
    // missing from the storey totals too.
    if (x1 == x2)
        direction = 1;
    else if (y1 == y2)
        direction = 0;
    else
        return;
    const float length = core::GridPointDistance(x1, y1, x2, y2);
    auto& l = loads();
    core::Table<float, 3>& nodes = sideCode != 0 ? nodeTables().Outer : nodeTables().Inner;
    // A partition wall counts in the storey total below but loads no node, hence no column. Other
    // walls give each end half: a length of 1.82 books 0.91 at either node.
    if (partitionFlag == 0) {
        nodes(direction, x1, y1) += length / 2;
        nodes(direction, x2, y2) += length / 2;
    }
    if (sideCode != 0)
        l.OuterWallLengths[storey] += length;
    else
        l.InnerWallLengths[storey] += length;
}

void SpreadWallWeights() {
    auto& plan = core::plan();
    auto& l = loads();
    const auto& d = driver();
    const auto& w = core::generalPrep();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        // A reference to the static tables, so the lengths booked by AddWallLength below show up
        // here.
        auto& tables = nodeTables();
        tables.Outer.Dimension(1, plan.UsedGridExtent[0], plan.UsedGridExtent[1]);
        tables.Inner.Dimension(1, plan.UsedGridExtent[0], plan.UsedGridExtent[1]);
        // AddWallLength only adds to the totals, so they must start from zero or a second run
        // would double them.
        l.OuterWallLengths[s] = 0;
        l.InnerWallLengths[s] = 0;
        const auto storey = static_cast<int16_t>(s);
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const core::BearingWallRecord& b = plan.BearingWallTable[s][i];
            if (b.X1 == b.X2 || b.Y1 == b.Y2)
                AddWallLength(storey, b.X1, b.Y1, b.X2, b.Y2, b.SideCode, 0);
        }
        for (int i = 0; i < plan.WallCount[s - 1]; ++i) {
            const core::WallRecord& r = plan.WallTable[s][i];
            if (r.X1 == r.X2 || r.Y1 == r.Y2)
                AddWallLength(storey, r.X1, r.Y1, r.X2, r.Y2, r.SideCode, r.PartitionFlag);
        }
        for (int i = 1; i <= d.UsedGridExtentX[s]; ++i) {
            for (int j = 1; j <= d.UsedGridExtentY[s]; ++j) {
                const float outer0 = tables.Outer(0, i, j), outer1 = tables.Outer(1, i, j);
                const float inner0 = tables.Inner(0, i, j), inner1 = tables.Inner(1, i, j);
                // Zero means that no wall length was booked at the node; such nodes need no column
                // and raise no message.
                const bool hasOuter = outer0 + outer1 != 0;
                const bool hasInner = inner0 + inner1 != 0;
                if (!hasOuter && !hasInner) continue;
                // The column map is addressed in quarter points of the grid, so the node indices
                // are converted. A negative entry means no column.
                const int16_t column = plan.ColumnNodeMap(s, GridToQuarter(static_cast<int16_t>(i)),
                                                          GridToQuarter(static_cast<int16_t>(j)));
                if (column < 0) {
                    core::AddCalcMessage(NoColumnWarning(s, i, j), 0, -1, -1, -1, -1, -1);
                    // The weight is left out of the load paths, but its length stays in the storey
                    // totals.
                    continue;
                }
                // Outer and inner walls get separate records, as their unit loads and source codes
                // differ.
                if (hasOuter)
                    AddNodeRecord(s, column, kOuterWallSource, outer0, outer1,
                                  w.OuterWallDeadLoads[s].Total);
                if (hasInner)
                    AddNodeRecord(s, column, kInnerWallSource, inner0, inner1,
                                  w.InnerWallDeadLoads[s].Total);
            }
        }
    }
    Release();
}

}  // namespace calc
