#pragma once
// The line that shares an area between two supports, each a member segment or a single point
// (a segment whose start equals its end).
#include "geometry/predicates.h"

namespace calc {

// The dividing line between supports p and q with a reference point on each one's side: the
// side of pRef against the line is where p's share lies. False, with the outputs untouched,
// when there is no such line (p and q the same point, or segments with no dividing line).
bool SupportDividingLine(geometry::Segment p, geometry::Segment q, geometry::Segment& line,
                         geometry::Point& pRef, geometry::Point& qRef);

// Orientation of c against the line through a and b: +1 left, -1 right, 0 on the line
// (anywhere on it, not only between a and b).
int16_t TurnSign(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c);

}  // namespace calc
