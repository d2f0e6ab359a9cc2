#pragma once
// Contours of segment networks on the grid: the outer contour of each separate network, the
// segments on cycles, walls cut at marked nodes. The storey outlines, the beam-network faces
// and the diagonal-wall transformation trace with it. Segments here are always grid-line
// indices: x the index of an X grid line, y that of a Y grid line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/checked_table.h"
#include "geometry/polygon.h"
#include "geometry/region.h"

namespace geometry {

// Marks per grid node (0..MaxGrid) x (0..MaxGrid); any non-zero mark cuts a member there.
using NodeMarks = core::Table<int16_t, 2>;

namespace geometry_errors {
constexpr int16_t kTraceReturnedAtOnce = 9997;  // a contour trace closed on fewer than 3 points
}  // namespace geometry_errors

// Markers handed to NoOpHook by the polygon code.
namespace hook_markers {
constexpr int32_t kUnexpected = 9998;
constexpr int32_t kUnexpectedOther = 9999;
constexpr int32_t kFaceDeadEnd = 9993;
constexpr int32_t kContourEdgeWithoutSegment = 9995;
}  // namespace hook_markers

// Marks a place of interest, mostly a branch that is not expected to be reached, and returns;
// the caller simply goes on. It does nothing beyond telling the observer (HookObserver; tests
// watch it there).
void NoOpHook(int32_t marker);
// The observer NoOpHook tells of its markers; empty in the program.
std::function<void(int32_t)>& HookObserver();
void NoOpHook(std::string_view marker);

// A blank, the value with one to seven decimals ("0.0######"), a blank: the form of a real item
// of a file record. The whole number however long, never stars nor an exponent (a ratio over a
// zero capacity, 1e30, is its 31 digits); an infinity or not a number is written as 1e30.
std::string FormatSingleSpaced(float value);
// FormatSingleSpaced(value) added to the end of `out`.
void AppendSingleSpaced(std::string& out, float value);

// One wall cut at the marked nodes strictly between its ends. A wall along a grid line may
// be given either way round (it is cut from its smaller index up); a wall of zero length, or
// an oblique one without `oblique`, gives no pieces.
std::vector<Segment> SplitWallAtNodes(const NodeMarks& marks, int32_t x1, int32_t y1, int32_t x2,
                                      int32_t y2, int16_t oblique);

// The segments that lie on closed cycles or on paths between them, in list order: segments
// with an end met by no other segment are removed until none is left.
std::vector<Segment> PruneDanglingSegments(const std::vector<Segment>& list);

// Where a contour's rings are placed: the point of each grid index.
using GridPlacer = std::function<Point(const Point&)>;

// The outer contours of a segment network as a region, one counter-clockwise ring per
// separate network; what lies inside another's ring goes with it (so there are no holes),
// members running across the inside from one point of the ring to another too. On
// return `list` holds the segments left over after the last contour. Segments repeated in the
// list are traced once. The rings are in grid indices as traced, each with the box of its
// vertices; with `place`, at the points it gives, collinear vertices removed (the box that of
// the vertices kept). The region's box is the bounds of the rings' boxes.
Region TraceContourRegion(std::vector<Segment>& list, const GridPlacer& place = {});

}  // namespace geometry
