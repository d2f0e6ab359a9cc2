#include "calc/polyloads/two_way_division.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

#include "calc/polyloads/dividing_regions.h"
#include "calc/polyloads/load_areas.h"
#include "geometry/lines.h"
#include "calc/polyloads/support_dividing_line.h"
#include "calc/polyloads/support_matrix.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "geometry/boolean.h"
#include "geometry/constructions.h"
#include "geometry/rounding.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace calc {

namespace {

using geometry::BooleanOptions;
using geometry::Point;
using geometry::Region;
using geometry::Ring;
using geometry::Segment;

int TwoWaySign(int64_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The code turned counter-clockwise by 45 degrees.
int32_t TurnedLeft(int32_t code) {
    return code == 128 ? 1 : code * 2;
}

int32_t Reversed(int32_t code) {
    const int32_t r = code * 16;
    return r > 240 ? r / 256 : r;
}

Ring TwoWayRing(std::vector<Point> points) {
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return geometry::MakeRing(std::move(points));
}

bool IsEdgeEnd(const Segment& s, const Point& p) {
    return s.start == p || s.end == p;
}

// The partition's box widened on every side, as a rectangle.
Ring WidenedBox(const Region& partition) {
    bool any = false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Ring& member : partition.rings) {
        if (member.empty()) break;  // a region is read up to its first empty ring
        const geometry::Box& b = member.box;
        x0 = any ? std::min(x0, b.xMin) : b.xMin;
        y0 = any ? std::min(y0, b.yMin) : b.yMin;
        x1 = any ? std::max(x1, b.xMax) : b.xMax;
        y1 = any ? std::max(y1, b.yMax) : b.yMax;
        any = true;
    }
    if (!any) return {};
    return geometry::Rectangle(x0 - kTwoWayBoxMargin, y0 - kTwoWayBoxMargin, x1 + kTwoWayBoxMargin,
                               y1 + kTwoWayBoxMargin);
}

// The polygon of a set given as a region: its first, or its second when that is larger.
Ring LargerOfFirstTwo(Region set) {
    std::vector<Ring>& members = set.rings;
    if (members.empty()) return {};
    if (members.size() > 1 && geometry::Area(members[1]) > geometry::Area(members[0]))
        return std::move(members[1]);
    return std::move(members[0]);
}

// The parts of a region split along a line, each given to the member on the side its
// centroid lies. A line through a thin region's vertex can leave a part of a vertex or two,
// which holds nothing: it is left out, never united with the member's other areas, which the
// union with a ring of fewer than three vertices would leave empty.
void AddSplitParts(int16_t level, int16_t member, Region parts, int16_t floorKind) {
    for (Ring& polygon : parts.rings) {
        if (polygon.points.size() < 3) continue;
        AddLoadArea(level, member, std::move(polygon), kSideFromGeometry, floorKind,
                    kTwoWayDivisionCode);
    }
}

// The area of each edge: its strip of the box, less what falls to every other edge not on its
// line, limited by the parabolas towards the corners it faces, within the partition. The
// regions of inside members are kept in `insideRegions`.
void SegmentRegions(int16_t level, int16_t floorKind, const Region& partition, const Ring& box,
                    const PartitionEdges& edges, const std::vector<ReflexCorner>& corners,
                    std::vector<Ring>& insideRegions, const BooleanOptions& options) {
    const int32_t nb = edges.OuterCount, n = edges.Count;
    // The edges an edge's strip loses to, each run of edges along one line joined: the pieces
    // of a member cut where another crosses it would each give the perpendicular at the cut,
    // rounded two ways, and the boolean operations cannot take the hair-thin edges between.
    // A member cut at a rounded crossing bends there by a unit: its pieces are one run too.
    std::vector<Segment> rivals = edges.Edges;
    int32_t rivalsOuter = nb, rivalsCount = n;
    MergeCollinearGroups(rivals, rivalsOuter, rivalsCount, true);
    for (int32_t c = 1; c <= n; ++c) {
        const Segment& sc = edges.Edges[c];
        const bool inside = c > nb;
        // An edge of the outline carries what lies on its inner side, the left: the partition
        // can come back round beyond its line (a member ending inside, a notch), and what lies
        // there within its strip is reached round other edges' ends, not across this one. So
        // the strip is cut to the inner side first: a part beyond the line that no rival
        // reaches (a rival parallel and running the same way takes nothing) never becomes the
        // edge's region in place of its own.
        Ring strip = geometry::ClipToSegmentStrip(sc, box, options);
        if (!inside && !strip.empty())
            strip = ClippedByLine(strip, sc, geometry::kLeftSide, options);
        Region w = SetHolding(std::move(strip));
        for (int32_t e = 1; e <= rivalsCount && !w.empty(); ++e) {
            const Segment& se = rivals[e];
            if (OnOneRun(sc, se)) continue;
            SubtractPieces(
                w, BisectorRegion(box, sc, se, true, true, inside || e > rivalsOuter, options),
                options);
        }
        // The corner regions lose these same parabolas by the exact crossing test (below): a
        // corner of the strip on a parabola (where the bisector with a member ending at the
        // corner meets it), taken by the tolerant test for a crossing, made the intersection
        // drop that corner and cut the region short along a chord.
        const BooleanOptions exact{};
        for (const ReflexCorner& corner : corners) {
            if (w.empty()) break;
            if (IsEdgeEnd(sc, corner.Point)) continue;
            const int16_t d = TurnSign(sc.start, sc.end, corner.Point);
            if (d != 1 && !(d == -1 && inside)) continue;
            NarrowByParabola(w, partition, box, corner.Point, d == 1 ? sc.start : sc.end,
                             d == 1 ? sc.end : sc.start, exact);
        }
        if (w.empty()) continue;
        Ring region = LargerOfFirstTwo(
            geometry::Boolean(partition, w, geometry::kBooleanIntersection, options));
        // Where the bisectors of several edges meeting at an end of this one cut its strip,
        // each constructed and rounded on its own, the region has a vertex a few units off
        // that end, which the regions met there lack: it is taken to the end.
        for (const Point& end : {sc.start, sc.end})
            if (!region.empty()) SnapToPoint(region, end, geometry::kConstructedVertexReach);
        if (region.empty()) continue;
        const int16_t member = edges.MemberRefs[c];
        if (!inside) {
            AddLoadArea(level, member, std::move(region), kSideFromGeometry, floorKind,
                        kTwoWayDivisionCode);
            continue;
        }
        Segment line = sc;
        LineSplit split = SplitPolygonByLine(region, line, geometry::kLeftSide, options);
        insideRegions.push_back(std::move(region));
        for (Region* part : {&split.first, &split.second})
            if (!part->empty()) AddSplitParts(level, member, std::move(*part), floorKind);
    }
}

// The region of a reflex corner where no member stands (two members meeting in a corner, a
// member ending there) goes to the members of its two edges, each the half beside its own
// edge: the line through the corner halfway between the two edges' directions divides it.
// An edge without a member leaves its half to the other; with neither it has no carrier.
void ShareCornerWithItsEdges(int16_t level, int16_t floorKind, const PartitionEdges& edges,
                             const ReflexCorner& k, Ring region, const BooleanOptions& options) {
    const int16_t incoming = edges.MemberRefs[k.Incoming];
    const int16_t outgoing = edges.MemberRefs[k.Outgoing];
    if (incoming < 0 || outgoing < 0 || incoming == outgoing) {
        const int16_t member = incoming < 0 ? outgoing : incoming;
        AddLoadArea(level, member, std::move(region), kSideFromGeometry, floorKind,
                    kTwoWayDivisionCode);
        return;
    }
    auto unit = [](const Segment& s, double& x, double& y) {
        x = double(s.end.x) - s.start.x;
        y = double(s.end.y) - s.start.y;
        const double length = std::hypot(x, y);
        x /= length;
        y /= length;
    };
    double ax = 0, ay = 0, bx = 0, by = 0;
    unit(edges.Edges[k.Incoming], ax, ay);
    unit(edges.Edges[k.Outgoing], bx, by);
    // Left of the line from the corner along a - b lies the outgoing edge's half.
    constexpr double kReach = 1000000;
    Segment line{k.Point,
                 {static_cast<int32_t>(std::lround(k.Point.x + (ax - bx) * kReach)),
                  static_cast<int32_t>(std::lround(k.Point.y + (ay - by) * kReach))}};
    if (region.empty()) return;
    LineSplit split = SplitPolygonByLine(region, line, geometry::kLeftSide, options);
    if (!split.first.empty()) AddSplitParts(level, outgoing, std::move(split.first), floorKind);
    if (!split.second.empty()) AddSplitParts(level, incoming, std::move(split.second), floorKind);
}

// How far the point lies from the ring (0 inside it or on it).
double DistanceToRing(const Ring& ring, const Point& p) {
    if (geometry::PointIn(p, ring) >= 0) return 0;
    const std::vector<Point>& v = ring.points;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < v.size(); ++k) {
        const Point& a = v[k];
        const Point& b = v[(k + 1) % v.size()];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 == 0
                ? 0
                : std::clamp(((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length2, 0.0,
                             1.0);
        nearest = std::min(nearest, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return nearest;
}

// The corner's region out of the rings the cutting left: the one nearest the corner of those
// holding something, as a copy. Where the corner's perpendiculars and parabolas meet the
// cuts of crossing members, a ring of no area can come first; and parts of the
// partition far from the corner that its cuts do not reach are other supports' (their
// regions have them). Taking the nearest ring that holds something gives the corner its own
// region whatever order the rings come in.
Ring RingNearestTo(Region set, const Point& corner) {
    Ring* best = nullptr;
    double bestDistance = 0;
    for (Ring& ring : set.rings) {
        if (ring.empty()) break;  // a region is read up to its first empty ring
        if (geometry::Area(ring) <= 0) continue;
        const double distance = DistanceToRing(ring, corner);
        if (best == nullptr || distance < bestDistance) {
            best = &ring;
            bestDistance = distance;
        }
    }
    return best != nullptr ? std::move(*best) : Ring{};
}

// The area of each reflex corner: beyond both its edges, nearer to it than to any other
// corner, nearer to it than to the edges facing it, and outside the inside members' regions.
void CornerRegions(int16_t level, int16_t floorKind, const Region& partition, const Ring& box,
                   const PartitionEdges& edges, const std::vector<ReflexCorner>& corners,
                   const std::vector<Ring>& insideRegions, const BooleanOptions& options) {
    std::vector<Segment> merged = edges.Edges;
    int32_t nb = edges.OuterCount, n = edges.Count;
    // The pieces of a member cut at a rounded crossing stay apart here: each narrows its own
    // region by its own parabola, and the corner's region is cut by the same sampled curves
    // (the run's would lie up to a few tenths of a millimetre off them along its length).
    MergeCollinearGroups(merged, nb, n, false);
    for (const ReflexCorner& k : corners) {
        Region v = partition;
        for (const int32_t adjacent : {k.Incoming, k.Outgoing})
            CombineInPlace(v, BeyondPerpendicular(box, k.Point, edges.Edges[adjacent], options),
                           geometry::kBooleanIntersection, options);
        for (const ReflexCorner& l : corners) {
            if (&l == &k || v.empty()) continue;
            CombineInPlace(v, NearerHalfPlane(box, k.Point, l.Point, options),
                           geometry::kBooleanIntersection, options);
        }
        {
            // A parabola can end on an edge a unit from where a perpendicular above crossed it
            // (at a point as far from the corner as from two edges); the tolerant crossing test
            // would take that unit of overlap along the edge for a crossing and leave nothing
            // of the region, so these cuts are tested exactly.
            const BooleanOptions exact{};
            for (int32_t j = 1; j <= n && !v.empty(); ++j) {
                const Segment& sj = merged[j];
                if (IsEdgeEnd(sj, k.Point)) continue;
                const int16_t d = TurnSign(sj.start, sj.end, k.Point);
                if (d == 0) {
                    // A corner on the line of an edge, beyond its end (two rooms joined
                    // through an opening between two grid points of a beam line: the corner at
                    // one end of the opening lies on the line of the beam running on from the
                    // other) is farther than the edge from every point of the edge's strip.
                    // The strip is the edge's; no parabola is drawn there, and the corner's
                    // region reached along the edge over the regions of its members.
                    const int64_t ux = int64_t(sj.end.x) - sj.start.x;
                    const int64_t uy = int64_t(sj.end.y) - sj.start.y;
                    const int64_t t = (int64_t(k.Point.x) - sj.start.x) * ux +
                                      (int64_t(k.Point.y) - sj.start.y) * uy;
                    if (t > 0 && t < ux * ux + uy * uy) continue;
                    const Ring strip = geometry::ClipToSegmentStrip(sj, box, exact);
                    if (!strip.empty())
                        CombineInPlace(v, strip, geometry::kBooleanDifference, exact);
                    continue;
                }
                if (d == -1 && j <= nb) {
                    // A corner beyond the line of an edge of the outline (where a member runs
                    // on past a grid point the outline turns at, and ends at a column inside)
                    // is no nearer than the edge to any point of the edge's strip on the
                    // inner side: that strip is taken out of the corner's region and stays
                    // the edge's.
                    const Ring strip = geometry::ClipToSegmentStrip(sj, box, exact);
                    const Ring behind = strip.empty()
                                            ? Ring{}
                                            : ClippedByLine(strip, sj, geometry::kLeftSide, exact);
                    if (!behind.empty())
                        CombineInPlace(v, behind, geometry::kBooleanDifference, exact);
                    continue;
                }
                if (d != 1 && !(d == -1 && j > nb)) continue;
                const Ring parabola =
                    ParabolicRegion(partition, box, k.Point, d == 1 ? sj.start : sj.end,
                                    d == 1 ? sj.end : sj.start, 1);
                if (parabola.empty()) continue;
                CombineInPlace(v, parabola, geometry::kBooleanDifference, exact);
            }
            // The inside members' regions meet the corner's along the same sampled parabolas; the
            // tolerant crossing test merges those close vertices and takes away more than the
            // regions hold, so they too are cut away with the exact one.
            for (const Ring& taken : insideRegions) {
                if (v.empty()) break;
                CombineInPlace(v, taken, geometry::kBooleanDifference, exact);
            }
        }
        if (v.empty()) continue;
        Ring region = RingNearestTo(std::move(v), k.Point);
        if (region.empty()) continue;
        const std::vector<int16_t> sills = SillsAtNode(level, k.I, k.J);
        if (sills.size() < 2 && k.Support < 0) {
            ShareCornerWithItsEdges(level, floorKind, edges, k, std::move(region), options);
        } else if (sills.size() < 2) {
            AddLoadArea(level, k.Support, std::move(region), 0, floorKind, kTwoWayDivisionCode);
        } else {
            DivideAmongMembers(level, box, sills, region, floorKind, options);
        }
    }
}

// An edge at a node: its direction away from the node, whether it leaves the node (an edge
// starting there) or arrives (ending there), and its index.
struct EdgeArm {
    int64_t dx = 0, dy = 0;
    bool out = false;
    int32_t edge = 0;
};

bool IsDiagonalCode(int32_t code) {
    return code == 2 || code == 8 || code == 32 || code == 128;
}

int64_t ArmCross(const EdgeArm& a, const EdgeArm& b) {
    const __int128 v = static_cast<__int128>(a.dx) * b.dy - static_cast<__int128>(a.dy) * b.dx;
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

int64_t ArmDot(const EdgeArm& a, const EdgeArm& b) {
    const __int128 v = static_cast<__int128>(a.dx) * b.dx + static_cast<__int128>(a.dy) * b.dy;
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Whether b lies counter-clockwise from a by more than 0 and at most 180 degrees.
bool InFirstHalfTurn(const EdgeArm& a, const EdgeArm& b) {
    const int64_t cross = ArmCross(a, b);
    return cross > 0 || (cross == 0 && ArmDot(a, b) < 0);
}

// Counter-clockwise angle of an arm from -x, as a sortable key: half-plane, then position.
bool ArmBefore(const EdgeArm& a, const EdgeArm& b) {
    const bool ha = a.dy < 0 || (a.dy == 0 && a.dx < 0);  // 0 to under 180 degrees from -x
    const bool hb = b.dy < 0 || (b.dy == 0 && b.dx < 0);
    if (ha != hb) return ha;
    return ArmCross(a, b) > 0;
}

// The reflex corner among the arms of a node by the edges' real directions, the same search
// as by direction codes: an arm leaving the node with nothing in the half turn
// counter-clockwise from it, and then first an arriving arm. {incoming, outgoing}; outgoing
// 0 when there is none.
std::pair<int32_t, int32_t> ReflexArms(std::vector<EdgeArm> arms) {
    std::stable_sort(arms.begin(), arms.end(), ArmBefore);
    for (const EdgeArm& u : arms) {
        if (!u.out || (u.dx == 0 && u.dy == 0)) continue;
        bool blocked = false;
        for (const EdgeArm& v : arms)
            if ((v.dx != 0 || v.dy != 0) && InFirstHalfTurn(u, v)) blocked = true;
        if (blocked) continue;
        // Beyond the half turn, nearest first; an arm along u itself comes last, and at one
        // angle an arriving arm before a leaving one.
        const EdgeArm* first = nullptr;
        for (const EdgeArm& v : arms) {
            if (v.dx == 0 && v.dy == 0) continue;
            if (first == nullptr) {
                first = &v;
                continue;
            }
            const bool vAlong = ArmCross(u, v) == 0, fAlong = ArmCross(u, *first) == 0;
            bool better;
            if (vAlong != fAlong) {
                better = !vAlong;
            } else if (vAlong) {
                better = false;
            } else {
                better = ArmCross(*first, v) < 0;
            }
            if (!better && ArmCross(*first, v) == 0 && vAlong == fAlong && !v.out && first->out)
                better = true;
            if (better) first = &v;
        }
        if (first != nullptr && !first->out) return {first->edge, u.edge};
        return {0, 0};
    }
    return {0, 0};
}
}  // namespace

int32_t SegmentDirectionBit(const Segment& g) {
    static constexpr std::array<std::array<int32_t, 3>, 3> kCodes{{
        {2, 4, 8},      // dy < 0: dx < 0, 0, > 0
        {1, 0, 16},     // dy = 0
        {128, 64, 32},  // dy > 0
    }};
    const int sx = TwoWaySign(int64_t(g.end.x) - g.start.x);
    const int sy = TwoWaySign(int64_t(g.end.y) - g.start.y);
    return kCodes[sy + 1][sx + 1];
}

bool DivideRectangularPartition(int16_t level, int16_t floorKind, const PartitionEdges& edges,
                                const BooleanOptions& options) {
    const int32_t nb = edges.OuterCount;
    if (nb != edges.Count || nb < 4) return false;
    std::vector<int32_t> xs, ys;
    for (int32_t c = 1; c <= nb; ++c) {
        const Segment& s = edges.Edges[c];
        std::vector<int32_t>* values;
        int32_t value;
        if (s.start.x == s.end.x) {
            values = &xs;
            value = s.start.x;
        } else if (s.start.y == s.end.y) {
            values = &ys;
            value = s.start.y;
        } else {
            return false;
        }
        if (std::find(values->begin(), values->end(), value) == values->end()) {
            if (values->size() == 2) return false;
            values->push_back(value);
        }
    }
    if (xs.size() != 2 || ys.size() != 2) return false;
    const int32_t xmin = std::min(xs[0], xs[1]), xmax = std::max(xs[0], xs[1]);
    const int32_t ymin = std::min(ys[0], ys[1]), ymax = std::max(ys[0], ys[1]);
    const int64_t w = int64_t(xmax) - xmin, h = int64_t(ymax) - ymin;
    const int32_t cx = static_cast<int32_t>((int64_t(xmin) + xmax) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t(ymin) + ymax) / 2);

    // The ridge's two ends (one point for a square).
    Point r0{cx, cy}, r1{cx, cy};
    if (w > h) {
        const int32_t half = cy - ymin;
        r0 = {xmin + half, cy};
        r1 = {xmax - half, cy};
    } else if (h > w) {
        const int32_t half = cx - xmin;
        r0 = {cx, ymin + half};
        r1 = {cx, ymax - half};
    }
    // Left, right, bottom, top: triangles on the short sides, trapezoids on the long ones
    // (r0 is the ridge end nearer the left or bottom; for a square both are the centre).
    const Point bl{xmin, ymin}, br{xmax, ymin}, tr{xmax, ymax}, tl{xmin, ymax};
    const bool alongX = w > h, alongY = h > w;
    const std::array<Ring, 4> sides{
        alongX ? TwoWayRing({bl, r0, tl}) : TwoWayRing({bl, r0, r1, tl}),
        alongX ? TwoWayRing({br, tr, r1}) : TwoWayRing({br, tr, r1, r0}),
        alongY ? TwoWayRing({bl, br, r0}) : TwoWayRing({bl, br, r1, r0}),
        alongY ? TwoWayRing({tl, r1, tr}) : TwoWayRing({tl, r0, r1, tr}),
    };

    for (int32_t c = 1; c <= nb; ++c) {
        const Segment& s = edges.Edges[c];
        int k;
        int16_t sideValue;
        Segment whole;
        if (s.start.x == s.end.x) {
            const bool left = s.start.x == xmin;
            k = left ? 0 : 1;
            sideValue = left ? -1 : 1;
            whole =
                left ? Segment{{xmin, ymax}, {xmin, ymin}} : Segment{{xmax, ymin}, {xmax, ymax}};
        } else {
            const bool bottom = s.start.y == ymin;
            k = bottom ? 2 : 3;
            sideValue = bottom ? 1 : -1;
            whole =
                bottom ? Segment{{xmin, ymin}, {xmax, ymin}} : Segment{{xmax, ymax}, {xmin, ymax}};
        }
        Ring region = s == whole ? sides[k] : geometry::ClipToSegmentStrip(s, sides[k], options);
        if (!region.empty())
            AddLoadArea(level, edges.MemberRefs[c], std::move(region), sideValue, floorKind,
                        kTwoWayDivisionCode);
    }
    return true;
}

std::vector<ReflexCorner> FindReflexCorners(int16_t level, const PartitionEdges& edges) {
    struct NodeDirections {
        int32_t out = 0, in = 0;
        std::map<int32_t, int32_t> outEdge, inEdge;  // by direction code
        bool oblique = false;                        // an oblique edge meets here
        std::vector<EdgeArm> arms;
    };
    std::map<std::pair<int32_t, int32_t>, NodeDirections> nodes;
    for (int32_t c = 1; c <= edges.Count; ++c) {
        const Segment& g = edges.GridEdges[c];
        // A piece of a member ending between grid points (-1, -1) has no node there; its
        // direction is that of its coordinates.
        const bool offGrid = g.start.x < 0 || g.end.x < 0;
        const int32_t t = SegmentDirectionBit(offGrid ? edges.Edges[c] : g);
        if (t == 0) continue;
        const int32_t back = Reversed(t);
        NodeDirections spare;
        NodeDirections& at = g.start.x < 0 ? spare : nodes[{g.start.x, g.start.y}];
        NodeDirections& to = g.end.x < 0 ? spare : nodes[{g.end.x, g.end.y}];
        at.out |= t;
        at.outEdge[t] = c;
        to.in |= back;
        to.inEdge[back] = c;
        // The real direction; a caller giving the grid edges alone gives their directions.
        const Segment& s = c < static_cast<int32_t>(edges.Edges.size()) ? edges.Edges[c] : g;
        const int64_t dx = int64_t(s.end.x) - s.start.x, dy = int64_t(s.end.y) - s.start.y;
        at.arms.push_back({dx, dy, true, c});
        to.arms.push_back({-dx, -dy, false, c});
        if (c > edges.OuterCount) {  // a member inside: both ways at both ends
            at.in |= t;
            at.inEdge[t] = c;
            to.out |= back;
            to.outEdge[back] = c;
            at.arms.push_back({dx, dy, false, c});
            to.arms.push_back({-dx, -dy, true, c});
        }
        if (IsDiagonalCode(t)) at.oblique = to.oblique = true;
    }
    const auto& plan = core::plan();
    std::vector<ReflexCorner> corners;
    for (const auto& [node, dirs] : nodes) {
        const auto [i, j] = node;
        if (i < 1 || j < 1 || i > plan.UsedGridExtent[0] || j > plan.UsedGridExtent[1] ||
            dirs.out == 0)
            continue;
        if (dirs.oblique) {
            // Two arms of one 45-degree sector may still bend: the edges' own directions
            // decide.
            const auto [incoming, outgoing] = ReflexArms(dirs.arms);
            if (outgoing != 0) {
                const auto& p = plan.GridPointsScaled(i, j);
                corners.push_back({static_cast<int16_t>(i),
                                   static_cast<int16_t>(j),
                                   {p.x, p.y},
                                   incoming,
                                   outgoing,
                                   SupportAt(level, 2 * i, 2 * j)});
            }
            continue;
        }
        bool decided = false;
        for (int32_t u = 1; u <= 128 && !decided; u *= 2) {
            if ((dirs.out & u) == 0) continue;
            int32_t d = u;
            bool blocked = false;
            for (int turn = 1; turn <= 4 && !blocked; ++turn) {
                d = TurnedLeft(d);
                blocked = ((dirs.out | dirs.in) & d) != 0;
            }
            if (blocked) continue;
            for (int turn = 5; turn <= 8 && !decided; ++turn) {
                d = TurnedLeft(d);
                if (dirs.in & d) {
                    const auto& p = plan.GridPointsScaled(i, j);
                    corners.push_back({static_cast<int16_t>(i),
                                       static_cast<int16_t>(j),
                                       {p.x, p.y},
                                       dirs.inEdge.at(d),
                                       dirs.outEdge.at(u),
                                       SupportAt(level, 2 * i, 2 * j)});
                    decided = true;
                } else if (dirs.out & d) {
                    decided = true;
                }
            }
        }
    }
    return corners;
}

std::vector<int16_t> SillsAtNode(int16_t level, int16_t i, int16_t j) {
    const auto& plan = core::plan();
    std::vector<int16_t> sills;
    if (level != plan.LowestStorey - 1) return sills;
    if (core::MemberKindIs(core::kind_question::kSillEnd, plan.GridCellMap(level, 4 * i, 4 * j)) ==
        0)
        return sills;
    struct Step {
        int qx, qy, hx, hy;
    } const steps[] = {{-1, 0, -1, 0}, {1, 0, 1, 0}, {0, -1, 0, -1}, {0, 1, 0, 1}};
    for (const Step& s : steps) {
        if (core::MemberClassIs(core::cell_bit::kSill,
                                plan.GridCellMap(level, 4 * i + s.qx, 4 * j + s.qy)) == 0)
            continue;
        // Only a sill's reference names a sill record; anything else there is not counted.
        const int16_t ref = SupportAt(level, 2 * i + s.hx, 2 * j + s.hy);
        if (ref >= support_ref::kBeamBase && ref < support_ref::kLowerDesignBeamBase &&
            ref - support_ref::kBeamBase < plan.BeamCount[level])
            sills.push_back(ref);
    }
    return sills;
}

void DivideAmongMembers(int16_t level, const Ring& box, const std::vector<int16_t>& sills,
                        const Ring& region, int16_t floorKind, const BooleanOptions& options) {
    const auto& plan = core::plan();
    std::vector<Segment> segments;
    for (const int16_t ref : sills) {
        const auto& b = plan.BeamTable[level][ref - support_ref::kBeamBase];
        const auto& p0 = plan.GridPointsScaled(b.StartX, b.StartY);
        const auto& p1 = plan.GridPointsScaled(b.EndX, b.EndY);
        segments.push_back({{p0.x, p0.y}, {p1.x, p1.y}});
    }
    for (size_t i = 0; i < sills.size(); ++i) {
        Region w = SetHolding(region);
        for (size_t a = 0; a < sills.size() && !w.empty(); ++a) {
            if (a == i) continue;
            const Segment& si = segments[i];
            const Segment& sa = segments[a];
            std::vector<Ring> pieces;
            if (geometry::QorAnaEqLine64(si.start, si.end, sa.start, sa.end) != 0) {
                // A sill running on straight through the node: the two halves meet at the
                // perpendicular between them.
                const Segment line = geometry::BisectorLine(si, sa);
                const int16_t side = TurnSign(line.start, line.end, geometry::SegmentMidpoint(sa));
                if (side != 0) {
                    Ring piece = ClippedByLine(box, line, side, options);
                    if (!piece.empty()) pieces.push_back(std::move(piece));
                }
            } else {
                pieces = BisectorRegion(box, si, sa, false, true, true, options);
            }
            SubtractPieces(w, pieces, options);
        }
        for (Ring& ring : w.rings)
            AddLoadArea(level, sills[i], std::move(ring), 0, floorKind, kTwoWayDivisionCode);
    }
}

void DivideTwoWayPartition(int16_t level, const PartitionEdges& edges, const Region& partition,
                           int16_t floorKind, const BooleanOptions& options) {
    if (DivideRectangularPartition(level, floorKind, edges, options)) return;
    const Ring box = WidenedBox(partition);
    if (box.empty()) return;
    const std::vector<ReflexCorner> corners = FindReflexCorners(level, edges);
    std::vector<Ring> insideRegions;
    SegmentRegions(level, floorKind, partition, box, edges, corners, insideRegions, options);
    CornerRegions(level, floorKind, partition, box, edges, corners, insideRegions, options);
}

}  // namespace calc
