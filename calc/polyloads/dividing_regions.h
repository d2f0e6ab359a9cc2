#pragma once
// Regions that give each point of a floor to its nearest support: the part falling to one
// straight support rather than another (angle bisector or midline), the part nearer to a
// straight support than to a corner point (under a parabola), half-planes beside corners, and
// the merging of collinear support segments. All coordinates are polygon units. Every
// polygon or set returned is new and belongs to the caller; inputs are not changed.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"

namespace calc {

// The parabola between a straight support and a point is sampled in steps of this length
// (polygon units), at least and at most this many steps.
constexpr int32_t kParabolaStepLength = 50000;
constexpr int32_t kParabolaMinSteps = 20;
constexpr int32_t kParabolaMaxSteps = 180;

// Appends to `out` the parts of polygon p that fall to segment r rather than to segment q
// and returns how many (0, 1 or 2). With `strip` only the strip of r (between the
// perpendiculars through its ends) is divided, by both bisectors of the two lines; without
// it, by the bisectors that separate the ends of q and r farther from their crossing. Without
// `keepAll` a part is kept only when its centroid lies left of q. Parallel segments divide at
// the midline; pointing the same way they give nothing unless `bothDirections` is set.
int BisectorRegion(const geometry::PolygonHead& p, const geometry::Segment& q,
                   const geometry::Segment& r, std::vector<geometry::PolygonHead>& out, bool strip,
                   bool keepAll, bool bothDirections);

// The part of the strip of segment a-s that is nearer to the segment's line than to point f,
// bounded by the parabola with focus f (f lies left of a->s) and closed on the far side of
// the line, within box b's reach. False, with `out` untouched, when f lies within 3 units of
// the line or the curve leaves the 32-bit range, and in mode 1 also when no point of the
// curve lies in or on polygon set p.
bool ParabolicRegion(const geometry::PolygonHead& p, const geometry::PolygonHead& b,
                     const geometry::Point& f, const geometry::Point& a, const geometry::Point& s,
                     geometry::PolygonHead& out, int16_t mode);

// The part of polygon p beyond the perpendicular to r through c (c one of r's ends), on the
// side away from r's other end; empty when nothing lies there.
geometry::PolygonHead BeyondPerpendicular(const geometry::PolygonHead& p, const geometry::Point& c,
                                          const geometry::Segment& r);

// The part of polygon p nearer to c than to d; empty when nothing is (also for c = d).
geometry::PolygonHead NearerHalfPlane(const geometry::PolygonHead& p, const geometry::Point& c,
                                      const geometry::Point& d);

// The region of segments[0] inside polygon set p, against the other segments (bisectors
// within box b) and the points left of it (parabolas), as a new set.
geometry::PolygonHead SingleSegmentRegion(const geometry::PolygonHead& p,
                                          const geometry::PolygonHead& b,
                                          const std::vector<geometry::Segment>& segments,
                                          const std::vector<geometry::Point>& points);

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

// Steps of building a region as a set W (each old W freed): W combined with a polygon (mode 2
// or 3 of the boolean operations); every piece of a list subtracted from W and freed; W
// narrowed to the part nearer the segment a-s than the point f when that part is not empty.
void CombineInPlace(geometry::PolygonHead& w, const geometry::PolygonHead& other, int16_t mode);
void SubtractPieces(geometry::PolygonHead& w, std::vector<geometry::PolygonHead>& pieces);
void NarrowByParabola(geometry::PolygonHead& w, const geometry::PolygonHead& p,
                      const geometry::PolygonHead& b, const geometry::Point& f,
                      const geometry::Point& a, const geometry::Point& s);
// A new set holding the polygon itself (box computed); empty for an empty polygon.
geometry::PolygonHead SetHolding(geometry::PolygonHead polygon);

// Frees a polygon that may be empty (an empty one is no fault here).
void FreeIfAny(geometry::PolygonHead& polygon);
// A new polygon copied from the first member of a set; empty for an empty set.
geometry::PolygonHead CopyFirstMember(const geometry::PolygonHead& set);

// The piece with every vertex within `reach` units of `point` (in each coordinate) moved onto
// it, and the repeats that leaves dropped (nothing left when fewer than three remain).
void SnapToPoint(geometry::PolygonHead& piece, const geometry::Point& point, int64_t reach);

}  // namespace calc
