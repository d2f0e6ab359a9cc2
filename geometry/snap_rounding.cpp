// Cutting edges at their common points by snap rounding on the unit grid.
//
// The plane is divided into pixels, one around each integer point: the point (X, Y) owns
// the x within half a unit of X and the y within half a unit of Y, a half going to the even
// integer as rounding does (so an even pixel is closed on both sides, an odd one open). A
// pixel is hot when it holds an end of an edge or a crossing of two edges. Every edge is
// routed through the centres of the hot pixels it passes through, in the order it meets
// them, and every piece so made is routed again until none passes through a hot pixel it
// does not end at. Pieces then meet only at their ends: no crossing is left outside a hot
// pixel, and collapsing each hot pixel to its centre moves no piece across another. The
// pieces that run between the same two centres coincide; a piece and its reverse (a spike
// there and back) are left to the chaining.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/boolean.h"
#include "geometry/internal.h"
#include "geometry/predicates.h"

namespace geometry {

namespace {

using Wide = __int128;

int SnapSign(Wide v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

Wide SnapCross(Wide ax, Wide ay, Wide bx, Wide by) {
    return ax * by - ay * bx;
}

// The side of c against the line a->b: +1 left, -1 right, 0 on it.
int SnapSide(const Point& a, const Point& b, const Point& c) {
    return SnapSign(SnapCross(Wide(b.x) - a.x, Wide(b.y) - a.y, Wide(c.x) - a.x, Wide(c.y) - a.y));
}

// num / den rounded to the nearest integer, a half to the even one (den > 0).
int64_t RoundHalfEven(Wide num, Wide den) {
    Wide q = num / den, r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    const Wide twice = 2 * r;
    if (twice > den || (twice == den && (q & 1) != 0)) ++q;
    return static_cast<int64_t>(q);
}

// The pixel of the crossing of the lines through s and t, which are not parallel: false
// when it lies beyond the 32-bit range.
bool LinesCrossingPixel(const Segment& s, const Segment& t, Point& pixel) {
    const Wide rx = Wide(s.end.x) - s.start.x, ry = Wide(s.end.y) - s.start.y;
    const Wide wx = Wide(t.end.x) - t.start.x, wy = Wide(t.end.y) - t.start.y;
    Wide den = SnapCross(rx, ry, wx, wy);
    if (den == 0) return false;
    Wide along = SnapCross(Wide(t.start.x) - s.start.x, Wide(t.start.y) - s.start.y, wx, wy);
    if (den < 0) {
        den = -den;
        along = -along;
    }
    // |along| < 2^67 and |rx| < 2^33, so the products fit; a point more than 2^34 off the
    // start is outside the range.
    const Wide limit = den * (Wide(1) << 34);
    const Wide ox = along * rx, oy = along * ry;
    if (ox > limit || ox < -limit || oy > limit || oy < -limit) return false;
    const int64_t x = RoundHalfEven(Wide(s.start.x) * den + along * rx, den);
    const int64_t y = RoundHalfEven(Wide(s.start.y) * den + along * ry, den);
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
    pixel = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

// Whether s and t cross at one point inside both (not at an end of either); if so, the
// pixel that point lies in (which lies in both edges' boxes, so it fits).
bool CrossingPixel(const Segment& s, const Segment& t, Point& pixel) {
    const int a = SnapSide(s.start, s.end, t.start), b = SnapSide(s.start, s.end, t.end);
    if (a * b >= 0) return false;
    const int c = SnapSide(t.start, t.end, s.start), d = SnapSide(t.start, t.end, s.end);
    if (c * d >= 0) return false;
    return LinesCrossingPixel(s, t, pixel);
}

// Whether the segment passes through the pixel of c. Its box must reach c (the pixel
// reaches half a unit beyond c, and the segment's ends are integers), and its line must
// come within the pixel: the line meets the closed square where twice the cross product is
// at most |dx| + |dy|, and at the bound it touches a corner only, which an even pixel holds
// and an odd one does not.
bool PassesThrough(const Segment& s, const Point& c) {
    if (c.x < std::min(s.start.x, s.end.x) || c.x > std::max(s.start.x, s.end.x) ||
        c.y < std::min(s.start.y, s.end.y) || c.y > std::max(s.start.y, s.end.y))
        return false;
    const Wide dx = Wide(s.end.x) - s.start.x, dy = Wide(s.end.y) - s.start.y;
    Wide twice = 2 * SnapCross(dx, dy, Wide(c.x) - s.start.x, Wide(c.y) - s.start.y);
    if (twice < 0) twice = -twice;
    const Wide reach = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
    if (twice < reach) return true;
    return twice == reach && (c.x & 1) == 0 && (c.y & 1) == 0;
}

// How far along s the centre c lies (its projection, unscaled). Along a segment the pixels
// it passes through come in the order of their columns and rows, each never going back, so
// this orders them exactly and strictly.
Wide Along(const Segment& s, const Point& c) {
    return (Wide(c.x) - s.start.x) * (Wide(s.end.x) - s.start.x) +
           (Wide(c.y) - s.start.y) * (Wide(s.end.y) - s.start.y);
}

thread_local uint64_t piecesRouted = 0;

bool PixelLess(const Point& a, const Point& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
}

struct SnapWork {
    std::vector<Point> hot;
    std::vector<Segment> current, routed;
    std::vector<int16_t> currentTags, routedTags;
    std::vector<uint32_t> order;
    std::vector<std::pair<Wide, Point>> through;
    std::vector<Segment> stack;
};

// The hot pixels (sorted, distinct) other than s's ends that s passes through, in the order
// s meets them, written to `through`.
void HotPixelsOn(const Segment& s, const std::vector<Point>& hot,
                 std::vector<std::pair<Wide, Point>>& through) {
    through.clear();
    const int32_t xMin = std::min(s.start.x, s.end.x), xMax = std::max(s.start.x, s.end.x);
    const int32_t yMin = std::min(s.start.y, s.end.y), yMax = std::max(s.start.y, s.end.y);
    auto it = std::lower_bound(hot.begin(), hot.end(), Point{xMin, INT32_MIN}, PixelLess);
    for (; it != hot.end() && it->x <= xMax; ++it) {
        if (it->y < yMin || it->y > yMax) continue;
        if (*it == s.start || *it == s.end || !PassesThrough(s, *it)) continue;
        through.push_back({Along(s, *it), *it});
    }
    std::sort(through.begin(), through.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// s routed through the hot pixels it passes through, again for each piece, until no piece
// passes through one it does not end at; the pieces appended in order from s's start. Each
// piece routed again is shorter than the one it came from, so this ends.
void Route(const Segment& s, int16_t tag, SnapWork& work, std::vector<Segment>& out,
           std::vector<int16_t>& outTags) {
    std::vector<Segment>& stack = work.stack;
    stack.assign(1, s);
    while (!stack.empty()) {
        const Segment piece = stack.back();
        stack.pop_back();
        ++piecesRouted;
        if (piece.start == piece.end) {
            out.push_back(piece);
            outTags.push_back(tag);
            continue;
        }
        HotPixelsOn(piece, work.hot, work.through);
        if (work.through.empty()) {
            out.push_back(piece);
            outTags.push_back(tag);
            continue;
        }
        // Pushed last piece first, so they come off the stack in order.
        Point to = piece.end;
        for (size_t k = work.through.size(); k-- > 0;) {
            stack.push_back({work.through[k].second, to});
            to = work.through[k].second;
        }
        stack.push_back({piece.start, to});
    }
}

// Adds to `hot` the pixels of the crossings of the segments with one another (pairs whose
// boxes meet, found by a sweep along x). With `tolerant`, also those of the crossings of
// the lines of pairs that the tolerant test finds meeting at one point without crossing
// (boxes widened by its tolerance): a crossing missed by less than that.
void AddCrossingPixels(const std::vector<Segment>& segments, bool tolerant,
                       std::vector<uint32_t>& order, std::vector<Point>& hot) {
    const int64_t widen = tolerant ? kSplitTolerance / 1000 + 1 : 0;
    const size_t count = segments.size();
    order.resize(count);
    for (size_t k = 0; k < count; ++k) order[k] = static_cast<uint32_t>(k);
    auto xMin = [&](uint32_t k) { return std::min(segments[k].start.x, segments[k].end.x); };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return xMin(a) != xMin(b) ? xMin(a) < xMin(b) : a < b;
    });
    for (size_t i = 0; i < count; ++i) {
        const Segment& s = segments[order[i]];
        const int64_t sxMax = int64_t(std::max(s.start.x, s.end.x)) + widen;
        const int64_t syMin = int64_t(std::min(s.start.y, s.end.y)) - widen;
        const int64_t syMax = int64_t(std::max(s.start.y, s.end.y)) + widen;
        for (size_t j = i + 1; j < count && xMin(order[j]) <= sxMax; ++j) {
            const Segment& t = segments[order[j]];
            if (std::max(t.start.y, t.end.y) < syMin || std::min(t.start.y, t.end.y) > syMax)
                continue;
            Point pixel;
            if (CrossingPixel(s, t, pixel)) {
                hot.push_back(pixel);
            } else if (tolerant) {
                int32_t work = 0;
                if (QorAnaIntersect0D(s, t, kSplitTolerance, work) == 1 &&
                    LinesCrossingPixel(s, t, pixel))
                    hot.push_back(pixel);
            }
        }
    }
}

void SortDistinct(std::vector<Point>& points) {
    std::sort(points.begin(), points.end(), PixelLess);
    points.erase(std::unique(points.begin(), points.end()), points.end());
}

}  // namespace

uint64_t SplitPiecesRouted() {
    return piecesRouted;
}

void SplitEdgesAtIntersections(const std::vector<Segment>& edges, int32_t n, int32_t m,
                               bool tolerant, std::vector<Segment>& pieces,
                               std::vector<int16_t>& tags) {
    pieces.clear();
    tags.clear();
    if (InternalErrorPending()) return;
    detail::BorrowedWork<SnapWork> work;
    const size_t total =
        std::min<size_t>(edges.size(), size_t(std::max(0, n)) + size_t(std::max(0, m)));
    const size_t first = std::min<size_t>(total, size_t(std::max(0, n)));
    std::vector<Segment>& current = work->current;
    std::vector<int16_t>& currentTags = work->currentTags;
    current.assign(edges.begin(), edges.begin() + total);
    currentTags.assign(total, kFromSecond);
    std::fill_n(currentTags.begin(), first, kFromFirst);

    std::vector<Point>& hot = work->hot;
    hot.clear();
    for (const Segment& e : current) {
        hot.push_back(e.start);
        hot.push_back(e.end);
    }
    AddCrossingPixels(current, tolerant, work->order, hot);
    SortDistinct(hot);

    // Routed pieces cross no more; should they (which collapsing the pixels rules out), their
    // crossings become hot too and the pieces are routed again.
    for (;;) {
        std::vector<Segment>& routed = work->routed;
        std::vector<int16_t>& routedTags = work->routedTags;
        routed.clear();
        routedTags.clear();
        for (size_t k = 0; k < current.size(); ++k)
            Route(current[k], currentTags[k], *work, routed, routedTags);
        const size_t before = hot.size();
        AddCrossingPixels(routed, false, work->order, hot);
        SortDistinct(hot);
        current.swap(routed);
        currentTags.swap(routedTags);
        if (hot.size() == before) break;
    }
    pieces.assign(current.begin(), current.end());
    tags.assign(currentTags.begin(), currentTags.end());
}

}  // namespace geometry
