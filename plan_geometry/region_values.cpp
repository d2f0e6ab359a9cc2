/*
 * Traces contours and faces on pooled polygons and hands back plain values: the result is copied
 * out first and the pooled chain freed after, so callers have nothing to free.
 */
#include "plan_geometry/region_values.h"

#include <utility>

#include "geometry/lines.h"
#include "geometry/polygon_set.h"

namespace geometry {

namespace {

// The values of pooled rings, the rings freed.
std::vector<Ring> TakenRings(std::vector<PolygonHead>& pooled) {
    std::vector<Ring> rings;
    rings.reserve(pooled.size());
    for (PolygonHead& head : pooled) {
        rings.push_back(RingOf(head));
        // A First of -1 means there is no chain to free; the copy is taken before this because
        // freeing gives the chain up.
        if (head.First != -1) FreePolygon(head);
    }
    pooled.clear();
    return rings;
}

}  // namespace

Ring WithoutCollinearVertices(const Ring& ring) {
    if (ring.empty()) return ring;
    return MakeRing(Simplified(ring).points);
}

std::vector<Point> VerticesFromLast(const Ring& ring) {
    std::vector<Point> vertices;
    if (ring.empty()) return vertices;
    const Point last = ring.points.back();
    vertices.push_back(last);
    for (const Point& p : ring.points) {
        // The stop is by value, not by place: P1, P2, P3 gives P3, P1, P2.
        if (p == last) break;
        vertices.push_back(p);
    }
    return vertices;
}

Region TracedContour(std::vector<Segment>& list, const GridPlacer& place) {
    PolygonHead traced = TraceContour(list, place);
    Region region = RegionOf(traced);
    if (traced.First != -1) FreePolygonSet(traced);
    return region;
}

std::vector<Ring> FaceRings(const NetworkSegments& network) {
    std::vector<PolygonHead> pooled = NetworkFaces(network);
    return TakenRings(pooled);
}

}  // namespace geometry
