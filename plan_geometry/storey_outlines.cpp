/*
 * Turns each storey's wall records into an outer contour and sorts its columns against it.
 * BuildStoreyOutlines empties the slots, then for each storey collects the cut wall segments in
 * grid indices, traces them with ScaledGridPoint as placer and stores the region.
 * ClassifyColumnsByOutline reads that slot, so it has to follow the trace. The slots are one
 * static array shared by all callers.
 */
#include "plan_geometry/storey_outlines.h"

#include "core/plan.h"
#include "geometry/outlines.h"

namespace geometry {

namespace {

bool AlongGridLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 == x2 || y1 == y2;
}

}  // namespace

Point ScaledGridPoint(const Point& g) {
    const core::GridPoint& p = core::plan().GridPointsScaled(g.x, g.y);
    return {p.x, p.y};
}

NodeMarks NewNodeMarks() {
    NodeMarks marks;
    const int16_t maxGrid = core::plan().MaxGrid;
    marks.Dimension(maxGrid, maxGrid);
    return marks;
}

int32_t CollectWallSegments(int16_t storey, std::vector<Segment>& list, int16_t oblique) {
    const auto& plan = core::plan();
    list.clear();
    NodeMarks marks = NewNodeMarks();
    const auto& walls = plan.WallTable[storey];
    // The wall counts start at storey 1 in entry 0, while the tables are indexed by the storey
    // itself.
    const int16_t wallCount = plan.WallCount[storey - 1];
    const auto& bearing = plan.BearingWallTable[storey];
    const int16_t bearingCount = plan.BearingWallCount[storey - 1];
    auto takesPart = [oblique](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return oblique != 0 || AlongGridLine(x1, y1, x2, y2);
    };
    // All partition ends are marked before any wall is cut, since a wall may be cut by a partition
    // listed after it.
    for (int16_t e = 0; e < wallCount; ++e) {
        const core::WallRecord& w = walls[e];
        if (w.PartitionFlag == 1 && takesPart(w.X1, w.Y1, w.X2, w.Y2)) {
            marks(w.X1, w.Y1) = 1;
            marks(w.X2, w.Y2) = 1;
        }
    }
    auto append = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        if (!takesPart(x1, y1, x2, y2)) return;
        for (const Segment& s : SplitWallAtNodes(marks, x1, y1, x2, y2, oblique)) list.push_back(s);
    };
    for (int16_t e = 0; e < bearingCount; ++e) {
        const core::BearingWallRecord& w = bearing[e];
        append(w.X1, w.Y1, w.X2, w.Y2);
    }
    // Partition walls are appended here too, not only used as cutting marks.
    for (int16_t e = 0; e < wallCount; ++e) {
        const core::WallRecord& w = walls[e];
        append(w.X1, w.Y1, w.X2, w.Y2);
    }
    return static_cast<int32_t>(list.size());
}

std::array<Region, 4>& StoreyOutlines() {
    static std::array<Region, 4> outlines;
    return outlines;
}

void ClearStoreyOutlines() {
    StoreyOutlines().fill(Region{});
}

void ClassifyColumnsByOutline(int16_t storey) {
    auto& plan = core::plan();
    const Region& outline = StoreyOutlines().at(storey - 1);
    auto& columns = plan.ColumnTable[storey];
    for (int16_t e = 0; e < plan.ColumnCount[storey]; ++e) {
        core::ColumnRecord& column = columns[e];
        const int16_t r = PointIn(ScaledGridPoint({column.X, column.Y}), outline);
        // The codes differ from PointIn's: its 1 (inside) is stored as 0 and its 0 (on the edge)
        // as 1.
        column.OutlinePosition = r == 1 ? kInsideOutline : (r == 0 ? kOnOutline : kOutsideOutline);
    }
}

void BuildStoreyOutlines(int16_t oblique) {
    const auto& plan = core::plan();
    // Clearing first leaves storeys outside the current range empty instead of holding an earlier
    // outline.
    ClearStoreyOutlines();
    auto& outlines = StoreyOutlines();
    std::vector<Segment> list;
    const int16_t top = plan.TopStorey;
    for (int16_t storey = plan.LowestStorey; storey <= top; ++storey) {
        // Only storeys 1-4 have walls and an outline slot.
        if (storey < core::kFirstStorey || storey > core::kLastStorey) continue;
        // The list is reused between storeys; this call empties it, so no segments carry over.
        CollectWallSegments(storey, list, oblique);
        outlines[storey - 1] = TraceContourRegion(list, ScaledGridPoint);
        ClassifyColumnsByOutline(storey);
        NoOpHook(storey);
    }
}

}  // namespace geometry
