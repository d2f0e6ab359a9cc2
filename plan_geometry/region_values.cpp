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

void DropNestedRings(std::vector<Ring>& rings) {
    std::vector<PolygonHead> pooled;
    pooled.reserve(rings.size());
    for (const Ring& ring : rings) pooled.push_back(PolygonOf(ring));
    DropNestedRings(pooled);
    rings = TakenRings(pooled);
}

std::vector<Region> GroupRingsIntoRegions(const std::vector<Ring>& rings) {
    std::vector<PolygonHead> pooled;
    pooled.reserve(rings.size());
    for (const Ring& ring : rings) pooled.push_back(PolygonOf(ring));
    std::vector<PolygonHead> sets = GroupRingsIntoRegions(pooled);
    std::vector<Region> regions;
    regions.reserve(sets.size());
    for (PolygonHead& set : sets) {
        regions.push_back(RegionOf(set));
        if (set.First != -1) FreePolygonSet(set);
    }
    return regions;
}

Ring ClippedByLine(const Ring& ring, const Segment& line, int16_t side) {
    if (ring.empty()) return {};
    PolygonHead pooled = PolygonOf(ring);
    PolygonHead clipped;
    ClipPolygonByLine(pooled, line, side, clipped);
    FreePolygon(pooled);
    Ring result = RingOf(clipped);
    if (clipped.First != -1) FreePolygon(clipped);
    return result;
}

}  // namespace geometry
