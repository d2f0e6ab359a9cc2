#include "geometry/outlines.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "core/numbers.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace geometry {

namespace {

// A segment regardless of its direction.
std::pair<uint64_t, uint64_t> UndirectedKey(const Segment& s) {
    const uint64_t a = PointKey(s.start), b = PointKey(s.end);
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
        return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

std::vector<Segment> WithoutRepeats(const std::vector<Segment>& list) {
    std::unordered_set<std::pair<uint64_t, uint64_t>, PairHash> seen;
    std::vector<Segment> result;
    for (const Segment& s : list)
        if (seen.insert(UndirectedKey(s)).second) result.push_back(s);
    return result;
}

// Segments lying over one another on one line are cut at each other's end points, so that
// overlapping walls (a long wall over two short ones) become the same pieces, which are then
// traced once; otherwise the trace would close a ring of no area along the line and take the
// overlapped side of the outline with it. Segments that only meet at a point stay whole.
std::vector<Segment> SplitCollinearOverlaps(const std::vector<Segment>& list) {
    // Only segments on one grid line (or, for oblique ones, among the oblique) can overlap:
    // compare within those groups.
    auto group = [](const Segment& s) -> uint64_t {
        if (s.start.y == s.end.y) return (uint64_t(1) << 32) | uint32_t(s.start.y);
        if (s.start.x == s.end.x) return (uint64_t(2) << 32) | uint32_t(s.start.x);
        return 0;
    };
    std::unordered_map<uint64_t, std::vector<size_t>> groups;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].start != list[i].end) groups[group(list[i])].push_back(i);

    std::vector<Segment> result;
    for (size_t i = 0; i < list.size(); ++i) {
        const Segment& s = list[i];
        std::vector<Point> cuts;
        if (s.start != s.end) {
            for (size_t j : groups[group(s)]) {
                const Segment& t = list[j];
                if (j == i || QorAnaIntersect0(s, t) != 2) continue;
                for (const Point& p : {t.start, t.end})
                    if (p != s.start && p != s.end && QorAnaOnLine(s, p) != 0 &&
                        std::find(cuts.begin(), cuts.end(), p) == cuts.end())
                        cuts.push_back(p);
            }
        }
        // Nearest to the start first.
        auto distance = [&s](const Point& p) {
            return std::llabs(int64_t(p.x) - s.start.x) + std::llabs(int64_t(p.y) - s.start.y);
        };
        std::sort(cuts.begin(), cuts.end(),
                  [&](const Point& a, const Point& b) { return distance(a) < distance(b); });
        Point from = s.start;
        for (const Point& p : cuts) {
            result.push_back({from, p});
            from = p;
        }
        result.push_back({from, s.end});
    }
    return result;
}

// Whether the points lie on one straight line (exact integer test).
bool AllOnOneLine(const std::vector<Point>& points) {
    const Point& a = points.front();
    const auto other =
        std::find_if(points.begin(), points.end(), [&a](const Point& p) { return p != a; });
    if (other == points.end()) return true;
    const Point& b = *other;
    return std::all_of(points.begin(), points.end(), [&](const Point& c) {
        const __int128 cross = __int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) -
                               __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
        return cross == 0;
    });
}

bool AlongGridLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return x1 == x2 || y1 == y2;
}

constexpr size_t kNone = static_cast<size_t>(-1);

// One trace from the start point. Returns the ring's points with the list positions of the
// segments that formed it, or reports the segment to drop when the trace cannot close a ring.
struct TraceResult {
    std::vector<Point> ring;
    std::vector<size_t> ringSegments;
    size_t drop = kNone;  // segment to leave out before tracing again
    bool stop = false;    // nothing can be traced any more
};

TraceResult TraceOnce(const std::vector<Segment>& list) {
    TraceResult out;
    Point start = list.front().start;
    for (const Segment& s : list) {
        for (const Point& p : {s.start, s.end})
            if (p.x < start.x || (p.x == start.x && p.y < start.y)) start = p;
    }
    std::vector<Point> trace{start};
    std::vector<size_t> via{kNone};
    std::unordered_map<uint64_t, size_t> position{{PointKey(start), 0}};
    std::vector<bool> used(list.size(), false);
    // Segments by end point, each list in list order (ties go to the earlier segment).
    std::unordered_map<uint64_t, std::vector<size_t>> atNode;
    for (size_t i = 0; i < list.size(); ++i) {
        atNode[PointKey(list[i].start)].push_back(i);
        if (list[i].end != list[i].start) atNode[PointKey(list[i].end)].push_back(i);
    }
    Point current = start;
    // The first step behaves as if arriving from the -x direction.
    double backX = start.x - 1000.0, backY = start.y;

    // Every step uses up one segment, so the trace ends within the list.
    for (;;) {
        const double b = VectorAngle(current.x, current.y, backX, backY);
        size_t chosen = kNone;
        double best = 0;
        Point target{};
        for (size_t i : atNode[PointKey(current)]) {
            if (used[i]) continue;
            const Segment& s = list[i];
            Point t;
            if (s.start == current) {
                t = s.end;
            } else if (s.end == current) {
                t = s.start;
            } else {
                continue;
            }
            if (t == current) {
                // A segment of zero length returns to where it starts: it has no direction.
                ReportInternalError(geometry_errors::kTraceReturnedAtOnce);
                out.drop = i;
                return out;
            }
            double measure = SegmentAngle(current, t);
            if (measure < b) measure += kTwoPi;
            // Smallest counter-clockwise angle from the way back: the rightmost turn.
            if (chosen == kNone || measure < best) {
                chosen = i;
                best = measure;
                target = t;
            }
        }
        if (chosen == kNone) {
            // A dead end cannot follow pruning; leave out the segment that led here.
            NoOpHook(hook_markers::kUnexpected);
            out.drop = via.back();
            out.stop = out.drop == kNone;
            return out;
        }
        used[chosen] = true;
        const auto seen = position.find(PointKey(target));
        if (seen != position.end()) {
            const size_t i = seen->second;
            if (trace.size() - i < 3) {
                // Back to a point one step behind: no ring encloses anything here.
                ReportInternalError(geometry_errors::kTraceReturnedAtOnce);
                out.drop = chosen;
                return out;
            }
            out.ring.assign(trace.begin() + i, trace.end());
            out.ringSegments.assign(via.begin() + i + 1, via.end());
            out.ringSegments.push_back(chosen);
            return out;
        }
        position.emplace(PointKey(target), trace.size());
        trace.push_back(target);
        via.push_back(chosen);
        backX = current.x;
        backY = current.y;
        current = target;
    }
}

}  // namespace

std::function<void(int32_t)>& HookObserver() {
    static std::function<void(int32_t)> observer;
    return observer;
}

void NoOpHook(int32_t marker) {
    auto& observer = HookObserver();
    if (observer) observer(marker);
}

void NoOpHook(std::string_view) {}

void AppendSingleSpaced(std::string& out, float value) {
    out += ' ';
    core::AppendUpToDecimalsInFull(out, value, 7);
    out += ' ';
}

std::string FormatSingleSpaced(float value) {
    std::string text;
    AppendSingleSpaced(text, value);
    return text;
}

std::vector<Segment> SplitWallAtNodes(const NodeMarks& marks, int32_t x1, int32_t y1, int32_t x2,
                                      int32_t y2, int16_t oblique) {
    std::vector<Segment> pieces;
    if (x1 == x2 && y1 == y2) return pieces;  // a wall of no length bounds nothing
    if (!AlongGridLine(x1, y1, x2, y2)) {
        if (oblique != 0) pieces.push_back({{x1, y1}, {x2, y2}});
        return pieces;
    }
    // Cut from the smaller index up, whichever way round the wall is stored.
    if (x1 > x2 || y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const bool alongX = y1 == y2;
    Point from{x1, y1};
    const int32_t first = alongX ? x1 : y1, last = alongX ? x2 : y2;
    for (int32_t k = first + 1; k <= last - 1; ++k) {
        const Point node = alongX ? Point{k, y1} : Point{x1, k};
        if (marks(node.x, node.y) != 0) {
            pieces.push_back({from, node});
            from = node;
        }
    }
    pieces.push_back({from, {x2, y2}});
    return pieces;
}

std::vector<Segment> PruneDanglingSegments(const std::vector<Segment>& list) {
    std::unordered_map<uint64_t, int32_t> degree;
    for (const Segment& s : list) {
        ++degree[PointKey(s.start)];
        ++degree[PointKey(s.end)];
    }
    std::vector<bool> removed(list.size(), false);
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < list.size(); ++i) {
            if (removed[i]) continue;
            int32_t& a = degree[PointKey(list[i].start)];
            int32_t& b = degree[PointKey(list[i].end)];
            if (a == 1 || b == 1) {
                removed[i] = true;
                --a;
                --b;
                again = true;
            }
        }
    }
    std::vector<Segment> kept;
    for (size_t i = 0; i < list.size(); ++i)
        if (!removed[i] && degree[PointKey(list[i].start)] > 1 && degree[PointKey(list[i].end)] > 1)
            kept.push_back(list[i]);
    return kept;
}

Region TraceContourRegion(std::vector<Segment>& list, const GridPlacer& place) {
    std::vector<Ring> rings;
    list = WithoutRepeats(SplitCollinearOverlaps(list));
    // Each round takes a ring's segments or drops one segment, so the rounds end.
    for (;;) {
        list = PruneDanglingSegments(list);
        if (list.empty()) break;
        const TraceResult trace = TraceOnce(list);
        if (trace.stop) break;
        if (trace.ring.empty()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(trace.drop));
            continue;
        }
        std::vector<Point> points = trace.ring;
        if (place)
            for (Point& p : points) p = place(p);
        // Placed, the ring is simplified and takes the box of the vertices it keeps.
        const Ring ring = place ? MakeRing(Simplified(MakeRing(points)).points) : MakeRing(points);
        const bool enclosesNothing = AllOnOneLine(points);
        if (enclosesNothing) {
            // All on one line: it encloses nothing and is no outline. Its segments still
            // go, so the tracing moves on.
            NoOpHook(hook_markers::kUnexpected);
        } else {
            rings.push_back(ring);
        }

        // What the ring encloses goes with it: segments with an end inside, and segments
        // running across the inside from one point of the ring to another (loops of those
        // lie inside the ring and are no outline). A segment's middle is a point of the ring
        // at twice its size.
        std::vector<bool> gone(list.size(), false);
        for (size_t i : trace.ringSegments) gone[i] = true;
        auto units = [&place](const Point& g) { return place ? place(g) : g; };
        std::vector<Point> twice = points;
        for (Point& p : twice) p = {2 * p.x, 2 * p.y};
        const Ring doubled = enclosesNothing ? Ring{} : MakeRing(std::move(twice));
        auto enclosed = [&](const Segment& s) {
            const Point a = units(s.start), b = units(s.end);
            const int16_t at = PointIn(a, ring), bt = PointIn(b, ring);
            if (at == 1 || bt == 1) return true;
            return !enclosesNothing && at == 0 && bt == 0 &&
                   PointIn({a.x + b.x, a.y + b.y}, doubled) == 1;
        };
        std::vector<Segment> rest;
        for (size_t i = 0; i < list.size(); ++i)
            if (!gone[i] && !enclosed(list[i])) rest.push_back(list[i]);
        list = std::move(rest);
    }
    return MakeRegion(std::move(rings));
}

}  // namespace geometry
