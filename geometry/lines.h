#pragma once
// Rotations, direction angles and the crossing point of two lines on integer points. The
// crossing point is found in a frame turned so that the first line is horizontal, which
// keeps the division well conditioned for lines at any angle.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/predicates.h"
#include "geometry/region.h"

namespace geometry {

// pi as the program has always used it (15 digits), with its half and double.
constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.570796326794895;
constexpr double kTwoPi = 6.28318530717958;

// Counter-clockwise rotation by `angle` radians (y up) of a point about a centre.
void RotatePoint(const Point& centre, double angle, double px, double py, double& x, double& y);
void RotateIntegerPoint(const Point& centre, double angle, const Point& p, double& x, double& y);
void RotatePointF(double cx, double cy, double angle, double px, double py, double& x, double& y);

// Direction angle in [0, 2pi) of the vector p->q. A zero vector has no direction; it is
// given the angle 0 rather than the result of a division by zero.
double SegmentAngle(const Point& p, const Point& q);
double VectorAngle(double x0, double y0, double x1, double y1);

// Crossing point of the infinite lines through a and b: 1 and the point, or 0 (nothing
// written) when the lines are parallel, a has zero length, or the point lies beyond the
// 32-bit range.
int32_t IntersectByRotation(const Segment& a, const Segment& b, double& x, double& y);

// As IntersectByRotation with the point rounded to integers (ties to even); a shared end
// point is returned as it stands, also for collinear segments.
int32_t SegmentCrossingPoint(const Segment& a, const Segment& b, Point& p);

// Where the lines through a and b meet, as fractions along each (0 at the start, 1 at the
// end): false, nothing written, when they are parallel or one has no length.
bool LineMeetingFractions(const Segment& a, const Segment& b, double& alongA, double& alongB);

// The point at fraction t along s, rounded to integers (halves away from zero).
Point PointAlong(const Segment& s, double t);

// The segment from p along s turned by +90 degrees, as long as s.
Segment PerpendicularAt(const Point& p, const Segment& s);

// A long segment on the perpendicular bisector of a and b, directed as (b - a) turned by +90
// degrees; each half reaches about 21474836 units along its larger extent (or the plain
// turned vector for inputs longer than that). Equal points have no bisector: the result is
// the zero-length segment at the point.
Segment PerpendicularBisector(const Point& a, const Point& b);

// Side values of the clipping: +1 left of the line's direction, -1 right of it.
constexpr int16_t kLeftSide = 1;
constexpr int16_t kRightSide = -1;

namespace geometry_errors {
constexpr int16_t kClipSideZero = 10381;     // clipping asked for side 0
constexpr int16_t kClipBadPieceTag = 10389;  // split piece of neither the polygon nor the line
constexpr int16_t kShortRing = 10854;        // chained ring of fewer than 3 points
}  // namespace geometry_errors

// The side of the infinite line through `line` (kLeftSide or kRightSide) that a piece of a
// polygon's boundary bounds, once SplitEdgesAtIntersections has cut the boundary and the line
// into pieces that meet only at their ends; `linePieces` are the line's pieces. A piece along
// the line bounds the side the polygon's inside is on (`orientation` +1 for a
// counter-clockwise polygon, -1 for a clockwise one); otherwise an end of the piece off the
// routed line tells the side, and a piece between two points of the routed line lies on the
// side its direction leaves that line to.
int16_t CutBoundaryPieceSide(const Segment& piece, const Segment& line,
                             const std::vector<Segment>& linePieces, int16_t orientation);

// The part of a ring on one side of the infinite line through `line`, as one new ring (empty
// when nothing lies there); the ring itself, box and all, when the line does not cut its
// inside and it lies on that side. Where that part falls apart into several pieces, only the
// one holding the lowest start point (least y, then least x) is returned. A line of zero
// length has no sides: the result is empty. `options.tolerant`: the crossing test of the
// cutting (geometry/boolean.h).
Ring ClippedByLine(const Ring& ring, const Segment& line, int16_t side,
                   const BooleanOptions& options = {});

// The part of the ring between the perpendiculars through the ends of `segment`; empty for a
// segment of zero length.
Ring ClipToSegmentStrip(const Segment& segment, const Ring& ring,
                        const BooleanOptions& options = {});

// One ring chained from directed edges, starting with the edge of the lowest start point and
// following, at each point, the earliest unused edge that starts there, with the box of its
// vertices. Empty (internal error 10854 for a short chain) when fewer than 3 points are found.
Ring ChainedRing(const std::vector<Segment>& edges);

}  // namespace geometry
