#pragma once
// Internals shared by the polygon and polygon-set sources: the node-pool mechanics both
// pools use, and the area/centroid sums both the single polygon and the set centroid use.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/polygon.h"

namespace geometry::detail {

// Chains nodes first ... last of a pool into a free list in index order.
template <typename Node>
void ChainFree(std::vector<Node>& pool, int32_t first, int32_t last) {
    for (int32_t i = first; i < last; ++i) pool[i].Next = i + 1;
    pool[last].Next = -1;
}

// A pool smaller than one step is created anew; a larger one keeps its size. Every node
// then goes into the free list in index order.
template <typename Node>
void ResetPool(std::vector<Node>& pool, int32_t& freeHead) {
    if (pool.size() < static_cast<size_t>(kPoolStep) + 1) {
        pool.assign(static_cast<size_t>(kPoolStep) + 1, Node{});
    }
    ChainFree(pool, 1, static_cast<int32_t>(pool.size()) - 1);
    freeHead = 1;
}

// Takes the free-list head; an empty list grows the pool by one step, handing out the
// first new node and chaining the rest as the new free list. Growth moves the nodes:
// callers hold indices, never references, across it.
template <typename Node>
int32_t AllocNode(std::vector<Node>& pool, int32_t& freeHead) {
    if (pool.empty()) ResetPool(pool, freeHead);
    if (freeHead == -1) {
        const int32_t oldSize = static_cast<int32_t>(pool.size()) - 1;
        const int32_t newSize = oldSize + kPoolStep;
        pool.resize(static_cast<size_t>(newSize) + 1);
        ChainFree(pool, oldSize + 1, newSize);
        freeHead = oldSize + 1;
    }
    const int32_t node = freeHead;
    freeHead = pool[node].Next;
    pool[node].Next = -1;
    return node;
}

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

// The vertices a simplification keeps, from a list of the same kind (kept apart from a
// PointList, as both are in use at once).
struct KeptList {
    std::vector<Point> points;
};

// A chain of the given points with the given box (as NewPolygon and AppendVertex would
// build it).
PolygonHead BuildChain(const Point* points, size_t count, const PolygonHead& box);

// The vertices RemoveCollinearVertices keeps of a ring read in ring form (Pn, P1, ..., Pn,
// P1, P2; at least four points), in order from P1; `kept` is emptied first.
void KeptVertices(const std::vector<Point>& ring, std::vector<Point>& kept);

// Appends the ring form ClosePolygon makes of a chain of the given vertices (at least one):
// the last, all of them, the first and the second.
void AppendRingForm(const std::vector<Point>& vertices, std::vector<Point>& out);

// A box grown point by point or box by box from the empty box ClosePolygon and
// UpdateSetBounds start from.
struct Bounds {
    int32_t xMin = 2147483647, yMin = 2147483647, xMax = -2147483647, yMax = -2147483647;
    void Add(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        xMin = std::min(xMin, x0);
        yMin = std::min(yMin, y0);
        xMax = std::max(xMax, x1);
        yMax = std::max(yMax, y1);
    }
    void Add(const Point& p) { Add(p.x, p.y, p.x, p.y); }
    void Add(const PolygonHead& box) { Add(box.XMin, box.YMin, box.XMax, box.YMax); }
    // Written to the bounds of `head`.
    void WriteTo(PolygonHead& head) const {
        head.XMin = xMin;
        head.YMin = yMin;
        head.XMax = xMax;
        head.YMax = yMax;
    }
};

// NodePoints into `points` (emptied first), without a new vector.
void ReadNodePoints(const PolygonHead& polygon, std::vector<Point>& points);

// Empties the results the boolean operations keep for reuse (as at program start).
void ForgetKeptClassifications();

// Whether p lies outside the box of h.
inline bool OutsideBox(const Point& p, const PolygonHead& h) {
    return p.x < h.XMin || p.y < h.YMin || p.x > h.XMax || p.y > h.YMax;
}

// PointInPolygon on the `size` points (at least one) of a ring read in ring form, the ring's
// box starting at xMin.
int16_t PointInRing(const Point& p, const Point* ring, size_t size, int32_t xMin);

// Running sums of the signed area (m2) and the centroid moments of rings.
struct AreaSums {
    double area = 0;
    double cx = 0;
    double cy = 0;
};

// Adds the edges of one chain of ring nodes: positions (j, j + 1) for j = 1 ... nodes - 3,
// that is P1->P2, ..., Pn->P1, skipping the leading Pn and the trailing P2.
void AddRing(const std::vector<Point>& nodes, AreaSums& sums);
// Adds the one edge p->q.
void AddEdge(const Point& p, const Point& q, AreaSums& sums);

// The centroid in polygon units from the sums.
Point CentroidFromSums(const AreaSums& sums);

}  // namespace geometry::detail
