#pragma once
// Polygons as values: a ring is an owned list of its vertices with its box, a region its rings.
// Nothing here lives in a shared pool and nothing is freed by hand: a ring or a region is
// copied, moved and dropped like any std::vector, and walked with range loops.
//
// A ring's vertices P1 ... Pn run counter-clockwise (x right, y up) for an outer ring and
// clockwise for a hole, so signed areas add up to the region's area; the closing edge Pn->P1
// is implied. Which vertex is P1 and which way the ring runs are part of its value: the
// boolean operations cut the edges in that order and the snap rounding, and the results
// built on them, depend on it, so nothing here turns a ring to start elsewhere.
//
// Coordinates are signed 32-bit polygon units (1 unit = 1 micrometre). The predicates take the
// whole 32-bit range (geometry/predicates.h); the boolean operations work at ten times the
// scale to classify pieces by exact midpoints, so their operands must lie within
// +-kBooleanCoordinateLimit: an operand beyond it ends the operation with a
// CoordinateOverflow (geometry/arithmetic.h), as does a scaling whose products leave the
// 32-bit range.
//
// A repeated vertex: two equal vertices one after the other make an edge of no length, which
// the operations leave out. The boolean operations read a ring's edges from P1 until they come
// back to P1: a ring that repeats P1 before its last vertex ends there, the vertices after the
// repeat are not read. A ring folded onto one line bounds nothing and is left out; a ring
// whose vertices are all one point bounds nothing either, and the operation reports internal
// error F10483 (geometry_errors::kCopyOfEmpty, as for a copy of a ring without vertices) and
// goes on without it.
//
// The boxes are values too, kept as they were given: the operations read them to pass over
// operands that lie apart. A ring made here has the box of its vertices before any
// simplification; a region made here the bounds of its rings' boxes, a copy of an operand the
// operand's box.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/predicates.h"

namespace geometry {

// The largest coordinate (either sign) an operand of the boolean operations may have:
// INT32_MAX / 10, as the pieces are classified at ten times the scale.
constexpr int32_t kBooleanCoordinateLimit = 214748364;

struct Box {
    int32_t xMin = 0;
    int32_t yMin = 0;
    int32_t xMax = 0;
    int32_t yMax = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

struct Ring {
    std::vector<Point> points;  // P1 ... Pn
    Box box;
    bool empty() const { return points.empty(); }
    friend bool operator==(const Ring&, const Ring&) = default;
};

struct Region {
    std::vector<Ring> rings;
    Box box;
    bool empty() const { return rings.empty(); }
    friend bool operator==(const Region&, const Region&) = default;
};

// The box of the points (the zero box for none).
Box BoxOf(const std::vector<Point>& points);
// The bounds of the rings' boxes (the zero box for none).
Box BoxOf(const std::vector<Ring>& rings);
// A ring of the given vertices (P1 first) with their box.
Ring MakeRing(std::vector<Point> points);
// A region of the given rings with the bounds of their boxes.
Region MakeRegion(std::vector<Ring> rings);
// The rectangle x0..x1, y0..y1: P1 = (x0, y0), then (x1, y0),
// (x1, y1), (x0, y1), the box (x0, y0, x1, y1) as given.
Ring Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// What the boolean operations are asked to do beside the operation itself.
struct BooleanOptions {
    // Edges within half a millimetre (kSplitTolerance) of touching or running along one another
    // are cut as if they did; the floor division asks for it where its regions are built from
    // separately rounded lines.
    bool tolerant = false;
};

// Union, intersection and difference (kBooleanUnion, kBooleanIntersection,
// kBooleanDifference: a minus b) of two regions, a region and a ring, or two rings, as
// geometry/boolean.h describes the method. Operands are not changed; the result is a new
// region whose rings start where the chaining of the kept pieces starts them.
Region Boolean(const Region& a, const Region& b, int16_t mode, const BooleanOptions& options = {});
Region Boolean(const Region& a, const Ring& b, int16_t mode, const BooleanOptions& options = {});
Region Boolean(const Ring& a, const Ring& b, int16_t mode, const BooleanOptions& options = {});

// Rings formed by following edges head to tail, each with its collinear vertices removed (an
// empty region when no ring forms).
Region ChainEdgesIntoRegion(const std::vector<Segment>& edges);

// Signed area in square metres (counter-clockwise positive) and area-weighted centroid in
// polygon units, summed edge by edge from P1->P2 to Pn->P1 (a region's rings in order, up to
// the first empty one).
double Area(const Ring& ring);
double Area(const Region& region);
Point Centroid(const Ring& ring);
Point Centroid(const Region& region);

// Inside (1), on the boundary (0) or outside (-1) of a ring or a region (a point in a hole is
// outside; a region's rings are read up to the first empty one).
int16_t PointIn(const Point& p, const Ring& ring);
int16_t PointIn(const Point& p, const Region& region);

// The ring without its collinear vertices (a vertex between two edges along one line, or a
// repeated one); P1 stays first, the box stays as it was.
Ring Simplified(const Ring& ring);
// The same with the box of the vertices it keeps, as a ring simplified on its own takes it
// (a vertex the simplification drops may reach beyond the others: a spike along an edge).
Ring SimplifiedWithItsBox(const Ring& ring);
// The ring without its collinear vertices as a ring made of the vertices kept: P1 stays first
// and the box is the box of the vertices kept, the zero box when none is kept (a vertex folded
// back onto a line goes, and the box with it). An empty ring stays as it is.
Ring WithoutCollinearVertices(const Ring& ring);
// The vertices in the order a listing of the closed ring from its last vertex takes them: Pn,
// then P1, P2, ... until Pn comes round again (a vertex equal to Pn ends the list early). Empty
// for an empty ring.
std::vector<Point> VerticesFromLast(const Ring& ring);
// Every coordinate and the boxes times `factor`; a product beyond 32 bits is a
// CoordinateOverflow and gives nothing.
Ring Scaled(const Ring& ring, int16_t factor);
Region Scaled(const Region& region, int16_t factor);

}  // namespace geometry
