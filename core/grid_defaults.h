#pragma once
// Default grid names and spacings: every line named "X1", "Y1", ..., or every spacing set to
// one module. The form over `GridAccess` is the rule over any tables; the short form works on
// the plan model.
#include <cstdint>
#include <functional>
#include <string>

namespace core {

// The grid tables DefaultAxisNames (and the removal of unused grid lines) work on.
struct GridAccess {
    int32_t maxGrid = 0;
    std::function<void(int direction, int line, const std::string& name)> setName;
    std::function<void(int direction, int line, int32_t spacing)> setSpacing;
    std::function<void(int32_t module)> setGridModule;
    std::function<void()> updateExtents;           // refreshes the two below
    std::function<int(int direction)> usedExtent;  // highest used index + 1
    std::function<bool(int line, int direction)> lineInUse;
    std::function<void(int direction, int line)> deleteLine;  // shifts everything above down
};

// Mode 0 names every line "X1", "Y1", ...; mode 1 clamps `value` to 100..500000 (1/100 mm),
// writes the clamped value back, stores it as the grid module and as every spacing.
// Other modes do nothing.
void DefaultAxisNames(int16_t mode, int32_t& value, const GridAccess& grid);

// The same on the plan model: the typed grid names (the shown names are rebuilt from them),
// GridSpacingTable and GridModule.
void DefaultAxisNames(int16_t mode, int32_t& value);

}  // namespace core
