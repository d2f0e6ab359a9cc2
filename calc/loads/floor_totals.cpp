#include "calc/loads/floor_totals.h"

#include "core/run_error.h"

namespace calc {

FloorTotals& floorTotals() {
    static FloorTotals instance;
    return instance;
}

void ResetFloorTotals() { floorTotals() = FloorTotals{}; }

void ResetStoreyFloorTotals() { core::NotImplemented("ResetStoreyFloorTotals"); }

}  // namespace calc
