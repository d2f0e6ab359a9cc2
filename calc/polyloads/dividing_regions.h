#pragma once
// Regions that give each point of a floor to its nearest support: the part falling to one
// straight support rather than another (angle bisector or midline), the part nearer to a
// straight support than to a corner point (under a parabola), half-planes beside corners, and
// the merging of collinear support segments. All coordinates are polygon units. Inputs are
// not changed.
#include <cstdint>
#include <vector>

#include "geometry/region.h"

namespace calc {

// The parabola between a straight support and a point is sampled in steps of this length
// (polygon units), at least and at most this many steps.
constexpr int32_t kParabolaStepLength = 50000;
constexpr int32_t kParabolaMinSteps = 20;
constexpr int32_t kParabolaMaxSteps = 180;

// The parts of polygon p that fall to segment r rather than to segment q (none, one or two).
// With `strip` only the strip of r (between the perpendiculars through its ends) is divided, by
// both bisectors of the two lines; without it, by the bisectors that separate the ends of q and
// r farther from their crossing. Without `keepAll` a part is kept only when its centroid lies
// left of q. Parallel segments divide at the midline; pointing the same way they give nothing
// unless `bothDirections` is set. The cuts take the crossing test `options` asks for.
std::vector<geometry::Ring> BisectorRegion(const geometry::Ring& p, const geometry::Segment& q,
                                           const geometry::Segment& r, bool strip, bool keepAll,
                                           bool bothDirections,
                                           const geometry::BooleanOptions& options);

// The part of the strip of segment a-s that is nearer to the segment's line than to point f,
// bounded by the parabola with focus f (f lies left of a->s) and closed on the far side of
// the line, within box b's reach. Empty when f lies within 3 units of the line or the curve
// leaves the 32-bit range, and in mode 1 also when no point of the curve lies in or on region
// p.
geometry::Ring ParabolicRegion(const geometry::Region& p, const geometry::Ring& b,
                               const geometry::Point& f, const geometry::Point& a,
                               const geometry::Point& s, int16_t mode);

// The part of polygon p beyond the perpendicular to r through c (c one of r's ends), on the
// side away from r's other end; empty when nothing lies there.
geometry::Ring BeyondPerpendicular(const geometry::Ring& p, const geometry::Point& c,
                                   const geometry::Segment& r,
                                   const geometry::BooleanOptions& options);

// The part of polygon p nearer to c than to d; empty when nothing is (also for c = d).
geometry::Ring NearerHalfPlane(const geometry::Ring& p, const geometry::Point& c,
                               const geometry::Point& d, const geometry::BooleanOptions& options);

// The region of segments[0] inside region p, against the other segments (bisectors within box
// b) and the points left of it (parabolas).
geometry::Region SingleSegmentRegion(const geometry::Region& p, const geometry::Ring& b,
                                     const std::vector<geometry::Segment>& segments,
                                     const std::vector<geometry::Point>& points,
                                     const geometry::BooleanOptions& options = {});

// Whether p lies within a rounding unit or two of the line of s (never for a point segment).
bool NearLineOf(const geometry::Segment& s, const geometry::Point& p);
// Whether a lies on b's line: exactly, or with both its ends within a unit or two of it.
bool OnOneRun(const geometry::Segment& a, const geometry::Segment& b);

// Joins segments 1..count of the list (entry 0 unused) that lie on one line and continue one
// another head to tail, until nothing more joins; count is lowered by each join. With
// `roundedJoints` a joint a unit or two off the line through the far ends, as a rounded
// crossing is, still joins.
void MergeCollinearSegments(std::vector<geometry::Segment>& list, int32_t& count,
                            bool roundedJoints);
// The same for the two groups 1..nb and nb + 1..n separately, written back one after the
// other from index 1 with nb and n updated.
void MergeCollinearGroups(std::vector<geometry::Segment>& list, int32_t& nb, int32_t& n,
                          bool roundedJoints);

// Steps of building a region W: W combined with a polygon (mode 2 or 3 of the boolean
// operations); every piece of a list subtracted from W; W narrowed to the part nearer the
// segment a-s than the point f when that part is not empty.
void CombineInPlace(geometry::Region& w, const geometry::Ring& other, int16_t mode,
                    const geometry::BooleanOptions& options);
void SubtractPieces(geometry::Region& w, const std::vector<geometry::Ring>& pieces,
                    const geometry::BooleanOptions& options);
void NarrowByParabola(geometry::Region& w, const geometry::Region& p, const geometry::Ring& b,
                      const geometry::Point& f, const geometry::Point& a, const geometry::Point& s,
                      const geometry::BooleanOptions& options);
// A region of the polygon alone (its box the polygon's); empty for an empty polygon.
geometry::Region SetHolding(geometry::Ring polygon);

// The piece with every vertex within `reach` units of `point` (in each coordinate) moved onto
// it, and the repeats that leaves dropped (nothing left when fewer than three remain).
void SnapToPoint(geometry::Ring& piece, const geometry::Point& point, int64_t reach);

}  // namespace calc
