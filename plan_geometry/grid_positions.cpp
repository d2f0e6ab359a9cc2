#include "plan_geometry/grid_positions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/plan.h"
#include "plan_geometry/plan_polygons.h"

namespace geometry {

namespace {

// Sentinel lines 5 m before the first line and beyond the last one.
constexpr int32_t kSentinelDistance = 500000;

// The positions 0 .. MaxGrid of one direction's lines and their scaled values; an overflow
// raises its run error.
void LinePositions(const std::function<int32_t(int)>& spacing, std::vector<int32_t>& positions,
                   std::vector<int32_t>& scaled) {
    const int maxGrid = core::plan().MaxGrid;
    positions.assign(static_cast<size_t>(std::max(maxGrid, 1)) + 1, 0);
    positions[0] = -kSentinelDistance;
    positions[1] = 0;
    double sum = 0;
    for (int j = 1; j <= maxGrid - 1; ++j) {
        sum += spacing(j);
        positions[static_cast<size_t>(j) + 1] = core::ToLong(sum);
    }
    if (maxGrid >= 0)
        positions[static_cast<size_t>(maxGrid)] = core::ToLong(sum + kSentinelDistance);
    scaled.resize(positions.size());
    for (size_t k = 0; k < positions.size(); ++k) scaled[k] = ScaleCoordinate10(positions[k]);
}

void BuildLinePositions(int direction) {
    auto& plan = core::plan();
    std::vector<int32_t> positions, scaled;
    LinePositions([&](int j) { return plan.GridSpacingTable(direction, j); }, positions, scaled);
    for (int k = 0; k <= plan.MaxGrid; ++k) {
        plan.GridPositions(direction, k) = positions[static_cast<size_t>(k)];
        plan.GridPositionsScaled(direction, k) = scaled[static_cast<size_t>(k)];
    }
}

// Moves the intersections of one bent line. `along` is the direction whose coordinate is
// displaced (0: x of an X line, 1: y of a Y line); `line` the bent line, `from` and `to` the
// indices of its start and end across it. Positions are the unbent ones, so bends never see
// each other's displacement; where several reach one point, the larger (positive offsets) or
// smaller (negative) target is kept.
void ApplyBend(int along, int line, int from, int to, int32_t offset) {
    auto& plan = core::plan();
    const int across = 1 - along;
    auto position = [&](int direction, int k) {
        return static_cast<double>(plan.GridPositions(direction, k));
    };
    auto coordinate = [&](int e, int row) -> int32_t& {
        return along == 0 ? plan.GridPoints(e, row).x : plan.GridPoints(row, e).y;
    };

    const double run = position(across, to) - position(across, from);
    if (run == 0) return;  // both ends at one position: nothing to interpolate over
    const double rate = offset / run;
    const double base = position(along, line);
    const double limit = base + offset;
    const int step = to > from ? 1 : -1;
    const int lastRow = step > 0 ? plan.MaxGrid : 0;

    for (int row = from;; row += step) {
        const double share = (position(across, row) - position(across, from)) * rate + base;
        int32_t target = core::ToLong(share);
        if (offset > 0) {
            target = static_cast<int32_t>(std::min<double>(target, limit));
            for (int e = line; e <= plan.MaxGrid; ++e) {
                if (position(along, e) > target) break;
                coordinate(e, row) = std::max(coordinate(e, row), target);
            }
        } else {
            target = static_cast<int32_t>(std::max<double>(target, limit));
            for (int e = line; e >= 0; --e) {
                if (position(along, e) < target) break;
                coordinate(e, row) = std::min(coordinate(e, row), target);
            }
        }
        if (row == lastRow) break;
    }
}

}  // namespace

bool GridSpacingsFit(const std::function<int32_t(int)>& spacing) {
    std::vector<int32_t> positions, scaled;
    try {
        LinePositions(spacing, positions, scaled);
    } catch (const core::RunError&) {
        return false;
    }
    return true;
}

void BuildGridPositions() {
    auto& plan = core::plan();
    BuildLinePositions(0);
    BuildLinePositions(1);

    // Tables dimensioned to the grid take their rows whole; otherwise every point is
    // subscripted, so that one outside a table raises its error where it always did.
    const size_t side = static_cast<size_t>(plan.MaxGrid) + 1;
    const bool wholeRows = plan.MaxGrid >= 0 && plan.GridPoints.Extent(0) == side &&
                           plan.GridPoints.Extent(1) == side &&
                           plan.GridPointsScaled.Extent(0) == side &&
                           plan.GridPointsScaled.Extent(1) == side;
    if (wholeRows) {
        std::vector<int32_t> ys(side);
        for (size_t j = 0; j < side; ++j) ys[j] = plan.GridPositions(1, static_cast<int>(j));
        for (int i = 0; i <= plan.MaxGrid; ++i) {
            const int32_t x = plan.GridPositions(0, i);
            plan.GridPoints.WriteEachWithFirst(i, [&](size_t j, core::GridPoint& p) {
                p = {x, ys[j]};
            });
        }
    } else {
        for (int i = 0; i <= plan.MaxGrid; ++i)
            for (int j = 0; j <= plan.MaxGrid; ++j)
                plan.GridPoints(i, j) = {plan.GridPositions(0, i), plan.GridPositions(1, j)};
    }

    for (int b = 0; b < plan.GridBendCount; ++b) {
        const core::GridBendRecord bend = plan.GridBends[b];
        const bool alongXLine = bend.StartX == bend.EndX;
        const bool alongYLine = bend.StartY == bend.EndY;
        // A bend from a point to itself and a diagonal bend have no line to move.
        if (alongXLine == alongYLine) continue;
        if (bend.Offset == 0) {
            core::ShowFatalError(9998);
            continue;
        }
        if (alongXLine)
            ApplyBend(0, bend.StartX, bend.StartY, bend.EndY, bend.Offset);
        else
            ApplyBend(1, bend.StartY, bend.StartX, bend.EndX, bend.Offset);
    }

    if (wholeRows) {
        std::vector<core::GridPoint> row(side);
        for (int i = 0; i <= plan.MaxGrid; ++i) {
            std::fill(row.begin(), row.end(), plan.GridPoints.Blank());
            std::as_const(plan.GridPoints)
                .VisitStoredWithFirst(i,
                                      [&row](size_t j, const core::GridPoint& p) { row[j] = p; });
            plan.GridPointsScaled.WriteEachWithFirst(i, [&row](size_t j, core::GridPoint& scaled) {
                const core::GridPoint p = row[j];
                scaled = {ScaleCoordinate10(p.x), ScaleCoordinate10(p.y)};
            });
        }
        return;
    }
    for (int i = 0; i <= plan.MaxGrid; ++i) {
        for (int j = 0; j <= plan.MaxGrid; ++j) {
            const core::GridPoint p = plan.GridPoints(i, j);
            plan.GridPointsScaled(i, j) = {ScaleCoordinate10(p.x), ScaleCoordinate10(p.y)};
        }
    }
}

}  // namespace geometry
