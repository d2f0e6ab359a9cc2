#pragma once
// Small routines other parts of the program call: report section numbers, level labels,
// default grid names and spacing, removal of unused grid lines, timber-kind labels and the
// display part of a member note. They keep no state of their own: the program's forms work
// on the plan model (core::plan(), core::general()); the forms over `GridAccess` and callbacks
// are the same rules over any tables.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace app {

// The dotted section number of a report section code: 251 -> "2.5.1.", 200 -> "2.", 0 -> "0".
std::string SectionNumberText(int16_t code);

// Label of a level: above 4 the roof space of storey level - 4 ("...階小屋"), otherwise the
// storey's name. `storeyName(k)` gives StoreyNames(k).
std::string StoreyLabel(int level, const std::function<std::string(int)>& storeyName);

// The grid tables DefaultAxisNames and PurgeUnusedGridLines work on.
struct GridAccess {
    int32_t maxGrid = 0;
    std::function<void(int direction, int line, const std::string& name)> setName;
    std::function<void(int direction, int line, int32_t spacing)> setSpacing;
    std::function<void(int32_t module)> setGridModule;
    std::function<void()> updateExtents;             // refreshes the two below
    std::function<int(int direction)> usedExtent;    // highest used index + 1
    std::function<bool(int line, int direction)> lineInUse;
    std::function<void(int direction, int line)> deleteLine;  // shifts everything above down
};

// Mode 0 names every line "X1", "Y1", ...; mode 1 clamps `value` to 100..500000 (1/100 mm),
// writes the clamped value back, stores it as the grid module and as every spacing.
// Other modes do nothing.
void DefaultAxisNames(int16_t mode, int32_t& value, const GridAccess& grid);

// Deletes every grid line below the used range that nothing uses, highest first.
void PurgeUnusedGridLines(const GridAccess& grid);

// The same on the plan model: StoreyNames, the typed grid names (the shown names are rebuilt
// from them), GridSpacingTable, GridModule, UsedGridExtent and GridLineInUse. The purge first
// refreshes the grid-line use through `CalculationHooks::updateStoreyExtents` and deletes lines with
// core::DeleteGridLine, which renumbers every member.
std::string StoreyLabel(int level);
void DefaultAxisNames(int16_t mode, int32_t& value);
void PurgeUnusedGridLines();

}  // namespace app
