#include "geometry/lines.h"

#include <cmath>

#include "core/numbers.h"
#include "geometry/arithmetic.h"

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

}  // namespace geometry
