/*
 * Picks the grid corner where a diagonal wall bends into two axis-parallel sides, and works out
 * how its strength is shared between them. ChooseDiagonalCorner collects facts on both candidates,
 * lets ChooseCandidate pick by fixed rules, and refuses the wall if the pick is unusable, without
 * turning to the other one. The caller supplies the outline and the column extent, and the
 * occupancy map must have been rebuilt beforehand.
 */
#include "calc/driver/diagonal_corner.h"

#include <cmath>
#include <string>

#include "core/choice_lists.h"
#include "core/numbers.h"
#include "edit/occupancy.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "geometry/lines.h"

namespace calc {

namespace {

constexpr double kDiagonalDegreesPerRadian = 57.29577951308238;
constexpr double kDiagonalBandLow = 40;
constexpr double kDiagonalBandHigh = 50;

// Usable: a new column may stand at the corner, and both sides fit as whole members.
bool DiagonalCornerUsable(int16_t storey, int16_t cx, int16_t cy, int16_t x1, int16_t y1,
                          int16_t x2, int16_t y2) {
    if (core::CanPlaceColumn(storey, cx, cy, 0) == 0) return false;
    // Both sides are tested as bearing walls, even when the wall being replaced is a plain one.
    if (core::CutStraightMember(storey, cx, cy, x2, y2, core::occ_kind::kBearingWall, 0) == 0)
        return false;
    return core::CutStraightMember(storey, x1, y1, cx, cy, core::occ_kind::kBearingWall, 0) != 0;
}

// Sum of the distances (1/100000 m) from the corner to the four corners of the extent.
double DistanceToExtentCorners(int16_t cx, int16_t cy, const ColumnExtent& e) {
    const auto& pos = core::plan().GridPositions;
    const double px = pos(0, cx), py = pos(1, cy);
    // xs and ys pair up by index. With a single column the four corners coincide, and an offset of
    // 3 and 4 gives 4 * 5 = 20.
    const int16_t xs[4] = {e.MinX, e.MinX, e.MaxX, e.MaxX};
    const int16_t ys[4] = {e.MinY, e.MaxY, e.MinY, e.MaxY};
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        const double dx = px - pos(0, xs[k]);
        const double dy = py - pos(1, ys[k]);
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

}  // namespace

ColumnExtents ComputeColumnExtents() {
    const auto& plan = core::plan();
    ColumnExtents extents;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        if (s < core::kFirstStorey || s > core::kLastStorey || plan.ColumnCount[s] == 0) continue;
        // The start values give way to the first column's indices; a storey skipped above keeps an
        // extent of zeros.
        ColumnExtent e{32767, 32767, -32767, -32767};
        for (int16_t k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[s][k];
            e.MinX = core::MinShort(e.MinX, c.X);
            e.MinY = core::MinShort(e.MinY, c.Y);
            e.MaxX = core::MaxShort(e.MaxX, c.X);
            e.MaxY = core::MaxShort(e.MaxY, c.Y);
        }
        extents[s] = e;
    }
    return extents;
}

// The fold takes off quarter turns, so 210 degrees becomes 30 and 135 becomes 45; which axis the
// wall lies nearer to is lost here.
double DiagonalWallAngle(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    double a = geometry::VectorAngle(core::GridPosition(0, x1), core::GridPosition(1, y1),
                                     core::GridPosition(0, x2), core::GridPosition(1, y2));
    while (a >= geometry::kPi / 2) a -= geometry::kPi / 2;
    return a;
}

// At 30 degrees big is 0.866 and small 0.5, and small falls to 0 with DiagonalWallOption 0. The
// folded angle cannot tell X from Y, so the grid projections do: dx > dy gives fx the larger
// value.
DiagonalFactors DiagonalWallFactors(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const double a = DiagonalWallAngle(x1, y1, x2, y2);
    const double s = std::sin(a), c = std::cos(a);
    const double big = s > c ? s : c;
    double small = s > c ? c : s;
    if (core::general().DiagonalWallOption == 0) {
        const double d = a * kDiagonalDegreesPerRadian;
        if (!(d >= kDiagonalBandLow && d <= kDiagonalBandHigh)) small = 0;
    }
    const float dx = core::GridDistance(0, x1, x2);
    const float dy = core::GridDistance(1, y1, y2);
    if (dx > dy) return {big, small};
    return {small, big};
}

// The outline test comes first and ignores usability: a corner outside beats one on or inside the
// outline even when it is unusable. If that test does not separate them, usability decides, then
// distance.
int ChooseCandidate(const CornerFacts& f) {
    if (f.position[0] == -1 && f.position[1] >= 0) return 0;
    if (f.position[0] >= 0 && f.position[1] == -1) return 1;
    if (f.usable[0] && !f.usable[1]) return 0;
    if (f.usable[1] && !f.usable[0]) return 1;
    return f.distance[0] > f.distance[1] ? 0 : 1;
}

DiagonalCorner ChooseDiagonalCorner(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                    bool bearing, const geometry::Region& outline,
                                    const ColumnExtent& extent) {
    const auto& plan = core::plan();
    // For a wall (2, 1) - (5, 4) the candidates are (2, 4) and (5, 1).
    const int16_t cx[2] = {x1, x2};
    const int16_t cy[2] = {y2, y1};
    CornerFacts facts;
    for (int i = 0; i < 2; ++i) {
        facts.usable[i] = DiagonalCornerUsable(storey, cx[i], cy[i], x1, y1, x2, y2);
        const core::GridPoint p = plan.GridPointsScaled(cx[i], cy[i]);
        facts.position[i] = geometry::PointIn({p.x, p.y}, outline);
        facts.distance[i] = DistanceToExtentCorners(cx[i], cy[i], extent);
    }
    const int chosen = ChooseCandidate(facts);
    if (facts.usable[chosen]) return {true, cx[chosen], cy[chosen]};
    LogDiagonalWallError(storey, x1, y1, x2, y2, bearing);
    return {};
}

// Also called when the storey's tables have no room for the generated members.
void LogDiagonalWallError(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          bool bearing) {
    const auto& plan = core::plan();
    const auto& names = plan.GridNamesRight;
    core::AddMessageLine(
        "    Error!    " + core::choiceLists().GradeNames[static_cast<size_t>(storey)] + "階     " +
        names(0, x1) + " , " + names(1, y1) + " - " + names(0, x2) + " , " + names(1, y2) + " の" +
        (bearing ? "耐力壁" : "壁") + "が変形出来ませんでした。");
}

}  // namespace calc
