#pragma once
// Union, intersection and difference of integer regions by edge classification: the
// boundaries of both operands are cut at every common point, each piece is classified as
// inside or outside the other operand, the pieces that bound the result are kept and
// chained into rings. Operands must be oriented alike (outer rings counter-clockwise,
// holes clockwise); holes of a result come out clockwise. The operations on values are
// Boolean and ChainEdgesIntoRegion (geometry/region.h); operands are not changed.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"

namespace geometry {

constexpr int16_t kBooleanUnion = 1;
constexpr int16_t kBooleanIntersection = 2;
constexpr int16_t kBooleanDifference = 3;  // A minus B

// Tags of split pieces: which operand a piece comes from.
constexpr int16_t kFromFirst = 1;
constexpr int16_t kFromSecond = 2;

// Tolerance of the tolerant intersection test (BooleanOptions::tolerant), in thousandths of
// a unit (half a millimetre).
constexpr int32_t kSplitTolerance = 500000;

// The first n edges (group 1) and the following m edges (group 2) cut at their common
// points by snap rounding on the unit grid: every end and every crossing (rounded to the
// nearest integer point, halves to even) is a hot pixel, and every edge is routed through
// the centre of each hot pixel it passes through, piece by piece, until no piece passes
// through one it does not end at. The pieces then meet only at their ends; those between the
// same two points coincide. They come back in edge order, each edge's from its start, with
// their group tags. Every edge is cut against every other (a valid operand's own edges meet
// only at their ends, so this gives what a cut of group 1 against group 2 would).
// `tolerant`: the crossing test with kSplitTolerance.
void SplitEdgesAtIntersections(const std::vector<Segment>& edges, int32_t n, int32_t m,
                               bool tolerant, std::vector<Segment>& pieces,
                               std::vector<int16_t>& tags);

// The work of the splitting so far on this thread: every piece it has routed, the edges
// given and each piece cut from them, counted once each time it is looked at.
uint64_t SplitPiecesRouted();

}  // namespace geometry
