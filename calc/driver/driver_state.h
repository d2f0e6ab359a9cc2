#pragma once
// State of the calculation driver shared with the other calculation steps.
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

// Most member planes a building can have: three per storey (roof level, storey level) and the
// base level, with room to spare.
constexpr int kPlaneCapacity = 21;

struct DriverState {
    // The member planes of the calculation in calculation order, from the top storey down:
    // the roof level (storey + 4) when it holds members, then the storey's level; last the level
    // below the lowest storey when it holds members. Filled by the calculation preparation.
    int16_t PlaneCount = 0;
    core::Indexed<int16_t, 0, kPlaneCapacity - 1> PlaneLevels;
    core::Indexed<int16_t, 0, kPlaneCapacity - 1> PlaneStoreys;
};

DriverState& driver();

}  // namespace calc
