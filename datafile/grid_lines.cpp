/*
 * Gives the section readers and writers access to the spacings and typed names held by the plan.
 * Calls without a plan work on the open project; the others fill the plan they are given. Setting
 * a name does not rebuild the name texts, so callers do that afterwards, as ResetGridLines does.
 */
#include "datafile/grid_lines.h"

#include "core/levels.h"
#include "core/plan.h"

namespace datafile {

int32_t GridSpacing(int d, int k) {
    return core::plan().GridSpacingTable(d, k);
}
void SetGridSpacing(core::Plan& plan, int d, int k, int32_t s) {
    plan.GridSpacingTable(d, k) = s;
}
void SetGridSpacing(int d, int k, int32_t s) {
    SetGridSpacing(core::plan(), d, k, s);
}
const std::string& GridNameTyped(int d, int k) {
    return core::plan().GridNamesTyped(d, k);
}
void SetGridNameTyped(core::Plan& plan, int d, int k, const std::string& n) {
    plan.GridNamesTyped(d, k) = n;
}
void SetGridNameTyped(int d, int k, const std::string& n) {
    SetGridNameTyped(core::plan(), d, k, n);
}

void ResetGridLines(int32_t module) {
    core::Plan& plan = core::plan();
    for (int d = 0; d < 2; ++d)
        for (int k = 1; k <= plan.MaxGrid - 1; ++k) {
            plan.GridSpacingTable(d, k) = module;
            plan.GridNamesTyped(d, k) = (d == 0 ? "X" : "Y") + std::to_string(k);
        }
    core::GridNameText();
}

}  // namespace datafile
