/*
 * Converts between grid lines and quarter-grid points, four to a grid step, and uses that
 * conversion to index the columns by node.
 */
#include "calc/driver/grid_positions.h"

#include <limits>

#include "calc/driver/driver_state.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace calc {

int16_t GridToQuarter(int16_t k) {
    // Multiplying in 32 bits keeps the true product for the test: 8191 gives 32764 and passes,
    // 8192 gives 32768 and throws.
    const int32_t q = 4 * static_cast<int32_t>(k);
    if (q < std::numeric_limits<int16_t>::min() || q > std::numeric_limits<int16_t>::max())
        throw core::RunError(core::errors::kOverflow,
                             "overflow: quarter-grid coordinate of line " + std::to_string(k));
    return static_cast<int16_t>(q);
}

int16_t QuarterToGrid(int16_t q) {
    return static_cast<int16_t>(q / 4);
}

int16_t QuarterToGridRound(int16_t q) {
    return core::ToShort(q / 4.0);
}

void ResetPointMap() {
    auto& plan = core::plan();
    auto& driver = calc::driver();
    // Clearing first drops nodes of columns since removed; where two entries share a node, the
    // later one stays.
    plan.ColumnNodeMap.Fill(-1);
    for (int p = 0; p < driver.PlaneCount; ++p) {
        const int16_t level = driver.PlaneLevels[p];
        for (int i = 0; i < plan.ColumnCount[level]; ++i) {
            const core::ColumnRecord& column = plan.ColumnTable[level][i];
            plan.ColumnNodeMap(level, GridToQuarter(column.X), GridToQuarter(column.Y)) =
                static_cast<int16_t>(i);
        }
    }
}

}  // namespace calc
