/*
 * Fills the grid with default line names or with one uniform spacing. The rule writes through the
 * callbacks of a GridAccess, and the short form binds those callbacks to the open plan and then
 * refreshes the shown names.
 */
#include "core/grid_defaults.h"

#include "core/levels.h"
#include "core/plan.h"

#include <algorithm>

namespace core {

void DefaultAxisNames(int16_t mode, int32_t& value, const GridAccess& grid) {
    if (mode == 0) {
        for (int k = 1; k <= grid.maxGrid - 1; ++k) {
            const std::string number = std::to_string(k);
            grid.setName(0, k, std::string("X").append(number));
            grid.setName(1, k, std::string("Y").append(number));
        }
    } else if (mode == 1) {
        value = std::clamp<int32_t>(value, 100, 500000);
        grid.setGridModule(value);
        for (int k = 1; k <= grid.maxGrid - 2; ++k) {
            grid.setSpacing(0, k, value);
            grid.setSpacing(1, k, value);
        }
    }
}

// Binds just the three setters that the rule calls. The other callbacks stay empty, and calling an
// empty std::function throws.
void DefaultAxisNames(int16_t mode, int32_t& value) {
    GridAccess g;
    g.maxGrid = plan().MaxGrid;
    g.setName = [](int direction, int line, const std::string& name) {
        plan().GridNamesTyped(direction, line) = name;
    };
    g.setSpacing = [](int direction, int line, int32_t spacing) {
        plan().GridSpacingTable(direction, line) = spacing;
    };
    g.setGridModule = [](int32_t module) { plan().GridModule = module; };
    DefaultAxisNames(mode, value, g);
    // The shown names follow the typed ones.
    if (mode == 0) GridNameText();
}

}  // namespace core
