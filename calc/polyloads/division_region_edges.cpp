/*
 * Turns regions of a level's member network into the edge lists the partition division works on,
 * and sorts such regions. RegionEdges sorts ring edges into outer and hole lists by the sign of
 * the ring's area, and AppendRegionRingEdges converts their ends and asks SegmentCarrier for the
 * member under each edge. Network points are grid indices times the lattice's Scale. A point whose
 * coordinates are not both multiples of Scale is looked up among the listed crossings, so region,
 * member segments and lattice must come from the same network.
 */
#include "calc/polyloads/division_region_edges.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "calc/polyloads/support_matrix.h"
#include "core/plan.h"
#include "geometry/faces.h"
#include "geometry/region.h"

namespace calc {

namespace {

// The listed crossing at the network point p. The network cuts members only at grid points
// and at the crossings it lists, so a point that is neither is an internal error, never a
// point at the origin.
const NetworkLattice::Crossing* CrossingAt(const NetworkLattice& lattice,
                                           const geometry::Point& p) {
    // The match is exact, so p must be passed just as the network gave it. The pointer returned
    // leads into the lattice's own list and holds as long as that list is unchanged.
    for (const NetworkLattice::Crossing& c : lattice.Crossings)
        if (c.at == p) return &c;
    geometry::ReportInternalError(geometry::geometry_errors::kCrossingUnplaced);
    return nullptr;
}

bool OnGridPoint(const NetworkLattice& lattice, const geometry::Point& p) {
    // With Scale 4, (8, 12) is grid point (2, 3), while (8, 13) has to be a listed crossing. With
    // Scale 1 all points pass and the crossings are never searched.
    return p.x % lattice.Scale == 0 && p.y % lattice.Scale == 0;
}

// Appends the edges of the rings in `rings` to the lists; zero-length edges are dropped.
void AppendRegionRingEdges(int16_t level, const std::vector<geometry::Segment>& rings,
                           const std::vector<geometry::Segment>& memberSegments,
                           const std::vector<int16_t>& memberRefs, const NetworkLattice& lattice,
                           PartitionEdges& edges) {
    for (const geometry::Segment& e : rings) {
        const geometry::Segment coordinates{LatticePolygonPoint(lattice, e.start),
                                            LatticePolygonPoint(lattice, e.end)};
        // Compared after conversion, because two different network points can come to the same
        // polygon point. Skipping before the first push keeps the three lists at the same index.
        if (coordinates.start == coordinates.end) continue;
        edges.Edges.push_back(coordinates);
        edges.GridEdges.push_back(
            {LatticeGridIndex(lattice, e.start), LatticeGridIndex(lattice, e.end)});
        // The carrier is looked up by network points, since the member segments are given in them
        // and not in polygon units.
        edges.MemberRefs.push_back(
            SegmentCarrier(level, e.start, e.end, memberSegments, memberRefs, lattice.Scale));
        ++edges.Count;
    }
}

// The smallest vertex of the region's rings (up to the first empty one), X first.
geometry::Point FirstScannedCorner(const geometry::Region& region) {
    // Starts at the largest values so that real vertices replace it. A region without vertices
    // keeps them and is sorted last.
    geometry::Point first{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    for (const geometry::Ring& ring : region.rings) {
        if (ring.empty()) break;
        for (const geometry::Point& p : ring.points)
            if (p.x < first.x || (p.x == first.x && p.y < first.y)) first = p;
    }
    return first;
}

}  // namespace

void OrderRegionsAsPartitions(std::vector<geometry::Region>& regions) {
    // Sorts small pairs of corner and index instead of the regions. Each index occurs once, so
    // each region is moved just once afterwards.
    std::vector<std::pair<geometry::Point, std::size_t>> keyed;
    keyed.reserve(regions.size());
    for (std::size_t k = 0; k < regions.size(); ++k)
        keyed.emplace_back(FirstScannedCorner(regions[k]), k);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.y < b.first.y;
    });
    std::vector<geometry::Region> ordered;
    ordered.reserve(regions.size());
    for (const auto& [corner, k] : keyed) ordered.push_back(std::move(regions[k]));
    regions = std::move(ordered);
}

geometry::Point LatticePolygonPoint(const NetworkLattice& lattice, const geometry::Point& p) {
    if (OnGridPoint(lattice, p)) {
        const auto& g = core::plan().GridPointsScaled(p.x / lattice.Scale, p.y / lattice.Scale);
        return {g.x, g.y};
    }
    const NetworkLattice::Crossing* c = CrossingAt(lattice, p);
    return c != nullptr ? c->polygon : geometry::Point{};
}

geometry::Point LatticeAxisPoint(const NetworkLattice& lattice, const geometry::Point& p) {
    if (OnGridPoint(lattice, p)) {
        const auto& plan = core::plan();
        // Each coordinate comes from its own grid line alone, whereas LatticePolygonPoint looks up
        // the grid point by both indices. The two can differ where the grid is bent.
        return {plan.GridPositionsScaled(0, p.x / lattice.Scale),
                plan.GridPositionsScaled(1, p.y / lattice.Scale)};
    }
    const NetworkLattice::Crossing* c = CrossingAt(lattice, p);
    return c != nullptr ? c->axes : geometry::Point{};
}

geometry::Point LatticeGridIndex(const NetworkLattice& lattice, const geometry::Point& p) {
    // Needs no crossing lookup, so a point that is not listed raises no error here.
    if (OnGridPoint(lattice, p)) return {p.x / lattice.Scale, p.y / lattice.Scale};
    return {-1, -1};
}

int16_t SegmentCarrier(int16_t level, const geometry::Point& start, const geometry::Point& end,
                       const std::vector<geometry::Segment>& memberSegments,
                       const std::vector<int16_t>& memberRefs, int32_t scale) {
    const bool nodes =
        start.x % scale == 0 && start.y % scale == 0 && end.x % scale == 0 && end.y % scale == 0;
    // Both ends must be grid points: an edge that follows a grid line but stops at a crossing is
    // looked up among the member segments instead.
    if (nodes && (start.x == end.x || start.y == end.y)) {
        const int32_t x0 = std::min(start.x, end.x) / scale;
        const int32_t y0 = std::min(start.y, end.y) / scale;
        if (start.x == end.x) return SupportAt(level, 2 * x0, 2 * y0 + 1);
        return SupportAt(level, 2 * x0 + 1, 2 * y0);
    }
    const geometry::Segment reversed{end, start};
    // Guards against lists of unequal length: a segment without a reference is not looked at.
    const std::size_t n = std::min(memberSegments.size(), memberRefs.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The whole segment has to match, so an edge that is just part of a member segment finds
        // nothing. The segments must be cut at the same points as the region's edges.
        if (memberSegments[i] == geometry::Segment{start, end} || memberSegments[i] == reversed)
            return memberRefs[i];
    }
    return -1;
}

void RegionEdges(int16_t level, const geometry::Region& region,
                 const std::vector<geometry::Segment>& memberSegments,
                 const std::vector<int16_t>& memberRefs, PartitionEdges& edges) {
    // The default lattice has Scale 1 and no crossings, which makes each vertex a plain grid
    // point.
    RegionEdges(level, region, memberSegments, memberRefs, NetworkLattice{}, edges);
}

void RegionEdges(int16_t level, const geometry::Region& region,
                 const std::vector<geometry::Segment>& memberSegments,
                 const std::vector<int16_t>& memberRefs, const NetworkLattice& lattice,
                 PartitionEdges& edges) {
    // Ring edges, outer and hole apart, in region order and ring order.
    std::vector<geometry::Segment> outer, holes;
    for (const geometry::Ring& ring : region.rings) {
        if (ring.empty()) break;
        const double area = geometry::Area(ring);
        if (area == 0) continue;
        // Outer rings run counter-clockwise and have positive area, holes the reverse. A ring of
        // zero area has no side to belong to and was skipped above.
        auto& list = area > 0 ? outer : holes;
        const std::vector<geometry::Point>& points = ring.points;
        for (std::size_t k = 0; k < points.size(); ++k)
            list.push_back({points[k], points[(k + 1) % points.size()]});
    }
    edges = PartitionEdges{};
    // Entry 0 is a filler, as the edges are numbered from 1. Whatever the caller had in the lists
    // is discarded first.
    edges.Edges.resize(1);
    edges.GridEdges.resize(1);
    edges.MemberRefs.resize(1);
    AppendRegionRingEdges(level, outer, memberSegments, memberRefs, lattice, edges);
    // Must be taken between the two calls, and from Count rather than the size of the outer list,
    // since edges may have been dropped. With 4 outer and 4 hole edges kept, the outer ones are 1
    // to 4, the holes 5 to 8, and OuterCount is 4.
    edges.OuterCount = edges.Count;
    AppendRegionRingEdges(level, holes, memberSegments, memberRefs, lattice, edges);
}

}  // namespace calc
