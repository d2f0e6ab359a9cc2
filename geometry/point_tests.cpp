#include "geometry/point_tests.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/arithmetic.h"
#include "geometry/internal.h"

namespace geometry {

namespace {

// Far end of the test ray, a horizontal ray to the left: at x = -1073741823, or just left
// of the polygon where the polygon reaches further than that, so that the ray always
// leaves the polygon.
constexpr int32_t kRayEndX = -1073741823;

int32_t RayEndX(int32_t xMin) {
    return static_cast<int32_t>(
        std::min<int64_t>(kRayEndX, std::max<int64_t>(INT32_MIN, int64_t(xMin) - 1)));
}

// Steps of size d > 0 taken while a decreasing value stays at or above lim.
int64_t StepsWhileAtLeast(int64_t v, int64_t lim, int64_t d) {
    return v >= lim ? (v - lim) / d + 1 : 0;
}
// Steps of size d > 0 taken while an increasing value stays at or below lim.
int64_t StepsWhileAtMost(int64_t v, int64_t lim, int64_t d) {
    return v <= lim ? (lim - v) / d + 1 : 0;
}

Point Moved(const Point& p, int64_t k, int64_t dx, int64_t dy) {
    return {CheckedLong(p.x + k * dx), CheckedLong(p.y + k * dy)};
}

}  // namespace

int16_t PointOnSegment(const Segment& s, const Point& p) {
    const Point& a = s.start;
    const Point& b = s.end;
    if (a.x == b.x) {
        if (p.x != a.x) return 0;
        return (std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y)) ? -1 : 0;
    }
    if (a.y == b.y) {
        if (p.y != a.y) return 0;
        return (std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x)) ? -1 : 0;
    }
    if (p == a || p == b) return -1;
    return QorAnaccw64(a, b, p) == 0 ? -1 : 0;
}

int16_t SegmentsCross(const Segment& s, const Segment& t) {
    const int32_t ab = QorAnaccw64(s.start, s.end, t.start) * QorAnaccw64(s.start, s.end, t.end);
    const int32_t cd = QorAnaccw64(t.start, t.end, s.start) * QorAnaccw64(t.start, t.end, s.end);
    return (ab <= 0 && cd <= 0) ? -1 : 0;
}

int16_t SamePoint(const Point& a, const Point& b) {
    return a == b ? 1 : 0;
}

int16_t SameSegment(const Segment& s, const Segment& t) {
    const bool same =
        (s.start == t.start && s.end == t.end) || (s.start == t.end && s.end == t.start);
    return same ? -1 : 0;
}

Point SegmentMidpoint(const Segment& s) {
    // Sums in 64 bits: the halves always fit, even where the sum would not.
    return {static_cast<int32_t>((int64_t(s.start.x) + s.end.x) / 2),
            static_cast<int32_t>((int64_t(s.start.y) + s.end.y) / 2)};
}

double PointDistance(const Point& a, const Point& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

Segment ExtendSegmentBeyondBox(const Segment& s, int32_t xMin, int32_t yMin, int32_t xMax,
                               int32_t yMax) {
    const int64_t dx = int64_t(s.end.x) - s.start.x;
    const int64_t dy = int64_t(s.end.y) - s.start.y;
    if (dx == 0 && dy == 0) return s;
    // The number of whole steps each end moves is computed at once rather than step by
    // step; the ends land where the step-by-step walk would put them.
    const bool xDecides = std::llabs(dy) < std::llabs(dx);
    const int64_t d = xDecides ? dx : dy;
    const int64_t step = std::llabs(d);
    const int64_t lo = xDecides ? xMin : yMin;
    const int64_t hi = xDecides ? xMax : yMax;
    auto coord = [xDecides](const Point& p) -> int64_t { return xDecides ? p.x : p.y; };
    int64_t endSteps, startSteps;
    if (d <= 0) {
        endSteps = StepsWhileAtLeast(coord(s.end), lo, step);     // the end moves down
        startSteps = StepsWhileAtMost(coord(s.start), hi, step);  // the start moves up
    } else {
        startSteps = StepsWhileAtLeast(coord(s.start), lo, step);
        endSteps = StepsWhileAtMost(coord(s.end), hi, step);
    }
    return {Moved(s.start, -startSteps, dx, dy), Moved(s.end, endSteps, dx, dy)};
}

int16_t detail::PointInRing(const Point& p, const Point* ring, size_t size, int32_t xMin) {
    const Segment ray{p, {RayEndX(xMin), p.y}};
    auto onRay = [&ray](const Point& v) { return PointOnSegment(ray, v) != 0; };

    // Start from the first vertex off the ray.
    size_t start = 0;
    while (start < size && onRay(ring[start])) ++start;
    if (start == size) {
        ReportInternalError(geometry_errors::kAllVerticesOnRay);
        start = size - 1;
    }
    // After the trailing P1, P2 the walk goes on with P3, the ring's fourth node.
    const size_t wrapTo = std::min<size_t>(3, size - 1);

    int crossings = 0;
    Point previous = ring[start];
    Point lastOff = ring[start];
    bool afterRay = false;  // one or more vertices since the last one off the ray lay on it
    size_t i = start;
    // A proper ring returns to its start within one round; the bound stops a malformed one.
    for (size_t steps = 0; steps <= 2 * size; ++steps) {
        i = (i + 1 < size) ? i + 1 : wrapTo;
        const Point current = ring[i];
        if (PointOnSegment({previous, current}, p) != 0) return 0;
        if (!onRay(current)) {
            if (!afterRay) {
                if (QorAnaIntersect1(ray, {current, previous}) != 0) ++crossings;
            } else if (QorAnaccw64(ray.start, ray.end, current) *
                           QorAnaccw64(ray.start, ray.end, lastOff) <
                       0) {
                ++crossings;
            }
            lastOff = current;
            afterRay = false;
        } else {
            afterRay = true;
        }
        previous = current;
        if (current == ring[start]) break;
    }
    return (crossings % 2 == 1) ? 1 : -1;
}

}  // namespace geometry
