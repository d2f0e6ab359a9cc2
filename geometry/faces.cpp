#include "geometry/faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

#include "geometry/lines.h"
#include "geometry/outlines.h"
#include "geometry/point_tests.h"
#include "geometry/internal.h"
#include "geometry/region.h"

namespace geometry {

namespace {

// Where two segments of grid indices meet, when they meet at one point: whether that point
// is a grid point, and the point when it is.
struct SegmentMeeting {
    bool meets = false;
    bool node = false;
    Point point{};
};

SegmentMeeting MeetingOf(const Segment& a, const Segment& b) {
    const int64_t rx = int64_t(a.end.x) - a.start.x, ry = int64_t(a.end.y) - a.start.y;
    const int64_t sx = int64_t(b.end.x) - b.start.x, sy = int64_t(b.end.y) - b.start.y;
    int64_t den = rx * sy - ry * sx;
    if (den == 0) return {};  // parallel, or on one line: no single point
    const int64_t qx = int64_t(b.start.x) - a.start.x, qy = int64_t(b.start.y) - a.start.y;
    int64_t t = qx * sy - qy * sx;  // along a, over den
    int64_t u = qx * ry - qy * rx;  // along b, over den
    if (den < 0) {
        den = -den;
        t = -t;
        u = -u;
    }
    if (t < 0 || t > den || u < 0 || u > den) return {};
    const int64_t nx = int64_t(a.start.x) * den + rx * t;
    const int64_t ny = int64_t(a.start.y) * den + ry * t;
    SegmentMeeting m;
    m.meets = true;
    m.node = nx % den == 0 && ny % den == 0;
    if (m.node) m.point = {static_cast<int32_t>(nx / den), static_cast<int32_t>(ny / den)};
    return m;
}

// The network point (grid indices times `scale`) nearest to where the lines of two segments of
// grid indices meet, halves rounded up; worked exactly, so it is the same point whichever
// segment comes first. The lines must meet (not parallel).
Point NearestNetworkPoint(const Segment& a, const Segment& b, int32_t scale) {
    const int64_t rx = int64_t(a.end.x) - a.start.x, ry = int64_t(a.end.y) - a.start.y;
    const int64_t sx = int64_t(b.end.x) - b.start.x, sy = int64_t(b.end.y) - b.start.y;
    int64_t den = rx * sy - ry * sx;
    const int64_t qx = int64_t(b.start.x) - a.start.x, qy = int64_t(b.start.y) - a.start.y;
    int64_t t = qx * sy - qy * sx;
    if (den < 0) {
        den = -den;
        t = -t;
    }
    auto nearest = [den](int64_t numerator) {  // numerator / den rounded, halves up
        const int64_t twice = 2 * numerator + den, d = 2 * den;
        int64_t q = twice / d;
        if (twice % d != 0 && twice < 0) --q;
        return static_cast<int32_t>(q);
    };
    return {nearest((int64_t(a.start.x) * den + rx * t) * scale),
            nearest((int64_t(a.start.y) * den + ry * t) * scale)};
}

// A segment's ends, the smaller (X, then Y) first.
std::tuple<int32_t, int32_t, int32_t, int32_t> EndsKey(const Segment& s) {
    const bool turned = s.end.x < s.start.x || (s.end.x == s.start.x && s.end.y < s.start.y);
    const Point& a = turned ? s.end : s.start;
    const Point& b = turned ? s.start : s.end;
    return {a.x, a.y, b.x, b.y};
}

// The crossing at `at` of two segments, the one whose ends come first (EndsKey) first.
NetworkCrossing OrderedCrossing(const Point& at, const Segment& a, const Segment& b) {
    return EndsKey(b) < EndsKey(a) ? NetworkCrossing{at, b, a} : NetworkCrossing{at, a, b};
}

// The order in which crossings at one point stand for it: a pair with a member along a grid
// line first (the floor division keeps that one straight through the point), then by ends.
auto CrossingKey(const NetworkCrossing& c) {
    auto alongGrid = [](const Segment& s) { return s.start.x == s.end.x || s.start.y == s.end.y; };
    const int along = int(alongGrid(c.first)) + int(alongGrid(c.second));
    return std::tuple{-along, EndsKey(c.first), EndsKey(c.second)};
}

// Whether two segments of grid indices lie on one straight line.
bool OnOneLine(const Segment& a, const Segment& b) {
    const int64_t rx = int64_t(a.end.x) - a.start.x, ry = int64_t(a.end.y) - a.start.y;
    auto off = [&](const Point& p) {
        return rx * (int64_t(p.y) - a.start.y) - ry * (int64_t(p.x) - a.start.x);
    };
    return off(b.start) == 0 && off(b.end) == 0;
}

// Whether p lies on the segment s, off its ends.
bool StrictlyInside(const Segment& s, const Point& p) {
    if (p == s.start || p == s.end || !OnOneLine(s, {s.start, p})) return false;
    const int64_t rx = int64_t(s.end.x) - s.start.x, ry = int64_t(s.end.y) - s.start.y;
    const int64_t t = rx * (int64_t(p.x) - s.start.x) + ry * (int64_t(p.y) - s.start.y);
    return t > 0 && t < rx * rx + ry * ry;
}

// The directed edges whose faces are traced: every segment both ways but those of the outer
// contours, which go once, counter-clockwise.
std::vector<Segment> DirectedEdges(std::vector<Segment> w) {
    // Outer contours of the network, in grid indices.
    std::vector<Segment> copy = w;
    const Region contours = TraceContourRegion(copy);
    std::vector<bool> contour(w.size(), false);
    // The first segment of W for each pair of end points, either way round.
    auto pairKey = [](const Point& p, const Point& q) {
        const uint64_t a = PointKey(p), b = PointKey(q);
        return a < b ? std::pair{a, b} : std::pair{b, a};
    };
    struct PairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
            return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    std::unordered_map<std::pair<uint64_t, uint64_t>, size_t, PairHash> firstSegment;
    for (size_t i = 0; i < w.size(); ++i) firstSegment.emplace(pairKey(w[i].start, w[i].end), i);
    for (const Ring& ring : contours.rings) {
        const std::vector<Point>& v = ring.points;
        for (size_t k = 0; k < v.size(); ++k) {
            const Point p = v[k], q = v[(k + 1) % v.size()];
            const auto it = firstSegment.find(pairKey(p, q));
            const size_t found = it == firstSegment.end() ? w.size() : it->second;
            if (found == w.size()) {
                NoOpHook(hook_markers::kContourEdgeWithoutSegment);
                continue;
            }
            w[found] = {p, q};
            contour[found] = true;
        }
    }

    // Contour segments bound one face; every other segment bounds one on each side.
    std::vector<Segment> edges;
    for (size_t i = 0; i < w.size(); ++i) {
        edges.push_back(w[i]);
        if (!contour[i]) edges.push_back({w[i].end, w[i].start});
    }
    return edges;
}

}  // namespace

std::vector<Ring> NetworkFaceRings(const NetworkSegments& network) {
    return TraceFaceRings(DirectedEdges(PruneDanglingSegments(network.segments)));
}

std::vector<Ring> TraceFaceRings(const std::vector<Segment>& edges) {
    const size_t count = edges.size();
    std::vector<bool> consumed(count, false);
    // An edge of no length has no direction: it takes no part.
    for (size_t i = 0; i < count; ++i) consumed[i] = edges[i].start == edges[i].end;
    std::unordered_map<uint64_t, std::vector<size_t>> byStart;
    for (size_t i = 0; i < count; ++i)
        if (!consumed[i]) byStart[PointKey(edges[i].start)].push_back(i);

    std::vector<Ring> rings;
    std::vector<bool> marked(count, false);
    for (size_t first = 0; first < count; ++first) {
        // A walk that closes on a loop further on leaves its first edge for another walk
        // from it; each such walk consumes edges, so the repeats end.
        while (!consumed[first]) {
            std::fill(marked.begin(), marked.end(), false);
            marked[first] = true;
            std::vector<size_t> path{first};
            bool progress = false;
            // Every step marks an edge of this walk, so a walk holds at most all edges.
            for (;;) {
                const Segment& current = edges[path.back()];
                const Point e = current.end, b = current.start;
                const double back = SegmentAngle(e, b);
                size_t chosen = count, fallback = count;
                double best = 0;
                const auto it = byStart.find(PointKey(e));
                if (it != byStart.end()) {
                    for (size_t i : it->second) {
                        if (consumed[i] || marked[i]) continue;
                        if (edges[i].end == b) {
                            if (fallback == count) fallback = i;
                            continue;
                        }
                        double measure = SegmentAngle(edges[i].start, edges[i].end);
                        if (measure < back) measure += kTwoPi;
                        // Largest counter-clockwise angle from the way back: the leftmost turn.
                        if (chosen == count || measure > best) {
                            chosen = i;
                            best = measure;
                        }
                    }
                }
                if (chosen == count) chosen = fallback;
                if (chosen == count) {
                    // Members crossing without a shared node: no face closes here.
                    NoOpHook(hook_markers::kFaceDeadEnd);
                    break;
                }
                marked[chosen] = true;
                path.push_back(chosen);
                size_t l = path.size();
                for (size_t k = 0; k + 1 < path.size(); ++k) {
                    if (edges[path[k]].start == edges[chosen].end) {
                        l = k;
                        break;
                    }
                }
                if (l == path.size()) continue;
                for (size_t k = l; k < path.size(); ++k) consumed[path[k]] = true;
                progress = true;
                if (l + 2 != path.size()) {
                    std::vector<Point> points;
                    for (size_t k = l; k < path.size(); ++k) points.push_back(edges[path[k]].start);
                    rings.push_back(MakeRing(std::move(points)));
                }
                break;
            }
            if (!progress) break;
        }
    }
    return rings;
}

std::vector<char> detail::NestedRings(const std::vector<Ring>& rings) {
    std::vector<char> nested(rings.size(), 0);
    for (size_t i = 0; i < rings.size(); ++i) {
        // The first point of the ring as walked: Pn.
        if (rings[i].empty()) continue;
        const Point p = rings[i].points.back();
        for (size_t j = 0; j < rings.size() && !nested[i]; ++j)
            if (j != i && PointIn(p, rings[j]) == 1) nested[i] = 1;
    }
    return nested;
}

void DropNestedRings(std::vector<Ring>& rings) {
    const std::vector<char> nested = detail::NestedRings(rings);
    std::vector<Ring> kept;
    for (size_t i = 0; i < rings.size(); ++i)
        if (!nested[i]) kept.push_back(std::move(rings[i]));
    rings = std::move(kept);
}

detail::RingGrouping detail::GroupRings(const std::vector<Ring>& rings) {
    RingGrouping grouping;
    std::vector<size_t> outer, holes;
    std::vector<double> outerArea;
    for (size_t i = 0; i < rings.size(); ++i) {
        const double area = Area(rings[i]);
        if (area > 0) {
            outer.push_back(i);
            outerArea.push_back(area);
        } else if (area < 0) {
            holes.push_back(i);
        } else {
            grouping.zeroArea.push_back(i);
        }
    }
    for (const size_t ring : outer) grouping.regions.push_back({ring});
    for (const size_t hole : holes) {
        // The hole lies in the smallest outer ring it has a vertex inside and none outside:
        // a hole pinched to its region's outline at a vertex has that vertex on the ring, and
        // a test of it alone found no ring.
        size_t owner = 0;
        bool found = false;
        for (size_t k = 0; k < outer.size(); ++k) {
            bool inside = false, outside = false;
            for (const Point& c : rings[hole].points) {
                const int16_t at = PointIn(c, rings[outer[k]]);
                inside = inside || at == 1;
                outside = outside || at == -1;
            }
            if (!inside || outside) continue;
            if (!found || std::fabs(outerArea[k]) < std::fabs(outerArea[owner])) {
                owner = k;
                found = true;
            }
        }
        if (found) {
            grouping.regions[owner].push_back(hole);
        } else {
            grouping.unplaced.push_back(hole);
        }
    }
    return grouping;
}

std::vector<Region> GroupRingsIntoRegions(std::vector<Ring> rings) {
    const detail::RingGrouping grouping = detail::GroupRings(rings);
    // Faces are traced from one planar network: every inner ring lies in a face.
    for (size_t k = 0; k < grouping.unplaced.size(); ++k)
        ReportInternalError(geometry_errors::kRingInNoRegion);
    std::vector<Region> regions;
    regions.reserve(grouping.regions.size());
    for (const std::vector<size_t>& members : grouping.regions) {
        std::vector<Ring> group;
        group.reserve(members.size());
        for (const size_t k : members) group.push_back(std::move(rings[k]));
        regions.push_back(MakeRegion(std::move(group)));
    }
    return regions;
}

void NodeNetworkCrossings(NetworkSegments& network) {
    const std::vector<Segment>& w = network.segments;
    const size_t n = w.size();
    auto oblique = [](const Segment& s) { return s.start.x != s.end.x && s.start.y != s.end.y; };
    // Crossings between grid points call for the finer network.
    bool between = false;
    for (size_t i = 0; i < n && !between; ++i) {
        for (size_t j = i + 1; j < n && !between; ++j) {
            const SegmentMeeting m = MeetingOf(w[i], w[j]);
            between = m.meets && !m.node;
        }
    }
    const int32_t scale = between ? kNetworkFineScale : 1;
    auto up = [scale](const Point& p) { return Point{p.x * scale, p.y * scale}; };
    // The points inside each segment (network units) where another one meets it.
    std::vector<std::vector<Point>> cuts(n);
    std::vector<NetworkCrossing> crossings;
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (OnOneLine(w[i], w[j])) {
                // A member on another's line: each is cut at the other's ends inside it, so
                // the stretch they share is one piece of each (grid-line members are mostly
                // cut there already, at every member end; not where one of them is a dummy
                // roof beam cut where its joist span changes).
                for (const auto& [k, other] : {std::pair{i, j}, std::pair{j, i}})
                    for (const Point& p : {w[other].start, w[other].end})
                        if (StrictlyInside(w[k], p)) cuts[k].push_back(up(p));
                continue;
            }
            const SegmentMeeting m = MeetingOf(w[i], w[j]);
            if (!m.meets) continue;
            if (m.node) {
                for (size_t k : {i, j})
                    if (m.point != w[k].start && m.point != w[k].end)
                        cuts[k].push_back(up(m.point));
                continue;
            }
            const Point at = NearestNetworkPoint(w[i], w[j], scale);
            for (size_t k : {i, j})
                if (at != up(w[k].start) && at != up(w[k].end)) cuts[k].push_back(at);
            // Where more than two members cross at one point, the pair that stands for it is
            // the first by CrossingKey, not the first the list gives.
            NetworkCrossing crossing = OrderedCrossing(at, w[i], w[j]);
            const auto listed =
                std::find_if(crossings.begin(), crossings.end(),
                             [&at](const NetworkCrossing& c) { return c.at == at; });
            if (listed == crossings.end()) {
                crossings.push_back(crossing);
            } else if (CrossingKey(crossing) < CrossingKey(*listed)) {
                *listed = crossing;
            }
        }
    }
    NetworkSegments out;
    std::vector<bool> obliquePiece;
    for (size_t i = 0; i < n; ++i) {
        const Segment s{up(w[i].start), up(w[i].end)};
        std::vector<Point>& at = cuts[i];
        // Along the segment from its start; every cut lies on it.
        auto along = [&s](const Point& p) {
            return std::abs(int64_t(p.x) - s.start.x) + std::abs(int64_t(p.y) - s.start.y);
        };
        std::sort(at.begin(), at.end(),
                  [&along](const Point& a, const Point& b) { return along(a) < along(b); });
        at.erase(std::unique(at.begin(), at.end()), at.end());
        Point from = s.start;
        for (const Point& p : at) {
            out.segments.push_back({from, p});
            out.sources.push_back(network.sources[i]);
            obliquePiece.push_back(oblique(w[i]));
            from = p;
        }
        out.segments.push_back({from, s.end});
        out.sources.push_back(network.sources[i]);
        obliquePiece.push_back(oblique(w[i]));
    }
    // A stretch two members share is kept once. Of oblique members the first keeps it; of
    // grid-line members the last, the one the floor division's support matrix holds there
    // (it is filled in the order of the list: design beams in table order, then sills and
    // dummy roof beams), so that the stretch has the carrier the grid cells give it.
    std::vector<bool> repeated(out.segments.size(), false);
    for (size_t i = 0; i < out.segments.size(); ++i) {
        const Segment& a = out.segments[i];
        for (size_t j = i + 1; j < out.segments.size() && !repeated[i]; ++j) {
            const Segment& b = out.segments[j];
            if (repeated[j] || !(b == a || (b.start == a.end && b.end == a.start))) continue;
            repeated[obliquePiece[i] ? j : i] = true;
        }
    }
    NetworkSegments kept;
    kept.scale = scale;
    kept.crossings = std::move(crossings);
    for (size_t i = 0; i < out.segments.size(); ++i) {
        if (repeated[i]) continue;
        kept.segments.push_back(out.segments[i]);
        kept.sources.push_back(out.sources[i]);
    }
    network = std::move(kept);
}

}  // namespace geometry
