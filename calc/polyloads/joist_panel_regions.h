#pragma once
// Joist-panel regions of a level: the floored grid cells grouped into connected regions of one
// joist direction that no supporting member separates, and the end grid points of the members
// the floor division collected for a region.
#include <cstdint>
#include <vector>

#include "core/checked_table.h"

namespace calc {

// Numbers the joist-panel regions of the level: every cell's DivisionMark becomes its region
// number (1..JoistRegionCount, in scan order, X outer and Y inner from cell (1, 1)) or -1;
// sets polyLoads().JoistRegionCount and LargestJoistRegion (cells of the largest region).
void LabelJoistPanelRegions(int16_t level);

// The grid points a SupportRef's member runs between. Status -1 for no member (a negative
// reference, or one that decodes to a level below 0); otherwise 0, with HasEnds set for a
// design beam or beam that exists and clear for a point support (a column).
struct MemberEndPoints {
    int16_t Status = -1;
    bool HasEnds = false;
    int16_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
MemberEndPoints MemberEndGridPoints(int16_t level, int16_t supportRef);

// Sets map(x, y) to 1 at both end grid points of every member of one region, given as the
// SupportRefs of the region's members in list order. The map is indexed by grid point (X, Y);
// points outside it are not marked.
void MarkRegionMemberEnds(int16_t level, const std::vector<int16_t>& members,
                          core::Table<int16_t, 2>& map);

}  // namespace calc
