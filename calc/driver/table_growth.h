#pragma once
// Growth of the lists that are not sized from the grid, and removal of a beam from the
// member-check registrations.
#include <cstdint>

namespace calc {

// Before entry `index` is written: when it is above the capacity, the capacity grows by 30
// until it is at least the index and the list keeps its entries. The capacity never shrinks;
// beyond 16 bits it is an overflow error.
void GrowTableA(int16_t index);  // LineLoadTable, LineLoadCapacity
void GrowTableB(int16_t index);  // FloorSegmentTable, FloorSegmentCapacity
void GrowTableC(int16_t index);  // CheckBeamList, CheckBeamCapacity

// Removes the first registration of the beam with these ends on the level, keeping the order
// of the others; nothing happens when it is not registered.
void RemoveCheckRegistration(int16_t level, int16_t startX, int16_t startY, int16_t endX,
                             int16_t endY);

}  // namespace calc
