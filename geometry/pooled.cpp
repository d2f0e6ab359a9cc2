/*
 * Polygons here are chains of nodes in one shared vertex pool, and polygon sets are chains of
 * nodes in a second pool whose entries each hold a polygon head. A head carries the index of its
 * first node and a bounding box, so copying a head shares the chain, while freeing splices the
 * chain back onto the pool's free list. A closed ring of P1 ... Pn is stored as Pn, P1, ..., Pn,
 * P1, P2, and the edge, area and vertex readers depend on that layout. Boolean operations read the
 * chains into edge lists, classify them outside the pools and build the result as a new set. The
 * remaining geometry is converted to Ring and Region values, worked out there and converted back
 * into fresh chains.
 */
#include "geometry/pooled.h"

#include <algorithm>

#include "geometry/arithmetic.h"
#include "geometry/boolean.h"
#include "geometry/faces.h"
#include "geometry/internal.h"
#include "geometry/lines.h"
#include "geometry/outlines.h"
#include "geometry/region.h"

namespace geometry {

// One state for the whole process, built on the first call. Unlike the slot of BorrowedWork it is
// not per thread, so all threads would share the same pools and free lists.
GeometryPools& pools() {
    static GeometryPools state;
    return state;
}

using detail::AreaSums;

namespace {

void WriteBox(const Box& box, PolygonHead& head) {
    head.XMin = box.xMin;
    head.YMin = box.yMin;
    head.XMax = box.xMax;
    head.YMax = box.yMax;
}

// First keeps its default, which this code relies on being -1, the mark of an empty chain.
PolygonHead HeadWithBox(const Box& box) {
    PolygonHead head;
    WriteBox(box, head);
    return head;
}

Box BoxOfHead(const PolygonHead& head) {
    return {head.XMin, head.YMin, head.XMax, head.YMax};
}

// Chains nodes first ... last of a pool into a free list in index order.
template <typename Node>
void ChainFree(std::vector<Node>& pool, int32_t first, int32_t last) {
    for (int32_t i = first; i < last; ++i) pool[i].Next = i + 1;
    // -1 ends the list. With first == last the loop above does nothing and that one node becomes
    // the whole list.
    pool[last].Next = -1;
}

// A pool smaller than one step is created anew; a larger one keeps its size. Every node
// then goes into the free list in index order.
template <typename Node>
void ResetPool(std::vector<Node>& pool, int32_t& freeHead) {
    // The extra slot is index 0, which stays out of the free list because chaining starts at 1.
    // With a step of 4 the pool would have slots 0 to 4 and the list 1, 2, 3, 4.
    if (pool.size() < static_cast<size_t>(kPoolStep) + 1) {
        pool.assign(static_cast<size_t>(kPoolStep) + 1, Node{});
    }
    // A larger pool keeps the old contents of its nodes, but they are all free again, so a head
    // made before the reset no longer owns its chain.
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
        // Slot 0 is not counted. With a step of 4 and slots 0 to 4 in use, oldSize is 4 and
        // newSize 8; the pool grows to 9 slots, 5 to 8 are chained, and node 5 is handed out with
        // 6 as the new free head.
        const int32_t oldSize = static_cast<int32_t>(pool.size()) - 1;
        const int32_t newSize = oldSize + kPoolStep;
        pool.resize(static_cast<size_t>(newSize) + 1);
        ChainFree(pool, oldSize + 1, newSize);
        freeHead = oldSize + 1;
    }
    const int32_t node = freeHead;
    freeHead = pool[node].Next;
    // Cutting the node off the free list here lets AppendAfter link it as the end of a chain
    // without writing Next itself; otherwise the chain would run on into the free nodes.
    pool[node].Next = -1;
    return node;
}

// Walks the whole chain, so the cost grows with its length. `first` must be a real node: callers
// test for -1 beforehand.
int32_t LastNode(int32_t first) {
    auto& vp = pools().VertexPool;
    int32_t node = first;
    while (vp[node].Next != -1) node = vp[node].Next;
    return node;
}

// Links a new node with (x, y) after `tail` (a node index, or -1 for an empty polygon)
// and returns it.
int32_t AppendAfter(PolygonHead& polygon, int32_t tail, int32_t x, int32_t y) {
    // Allocation may grow the pool and move its nodes, so it comes before any node is written. The
    // coordinates arrive by value and are not affected by the move.
    const int32_t node = AllocVertex();
    auto& vp = pools().VertexPool;
    vp[node].X = x;
    vp[node].Y = y;
    if (tail == -1) {
        polygon.First = node;
    } else {
        // `tail` must be the last node of the chain, since its Next is overwritten and anything
        // that followed it would be cut off.
        vp[tail].Next = node;
    }
    return node;
}

// Returns a chain of one node as one point, where ReadNodePoints gives nothing for it.
std::vector<Point> ChainPoints(const PolygonHead& polygon) {
    std::vector<Point> points;
    const auto& vp = pools().VertexPool;
    for (int32_t node = polygon.First; node != -1; node = vp[node].Next)
        points.push_back({vp[node].X, vp[node].Y});
    return points;
}

// Carries the tail along, so each point is linked without walking the chain again. From `box` only
// the four bounds are used, not its First; a count of zero gives an empty head that still has
// those bounds.
PolygonHead BuildChainOf(const Point* points, size_t count, const PolygonHead& box) {
    PolygonHead result;
    int32_t tail = -1;
    for (size_t k = 0; k < count; ++k) tail = AppendAfter(result, tail, points[k].x, points[k].y);
    result.XMin = box.XMin;
    result.YMin = box.YMin;
    result.XMax = box.XMax;
    result.YMax = box.YMax;
    return result;
}

PolygonHead BuildChain(const std::vector<Point>& points, const PolygonHead& box) {
    return BuildChainOf(points.data(), points.size(), box);
}

void ReadNodePoints(const PolygonHead& polygon, std::vector<Point>& points) {
    points.clear();
    const auto& vp = pools().VertexPool;
    // A chain of a single node counts as empty here, so CopyPolygon and ScalePolygon report it as
    // a copy of nothing.
    if (polygon.First == -1 || vp[polygon.First].Next == -1) return;
    for (int32_t node = polygon.First; node != -1; node = vp[node].Next)
        points.push_back({vp[node].X, vp[node].Y});
}

}  // namespace

std::vector<Point> NodePoints(const PolygonHead& polygon) {
    std::vector<Point> points;
    ReadNodePoints(polygon, points);
    return points;
}

void ResetVertexPool() {
    auto& g = pools();
    ResetPool(g.VertexPool, g.VertexFree);
}

int32_t AllocVertex() {
    auto& g = pools();
    // Counts nodes handed out, not nodes in use: FreePolygon does not lower it.
    ++g.VerticesTaken;
    return AllocNode(g.VertexPool, g.VertexFree);
}

// The box keeps its default values until ClosePolygon works it out from the vertices.
PolygonHead NewPolygon(int32_t x, int32_t y) {
    PolygonHead polygon;
    AppendAfter(polygon, -1, x, y);
    return polygon;
}

// Looks for the end of the chain on every call, so adding n vertices this way takes time in the
// order of n squared. The loops in this file keep the tail and use AppendAfter instead. The box is
// not updated.
void AppendVertex(PolygonHead& polygon, int32_t x, int32_t y) {
    AppendAfter(polygon, polygon.First == -1 ? -1 : LastNode(polygon.First), x, y);
}

void PrependVertex(PolygonHead& polygon, int32_t x, int32_t y) {
    const int32_t node = AllocVertex();
    auto& vp = pools().VertexPool;
    vp[node].X = x;
    vp[node].Y = y;
    vp[node].Next = polygon.First;
    polygon.First = node;
}

// Turns an open chain P1 ... Pn into the ring form and sets its box. A triangle A, B, C becomes C,
// A, B, C, A, B, three nodes more than before. Call it once per chain: a chain already in ring
// form is not recognised and would get three further nodes.
void ClosePolygon(PolygonHead& polygon) {
    if (polygon.First == -1) return;
    const auto& vp = pools().VertexPool;
    detail::Bounds bounds;
    const int32_t firstNode = polygon.First;
    const int32_t secondNode = vp[firstNode].Next;
    int32_t last = firstNode;
    // One walk finds both the box and the last node. The end points are then copied out as values,
    // because the allocations below can move the nodes.
    for (int32_t node = firstNode; node != -1; node = vp[node].Next) {
        bounds.Add(Point{vp[node].X, vp[node].Y});
        last = node;
    }
    const Point first{vp[firstNode].X, vp[firstNode].Y};
    // A one-vertex chain has no second node: its only point stands in for it.
    const Point second = secondNode == -1 ? first : Point{vp[secondNode].X, vp[secondNode].Y};
    const Point lastPoint{vp[last].X, vp[last].Y};
    // Prepending changes polygon.First but not the index in `last`, so the appends can still start
    // from it. It has to take its node before the appends do, as RemoveCollinearVertices counts on
    // the first free node becoming the new First.
    PrependVertex(polygon, lastPoint.x, lastPoint.y);
    int32_t tail = AppendAfter(polygon, last, first.x, first.y);
    AppendAfter(polygon, tail, second.x, second.y);
    WriteBox(bounds.box(), polygon);
}

// Writes the ring form directly, with P1 = (x0, y0), P2 = (x1, y0), P3 = (x1, y1) and P4 = (x0,
// y1), so ClosePolygon must not follow. The corners are not sorted: the box is right only for x0
// <= x1 and y0 <= y1.
PolygonHead NewRectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    PolygonHead box;
    box.XMin = x0;
    box.YMin = y0;
    box.XMax = x1;
    box.YMax = y1;
    return BuildChain({{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}, {x1, y0}}, box);
}

// Splices the whole chain in front of the free list, so its old first node is the next one handed
// out. Only the head passed in is emptied; other copies of that head still name the freed nodes
// and must not be used or freed again.
void FreePolygon(PolygonHead& polygon) {
    if (polygon.First == -1) {
        ReportInternalError(geometry_errors::kFreeOfEmpty);
        return;
    }
    auto& g = pools();
    g.VertexPool[LastNode(polygon.First)].Next = g.VertexFree;
    g.VertexFree = polygon.First;
    polygon.First = -1;
}

// Gives the destination a chain of its own with the source's box. A chain the destination held
// before is not freed here, and after the reported error the destination is unchanged.
void CopyPolygon(PolygonHead& destination, const PolygonHead& source) {
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& points = work->points;
    ReadNodePoints(source, points);
    if (points.empty()) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    destination = BuildChain(points, source);
}

void ScalePolygon(PolygonHead& destination, const PolygonHead& source, int16_t factor) {
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& points = work->points;
    ReadNodePoints(source, points);
    if (points.empty()) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    // Every product is checked before a node is taken, so an overflow leaves the pool and
    // the destination as they were.
    for (Point& p : points) {
        // The product is formed in 64 bits so that the check sees its true value: 1500000000 times
        // 2 is 3000000000, which no longer fits in 32 bits.
        p.x = CheckedLong(int64_t(p.x) * factor);
        p.y = CheckedLong(int64_t(p.y) * factor);
    }
    PolygonHead box;
    box.XMin = CheckedLong(int64_t(source.XMin) * factor);
    box.YMin = CheckedLong(int64_t(source.YMin) * factor);
    box.XMax = CheckedLong(int64_t(source.XMax) * factor);
    box.YMax = CheckedLong(int64_t(source.YMax) * factor);
    destination = BuildChain(points, box);
}

void RemoveCollinearVertices(PolygonHead& polygon) {
    // Read the whole ring: Pn, P1, P2, ..., Pn, P1, P2.
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& ring = work->points;
    ReadNodePoints(polygon, ring);
    if (ring.size() < 4) return;  // not a closed ring: nothing to simplify
    detail::BorrowedWork<detail::KeptList> keptWork;
    std::vector<Point>& kept = keptWork->points;
    detail::KeptVertices(ring, kept);

    PolygonHead simplified = NewPolygon(kept[0].x, kept[0].y);
    int32_t tail = simplified.First;
    for (size_t k = 1; k < kept.size(); ++k)
        tail = AppendAfter(simplified, tail, kept[k].x, kept[k].y);
    // Free the old chain first: ClosePolygon's PrependVertex then takes the old first
    // node, so the simplified ring keeps the polygon's First index (sets rely on it).
    FreePolygon(polygon);
    // If the old ring began at node 7, FreePolygon has just made 7 the free head, and the prepend
    // in this call takes it. The box is worked out anew from the vertices that were kept.
    ClosePolygon(simplified);
    polygon = simplified;
}

// The chain must be in ring form, since AddRing skips the leading Pn and the trailing P2. The area
// is signed, so its sign turns with the direction of the ring.
double PolygonArea(const PolygonHead& polygon) {
    AreaSums sums;
    detail::AddRing(ChainPoints(polygon), sums);
    return sums.area;
}

Point PolygonCentroid(const PolygonHead& polygon) {
    AreaSums sums;
    detail::AddRing(ChainPoints(polygon), sums);
    return detail::CentroidFromSums(sums);
}

// Chains the points exactly as given and leaves the box at its default. Points already in ring
// form stay a ring; plain vertices still need ClosePolygon, as in NewClosedPolygon.
PolygonHead NewPolygonFromPoints(const std::vector<Point>& points) {
    return BuildChain(points, PolygonHead{});
}

PolygonHead NewClosedPolygon(const std::vector<Point>& points) {
    PolygonHead polygon = NewPolygonFromPoints(points);
    ClosePolygon(polygon);
    return polygon;
}

// Undoes the ring form by dropping the leading Pn and the trailing P1 and P2: C, A, B, C, A, B
// gives A, B, C. Four nodes is the least ClosePolygon makes, from a single vertex; anything
// shorter yields no vertices.
std::vector<Point> RingVertices(const PolygonHead& polygon) {
    std::vector<Point> nodes = ChainPoints(polygon);
    if (nodes.size() < 4) return {};
    return std::vector<Point>(nodes.begin() + 1, nodes.end() - 2);
}

namespace {

int32_t LastSetNode(int32_t first) {
    const auto& sp = pools().PolygonSetPool;
    int32_t node = first;
    while (sp[node].Next != -1) node = sp[node].Next;
    return node;
}

// Builds a set of copies made by `copy` (CopyPolygon or ScalePolygon) of every member of
// `source`. A member whose copy fails (it has no vertices; the copy has shown its error)
// is left out rather than put in the set empty. Members copied before an overflow are
// freed again before the error goes on.
template <typename CopyFn>
PolygonHead CopyMembers(const PolygonHead& source, CopyFn copy) {
    PolygonHead result;
    try {
        // SetMembers returns copies of the heads, so the nodes taken by the copies below cannot
        // disturb this loop even when a pool grows.
        for (const PolygonHead& member : SetMembers(source)) {
            PolygonHead copied;
            copy(copied, member);
            if (copied.First == -1) continue;
            if (result.First == -1) {
                result = NewPolygonSet(copied);
            } else {
                AppendToSet(result, copied);
            }
        }
    } catch (...) {
        if (result.First != -1) FreePolygonSet(result);
        throw;
    }
    return result;
}

}  // namespace

int32_t AllocPolygonSetNode() {
    auto& g = pools();
    return AllocNode(g.PolygonSetPool, g.SetFree);
}

// Stores the head, not a copy of the chain: the set takes over the polygon's nodes, and
// FreePolygonSet will free them. The set's box stays at its default until UpdateSetBounds or the
// caller fills it in.
PolygonHead NewPolygonSet(const PolygonHead& polygon) {
    PolygonHead set;
    set.First = AllocPolygonSetNode();
    pools().PolygonSetPool[set.First].Polygon = polygon;
    return set;
}

// Takes over the polygon's chain like NewPolygonSet and leaves the set's box as it was, so the
// bounds need updating after the last member is added.
void AppendToSet(PolygonHead& set, const PolygonHead& polygon) {
    const int32_t node = AllocPolygonSetNode();
    auto& sp = pools().PolygonSetPool;
    sp[node].Polygon = polygon;
    if (set.First == -1) {
        set.First = node;
    } else {
        sp[LastSetNode(set.First)].Next = node;
    }
}

void FreePolygonSet(PolygonHead& set) {
    if (set.First == -1) return;
    auto& g = pools();
    // Visits every node, also those after an empty member, where SetMembers would stop. The set
    // nodes remain linked during the walk and go to the free list together afterwards.
    for (int32_t node = set.First; node != -1; node = g.PolygonSetPool[node].Next) {
        PolygonHead member = g.PolygonSetPool[node].Polygon;
        FreePolygon(member);  // an empty member reports its error and the walk goes on
        // FreePolygon emptied only the local copy of the head. The one stored in the node is
        // cleared here, so that it does not go on naming freed vertices.
        g.PolygonSetPool[node].Polygon.First = -1;
    }
    g.PolygonSetPool[LastSetNode(set.First)].Next = g.SetFree;
    g.SetFree = set.First;
    set.First = -1;
}

// Stops at the first empty member, so members behind it are not seen. The heads are copies: they
// share the chains, but a box or First changed in one does not reach the set.
std::vector<PolygonHead> SetMembers(const PolygonHead& set) {
    std::vector<PolygonHead> members;
    const auto& sp = pools().PolygonSetPool;
    for (int32_t node = set.First; node != -1 && sp[node].Polygon.First != -1; node = sp[node].Next)
        members.push_back(sp[node].Polygon);
    return members;
}

// Joins the members' boxes without looking at their vertices, so each of those must be up to date
// first.
void UpdateSetBounds(PolygonHead& set) {
    if (set.First == -1) return;
    detail::Bounds bounds;
    for (const PolygonHead& m : SetMembers(set)) bounds.Add(BoxOfHead(m));
    WriteBox(bounds.box(), set);
}

double PolygonSetArea(const PolygonHead& set) {
    double area = 0;
    for (const PolygonHead& m : SetMembers(set)) area += PolygonArea(m);
    return area;
}

// Sums run over all members before the one division, so each ring weighs by its signed area;
// averaging the members' own centroids would give a different point.
Point PolygonSetCentroid(const PolygonHead& set) {
    if (set.First == -1) return {0, 0};
    detail::AreaSums sums;
    for (const PolygonHead& m : SetMembers(set)) detail::AddRing(NodePoints(m), sums);
    return detail::CentroidFromSums(sums);
}

void CopyPolygonSet(PolygonHead& destination, const PolygonHead& source) {
    if (source.First == -1) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    PolygonHead result =
        CopyMembers(source, [](PolygonHead& d, const PolygonHead& s) { CopyPolygon(d, s); });
    result.XMin = source.XMin;
    result.YMin = source.YMin;
    result.XMax = source.XMax;
    result.YMax = source.YMax;
    // Written last, so source and destination may be the same head, and an error on the way leaves
    // the destination as it was. The old chains of the destination are not freed.
    destination = result;
}

void ScalePolygonSet(PolygonHead& destination, const PolygonHead& source, int16_t factor) {
    if (source.First == -1) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    // The box is scaled before any member is copied, so an overflow here leaves nothing to free.
    // One inside a member is cleaned up by CopyMembers.
    const int32_t xMin = CheckedLong(int64_t(source.XMin) * factor);
    const int32_t yMin = CheckedLong(int64_t(source.YMin) * factor);
    const int32_t xMax = CheckedLong(int64_t(source.XMax) * factor);
    const int32_t yMax = CheckedLong(int64_t(source.YMax) * factor);
    PolygonHead result = CopyMembers(
        source, [factor](PolygonHead& d, const PolygonHead& s) { ScalePolygon(d, s, factor); });
    result.XMin = xMin;
    result.YMin = yMin;
    result.XMax = xMax;
    result.YMax = yMax;
    destination = result;
}

void SimplifyPolygonSet(const PolygonHead& set) {
    // RemoveCollinearVertices keeps each member's First node, so the set nodes stay valid
    // without being rewritten; the members' boxes keep their old values.
    for (PolygonHead m : SetMembers(set)) RemoveCollinearVertices(m);
}

void ResetPooledState() {
    GeometryPools& g = pools();
    // Emptying the pool first makes the reset below build it anew at one step; ResetVertexPool
    // alone would keep a larger pool at its size. Every head made before this call is void,
    // including one held by a PooledCopy, whose destructor would then free nodes of the new pool.
    g.VertexPool = {};
    g.VertexFree = -1;
    g.PolygonSetPool = {};
    g.SetFree = -1;
    g.VerticesTaken = 0;
    ResetVertexPool();
    ResetPool(g.PolygonSetPool, g.SetFree);
    g.TolerantIntersection = 0;
}

namespace {

// Appends the edges P1->P2, ..., Pn->P1 of a closed ring (reversed when asked), read from its
// chain as the vertex walk would read it: from the node after the leading Pn until P1 again.
void AddChainEdges(const PolygonHead& ring, bool reversed, std::vector<Segment>& edges) {
    const auto& vp = pools().VertexPool;
    if (ring.First == -1 || vp[ring.First].Next == -1) return;
    int32_t node = vp[ring.First].Next;
    const Point p1{vp[node].X, vp[node].Y};
    Point previous = p1;
    // Starts after P1 and ends when its coordinates come up again. From C, A, B, C, A, B it takes
    // A->B, B->C and C->A, then stops before the trailing P2 could add A->B a second time.
    for (node = vp[node].Next; node != -1; node = vp[node].Next) {
        const Point current{vp[node].X, vp[node].Y};
        edges.push_back(reversed ? Segment{current, previous} : Segment{previous, current});
        if (current == p1) break;
        previous = current;
    }
}

// The edges of a set's members in set order, up to the first empty one, or of one polygon.
void AddOperandEdges(const PolygonHead& operand, bool isSet, bool reversed,
                     std::vector<Segment>& edges) {
    if (!isSet) {
        AddChainEdges(operand, reversed, edges);
        return;
    }
    const auto& sp = pools().PolygonSetPool;
    for (int32_t node = operand.First; node != -1 && sp[node].Polygon.First != -1;
         node = sp[node].Next)
        AddChainEdges(sp[node].Polygon, reversed, edges);
}

// The comparisons are strict: boxes that share just an edge or a corner, such as XMax 10 against
// XMin 10, are not apart and go through the full classification.
bool HeadsApart(const PolygonHead& a, const PolygonHead& b) {
    return a.XMax < b.XMin || b.XMax < a.XMin || a.YMax < b.YMin || b.YMax < a.YMin;
}

// Boolean results are sets even when the operand is a single polygon, and they own their nodes. A
// copy is therefore wrapped, so that freeing the result leaves the operand intact.
PolygonHead SetOfCopy(const PolygonHead& polygon) {
    PolygonHead copy;
    CopyPolygon(copy, polygon);
    if (copy.First == -1) return {};
    PolygonHead set = NewPolygonSet(copy);
    UpdateSetBounds(set);
    return set;
}

PolygonHead CopyOfSet(const PolygonHead& set) {
    PolygonHead copy;
    CopyPolygonSet(copy, set);
    return copy;
}

// The chained rings as a new polygon set: each a chain of its ring form with its box, the
// set's box their bounds; empty when there are none.
PolygonHead SetOfRings(const detail::ChainedRings& rings) {
    PolygonHead set;
    if (rings.ends.empty()) return set;
    // Remembering the last set node links each ring directly, where AppendToSet would walk the
    // growing set every time.
    int32_t last = -1;
    for (size_t k = 0; k < rings.ends.size(); ++k) {
        const size_t begin = rings.Begin(k);
        const PolygonHead ring = BuildChainOf(rings.points.data() + begin, rings.ends[k] - begin,
                                              HeadWithBox(rings.boxes[k]));
        const int32_t node = AllocPolygonSetNode();
        auto& sp = pools().PolygonSetPool;
        sp[node].Polygon = ring;
        if (last == -1) {
            set.First = node;
        } else {
            sp[last].Next = node;
        }
        last = node;
    }
    const Box bounds = detail::BoundsOf(rings).box();
    set.XMin = bounds.xMin;
    set.YMin = bounds.yMin;
    set.XMax = bounds.xMax;
    set.YMax = bounds.yMax;
    return set;
}

bool TolerantSwitch() {
    return pools().TolerantIntersection != 0;
}

// Classify with operand a a set (its members) or one polygon, and b likewise: the edges read
// from the chains, the classification as on values.
PolygonHead ClassifyOperands(const PolygonHead& a, bool aIsSet, const PolygonHead& b, bool bIsSet,
                             int16_t mode) {
    // After an error kept for the caller, nothing more is worked out until it is taken.
    if (InternalErrorPending()) return {};
    detail::BorrowedWork<detail::ClassifyWork> work;
    std::vector<Segment>& edges = work->edges;
    edges.clear();
    AddOperandEdges(a, aIsSet, false, edges);
    // The edges of both operands share one list, and n marks where those of b begin; operand a
    // must therefore be added first.
    const int32_t n = static_cast<int32_t>(edges.size());
    // For a difference the boundary taken from b encloses what is cut away, so its edges are
    // turned round to run the opposite way in the result.
    AddOperandEdges(b, bIsSet, mode == kBooleanDifference, edges);
    const detail::ChainedRings* rings = detail::Classify(*work, n, mode, TolerantSwitch());
    // The rings are held outside the pools and reached by pointer, so they are copied into chains
    // while `work` is still borrowed. A null result becomes an empty set.
    return rings == nullptr ? PolygonHead{} : SetOfRings(*rings);
}

// The chained rings kept from call to call.
struct PooledChainWork {
    detail::ChainedRings rings;
};

}  // namespace

PolygonHead ChainEdgesIntoPolygons(const std::vector<Segment>& input) {
    detail::BorrowedWork<PooledChainWork> work;
    detail::ChainRings(input, work->rings);
    return SetOfRings(work->rings);
}

namespace {

// Polygon a (or set a) with polygon b.
PolygonHead WithPolygon(const PolygonHead& a, bool aIsSet, const PolygonHead& b, int16_t mode) {
    if (a.First == -1) return {};
    // With b empty or its box apart from a's, a difference is simply a, and an intersection is
    // empty. A union of separate boxes still needs the rings of both, so it goes on to the
    // classification; a union enters this branch only when b is empty.
    if (b.First == -1 || (HeadsApart(a, b) && mode != kBooleanUnion)) {
        if (mode == kBooleanUnion || mode == kBooleanDifference)
            return aIsSet ? CopyOfSet(a) : SetOfCopy(a);
        return {};
    }
    return ClassifyOperands(a, aIsSet, b, false, mode);
}

PolygonHead SetBoolean(const PolygonHead& a, const PolygonHead& b, int16_t mode) {
    if (a.First == -1 && b.First == -1) return {};
    // Exactly one operand is empty here. A union is a copy of the other one, a difference keeps a
    // if b is the empty one, and every remaining case is empty.
    if (a.First == -1 || b.First == -1) {
        if (mode == kBooleanUnion) return CopyOfSet(a.First == -1 ? b : a);
        if (mode == kBooleanDifference && b.First == -1) return CopyOfSet(a);
        return {};
    }
    if (HeadsApart(a, b) && mode != kBooleanUnion) {
        if (mode == kBooleanDifference) return CopyOfSet(a);
        return {};
    }
    return ClassifyOperands(a, true, b, true, mode);
}

}  // namespace

// Both operands are single polygons, while the result is a set. It is assigned after the work is
// done, without freeing what `result` held before.
void PolygonPairBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                        int16_t mode) {
    result = WithPolygon(a, false, b, mode);
}

void PolygonSetBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result,
                       int16_t mode) {
    result = SetBoolean(a, b, mode);
}

// Here a is a set and b a single polygon, unlike PolygonPairBoolean, where both are polygons, and
// PolygonSetBoolean, where both are sets.
void PolygonBoolean(const PolygonHead& a, const PolygonHead& b, PolygonHead& result, int16_t mode) {
    result = WithPolygon(a, true, b, mode);
}

void SplitEdgesAtIntersections(int16_t /*splitMode*/, const std::vector<Segment>& edges, int32_t n,
                               int32_t m, std::vector<Segment>& pieces,
                               std::vector<int16_t>& tags) {
    // The split mode has no effect: the tolerance comes from the switch kept with the pools.
    SplitEdgesAtIntersections(edges, n, m, TolerantSwitch(), pieces, tags);
}

namespace {

BooleanOptions SwitchOptions() {
    return BooleanOptions{.tolerant = TolerantSwitch()};
}

std::vector<Ring> RingsOfHeads(const std::vector<PolygonHead>& heads) {
    std::vector<Ring> rings;
    rings.reserve(heads.size());
    for (const PolygonHead& h : heads) rings.push_back(RingOf(h));
    return rings;
}

std::vector<PolygonHead> HeadsOfRings(const std::vector<Ring>& rings) {
    std::vector<PolygonHead> heads;
    heads.reserve(rings.size());
    for (const Ring& r : rings) heads.push_back(PolygonOf(r));
    return heads;
}

}  // namespace

std::vector<PolygonHead> TraceFaces(const std::vector<Segment>& edges) {
    return HeadsOfRings(TraceFaceRings(edges));
}

std::vector<PolygonHead> NetworkFaces(const NetworkSegments& network) {
    return HeadsOfRings(NetworkFaceRings(network));
}

void DropNestedRings(std::vector<PolygonHead>& rings) {
    // All rings are judged before the first is freed, and the flags follow the order of `rings`.
    // Those kept move over as heads with their chains, in the same order.
    const std::vector<char> nested = detail::NestedRings(RingsOfHeads(rings));
    std::vector<PolygonHead> kept;
    for (size_t i = 0; i < rings.size(); ++i) {
        if (nested[i]) {
            FreePolygon(rings[i]);
        } else {
            kept.push_back(rings[i]);
        }
    }
    rings = std::move(kept);
}

// Takes over the chains of all grouped rings: they move into the new sets uncopied, while rings
// without area or without a region are freed. The heads in `rings` are left as they were, so the
// caller must not free or use them afterwards.
std::vector<PolygonHead> GroupRingsIntoRegions(const std::vector<PolygonHead>& rings) {
    const detail::RingGrouping grouping = detail::GroupRings(RingsOfHeads(rings));
    for (const size_t k : grouping.zeroArea) {
        PolygonHead ring = rings[k];
        FreePolygon(ring);
    }
    for (const size_t k : grouping.unplaced) {
        ReportInternalError(geometry_errors::kRingInNoRegion);
        PolygonHead ring = rings[k];
        FreePolygon(ring);
    }
    std::vector<PolygonHead> regions;
    for (const std::vector<size_t>& members : grouping.regions) {
        // Each group must have at least one member, as the first one starts the set. The bounds
        // follow once the last member is in.
        PolygonHead set = NewPolygonSet(rings[members[0]]);
        for (size_t k = 1; k < members.size(); ++k) AppendToSet(set, rings[members[k]]);
        UpdateSetBounds(set);
        regions.push_back(set);
    }
    return regions;
}

void ClipPolygonByLine(const PolygonHead& polygon, const Segment& line, int16_t side,
                       PolygonHead& result) {
    // Worked out before the result is written: the caller may pass one head as both.
    const PolygonHead clipped =
        PolygonOf(ClippedByLine(RingOf(polygon), line, side, SwitchOptions()));
    result = clipped;
}

PolygonHead ClipToSegmentStrip(const Segment& segment, const PolygonHead& polygon) {
    return PolygonOf(ClipToSegmentStrip(segment, RingOf(polygon), SwitchOptions()));
}

PolygonHead ChainEdgesIntoRing(const std::vector<Segment>& edges) {
    return PolygonOf(ChainedRing(edges));
}

PolygonHead TraceContour(std::vector<Segment>& list, const GridPlacer& place) {
    return PolygonSetOf(TraceContourRegion(list, place));
}

int16_t PointInPolygon(const Point& p, const PolygonHead& polygon) {
    // The box decides first and spares reading the chain for points outside it, so a head with an
    // outdated box gives wrong answers here.
    if (polygon.First == -1 || detail::OutsideBox(p, BoxOfHead(polygon))) return -1;
    // The ring as its chain holds it: Pn, P1, P2, ..., Pn, P1, P2.
    detail::BorrowedWork<detail::PointList> work;
    std::vector<Point>& ring = work->points;
    ReadNodePoints(polygon, ring);
    if (ring.empty()) return -1;
    return detail::PointInRing(p, ring.data(), ring.size(), polygon.XMin);
}

int16_t PointInPolygonSet(const Point& p, const PolygonHead& set) {
    if (set.First == -1 || detail::OutsideBox(p, BoxOfHead(set))) return -1;
    int count = 0;
    for (const PolygonHead& member : SetMembers(set)) {
        const int16_t r = PointInPolygon(p, member);
        if (r == 0) return 0;
        if (r == 1) ++count;
    }
    // Counts by parity, so holes need no mark of their own: a point inside an outline and inside a
    // hole in it counts 2 and gives -1, and an island within that hole makes it 3 and gives 1. A
    // member answering 0 has already settled the result above.
    return (count % 2 == 1) ? 1 : -1;
}

// Takes the box from the head rather than from the vertices. A chain of fewer than four nodes
// gives a ring without points that still has that box.
Ring RingOf(const PolygonHead& polygon) {
    return Ring{RingVertices(polygon), BoxOfHead(polygon)};
}

Region RegionOf(const PolygonHead& set) {
    Region region;
    region.box = BoxOfHead(set);
    const auto& sp = pools().PolygonSetPool;
    // Goes through every set node, so an empty member becomes an empty ring and the positions
    // match, whereas SetMembers would stop there.
    for (int32_t node = set.First; node != -1; node = sp[node].Next)
        region.rings.push_back(RingOf(sp[node].Polygon));
    return region;
}

PolygonHead PolygonOf(const Ring& ring) {
    // AppendRingForm needs at least one vertex. For A, B, C it writes C, A, B, C, A, B, which
    // RingOf turns back into A, B, C.
    if (ring.empty()) return {};
    std::vector<Point> form;
    detail::AppendRingForm(ring.points, form);
    return BuildChainOf(form.data(), form.size(), HeadWithBox(ring.box));
}

// Builds new chains for all rings, owned by the returned set, and takes the box from the region
// instead of joining the rings' boxes.
PolygonHead PolygonSetOf(const Region& region) {
    if (region.empty()) return {};
    PolygonHead set = NewPolygonSet(PolygonOf(region.rings[0]));
    for (size_t k = 1; k < region.rings.size(); ++k) AppendToSet(set, PolygonOf(region.rings[k]));
    const Box& b = region.box;
    set.XMin = b.xMin;
    set.YMin = b.yMin;
    set.XMax = b.xMax;
    set.YMax = b.yMax;
    return set;
}

// Gives back the set nodes together with the vertex chains of the members, so heads copied out of
// the set must not be used after this.
PooledCopy::~PooledCopy() {
    if (set_.First != -1) FreePolygonSet(set_);
}

}  // namespace geometry
