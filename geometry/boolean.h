#pragma once
// Union, intersection and difference of integer regions by edge classification: the
// boundaries of both operands are cut at every common point, each piece is classified as
// inside or outside the other operand, the pieces that bound the result are kept and
// chained into rings. Operands must be oriented alike (outer rings counter-clockwise,
// holes clockwise); holes of a result come out clockwise. Results are new sets owned by
// the caller; operands are not changed.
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

// Splitting passes after which the cutting is given up (rounded crossing points can make
// new crossings, which normally settle within a few passes).
constexpr int kMaxSplitPasses = 50;

// Tolerance handed to the tolerant intersection test while TolerantIntersection is set.
constexpr int32_t kSplitTolerance = 500000;

void PolygonPairBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                        int16_t mode);
void PolygonSetBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                       int16_t mode);
// Set a with polygon b.
void PolygonBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result, int16_t mode);

// The first n edges (group 1) and the following m edges (group 2) cut at their common
// points. Split mode 2 cuts group 1 against group 2 in the first pass; split mode 1 cuts
// every edge against every other. Pieces come back with their group tags. A common point
// is cut into an edge only where it lies on the edge or, with the tolerant test, within the
// tolerance of it; two edges crossing where an end of one lies on the other (but for the
// rounding of a point) meet at that end. When the cutting has not settled after `maxPasses` passes,
// or its pieces outgrow a bound set by the first pass's, internal error 10484 is reported and the
// pieces cut so far are returned.
void SplitEdgesAtIntersections(int16_t splitMode, const std::vector<Segment>& edges, int32_t n,
                               int32_t m, std::vector<Segment>& pieces, std::vector<int16_t>& tags,
                               int maxPasses = kMaxSplitPasses);

// Rings formed by following edges head to tail, as a new polygon set (empty when no ring
// forms).
PolygonHead ChainEdgesIntoPolygons(const std::vector<Segment>& edges);

}  // namespace geometry
