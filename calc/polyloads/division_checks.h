#pragma once
// The errors that stop the polygon floor division: an edge of a polygon floor panel that no
// member carries, a joist partition or polygon-panel region whose cells have different joist
// kinds, and a polygon floor panel that no members enclose. All are "    Error!    " lines of the
// calculation message log without a member link; the callers count them in FloorDivisionAbort.
#include <cstdint>

namespace calc {

// -1 when some edge of a polygon floor panel of the level is carried neither by a member line
// nor by an edge of another panel of the level (one message line per such edge), else 0.
// A level without polygon floor panels gives 0 at once. The panel records are only read: the
// last edge of a panel runs from its last vertex back to its first.
int16_t CheckPolygonJoists(int16_t level);

// One line naming grid point (x, y) (the lower-left corner of the partition's first cell, or
// the point the polygon-panel step gives for a region): the joist kinds of that partition or
// region differ.
void ReportNonUniformPartition(int16_t level, int16_t x, int16_t y);

// One line naming a polygon floor panel of the level (its corners in the record's order) that
// the level's members do not enclose, wholly or in part: its load would reach no member.
void ReportUnboundPanel(int16_t level, int16_t panelIndex);

// One line naming the partition of the level whose lower-left corner is grid point (x, y), or,
// with x < 0, the level, whose load could not be divided: with the internal error `code` of
// the polygon library met meanwhile, or with code 0 when the parts made do not add up to it.
void ReportUndividedPartition(int16_t level, int16_t x, int16_t y, int16_t code);

}  // namespace calc
