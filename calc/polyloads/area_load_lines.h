#pragma once
// The last step of the polygon floor division: every load-area record becomes one floor line
// (kind 1) in the chain of its carrying member, with its dead, live and snow loads and the
// position of its resultant along a beam; the areas are summed per storey and floor kind into
// floorTotals(); the share of a cantilever design beam's loads that lies on its axis (side 0)
// goes to polyLoads().CantileverLoadList for the beam checks.
#include <cstdint>

namespace calc {

// Records the cantilever list grows by when it is full.
constexpr int32_t kCantileverLoadStep = 20;

// Zeroes the storey areas of storeys 0..4, then turns each load-area record in list order into
// a floor line of its member (records without area give nothing).
void BuildMemberLoadLines();

}  // namespace calc
