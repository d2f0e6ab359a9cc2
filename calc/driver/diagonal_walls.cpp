/*
 * Replaces diagonal walls by axis-parallel members so that the plan tables describe them along X
 * and Y. TransformDiagonalWalls runs the steps in a fixed order: normalise, set the storey flags
 * and the column counts, rebuild the occupancy map, trace outlines and column extents, then treat
 * bearing walls and after them plain walls. A replaced wall gains a dummy column at the chosen
 * corner and two pieces that meet there, appended to the tables while its own record stays.
 * Sorting follows if no wall failed. DiagonalWallDrawHelper stands apart and computes the drawn
 * outline of a slanting wall.
 */
#include "calc/driver/diagonal_walls.h"

#include <type_traits>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/diagonal_corner.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/members/beam_loads.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "geometry/lines.h"
#include "geometry/outlines.h"
#include "plan_geometry/storey_outlines.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

constexpr int16_t kDiagonalGeneratedMember = -1;
const char* const kDiagonalStartLine = "斜め壁を変形します。";
const char* const kDiagonalStopLine = "    斜め壁を変形出来なかったので、計算を中止します。";

template <class Wall>
bool IsDiagonalWall(const Wall& w) {
    return w.X1 != w.X2 && w.Y1 != w.Y2;
}

bool DiagonalStoreyInTables(int16_t s) {
    return s >= core::kFirstStorey && s <= core::kLastStorey;
}

// Calls fn(wall) for every diagonal bearing wall and then every diagonal wall of the storey.
template <class Fn>
void ForEachDiagonalWall(int16_t s, Fn fn) {
    // Wall counts are stored under s - 1, but the wall tables under s, as are column counts and
    // column tables.
    const auto& plan = core::plan();
    for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k)
        if (IsDiagonalWall(plan.BearingWallTable[s][k])) fn(plan.BearingWallTable[s][k]);
    for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k)
        if (IsDiagonalWall(plan.WallTable[s][k])) fn(plan.WallTable[s][k]);
}

// One axis-parallel piece from the end (ex, ey) to the corner (cx, cy), its ends in order;
// alongY tells which of the two factors it takes.
struct DiagonalPiece {
    int16_t X1, X2, Y1, Y2;
    bool alongY;
};
// The corner must share one coordinate with the given end. For the wall (2, 1) - (5, 4) and corner
// (5, 1), the end (2, 1) gives a piece along X from 2 to 5 at Y 1, and the end (5, 4) gives one
// along Y from 1 to 4 at X 5.
DiagonalPiece DiagonalPieceToCorner(int16_t ex, int16_t ey, int16_t cx, int16_t cy) {
    if (ex == cx) return {cx, cx, core::MinShort(cy, ey), core::MaxShort(cy, ey), true};
    return {core::MinShort(cx, ex), core::MaxShort(cx, ex), cy, cy, false};
}

// Room in the storey's tables for the column and the two pieces of one wall.
bool RoomForDiagonalMembers(int16_t s, bool bearing) {
    const auto& plan = core::plan();
    if (plan.ColumnCount[s] + 1 > plan.ColumnCapacity) return false;
    if (bearing) return plan.BearingWallCount[s - 1] + 2 <= plan.CapacityLimits[1];
    return plan.WallCount[s - 1] + 2 <= plan.WallCapacity;
}

// Writes at the current count with no test of its own, so RoomForDiagonalMembers must have
// answered true first.
void AppendDummyColumn(int16_t s, int16_t cx, int16_t cy) {
    auto& plan = core::plan();
    core::ColumnRecord c;
    c.X = cx;
    c.Y = cy;
    c.Deleted = kDiagonalGeneratedMember;
    plan.ColumnTable[s][plan.ColumnCount[s]++] = c;
}

// A generated wall or bearing wall along the piece: every other field zero.
template <class Wall>
Wall GeneratedDiagonalPiece(const DiagonalPiece& p) {
    Wall g;
    g.X1 = p.X1;
    g.X2 = p.X2;
    g.Y1 = p.Y1;
    g.Y2 = p.Y2;
    g.Deleted = kDiagonalGeneratedMember;
    return g;
}

void AppendBearingPieces(int16_t s, const core::BearingWallRecord& w, int16_t cx, int16_t cy) {
    auto& plan = core::plan();
    const DiagonalFactors f = DiagonalWallFactors(w.X1, w.Y1, w.X2, w.Y2);
    for (const DiagonalPiece& p :
         {DiagonalPieceToCorner(w.X1, w.Y1, cx, cy), DiagonalPieceToCorner(w.X2, w.Y2, cx, cy)}) {
        auto g = GeneratedDiagonalPiece<core::BearingWallRecord>(p);
        // A multiplier of 2 on a wall at 30 degrees becomes about 1.73 on the longer side and 1 on
        // the shorter, or 0 there with DiagonalWallOption 0. Stiffness factor, height and shinkabe
        // flag pass over unscaled.
        g.SheathingMultiplier = static_cast<float>(static_cast<double>(w.SheathingMultiplier) *
                                                   (p.alongY ? f.fy : f.fx));
        g.StiffnessFactor = w.StiffnessFactor;
        g.WallHeight = w.WallHeight;
        g.ShinkabeFlag = w.ShinkabeFlag;
        plan.BearingWallTable[s][plan.BearingWallCount[s - 1]++] = g;
    }
}

// The pieces of a plain wall take over its position and nothing else; the sine and cosine factors
// play no part here.
void AppendWallPieces(int16_t s, const core::WallRecord& w, int16_t cx, int16_t cy) {
    auto& plan = core::plan();
    for (const DiagonalPiece& p :
         {DiagonalPieceToCorner(w.X1, w.Y1, cx, cy), DiagonalPieceToCorner(w.X2, w.Y2, cx, cy)})
        plan.WallTable[s][plan.WallCount[s - 1]++] = GeneratedDiagonalPiece<core::WallRecord>(p);
}

// Replaces the diagonal members of one kind on every storey; answers the failures.
template <class Wall>
int16_t TransformDiagonalKind(const std::array<geometry::Region, 4>& outlines,
                              const ColumnExtents& extents) {
    constexpr bool bearing = std::is_same_v<Wall, core::BearingWallRecord>;
    auto& plan = core::plan();
    int16_t failures = 0;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        if (!DiagonalStoreyInTables(s)) continue;
        auto& table = [&]() -> core::List<Wall>& {
            if constexpr (bearing)
                return plan.BearingWallTable[s];
            else
                return plan.WallTable[s];
        }();
        // Taken before the loop because the pieces are appended to this same table and need no
        // visit.
        const int16_t count = bearing ? plan.BearingWallCount[s - 1] : plan.WallCount[s - 1];
        for (int16_t k = 0; k < count; ++k) {
            // A copy, since the appends below write into the same list while w is still being
            // read.
            const Wall w = table[k];
            if (!IsDiagonalWall(w)) continue;
            const DiagonalCorner c = ChooseDiagonalCorner(s, w.X1, w.Y1, w.X2, w.Y2, bearing,
                                                          outlines[s - 1], extents[s]);
            if (!c.ok) {
                ++failures;
                continue;
            }
            // A full table refuses the wall rather than writing past it.
            if (!RoomForDiagonalMembers(s, bearing)) {
                LogDiagonalWallError(s, w.X1, w.Y1, w.X2, w.Y2, bearing);
                ++failures;
                continue;
            }
            AppendDummyColumn(s, c.x, c.y);
            if constexpr (bearing)
                AppendBearingPieces(s, w, c.x, c.y);
            else
                AppendWallPieces(s, w, c.x, c.y);
        }
    }
    return failures;
}

}  // namespace

int16_t HasDiagonalWalls() {
    auto& d = driver();
    const auto& plan = core::plan();
    // Cleared first, so that a storey outside the range, or one whose diagonal walls are gone,
    // does not keep an old flag. The search in a storey stops at its first hit.
    d.StoreyHasDiagonalWalls.Fill(0);
    bool any = false;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        if (!DiagonalStoreyInTables(s)) continue;
        bool found = false;
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1] && !found; ++k)
            found = IsDiagonalWall(plan.BearingWallTable[s][k]);
        for (int16_t k = 0; k < plan.WallCount[s - 1] && !found; ++k)
            found = IsDiagonalWall(plan.WallTable[s][k]);
        if (found) {
            d.StoreyHasDiagonalWalls[s] = core::kYes;
            any = true;
        }
    }
    // Entry 0 repeats storey 1, so it must be set after the loop.
    d.StoreyHasDiagonalWalls[0] = d.StoreyHasDiagonalWalls[1];
    return any ? core::kYes : core::kNo;
}

// Reads DiagonalWallsPresent, so the answer of HasDiagonalWalls must have been stored first. The
// old counts are cleared before the early return, which leaves zeros in a plan without diagonal
// walls.
void CountDiagonalWallsPerColumn() {
    auto& plan = core::plan();
    ResetPointMap();
    for (int level = core::kFirstLevel; level <= core::kLastStorey; ++level)
        for (int16_t k = 0; k < plan.ColumnCount[level]; ++k)
            plan.ColumnTable[level][k].DiagonalWallCount = 0;
    if (driver().DiagonalWallsPresent == 0) return;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        if (!DiagonalStoreyInTables(s)) continue;
        auto countEnd = [&](int16_t x, int16_t y) {
            const int16_t entry = plan.ColumnNodeMap(s, GridToQuarter(x), GridToQuarter(y));
            // Entries from kBeamReceiverBase up name beams, not columns, and a negative one names
            // no column, so such wall ends are not counted. A column where two diagonal walls end
            // gets 2.
            if (entry >= 0 && entry < kBeamReceiverBase && entry < plan.ColumnCount[s])
                ++plan.ColumnTable[s][entry].DiagonalWallCount;
        };
        ForEachDiagonalWall(s, [&](const auto& w) {
            countEnd(w.X1, w.Y1);
            countEnd(w.X2, w.Y2);
        });
    }
}

int16_t TransformDiagonalWalls() {
    auto& d = driver();
    const auto& plan = core::plan();
    ForgetWallLines();  // the wall tables change below
    core::NormaliseDiagonalWalls();
    d.DiagonalWallsPresent = HasDiagonalWalls();
    CountDiagonalWallsPerColumn();
    if (d.DiagonalWallsPresent == 0) return 0;
    core::AddMessageLine(kDiagonalStartLine);
    core::RebuildOccupancyMap();

    // Outlines and extents are taken once, before the first append, so generated members do not
    // shift the choice for later walls.
    std::array<geometry::Region, 4> outlines{};
    std::vector<geometry::Segment> segments;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        if (!DiagonalStoreyInTables(s)) continue;
        geometry::CollectWallSegments(s, segments, core::kYes);
        outlines[static_cast<size_t>(s - 1)] =
            geometry::TraceContourRegion(segments, geometry::ScaledGridPoint);
    }
    const ColumnExtents extents = ComputeColumnExtents();

    // The second pass runs even after failures in the first, so one run reports the failed walls
    // of both kinds.
    int16_t failures = TransformDiagonalKind<core::BearingWallRecord>(outlines, extents);
    failures =
        static_cast<int16_t>(failures + TransformDiagonalKind<core::WallRecord>(outlines, extents));

    if (failures == 0) {
        core::SortAllMemberTables();
        // Errors of the general items stop the run after this step: its "ＯＫ！" follows none.
        report::engine::AddClosingOkLine();
        return 0;
    }
    core::AddMessageLine(kDiagonalStopLine);
    return failures;
}

// The far end is turned by -a about the start, which lays the wall along X; a plain rectangle is
// built there and turned back by a. For (0, 0) - (300, 400) with inset 50 and half width 10, the
// end falls on (500, 0), the rectangle runs from 50 to 450, and its first corner (50, 10) comes
// out at (22, 46).
DiagonalOutline DiagonalWallDrawHelper(int32_t inset, int32_t halfWidth, int32_t x1, int32_t y1,
                                       int32_t x2, int32_t y2) {
    const geometry::Point origin{x1, y1};
    const double a = geometry::SegmentAngle(origin, {x2, y2});
    double ex = 0, ey = 0;
    geometry::RotatePoint(origin, -a, x2, y2, ex, ey);
    const double px[4] = {
        static_cast<double>(x1 + inset), static_cast<double>(core::ToLong(ex - inset)),
        static_cast<double>(core::ToLong(ex - inset)), static_cast<double>(x1 + inset)};
    const double py[4] = {
        static_cast<double>(y1 + halfWidth), static_cast<double>(core::ToLong(ey + halfWidth)),
        static_cast<double>(core::ToLong(ey - halfWidth)), static_cast<double>(y1 - halfWidth)};
    DiagonalOutline out;
    for (size_t k = 0; k < 4; ++k) {
        double rx = 0, ry = 0;
        geometry::RotatePoint(origin, a, px[k], py[k], rx, ry);
        out.xs[k] = core::ToLong(rx);
        out.ys[k] = core::ToLong(ry);
    }
    // The fifth point repeats the first and closes the outline.
    out.xs[4] = out.xs[0];
    out.ys[4] = out.ys[0];
    return out;
}

}  // namespace calc
