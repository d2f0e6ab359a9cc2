#include "calc/polyloads/tributary_polygons.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/partition_division.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "geometry/boolean.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace calc {

namespace {

using geometry::Point;
using geometry::Region;
using geometry::Ring;
using geometry::Segment;

constexpr int32_t kFarCoordinate = 2147483647;
// How far a dividing line is moved beyond an edge that carries nothing, so that the whole
// piece between the two edges goes to the other one.
constexpr int32_t kPastEdge = 10;

// An end point of a supporting edge, with the number of supporting edges ending there.
struct TributaryEndPoint {
    Point point;
    int32_t supports = 0;
};

// Midpoint of two coordinates, the half truncated toward zero.
int32_t TributaryHalfSum(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t(a) + b) / 2);
}
int32_t TributaryHalfGap(int32_t from, int32_t to) {
    return static_cast<int32_t>((int64_t(to) - from) / 2);
}

void AddTributaryValue(std::vector<int32_t>& list, int32_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// One partition's division along one joist direction. Coordinates are named after the joists:
// u runs along them, v across them. Direction 0 (joists along X): u = x, v = y; direction 1:
// u = y, v = x. Members parallel to the joists (constant v) carry strips; the slabs between
// consecutive v breakpoints are shared between the members that cross them.
class OneWayDivision {
  public:
    OneWayDivision(int16_t level, const PartitionEdges& edges, int16_t direction,
                   const Region& region, int16_t floorKind, int32_t halfSpacing,
                   const geometry::BooleanOptions& options)
        : level_(level),
          e_(edges),
          dir_(direction),
          region_(region),
          floorKind_(floorKind),
          h_(halfSpacing),
          options_(options) {}

    void Run() {
        // A partition without rings is a fault of the step that made it, reported as the copy
        // of an empty region; nothing of it is handed over.
        if (region_.empty()) geometry::ReportInternalError(geometry::geometry_errors::kCopyOfEmpty);
        remaining_ = region_;
        CollectEndPoints();
        CollectBreakpoints();
        if (h_ > 0)
            for (int32_t i = 1; i <= e_.Count; ++i) Strips(i);
        for (std::size_t s = 0; s + 1 < v_.size(); ++s) Slab(v_[s], v_[s + 1]);
    }

  private:
    const Segment& Edge(int32_t i) const { return e_.Edges[i]; }
    int16_t Ref(int32_t i) const { return e_.MemberRefs[i]; }
    static int32_t U(const Point& p, int16_t dir) { return dir == 0 ? p.x : p.y; }
    int32_t U(const Point& p) const { return U(p, dir_); }
    int32_t V(const Point& p) const { return dir_ == 0 ? p.y : p.x; }
    Point P(int32_t u, int32_t v) const { return dir_ == 0 ? Point{u, v} : Point{v, u}; }
    // Parallel to the joists: constant v. Across them: constant u.
    bool AlongJoists(const Segment& s) const { return V(s.start) == V(s.end); }
    bool AcrossJoists(const Segment& s) const { return U(s.start) == U(s.end); }
    // u of the line through the edge at v.
    int32_t UAt(const Segment& s, int32_t v) const {
        return dir_ == 0 ? EdgeXAtY(s, v) : EdgeYAtX(s, v);
    }

    void CollectEndPoints() {
        for (int32_t i = 1; i <= e_.Count; ++i) {
            if (Ref(i) < 0) continue;
            for (const Point& p : {Edge(i).start, Edge(i).end}) {
                auto it = std::find_if(ends_.begin(), ends_.end(),
                                       [&p](const TributaryEndPoint& q) { return q.point == p; });
                if (it != ends_.end()) {
                    ++it->supports;
                } else {
                    ends_.push_back({p, 1});
                }
            }
        }
    }

    // The distinct x of the non-vertical edges and y of the non-horizontal ones, ascending.
    void CollectBreakpoints() {
        std::vector<int32_t> xs, ys;
        for (int32_t i = 1; i <= e_.Count; ++i) {
            const Segment& s = Edge(i);
            if (s.start.x != s.end.x) {
                AddTributaryValue(xs, s.start.x);
                AddTributaryValue(xs, s.end.x);
            }
            if (s.start.y != s.end.y) {
                AddTributaryValue(ys, s.start.y);
                AddTributaryValue(ys, s.end.y);
            }
        }
        // Where two edges across the joists cross, their order along the joists changes: the
        // slabs break there too (none do in a partition of axis-parallel edges).
        for (int32_t i = 1; i <= e_.Count; ++i) {
            if (AlongJoists(Edge(i))) continue;
            for (int32_t j = i + 1; j <= e_.Count; ++j) {
                int32_t v = 0;
                if (!AlongJoists(Edge(j)) && CrossingInside(Edge(i), Edge(j), v))
                    AddTributaryValue(dir_ == 0 ? ys : xs, v);
            }
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        u_ = dir_ == 0 ? xs : ys;
        v_ = dir_ == 0 ? ys : xs;
    }

    // Whether s and t cross at a point inside both, and its v (rounded) when they do.
    bool CrossingInside(const Segment& s, const Segment& t, int32_t& v) const {
        double a = 0, b = 0;
        if (!geometry::LineMeetingFractions(s, t, a, b)) return false;
        if (a <= 0 || a >= 1 || b <= 0 || b >= 1) return false;
        v = V(geometry::PointAlong(s, a));
        return true;
    }

    std::size_t PositionInU(int32_t u) const {
        return static_cast<std::size_t>(std::lower_bound(u_.begin(), u_.end(), u) - u_.begin());
    }

    // The strips on both sides of a supporting member parallel to the joists.
    void Strips(int32_t i) {
        const Segment& s = Edge(i);
        if (Ref(i) < 0 || !AlongJoists(s) || AcrossJoists(s)) return;  // a point has no strip
        const int32_t v = V(s.start);
        const int32_t uMin = std::min(U(s.start), U(s.end)), uMax = std::max(U(s.start), U(s.end));
        int32_t below = h_, above = h_;  // widths toward smaller and larger v
        for (int32_t j = 1; j <= e_.Count; ++j) {
            const Segment& t = Edge(j);
            if (j == i || !AlongJoists(t)) continue;
            const int32_t tMin = std::min(U(t.start), U(t.end)),
                          tMax = std::max(U(t.start), U(t.end));
            if (!(tMin < uMax && uMin < tMax)) continue;
            const int32_t vj = V(t.start);
            if (v < vj) {
                above = std::min(above, TributaryHalfGap(v, vj));
            } else {
                below = std::min(below, TributaryHalfGap(vj, v));
            }
        }
        for (const TributaryEndPoint& p : ends_) {
            if (p.supports != 1) continue;
            const int32_t pv = V(p.point);
            if (pv > v) above = std::min(above, TributaryHalfGap(v, pv));
            if (pv < v) below = std::min(below, TributaryHalfGap(pv, v));
        }
        const std::size_t a = PositionInU(uMin), b = PositionInU(uMax);
        // Side -1 first: below a member along X, right of a member along Y.
        std::vector<Point> first, second;
        if (dir_ == 0) {
            first.push_back(P(u_[a], v - below));
            for (std::size_t k = a + 1; k <= b; ++k) first.push_back(P(u_[k], v - below));
            first.push_back(P(u_[b], v));
            first.push_back(P(u_[a], v));
            second.push_back(P(u_[a], v));
            second.push_back(P(u_[b], v));
            for (std::size_t k = b + 1; k-- > a;) second.push_back(P(u_[k], v + above));
        } else {
            first.push_back(P(u_[a], v));
            for (std::size_t k = a; k <= b; ++k) first.push_back(P(u_[k], v + above));
            first.push_back(P(u_[b], v));
            second.push_back(P(u_[b], v - below));
            for (std::size_t k = b; k-- > a;) second.push_back(P(u_[k], v - below));
            second.push_back(P(u_[a], v));
            second.push_back(P(u_[b], v));
        }
        HandOverStrip(i, first, dir_ == 0 ? below : above, -1);
        HandOverStrip(i, second, dir_ == 0 ? above : below, +1);
    }

    void HandOverStrip(int32_t i, const std::vector<Point>& points, int32_t width, int16_t side) {
        if (width <= 0) return;  // no strip on this side: nothing to hand over or cut away
        const Ring strip = geometry::WithoutCollinearVertices(geometry::MakeRing(points));
        AddLoadAreaSet(
            level_, Ref(i),
            geometry::Boolean(remaining_, strip, geometry::kBooleanIntersection, options_), side,
            floorKind_, kStripDivisionCode);
        CutFromRemaining(strip);
    }

    void CutFromRemaining(const Ring& ring) {
        remaining_ = geometry::Boolean(remaining_, ring, geometry::kBooleanDifference, options_);
    }

    // The slab between lo and hi (two consecutive v breakpoints), shared between consecutive
    // edges that cross it.
    void Slab(int32_t lo, int32_t hi) {
        const int32_t mid = TributaryHalfSum(lo, hi);
        std::vector<int32_t> index;
        std::vector<int32_t> key;
        for (int32_t j = 1; j <= e_.Count; ++j) {
            const Segment& t = Edge(j);
            if (AlongJoists(t)) continue;
            if (std::min(V(t.start), V(t.end)) > lo || std::max(V(t.start), V(t.end)) < hi)
                continue;
            index.push_back(j);
            key.push_back(UAt(t, mid));
        }
        // Ascending by exchange, carrying the edge numbers.
        for (std::size_t i = 0; i < key.size(); ++i) {
            for (std::size_t j = i + 1; j < key.size(); ++j) {
                if (key[j] < key[i]) {
                    std::swap(key[i], key[j]);
                    std::swap(index[i], index[j]);
                }
            }
        }
        if (key.size() < 2) return;
        for (std::size_t k = 0; k + 1 < key.size(); ++k) {
            const Point test = P(TributaryHalfSum(key[k], key[k + 1]), mid);
            if (geometry::PointIn(test, region_) != 1) continue;
            ShareSlabPiece(index[k], index[k + 1], lo, hi);
        }
    }

    void ShareSlabPiece(int32_t a, int32_t b, int32_t lo, int32_t hi) {
        const Segment& ea = Edge(a);
        const Segment& eb = Edge(b);
        const int32_t aLo = UAt(ea, lo), aHi = UAt(ea, hi);
        const int32_t bLo = UAt(eb, lo), bHi = UAt(eb, hi);
        std::vector<Point> q;
        if (dir_ == 0) {
            q.push_back(P(aLo, lo));
            if (bLo != aLo) q.push_back(P(bLo, lo));
            q.push_back(P(bHi, hi));
            if (aHi != bHi) q.push_back(P(aHi, hi));
        } else {
            q.push_back(P(aLo, lo));
            q.push_back(P(aHi, hi));
            if (bHi != aHi) q.push_back(P(bHi, hi));
            if (bLo != aLo) q.push_back(P(bLo, lo));
        }
        const Ring quad = geometry::WithoutCollinearVertices(geometry::MakeRing(std::move(q)));
        // A slab a unit wide (from a crossing rounded a unit off a grid line to the line) can
        // have its two edges at one point on both its sides: the piece between them has fewer
        // than three vertices and holds nothing, so it is no region and is not cut away from
        // the rest.
        if (quad.points.size() < 3) return;

        // Side flags: a member across the joists gets the side facing the piece; an oblique
        // one leaves it to the load-area list.
        const int16_t aSide = AcrossJoists(ea) ? (dir_ == 0 ? -1 : 1) : kSideFromGeometry;
        const int16_t bSide = AcrossJoists(eb) ? (dir_ == 0 ? 1 : -1) : kSideFromGeometry;

        int32_t lineLo = 0, lineHi = 0;
        if (Ref(a) < 0) {
            lineLo = aLo - kPastEdge;
            lineHi = aHi - kPastEdge;
        } else if (Ref(b) < 0) {
            lineLo = bLo + kPastEdge;
            lineHi = bHi + kPastEdge;
        } else {
            lineLo = TributaryHalfSum(aLo, bLo);
            lineHi = TributaryHalfSum(aHi, bHi);
        }
        Segment line{P(lineLo, lo), P(lineHi, hi)};

        // The first output is the part on a's side: left of the upward line across X slabs,
        // below the rightward line across Y slabs.
        const LineSplit split =
            SplitPolygonByLine(quad, line, static_cast<int16_t>(dir_ == 0 ? 1 : -1), options_);
        HandOverSlabPart(split.first, a, aSide);
        HandOverSlabPart(split.second, b, bSide);
        CutFromRemaining(quad);
    }

    void HandOverSlabPart(const Region& part, int32_t edge, int16_t side) {
        AddLoadAreaSet(
            level_, Ref(edge),
            geometry::Boolean(remaining_, part, geometry::kBooleanIntersection, options_), side,
            floorKind_, dir_);
    }

    int16_t level_;
    const PartitionEdges& e_;
    int16_t dir_;
    const Region& region_;
    int16_t floorKind_;
    int32_t h_;
    geometry::BooleanOptions options_;
    Region remaining_;
    std::vector<TributaryEndPoint> ends_;
    std::vector<int32_t> u_, v_;
};

int32_t TributaryHalfSpacing(int16_t floorKind) {
    const auto& g = core::general();
    const bool roof = core::MemberKindIs(core::kind_question::kRoof, floorKind) != 0;
    return geometry::ToMicroUnits(roof ? g.RafterSpacing : g.JoistSpacing) / 2;
}

// The edge lists must hold every entry up to Count (entry 0 unused).
void CheckPartitionEdges(const PartitionEdges& edges) {
    const auto need = static_cast<std::size_t>(std::max(edges.Count, 0)) + 1;
    for (std::size_t size : {edges.Edges.size(), edges.GridEdges.size(), edges.MemberRefs.size()})
        if (size < need) core::ThrowSubscriptOutOfRange(edges.Count, size);
}

}  // namespace

int32_t EdgeYAtX(const geometry::Segment& edge, int32_t x) {
    Point p;
    if (geometry::SegmentCrossingPoint(edge, {{x, -kFarCoordinate}, {x, kFarCoordinate}}, p) == 0)
        return 0;
    return p.y;
}

int32_t EdgeXAtY(const geometry::Segment& edge, int32_t y) {
    Point p;
    if (geometry::SegmentCrossingPoint(edge, {{-kFarCoordinate, y}, {kFarCoordinate, y}}, p) == 0)
        return 0;
    return p.x;
}

void BuildTributaryPolygons(int16_t level, const PartitionEdges& edges, int16_t joistDirection,
                            const geometry::Region& region, int16_t floorKind,
                            const geometry::BooleanOptions& options) {
    if (edges.OuterCount < 3) return;
    CheckPartitionEdges(edges);
    if (joistDirection != 0 && joistDirection != 1) {
        DivideTwoWayPartition(level, edges, region, floorKind, options);
        return;
    }
    OneWayDivision(level, edges, joistDirection, region, floorKind, TributaryHalfSpacing(floorKind),
                   options)
        .Run();
}

}  // namespace calc
