/*
 * Keeps sets of polygons as linked lists of nodes in one shared pool, where a set is a head whose
 * First is a node index and -1 means empty. Nodes come off the pool's free list and go back to it
 * as a whole chain, while the members' vertices are handled by the single-polygon routines.
 * Measuring, copying and scaling go through a snapshot of the member heads. Building a set leaves
 * its box alone, so the bounds must be updated afterwards where they matter.
 */
#include "geometry/polygon_set.h"

#include <algorithm>
#include <vector>

#include "core/app_state.h"
#include "geometry/arithmetic.h"
#include "geometry/pool_internal.h"

namespace geometry {

namespace {

int32_t LastSetNode(int32_t first) {
    // Needs a real node index: the -1 of an empty set would be used as a subscript.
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

void ResetPolygonSetPool() {
    auto& g = pools();
    detail::ResetPool(g.PolygonSetPool, g.SetFree);
}

int32_t AllocPolygonSetNode() {
    auto& g = pools();
    return detail::AllocNode(g.PolygonSetPool, g.SetFree);
}

// The node stores the polygon's head, not new vertices, so the set takes the polygon over and
// FreePolygonSet frees it.
PolygonHead NewPolygonSet(const PolygonHead& polygon) {
    PolygonHead set;
    set.First = AllocPolygonSetNode();
    pools().PolygonSetPool[set.First].Polygon = polygon;
    return set;
}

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
    // Walks the links themselves rather than SetMembers, which would stop at an empty member and
    // miss those behind it.
    for (int32_t node = set.First; node != -1; node = g.PolygonSetPool[node].Next) {
        PolygonHead member = g.PolygonSetPool[node].Polygon;
        FreePolygon(member);  // an empty member reports its error and the walk goes on
        g.PolygonSetPool[node].Polygon.First = -1;
    }
    // The whole chain goes in front of the free list: with set 4, 7, 9 and SetFree 2, node 9 links
    // to 2 and SetFree becomes 4.
    g.PolygonSetPool[LastSetNode(set.First)].Next = g.SetFree;
    g.SetFree = set.First;
    set.First = -1;
}

std::vector<PolygonHead> SetMembers(const PolygonHead& set) {
    std::vector<PolygonHead> members;
    const auto& sp = pools().PolygonSetPool;
    // The first empty member ends the list, even if more nodes follow. The heads returned are
    // copies, so changing one does not alter its set node.
    for (int32_t node = set.First; node != -1 && sp[node].Polygon.First != -1; node = sp[node].Next)
        members.push_back(sp[node].Polygon);
    return members;
}

void UpdateSetBounds(PolygonHead& set) {
    if (set.First == -1) return;
    detail::Bounds bounds;
    for (const PolygonHead& m : SetMembers(set)) bounds.Add(m);
    bounds.WriteTo(set);
}

double PolygonSetArea(const PolygonHead& set) {
    double area = 0;
    for (const PolygonHead& m : SetMembers(set)) area += PolygonArea(m);
    return area;
}

Point PolygonSetCentroid(const PolygonHead& set) {
    if (set.First == -1) return {0, 0};
    // One set of sums runs over the members and is divided once, weighting each by area: areas 1
    // and 3 centred at x = 0 and 4 give x = 3.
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
    // Assigned last, so a copy that throws leaves the destination as it was. Nodes it already held
    // are not freed here.
    destination = result;
}

void ScalePolygonSet(PolygonHead& destination, const PolygonHead& source, int16_t factor) {
    if (source.First == -1) {
        ReportInternalError(geometry_errors::kCopyOfEmpty);
        return;
    }
    // The box is range-checked before any node is allocated, and multiplied in 64 bits: 2000000
    // times 2000 already exceeds 32 bits.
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

void ResetGeometryPools() {
    ResetVertexPool();
    ResetPolygonSetPool();
    pools().TolerantIntersection = 0;
}

void ResetGeometryState() {
    core::ResetCoreState();
    // Replaced before the pool reset, which has to prepare the new pools' free lists.
    pools() = GeometryPools{};
    ResetGeometryPools();
    detail::ForgetKeptClassifications();
}

}  // namespace geometry
