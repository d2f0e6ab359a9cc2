#pragma once
// The corner at which a diagonal wall is replaced by two axis-parallel members, and the
// multipliers those members get.
//
// A diagonal wall from E1 = (X1, Y1) to E2 = (X2, Y2) has two candidate corners: corner 0 at
// (X1, Y2) and corner 1 at (X2, Y1). A corner outside the storey's wall outline wins over one
// on or inside it; then a usable corner over an unusable one; then the corner farther from the
// four corners of the storey's column extent (ties to corner 1). The chosen corner must be
// usable, else the wall cannot be replaced.
#include <cstdint>

#include "core/checked_table.h"
#include "geometry/region.h"

namespace calc {

// Smallest and largest grid index of the columns of a storey; all 0 for a storey without.
struct ColumnExtent {
    int16_t MinX = 0;
    int16_t MinY = 0;
    int16_t MaxX = 0;
    int16_t MaxY = 0;
};
using ColumnExtents = core::Indexed<ColumnExtent, 0, 4>;

// The column extents of the storeys LowestStorey..TopStorey (level s of ColumnTable).
ColumnExtents ComputeColumnExtents();

// Direction angle of the wall folded into [0, pi/2), from the grid positions of its ends.
double DiagonalWallAngle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Factors of the sheathing multiplier: fx for the generated piece along X, fy for the one
// along Y. The piece along the wall's longer projection gets the cosine of the angle between
// them, the other the sine; with DiagonalWallOption 0 the other gets 0 unless the wall lies
// between 40 and 50 degrees from the axes.
struct DiagonalFactors {
    double fx = 0;
    double fy = 0;
};
DiagonalFactors DiagonalWallFactors(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Corner of a diagonal wall, or failure (`ok` false; the Error line has been written).
struct DiagonalCorner {
    bool ok = false;
    int16_t x = 0;
    int16_t y = 0;
};

// The facts that decide a corner of one wall, kept apart so that the choice itself can be
// tested on its own: per candidate, usable, and its position against the outline (1 inside,
// 0 on, -1 outside), and the sum of its distances to the extent's corners.
struct CornerFacts {
    bool usable[2] = {false, false};
    int16_t position[2] = {0, 0};
    double distance[2] = {0, 0};
};
// 0 or 1: the candidate the rules choose (usability of the chosen one is not looked at).
int ChooseCandidate(const CornerFacts& facts);

// Tests both candidates against the occupancy map as the last rebuild left it (a new column
// at the corner, each side as one whole member) and the outline of the storey's walls (polygon
// units), chooses one and, when the chosen one is unusable, writes the wall's Error line.
// `bearing` names the kind in that line.
DiagonalCorner ChooseDiagonalCorner(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                                    bool bearing, const geometry::Region& outline,
                                    const ColumnExtent& extent);

// "    Error!    n階     X1 , Y1 - X2 , Y2 の耐力壁が変形出来ませんでした。" (or "壁").
void LogDiagonalWallError(int16_t storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          bool bearing);

}  // namespace calc
