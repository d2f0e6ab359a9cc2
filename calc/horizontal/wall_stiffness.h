#pragma once
// Strength Pa and stiffness Ka of every bearing wall per loading sense, with the reduction of
// walls standing on beams, and their sums per storey, direction and grid line.
#include <array>
#include <cstdint>

#include "core/plan.h"

namespace calc {

// Strength and stiffness of the walls of every storey; StoreyBeamReductionFlags.
void ComputeWallStrengthByStorey(int16_t pass);
// One storey; flags[wall direction] becomes -1 when a wall of that direction was reduced on a
// beam. pass -1 treats the storey like the lowest one.
void ComputeStoreyWallStrength(int16_t storey, std::array<int16_t, 2>& flags, int16_t pass);
// Re-creates the line and storey stiffness tables and sums Ka' and D of every wall into them.
void SumLineStiffness();

// Wall direction of a bearing wall: 1 when it stands on an X grid line (X1 = X2), 0 when on a Y
// grid line (Y1 = Y2), -1 when diagonal.
int16_t WallDirection(const core::BearingWallRecord& wall);

// The on-beam test of a wall of a storey above the lowest one, on the beam level below it.
// low and high come back as the quarter positions along the wall of the supporting span's ends
// that the reduction measures between.
struct OnBeamAnswer {
    bool OnBeams = false;
    int16_t Low = 0;
    int16_t High = 0;
};
OnBeamAnswer TestWallOnBeams(int16_t level, const core::BearingWallRecord& wall);

}  // namespace calc
