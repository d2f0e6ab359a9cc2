/*
 * Wraps the handle-based polygon functions so that callers pass and receive rings and regions.
 * Input values are copied into pooled form for the length of a call; what the pooled function
 * makes is copied out by TakeRegion or TakeRing and then freed. Where a crossing test can be
 * chosen, a scope object sets it and ends with the function.
 */
#include "calc/polyloads/value_calls.h"

#include "calc/polyloads/eave_load_areas.h"
#include "geometry/boolean.h"
#include "geometry/polygon_set.h"
#include "plan_geometry/plan_polygons.h"

namespace calc {

namespace {

// The region of a pooled set, the set freed.
geometry::Region TakeRegion(geometry::PolygonHead& set) {
    // The copy comes before the free because the region is read from the pooled set. A First of -1
    // means the set holds nothing, so the free is skipped.
    geometry::Region region = geometry::RegionOf(set);
    if (set.First != -1) geometry::FreePolygonSet(set);
    return region;
}

// The ring of a pooled polygon, the polygon freed.
geometry::Ring TakeRing(geometry::PolygonHead& polygon) {
    geometry::Ring ring = geometry::RingOf(polygon);
    if (polygon.First != -1) geometry::FreePolygon(polygon);
    return ring;
}

}  // namespace

std::vector<geometry::Region> OutlineRegionValues(int16_t level,
                                                  const geometry::BeamNetworkInput& input,
                                                  geometry::NetworkSegments& network) {
    // Results keep the order of the sets and an empty set still yields an entry, so indices match
    // those of BuildOutlineRegions.
    std::vector<geometry::PolygonHead> sets = geometry::BuildOutlineRegions(level, input, network);
    std::vector<geometry::Region> regions;
    regions.reserve(sets.size());
    for (geometry::PolygonHead& set : sets) regions.push_back(TakeRegion(set));
    return regions;
}

geometry::Region RegionFromGrid(const geometry::Region& grid) {
    const geometry::PooledCopy source(grid);
    geometry::PolygonHead mapped;
    geometry::PolygonSetFromGrid(mapped, source.set());
    return TakeRegion(mapped);
}

geometry::Ring FloorPanelLineRing(int16_t panel) {
    geometry::PolygonHead polygon;
    geometry::FloorPanelLinePolygon(panel, polygon, 1);
    return TakeRing(polygon);
}

geometry::Ring PolygonJoistRing(int16_t panel) {
    geometry::PolygonHead polygon;
    geometry::PolygonJoistPolygon(panel, polygon, 1);
    return TakeRing(polygon);
}

void SplitRingByLine(const geometry::Ring& ring, geometry::Segment& line, geometry::Region& first,
                     geometry::Region& second, int16_t side,
                     const geometry::BooleanOptions& options) {
    // -1 selects the tolerant crossing test, 0 the other one; the scope must be alive while the
    // split runs. The line goes on by reference, so the caller's segment can come back changed.
    const geometry::IntersectionTestScope test(options.tolerant ? -1 : 0);
    geometry::PolygonHead a, b;
    SplitPolygonByLine(geometry::PolygonOf(ring), line, a, b, side);
    first = TakeRegion(a);
    second = TakeRegion(b);
}

void DivideTwoWayRegion(int16_t level, const PartitionEdges& edges,
                        const geometry::Region& partition, int16_t floorKind,
                        const geometry::BooleanOptions& options) {
    const geometry::IntersectionTestScope test(options.tolerant ? -1 : 0);
    // Named rather than temporary, so that the pooled set lasts until the division has returned.
    const geometry::PooledCopy pooled(partition);
    DivideTwoWayPartition(level, edges, pooled.set(), floorKind);
}

void BuildEaveLoadAreasAlong(int16_t level, int16_t storey, const geometry::Region& outline,
                             const std::vector<geometry::Segment>& segments,
                             const std::vector<int16_t>& carriers, int32_t count) {
    const geometry::PooledCopy pooled(outline);
    BuildEaveLoadAreas(level, storey, pooled.set(), segments, carriers, count);
}

}  // namespace calc
