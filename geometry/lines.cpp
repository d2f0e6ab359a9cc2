#include "geometry/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers.h"
#include "geometry/arithmetic.h"
#include "geometry/boolean.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace geometry {

void RotatePointF(double cx, double cy, double angle, double px, double py, double& x, double& y) {
    const double dx = px - cx, dy = py - cy;
    const double c = std::cos(angle), s = std::sin(angle);
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

void RotatePoint(const Point& centre, double angle, double px, double py, double& x, double& y) {
    RotatePointF(centre.x, centre.y, angle, px, py, x, y);
}

void RotateIntegerPoint(const Point& centre, double angle, const Point& p, double& x, double& y) {
    // The differences are 32-bit quantities: one that leaves the range is an overflow.
    const int32_t dx = CheckedLong(int64_t(p.x) - centre.x);
    const int32_t dy = CheckedLong(int64_t(p.y) - centre.y);
    const double c = std::cos(angle), s = std::sin(angle);
    x = centre.x + dx * c - dy * s;
    y = centre.y + dx * s + dy * c;
}

double VectorAngle(double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return 0;  // no direction: never 0 / 0
    // Quadrant k and the pair (g, h) whose ratio, at most 1, goes into the arctangent.
    int k;
    double g, h;
    if (dx >= 0 && dy >= 0) {
        k = 0, g = dy, h = dx;
    } else if (dx < 0 && dy >= 0) {
        k = 1, g = -dx, h = dy;
    } else if (dx < 0 && dy < 0) {
        k = 2, g = -dy, h = -dx;
    } else {
        k = 3, g = dx, h = -dy;
    }
    const double partial = g > h ? kHalfPi - std::atan(h / g) : std::atan(g / h);
    return k * kHalfPi + partial;
}

double SegmentAngle(const Point& p, const Point& q) {
    return VectorAngle(p.x, p.y, q.x, q.y);
}

int32_t IntersectByRotation(const Segment& a, const Segment& b, double& x, double& y) {
    if (a.start == a.end) return 0;  // no direction to turn by
    const double theta = SegmentAngle(a.start, a.end);
    double xs, ys, xe, ye;
    RotatePoint(a.start, -theta, b.start.x, b.start.y, xs, ys);
    RotatePoint(a.start, -theta, b.end.x, b.end.y, xe, ye);
    if (std::fabs(ys - ye) < 1e-100) return 0;
    const double xCross = xs + (a.start.y - ys) * (xe - xs) / (ye - ys);
    double cx, cy;
    RotatePoint(a.start, theta, xCross, a.start.y, cx, cy);
    if (!(std::fabs(cx) <= 2147483647.0) || !(std::fabs(cy) <= 2147483647.0)) return 0;
    x = cx;
    y = cy;
    return 1;
}

bool LineMeetingFractions(const Segment& a, const Segment& b, double& alongA, double& alongB) {
    const double rx = double(a.end.x) - a.start.x, ry = double(a.end.y) - a.start.y;
    const double sx = double(b.end.x) - b.start.x, sy = double(b.end.y) - b.start.y;
    const double den = rx * sy - ry * sx;
    if (den == 0) return false;
    const double qx = double(b.start.x) - a.start.x, qy = double(b.start.y) - a.start.y;
    alongA = (qx * sy - qy * sx) / den;
    alongB = (qx * ry - qy * rx) / den;
    return true;
}

Point PointAlong(const Segment& s, double t) {
    return {static_cast<int32_t>(std::lround(s.start.x + (double(s.end.x) - s.start.x) * t)),
            static_cast<int32_t>(std::lround(s.start.y + (double(s.end.y) - s.start.y) * t))};
}

int32_t SegmentCrossingPoint(const Segment& a, const Segment& b, Point& p) {
    if (a.start == b.start || a.start == b.end) {
        p = a.start;
        return 1;
    }
    if (a.end == b.start || a.end == b.end) {
        p = a.end;
        return 1;
    }
    double x, y;
    if (IntersectByRotation(a, b, x, y) == 0) return 0;
    // Here the boundary value itself fails, so the rounded point always fits.
    if (std::fabs(x) >= 2147483647.0 || std::fabs(y) >= 2147483647.0) return 0;
    p = {core::ToLong(x), core::ToLong(y)};
    return 1;
}

Segment PerpendicularAt(const Point& p, const Segment& s) {
    const int32_t dx = CheckedLong(int64_t(s.end.x) - s.start.x);
    const int32_t dy = CheckedLong(int64_t(s.end.y) - s.start.y);
    return {p, {CheckedLong(int64_t(p.x) - dy), CheckedLong(int64_t(p.y) + dx)}};
}

Segment PerpendicularBisector(const Point& a, const Point& b) {
    if (a == b) return {a, a};  // no direction to turn, and a stretch of 1 / 0
    // The sums and differences are 32-bit quantities; their halves are not truncated.
    const double mx = CheckedLong(int64_t(a.x) + b.x) / 2.0;
    const double my = CheckedLong(int64_t(a.y) + b.y) / 2.0;
    const int32_t dx = CheckedLong(int64_t(b.x) - a.x);
    const int32_t dy = CheckedLong(int64_t(b.y) - a.y);
    const int32_t g = core::MaxLong(CheckedLong(std::llabs(dx)), CheckedLong(std::llabs(dy)));
    // Stretched to about a hundredth of the 32-bit range.
    int32_t k = core::ToLong(2147483647.0 / 100.0 / g);
    if (k < 1) k = 1;
    const int32_t sx = CheckedLong(int64_t(dy) * k);
    const int32_t sy = CheckedLong(int64_t(dx) * k);
    return {{core::ToLong(mx + sx), core::ToLong(my - sy)},
            {core::ToLong(mx - sx), core::ToLong(my + sy)}};
}

Ring ChainedRing(const std::vector<Segment>& edges) {
    if (edges.empty()) return {};
    size_t first = 0;
    for (size_t i = 1; i < edges.size(); ++i) {
        const Point& p = edges[i].start;
        const Point& f = edges[first].start;
        if (p.y < f.y || (p.y == f.y && p.x < f.x)) first = i;
    }
    std::vector<bool> used(edges.size(), false);
    used[first] = true;
    std::vector<Point> ring{edges[first].start, edges[first].end};
    Point current = edges[first].end;
    // Every pass takes one unused edge or ends, so the walk ends within the list.
    for (;;) {
        size_t next = edges.size();
        for (size_t i = 0; i < edges.size(); ++i) {
            if (!used[i] && edges[i].start == current) {
                next = i;
                break;
            }
        }
        if (next == edges.size()) break;
        used[next] = true;
        current = edges[next].end;
        if (current == ring.front()) break;
        ring.push_back(current);
    }
    if (ring.size() < 3) {
        ReportInternalError(geometry_errors::kShortRing);
        return {};
    }
    return MakeRing(std::move(ring));
}

namespace {

// The edges P1->P2, ..., Pn->P1 of a ring.
std::vector<Segment> RingEdges(const Ring& ring) {
    const std::vector<Point>& v = ring.points;
    std::vector<Segment> edges;
    for (size_t i = 0; i < v.size(); ++i) edges.push_back({v[i], v[(i + 1) % v.size()]});
    return edges;
}

struct ClipPiece {
    Segment edge;
    int16_t tag = 0;   // kFromFirst polygon, kFromSecond line
    int16_t side = 0;  // -1, 0, +1 against the lengthened line
    bool kept = false;
};

}  // namespace

namespace {

using WideCross = __int128;

struct WideVector {
    WideCross x = 0, y = 0;
};

WideVector VectorOf(const Point& from, const Point& to) {
    return {WideCross(to.x) - from.x, WideCross(to.y) - from.y};
}

WideCross CrossOf(const WideVector& a, const WideVector& b) {
    return a.x * b.y - a.y * b.x;
}

// Whether the direction d leaves a point strictly to the left of a path that comes into it
// from direction `back` (pointing back along the path) and goes on along `ahead`: inside the
// angle turned counter-clockwise from `ahead` to `back`.
bool LeavesLeftOfPath(const WideVector& back, const WideVector& ahead, const WideVector& d) {
    const WideCross turn = CrossOf(ahead, back);
    if (turn > 0) return CrossOf(ahead, d) > 0 && CrossOf(d, back) > 0;
    if (turn == 0 && ahead.x * back.x + ahead.y * back.y < 0) return CrossOf(ahead, d) > 0;
    // A reflex angle on the left: everything but the closed angle on the right.
    return !(CrossOf(back, d) >= 0 && CrossOf(d, ahead) >= 0);
}

}  // namespace

int16_t CutBoundaryPieceSide(const Segment& piece, const Segment& line,
                             const std::vector<Segment>& linePieces, int16_t orientation) {
    const WideCross lx = WideCross(line.end.x) - line.start.x;
    const WideCross ly = WideCross(line.end.y) - line.start.y;
    const Segment* into = nullptr;
    const Segment* outOf = nullptr;
    bool endOnPath = false;
    for (const Segment& l : linePieces) {
        if ((l.start == piece.start && l.end == piece.end) ||
            (l.start == piece.end && l.end == piece.start)) {
            const WideCross along = (WideCross(piece.end.x) - piece.start.x) * lx +
                                    (WideCross(piece.end.y) - piece.start.y) * ly;
            return static_cast<int16_t>(along > 0 ? orientation : -orientation);
        }
        if (l.end == piece.start) into = &l;
        if (l.start == piece.start) outOf = &l;
        if (l.start == piece.end || l.end == piece.end) endOnPath = true;
    }
    const bool startOnPath = into != nullptr || outOf != nullptr;
    // A point off the routed line keeps its side of the line: the routing moves no point
    // of the boundary across the line.
    if (!startOnPath) {
        const int16_t side = static_cast<int16_t>(QorAnaccw64(line.start, line.end, piece.start));
        if (side != 0) return side;
    }
    if (!endOnPath) {
        const int16_t side = static_cast<int16_t>(QorAnaccw64(line.start, line.end, piece.end));
        if (side != 0) return side;
    }
    if (startOnPath) {
        // The line's own direction stands for a missing neighbour at an end of it.
        const WideVector back =
            into != nullptr ? VectorOf(piece.start, into->start) : WideVector{-lx, -ly};
        const WideVector ahead =
            outOf != nullptr ? VectorOf(piece.start, outOf->end) : WideVector{lx, ly};
        return LeavesLeftOfPath(back, ahead, VectorOf(piece.start, piece.end)) ? kLeftSide
                                                                               : kRightSide;
    }
    const WideVector l{lx, ly};
    const WideCross twice =
        CrossOf(l, VectorOf(line.start, piece.start)) + CrossOf(l, VectorOf(line.start, piece.end));
    return twice >= 0 ? kLeftSide : kRightSide;
}

Ring ClippedByLine(const Ring& polygon, const Segment& line, int16_t side,
                   const BooleanOptions& options) {
    if (side == 0) ReportInternalError(geometry_errors::kClipSideZero);
    if (line.start == line.end) return {};  // a point defines no half-plane
    std::vector<Segment> edges = RingEdges(polygon);
    if (edges.empty()) return {};
    const int32_t n = static_cast<int32_t>(edges.size());
    // Lengthened past the polygon's box, so a polygon point on the line tests 0.
    const Box& box = polygon.box;
    const Segment cut = ExtendSegmentBeyondBox(line, box.xMin, box.yMin, box.xMax, box.yMax);
    edges.push_back(cut);

    std::vector<Segment> split;
    std::vector<int16_t> tags;
    SplitEdgesAtIntersections(edges, n, 1, options.tolerant, split, tags);
    auto sideOf = [&cut](const Point& p) {
        return static_cast<int16_t>(QorAnaccw64(cut.start, cut.end, p));
    };

    std::vector<ClipPiece> pieces;
    bool cutsInterior = false;
    for (size_t i = 0; i < split.size(); ++i) {
        pieces.push_back({split[i], tags[i], 0, false});
        if (tags[i] == kFromSecond && PointIn(SegmentMidpoint(split[i]), polygon) == 1)
            cutsInterior = true;
    }

    if (!cutsInterior) {
        for (const ClipPiece& piece : pieces) {
            if (piece.tag == kFromFirst && sideOf(SegmentMidpoint(piece.edge)) == side)
                return polygon;
        }
        return {};
    }

    for (ClipPiece& piece : pieces) {
        if (piece.tag == kFromFirst) {
            piece.kept = true;
        } else if (piece.tag == kFromSecond) {
            piece.kept = PointIn(SegmentMidpoint(piece.edge), polygon) == 1;
        } else {
            ReportInternalError(geometry_errors::kClipBadPieceTag);
        }
    }
    // The inside line pieces close the part on the left in the line's own direction and
    // the part on the right reversed.
    const size_t splitCount = pieces.size();
    for (size_t i = 0; i < splitCount; ++i) {
        ClipPiece& piece = pieces[i];
        if (!piece.kept || piece.tag != kFromSecond) continue;
        piece.side = kLeftSide;
        pieces.push_back({{piece.edge.end, piece.edge.start}, kFromSecond, kRightSide, true});
    }
    std::vector<Segment> linePieces;
    for (size_t i = 0; i < split.size(); ++i)
        if (tags[i] == kFromSecond) linePieces.push_back(split[i]);
    const int16_t orientation = Area(polygon) >= 0 ? 1 : -1;
    for (ClipPiece& piece : pieces)
        if (piece.tag == kFromFirst)
            piece.side = CutBoundaryPieceSide(piece.edge, cut, linePieces, orientation);
    std::vector<Segment> selected;
    for (const ClipPiece& piece : pieces)
        if (piece.kept && piece.side == side) selected.push_back(piece.edge);
    return ChainedRing(selected);
}

Ring ClipToSegmentStrip(const Segment& segment, const Ring& polygon,
                        const BooleanOptions& options) {
    if (segment.start == segment.end) return {};  // a strip of no width
    const Point m{static_cast<int32_t>((int64_t(segment.start.x) + segment.end.x) / 2),
                  static_cast<int32_t>((int64_t(segment.start.y) + segment.end.y) / 2)};
    const Segment l1 = PerpendicularAt(segment.start, segment);
    const Ring r1 =
        ClippedByLine(polygon, l1, static_cast<int16_t>(QorAnaccw64(l1.start, l1.end, m)), options);
    if (r1.empty()) return {};
    const Segment l2 = PerpendicularAt(segment.end, segment);
    return ClippedByLine(r1, l2, static_cast<int16_t>(QorAnaccw64(l2.start, l2.end, m)), options);
}

}  // namespace geometry
