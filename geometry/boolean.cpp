#include "geometry/boolean.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

#include "core/fatal_error.h"
#include "geometry/arithmetic.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/polygon_set.h"

namespace geometry {

namespace {

// Marks of pieces during classification.
constexpr int16_t kUndecided = 0;
constexpr int16_t kOutside = 1;
constexpr int16_t kInside = 2;
constexpr int16_t kDropped = -1;

// ---- splitting -------------------------------------------------------------------------

// Whether the boxes of two segments, widened by `slack` units, are apart: such segments
// have no common point (nor one within the tolerance), so the exact tests can be skipped.
bool BoxesApart(const Segment& s, const Segment& t, int64_t slack) {
    return int64_t(std::max(s.start.x, s.end.x)) + slack < std::min(t.start.x, t.end.x) ||
           int64_t(std::max(t.start.x, t.end.x)) + slack < std::min(s.start.x, s.end.x) ||
           int64_t(std::max(s.start.y, s.end.y)) + slack < std::min(t.start.y, t.end.y) ||
           int64_t(std::max(t.start.y, t.end.y)) + slack < std::min(s.start.y, s.end.y);
}

// The common points of edges i and t that cut them (0 to 4 points).
std::vector<Point> CommonPoints(const Segment& ei, const Segment& et, bool tolerant) {
    if (BoxesApart(ei, et, tolerant ? kSplitTolerance / 1000 + 1 : 0)) return {};
    int32_t work = 0;
    const int32_t kind =
        tolerant ? QorAnaIntersect0D(ei, et, kSplitTolerance, work) : QorAnaIntersect0(ei, et);
    if (kind == 0) return {};
    if (kind == 1) {
        Point q;
        if (SegmentCrossingPoint(ei, et, q) == 0) return {};  // parallel lines: no point
        return {q};
    }
    // A collinear common piece: the ends of each edge that lie strictly inside the other,
    // compared on y for a vertical edge i, else on x.
    const bool useY = ei.start.x == ei.end.x;
    auto c = [useY](const Point& p) { return useY ? p.y : p.x; };
    auto strictlyInside = [&c](const Segment& s, const Point& p) {
        const int32_t lo = std::min(c(s.start), c(s.end)), hi = std::max(c(s.start), c(s.end));
        return lo < c(p) && c(p) < hi;
    };
    std::vector<Point> points;
    if (strictlyInside(ei, et.start)) points.push_back(et.start);
    if (strictlyInside(ei, et.end)) points.push_back(et.end);
    if (strictlyInside(et, ei.start)) points.push_back(ei.start);
    if (strictlyInside(et, ei.end)) points.push_back(ei.end);
    return points;
}

bool IsEnd(const Segment& s, const Point& p) {
    return p == s.start || p == s.end;
}

// Writes an edge cut at its split points, nearest to the (moving) start first.
void CutEdge(Segment edge, int16_t tag, std::vector<Point> splits, std::vector<Segment>& out,
             std::vector<int16_t>& outTags, std::vector<Point>& newPoints) {
    while (!splits.empty()) {
        // The first remaining point decides the axis the distances are measured on.
        const Point& f = splits.front();
        const bool useY =
            std::llabs(int64_t(f.x) - edge.start.x) < std::llabs(int64_t(f.y) - edge.start.y);
        auto measure = [&](const Point& q) {
            return useY ? std::llabs(int64_t(q.y) - edge.start.y)
                        : std::llabs(int64_t(q.x) - edge.start.x);
        };
        size_t best = 0;
        for (size_t k = 1; k < splits.size(); ++k)
            if (measure(splits[k]) < measure(splits[best])) best = k;
        const Point q = splits[best];
        if (std::find(newPoints.begin(), newPoints.end(), q) == newPoints.end())
            newPoints.push_back(q);
        out.push_back({edge.start, q});
        outTags.push_back(tag);
        edge.start = q;
        splits[best] = splits.back();
        splits.pop_back();
    }
    out.push_back(edge);
    outTags.push_back(tag);
}

// ---- boolean operations ----------------------------------------------------------------

// Appends the edges P1->P2, ..., Pn->P1 of a closed ring (reversed when asked).
void AddRingEdges(const PolygonHead& ring, bool reversed, std::vector<Segment>& edges) {
    Point p;
    if (BeginVertices(ring, p) != 0) return;  // skip the leading Pn
    Point p1;
    if (NextVertex(p1) != 0) return;
    Point previous = p1;
    Point current;
    while (NextVertex(current) == 0) {
        edges.push_back(reversed ? Segment{current, previous} : Segment{previous, current});
        if (current == p1) break;
        previous = current;
    }
}

std::vector<PolygonHead> Members(const PolygonHead& set) {
    std::vector<PolygonHead> members;
    PolygonHead m;
    for (int16_t r = BeginSet(set, m); r == 0 && m.First != -1; r = NextInSet(m))
        members.push_back(m);
    return members;
}

bool BoxesApart(const PolygonHead& a, const PolygonHead& b) {
    return a.XMax < b.XMin || b.XMax < a.XMin || a.YMax < b.YMin || b.YMax < a.YMin;
}

PolygonHead SetOfCopy(const PolygonHead& polygon) {
    PolygonHead copy;
    CopyPolygon(copy, polygon);
    if (copy.First == -1) return {};
    PolygonHead set = NewPolygonSet(copy);
    UpdateSetBounds(set);
    return set;
}

PolygonHead CopyOfSet(const PolygonHead& set) {
    PolygonHead copy;
    CopyPolygonSet(copy, set);
    return copy;
}

// Frees the work sets of one operation however it ends.
struct WorkSets {
    PolygonHead sets[4];
    ~WorkSets() {
        for (PolygonHead& s : sets)
            if (s.First != -1) FreePolygonSet(s);
    }
};

// The edge-classification method on the rings of both operands.
PolygonHead Classify(const std::vector<PolygonHead>& ringsA, const std::vector<PolygonHead>& ringsB,
                     int16_t mode) {
    std::vector<Segment> edges;
    for (const PolygonHead& r : ringsA) AddRingEdges(r, false, edges);
    const int32_t n = static_cast<int32_t>(edges.size());
    for (const PolygonHead& r : ringsB) AddRingEdges(r, mode == kBooleanDifference, edges);
    const int32_t m = static_cast<int32_t>(edges.size()) - n;

    std::vector<Segment> pieces;
    std::vector<int16_t> tags;
    SplitEdgesAtIntersections(2, edges, n, m, pieces, tags);

    // Rebuilt operands at ten times the scale, so that piece midpoints are exact integers.
    WorkSets work;
    PolygonHead& a1 = work.sets[0];
    PolygonHead& b1 = work.sets[1];
    PolygonHead& a10 = work.sets[2];
    PolygonHead& b10 = work.sets[3];
    std::vector<Segment> fromA, fromB;
    for (size_t i = 0; i < pieces.size(); ++i)
        (tags[i] == kFromFirst ? fromA : fromB).push_back(pieces[i]);
    a1 = ChainEdgesIntoPolygons(fromA);
    b1 = ChainEdgesIntoPolygons(fromB);
    ScalePolygonSet(a10, a1, 10);
    ScalePolygonSet(b10, b1, 10);
    FreePolygonSet(a1);
    FreePolygonSet(b1);

    // Shared edges: a piece met by its reverse bounds both sides alike and goes; equal
    // pieces are kept once.
    std::vector<int16_t> marks(pieces.size(), kUndecided);
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Segment& pi = pieces[i];
            const Segment& pj = pieces[j];
            if (pi.start == pj.end && pi.end == pj.start) {
                marks[i] = marks[j] = kDropped;
            } else if (pi == pj) {
                if (mode == kBooleanDifference) {
                    marks[i] = tags[i] == kFromFirst ? kOutside : kDropped;
                    marks[j] = tags[j] == kFromFirst ? kOutside : kDropped;
                } else {
                    marks[i] = kOutside;
                    marks[j] = kInside;
                }
            }
        }
    }
    for (size_t i = 0; i < pieces.size();) {
        if (marks[i] == kDropped) {
            pieces[i] = pieces.back();
            marks[i] = marks.back();
            tags[i] = tags.back();
            pieces.pop_back();
            marks.pop_back();
            tags.pop_back();
        } else {
            ++i;
        }
    }

    for (size_t i = 0; i < pieces.size(); ++i) {
        if (marks[i] != kUndecided) continue;
        const Segment& s = pieces[i];
        const Point mid{CheckedLong(5 * (int64_t(s.start.x) + s.end.x)),
                        CheckedLong(5 * (int64_t(s.start.y) + s.end.y))};
        if (tags[i] == kFromSecond) {
            marks[i] = PointInPolygonSet(mid, a10) == 1 ? kInside : kOutside;
        } else if (tags[i] == kFromFirst) {
            marks[i] = PointInPolygonSet(mid, b10) == 1 ? kInside : kOutside;
        } else {
            core::ShowFatalError(geometry_errors::kBadPieceTag);
        }
    }

    std::vector<Segment> kept;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool keep = mode == kBooleanDifference
                              ? (marks[i] == kOutside && tags[i] == kFromFirst) ||
                                    (marks[i] == kInside && tags[i] == kFromSecond)
                              : marks[i] == mode;
        if (keep) kept.push_back(pieces[i]);
    }
    if (kept.size() > 2) return ChainEdgesIntoPolygons(kept);
    return {};
}

}  // namespace

void SplitEdgesAtIntersections(int16_t splitMode, const std::vector<Segment>& edges, int32_t n,
                               int32_t m, std::vector<Segment>& pieces, std::vector<int16_t>& tags,
                               int maxPasses) {
    const bool tolerant = pools().TolerantIntersection != 0;
    const size_t total =
        std::min<size_t>(edges.size(), size_t(std::max(0, n)) + size_t(std::max(0, m)));
    std::vector<Segment> current(edges.begin(), edges.begin() + total);
    std::vector<int16_t> currentTags(total, kFromSecond);
    std::fill_n(currentTags.begin(), std::min<size_t>(total, size_t(std::max(0, n))), kFromFirst);

    size_t outerEnd = total, innerBegin = 0;
    if (splitMode == 2) {
        outerEnd = std::min<size_t>(total, size_t(std::max(0, n)));
        innerBegin = outerEnd;
    }

    for (int pass = 1;; ++pass) {
        const size_t count = current.size();
        std::vector<std::vector<Point>> splits(count);
        for (size_t i = 0; i < outerEnd; ++i) {
            for (size_t t = innerBegin; t < count; ++t) {
                if (t == i) continue;
                for (const Point& q : CommonPoints(current[i], current[t], tolerant)) {
                    if (!IsEnd(current[i], q)) splits[i].push_back(q);
                    if (!IsEnd(current[t], q)) splits[t].push_back(q);
                }
            }
        }
        std::vector<Segment> written;
        std::vector<int16_t> writtenTags;
        std::vector<Point> newPoints;
        for (size_t k = 0; k < count; ++k) {
            std::vector<Point> distinct;
            for (const Point& q : splits[k])
                if (std::find(distinct.begin(), distinct.end(), q) == distinct.end())
                    distinct.push_back(q);
            CutEdge(current[k], currentTags[k], std::move(distinct), written, writtenTags,
                    newPoints);
        }
        if (newPoints.empty()) {
            pieces = std::move(written);
            tags = std::move(writtenTags);
            return;
        }
        // Rounded crossing points can lie on other pieces: cut those too.
        const size_t present = written.size();
        for (size_t k = 0; k < present; ++k) {
            for (const Point& q : newPoints) {
                if (IsEnd(written[k], q) || PointOnSegment(written[k], q) == 0) continue;
                written.push_back({q, written[k].end});
                writtenTags.push_back(writtenTags[k]);
                written[k].end = q;
            }
        }
        if (pass >= maxPasses) {
            // The cutting does not settle; report it and go on with what is cut so far.
            core::ShowFatalError(geometry_errors::kSplitPassLimit);
            pieces = std::move(written);
            tags = std::move(writtenTags);
            return;
        }
        current = std::move(written);
        currentTags = std::move(writtenTags);
        outerEnd = current.size();
        innerBegin = 0;
    }
}

PolygonHead ChainEdgesIntoPolygons(const std::vector<Segment>& input) {
    std::vector<Segment> edges;
    for (const Segment& e : input)
        if (e.start != e.end) edges.push_back(e);
    const size_t count = edges.size();
    std::vector<bool> taken(count, false);

    // Edges by start point, each list in edge order, so the first untaken edge from a point
    // is found without scanning the whole list.
    std::unordered_map<uint64_t, std::vector<size_t>> byStart;
    for (size_t i = 0; i < count; ++i) byStart[PointKey(edges[i].start)].push_back(i);
    // Edges by lowest start point (y, then x), earliest first on a tie.
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&edges](size_t a, size_t b) {
        const Point& p = edges[a].start;
        const Point& q = edges[b].start;
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    size_t nextStart = 0;

    PolygonHead set;
    for (;;) {
        while (nextStart < count && taken[order[nextStart]]) ++nextStart;
        if (nextStart == count) break;
        const size_t first = order[nextStart];

        std::vector<Point> points{edges[first].start, edges[first].end};
        std::vector<size_t> via{count, first};  // the edge that led to each point
        std::unordered_map<uint64_t, size_t> position{{PointKey(points[0]), 0}, {PointKey(points[1]), 1}};
        size_t j0 = 0;
        bool closed = points[1] == points[0];
        while (!closed) {
            const auto it = byStart.find(PointKey(points.back()));
            size_t next = count;
            if (it != byStart.end()) {
                for (size_t e : it->second)
                    if (!taken[e]) {
                        next = e;
                        break;
                    }
            }
            if (next == count) break;  // the walk ends open: j0 = 0
            const Point p = edges[next].end;
            const auto seen = position.find(PointKey(p));
            points.push_back(p);
            via.push_back(next);
            if (seen != position.end()) {
                j0 = seen->second;
                closed = true;
            } else {
                position.emplace(PointKey(p), points.size() - 1);
            }
        }
        // Edges of the ring are taken; a tail that led into it stays for a later walk.
        for (size_t k = j0 + 1; k < points.size(); ++k) taken[via[k]] = true;
        if (points.size() >= 3) {
            PolygonHead ring = NewClosedPolygon({points.begin() + j0, points.end() - 1});
            if (set.First == -1) {
                set = NewPolygonSet(ring);
            } else {
                AppendToSet(set, ring);
            }
        }
    }
    UpdateSetBounds(set);
    SimplifyPolygonSet(set);
    return set;
}

namespace {

PolygonHead PairBoolean(const PolygonHead& a, const PolygonHead& b, int16_t mode) {
    if (a.First == -1) return {};
    if (b.First == -1 || (BoxesApart(a, b) && mode != kBooleanUnion)) {
        if (mode == kBooleanUnion || mode == kBooleanDifference) return SetOfCopy(a);
        return {};
    }
    return Classify({a}, {b}, mode);
}

PolygonHead SetBoolean(const PolygonHead& a, const PolygonHead& b, int16_t mode) {
    if (a.First == -1 && b.First == -1) return {};
    if (a.First == -1 || b.First == -1) {
        if (mode == kBooleanUnion) return CopyOfSet(a.First == -1 ? b : a);
        if (mode == kBooleanDifference && b.First == -1) return CopyOfSet(a);
        return {};
    }
    if (BoxesApart(a, b) && mode != kBooleanUnion) {
        if (mode == kBooleanDifference) return CopyOfSet(a);
        return {};
    }
    return Classify(Members(a), Members(b), mode);
}

PolygonHead SetPolygonBoolean(const PolygonHead& a, const PolygonHead& b, int16_t mode) {
    if (a.First == -1) return {};
    if (b.First == -1 || (BoxesApart(a, b) && mode != kBooleanUnion)) {
        if (mode == kBooleanUnion || mode == kBooleanDifference) return CopyOfSet(a);
        return {};
    }
    return Classify(Members(a), {b}, mode);
}

}  // namespace

// The result is assigned only at the end, so a caller may pass an operand's own head as
// the result.
void PolygonPairBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                        int16_t mode) {
    result = PairBoolean(a, b, mode);
}

void PolygonSetBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                       int16_t mode) {
    result = SetBoolean(a, b, mode);
}

void PolygonBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result, int16_t mode) {
    result = SetPolygonBoolean(a, b, mode);
}

}  // namespace geometry
