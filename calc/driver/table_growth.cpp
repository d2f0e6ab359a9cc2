/*
 * Enlarges plan lists ahead of a write and closes the gap when a beam leaves the check list. The
 * three GrowTable functions differ only in the list, capacity and step they hand to Grow.
 */
#include "calc/driver/table_growth.h"

#include <limits>
#include <string>

#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

namespace {

// Adds whole steps: capacity 30, index 65 and step 30 give 90. The step must be positive or the
// loop would not end.
template <class List>
void Grow(List& list, int16_t& capacity, int16_t index, int step) {
    if (index <= capacity) return;
    int32_t grown = capacity;
    while (grown < index) grown += step;
    // Counted in 32 bits so the excess is seen before narrowing; list and capacity are still
    // unchanged when this throws.
    if (grown > std::numeric_limits<int16_t>::max())
        throw core::RunError(core::errors::kOverflow,
                             "overflow: list capacity " + std::to_string(grown));
    capacity = static_cast<int16_t>(grown);
    list.Redimension(capacity);
}

}  // namespace

void GrowTableA(int16_t index) {
    auto& plan = core::plan();
    Grow(plan.LineLoadTable, plan.LineLoadCapacity, index, core::kLineLoadStep);
}

void GrowTableB(int16_t index) {
    auto& plan = core::plan();
    Grow(plan.FloorSegmentTable, plan.FloorSegmentCapacity, index, core::kFloorSegmentStep);
}

void GrowTableC(int16_t index) {
    auto& plan = core::plan();
    Grow(plan.CheckBeamList, plan.CheckBeamCapacity, index, core::kCheckBeamStep);
}

void RemoveCheckRegistration(int16_t level, int16_t startX, int16_t startY, int16_t endX,
                             int16_t endY) {
    auto& plan = core::plan();
    for (int i = 0; i < plan.CheckBeamCount; ++i) {
        const core::CheckBeamRecord& entry = plan.CheckBeamList[i];
        if (entry.Level != level || entry.StartX != startX || entry.StartY != startY ||
            entry.EndX != endX || entry.EndY != endY)
            continue;
        // Shifts later entries down one place, which keeps their order; the capacity stays.
        for (int k = i; k < plan.CheckBeamCount - 1; ++k)
            plan.CheckBeamList[k] = plan.CheckBeamList[k + 1];
        --plan.CheckBeamCount;
        return;
    }
}

}  // namespace calc
