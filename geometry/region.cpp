/*
 * Measures, tests, simplifies and scales rings and regions held as plain values. Ring operations
 * do the work on one vertex list, and region operations repeat them over the rings that
 * RingsToRead counts, so measuring, point tests and scaling stop at the same ring. Boxes travel
 * with the points: the point tests reject by box before looking at a vertex, so a box that is too
 * small hides points of its ring. No function changes its operand.
 */
#include "geometry/region.h"

#include "geometry/arithmetic.h"
#include "geometry/internal.h"

namespace geometry {

namespace {

// The rings of a region up to the first empty one (an empty ring ends the list).
size_t RingsToRead(const Region& region) {
    size_t k = 0;
    while (k < region.rings.size() && !region.rings[k].empty()) ++k;
    return k;
}

// Adds to the sums instead of resetting them, so a region can gather several rings in one pass.
// The modulo supplies the closing edge: with three vertices, k = 2 pairs v[2] with v[0].
void AddRingEdges(const Ring& ring, detail::AreaSums& sums) {
    const std::vector<Point>& v = ring.points;
    for (size_t k = 0; k < v.size(); ++k) detail::AddEdge(v[k], v[(k + 1) % v.size()], sums);
}

Box ScaledBox(const Box& b, int16_t factor) {
    return {CheckedLong(int64_t(b.xMin) * factor), CheckedLong(int64_t(b.yMin) * factor),
            CheckedLong(int64_t(b.xMax) * factor), CheckedLong(int64_t(b.yMax) * factor)};
}

}  // namespace

Box BoxOf(const std::vector<Point>& points) {
    if (points.empty()) return {};
    detail::Bounds bounds;
    for (const Point& p : points) bounds.Add(p);
    return bounds.box();
}

Box BoxOf(const std::vector<Ring>& rings) {
    if (rings.empty()) return {};
    detail::Bounds bounds;
    for (const Ring& r : rings) bounds.Add(r.box.xMin, r.box.yMin, r.box.xMax, r.box.yMax);
    return bounds.box();
}

Ring MakeRing(std::vector<Point> points) {
    // Taken before the move below, which leaves `points` without its vertices.
    const Box box = BoxOf(points);
    return Ring{std::move(points), box};
}

Region MakeRegion(std::vector<Ring> rings) {
    const Box box = BoxOf(rings);
    return Region{std::move(rings), box};
}

// The corners are not sorted: x0 <= x1 and y0 <= y1 must hold for a counter-clockwise ring and a
// box whose minimum is below its maximum.
Ring Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return Ring{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {x0, y0, x1, y1}};
}

double Area(const Ring& ring) {
    detail::AreaSums sums;
    AddRingEdges(ring, sums);
    return sums.area;
}

double Area(const Region& region) {
    double area = 0;
    for (size_t k = 0; k < RingsToRead(region); ++k) area += Area(region.rings[k]);
    return area;
}

Point Centroid(const Ring& ring) {
    detail::AreaSums sums;
    AddRingEdges(ring, sums);
    return detail::CentroidFromSums(sums);
}

Point Centroid(const Region& region) {
    if (region.empty()) return {0, 0};
    detail::AreaSums sums;
    for (size_t k = 0; k < RingsToRead(region); ++k) AddRingEdges(region.rings[k], sums);
    return detail::CentroidFromSums(sums);
}

int16_t PointIn(const Point& p, const Ring& ring) {
    // The comparisons are strict, so a point on the box's edge still reaches the ring test and can
    // be reported as on the boundary.
    if (ring.empty() || p.x < ring.box.xMin || p.y < ring.box.yMin || p.x > ring.box.xMax ||
        p.y > ring.box.yMax)
        return -1;
    // The ring form the test walks: Pn, P1, P2, ..., Pn, P1, P2.
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& form = work->points;
    form.clear();
    detail::AppendRingForm(ring.points, form);
    return detail::PointInRing(p, form.data(), form.size(), ring.box.xMin);
}

int16_t PointIn(const Point& p, const Region& region) {
    const Box& b = region.box;
    if (region.empty() || p.x < b.xMin || p.y < b.yMin || p.x > b.xMax || p.y > b.yMax) return -1;
    int count = 0;
    // Even-odd count: a point in a hole is inside both the outer ring and the hole, count 2, hence
    // -1; between them the count is 1, hence 1. A boundary hit on one ring settles the answer at
    // once.
    for (size_t k = 0; k < RingsToRead(region); ++k) {
        const int16_t r = PointIn(p, region.rings[k]);
        if (r == 0) return 0;
        if (r == 1) ++count;
    }
    return (count % 2 == 1) ? 1 : -1;
}

Ring Simplified(const Ring& ring) {
    if (ring.empty()) return ring;
    std::vector<Point> form, kept;
    detail::AppendRingForm(ring.points, form);
    detail::KeptVertices(form, kept);
    return Ring{std::move(kept), ring.box};
}

Ring SimplifiedWithItsBox(const Ring& ring) {
    Ring simple = Simplified(ring);
    // If no vertex is kept, the original box stays, whereas WithoutCollinearVertices then gives
    // the zero box.
    if (!simple.empty()) simple.box = BoxOf(simple.points);
    return simple;
}

Ring WithoutCollinearVertices(const Ring& ring) {
    if (ring.empty()) return ring;
    return MakeRing(Simplified(ring).points);
}

std::vector<Point> VerticesFromLast(const Ring& ring) {
    std::vector<Point> vertices;
    if (ring.empty()) return vertices;
    const Point last = ring.points.back();
    vertices.push_back(last);
    // Compares positions, not indices: A, B, C, D, C gives C, A, B and stops at the first C, so D
    // is not listed.
    for (const Point& p : ring.points) {
        if (p == last) break;
        vertices.push_back(p);
    }
    return vertices;
}

Ring Scaled(const Ring& ring, int16_t factor) {
    Ring scaled;
    scaled.points.reserve(ring.points.size());
    // The products are formed in 64 bits, where 2^31 * 2^15 = 2^46 fits, so CheckedLong sees the
    // true value.
    for (const Point& p : ring.points)
        scaled.points.push_back(
            {CheckedLong(int64_t(p.x) * factor), CheckedLong(int64_t(p.y) * factor)});
    scaled.box = ScaledBox(ring.box, factor);
    return scaled;
}

Region Scaled(const Region& region, int16_t factor) {
    Region scaled;
    scaled.box = ScaledBox(region.box, factor);
    const size_t count = RingsToRead(region);
    scaled.rings.reserve(count);
    for (size_t k = 0; k < count; ++k) scaled.rings.push_back(Scaled(region.rings[k], factor));
    return scaled;
}

}  // namespace geometry
