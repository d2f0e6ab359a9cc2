#pragma once
// How far a point rounded to the unit grid may lie from the point it stands for.

namespace geometry {

// Units: a crossing of two lines rounded once lies within half a unit of the exact point in
// each coordinate, and a piece of a member ending there runs within a unit or two of the
// member's own line, so two points or lines this near stand for one.
constexpr double kRoundedPointReach = 2;

}  // namespace geometry
