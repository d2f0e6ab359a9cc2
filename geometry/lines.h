#pragma once
// Rotations, direction angles and the crossing point of two lines on integer points. The
// crossing point is found in a frame turned so that the first line is horizontal, which
// keeps the division well conditioned for lines at any angle.
#include <cstdint>

#include "geometry/predicates.h"

namespace geometry {

// pi as the program has always used it (15 digits), with its half and double.
constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.570796326794895;
constexpr double kTwoPi = 6.28318530717958;

// Counter-clockwise rotation by `angle` radians (y up) of a point about a centre.
void RotatePoint(const Point& centre, double angle, double px, double py, double& x, double& y);
void RotateIntegerPoint(const Point& centre, double angle, const Point& p, double& x, double& y);
void RotatePointF(double cx, double cy, double angle, double px, double py, double& x, double& y);

// Direction angle in [0, 2pi) of the vector p->q; the vector must not be zero.
double SegmentAngle(const Point& p, const Point& q);
double VectorAngle(double x0, double y0, double x1, double y1);

// Crossing point of the infinite lines through a and b: 1 and the point, or 0 (nothing
// written) when the lines are parallel, a has zero length, or the point lies beyond the
// 32-bit range.
int32_t IntersectByRotation(const Segment& a, const Segment& b, double& x, double& y);

// As IntersectByRotation with the point rounded to integers (ties to even); a shared end
// point is returned as it stands, also for collinear segments.
int32_t SegmentCrossingPoint(const Segment& a, const Segment& b, Point& p);

}  // namespace geometry
