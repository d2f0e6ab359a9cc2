#pragma once
// Internals shared by the sources of the polygon library: kept work vectors, the vertex
// simplification and ring form, boxes, the point test on a ring form and the area sums, and
// the boolean classification with the chaining of its pieces.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/region.h"

namespace geometry::detail {

// Work vectors of a routine kept from call to call, so that their room is reused instead of
// allocated anew for every call. A nested use while they are held (a routine reached again
// from inside itself, e.g. through an error report) gets vectors of its own.
template <typename Work>
class BorrowedWork {
  public:
    BorrowedWork() {
        if (slot_.busy) {
            own_ = std::make_unique<Work>();
            work_ = own_.get();
        } else {
            slot_.busy = true;
            work_ = &slot_.work;
        }
    }
    ~BorrowedWork() {
        if (work_ == &slot_.work) slot_.busy = false;
    }
    BorrowedWork(const BorrowedWork&) = delete;
    BorrowedWork& operator=(const BorrowedWork&) = delete;
    Work& operator*() { return *work_; }
    Work* operator->() { return work_; }

  private:
    struct Slot {
        Work work;
        bool busy = false;
    };
    static inline thread_local Slot slot_;
    std::unique_ptr<Work> own_;  // only for a nested use
    Work* work_;
};

// A list of points read from a chain, as kept work.
struct PointList {
    std::vector<Point> points;
};

// The vertices Simplified keeps of a ring read in ring form (Pn, P1, ..., Pn,
// P1, P2; at least four points), in order from P1; `kept` is emptied first.
void KeptVertices(const std::vector<Point>& ring, std::vector<Point>& kept);

// Appends the ring form of the given vertices (at least one): the last, all of them, the first
// and the second (a single vertex stands in for the second too).
void AppendRingForm(const std::vector<Point>& vertices, std::vector<Point>& out);

// A box grown point by point or box by box from the empty box (every bound past the other).
struct Bounds {
    int32_t xMin = 2147483647, yMin = 2147483647, xMax = -2147483647, yMax = -2147483647;
    void Add(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        xMin = std::min(xMin, x0);
        yMin = std::min(yMin, y0);
        xMax = std::max(xMax, x1);
        yMax = std::max(yMax, y1);
    }
    void Add(const Point& p) { Add(p.x, p.y, p.x, p.y); }
    void Add(const Box& box) { Add(box.xMin, box.yMin, box.xMax, box.yMax); }
    Box box() const { return {xMin, yMin, xMax, yMax}; }
};

// Empties the results the boolean operations keep for reuse (as at program start).
void ForgetKeptClassifications();

// Whether p lies outside the box b.
inline bool OutsideBox(const Point& p, const Box& b) {
    return p.x < b.xMin || p.y < b.yMin || p.x > b.xMax || p.y > b.yMax;
}

// PointIn on the `size` points (at least one) of a ring read in ring form, the ring's
// box starting at xMin.
int16_t PointInRing(const Point& p, const Point* ring, size_t size, int32_t xMin);

// Running sums of the signed area (m2) and the centroid moments of rings.
struct AreaSums {
    double area = 0;
    double cx = 0;
    double cy = 0;
};

// Adds the one edge p->q.
void AddEdge(const Point& p, const Point& q, AreaSums& sums);

// The centroid in polygon units from the sums.
Point CentroidFromSums(const AreaSums& sums);

// Rings of a chaining as flat lists: each ring's simplified ring form (Pn, P1, ..., Pn, P1, P2)
// one after another, where each ends, and each ring's box (that of its vertices before the
// simplification, as a region of the rings keeps it).
struct ChainedRings {
    std::vector<Point> points;
    std::vector<uint32_t> ends;
    std::vector<Box> boxes;
    void clear() {
        points.clear();
        ends.clear();
        boxes.clear();
    }
    size_t Begin(size_t k) const { return k == 0 ? 0 : ends[k - 1]; }
};

// The bounds of the rings' boxes (the empty box for none).
Bounds BoundsOf(const ChainedRings& rings);

// The rings formed by following edges head to tail, each simplified as Simplified would
// simplify it, written to `rings` (emptied first).
void ChainRings(const std::vector<Segment>& input, ChainedRings& rings);

// Work vectors of the classification.
struct ClassifyWork {
    std::vector<Segment> edges, pieces, fromA, fromB, kept;
    std::vector<int16_t> tags, marks;
    // Pieces decided together with others along the same edge; one such group.
    std::vector<char> together;
    std::vector<size_t> group;
    // The pieces of each operand chained into rings at ten times the scale.
    ChainedRings a10, b10;
    // The result's rings, and the inputs that decide them as a key of the kept results.
    ChainedRings result;
    std::string key;
};

// The edge-classification method on the edges of both operands in work.edges, the first `n`
// of them the first operand's (the second's reversed for the difference): the result's
// rings, kept or worked out; none when an error kept for the caller ended the operation (what
// it made is not handed on). The rings stay valid while `work` is not used again.
const ChainedRings* Classify(ClassifyWork& work, int32_t n, int16_t mode, bool tolerant);

// The edges P1->P2, ... of a ring's vertices (reversed when asked) until the walk comes back to
// P1, the implied closing edge last, appended to `edges`.
void AppendRingEdges(const Point* vertices, size_t count, bool reversed,
                     std::vector<Segment>& edges);

// Which rings DropNestedRings removes (1), in their order.
std::vector<char> NestedRings(const std::vector<Ring>& rings);

// How GroupRingsIntoRegions groups rings (by their places in the list): each region's rings,
// its outer ring first; the rings of zero area; the clockwise rings no region contains.
struct RingGrouping {
    std::vector<std::vector<size_t>> regions;
    std::vector<size_t> zeroArea;
    std::vector<size_t> unplaced;
};
RingGrouping GroupRings(const std::vector<Ring>& rings);

}  // namespace geometry::detail
