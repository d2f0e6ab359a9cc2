#pragma once
// The pooled polygons: the interface the callers used before polygons became values, kept
// while they move to the values of geometry/region.h. It is a layer over the value
// implementation: the pools hold the polygons its callers own, and its operations read them
// into the library's work vectors, run the operations every value form runs and store the
// results back in the pools. Nothing below this file reads the pools or the switch of
// IntersectionTestScope.
//
// Deleting it: this file and pooled.cpp, the include of it at the end of each geometry
// header, the pools' reset in ResetGeometryState (polygon.cpp), and the tests of the pooled
// forms.
//
// A closed polygon with vertices P1 ... Pn is stored in ring form: the chain
// Pn, P1, P2, ..., Pn, P1, P2 (n + 3 nodes), so that a walk can always look one vertex back
// and two ahead without wrapping.
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/predicates.h"

namespace geometry {

struct Ring;
struct Region;
struct NetworkSegments;
using GridPlacer = std::function<Point(const Point&)>;

struct VertexNode {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Next = -1;  // next node of the same chain, -1 = last
};

// A polygon (or, in a polygon set, a set) as callers hold it: the first node of its
// chain and its bounding box. A plain value; the nodes belong to the pool.
struct PolygonHead {
    int32_t First = -1;  // -1 = empty
    int32_t XMin = 0;
    int32_t YMin = 0;
    int32_t XMax = 0;
    int32_t YMax = 0;
};

struct PolygonSetNode {
    PolygonHead Polygon;
    int32_t Next = -1;
};

// The observer of the marker hook (geometry/outlines.h).
std::function<void(int32_t)>& HookObserver();

// The pooled polygons' state: both node pools with their free lists, and the switch for
// tolerant edge splitting. Node 0 of each pool is unused so that node indices start at 1.
struct GeometryPools {
    std::vector<VertexNode> VertexPool;
    int32_t VertexFree = -1;

    std::vector<PolygonSetNode> PolygonSetPool;
    int32_t SetFree = -1;

    // -1 while the floor division wants edge pairs split with the tolerant test, else 0.
    int16_t TolerantIntersection = 0;

    // Vertex nodes taken since the program started (AllocVertex), never reset: the work the
    // pooled operations have done, which a test bounds.
    uint64_t VerticesTaken = 0;

    // The marker hook's observer (HookObserver), reached here too.
    std::function<void(int32_t)>& HookObserver = geometry::HookObserver();
};

GeometryPools& pools();

// Pools start at this many nodes and grow by the same step.
constexpr int32_t kPoolStep = 1000;

void ResetVertexPool();
int32_t AllocVertex();

PolygonHead NewPolygon(int32_t x, int32_t y);
void AppendVertex(PolygonHead& polygon, int32_t x, int32_t y);
void PrependVertex(PolygonHead& polygon, int32_t x, int32_t y);
void ClosePolygon(PolygonHead& polygon);
PolygonHead NewRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void FreePolygon(PolygonHead& polygon);

// Every node's point of a polygon in chain order (for a closed one its ring form Pn, P1, ...,
// Pn, P1, P2); empty when it has fewer than two nodes. A plain list: walks of it nest freely.
std::vector<Point> NodePoints(const PolygonHead& polygon);

void CopyPolygon(PolygonHead& destination, const PolygonHead& source);
void ScalePolygon(PolygonHead& destination, const PolygonHead& source, int16_t factor);
void RemoveCollinearVertices(PolygonHead& polygon);

// Signed area in square metres (counter-clockwise positive).
double PolygonArea(const PolygonHead& polygon);
// Area-weighted centroid in polygon units.
Point PolygonCentroid(const PolygonHead& polygon);

// An open chain of the given points (as NewPolygon of the first and AppendVertex of the
// rest, without walking the chain for every point); empty for no points.
PolygonHead NewPolygonFromPoints(const std::vector<Point>& points);
// The same, closed into ring form.
PolygonHead NewClosedPolygon(const std::vector<Point>& points);

// The vertices P1 ... Pn of a closed polygon, read from its chain.
std::vector<Point> RingVertices(const PolygonHead& polygon);

// Polygon sets: regions of several rings, each set a chain of set nodes in the set pool
// holding the heads of its member polygons. A set is addressed by a PolygonHead whose First
// is a set-node index; its box covers the members once UpdateSetBounds has run. The set
// owns its members.
int32_t AllocPolygonSetNode();

PolygonHead NewPolygonSet(const PolygonHead& polygon);
void AppendToSet(PolygonHead& set, const PolygonHead& polygon);
void FreePolygonSet(PolygonHead& set);

// The members of a set in order, read from its chain, up to the first empty one; empty for an
// empty set. A plain list: walks of it nest freely.
std::vector<PolygonHead> SetMembers(const PolygonHead& set);

void UpdateSetBounds(PolygonHead& set);
double PolygonSetArea(const PolygonHead& set);
Point PolygonSetCentroid(const PolygonHead& set);
void CopyPolygonSet(PolygonHead& destination, const PolygonHead& source);
void ScalePolygonSet(PolygonHead& destination, const PolygonHead& source, int16_t factor);
void SimplifyPolygonSet(const PolygonHead& set);

// The pools as at program start (no vertex taken yet): both empty, the switch cleared.
void ResetPooledState();

// The crossing test of the pooled operations set to `value` (-1 tolerant, 0 exact) while the
// scope lives; the value it found is put back when it ends. The value operations are told
// it instead (BooleanOptions::tolerant).
class IntersectionTestScope {
  public:
    explicit IntersectionTestScope(int16_t value) : found_(pools().TolerantIntersection) {
        pools().TolerantIntersection = value;
    }
    ~IntersectionTestScope() { pools().TolerantIntersection = found_; }
    IntersectionTestScope(const IntersectionTestScope&) = delete;
    IntersectionTestScope& operator=(const IntersectionTestScope&) = delete;

  private:
    int16_t found_;
};

// Boolean of two polygons, two sets, or a set (a) with a polygon (b), as Boolean on values
// (geometry/region.h) with the crossing test of IntersectionTestScope. The result is a new
// set owned by the caller, assigned only at the end (a caller may pass an operand's own head
// as the result).
void PolygonPairBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                        int16_t mode);
void PolygonSetBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                       int16_t mode);
void PolygonBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result, int16_t mode);

// SplitEdgesAtIntersections (geometry/boolean.h) with the crossing test of
// IntersectionTestScope; both split modes cut every edge against every other.
void SplitEdgesAtIntersections(int16_t splitMode, const std::vector<Segment>& edges, int32_t n,
                               int32_t m, std::vector<Segment>& pieces, std::vector<int16_t>& tags);

// ChainEdgesIntoRegion as a new polygon set (empty when no ring forms).
PolygonHead ChainEdgesIntoPolygons(const std::vector<Segment>& edges);

// The face operations of geometry/faces.h on pooled rings: TraceFaceRings, NetworkFaceRings
// and GroupRingsIntoRegions with new polygons owned by the caller; DropNestedRings frees the
// rings it removes; GroupRingsIntoRegions frees the rings it leaves out and makes the others
// members of the returned sets.
std::vector<PolygonHead> TraceFaces(const std::vector<Segment>& edges);
void DropNestedRings(std::vector<PolygonHead>& rings);
std::vector<PolygonHead> GroupRingsIntoRegions(const std::vector<PolygonHead>& rings);
std::vector<PolygonHead> NetworkFaces(const NetworkSegments& network);

// The line operations of geometry/lines.h (ClippedByLine, ClipToSegmentStrip, ChainedRing)
// on pooled polygons, with the crossing test of IntersectionTestScope; the results are new
// polygons owned by the caller.
void ClipPolygonByLine(const PolygonHead& polygon, const Segment& line, int16_t side,
                       PolygonHead& result);
PolygonHead ClipToSegmentStrip(const Segment& segment, const PolygonHead& polygon);
PolygonHead ChainEdgesIntoRing(const std::vector<Segment>& edges);

// TraceContourRegion (geometry/outlines.h) as a new polygon set.
PolygonHead TraceContour(std::vector<Segment>& list, const GridPlacer& place = {});

// PointIn (geometry/region.h) on a pooled polygon and a pooled set.
int16_t PointInPolygon(const Point& p, const PolygonHead& polygon);
int16_t PointInPolygonSet(const Point& p, const PolygonHead& set);

// Converters between the two interfaces. A ring is read from a closed polygon (ring form:
// fewer than four nodes give an empty ring), a region from every member of a set; boxes are
// carried over as they stand. The polygons made are new and owned by the caller, as every
// pooled polygon is; an empty ring or region gives an empty head.
Ring RingOf(const PolygonHead& polygon);
Region RegionOf(const PolygonHead& set);
PolygonHead PolygonOf(const Ring& ring);
PolygonHead PolygonSetOf(const Region& region);

// A pooled copy of a region for a caller of the pooled operations, freed when it ends.
class PooledCopy {
  public:
    explicit PooledCopy(const Region& region) : set_(PolygonSetOf(region)) {}
    ~PooledCopy();
    PooledCopy(const PooledCopy&) = delete;
    PooledCopy& operator=(const PooledCopy&) = delete;
    const PolygonHead& set() const { return set_; }

  private:
    PolygonHead set_;
};

}  // namespace geometry
