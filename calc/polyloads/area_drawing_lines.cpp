/*
 * Turns the load-area edges of one level into merged lines for drawing. BuildLoadAreaLines sorts
 * the edges by direction. Horizontal and vertical ones go through an interval sweep over
 * breakpoints, oblique ones through pairwise joining, and both paths end in AddLoadAreaLine, which
 * appends to the table shared through polyLoads(). Building only appends, so the lines must be
 * cleared before a new division and each level built once, or lines would be stored twice.
 */
#include "calc/polyloads/area_drawing_lines.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "calc/loads/floor_division.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/checked_table.h"
#include "core/plan.h"
#include "geometry/predicates.h"

namespace calc {

namespace {

// Ends closer than this (polygon units) are one point; collinear edges closer than this are one
// line, and a gap between collinear edges up to this is closed.
constexpr int32_t kDrawingLineTolerance = 100;
// Entry 0 of the breakpoint list, below every coordinate.
constexpr int32_t kBreakpointSentinel = -1073741823;

// An axis-parallel edge: its fixed coordinate and its extent along the axis, low to high.
struct AxisEdge {
    int32_t coordinate = 0;
    int32_t low = 0;
    int32_t high = 0;
};

// The subtraction is done in 64 bits because the difference of two 32-bit coordinates can
// overflow. A distance of exactly 100 still counts as equal.
bool CoordinatesWithinTolerance(int32_t a, int32_t b) {
    return std::llabs(static_cast<long long>(a) - b) <= kDrawingLineTolerance;
}

// Merges the edges of one direction group by group and calls emit(coordinate, from, to) for
// each covered run of a group, groups in seed order, runs in ascending order.
template <class Emit>
void MergeAxisEdges(const std::vector<AxisEdge>& edges, Emit emit) {
    std::vector<uint8_t> taken(edges.size(), 0);
    core::List<int32_t> points;
    points.Dimension(0);
    std::vector<int32_t> coverage;
    std::vector<const AxisEdge*> group;
    for (std::size_t seed = 0; seed < edges.size(); ++seed) {
        if (taken[seed] != 0) continue;
        // Edges are compared with the seed, not with each other, so a group cannot drift. With
        // edges at 0, 80 and 160, the first two are drawn at 0 and the third starts its own group.
        const int32_t coordinate = edges[seed].coordinate;
        group.clear();
        for (std::size_t k = seed; k < edges.size(); ++k) {
            if (taken[k] != 0 || !CoordinatesWithinTolerance(edges[k].coordinate, coordinate))
                continue;
            taken[k] = 1;
            group.push_back(&edges[k]);
        }

        int32_t count = 0;
        points[0] = kBreakpointSentinel;
        for (const AxisEdge* e : group) {
            InsertBreakpointWithin(points, count, e->low, kDrawingLineTolerance);
            InsertBreakpointWithin(points, count, e->high, kDrawingLineTolerance);
        }
        // Entry i stands for the interval from breakpoint i to i + 1, for i from 1 to count - 1.
        // The last entry is never raised and stays 0, which stops the run search below.
        coverage.assign(static_cast<std::size_t>(count) + 1, 0);
        for (int32_t i = 1; i < count; ++i) {
            const long long from = points[i];
            const long long to = points[i + 1];
            for (const AxisEdge* e : group) {
                // A breakpoint may stand for an edge end up to 100 units away, so the edge is
                // allowed that much slack on both sides. Edges 0 to 1000 and 1080 to 2000 share
                // one breakpoint near 1000, both intervals count as covered, and one line from 0
                // to 2000 results.
                if (static_cast<long long>(e->high) + kDrawingLineTolerance < to) continue;
                if (static_cast<long long>(e->low) - kDrawingLineTolerance > from) continue;
                ++coverage[static_cast<std::size_t>(i)];
            }
        }
        int32_t i = 1;
        while (i < count) {
            if (coverage[static_cast<std::size_t>(i)] == 0) {
                ++i;
                continue;
            }
            int32_t k = i;
            while (coverage[static_cast<std::size_t>(k)] != 0)
                coverage[static_cast<std::size_t>(k++)] = 0;
            // Interval k is the first uncovered one, so breakpoint k is where the run ends.
            emit(coordinate, points[i], points[k]);
            i = k;
        }
    }
}

// Merges oblique edges that lie on one line and overlap or touch; edges meeting at a corner
// stay apart. Each edge runs from its end with the smaller x.
void MergeObliqueEdges(int16_t level, std::vector<geometry::Segment>& edges) {
    // Oblique edges differ by at least 100 in x, so this order is unambiguous and the joining
    // below can extend a line by comparing x alone.
    for (geometry::Segment& e : edges)
        if (e.end.x < e.start.x) std::swap(e.start, e.end);
    std::vector<uint8_t> taken(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (taken[i] != 0) continue;
        taken[i] = 1;
        geometry::Segment current = edges[i];
        for (std::size_t k = i + 1; k < edges.size(); ++k) {
            if (taken[k] != 0) continue;
            const geometry::Segment& other = edges[k];
            // The same-line test comes first. Two edges that merely meet at a corner also touch,
            // and the second test alone would join them.
            if (geometry::QorAnaEqLine64(current.start, current.end, other.start, other.end) == 0)
                continue;
            if (geometry::QorAnaIntersectX(current, other) == 0) continue;
            taken[k] = 1;
            // The line grows while the scan goes on, and later edges are compared with the grown
            // line. An edge from x 0 to 500 joined with one from 400 to 900 runs from 0 to 900.
            if (other.start.x <= current.start.x) current.start = other.start;
            if (other.end.x >= current.end.x) current.end = other.end;
        }
        AddLoadAreaLine(level, current.start.x, current.start.y, current.end.x, current.end.y);
    }
}

}  // namespace

void ClearLoadAreaLines() {
    auto& t = polyLoads();
    if (t.LoadAreaPolygonCapacity == 0) {
        t.LoadAreaPolygonCapacity = kLoadAreaLineStep;
        t.LoadAreaPolygons.Dimension(core::kLastLevel, t.LoadAreaPolygonCapacity);
    }
    // Only the counts are reset. Old entries stay in the table, but they lie beyond the count and
    // are overwritten later.
    t.LoadAreaPolygonCount.fill(0);
}

void AddLoadAreaLine(int16_t level, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    auto& t = polyLoads();
    if (t.LoadAreaPolygonCapacity == 0) ClearLoadAreaLines();
    // This reference points into the count array, not the line table, so it stays valid when the
    // table is replaced below.
    int16_t& count =
        t.LoadAreaPolygonCount[core::CheckedIndex(level, t.LoadAreaPolygonCount.size())];
    // Storing before the capacity check works because the table has one entry more than its
    // capacity. With capacity 500, entry 500 still fits; the count then becomes 501 and the table
    // grows to 1000.
    t.LoadAreaPolygons(level, count) = {x0, y0, x1, y1};
    ++count;
    if (count <= t.LoadAreaPolygonCapacity) return;
    const int16_t old = t.LoadAreaPolygonCapacity;
    t.LoadAreaPolygonCapacity = static_cast<int16_t>(old + kLoadAreaLineStep);
    core::Table<LoadAreaLine, 2> grown;
    grown.Dimension(core::kLastLevel, t.LoadAreaPolygonCapacity);
    for (int16_t l = 0; l <= core::kLastLevel; ++l)
        for (int16_t k = 0; k <= old; ++k) grown(l, k) = t.LoadAreaPolygons(l, k);
    t.LoadAreaPolygons = std::move(grown);
}

void BuildLoadAreaLines(int16_t level) {
    const auto& t = polyLoads();
    std::vector<AxisEdge> horizontal;
    std::vector<AxisEdge> vertical;
    std::vector<geometry::Segment> oblique;
    for (int32_t k = 0; k < t.LoadAreaEdgeCount; ++k) {
        const LoadAreaEdge& e = t.LoadAreaEdges[k];
        if (e.Level != level) continue;
        const long long dy = std::llabs(static_cast<long long>(e.Y0) - e.Y1);
        const long long dx = std::llabs(static_cast<long long>(e.X0) - e.X1);
        // An edge shorter than 100 units both ways counts as horizontal. A slightly tilted one is
        // flattened to its first end: (0, 0) to (3000, 60) becomes y = 0 from 0 to 3000.
        if (dy < kDrawingLineTolerance)
            horizontal.push_back({e.Y0, std::min(e.X0, e.X1), std::max(e.X0, e.X1)});
        else if (dx < kDrawingLineTolerance)
            vertical.push_back({e.X0, std::min(e.Y0, e.Y1), std::max(e.Y0, e.Y1)});
        else
            oblique.push_back({{e.X0, e.Y0}, {e.X1, e.Y1}});
    }
    MergeAxisEdges(horizontal, [level](int32_t y, int32_t from, int32_t to) {
        AddLoadAreaLine(level, from, y, to, y);
    });
    MergeAxisEdges(vertical, [level](int32_t x, int32_t from, int32_t to) {
        AddLoadAreaLine(level, x, from, x, to);
    });
    MergeObliqueEdges(level, oblique);
}

}  // namespace calc
