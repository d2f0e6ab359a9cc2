#include "calc/floors/diaphragm_tables.h"

#include "calc/horizontal/diaphragm_loads.h"
#include "core/plan.h"

namespace calc {

DiaphragmTables& diaphragmTables() {
    static DiaphragmTables instance;
    return instance;
}

void ResetDiaphragmTables() { diaphragmTables() = DiaphragmTables{}; }

void SizeDiaphragmTables() {
    auto& t = diaphragmTables();
    const int16_t top = TopStoreyForForces();
    const int16_t maxGrid = core::plan().MaxGrid;
    t.DiaphragmLineLoads.Dimension(top, 1, maxGrid, 1, 1, 1);
    t.DiaphragmLoadTotals.Dimension(top, 1, 1, 1);
    t.DiaphragmEndShears.Dimension(top, 1, maxGrid, 1, 1, 1);
    t.JointForces.Dimension(top, 1, maxGrid);
}

}  // namespace calc
