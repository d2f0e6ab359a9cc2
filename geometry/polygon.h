#pragma once
// Integer polygons kept as chains of nodes in one shared vertex pool.
//
// A closed polygon with vertices P1 ... Pn is stored in ring form: the chain
// Pn, P1, P2, ..., Pn, P1, P2 (n + 3 nodes), so that a walk can always look one vertex back
// and two ahead without wrapping. Counter-clockwise rings (x right, y up) have positive
// area; holes are clockwise. Coordinates are signed 32-bit polygon units
// (1 unit = 1 micrometre).
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/predicates.h"

namespace geometry {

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

// The geometry's shared state: both node pools with their free lists, and the switch for
// tolerant edge splitting. Node 0 of each pool is unused so that node
// indices start at 1.
struct GeometryPools {
    std::vector<VertexNode> VertexPool;
    int32_t VertexFree = -1;

    std::vector<PolygonSetNode> PolygonSetPool;
    int32_t SetFree = -1;

    // -1 while the floor division wants edge pairs split with the tolerant test, else 0.
    int16_t TolerantIntersection = 0;

    // Vertex nodes taken since the program started (AllocVertex), never reset: the work the
    // polygon code has done, which a test bounds.
    uint64_t VerticesTaken = 0;

    // Diagnostic observer of the marker hook (see NoOpHook); empty in the program.
    std::function<void(int32_t)> HookObserver;
};

GeometryPools& pools();

// Pools start at this many nodes and grow by the same step.
constexpr int32_t kPoolStep = 1000;

// Internal-error numbers shown by the polygon library.
namespace geometry_errors {
constexpr int16_t kCopyOfEmpty = 10483;       // copy or scale of a polygon/set without vertices
constexpr int16_t kFreeOfEmpty = 10935;       // free of an empty polygon
constexpr int16_t kAllVerticesOnRay = 10839;  // point test: no vertex off the test ray
constexpr int16_t kBadPieceTag = 1102;        // boolean: piece from neither operand
}  // namespace geometry_errors

// Reports an internal error of the polygon library: the box "致命的エラー F<code>", or, while
// an InternalErrorCapture lives, a code kept in the newest one for its owner to report.
void ReportInternalError(int16_t code);
// How many internal errors have been reported since the program started, shown or kept (a
// routine that keeps its results for reuse keeps only those of runs that reported none).
uint64_t InternalErrorsReported();

// While one lives, the library's internal errors are kept in it instead of shown; captures
// nest, the newest one keeping them. A calculation step holds one so that an error becomes a
// line of its message log and stops the run. An error ends the operation it happened in: from
// then until its owner takes it, the boolean operations and the edge splitting do no work and
// give nothing (see InternalErrorPending), so nothing is built on a broken result.
class InternalErrorCapture {
  public:
    friend bool InternalErrorPending();
    InternalErrorCapture();
    ~InternalErrorCapture();
    InternalErrorCapture(const InternalErrorCapture&) = delete;
    InternalErrorCapture& operator=(const InternalErrorCapture&) = delete;
    // The codes kept since it was made or last taken, in the order reported; emptied.
    std::vector<int16_t> Take();

  private:
    friend void ReportInternalError(int16_t code);
    InternalErrorCapture* previous_;
    std::vector<int16_t> codes_;
};

// Whether the newest capture keeps an error its owner has not taken yet.
bool InternalErrorPending();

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

float FromMicroUnits(int32_t value);
int32_t ToMicroUnits(float metres);

// An open chain of the given points (as NewPolygon of the first and AppendVertex of the
// rest, without walking the chain for every point); empty for no points.
PolygonHead NewPolygonFromPoints(const std::vector<Point>& points);
// The same, closed into ring form.
PolygonHead NewClosedPolygon(const std::vector<Point>& points);

// The vertices P1 ... Pn of a closed polygon, read from its chain.
std::vector<Point> RingVertices(const PolygonHead& polygon);

}  // namespace geometry
