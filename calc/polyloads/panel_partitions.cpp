#include "calc/polyloads/panel_partitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <tuple>
#include <utility>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/division_checks.h"
#include "calc/polyloads/division_region_edges.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/partition_division.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "calc/polyloads/tributary_polygons.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/lines.h"
#include "geometry/predicates.h"
#include "geometry/region.h"
#include "plan_geometry/beam_network.h"
#include "plan_geometry/plan_polygons.h"
#include "plan_geometry/storey_outlines.h"

namespace calc {

namespace {

using geometry::Point;
using geometry::Region;
using geometry::Ring;
using geometry::Segment;

// Area differences up to this (m2) count as none: a partition is covered by its panels, and
// an Auto partition lies under or outside the storey above.
constexpr float kCoverageTolerance = 0.001f;
constexpr float kOutlineTolerance = 0.01f;

struct LevelPanel {
    Ring polygon;  // axis coordinates
    int16_t index = 0;
    double enclosed = 0;  // m2 of it within the level's regions
};

// The area (m2) of the load areas of the level made so far.
double LoadAreaTotal(int16_t level) {
    const auto& t = polyLoads();
    double total = 0;
    for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
        if (t.LoadAreaList[k].Level != level) continue;
        for (const geometry::Region& set : t.LoadAreaList[k].SideAreas)
            total += geometry::Area(set);
    }
    return total;
}

// Area of a with b (mode 2: both, mode 3: a without b).
float PartitionOverlapArea(const Region& a, const Region& b, int16_t mode) {
    return static_cast<float>(geometry::Area(geometry::Boolean(a, b, mode)));
}

// The partition's ring edges mapped through the axis positions of their grid lines (bends left
// out): the edges 1..Count, or where the network is finer the region's rings on the lattice.
Region PartitionOnAxes(const PartitionEdges& edges, const Region& regionGrid,
                       const NetworkLattice& lattice) {
    const auto& plan = core::plan();
    std::vector<Segment> axes;
    if (lattice.Scale == 1) {
        for (int32_t i = 1; i <= edges.Count; ++i) {
            const Segment& g = edges.GridEdges[i];
            axes.push_back(
                {{plan.GridPositionsScaled(0, g.start.x), plan.GridPositionsScaled(1, g.start.y)},
                 {plan.GridPositionsScaled(0, g.end.x), plan.GridPositionsScaled(1, g.end.y)}});
        }
        return geometry::ChainEdgesIntoRegion(axes);
    }
    for (const Ring& ring : regionGrid.rings) {
        if (ring.empty()) break;
        if (geometry::Area(ring) == 0) continue;
        const std::vector<Point>& v = ring.points;
        for (std::size_t k = 0; k < v.size(); ++k) {
            const Segment s{LatticeAxisPoint(lattice, v[k]),
                            LatticeAxisPoint(lattice, v[(k + 1) % v.size()])};
            if (s.start != s.end) axes.push_back(s);
        }
    }
    return geometry::ChainEdgesIntoRegion(axes);
}

// The region (network points) in polygon units.
Region RegionInPolygonUnits(const Region& regionGrid, const NetworkLattice& lattice) {
    if (lattice.Scale == 1) return geometry::PolygonSetFromGrid(regionGrid);
    std::vector<Ring> rings;
    for (const Ring& ring : regionGrid.rings) {
        if (ring.empty()) break;
        std::vector<Point> points = ring.points;
        for (Point& p : points) p = LatticePolygonPoint(lattice, p);
        rings.push_back(geometry::MakeRing(std::move(points)));
    }
    return geometry::MakeRegion(std::move(rings));
}

Region PartitionFromEdges(const PartitionEdges& edges) {
    return geometry::ChainEdgesIntoRegion(
        std::vector<Segment>(edges.Edges.begin() + 1, edges.Edges.begin() + 1 + edges.Count));
}

// The kind of an Auto partition P: a floor on the level under the lowest timber storey, a roof
// on the top storey's level and above, otherwise a floor where the storey above covers it and
// a roof where it does not. `mixed` is set for a partition partly under and partly outside.
int16_t SettleAutoKind(int16_t level, const Region& partition, bool& mixed) {
    const auto& plan = core::plan();
    if (level == plan.LowestStorey - 1) return core::floor_kind::kFloor;
    if (level >= plan.TopStorey) return core::floor_kind::kRoofCeiling;
    // Storey level + 1; the outlines are kept for storeys 1..4 only. Above them (a penthouse
    // over storey 4) nothing tells floor from roof, and the kind stays Auto.
    const int storey = level + 1;
    if (storey < 1 || storey > 4) return core::floor_kind::kAuto;
    const Region& outline = geometry::StoreyOutlines()[static_cast<std::size_t>(storey - 1)];
    const float inside = PartitionOverlapArea(partition, outline, geometry::kBooleanIntersection);
    const float outside = PartitionOverlapArea(partition, outline, geometry::kBooleanDifference);
    if (inside > kOutlineTolerance && outside <= kOutlineTolerance) return core::floor_kind::kFloor;
    if (inside <= kOutlineTolerance && outside > kOutlineTolerance)
        return core::floor_kind::kRoofCeiling;
    if (inside > kOutlineTolerance && outside > kOutlineTolerance) mixed = true;
    return core::floor_kind::kAuto;
}

// Members of the level lying inside the region (their midpoint strictly inside) join the
// partition's edges.
void AddInteriorMembers(const Region& regionGrid, const std::vector<Segment>& segments,
                        const std::vector<int16_t>& refs, const NetworkLattice& lattice,
                        PartitionEdges& edges) {
    const Region scaled = geometry::Scaled(regionGrid, 10);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        const Point mid{static_cast<int32_t>((int64_t(s.start.x) + s.end.x) * 10 / 2),
                        static_cast<int32_t>((int64_t(s.start.y) + s.end.y) * 10 / 2)};
        if (geometry::PointIn(mid, scaled) != 1) continue;
        const Point a = LatticePolygonPoint(lattice, s.start);
        const Point b = LatticePolygonPoint(lattice, s.end);
        if (a.x == b.x && a.y == b.y) continue;
        edges.Edges.push_back({a, b});
        edges.GridEdges.push_back(
            {LatticeGridIndex(lattice, s.start), LatticeGridIndex(lattice, s.end)});
        edges.MemberRefs.push_back(refs[k]);
        ++edges.Count;
    }
}

void AppendRoofEdges(const PartitionEdges& edges, std::vector<Segment>& roofEdges,
                     std::vector<int16_t>& roofEdgeRefs, int16_t& roofEdgeCount) {
    for (int32_t i = 1; i <= edges.OuterCount; ++i) {
        const auto at = static_cast<std::size_t>(roofEdgeCount) + 1;
        if (roofEdges.size() <= at) roofEdges.resize(at + 1);
        if (roofEdgeRefs.size() <= at) roofEdgeRefs.resize(at + 1);
        roofEdges[at] = edges.GridEdges[i];
        roofEdgeRefs[at] = edges.MemberRefs[i];
        ++roofEdgeCount;
    }
}

// A member of grid indices in polygon units, and on the grid axes (bends left out).
Segment PolygonUnitSegment(const Segment& g) {
    const auto& plan = core::plan();
    const auto& a = plan.GridPointsScaled(g.start.x, g.start.y);
    const auto& b = plan.GridPointsScaled(g.end.x, g.end.y);
    return {{a.x, a.y}, {b.x, b.y}};
}

Segment AxisSegment(const Segment& g) {
    const auto& plan = core::plan();
    return {{plan.GridPositionsScaled(0, g.start.x), plan.GridPositionsScaled(1, g.start.y)},
            {plan.GridPositionsScaled(0, g.end.x), plan.GridPositionsScaled(1, g.end.y)}};
}

// Whether a comes before b, each with its ends in order: so the crossing of two members is
// worked the same way whichever of them the table holds first.
bool SegmentBefore(Segment a, Segment b) {
    auto ordered = [](Segment& s) {
        if (s.end.x < s.start.x || (s.end.x == s.start.x && s.end.y < s.start.y))
            std::swap(s.start, s.end);
    };
    ordered(a);
    ordered(b);
    auto key = [](const Segment& s) { return std::tuple{s.start.x, s.start.y, s.end.x, s.end.y}; };
    return key(a) < key(b);
}

Point CrossingOn(const geometry::NetworkCrossing& crossing, Segment (*place)(const Segment&)) {
    // A member along a grid line stays straight through the crossing (the other bends by less
    // than a unit); of two oblique ones the one whose ends come first does.
    auto alongGrid = [](const Segment& s) { return s.start.x == s.end.x || s.start.y == s.end.y; };
    Segment keep = crossing.first, other = crossing.second;
    const bool swap =
        alongGrid(other) != alongGrid(keep) ? alongGrid(other) : SegmentBefore(other, keep);
    if (swap) std::swap(keep, other);
    Point p;
    if (!MemberCrossingPoint(place(keep), place(other), p)) {
        // The network met the two members here, so their lines meet.
        geometry::ReportInternalError(geometry::geometry_errors::kCrossingUnplaced);
    }
    return p;
}

}  // namespace

bool MemberCrossingPoint(const geometry::Segment& keep, const geometry::Segment& other,
                         geometry::Point& p) {
    using Wide = __int128;
    const Wide rx = Wide(keep.end.x) - keep.start.x, ry = Wide(keep.end.y) - keep.start.y;
    const Wide sx = Wide(other.end.x) - other.start.x, sy = Wide(other.end.y) - other.start.y;
    Wide den = rx * sy - ry * sx;
    if (den == 0) return false;
    const Wide qx = Wide(other.start.x) - keep.start.x, qy = Wide(other.start.y) - keep.start.y;
    Wide num = qx * sy - qy * sx;  // the crossing lies num / den along keep
    if (den < 0) den = -den, num = -num;
    auto floorDiv = [](Wide n, Wide d) {  // d > 0
        Wide q = n / d;
        if (n % d != 0 && n < 0) --q;
        return q;
    };
    auto fits = [](Wide v) {
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    };
    Wide x = 0, y = 0;
    const Wide g = std::gcd(static_cast<int64_t>(rx), static_cast<int64_t>(ry));
    const Wide ux = rx / g, uy = ry / g;  // from one point of keep's line to the next
    if (ux >= -2 && ux <= 2 && uy >= -2 && uy <= 2) {
        // The crossing lies num * g / den steps along; the nearer of the two points round it,
        // the one with the smaller X (then Y) where it lies half way.
        const Wide k = floorDiv(num * g, den);
        const Wide rest = 2 * (num * g - k * den);
        Wide x0 = keep.start.x + k * ux, y0 = keep.start.y + k * uy;
        const Wide x1 = x0 + ux, y1 = y0 + uy;
        if (rest > den || (rest == den && (x1 < x0 || (x1 == x0 && y1 < y0)))) x0 = x1, y0 = y1;
        x = x0, y = y0;
    } else {
        x = floorDiv(2 * (keep.start.x * den + rx * num) + den, 2 * den);
        y = floorDiv(2 * (keep.start.y * den + ry * num) + den, 2 * den);
    }
    if (!fits(x) || !fits(y)) return false;
    p = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

std::vector<geometry::Region> LevelOutlineRegions(int16_t level,
                                                  std::vector<geometry::Segment>& segments,
                                                  std::vector<int16_t>& refs) {
    NetworkLattice lattice;
    return LevelOutlineRegions(level, segments, refs, lattice);
}

std::vector<geometry::Region> LevelOutlineRegions(int16_t level,
                                                  std::vector<geometry::Segment>& segments,
                                                  std::vector<int16_t>& refs,
                                                  NetworkLattice& lattice) {
    const auto& design = beamDesign();
    const auto& plan = core::plan();
    geometry::BeamNetworkInput input;
    // The support reference of each member handed over, by its place in the list.
    std::vector<int16_t> memberRefs;
    for (int16_t e = 0; e < design.DesignBeamCount[level]; ++e) {
        const auto& b = design.DesignBeamTable[level][e];
        input.designBeams.push_back({b.StartX, b.EndX, b.StartY, b.EndY});
        memberRefs.push_back(e);
    }
    // On the base level the sills carry the floor as they carry its grid cells, so they
    // bound the panels too.
    const bool sills = level == 0;
    if (sills) {
        for (int16_t e = 0; e < plan.BeamCount[level]; ++e) {
            const auto& b = plan.BeamTable[level][e];
            if (b.Kind != core::beam_kind::kSill) continue;
            input.designBeams.push_back({b.StartX, b.EndX, b.StartY, b.EndY});
            memberRefs.push_back(static_cast<int16_t>(support_ref::kBeamBase + e));
        }
    }
    // A dummy roof beam's pieces are named by the member the support matrix holds under them.
    input.joistSpan = [level](int32_t hx, int32_t hy) { return SupportAt(level, hx, hy); };
    geometry::NetworkSegments network;
    std::vector<geometry::Region> regions = geometry::OutlineRegions(level, input, network);
    segments = std::move(network.segments);
    refs = std::move(network.sources);
    // The base level has no dummy roof beams: every piece names its place in the list.
    if (sills)
        for (int16_t& ref : refs) ref = memberRefs[static_cast<std::size_t>(ref)];
    lattice = NetworkLattice{};
    lattice.Scale = network.scale;
    for (const geometry::NetworkCrossing& c : network.crossings)
        lattice.Crossings.push_back(
            {c.at, CrossingOn(c, PolygonUnitSegment), CrossingOn(c, AxisSegment)});
    return regions;
}

int16_t DividePanelPartitions(int16_t level, std::vector<Segment>& roofEdges,
                              std::vector<int16_t>& roofEdgeRefs, int16_t& roofEdgeCount) {
    const auto& plan = core::plan();
    // An internal error of the polygon library leaves the load divided in part: it is
    // reported with the region being divided (or with the level), and stops the run as the
    // other errors do.
    geometry::InternalErrorCapture internalErrors;
    int16_t errors = 0;
    auto reportInternalErrors = [&](int16_t x, int16_t y) {
        const std::vector<int16_t> codes = internalErrors.Take();
        if (codes.empty()) return;
        ReportUndividedPartition(level, x, y, codes.front());
        ++errors;
    };
    std::vector<Segment> segments;
    std::vector<int16_t> refs;
    NetworkLattice lattice;
    std::vector<Region> regions = LevelOutlineRegions(level, segments, refs, lattice);
    OrderRegionsAsPartitions(regions);

    std::vector<LevelPanel> panels;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        if (plan.FloorPanelTable[k].Level != level) continue;
        LevelPanel panel;
        panel.index = k;
        panel.polygon = geometry::FloorPanelLinePolygon(k, 1);
        if (!panel.polygon.empty()) panels.push_back(std::move(panel));
    }

    reportInternalErrors(-1, -1);
    bool anyBroken = false;
    for (const Region& regionGrid : regions) {
        const Region region = RegionInPolygonUnits(regionGrid, lattice);
        // Panels met by the region: the first sets the kind and direction, the others must agree.
        Region panelUnion;
        bool met = false;
        bool error = false;
        bool undivided = false;  // divided, but not every part of it reached a member
        int16_t kind = 0, direction = 0;
        for (LevelPanel& panel : panels) {
            const Region common =
                geometry::Boolean(region, panel.polygon, geometry::kBooleanIntersection);
            if (common.empty()) continue;
            panel.enclosed += geometry::Area(common);
            const auto& record = plan.FloorPanelTable[panel.index];
            if (!met) {
                met = true;
                kind = record.FloorKind;
                direction = record.JoistDirection;
                panelUnion = geometry::MakeRegion({panel.polygon});
                continue;
            }
            panelUnion = geometry::Boolean(panelUnion, panel.polygon, geometry::kBooleanUnion);
            if (record.FloorKind != kind || record.JoistDirection != direction) error = true;
        }
        const auto x = static_cast<int16_t>(regionGrid.box.xMin / lattice.Scale);
        const auto y = static_cast<int16_t>(regionGrid.box.yMin / lattice.Scale);
        if (!met) {
            reportInternalErrors(x, y);
            continue;
        }

        // An internal error ends the partition's division where it happened: nothing after it
        // is decided on what the failed operation left.
        auto broken = [] { return geometry::InternalErrorPending(); };
        if (!error && !broken()) {
            PartitionEdges edges;
            RegionEdges(level, regionGrid, segments, refs, lattice, edges);
            const Region axes = PartitionOnAxes(edges, regionGrid, lattice);
            const auto whole = static_cast<float>(geometry::Area(axes));
            const float covered =
                PartitionOverlapArea(axes, panelUnion, geometry::kBooleanIntersection);
            if (std::fabs(whole - covered) > kCoverageTolerance && !broken()) error = true;

            if (!error && !broken()) {
                const Region partition = PartitionFromEdges(edges);
                if (kind == core::floor_kind::kAuto) kind = SettleAutoKind(level, partition, error);
                if (broken()) error = false;
                if (IsRoofKind(kind))
                    AppendRoofEdges(edges, roofEdges, roofEdgeRefs, roofEdgeCount);
                AddInteriorMembers(regionGrid, segments, refs, lattice, edges);
                if (IsFloorKind(kind)) AddToLevelFloorArea(level, partition);
                const double before = LoadAreaTotal(level);
                const int32_t abortsBefore = driver().FloorDivisionAbort;
                BuildTributaryPolygons(level, edges, direction, partition, kind,
                                       {.tolerant = true});
                // Every square metre of the partition must reach a member (a piece given to
                // no member has had its own line).
                const double divided = LoadAreaTotal(level) - before;
                if (std::fabs(geometry::Area(partition) - divided) > kCoverageTolerance &&
                    driver().FloorDivisionAbort == abortsBefore)
                    undivided = true;
            }
        }
        if (error) {
            ReportNonUniformPartition(level, x, y);
            ++errors;
        }
        const std::vector<int16_t> codes = internalErrors.Take();
        if (!codes.empty()) anyBroken = true;
        if (!codes.empty() || undivided) {
            ReportUndividedPartition(level, x, y, codes.empty() ? 0 : codes.front());
            ++errors;
        }
    }
    // The regions do not overlap: what of a panel they leave out would reach no member (unless
    // a region stopped before it had measured the panels).
    for (const LevelPanel& panel : panels) {
        if (!anyBroken &&
            std::fabs(geometry::Area(panel.polygon)) - panel.enclosed > kCoverageTolerance) {
            ReportUnboundPanel(level, panel.index);
            ++errors;
        }
    }
    reportInternalErrors(-1, -1);
    driver().FloorDivisionAbort += errors;
    return errors;
}

}  // namespace calc
