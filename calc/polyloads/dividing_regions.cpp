#include "calc/polyloads/dividing_regions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "calc/polyloads/partition_division.h"
#include "geometry/lines.h"
#include "calc/polyloads/support_dividing_line.h"
#include "core/numbers.h"
#include "geometry/boolean.h"
#include "geometry/point_tests.h"
#include "geometry/rounding.h"

namespace calc {

namespace {

using geometry::BooleanOptions;
using geometry::Point;
using geometry::Region;
using geometry::Ring;
using geometry::Segment;

// A point support within this distance of a segment's line has no parabola.
constexpr double kParabolaMinDistance = 3;
// How far the midline of parallel supports reaches past the polygon's box.
constexpr int32_t kMidlineMargin = 10;
// An end of a segment this near (in each coordinate) to where two lines cross is at the
// crossing: a piece of a member ending where another crosses it between grid points ends at
// the rounded crossing, and its line meets the other's beside it.
constexpr double kCrossingReach = geometry::kRoundedPointReach;
// A point this near to a line (units) lies on it: the joint of a member cut at a rounded
// crossing is that far off the line through the member's ends.
constexpr double kRunReach = geometry::kRoundedPointReach;
// How far (units, in each coordinate) a corner of a bisector piece may lie from the end of a
// support that lies on the other support's line: the bisectors run through that end exactly,
// but each cuts the region's edges beside it at a crossing rounded to the unit grid, within a
// unit or two of the end, as kRoundedPointReach allows; such corners are moved onto the end.
constexpr int64_t kBisectorCornerReach = static_cast<int64_t>(geometry::kRoundedPointReach);

Point RoundedPoint(double x, double y) {
    return {core::ToLong(x), core::ToLong(y)};
}

int DirectionSign(int64_t v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The segment turned about (cx, cy) by `angle`, ends rounded.
Segment TurnedSegment(double cx, double cy, double angle, const Segment& s) {
    double x0, y0, x1, y1;
    geometry::RotatePointF(cx, cy, angle, s.start.x, s.start.y, x0, y0);
    geometry::RotatePointF(cx, cy, angle, s.end.x, s.end.y, x1, y1);
    return {RoundedPoint(x0, y0), RoundedPoint(x1, y1)};
}

// The base cut to the side of every given line on which `toward` lies; empty when `toward`
// lies on one of them or nothing remains.
Ring CutTowards(const Ring& base, const std::vector<Segment>& lines, const Point& toward,
                const BooleanOptions& options) {
    Ring piece = base;
    for (const Segment& line : lines) {
        const int16_t side = TurnSign(line.start, line.end, toward);
        piece = side != 0 ? ClippedByLine(piece, line, side, options) : Ring{};
        if (piece.empty()) break;
    }
    return piece;
}

// The end of s farther from (x, y), its start on a tie.
Point FartherEnd(const Segment& s, double x, double y) {
    const double ds = std::hypot(s.start.x - x, s.start.y - y);
    const double de = std::hypot(s.end.x - x, s.end.y - y);
    return de > ds ? s.end : s.start;
}

// The part of polygon p on the side of line (lengthened past p) given, the first ring of the
// split; empty for side 0.
Ring SideOfLine(const Ring& p, Segment line, int16_t side, const BooleanOptions& options) {
    if (side == 0 || p.empty()) return {};
    LineSplit split = SplitPolygonByLine(p, line, side, options);
    if (split.first.empty()) return {};
    return std::move(split.first.rings.front());
}

}  // namespace

void CombineInPlace(Region& w, const Ring& other, int16_t mode, const BooleanOptions& options) {
    w = geometry::Boolean(w, other, mode, options);
    // Edges of a sliver a unit wide, cut by rounded crossings, can chain into a ring of a
    // point or two and nothing else: it holds nothing, and as an operand of the next step it
    // has no edges to classify by (an internal error). Such a W is empty.
    for (const Ring& ring : w.rings)
        if (ring.points.size() >= 3) return;
    w = {};
}

void SubtractPieces(Region& w, const std::vector<Ring>& pieces, const BooleanOptions& options) {
    for (const Ring& piece : pieces)
        if (!w.empty()) CombineInPlace(w, piece, geometry::kBooleanDifference, options);
}

void NarrowByParabola(Region& w, const Region& p, const Ring& b, const Point& f, const Point& a,
                      const Point& s, const BooleanOptions& options) {
    if (w.empty()) return;
    const Ring region = ParabolicRegion(p, b, f, a, s, 1);
    if (region.empty()) return;
    Region nearer = geometry::Boolean(w, region, geometry::kBooleanIntersection, options);
    if (nearer.empty()) return;
    w = std::move(nearer);
}

Region SetHolding(Ring polygon) {
    if (polygon.empty()) return {};
    std::vector<Ring> rings;
    rings.push_back(std::move(polygon));
    return geometry::MakeRegion(std::move(rings));
}

void SnapToPoint(Ring& piece, const Point& point, int64_t reach) {
    std::vector<Point> kept;
    bool moved = false;
    for (Point v : piece.points) {
        if (v != point && std::llabs(int64_t(v.x) - point.x) <= reach &&
            std::llabs(int64_t(v.y) - point.y) <= reach) {
            v = point;
            moved = true;
        }
        if (kept.empty() || kept.back() != v) kept.push_back(v);
    }
    if (!moved) return;
    while (kept.size() > 1 && kept.front() == kept.back()) kept.pop_back();
    piece = kept.size() < 3 ? Ring{} : geometry::MakeRing(std::move(kept));
}

std::vector<Ring> BisectorRegion(const Ring& p, const Segment& q, const Segment& r, bool strip,
                                 bool keepAll, bool bothDirections, const BooleanOptions& options) {
    const double angleQ = geometry::SegmentAngle(q.start, q.end);
    const double angleR = geometry::SegmentAngle(r.start, r.end);
    const Point mid =
        RoundedPoint((double(r.start.x) + r.end.x) / 2, (double(r.start.y) + r.end.y) / 2);

    const Ring base = strip ? geometry::ClipToSegmentStrip(r, p, options) : p;
    if (base.empty()) return {};

    std::vector<Ring> pieces;
    double cx, cy;
    if (geometry::IntersectByRotation(q, r, cx, cy) != 0) {
        const double beta = (angleR - angleQ) / 2;
        const Segment bisectors[2] = {TurnedSegment(cx, cy, -beta, r),
                                      TurnedSegment(cx, cy, -(beta + geometry::kHalfPi), r)};
        std::vector<Segment> used;
        const Point farQ = FartherEnd(q, cx, cy), farR = FartherEnd(r, cx, cy);
        for (const Segment& b : bisectors)
            if (strip || TurnSign(b.start, b.end, farQ) * TurnSign(b.start, b.end, farR) == -1)
                used.push_back(b);
        // Where an end of one segment lies on the other's line, the lines cross there and the
        // bisectors run through it exactly, but each cuts the edges near it at a rounded point
        // of its own: a unit-long edge beside the point the other regions have as it stands,
        // which the boolean operations cannot take. The piece's corner there is the end itself.
        bool meet = false;
        Point end{};
        for (const auto& [point, other] : {std::pair{q.start, r}, std::pair{q.end, r},
                                           std::pair{r.start, q}, std::pair{r.end, q}}) {
            if (meet || !NearLineOf(other, point)) continue;
            meet = true;
            end = point;
        }
        for (const Point& toward : {r.start, r.end}) {
            // An end of r where the lines cross (a unit or two off, as rounded) has no half of
            // r beyond it: the bisectors pass through it, each on a side of its own by the
            // rounding, and the cut towards it would be a wedge on q's side of them.
            if (std::fabs(toward.x - cx) <= kCrossingReach &&
                std::fabs(toward.y - cy) <= kCrossingReach)
                continue;
            Ring piece = CutTowards(base, used, toward, options);
            if (meet && !piece.empty()) SnapToPoint(piece, end, kBisectorCornerReach);
            if (piece.empty()) continue;
            if (!keepAll && TurnSign(q.start, q.end, geometry::Centroid(piece)) != 1) continue;
            pieces.push_back(std::move(piece));
        }
    } else {
        const int64_t qdx = int64_t(q.end.x) - q.start.x, qdy = int64_t(q.end.y) - q.start.y;
        const int64_t rdx = int64_t(r.end.x) - r.start.x, rdy = int64_t(r.end.y) - r.start.y;
        const bool sameWay =
            DirectionSign(qdx) == DirectionSign(rdx) && DirectionSign(qdy) == DirectionSign(rdy);
        if (!bothDirections && sameWay) return {};
        // The midline in the frame where q runs along +x from its start.
        double tx, ty;
        geometry::RotateIntegerPoint(q.start, -angleQ, r.start, tx, ty);
        const double y = core::ToLong((double(q.start.y) + ty) / 2);
        double x0, y0, x1, y1;
        geometry::RotatePoint(q.start, angleQ, double(p.box.xMin) - kMidlineMargin, y, x0, y0);
        geometry::RotatePoint(q.start, angleQ, double(p.box.xMax) + kMidlineMargin, y, x1, y1);
        const std::vector<Segment> midline{{RoundedPoint(x0, y0), RoundedPoint(x1, y1)}};
        Ring piece = CutTowards(base, midline, mid, options);
        if (!piece.empty()) pieces.push_back(std::move(piece));
    }
    return pieces;
}

Ring ParabolicRegion(const Region& p, const Ring& b, const Point& f, const Point& a, const Point& s,
                     int16_t mode) {
    const double theta = geometry::SegmentAngle(a, s);
    double ax, ay, sx, sy;
    geometry::RotateIntegerPoint(f, -theta, a, ax, ay);
    geometry::RotateIntegerPoint(f, -theta, s, sx, sy);
    const double xA = ax - f.x, xS = sx - f.x, d = ay - f.y;
    if (std::fabs(d) < kParabolaMinDistance) return {};

    const double x0 = std::min(xA, xS), x1 = std::max(xA, xS), length = x1 - x0;
    const int32_t steps = std::clamp(core::ToLong(length / kParabolaStepLength), kParabolaMinSteps,
                                     kParabolaMaxSteps);
    const double h = double(b.box.xMax) - b.box.xMin + (double(b.box.yMax) - b.box.yMin);

    std::vector<std::pair<double, double>> curve{{x0, -h}};
    for (int32_t k = 0; k <= steps; ++k) {
        const double x = x0 + length * k / steps;
        double y = (d * d - x * x) / (2 * d);
        if (std::fabs(y) > h) y = y > 0 ? h : -h;
        curve.push_back({x, y});
    }
    curve.push_back({x1, -h});

    std::vector<Point> ring;
    bool touches = false;
    for (auto it = curve.rbegin(); it != curve.rend(); ++it) {
        double x, y;
        geometry::RotatePointF(f.x, f.y, theta, f.x + it->first, f.y + it->second, x, y);
        if (!(std::fabs(x) <= 2147483647.0) || !(std::fabs(y) <= 2147483647.0)) return {};
        const Point q = RoundedPoint(x, y);
        if (!ring.empty() && ring.back() == q) continue;  // a clipped end meeting the far side
        if (mode == 1 && !touches) touches = geometry::PointIn(q, p) >= 0;
        ring.push_back(q);
    }
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    if (mode == 1 && !touches) return {};
    if (ring.size() < 3) return {};
    return geometry::MakeRing(std::move(ring));
}

Ring BeyondPerpendicular(const Ring& p, const Point& c, const Segment& r,
                         const BooleanOptions& options) {
    const Point e = c == r.start ? r.end : r.start;
    Segment line = geometry::PerpendicularAt(c, r);
    line = geometry::ExtendSegmentBeyondBox(line, p.box.xMin, p.box.yMin, p.box.xMax, p.box.yMax);
    return SideOfLine(p, line, static_cast<int16_t>(-TurnSign(line.start, line.end, e)), options);
}

Ring NearerHalfPlane(const Ring& p, const Point& c, const Point& d, const BooleanOptions& options) {
    if (c == d) return {};
    Segment line = geometry::PerpendicularBisector(c, d);
    line = geometry::ExtendSegmentBeyondBox(line, p.box.xMin, p.box.yMin, p.box.xMax, p.box.yMax);
    return SideOfLine(p, line, TurnSign(line.start, line.end, c), options);
}

Region SingleSegmentRegion(const Region& p, const Ring& b, const std::vector<Segment>& segments,
                           const std::vector<Point>& points, const BooleanOptions& options) {
    if (segments.empty()) return {};
    const Segment& g = segments[0];
    Region w = SetHolding(geometry::ClipToSegmentStrip(g, b, options));
    for (size_t k = 1; k < segments.size() && !w.empty(); ++k) {
        const Segment& other = segments[k];
        if (geometry::QorAnaEqLine64(g.start, g.end, other.start, other.end) != 0) continue;
        SubtractPieces(w, BisectorRegion(b, g, other, true, false, false, options), options);
    }
    for (const Point& point : points)
        if (point != g.start && point != g.end && TurnSign(g.start, g.end, point) == 1)
            NarrowByParabola(w, p, b, point, g.start, g.end, options);
    if (w.empty()) return {};
    return geometry::Boolean(p, w, geometry::kBooleanIntersection, options);
}

bool NearLineOf(const Segment& s, const Point& p) {
    const double rx = double(s.end.x) - s.start.x, ry = double(s.end.y) - s.start.y;
    const double length2 = rx * rx + ry * ry;
    if (length2 == 0) return false;
    const double off = (double(p.x) - s.start.x) * ry - (double(p.y) - s.start.y) * rx;
    return off * off <= kRunReach * kRunReach * length2;
}

bool OnOneRun(const Segment& a, const Segment& b) {
    return geometry::QorAnaEqLine64(a.start, a.end, b.start, b.end) != 0 ||
           (NearLineOf(b, a.start) && NearLineOf(b, a.end));
}

void MergeCollinearSegments(std::vector<Segment>& list, int32_t& count, bool roundedJoints) {
    if (count <= 1) return;
    // Two segments meeting head to tail at `joint` continue one another where the joint lies
    // on the line through their far ends (within a rounding unit or two: a member cut where
    // another crosses it between grid points bends there by the rounding alone).
    auto continues = [](const Point& from, const Point& joint, const Point& to) {
        const double ax = double(joint.x) - from.x, ay = double(joint.y) - from.y;
        const double bx = double(to.x) - joint.x, by = double(to.y) - joint.y;
        return ax * bx + ay * by > 0 && NearLineOf({from, to}, joint);
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (int32_t a = 1; a < count; ++a) {
            for (int32_t i = a + 1; i <= count; ++i) {
                Segment& sa = list[a];
                const Segment& si = list[i];
                const bool exact =
                    geometry::QorAnaEqLine64(sa.start, sa.end, si.start, si.end) != 0;
                if (!exact && !roundedJoints) continue;
                if (sa.start == si.end && (exact || continues(si.start, sa.start, sa.end))) {
                    sa.start = si.start;
                } else if (sa.end == si.start && (exact || continues(sa.start, sa.end, si.end))) {
                    sa.end = si.end;
                } else {
                    continue;
                }
                // The last segment takes the joined one's place and is tested in a later pass.
                list[i] = list[count];
                --count;
                merged = true;
            }
        }
    }
}

void MergeCollinearGroups(std::vector<Segment>& list, int32_t& nb, int32_t& n, bool roundedJoints) {
    std::vector<Segment> outer(list.begin(), list.begin() + nb + 1);
    std::vector<Segment> inner{Segment{}};
    inner.insert(inner.end(), list.begin() + nb + 1, list.begin() + n + 1);
    int32_t outerCount = nb, innerCount = n - nb;
    MergeCollinearSegments(outer, outerCount, roundedJoints);
    MergeCollinearSegments(inner, innerCount, roundedJoints);
    for (int32_t k = 1; k <= outerCount; ++k) list[k] = outer[k];
    for (int32_t k = 1; k <= innerCount; ++k) list[outerCount + k] = inner[k];
    nb = outerCount;
    n = outerCount + innerCount;
}

}  // namespace calc
