#include "geometry/polygon.h"

#include <algorithm>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "geometry/arithmetic.h"
#include "geometry/pool_internal.h"

namespace geometry {

namespace {
thread_local InternalErrorCapture* currentCapture = nullptr;
thread_local uint64_t internalErrors = 0;
}  // namespace

void ReportInternalError(int16_t code) {
    ++internalErrors;
    if (currentCapture != nullptr) {
        currentCapture->codes_.push_back(code);
        return;
    }
    core::ShowFatalError(code);
}

uint64_t InternalErrorsReported() {
    return internalErrors;
}

InternalErrorCapture::InternalErrorCapture() : previous_(currentCapture) {
    currentCapture = this;
}

InternalErrorCapture::~InternalErrorCapture() {
    currentCapture = previous_;
}

bool InternalErrorPending() {
    return currentCapture != nullptr && !currentCapture->codes_.empty();
}

std::vector<int16_t> InternalErrorCapture::Take() {
    std::vector<int16_t> codes;
    codes.swap(codes_);
    return codes;
}

GeometryPools& pools() {
    static GeometryPools state;
    return state;
}

using detail::AllocNode;
using detail::AreaSums;
using detail::ResetPool;

namespace {

int32_t LastNode(int32_t first) {
    auto& vp = pools().VertexPool;
    int32_t node = first;
    while (vp[node].Next != -1) node = vp[node].Next;
    return node;
}

// Links a new node with (x, y) after `tail` (a node index, or -1 for an empty polygon)
// and returns it.
int32_t AppendAfter(PolygonHead& polygon, int32_t tail, int32_t x, int32_t y) {
    const int32_t node = AllocVertex();
    auto& vp = pools().VertexPool;
    vp[node].X = x;
    vp[node].Y = y;
    if (tail == -1) {
        polygon.First = node;
    } else {
        vp[tail].Next = node;
    }
    return node;
}

std::vector<Point> ChainPoints(const PolygonHead& polygon) {
    std::vector<Point> points;
    const auto& vp = pools().VertexPool;
    for (int32_t node = polygon.First; node != -1; node = vp[node].Next)
        points.push_back({vp[node].X, vp[node].Y});
    return points;
}

PolygonHead BuildChain(const std::vector<Point>& points, const PolygonHead& box) {
    return detail::BuildChain(points.data(), points.size(), box);
}

// Edge class for collinear-vertex removal: 1 vertical, 0 horizontal, 2 oblique.
int EdgeClass(const Point& a, const Point& b) {
    if (a.x == b.x) return 1;
    if (a.y == b.y) return 0;
    return 2;
}

}  // namespace

PolygonHead detail::BuildChain(const Point* points, size_t count, const PolygonHead& box) {
    PolygonHead result;
    int32_t tail = -1;
    for (size_t k = 0; k < count; ++k) tail = AppendAfter(result, tail, points[k].x, points[k].y);
    result.XMin = box.XMin;
    result.YMin = box.YMin;
    result.XMax = box.XMax;
    result.YMax = box.YMax;
    return result;
}

void detail::KeptVertices(const std::vector<Point>& ring, std::vector<Point>& kept) {
    kept.clear();
    const Point p1 = ring[1];
    Point previous = p1, current = ring[2], next = ring[3];
    size_t following = 4;
    int currentClass = EdgeClass(p1, current);
    kept.push_back(p1);
    while (current != p1) {
        if (next != current) {
            const int c = EdgeClass(current, next);
            if (c != currentClass) {
                kept.push_back(current);
                currentClass = c;
            } else if (c == 2 && QorAnaIsParallel({previous, current}, {current, next}) == 0) {
                kept.push_back(current);
            }
        }
        // A chain that ends before the walk returns to P1 is not a proper ring; what has
        // been kept so far stands.
        if (following >= ring.size()) break;
        // A repeated point does not become the previous vertex: the parallel test of the
        // next oblique turn would otherwise see a zero-length edge and drop the corner.
        if (next != current) previous = current;
        current = next;
        next = ring[following++];
    }
}

void detail::AppendRingForm(const std::vector<Point>& vertices, std::vector<Point>& out) {
    // As ClosePolygon on a chain of the vertices: a one-vertex chain's only point stands in
    // for the second.
    out.push_back(vertices.back());
    out.insert(out.end(), vertices.begin(), vertices.end());
    out.push_back(vertices.front());
    out.push_back(vertices.size() > 1 ? vertices[1] : vertices.front());
}

void detail::ReadNodePoints(const PolygonHead& polygon, std::vector<Point>& points) {
    points.clear();
    const auto& vp = pools().VertexPool;
    if (polygon.First == -1 || vp[polygon.First].Next == -1) return;
    for (int32_t node = polygon.First; node != -1; node = vp[node].Next)
        points.push_back({vp[node].X, vp[node].Y});
}

std::vector<Point> NodePoints(const PolygonHead& polygon) {
    std::vector<Point> points;
    detail::ReadNodePoints(polygon, points);
    return points;
}

namespace detail {

namespace {
float FromMicroUnitsWide(int64_t value) {
    return static_cast<float>(static_cast<double>(value) / 1000000.0);
}
}  // namespace

void AddRing(const std::vector<Point>& nodes, AreaSums& sums) {
    for (size_t j = 1; j + 3 <= nodes.size(); ++j) AddEdge(nodes[j], nodes[j + 1], sums);
}

void AddEdge(const Point& p, const Point& q, AreaSums& sums) {
    const double x0 = FromMicroUnits(p.x), y0 = FromMicroUnits(p.y);
    const double x1 = FromMicroUnits(q.x), y1 = FromMicroUnits(q.y);
    const double a = (x0 * y1 - x1 * y0) / 2;
    sums.area += a;
    // The coordinate sums are formed in 64 bits, so no pair of coordinates overflows.
    sums.cx += static_cast<double>(FromMicroUnitsWide(int64_t(p.x) + q.x)) * a / 3;
    sums.cy += static_cast<double>(FromMicroUnitsWide(int64_t(p.y) + q.y)) * a / 3;
}

Point CentroidFromSums(const AreaSums& sums) {
    const float x = static_cast<float>(SafeDivideDouble(sums.cx, sums.area));
    const float y = static_cast<float>(SafeDivideDouble(sums.cy, sums.area));
    return {ToMicroUnits(x), ToMicroUnits(y)};
}

}  // namespace detail

void ResetVertexPool() {
    auto& g = pools();
    ResetPool(g.VertexPool, g.VertexFree);
}

int32_t AllocVertex() {
    auto& g = pools();
    ++g.VerticesTaken;
    return AllocNode(g.VertexPool, g.VertexFree);
}

PolygonHead NewPolygon(int32_t x, int32_t y) {
    PolygonHead polygon;
    AppendAfter(polygon, -1, x, y);
    return polygon;
}

void AppendVertex(PolygonHead& polygon, int32_t x, int32_t y) {
    AppendAfter(polygon, polygon.First == -1 ? -1 : LastNode(polygon.First), x, y);
}

void PrependVertex(PolygonHead& polygon, int32_t x, int32_t y) {
    const int32_t node = AllocVertex();
    auto& vp = pools().VertexPool;
    vp[node].X = x;
    vp[node].Y = y;
    vp[node].Next = polygon.First;
    polygon.First = node;
}

void ClosePolygon(PolygonHead& polygon) {
    if (polygon.First == -1) return;
    const auto& vp = pools().VertexPool;
    detail::Bounds bounds;
    const int32_t firstNode = polygon.First;
    const int32_t secondNode = vp[firstNode].Next;
    int32_t last = firstNode;
    for (int32_t node = firstNode; node != -1; node = vp[node].Next) {
        bounds.Add(Point{vp[node].X, vp[node].Y});
        last = node;
    }
    const Point first{vp[firstNode].X, vp[firstNode].Y};
    // A one-vertex chain has no second node: its only point stands in for it.
    const Point second = secondNode == -1 ? first : Point{vp[secondNode].X, vp[secondNode].Y};
    const Point lastPoint{vp[last].X, vp[last].Y};
    PrependVertex(polygon, lastPoint.x, lastPoint.y);
    int32_t tail = AppendAfter(polygon, last, first.x, first.y);
    AppendAfter(polygon, tail, second.x, second.y);
    bounds.WriteTo(polygon);
}

PolygonHead NewRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    PolygonHead box;
    box.XMin = x0;
    box.YMin = y0;
    box.XMax = x1;
    box.YMax = y1;
    return BuildChain({{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}}, box);
}

void FreePolygon(PolygonHead& polygon) {
    if (polygon.First == -1) {
        ReportInternalError(geometry_errors::kFreeOfEmpty);
        return;
    }
    auto& g = pools();
    g.VertexPool[LastNode(polygon.First)].Next = g.VertexFree;
    g.VertexFree = polygon.First;
    polygon.First = -1;
}

void CopyPolygon(PolygonHead& destination, const PolygonHead& source) {
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& points = work->points;
    detail::ReadNodePoints(source, points);
    if (points.empty()) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    destination = BuildChain(points, source);
}

void ScalePolygon(PolygonHead& destination, const PolygonHead& source, int16_t factor) {
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& points = work->points;
    detail::ReadNodePoints(source, points);
    if (points.empty()) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    // Every product is checked before a node is taken, so an overflow leaves the pool and
    // the destination as they were.
    for (Point& p : points) {
        p.x = CheckedLong(int64_t(p.x) * factor);
        p.y = CheckedLong(int64_t(p.y) * factor);
    }
    PolygonHead box;
    box.XMin = CheckedLong(int64_t(source.XMin) * factor);
    box.YMin = CheckedLong(int64_t(source.YMin) * factor);
    box.XMax = CheckedLong(int64_t(source.XMax) * factor);
    box.YMax = CheckedLong(int64_t(source.YMax) * factor);
    destination = BuildChain(points, box);
}

void RemoveCollinearVertices(PolygonHead& polygon) {
    // Read the whole ring: Pn, P1, P2, ..., Pn, P1, P2.
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& ring = work->points;
    detail::ReadNodePoints(polygon, ring);
    if (ring.size() < 4) return;  // not a closed ring: nothing to simplify
    detail::BorrowedWork<detail::KeptList> keptWork;
    std::vector<Point>& kept = keptWork->points;
    detail::KeptVertices(ring, kept);

    PolygonHead simplified = NewPolygon(kept[0].x, kept[0].y);
    int32_t tail = simplified.First;
    for (size_t k = 1; k < kept.size(); ++k)
        tail = AppendAfter(simplified, tail, kept[k].x, kept[k].y);
    // Free the old chain first: ClosePolygon's PrependVertex then takes the old first
    // node, so the simplified ring keeps the polygon's First index (sets rely on it).
    FreePolygon(polygon);
    ClosePolygon(simplified);
    polygon = simplified;
}

double PolygonArea(const PolygonHead& polygon) {
    AreaSums sums;
    detail::AddRing(ChainPoints(polygon), sums);
    return sums.area;
}

Point PolygonCentroid(const PolygonHead& polygon) {
    AreaSums sums;
    detail::AddRing(ChainPoints(polygon), sums);
    return detail::CentroidFromSums(sums);
}

float FromMicroUnits(int32_t value) {
    return static_cast<float>(static_cast<double>(value) / 1000000.0);
}

int32_t ToMicroUnits(float metres) {
    return core::ToLong(static_cast<double>(metres) * 1000000.0);
}

PolygonHead NewPolygonFromPoints(const std::vector<Point>& points) {
    return BuildChain(points, PolygonHead{});
}

PolygonHead NewClosedPolygon(const std::vector<Point>& points) {
    PolygonHead polygon = NewPolygonFromPoints(points);
    ClosePolygon(polygon);
    return polygon;
}

std::vector<Point> RingVertices(const PolygonHead& polygon) {
    std::vector<Point> nodes = ChainPoints(polygon);
    if (nodes.size() < 4) return {};
    return std::vector<Point>(nodes.begin() + 1, nodes.end() - 2);
}

}  // namespace geometry
