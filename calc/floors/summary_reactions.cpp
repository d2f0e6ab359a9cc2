/*
 * Spreads the weight that reaches the foundation of an all-timber building over its support nodes.
 * Supports are first marked on a grid and counted, then the storey-1 wall areas, the floor weight
 * and the line loads are summed, and an equal share is added to the column load of each support.
 * The results go into the shared core::foundationReactions() and, on request, into two text
 * sections of the output file. The load takedown, wall dead loads, slab weights and traced
 * wall-end forces are only read here, so they have to be worked out before the call.
 */
#include "calc/floors/summary_reactions.h"

#include "calc/driver/driver_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/floors/slab_design.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/summary_data.h"
#include "datafile/file_channel.h"
#include "geometry/outlines.h"

namespace calc {

namespace {

// Walls that run diagonally fail this test and add no area to the foundation wall load.
bool AlongGridLineForReactions(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    return x1 == x2 || y1 == y2;
}

// Outer and inner wall area of storey 1 (length x height) that loads the foundation.
struct StoreyOneWallAreas {
    // Outer and inner areas stay apart because each is multiplied by its own dead load per area.
    float Outer = 0;
    float Inner = 0;
    void Add(int16_t sideCode, float area) { (sideCode != 0 ? Outer : Inner) += area; }
};

StoreyOneWallAreas FoundationWallAreas() {
    const core::Plan& plan = core::plan();
    const float height = core::general().StoreyHeights[1];
    const bool halfHeights = driver().WallLoadHeightMode != 1;
    StoreyOneWallAreas areas;
    if (halfHeights) {
        for (int16_t i = 0; i < plan.BearingWallCount[0]; ++i) {
            const core::BearingWallRecord& w = plan.BearingWallTable[1][i];
            if (!AlongGridLineForReactions(w.X1, w.Y1, w.X2, w.Y2)) continue;
            areas.Add(w.SideCode, core::GridPointDistance(w.X1, w.Y1, w.X2, w.Y2) * height / 2);
        }
    }
    for (int16_t i = 0; i < plan.WallCount[0]; ++i) {
        const core::WallRecord& w = plan.WallTable[1][i];
        if (!AlongGridLineForReactions(w.X1, w.Y1, w.X2, w.Y2)) continue;
        const float length = core::GridPointDistance(w.X1, w.Y1, w.X2, w.Y2);
        float area = 0;
        if (w.PartitionFlag != 0)
            area = length * height;  // a partition wall stands the whole storey high
        else if (halfHeights)
            area = length * height / 2;
        areas.Add(w.SideCode, area);
    }
    return areas;
}

// The short-term load of a storey-1 column with the wall-end force of kind j (0 wind,
// 1 earthquake), direction d and sense k, kN.
float ColumnLoadWithWallForce(const core::ColumnRecord& c, int j, int d, int k) {
    const float f = takedown().NodeLoadTable(1, 1, c.X, c.Y);
    const TraceTables& t = traceTables();
    // The force table takes the grid line first and the position on it second: for direction 1 the
    // line is the column's Y and the position its X, for direction 0 the reverse.
    const float h =
        d == 1 ? t.NodeWallForces(j, 1, c.Y, 1, c.X, k) : t.NodeWallForces(j, 0, c.X, 1, c.Y, k);
    return (f + h) / 1000;
}

}  // namespace

void WriteSummaryWallData(int16_t writeSections, datafile::FileChannel* out) {
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();
    core::FoundationReactionData& r = core::foundationReactions();
    // Every total starts at 0: a building without supports keeps nothing of an earlier call.
    r = core::FoundationReactionData{};
    r.FoundationReactions.Dimension(plan.MaxGrid, plan.MaxGrid);
    // The support marks keep a node shared by several members from counting twice; columnNode
    // tells which of the supports also bring a column load.
    core::Table<int16_t, 2> support, columnNode;
    support.Dimension(plan.MaxGrid, plan.MaxGrid);
    columnNode.Dimension(plan.MaxGrid, plan.MaxGrid);

    const bool timberColumns = plan.StructureKind == 1 && plan.LevelUsed[1] != 0;
    int16_t n = 0;
    float wb = 0;
    double total = 0;
    if (timberColumns && plan.ColumnCount[1] > 0) {
        for (int16_t i = 0; i < plan.ColumnCount[1]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[1][i];
            // A deleted column brings no load, though its node can still become a support through
            // a strut or a sill end.
            if (c.Deleted != 0) continue;
            columnNode(c.X, c.Y) = 1;
            support(c.X, c.Y) = 1;
        }
        for (int16_t i = 0; i < plan.ColumnCount[0]; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[0][i];
            support(c.X, c.Y) = 1;
        }
        for (int16_t i = 0; i < plan.BeamCount[0]; ++i) {
            const core::BeamRecord& b = plan.BeamTable[0][i];
            if (b.Kind != core::beam_kind::kSill) continue;
            support(b.StartX, b.StartY) = 1;
            support(b.EndX, b.EndY) = 1;
        }
        // Counting waits until all marks are set, so a column standing on the end of a sill is one
        // support, not two.
        for (int16_t i = 1; i <= plan.UsedGridExtent[0]; ++i) {
            for (int16_t j = 1; j <= plan.UsedGridExtent[1]; ++j) {
                if (support(i, j) == 0) continue;
                if (columnNode(i, j) != 0) {
                    const float load = takedown().NodeLoadTable(0, 1, i, j);
                    r.FoundationReactions(i, j) = load;
                    wb += load;
                }
                ++n;
            }
        }

        const float ws = g.SlabWeight;
        const float wl = g.FoundationLiveLoad;
        float base = g.FoundationWallWeight + slabDesign().FoundationFloorWeight;
        // Foundation kind 2 alone adds the slab weight and live load to the sum, whereas
        // FoundationSlabShare below is filled for every kind.
        if (g.FoundationKind == 2) base += ws + wl;
        const StoreyOneWallAreas areas = FoundationWallAreas();
        const core::GeneralPrep& prep = core::generalPrep();
        r.FoundationWallLoad = prep.OuterWallDeadLoads[1].Total * areas.Outer +
                               prep.InnerWallDeadLoads[1].Total * areas.Inner;
        base += r.FoundationWallLoad;
        float lineLoad = 0;
        for (int16_t i = 0; i < plan.LineLoadCount; ++i) {
            const core::LineLoadRecord& l = plan.LineLoadTable[i];
            if (l.Level == 0) lineLoad += core::GridPointDistance(l.X1, l.Y1, l.X2, l.Y2) * l.Load;
        }
        r.FoundationLineLoad = lineLoad;
        r.FoundationWeightSum = lineLoad + base;
        r.FoundationSupportCount = n;
        // n can still be 0 here, for instance when every column is deleted and there is no strut
        // or sill; the shares then keep their 0 instead of dividing by zero.
        if (n > 0) {
            r.FoundationSupportShare = r.FoundationWeightSum / n;
            r.FoundationSlabShare = (wl + ws) / n;
        }
    }

    // Without a channel the reactions are still worked out and only the writing is skipped.
    datafile::FileChannel* ch = writeSections != 0 ? out : nullptr;
    if (ch != nullptr) {
        ch->WriteLine(":GAIYOU03050");
        ch->WriteShort(n);
        ch->WriteLine();
    }
    if (n >= 1) {
        for (int16_t i = 1; i <= plan.UsedGridExtent[0]; ++i) {
            for (int16_t j = 1; j <= plan.UsedGridExtent[1]; ++j) {
                if (support(i, j) == 0) continue;
                // A column node already holds its column load and other supports start from 0, so
                // the share is added, not assigned. With a column load of 12000 N, a weight sum of
                // 30000 N and 10 supports, the reaction is 15000 N, written as 15.
                double& reaction = r.FoundationReactions(i, j);
                reaction += r.FoundationSupportShare;
                if (ch != nullptr) {
                    ch->WriteShort(i);
                    ch->WriteShort(j);
                    ch->WriteLine(
                        geometry::FormatSingleSpaced(static_cast<float>(reaction / 1000)));
                }
                total += reaction;
            }
        }
    }
    if (ch != nullptr) {
        // Both sections are written even for a building without supports, with a count of 0 and no
        // rows.
        const int16_t m = timberColumns ? plan.ColumnCount[1] : 0;
        ch->WriteLine(":GAIYOU03051");
        ch->WriteShort(m);
        ch->WriteLine();
        for (int16_t i = 0; i < m; ++i) {
            const core::ColumnRecord& c = plan.ColumnTable[1][i];
            ch->WriteShort(c.X);
            ch->WriteShort(c.Y);
            std::string values;
            // Eight values per column: wind before earthquake, within each direction 1 before 0,
            // and within each direction sense 0 before 1.
            for (int j = 0; j <= 1; ++j)
                for (int d = 1; d >= 0; --d)
                    for (int k = 0; k <= 1; ++k)
                        values += geometry::FormatSingleSpaced(ColumnLoadWithWallForce(c, j, d, k));
            ch->WriteLine(values);
        }
    }
    r.FoundationColumnLoadSum = wb;
    r.FoundationReactionSum = static_cast<float>(total);
}

}  // namespace calc
