#include "geometry/boolean.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <span>
#include <string>
#include <unordered_map>

#include "geometry/arithmetic.h"
#include "geometry/lines.h"
#include "geometry/point_tests.h"
#include "geometry/internal.h"
#include "geometry/region.h"

namespace geometry {

using detail::ChainedRings;
using detail::ClassifyWork;

namespace {

// Marks of pieces during classification.
constexpr int16_t kUndecided = 0;
constexpr int16_t kOutside = 1;
constexpr int16_t kInside = 2;
constexpr int16_t kDropped = -1;

// Edges up to this many are chained by straight searches instead of sorted indexes.
constexpr size_t kFewChainEdges = 24;

// Work vectors of the chaining.
struct ChainWork {
    std::vector<Segment> edges;
    std::vector<char> taken;
    // Edge numbers by start point (its key), each point's edges in edge order; the keys
    // beside them; at the first place of each point, the place from which its untaken
    // edges may start.
    std::vector<uint32_t> byStart;
    std::vector<uint64_t> startKeys;
    std::vector<uint32_t> untakenFrom;
    std::vector<uint32_t> order;
    std::vector<Point> points;
    std::vector<size_t> via;
    std::vector<Point> ring, form, kept;
    std::unordered_map<uint64_t, size_t> position;
};

// The rings as a region: each its vertices (the ring form without the leading Pn and the
// trailing P1, P2) with its box, the region's box their bounds.
Region RegionOfRings(const ChainedRings& rings) {
    Region region;
    region.rings.reserve(rings.ends.size());
    for (size_t k = 0; k < rings.ends.size(); ++k) {
        const Point* form = rings.points.data() + rings.Begin(k);
        const size_t size = rings.ends[k] - rings.Begin(k);
        region.rings.push_back(Ring{std::vector<Point>(form + 1, form + size - 2), rings.boxes[k]});
    }
    if (!region.rings.empty()) region.box = BoxOf(region.rings);
    return region;
}

// ---- boolean operations ----------------------------------------------------------------

void AddRingEdges(const Ring& ring, bool reversed, std::vector<Segment>& edges) {
    detail::AppendRingEdges(ring.points.data(), ring.points.size(), reversed, edges);
}

bool BoxesApart(const Box& a, const Box& b) {
    return a.xMax < b.xMin || b.xMax < a.xMin || a.yMax < b.yMin || b.yMax < a.yMin;
}

// Results of the classification kept by what decides them: the operands' edges (how many
// of them from the first), the operation and the splitting test. The same inputs always give
// the same rings, and the floor division repeats many operations. Results of a run that
// showed an internal-error box are not kept, so such a run is always made again. The store
// is emptied when it grows past a bound.
constexpr size_t kKeptClassifications = 4096;

std::unordered_map<std::string, ChainedRings>& KeptClassifications() {
    static thread_local std::unordered_map<std::string, ChainedRings> kept;
    return kept;
}

}  // namespace

void detail::ForgetKeptClassifications() {
    KeptClassifications().clear();
}

namespace {

void ClassificationKey(const std::vector<Segment>& edges, int32_t n, int16_t mode, bool tolerant,
                       std::string& key) {
    key.clear();
    const int32_t head[3] = {n, mode, tolerant ? 1 : 0};
    key.append(reinterpret_cast<const char*>(head), sizeof head);
    for (const Segment& e : edges) {
        const int32_t c[4] = {e.start.x, e.start.y, e.end.x, e.end.y};
        key.append(reinterpret_cast<const char*>(c), sizeof c);
    }
}

// Whether the pieces pair off, each with one running the other way between the same points
// (and there are some of a length).
bool AllMetByTheirReverse(const std::vector<Segment>& pieces) {
    std::vector<std::pair<uint64_t, uint64_t>> forth, back;
    for (const Segment& p : pieces) {
        if (p.start == p.end) continue;
        forth.push_back({PointKey(p.start), PointKey(p.end)});
        back.push_back({PointKey(p.end), PointKey(p.start)});
    }
    std::sort(forth.begin(), forth.end());
    std::sort(back.begin(), back.end());
    return !forth.empty() && forth == back;
}

// The box of an operand's rings at ten times the scale, or none when no ring formed.
struct TenfoldBox {
    bool any = false;
    Box box;
};

// The pieces of one operand chained into rings and scaled by ten: the rings' box first, then
// each ring's points and box, every product checked. No rings: the copy of an empty region is
// reported and nothing is kept, unless every piece is met by its reverse: an operand thinner
// than the grid, snapped onto lines, which bounds nothing and is rightly empty. Returns the
// scaled rings' box.
TenfoldBox ChainScaledTen(const std::vector<Segment>& pieces, ChainedRings& rings) {
    detail::ChainRings(pieces, rings);
    if (rings.ends.empty()) {
        if (!AllMetByTheirReverse(pieces)) ReportInternalError(geometry_errors::kCopyOfEmpty);
        return {};
    }
    auto ten = [](int32_t v) { return CheckedLong(int64_t(v) * 10); };
    const detail::Bounds bounds = detail::BoundsOf(rings);
    TenfoldBox scaled;
    scaled.any = true;
    scaled.box.xMin = ten(bounds.xMin);
    scaled.box.yMin = ten(bounds.yMin);
    scaled.box.xMax = ten(bounds.xMax);
    scaled.box.yMax = ten(bounds.yMax);
    for (size_t k = 0; k < rings.ends.size(); ++k) {
        for (size_t i = rings.Begin(k); i < rings.ends[k]; ++i) {
            rings.points[i].x = ten(rings.points[i].x);
            rings.points[i].y = ten(rings.points[i].y);
        }
        Box& b = rings.boxes[k];
        b.xMin = ten(b.xMin);
        b.yMin = ten(b.yMin);
        b.xMax = ten(b.xMax);
        b.yMax = ten(b.yMax);
    }
    return scaled;
}

// PointIn on the scaled rings as a region (box as ChainScaledTen gave it).
int16_t PointInScaledRings(const Point& p, const ChainedRings& rings, const TenfoldBox& box) {
    if (!box.any || detail::OutsideBox(p, box.box)) return -1;
    int count = 0;
    for (size_t k = 0; k < rings.ends.size(); ++k) {
        if (detail::OutsideBox(p, rings.boxes[k])) continue;
        const size_t begin = rings.Begin(k);
        const int16_t r = detail::PointInRing(p, rings.points.data() + begin, rings.ends[k] - begin,
                                              rings.boxes[k].xMin);
        if (r == 0) return 0;
        if (r == 1) ++count;
    }
    return (count % 2 == 1) ? 1 : -1;
}

void ClassifyRings(ClassifyWork& work, int32_t n, int32_t m, int16_t mode, bool tolerant);

}  // namespace

const ChainedRings* detail::Classify(ClassifyWork& work, int32_t n, int16_t mode, bool tolerant) {
    const std::vector<Segment>& edges = work.edges;
    const int32_t m = static_cast<int32_t>(edges.size()) - n;
    ClassificationKey(edges, n, mode, tolerant, work.key);
    auto& keptResults = KeptClassifications();
    if (const auto found = keptResults.find(work.key); found != keptResults.end())
        return &found->second;
    const uint64_t boxesBefore = InternalErrorsReported();
    ClassifyRings(work, n, m, mode, tolerant);
    if (InternalErrorsReported() == boxesBefore) {
        if (keptResults.size() >= kKeptClassifications) keptResults.clear();
        keptResults.emplace(work.key, work.result);
    }
    if (InternalErrorPending()) return nullptr;
    return &work.result;
}

namespace {

// The edges of both operands' rings into work.edges (the second's reversed for the
// difference); returns how many are the first operand's.
template <typename RingsA, typename RingsB>
int32_t CollectEdges(ClassifyWork& work, const RingsA& a, const RingsB& b, int16_t mode) {
    std::vector<Segment>& edges = work.edges;
    edges.clear();
    for (const auto& r : a) AddRingEdges(r, false, edges);
    const int32_t n = static_cast<int32_t>(edges.size());
    for (const auto& r : b) AddRingEdges(r, mode == kBooleanDifference, edges);
    return n;
}

// Which sides of the edge c (left, right) the operand whose pieces along it come to `net`
// (along c less against it) holds: the side its pieces bound, or, where they bound none,
// both sides or neither as points a tenth of a unit off the edge's midpoint lie inside it or
// not (scaled rings as ChainScaledTen gave them).
void SidesOf(const Segment& c, int net, const ChainedRings& rings, const TenfoldBox& box,
             bool& left, bool& right) {
    if (net != 0) {
        left = net > 0;
        right = net < 0;
        return;
    }
    const double dx = double(c.end.x) - c.start.x, dy = double(c.end.y) - c.start.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const int32_t ox = static_cast<int32_t>(std::lround(-dy / length));
    const int32_t oy = static_cast<int32_t>(std::lround(dx / length));
    const int64_t mx = 5 * (int64_t(c.start.x) + c.end.x), my = 5 * (int64_t(c.start.y) + c.end.y);
    const Point l{CheckedLong(mx + ox), CheckedLong(my + oy)};
    const Point r{CheckedLong(mx - ox), CheckedLong(my - oy)};
    left = right = PointInScaledRings(l, rings, box) == 1 && PointInScaledRings(r, rings, box) == 1;
}

// Marks three or more pieces along one edge (work.pieces[group], the first giving the
// edge's direction): one piece that bounds the result there is kept, the others dropped.
void DecideAlongOneEdge(ClassifyWork& work, const std::vector<size_t>& group, int16_t mode,
                        const TenfoldBox& a10, const TenfoldBox& b10) {
    const Segment c = work.pieces[group[0]];
    int netA = 0, netB = 0;
    for (const size_t k : group)
        (work.tags[k] == kFromFirst ? netA : netB) += work.pieces[k] == c ? 1 : -1;
    // The second operand's pieces come reversed for the difference.
    if (mode == kBooleanDifference) netB = -netB;
    bool leftA, rightA, leftB, rightB;
    SidesOf(c, netA, work.a10, a10, leftA, rightA);
    SidesOf(c, netB, work.b10, b10, leftB, rightB);
    bool left, right;
    if (mode == kBooleanUnion) {
        left = leftA || leftB;
        right = rightA || rightB;
    } else if (mode == kBooleanIntersection) {
        left = leftA && leftB;
        right = rightA && rightB;
    } else {
        left = leftA && !leftB;
        right = rightA && !rightB;
    }
    for (const size_t k : group) work.marks[k] = kDropped;
    if (left == right) return;
    // The piece kept runs with the result on its left: the first operand's if it has one.
    size_t keep = group.size();
    for (size_t g = 0; g < group.size(); ++g) {
        const size_t k = group[g];
        if ((work.pieces[k] == c) != left) continue;
        if (keep == group.size() ||
            (work.tags[k] == kFromFirst && work.tags[group[keep]] != kFromFirst))
            keep = g;
    }
    if (keep == group.size()) return;
    const size_t k = group[keep];
    if (mode == kBooleanDifference) {
        work.marks[k] = work.tags[k] == kFromFirst ? kOutside : kInside;
    } else {
        work.marks[k] = mode == kBooleanUnion ? kOutside : kInside;
    }
}

// The classification proper of `n` edges of the first operand and `m` of the second (in
// work.edges): the result's rings, in work.result.
void ClassifyRings(ClassifyWork& work, int32_t n, int32_t m, int16_t mode, bool tolerant) {
    const std::vector<Segment>& edges = work.edges;
    std::vector<Segment>& pieces = work.pieces;
    std::vector<int16_t>& tags = work.tags;
    SplitEdgesAtIntersections(edges, n, m, tolerant, pieces, tags);
    if (InternalErrorPending()) {
        work.result.clear();
        return;
    }

    // Each operand rebuilt from its pieces at ten times the scale, so that piece midpoints
    // are exact integers.
    std::vector<Segment>& fromA = work.fromA;
    std::vector<Segment>& fromB = work.fromB;
    fromA.clear();
    fromB.clear();
    for (size_t i = 0; i < pieces.size(); ++i)
        (tags[i] == kFromFirst ? fromA : fromB).push_back(pieces[i]);
    const TenfoldBox a10 = ChainScaledTen(fromA, work.a10);
    const TenfoldBox b10 = ChainScaledTen(fromB, work.b10);

    // Shared edges: a piece met by its reverse bounds both sides alike and goes; equal
    // pieces are kept once. Three or more pieces along one edge (rings of a set touching
    // along a side, a spike the cutting made there and back along a side) are decided
    // together instead: each operand's pieces there bound one side of it, or none, and
    // then the edge lies inside the operand on both sides or on neither; the result's side
    // of the edge follows, and one piece is kept, or none. No piece is matched twice, so
    // every point keeps as many kept pieces into it as out of it, which the chaining needs.
    std::vector<int16_t>& marks = work.marks;
    marks.assign(pieces.size(), kUndecided);
    std::vector<char>& together = work.together;
    together.assign(pieces.size(), 0);
    std::vector<size_t>& group = work.group;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Segment& c = pieces[i];
        if (together[i] || c.start == c.end) continue;
        group.assign(1, i);
        for (size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[j] == c || (pieces[j].start == c.end && pieces[j].end == c.start))
                group.push_back(j);
        if (group.size() < 3) continue;
        DecideAlongOneEdge(work, group, mode, a10, b10);
        for (const size_t k : group) together[k] = 1;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (together[i]) continue;
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (together[j]) continue;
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
            marks[i] = PointInScaledRings(mid, work.a10, a10) == 1 ? kInside : kOutside;
        } else if (tags[i] == kFromFirst) {
            marks[i] = PointInScaledRings(mid, work.b10, b10) == 1 ? kInside : kOutside;
        } else {
            ReportInternalError(geometry_errors::kBadPieceTag);
        }
    }

    std::vector<Segment>& kept = work.kept;
    kept.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool keep = mode == kBooleanDifference
                              ? (marks[i] == kOutside && tags[i] == kFromFirst) ||
                                    (marks[i] == kInside && tags[i] == kFromSecond)
                              : marks[i] == mode;
        if (keep) kept.push_back(pieces[i]);
    }
    if (kept.size() > 2) {
        detail::ChainRings(kept, work.result);
    } else {
        work.result.clear();
    }
}

// The same on ring values: the rings of a and of b (each a list of rings).
Region ClassifyValues(std::span<const Ring> a, std::span<const Ring> b, int16_t mode,
                      const BooleanOptions& options) {
    if (InternalErrorPending()) return {};
    detail::BorrowedWork<ClassifyWork> work;
    const int32_t n = CollectEdges(*work, a, b, mode);
    const ChainedRings* rings = detail::Classify(*work, n, mode, options.tolerant);
    return rings == nullptr ? Region{} : RegionOfRings(*rings);
}

}  // namespace

detail::Bounds detail::BoundsOf(const ChainedRings& rings) {
    Bounds bounds;
    for (const Box& b : rings.boxes) bounds.Add(b);
    return bounds;
}

void detail::AppendRingEdges(const Point* v, size_t count, bool reversed,
                             std::vector<Segment>& edges) {
    if (count == 0) return;
    const Point p1 = v[0];
    Point previous = p1;
    for (size_t k = 1; k <= count; ++k) {
        const Point current = k < count ? v[k] : p1;
        edges.push_back(reversed ? Segment{current, previous} : Segment{previous, current});
        if (current == p1) break;
        previous = current;
    }
}

void detail::ChainRings(const std::vector<Segment>& input, ChainedRings& rings) {
    rings.clear();
    detail::BorrowedWork<ChainWork> work;
    std::vector<Segment>& edges = work->edges;
    edges.clear();
    for (const Segment& e : input)
        if (e.start != e.end) edges.push_back(e);
    const size_t count = edges.size();
    std::vector<char>& taken = work->taken;
    taken.assign(count, 0);

    // Edges by start point, each point's edges in edge order, so the first untaken edge
    // from a point is found without scanning the whole list.
    // A few edges are searched straight through; more go through indexes.
    const bool few = count <= kFewChainEdges;
    std::vector<uint32_t>& byStart = work->byStart;
    std::vector<uint64_t>& startKeys = work->startKeys;
    std::vector<uint32_t>& untakenFrom = work->untakenFrom;
    std::vector<uint32_t>& order = work->order;
    if (!few) {
        byStart.resize(count);
        std::iota(byStart.begin(), byStart.end(), uint32_t{0});
        std::sort(byStart.begin(), byStart.end(), [&edges](uint32_t a, uint32_t b) {
            const uint64_t ka = PointKey(edges[a].start), kb = PointKey(edges[b].start);
            return ka != kb ? ka < kb : a < b;
        });
        startKeys.resize(count);
        for (size_t k = 0; k < count; ++k) startKeys[k] = PointKey(edges[byStart[k]].start);
        untakenFrom.resize(count);
        std::iota(untakenFrom.begin(), untakenFrom.end(), uint32_t{0});
        // Edges by lowest start point (y, then x), earliest first on a tie.
        order.resize(count);
        std::iota(order.begin(), order.end(), uint32_t{0});
        std::sort(order.begin(), order.end(), [&edges](uint32_t a, uint32_t b) {
            const Point& p = edges[a].start;
            const Point& q = edges[b].start;
            if (p.y != q.y) return p.y < q.y;
            if (p.x != q.x) return p.x < q.x;
            return a < b;
        });
    }
    // The first untaken edge starting at p, or count. Edges once taken stay taken, so each
    // point's search can go on from where the last one stopped.
    auto firstUntakenFrom = [&](const Point& p) -> size_t {
        if (few) {
            for (size_t e = 0; e < count; ++e)
                if (!taken[e] && edges[e].start == p) return e;
            return count;
        }
        const uint64_t key = PointKey(p);
        const size_t group =
            std::lower_bound(startKeys.begin(), startKeys.end(), key) - startKeys.begin();
        if (group == count || startKeys[group] != key) return count;
        uint32_t& from = untakenFrom[group];
        while (from < count && startKeys[from] == key && taken[byStart[from]]) ++from;
        return from < count && startKeys[from] == key ? byStart[from] : count;
    };
    // The untaken edge with the lowest start point (y, then x), the earliest on a tie; count
    // when every edge is taken.
    size_t nextStart = 0;
    auto lowestUntaken = [&]() -> size_t {
        if (few) {
            size_t lowest = count;
            for (size_t e = 0; e < count; ++e) {
                if (taken[e]) continue;
                const Point& p = edges[e].start;
                if (lowest == count || p.y < edges[lowest].start.y ||
                    (p.y == edges[lowest].start.y && p.x < edges[lowest].start.x))
                    lowest = e;
            }
            return lowest;
        }
        while (nextStart < count && taken[order[nextStart]]) ++nextStart;
        return nextStart == count ? count : order[nextStart];
    };

    // The points of a walk are all different until it closes: a short walk is searched
    // straight through, a long one through a map of its points.
    constexpr size_t kPlainSearch = 48;
    std::vector<Point>& points = work->points;
    std::vector<size_t>& via = work->via;
    std::unordered_map<uint64_t, size_t>& position = work->position;

    for (;;) {
        const size_t first = lowestUntaken();
        if (first == count) break;

        points.assign({edges[first].start, edges[first].end});
        via.assign({count, first});  // the edge that led to each point
        position.clear();
        bool mapped = false;
        auto seenAt = [&](const Point& p) -> size_t {
            if (points.size() <= kPlainSearch)
                return std::find(points.begin(), points.end(), p) - points.begin();
            if (!mapped) {
                for (size_t k = 0; k < points.size(); ++k) position.emplace(PointKey(points[k]), k);
                mapped = true;
            }
            const auto it = position.find(PointKey(p));
            return it == position.end() ? points.size() : it->second;
        };
        size_t j0 = 0;
        bool closed = points[1] == points[0];
        while (!closed) {
            const size_t next = firstUntakenFrom(points.back());
            if (next == count) break;  // the walk ends open: j0 = 0
            const Point p = edges[next].end;
            const size_t seen = seenAt(p);
            const bool before = seen < points.size();
            points.push_back(p);
            via.push_back(next);
            if (before) {
                j0 = seen;
                closed = true;
            } else if (mapped) {
                position.emplace(PointKey(p), points.size() - 1);
            }
        }
        // Edges of the ring are taken; a tail that led into it stays for a later walk.
        for (size_t k = j0 + 1; k < points.size(); ++k) taken[via[k]] = 1;
        // A ring needs three points. A walk that closes on the point two back is a spike
        // there and back along one edge, and one that simplifies to fewer than three
        // vertices folds back along one line: neither bounds anything and neither is kept
        // (a ring of them has every vertex on the ray of a point test).
        const bool closedShort = closed && points.size() - 1 - j0 < 3;
        if (points.size() >= 3 && !closedShort) {
            // The ring closed as NewClosedPolygon closes it, then simplified.
            std::vector<Point>& ring = work->ring;
            ring.assign(points.begin() + j0, points.end() - 1);
            detail::Bounds bounds;
            for (const Point& p : ring) bounds.Add(p);
            const Box box = bounds.box();
            work->form.clear();
            detail::AppendRingForm(ring, work->form);
            detail::KeptVertices(work->form, work->kept);
            if (work->kept.size() < 3) continue;
            detail::AppendRingForm(work->kept, rings.points);
            rings.ends.push_back(static_cast<uint32_t>(rings.points.size()));
            rings.boxes.push_back(box);
        }
    }
}

namespace {

// The chained rings kept from call to call.
struct ChainedRingsWork {
    ChainedRings rings;
};

// A region's rings up to the first empty one (an empty ring ends the list).
std::span<const Ring> RingsOf(const Region& region) {
    size_t k = 0;
    while (k < region.rings.size() && !region.rings[k].empty()) ++k;
    return {region.rings.data(), k};
}

// The copy of one ring as a region of that ring alone.
Region RegionOfCopy(const Ring& ring) {
    Region region;
    region.rings.push_back(ring);
    region.box = ring.box;
    return region;
}

// The copy of a region: its rings up to the first empty one, the
// box the source's.
Region CopyOf(const Region& region) {
    const std::span<const Ring> rings = RingsOf(region);
    return Region{std::vector<Ring>(rings.begin(), rings.end()), region.box};
}

}  // namespace

Region Boolean(const Ring& a, const Ring& b, int16_t mode, const BooleanOptions& options) {
    if (a.empty()) return {};
    if (b.empty() || (BoxesApart(a.box, b.box) && mode != kBooleanUnion)) {
        if (mode == kBooleanUnion || mode == kBooleanDifference) return RegionOfCopy(a);
        return {};
    }
    return ClassifyValues({&a, 1}, {&b, 1}, mode, options);
}

Region Boolean(const Region& a, const Region& b, int16_t mode, const BooleanOptions& options) {
    if (a.empty() && b.empty()) return {};
    if (a.empty() || b.empty()) {
        if (mode == kBooleanUnion) return CopyOf(a.empty() ? b : a);
        if (mode == kBooleanDifference && b.empty()) return CopyOf(a);
        return {};
    }
    if (BoxesApart(a.box, b.box) && mode != kBooleanUnion) {
        if (mode == kBooleanDifference) return CopyOf(a);
        return {};
    }
    return ClassifyValues(RingsOf(a), RingsOf(b), mode, options);
}

Region Boolean(const Region& a, const Ring& b, int16_t mode, const BooleanOptions& options) {
    if (a.empty()) return {};
    if (b.empty() || (BoxesApart(a.box, b.box) && mode != kBooleanUnion)) {
        if (mode == kBooleanUnion || mode == kBooleanDifference) return CopyOf(a);
        return {};
    }
    return ClassifyValues(RingsOf(a), {&b, 1}, mode, options);
}

Region ChainEdgesIntoRegion(const std::vector<Segment>& input) {
    detail::BorrowedWork<ChainedRingsWork> work;
    detail::ChainRings(input, work->rings);
    return RegionOfRings(work->rings);
}

}  // namespace geometry
