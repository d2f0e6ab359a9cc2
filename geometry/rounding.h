#pragma once
// How far a point rounded to the unit grid may lie from the point it stands for.
#include <cstdint>

namespace geometry {

// Units: a crossing of two lines rounded once lies within half a unit of the exact point in
// each coordinate, and a piece of a member ending there runs within a unit or two of the
// member's own line, so two points or lines this near stand for one.
constexpr double kRoundedPointReach = 2;

// How far (units, in each coordinate) a vertex where several separately constructed and
// rounded lines meet may lie off the point it stands for.
constexpr int64_t kConstructedVertexReach = 16;

}  // namespace geometry
