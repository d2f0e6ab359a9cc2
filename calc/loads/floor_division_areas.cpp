/*
 * Keeps one process-wide list of cell areas that grows as records are appended and is emptied by
 * resetting its count, so the storage is reused.
 */
#include "calc/loads/floor_division_areas.h"

#include "calc/loads/floor_division.h"
#include "core/general_items.h"

namespace calc {

FloorCellAreaTable& floorCellAreas() {
    static FloorCellAreaTable instance;
    return instance;
}

void ResetFloorCellAreas() {
    floorCellAreas() = FloorCellAreaTable{};
}

void SizeFloorCellAreas() {
    auto& t = floorCellAreas();
    if (t.FloorCellAreas.size() != 0) return;
    t.FloorCellAreas.Dimension(kFloorDivisionStep);
    t.FloorCellAreaCount[1] = kFloorDivisionStep;
    t.FloorCellAreaCount[0] = 0;
}

void ClearFloorCellAreas() {
    floorCellAreas().FloorCellAreaCount[0] = 0;
}

void AddTorsionSource(int16_t level, int16_t cellX, int16_t cellY, double area) {
    if (core::general().Routes.AllowableStressRoute == 0) return;
    auto& t = floorCellAreas();
    if (t.FloorCellAreas.UpperBound() < t.FloorCellAreaCount[1])
        t.FloorCellAreas.Redimension(t.FloorCellAreaCount[1]);
    int32_t& count = t.FloorCellAreaCount[0];
    t.FloorCellAreas[count] = FloorCellAreaRecord{level, cellX, cellY, static_cast<float>(area)};
    ++count;
    // The capacity is the highest usable index, so the list grows only once the count passes it:
    // at capacity 500 the record at index 500 still fits, the count becomes 501 and the capacity
    // 1000. Index count is therefore free at the next append.
    if (count > t.FloorCellAreaCount[1]) {
        t.FloorCellAreaCount[1] += kFloorDivisionStep;
        t.FloorCellAreas.Redimension(t.FloorCellAreaCount[1]);
    }
}

}  // namespace calc
