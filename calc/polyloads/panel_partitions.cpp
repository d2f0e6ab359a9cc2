#include "calc/polyloads/panel_partitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/polyloads/division_checks.h"
#include "calc/polyloads/division_region_edges.h"
#include "calc/polyloads/division_tables.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/partition_division.h"
#include "calc/polyloads/partition_sets.h"
#include "calc/polyloads/polygon_loads.h"
#include "calc/polyloads/support_matrix.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/faces.h"
#include "geometry/lines.h"
#include "geometry/plan_polygons.h"
#include "geometry/point_tests.h"
#include "geometry/polygon_set.h"
#include "geometry/predicates.h"

namespace calc {

namespace {

using geometry::Point;
using geometry::PolygonHead;
using geometry::Segment;

// Area differences up to this (m2) count as none: a partition is covered by its panels, and
// an Auto partition lies under or outside the storey above.
constexpr float kCoverageTolerance = 0.001f;
constexpr float kOutlineTolerance = 0.01f;

struct LevelPanel {
    PolygonHead polygon;  // axis coordinates
    int16_t index = 0;
    double enclosed = 0;  // m2 of it within the level's regions
};

double PartitionSetArea(const PolygonHead& set) {
    return set.First == -1 ? 0.0 : geometry::PolygonSetArea(set);
}

// The area (m2) of the load areas of the level made so far.
double LoadAreaTotal(int16_t level) {
    const auto& t = polyLoads();
    double total = 0;
    for (int32_t k = 0; k < t.LoadAreaCount; ++k) {
        if (t.LoadAreaList[k].Level != level) continue;
        for (const PolygonHead& set : t.LoadAreaList[k].SideAreas) total += PartitionSetArea(set);
    }
    return total;
}

// Area of a with b (mode 2: both, mode 3: a without b).
float PartitionOverlapArea(const PolygonHead& a, const PolygonHead& b, int16_t mode) {
    PolygonHead r;
    geometry::PolygonSetBoolean(a, b, r, mode);
    const auto area = static_cast<float>(PartitionSetArea(r));
    ReleasePolygonSet(r);
    return area;
}

// The edges 1..Count mapped through the axis positions of their grid lines (bends left out).
PolygonHead PartitionOnAxes(const PartitionEdges& edges) {
    const auto& plan = core::plan();
    std::vector<Segment> axes;
    for (int32_t i = 1; i <= edges.Count; ++i) {
        const Segment& g = edges.GridEdges[i];
        axes.push_back(
            {{plan.GridPositionsScaled(0, g.start.x), plan.GridPositionsScaled(1, g.start.y)},
             {plan.GridPositionsScaled(0, g.end.x), plan.GridPositionsScaled(1, g.end.y)}});
    }
    return geometry::ChainEdgesIntoPolygons(axes);
}

PolygonHead PartitionFromEdges(const PartitionEdges& edges) {
    return geometry::ChainEdgesIntoPolygons(
        std::vector<Segment>(edges.Edges.begin() + 1, edges.Edges.begin() + 1 + edges.Count));
}

// The kind of an Auto partition P: a floor on the level under the lowest timber storey, a roof
// on the top storey's level and above, otherwise a floor where the storey above covers it and
// a roof where it does not. `mixed` is set for a partition partly under and partly outside.
int16_t SettleAutoKind(int16_t level, const PolygonHead& partition, bool& mixed) {
    const auto& plan = core::plan();
    if (level == plan.LowestStorey - 1) return core::floor_kind::kFloor;
    if (level >= plan.TopStorey) return core::floor_kind::kRoofCeiling;
    // Storey level + 1; the outlines are kept for storeys 1..4 only. Above them (a penthouse
    // over storey 4) nothing tells floor from roof, and the kind stays Auto.
    const int storey = level + 1;
    if (storey < 1 || storey > 4) return core::floor_kind::kAuto;
    const PolygonHead& outline =
        geometry::pools().StoreyOutlines[static_cast<std::size_t>(storey - 1)];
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
void AddInteriorMembers(const PolygonHead& regionGrid, const std::vector<Segment>& segments,
                        const std::vector<int16_t>& refs, PartitionEdges& edges) {
    const auto& plan = core::plan();
    PolygonHead scaled;
    geometry::ScalePolygonSet(scaled, regionGrid, 10);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const Segment& s = segments[k];
        const Point mid{static_cast<int32_t>((int64_t(s.start.x) + s.end.x) * 10 / 2),
                        static_cast<int32_t>((int64_t(s.start.y) + s.end.y) * 10 / 2)};
        if (geometry::PointInPolygonSet(mid, scaled) != 1) continue;
        const auto& a = plan.GridPointsScaled(s.start.x, s.start.y);
        const auto& b = plan.GridPointsScaled(s.end.x, s.end.y);
        if (a.x == b.x && a.y == b.y) continue;
        edges.Edges.push_back({{a.x, a.y}, {b.x, b.y}});
        edges.GridEdges.push_back(s);
        edges.MemberRefs.push_back(refs[k]);
        ++edges.Count;
    }
    ReleasePolygonSet(scaled);
}

// A place where a segment is cut: the fraction along it and the point.
struct SegmentCut {
    double t;
    Point at;
};

// The parts of the segment a-b (polygon units) lying inside the partition, as fractions of
// its length with their end points: every crossing with a ring edge cuts it (at the crossing
// of the two lines), and a part whose middle lies strictly inside is kept, touching parts
// joined.
std::vector<std::pair<SegmentCut, SegmentCut>> PartsInside(const Segment& ab,
                                                           const PolygonHead& partition) {
    std::vector<SegmentCut> cuts{{0.0, ab.start}, {1.0, ab.end}};
    PolygonHead ring;
    for (int16_t r = geometry::BeginSet(partition, ring); r == 0 && ring.First != -1;
         r = geometry::NextInSet(ring)) {
        const std::vector<Point> v = geometry::RingVertices(ring);
        for (std::size_t k = 0; k < v.size(); ++k) {
            const Segment edge{v[k], v[(k + 1) % v.size()]};
            double t = 0, u = 0;
            if (geometry::LineMeetingFractions(ab, edge, t, u)) {
                if (u < 0 || u > 1) continue;
                Point at;
                if (t > 0 && t < 1 && MemberCrossingPoint(edge, ab, at)) cuts.push_back({t, at});
                continue;
            }
            // Parallel: an edge on the segment's line cuts it at its ends.
            if (geometry::QorAnaccw64(ab.start, ab.end, edge.start) != 0) continue;
            const double rx = double(ab.end.x) - ab.start.x, ry = double(ab.end.y) - ab.start.y;
            for (const Point& e : {edge.start, edge.end})
                cuts.push_back(
                    {((double(e.x) - ab.start.x) * rx + (double(e.y) - ab.start.y) * ry) /
                         (rx * rx + ry * ry),
                     e});
        }
    }
    std::sort(cuts.begin(), cuts.end(),
              [](const SegmentCut& l, const SegmentCut& r) { return l.t < r.t; });
    std::vector<std::pair<SegmentCut, SegmentCut>> parts;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        SegmentCut c0 = cuts[k], c1 = cuts[k + 1];
        if (c0.t <= 0) c0 = {0.0, ab.start};
        if (c1.t >= 1) c1 = {1.0, ab.end};
        if (c1.t <= c0.t) continue;
        if (geometry::PointInPolygonSet(geometry::PointAlong(ab, (c0.t + c1.t) / 2), partition) !=
            1)
            continue;
        if (!parts.empty() && parts.back().second.t == c0.t) {
            parts.back().second = c1;
        } else {
            parts.emplace_back(c0, c1);
        }
    }
    return parts;
}

// Two points a unit or two apart, as two roundings of one crossing can be, are one point.
bool CloseTo(const Point& a, const Point& b) {
    return std::abs(int64_t(a.x) - b.x) <= 2 && std::abs(int64_t(a.y) - b.y) <= 2;
}

// Where the point p lies inside the segment s (off its ends, within a unit or two of its
// line, as a rounded crossing does): the fraction along s, else a negative value.
double FractionInside(const Segment& s, const Point& p) {
    const double rx = double(s.end.x) - s.start.x, ry = double(s.end.y) - s.start.y;
    const double len = rx * rx + ry * ry;
    if (len == 0 || CloseTo(p, s.start) || CloseTo(p, s.end)) return -1;
    const double qx = double(p.x) - s.start.x, qy = double(p.y) - s.start.y;
    const double off = qx * ry - qy * rx;
    if (off * off > 4 * len) return -1;
    const double t = (qx * rx + qy * ry) / len;
    return t > 0 && t < 1 ? t : -1;
}

// Every edge from `first` on (the crossing pieces) meets the others end to end: an edge is
// cut where a piece ends on it or crosses it, and a piece where an edge ends on it or crosses
// it, so that each piece of a support has one region. A cut where an edge ends keeps that
// end's grid point (a piece ending at a grid point on an edge between two of its grid points
// meets it at a node, as the member it is a piece of does); the others lie between grid points.
void CutAtCrossingPieces(int32_t first, PartitionEdges& edges) {
    struct Cut {
        double t;
        Point at, grid;
    };
    const Point off{-1, -1};
    const int32_t n = edges.Count;
    std::vector<std::vector<Cut>> cuts(static_cast<std::size_t>(n) + 1);
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = std::max(i + 1, first); j <= n; ++j) {
            const Segment& a = edges.Edges[i];
            const Segment& b = edges.Edges[j];
            const Segment& ga = edges.GridEdges[i];
            const Segment& gb = edges.GridEdges[j];
            for (const auto& [p, grid] : {std::pair{b.start, gb.start}, std::pair{b.end, gb.end}}) {
                const double t = FractionInside(a, p);
                if (t > 0) cuts[i].push_back({t, p, grid});
            }
            for (const auto& [p, grid] : {std::pair{a.start, ga.start}, std::pair{a.end, ga.end}}) {
                const double t = FractionInside(b, p);
                if (t > 0) cuts[j].push_back({t, p, grid});
            }
            double t = 0, u = 0;
            if (!geometry::LineMeetingFractions(a, b, t, u)) continue;
            if (t <= 0 || t >= 1 || u <= 0 || u >= 1) continue;
            // Two members crossing inside the partition are both cut at one rounded point. A
            // crossing within a unit or two of an end of either is that end, which the cuts
            // above have: a second cut beside it would leave a unit-long edge that meets
            // nothing.
            const Point x = geometry::PointAlong(a, t);
            if (CloseTo(x, a.start) || CloseTo(x, a.end) || CloseTo(x, b.start) ||
                CloseTo(x, b.end))
                continue;
            if (FractionInside(a, x) > 0) cuts[i].push_back({t, x, off});
            if (FractionInside(b, x) > 0) cuts[j].push_back({u, x, off});
        }
    }
    PartitionEdges out;
    out.Edges.resize(1);
    out.GridEdges.resize(1);
    out.MemberRefs.resize(1);
    for (int32_t i = 1; i <= n; ++i) {
        auto& at = cuts[static_cast<std::size_t>(i)];
        std::sort(at.begin(), at.end(), [](const Cut& l, const Cut& r) { return l.t < r.t; });
        Point from = edges.Edges[i].start;
        Point gridFrom = edges.GridEdges[i].start;
        auto append = [&](const Point& to, const Point& gridTo) {
            if (CloseTo(to, from)) return;
            out.Edges.push_back({from, to});
            out.GridEdges.push_back({gridFrom, gridTo});
            out.MemberRefs.push_back(edges.MemberRefs[i]);
            ++out.Count;
            from = to;
            gridFrom = gridTo;
        };
        for (const Cut& cut : at) append(cut.at, cut.grid);
        append(edges.Edges[i].end, edges.GridEdges[i].end);
        if (i == edges.OuterCount) out.OuterCount = out.Count;
    }
    edges = std::move(out);
}

// The pieces of the crossing members that lie in the partition join its edges as members
// inside it. A piece's grid ends are the member's where it ends with the member, else (-1,
// -1): a point between grid points.
void AddCrossingPieces(const PolygonHead& partition, const std::vector<Segment>& crossing,
                       const std::vector<int16_t>& refs, PartitionEdges& edges) {
    const auto& plan = core::plan();
    const int32_t first = edges.Count + 1;
    for (std::size_t k = 0; k < crossing.size(); ++k) {
        const Segment& g = crossing[k];
        const auto& pa = plan.GridPointsScaled(g.start.x, g.start.y);
        const auto& pb = plan.GridPointsScaled(g.end.x, g.end.y);
        const Segment ab{{pa.x, pa.y}, {pb.x, pb.y}};
        if (ab.start == ab.end) continue;
        for (const auto& [c0, c1] : PartsInside(ab, partition)) {
            if (c0.at == c1.at) continue;
            const Point off{-1, -1};
            edges.Edges.push_back({c0.at, c1.at});
            edges.GridEdges.push_back({c0.t <= 0 ? g.start : off, c1.t >= 1 ? g.end : off});
            edges.MemberRefs.push_back(refs[k]);
            ++edges.Count;
        }
    }
    if (edges.Count >= first) CutAtCrossingPieces(first, edges);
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

std::vector<geometry::PolygonHead> LevelOutlineRegions(int16_t level,
                                                       std::vector<geometry::Segment>& segments,
                                                       std::vector<int16_t>& refs) {
    std::vector<Segment> crossing;
    std::vector<int16_t> crossingRefs;
    return LevelOutlineRegions(level, segments, refs, crossing, crossingRefs);
}

std::vector<geometry::PolygonHead> LevelOutlineRegions(int16_t level,
                                                       std::vector<geometry::Segment>& segments,
                                                       std::vector<int16_t>& refs,
                                                       std::vector<geometry::Segment>& crossing,
                                                       std::vector<int16_t>& crossingRefs) {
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
    std::vector<geometry::PolygonHead> regions =
        geometry::BuildOutlineRegions(level, input, network);
    segments = std::move(network.segments);
    refs = std::move(network.sources);
    crossing = std::move(network.crossing);
    crossingRefs = std::move(network.crossingSources);
    // The base level has no dummy roof beams: every piece names its place in the list.
    if (sills) {
        for (int16_t& ref : refs) ref = memberRefs[static_cast<std::size_t>(ref)];
        for (int16_t& ref : crossingRefs) ref = memberRefs[static_cast<std::size_t>(ref)];
    }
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
    std::vector<Segment> segments, crossing;
    std::vector<int16_t> refs, crossingRefs;
    std::vector<PolygonHead> regions =
        LevelOutlineRegions(level, segments, refs, crossing, crossingRefs);
    OrderRegionsAsPartitions(regions);

    std::vector<LevelPanel> panels;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        if (plan.FloorPanelTable[k].Level != level) continue;
        LevelPanel panel;
        panel.index = k;
        geometry::FloorPanelLinePolygon(k, panel.polygon, 1);
        if (panel.polygon.First != -1) panels.push_back(panel);
    }

    reportInternalErrors(-1, -1);
    bool anyBroken = false;
    for (PolygonHead& regionGrid : regions) {
        PolygonHead region;
        geometry::PolygonSetFromGrid(region, regionGrid);
        // Panels met by the region: the first sets the kind and direction, the others must agree.
        PolygonHead panelUnion;
        bool met = false;
        bool error = false;
        bool undivided = false;  // divided, but not every part of it reached a member
        int16_t kind = 0, direction = 0;
        for (LevelPanel& panel : panels) {
            PolygonHead common;
            geometry::PolygonBoolean(region, panel.polygon, common, geometry::kBooleanIntersection);
            if (common.First == -1) continue;
            panel.enclosed += PartitionSetArea(common);
            ReleasePolygonSet(common);
            const auto& record = plan.FloorPanelTable[panel.index];
            if (!met) {
                met = true;
                kind = record.FloorKind;
                direction = record.JoistDirection;
                PolygonHead copy;
                geometry::CopyPolygon(copy, panel.polygon);
                panelUnion = geometry::NewPolygonSet(copy);
                geometry::UpdateSetBounds(panelUnion);
                continue;
            }
            PolygonHead united;
            geometry::PolygonBoolean(panelUnion, panel.polygon, united, geometry::kBooleanUnion);
            ReleasePolygonSet(panelUnion);
            panelUnion = united;
            if (record.FloorKind != kind || record.JoistDirection != direction) error = true;
        }
        ReleasePolygonSet(region);
        const auto x = static_cast<int16_t>(regionGrid.XMin);
        const auto y = static_cast<int16_t>(regionGrid.YMin);
        if (!met) {
            reportInternalErrors(x, y);
            ReleasePolygonSet(regionGrid);
            continue;
        }

        // An internal error ends the partition's division where it happened: nothing after it
        // is decided on what the failed operation left.
        auto broken = [] { return geometry::InternalErrorPending(); };
        if (!error && !broken()) {
            PartitionEdges edges;
            RegionEdges(level, regionGrid, segments, refs, edges);
            PolygonHead axes = PartitionOnAxes(edges);
            const auto whole = static_cast<float>(PartitionSetArea(axes));
            const float covered =
                PartitionOverlapArea(axes, panelUnion, geometry::kBooleanIntersection);
            ReleasePolygonSet(axes);
            if (std::fabs(whole - covered) > kCoverageTolerance && !broken()) error = true;

            if (!error && !broken()) {
                PolygonHead partition = PartitionFromEdges(edges);
                if (kind == core::floor_kind::kAuto) kind = SettleAutoKind(level, partition, error);
                if (broken()) error = false;
                if (IsRoofKind(kind))
                    AppendRoofEdges(edges, roofEdges, roofEdgeRefs, roofEdgeCount);
                AddInteriorMembers(regionGrid, segments, refs, edges);
                AddCrossingPieces(partition, crossing, crossingRefs, edges);
                if (IsFloorKind(kind)) AddToLevelFloorArea(level, partition);
                const double before = LoadAreaTotal(level);
                const int32_t abortsBefore = driver().FloorDivisionAbort;
                {
                    const geometry::IntersectionTestScope tolerant(-1);
                    BuildTributaryPolygons(level, edges, direction, partition, kind);
                }
                // Every square metre of the partition must reach a member (a piece given to
                // no member has had its own line).
                const double divided = LoadAreaTotal(level) - before;
                if (std::fabs(PartitionSetArea(partition) - divided) > kCoverageTolerance &&
                    driver().FloorDivisionAbort == abortsBefore)
                    undivided = true;
                ReleasePolygonSet(partition);
            }
        }
        ReleasePolygonSet(panelUnion);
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
        ReleasePolygonSet(regionGrid);
    }
    // The regions do not overlap: what of a panel they leave out would reach no member (unless
    // a region stopped before it had measured the panels).
    for (LevelPanel& panel : panels) {
        if (!anyBroken &&
            std::fabs(geometry::PolygonArea(panel.polygon)) - panel.enclosed > kCoverageTolerance) {
            ReportUnboundPanel(level, panel.index);
            ++errors;
        }
        geometry::FreePolygon(panel.polygon);
    }
    reportInternalErrors(-1, -1);
    driver().FloorDivisionAbort += errors;
    return errors;
}

}  // namespace calc
