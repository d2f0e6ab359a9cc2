/*
 * Holds the single plan instance, gives it its capacities and empties its tables, and translates
 * between the editor's floor options and the stored floor codes. AllocateDataModel first sets the
 * bounds, then sizes the tables from them, zeroes the counts and finishes with the column tables.
 * The overloads without an argument work on the shared instance. Running it discards whatever the
 * plan held.
 */
#include "core/plan.h"

#include <algorithm>
#include <string>

#include "core/run_error.h"

namespace core {

// Created at the first call; its capacities are 0 until AllocateDataModel has run.
Plan& plan() {
    static Plan instance;
    return instance;
}

// A hook is an empty std::function until a window assigns it. Test it before the call, since
// calling an empty one throws std::bad_function_call.
PlanHooks& planHooks() {
    static PlanHooks hooks;
    return hooks;
}

namespace {

// The quarter-grid maps are tens of megabytes; dimension them once and clear them in place
// on later calls with the same bounds.
template <class T>
void DimensionOrClear(Table<T, 3>& map, long levels, long upper) {
    // Bounds are inclusive and start at 0, so each extent is one more than its bound.
    if (map.Extent(0) == static_cast<std::size_t>(levels) + 1 &&
        map.Extent(1) == static_cast<std::size_t>(upper) + 1 &&
        map.Extent(2) == static_cast<std::size_t>(upper) + 1) {
        map.Fill(T{});
    } else {
        map.Dimension(levels, upper, upper);
    }
}

}  // namespace

int16_t FloorKindCode(int option) {
    static constexpr int16_t kFirstOptions[5] = {floor_kind::kAuto, floor_kind::kFloor,
                                                 floor_kind::kRoofCeiling, floor_kind::kRoof,
                                                 floor_kind::kCeiling};
    // Must come before the table access below, which has no check of its own.
    if (option < 0 || option >= kFloorKindOptions)
        throw RunError(errors::kSubscriptOutOfRange,
                       "no floor kind option " + std::to_string(option));
    // Options 5 to 18 become special floors 1 to 14: option 5 gives 4096 and option 18 gives 4096
    // + 8 * 13 = 4200.
    return option < 5 ? kFirstOptions[option] : floor_kind::Special(option - 4);
}

int FloorKindOption(int16_t floorCode) {
    // The joist bits are removed first, then the options are searched, so this stays the inverse
    // of FloorKindCode by itself. Code 4105 becomes 4104, special floor 2, option 6. Code 0, an
    // empty cell, gives -1.
    const int16_t kind = FloorKindOf(floorCode);
    for (int option = 0; option < kFloorKindOptions; ++option)
        if (FloorKindCode(option) == kind) return option;
    return -1;
}

void AllocateDataModel() {
    AllocateDataModel(core::plan());
}

void AllocateDataModel(Plan& plan) {
    plan.MaxGrid = 181;
    plan.GridCapacity = 181;
    const int32_t g = plan.GridCapacity;

    // Four steps per grid line: 4 * 181 + 4 = 728.
    plan.QuarterGridCapacity = static_cast<int16_t>(4 * g + 4);
    plan.QuarterMapCapacity = static_cast<int16_t>(4 * g + 4);
    // 180 * 180 = 32400, so the limit of 4000 decides.
    plan.ColumnCapacity = std::min((g - 1) * (g - 1), kColumnLimit);
    // 2 * 180 * 179 = 64440 does not fit int16_t, hence the 32-bit type. At this grid size the
    // fixed limits decide: 5000 beams, 2000 bearing walls and 2000 walls.
    const int32_t product = 2 * (g - 1) * (g - 2);
    plan.CapacityLimits[0] = std::min(product, kBeamLimit);
    plan.CapacityLimits[1] = std::min(product, kBearingWallLimit);
    plan.WallCapacity = std::min(product, kWallLimit);

    // Storeys and names: emptied; the reset to a new project fills them.
    plan.StoreyCount = 0;
    plan.PenthouseOn = 0;
    plan.StructureKind = 0;
    plan.LowestStorey = 0;
    plan.TopStorey = 0;
    plan.StoreyMarks.Fill("");
    plan.StoreyNames.Fill("");
    plan.LevelNames.Fill("");
    plan.LevelUsed.Fill(0);

    // Grid tables.
    plan.GridModule = 0;
    plan.GridCount = {static_cast<int16_t>(plan.MaxGrid - 1),
                      static_cast<int16_t>(plan.MaxGrid - 1)};
    plan.GridMode = 0;
    plan.UsedGridExtent = {0, 0};
    // The first index is the direction, 0 or 1, and the second the grid line, up to 181.
    plan.GridSpacingTable.Dimension(1, g);
    plan.GridPositions.Dimension(1, g);
    plan.GridPositionsScaled.Dimension(1, g);
    plan.GridPoints.Dimension(g, g);
    plan.GridPointsScaled.Dimension(g, g);
    plan.GridNamesTyped.Dimension(1, g);
    plan.GridLabels.Dimension(1, g);
    plan.GridNames.Dimension(1, g);
    plan.GridNamesRight.Dimension(1, g);
    plan.GridNamesLeft.Dimension(1, g);
    plan.GridLineInUse.Dimension(1, g);
    plan.GridEditCells.Dimension(kLastStorey, g);
    plan.GridBends.Fill(GridBendRecord{});
    plan.GridBendCount = 0;

    // Maps.
    plan.JoistPanelGrid.Dimension(kLastLevel, g, g);
    // Each of these maps has 9 * 729 * 729 cells, about 4.8 million, which is why they are cleared
    // in place when the size is unchanged.
    DimensionOrClear(plan.ColumnNodeMap, kLastLevel, plan.QuarterGridCapacity);
    DimensionOrClear(plan.GridCellMap, kLastLevel, plan.QuarterGridCapacity);
    DimensionOrClear(plan.OccupancyMap, kLastLevel, plan.QuarterMapCapacity);
    plan.PieceList.Dimension(plan.MaxGrid);
    plan.PieceCount = 0;

    // Member tables.
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        // Tables and counts are reset together; a count left over would present emptied records as
        // live members.
        plan.BeamTable[level].Dimension(plan.CapacityLimits[0]);
        plan.BeamCount[level] = 0;
        plan.ColumnCount[level] = 0;
    }
    for (int storey = kFirstStorey; storey <= kLastStorey; ++storey) {
        plan.BearingWallTable[storey].Dimension(plan.CapacityLimits[1]);
        plan.WallTable[storey].Dimension(plan.WallCapacity);
        // The tables start at storey 1 but the counts at 0, so storey 1 is counted in entry 0.
        plan.BearingWallCount[storey - 1] = 0;
        plan.WallCount[storey - 1] = 0;
    }
    plan.BearingWallSystem = 0;

    // The single lists start at one step and grow in steps from there.
    plan.LineLoadCapacity = kLineLoadStep;
    plan.LineLoadTable.Dimension(plan.LineLoadCapacity);
    plan.LineLoadCount = 0;
    plan.FloorSegmentCapacity = kFloorSegmentStep;
    plan.FloorSegmentTable.Dimension(plan.FloorSegmentCapacity);
    plan.FloorSegmentCount = 0;
    plan.FloorPanelCapacity = kFloorPanelStep;
    plan.FloorPanelTable.Dimension(plan.FloorPanelCapacity);
    plan.FloorPanelCount = 0;
    plan.CheckBeamCapacity = kCheckBeamStep;
    plan.CheckBeamList.Dimension(plan.CheckBeamCapacity);
    plan.CheckBeamCount = 0;

    plan.HardwareTable.Dimension(kLastStorey, g, g, 1, 1);

    // Needs ColumnCapacity, set above.
    AllocateColumnTable(plan);
}

void AllocateColumnTable() {
    AllocateColumnTable(core::plan());
}

void AllocateColumnTable(Plan& plan) {
    // Leaves ColumnCount alone: a caller that uses this by itself must see to the counts, as
    // AllocateDataModel does.
    for (int level = kFirstLevel; level <= kLastLevel; ++level)
        plan.ColumnTable[level].Dimension(plan.ColumnCapacity);
}

}  // namespace core
