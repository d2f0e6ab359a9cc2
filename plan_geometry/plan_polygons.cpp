#include "plan_geometry/plan_polygons.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/plan.h"
#include "geometry/arithmetic.h"
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace geometry {

namespace {

// Vertices a floor-panel record can hold.
constexpr int16_t kPanelVertexLimit = 5;
constexpr int16_t kCapacityLimit = 32767;

// The panel's vertex count, or 0 when the record holds no usable outline.
int PanelVertexCount(const core::FloorPanelRecord& record) {
    return (record.VertexCount < 1 || record.VertexCount > kPanelVertexLimit) ? 0
                                                                              : record.VertexCount;
}

template <typename MapFn>
Ring PanelPolygon(int16_t panel, int16_t simplify, MapFn map) {
    const auto& record = core::plan().FloorPanelTable[panel];
    const int count = PanelVertexCount(record);
    if (count == 0) return {};
    std::vector<Point> points;
    for (int k = 0; k < count; ++k) points.push_back(map(record.VertexX[k], record.VertexY[k]));
    Ring ring = MakeRing(std::move(points));
    return simplify != 0 ? WithoutCollinearVertices(ring) : ring;
}

Point ScaledLinePoint(int32_t i, int32_t j) {
    const auto& plan = core::plan();
    return {plan.GridPositionsScaled(0, i), plan.GridPositionsScaled(1, j)};
}

}  // namespace

int32_t ScaleCoordinate10(int32_t value) {
    const double product = static_cast<double>(value) * 10.0;
    if (product >= 2147483547.0) return 2147483647;
    return core::ToLong(product);
}

Ring PolygonFromGrid(const Ring& source) {
    if (source.empty()) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return {};
    }
    std::vector<Point> mapped;
    mapped.reserve(source.points.size());
    for (const Point& p : source.points) mapped.push_back(ScaledLinePoint(p.x, p.y));
    return MakeRing(std::move(mapped));
}

Region PolygonSetFromGrid(const Region& source) {
    std::vector<Ring> rings;
    for (const Ring& ring : source.rings) {
        if (ring.empty()) break;  // a region is read up to its first empty ring
        rings.push_back(PolygonFromGrid(ring));
    }
    if (rings.empty()) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return {};
    }
    return MakeRegion(std::move(rings));
}

Ring FloorPanelIndexPolygon(int16_t panel, int16_t simplify) {
    return PanelPolygon(panel, simplify, [](int16_t i, int16_t j) { return Point{i, j}; });
}

Ring FloorPanelLinePolygon(int16_t panel, int16_t simplify) {
    return PanelPolygon(panel, simplify,
                        [](int16_t i, int16_t j) { return ScaledLinePoint(i, j); });
}

Ring PolygonJoistPolygon(int16_t panel, int16_t simplify) {
    auto& plan = core::plan();
    const auto& record = plan.FloorPanelTable[panel];
    // Five-vertex records are taken with all their vertices.
    const int count = PanelVertexCount(record);
    if (count < 3) return {};
    std::vector<Point> corners;
    for (int k = 0; k < count; ++k) {
        const core::GridPoint& g = plan.GridPointsScaled(record.VertexX[k], record.VertexY[k]);
        corners.push_back({g.x, g.y});
    }
    std::vector<Segment> edges;
    for (int k = 0; k < count; ++k) edges.push_back({corners[k], corners[(k + 1) % count]});

    std::vector<Segment> pieces;
    std::vector<int16_t> tags;
    SplitEdgesAtIntersections(edges, count, 0, false, pieces, tags);
    Region rings = ChainEdgesIntoRegion(pieces);
    for (Ring& ring : rings.rings) {
        if (ring.empty()) break;
        if (Area(ring) > 0) return simplify != 0 ? WithoutCollinearVertices(ring) : std::move(ring);
    }
    return {};
}

namespace {

// The corners of an outline of grid points at their grid positions.
std::vector<Point> OutlineCorners(std::span<const int16_t> xs, std::span<const int16_t> ys,
                                  int count) {
    const auto& plan = core::plan();
    std::vector<Point> v;
    for (int k = 0; k < count; ++k)
        v.push_back({plan.GridPositions(0, xs[k]), plan.GridPositions(1, ys[k])});
    return v;
}

// The lowest corner: the smallest Y position, then the smallest X; the first of equal ones.
int LowestCorner(const std::vector<Point>& v) {
    int n = 0;
    for (int k = 1; k < static_cast<int>(v.size()); ++k)
        if (v[k].y < v[n].y || (v[k].y == v[n].y && v[k].x < v[n].x)) n = k;
    return n;
}

// Rewrites the lists to start at corner n, in their own direction or, for a clockwise
// outline, reversed (the lowest corner stays first).
void StartAtCorner(std::span<int16_t> xs, std::span<int16_t> ys, int count, int n, bool clockwise) {
    std::vector<int16_t> oldX(xs.begin(), xs.begin() + count);
    std::vector<int16_t> oldY(ys.begin(), ys.begin() + count);
    for (int i = 0; i < count; ++i) {
        const int from = clockwise ? (n + count - i) % count : (n + i) % count;
        xs[i] = oldX[from];
        ys[i] = oldY[from];
    }
}

// Drops each corner at the grid position of the one before it (the last one's before the
// first): a side of no length is none. Left as it is when fewer than 3 corners would remain;
// the slots freed at the end are set to 0.
void DropRepeatedCorners(std::span<int16_t> xs, std::span<int16_t> ys, int16_t& count) {
    const std::vector<Point> v = OutlineCorners(xs, ys, count);
    std::vector<int> kept;
    for (int k = 0; k < count; ++k) {
        const Point& before = v[(k + count - 1) % count];
        if (v[k].x != before.x || v[k].y != before.y) kept.push_back(k);
    }
    if (kept.size() < 3 || kept.size() == size_t(count)) return;
    std::vector<int16_t> oldX(xs.begin(), xs.begin() + count);
    std::vector<int16_t> oldY(ys.begin(), ys.begin() + count);
    for (int i = 0; i < count; ++i) {
        const bool inUse = i < static_cast<int>(kept.size());
        xs[i] = inUse ? oldX[kept[i]] : 0;
        ys[i] = inUse ? oldY[kept[i]] : 0;
    }
    count = static_cast<int16_t>(kept.size());
}

}  // namespace

int16_t OrderPanelOutline(std::span<int16_t> xs, std::span<int16_t> ys, int16_t& count) {
    if (count < 3 || xs.size() < size_t(count) || ys.size() < size_t(count)) return -1;
    DropRepeatedCorners(xs, ys, count);
    const std::vector<Point> v = OutlineCorners(xs, ys, count);
    // The sides between distinct corners, in order: a corner given twice in a row is one.
    std::vector<Segment> sides;
    for (int k = 0; k < count; ++k) {
        const Point& a = v[k];
        const Point& b = v[(k + 1) % count];
        if (a.x != b.x || a.y != b.y) sides.push_back({a, b});
    }
    // Two sides that are not neighbours have no point in common.
    const size_t n = sides.size();
    for (size_t i = 0; n >= 4 && i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // the last side meets the first
            if (QorAnaIntersect1(sides[i], sides[j]) != 0) return 0;
        }
    double twiceArea = 0;
    for (int k = 0; k < count; ++k) {
        const Point& a = v[k];
        const Point& b = v[(k + 1) % count];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    StartAtCorner(xs, ys, count, LowestCorner(v), twiceArea < 0);
    return -1;
}

bool PanelOutlineHasArea(std::span<const int16_t> xs, std::span<const int16_t> ys, int16_t count) {
    if (count < 3 || xs.size() < size_t(count) || ys.size() < size_t(count)) return false;
    const std::vector<Point> v = OutlineCorners(xs, ys, count);
    // Twice the signed area on the grid positions: whole numbers, so exactly 0 on one line.
    double twiceArea = 0;
    for (int k = 0; k < count; ++k) {
        const Point& a = v[k];
        const Point& b = v[(k + 1) % count];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twiceArea != 0;
}

int16_t PolygonFromGridLists(std::span<int16_t> xs, std::span<int16_t> ys, int16_t count) {
    if ((count != 3 && count != 4) || xs.size() < size_t(count) || ys.size() < size_t(count))
        return 0;
    const std::vector<Point> v = OutlineCorners(xs, ys, count);
    // A quadrilateral whose diagonals do not meet folds over itself (or is a dart).
    if (count == 4 && QorAnaIntersect1({v[0], v[2]}, {v[1], v[3]}) == 0) return 0;

    const int n = LowestCorner(v);
    std::vector<Point> ordered;
    for (int k = 0; k < count; ++k) ordered.push_back(v[(n + k) % count]);
    const Ring polygon = MakeRing(std::move(ordered));
    const double area = Area(polygon);

    int16_t result = 0;
    if (std::fabs(area) >= 0.0001) {
        result = -1;
        StartAtCorner(xs, ys, count, n, area < 0);
    }
    if (WithoutCollinearVertices(polygon).points.size() != size_t(count)) result = 0;
    return result;
}

void GrowPolygonJoists(int16_t count) {
    auto& plan = core::plan();
    if (count <= plan.FloorPanelCapacity) return;
    int32_t capacity = plan.FloorPanelCapacity;
    while (capacity < count) capacity += core::kFloorPanelStep;
    plan.FloorPanelCapacity = static_cast<int16_t>(std::min<int32_t>(capacity, kCapacityLimit));
    plan.FloorPanelTable.Redimension(plan.FloorPanelCapacity);
}

Segment MemberBox(int16_t xa, int16_t ya, int16_t xb, int16_t yb) {
    Segment s{ScaledLinePoint(xa, ya), ScaledLinePoint(xb, yb)};
    // Two units toward the other end on each axis where the ends differ.
    auto pull = [](int32_t& a, int32_t& b) {
        const int64_t step = a < b ? 2 : (a > b ? -2 : 0);
        a = CheckedLong(int64_t(a) + step);
        b = CheckedLong(int64_t(b) - step);
    };
    pull(s.start.x, s.end.x);
    pull(s.start.y, s.end.y);
    return s;
}

}  // namespace geometry
