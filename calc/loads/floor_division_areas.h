#pragma once
// Cell areas of the eave pieces that the floor divisions hand to the torsion weights: one
// record per grid cell piece, appended only on the allowable-stress route.
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

struct FloorCellAreaRecord {
    int16_t Level = 0;
    int16_t CellX = 0;
    int16_t CellY = 0;
    float Area = 0;  // m2
};

struct FloorCellAreaTable {
    core::List<FloorCellAreaRecord> FloorCellAreas;  // entries 0..capacity
    // [0] records in use, [1] capacity (highest allocated index). 32-bit: a large plan with
    // many eave cells must not wrap the count.
    int32_t FloorCellAreaCount[2] = {0, 0};
};

FloorCellAreaTable& floorCellAreas();
// Unsized and empty, as at program start.
void ResetFloorCellAreas();
// Entries 0..500, capacity 500, when the list has not been sized yet.
void SizeFloorCellAreas();
// Count back to 0; the storage stays.
void ClearFloorCellAreas();

// On the allowable-stress route appends {level, cell, area} (the area as a single), growing
// the list by 500 when the count passes its capacity; otherwise nothing.
void AddTorsionSource(int16_t level, int16_t cellX, int16_t cellY, double area);

}  // namespace calc
