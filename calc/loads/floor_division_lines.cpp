// The cut-outs around columns and the division lines drawn from the tributary rectangles.
#include <cmath>
#include <vector>

#include "calc/loads/floor_division.h"
#include "calc/loads/floor_division_cells.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/plan.h"

namespace calc {

namespace {

// Margin for the cut-out tests below: a cut-out edge this close to a rectangle side counts as
// lying on it, so no sliver is split off.
constexpr float kCutTolerance = 0.001f;

// Takes long coordinates so that a neighbour index such as -1 or one past the capacity is rejected
// before it is narrowed to int16_t. Off the grid the answer is false, which CutReach reads as no
// neighbour.
bool CutColumnNear(int16_t level, long x, long y) {
    const auto& plan = core::plan();
    if (x < 0 || y < 0 || x > plan.GridCapacity || y > plan.GridCapacity) return false;
    return core::ColumnAtNode(level, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Half the distance to the next grid line in one direction when a column stands on it in the
// same or a neighbouring row; otherwise the cut-out's own half side.
float CutReach(int16_t level, int16_t direction, int16_t x, int16_t y, int step, float c) {
    // The row itself and the rows on both sides of it are searched, so a column one step
    // diagonally away shortens the reach as well.
    bool neighbour = false;
    for (int k = -1; k <= 1 && !neighbour; ++k)
        neighbour = direction == 0 ? CutColumnNear(level, x + step, y + k)
                                   : CutColumnNear(level, x + k, y + step);
    if (!neighbour) return c;
    const int16_t self = direction == 0 ? x : y;
    const auto other = static_cast<int16_t>(self + step);
    if (other < 0) return c;
    const float e = core::GridDistance(direction, self, other) / 2;
    return e < c ? e : c;
}

struct CutRect {
    float x1, x2, y1, y2;
};

}  // namespace

// Cuts the square around each column out of the rectangles that overlap it and gives the overlap
// to the column. The pieces outside keep the old support, so the total area is unchanged. Columns
// are handled one after another on the same list, so a later column also works on what the earlier
// ones left behind.
void CutOutAroundColumns(int16_t level) {
    auto& fd = floorDivision();
    const auto& plan = core::plan();
    const float c = core::general().ColumnCutOut;
    for (int16_t a = 0; a < plan.ColumnCount[level]; ++a) {
        // Read afresh for each column but fixed during its pass: pieces appended for this column
        // are not visited again by it, while the next column starts from the new count.
        const int32_t n = fd.TributaryRectCount[level];
        const auto& column = plan.ColumnTable[level][a];
        const float px = core::GridPosition(0, column.X);
        const float py = core::GridPosition(1, column.Y);
        const float left = px - CutReach(level, 0, column.X, column.Y, -1, c);
        const float right = px + CutReach(level, 0, column.X, column.Y, 1, c);
        const float bottom = py - CutReach(level, 1, column.X, column.Y, -1, c);
        const float top = py + CutReach(level, 1, column.X, column.Y, 1, c);
        for (int32_t r = 0; r < n; ++r) {
            // A copy, because slot r is overwritten below while the old bounds, support and kind
            // are still needed for the appended pieces.
            const TributaryRect rect = fd.TributaryRects[level][r];
            // Overlap test in both directions; rectangles that merely touch the cut-out within the
            // tolerance are passed over.
            if (!(right - kCutTolerance > rect.X1 && left + kCutTolerance < rect.X2 &&
                  top - kCutTolerance > rect.Y1 && bottom + kCutTolerance < rect.Y2))
                continue;
            // The column already carries this rectangle, so splitting it would change nothing but
            // the number of pieces.
            if (rect.Support == a) continue;
            const auto inside = [](float v, float lo, float hi) {
                return v - kCutTolerance > lo && v + kCutTolerance < hi;
            };
            const bool cutL = inside(left, rect.X1, rect.X2);
            const bool cutR = inside(right, rect.X1, rect.X2);
            const bool cutB = inside(bottom, rect.Y1, rect.Y2);
            const bool cutT = inside(top, rect.Y1, rect.Y2);
            // The overlap is already established, so with no cut-out edge inside the rectangle the
            // cut-out covers all of it and a change of support is enough.
            if (!cutL && !cutR && !cutB && !cutT) {
                fd.TributaryRects[level][r].Support = a;
                continue;
            }
            // xl, xr, yb and yt bound the overlap: the cut-out edge where it falls inside, the
            // rectangle side elsewhere.
            const float xl = cutL ? left : rect.X1;
            const float xr = cutR ? right : rect.X2;
            const float yb = cutB ? bottom : rect.Y1;
            const float yt = cutT ? top : rect.Y2;
            std::vector<CutRect> outside;
            // With both side edges inside, the left and right pieces take the full height and the
            // rest fills the strip between them. For a rectangle 4 by 3 and a cut-out from 1.7 to
            // 2.3 in X and 1.2 to 1.8 in Y, the pieces are 5.1, 5.1, 0.72 and 0.72, which with the
            // overlap of 0.36 make 12.
            if (cutL && cutR) {
                outside.push_back({rect.X1, xl, rect.Y1, rect.Y2});
                outside.push_back({xr, rect.X2, rect.Y1, rect.Y2});
                if (cutB) outside.push_back({xl, xr, rect.Y1, yb});
                if (cutT) outside.push_back({xl, xr, yt, rect.Y2});
            } else {
                // Here the lower and upper pieces take the full width, so the side pieces reach
                // only from yb to yt; otherwise the corners would count twice.
                if (cutB) outside.push_back({rect.X1, rect.X2, rect.Y1, yb});
                if (cutT) outside.push_back({rect.X1, rect.X2, yt, rect.Y2});
                if (cutL) outside.push_back({rect.X1, xl, yb, yt});
                if (cutR) outside.push_back({xr, rect.X2, yb, yt});
            }
            // Not empty, since at least one edge was found inside. The first piece reuses slot r,
            // so no hole is left in the list.
            const CutRect& own = outside.front();
            // The fields run X1, X2, Y1, Y2 here, while AppendTributaryRect takes x1, y1, x2, y2.
            fd.TributaryRects[level][r] =
                TributaryRect{own.x1, own.x2, own.y1, own.y2, rect.Support, rect.Kind};
            for (std::size_t k = 1; k < outside.size(); ++k)
                AppendTributaryRect(level, outside[k].x1, outside[k].y1, outside[k].x2,
                                    outside[k].y2, rect.Support, rect.Kind);
            AppendTributaryRect(level, xl, yb, xr, yt, a, rect.Kind);
        }
    }
}

void InsertBreakpoint(core::List<float>& list, int32_t& count, float value) {
    InsertBreakpointWithin(list, count, value, floor_cells::kTolerance);
}

namespace {

// An interval [s, e] on the line whose fixed coordinate is f.
struct LineEdge {
    // s must not exceed e, or the coverage test in ProcessLineEdges finds no interval for the
    // edge.
    float f, s, e;
};

// Merges the edges of one orientation line by line; emits each maximal run of elementary
// intervals whose coverage is odd (oddRule) or non-zero.
template <class Emit>
void ProcessLineEdges(const std::vector<LineEdge>& edges, bool oddRule, Emit emit) {
    // Take edges 0 to 4 and 2 to 6 on one line: the breakpoints 0, 2, 4, 6 bound intervals covered
    // 1, 2 and 1 times. The odd rule emits 0 to 2 and 4 to 6; the other rule emits 0 to 6 in one
    // piece.
    constexpr float tol = floor_cells::kTolerance;
    std::vector<bool> pending(edges.size(), true);
    core::List<float> points;
    points.Dimension(static_cast<long>(2 * edges.size() + 2));
    std::vector<int32_t> coverage;
    for (std::size_t m = 0; m < edges.size(); ++m) {
        if (!pending[m]) continue;
        const float f = edges[m].f;
        std::vector<std::size_t> line;
        for (std::size_t k = m; k < edges.size(); ++k) {
            // Edges are gathered around the first pending one and take over its coordinate f.
            // Clearing the flag keeps an edge from being handled on a second line.
            if (pending[k] && std::fabs(edges[k].f - f) < tol) {
                pending[k] = false;
                line.push_back(k);
            }
        }
        // The list is reused for each line; resetting the count drops the former breakpoints, and
        // the loops below read from index 1 to count.
        int32_t count = 0;
        points[0] = -20.0f;
        for (std::size_t k : line) {
            InsertBreakpoint(points, count, edges[k].s);
            InsertBreakpoint(points, count, edges[k].e);
        }
        coverage.assign(static_cast<std::size_t>(count + 1), 0);
        // coverage[v] belongs to the interval from points[v] to points[v + 1], so the last
        // breakpoint opens none. The tolerance allows for ends that were merged into a nearby
        // breakpoint.
        for (int32_t v = 1; v < count; ++v) {
            for (std::size_t k : line)
                if (edges[k].s - tol <= points[v] && edges[k].e + tol >= points[v + 1])
                    ++coverage[static_cast<std::size_t>(v)];
        }
        const auto on = [&](int32_t v) {
            const int32_t n = coverage[static_cast<std::size_t>(v)];
            return oddRule ? n % 2 == 1 : n != 0;
        };
        int32_t v = 1;
        while (v < count) {
            if (!on(v)) {
                ++v;
                continue;
            }
            // w stops at the first interval that is off or at count, so points[w] is the end of
            // the run in both cases.
            int32_t w = v;
            while (w < count && on(w)) ++w;
            emit(f, points[v], points[w]);
            v = w;
        }
    }
}

}  // namespace

// Pass 1 outlines the area of each receiver, and pass 2 merges the collected outline segments into
// division lines, so pass 1 has to come first. Other pass values do nothing, and storey matters to
// pass 1 alone.
void BuildDivisionLines(int16_t pass, int16_t level, int16_t storey) {
    auto& fd = floorDivision();
    if (pass == 1) {
        const int32_t n = fd.TributaryRectCount[level];
        for (const int16_t r : PlaneReceivers(level, storey)) {
            std::vector<LineEdge> horizontal, vertical;
            for (int32_t k = 0; k < n; ++k) {
                const TributaryRect& t = fd.TributaryRects[level][k];
                if (t.Support != r) continue;
                horizontal.push_back({t.Y1, t.X1, t.X2});
                horizontal.push_back({t.Y2, t.X1, t.X2});
                vertical.push_back({t.X1, t.Y1, t.Y2});
                vertical.push_back({t.X2, t.Y1, t.Y2});
            }
            // Under the odd rule a side shared by two rectangles of the same receiver is covered
            // twice and drops out, which leaves the outer boundary.
            ProcessLineEdges(horizontal, true, [&](float f, float s, float e) {
                AppendOutlineSegment(level, s, f, e, f, r);
            });
            ProcessLineEdges(vertical, true, [&](float f, float s, float e) {
                AppendOutlineSegment(level, f, s, f, e, r);
            });
        }
    } else if (pass == 2) {
        // The whole segment list is taken without a look at receivers, so a boundary between two
        // of them, present once for each, becomes a single line under the non-zero rule.
        std::vector<LineEdge> horizontal, vertical;
        for (int32_t k = 0; k < fd.OutlineSegments.Count; ++k) {
            const OutlineSegment& s = fd.OutlineSegments.Items[k];
            // Segments are taken to be parallel to an axis: one that is not horizontal is stored
            // by its X1 alone.
            if (std::fabs(s.Y1 - s.Y2) < floor_cells::kTolerance)
                horizontal.push_back({s.Y1, s.X1, s.X2});
            else
                vertical.push_back({s.X1, s.Y1, s.Y2});
        }
        ProcessLineEdges(horizontal, false, [&](float f, float s, float e) {
            AppendDivisionLine(level, s, f, e, f, 0);
        });
        ProcessLineEdges(vertical, false, [&](float f, float s, float e) {
            AppendDivisionLine(level, f, s, f, e, 0);
        });
    }
}

}  // namespace calc
