/*
 * Divides the floor and roof loads into rectangles, each carrying the code of the column or beam
 * that receives it, and holds the state this work shares. DivideFloorLoads drives the steps: for
 * each plane with panels it empties four scratch lists, runs the strip, point and cut-out steps,
 * sorts the level's rectangles by receiver and builds the division lines. The scratch lists serve
 * one plane at a time, while rectangles and lines are kept per level. Tables are sized on first
 * use, when a capacity still reads 0.
 */
#include "calc/loads/floor_division.h"

#include <algorithm>
#include <vector>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/loads/floor_division_areas.h"
#include "core/plan.h"

namespace calc {

namespace {

template <class T>
void SizeGrowingList(GrowingList<T>& list) {
    list.Items.Dimension(kFloorDivisionStep);
    list.Capacity = kFloorDivisionStep;
    list.Count = 0;
}

// Sets both per-level capacities together, so whichever append or run comes first sizes everything
// and later checks pass. The counts per level are not touched here.
void SizeDivisionTables() {
    auto& fd = floorDivision();
    SizeFloorCellAreas();
    SizeGrowingList(fd.JoistStrips);
    SizeGrowingList(fd.JoistPanels);
    SizeGrowingList(fd.DivisionStrips);
    SizeGrowingList(fd.OutlineSegments);
    for (int level = 0; level <= 8; ++level) {
        fd.TributaryRects[level].Dimension(kFloorDivisionStep);
        fd.FloorDivisionLines[level].Dimension(kFloorDivisionStep);
    }
    fd.TributaryRectCapacity = kFloorDivisionStep;
    fd.FloorDivisionLineCapacity = kFloorDivisionStep;
}

// The division-point lists are sized from the grid capacity of the plan model.
void SizeDivisionPointMaps() {
    auto& fd = floorDivision();
    const auto& plan = core::plan();
    const long lines = plan.GridCapacity;
    // Dimension takes upper bounds, so a grid capacity of 50 gives an extent of 51. Maps that
    // already match are kept with their old contents.
    if (!fd.DivisionLineMap.Empty() && static_cast<long>(fd.DivisionLineMap.Extent(1)) == lines + 1)
        return;
    fd.DivisionLineMap.Dimension(1, lines);
    fd.DivisionCellMap.Dimension(1, lines, lines + 2);
}

// Place of a receiver code in the ordering of a level's rectangles: the level's columns, its
// beams, then (roof levels) the columns of the storey below; codes in none of these groups
// (a negative code after an internal error) come last.
long ReceiverRank(int16_t level, int16_t code) {
    // With 20 columns, 30 beams and 18 roof columns, column 7 ranks 7, beam 4 ranks 20 + 4 = 24,
    // roof column 2 ranks 20 + 30 + 2 = 52 and an unmatched code 68.
    const auto& plan = core::plan();
    const long columns = plan.ColumnCount[level];
    const long beams = plan.BeamCount[level];
    const long roofColumns = level >= 5 ? plan.ColumnCount[level - 4] : 0;
    if (code >= 0 && code < columns) return code;
    if (code >= kBeamReceiverBase && code - kBeamReceiverBase < beams)
        return columns + code - kBeamReceiverBase;
    if (level >= 5 && code >= kRoofColumnReceiverBase &&
        code - kRoofColumnReceiverBase < roofColumns)
        return columns + beams + code - kRoofColumnReceiverBase;
    return columns + beams + roofColumns;
}

}  // namespace

FloorDivisionState& floorDivision() {
    static FloorDivisionState instance;
    return instance;
}

// Assigns a fresh state into the same object, so references from floorDivision() stay good; the
// cell areas need their own reset.
void ResetFloorDivision() {
    floorDivision() = FloorDivisionState{};
    ResetFloorCellAreas();
}

void AppendDivisionStrip(int16_t /*level*/, int16_t startGridX, int16_t startGridY,
                         int16_t endGridX, int16_t endGridY, int16_t direction, float sizeX,
                         float sizeY, int16_t side, float x0, float y0, int16_t kind) {
    DivisionStrip s;
    s.StartGridX = startGridX;
    s.EndGridX = endGridX;
    s.StartGridY = startGridY;
    s.EndGridY = endGridY;
    s.Direction = direction;
    s.SizeX = sizeX;
    s.SizeY = sizeY;
    s.Side = side;
    s.X0 = x0;
    s.Y0 = y0;
    s.Kind = kind;
    floorDivision().DivisionStrips.Append(s);
}

void AppendJoistStrip(int16_t /*level*/, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t direction, int16_t rafterFlag) {
    // The struct takes both x values before both y values, unlike the parameters: (2, 3) to (6, 5)
    // is stored as 2, 6, 3, 5.
    floorDivision().JoistStrips.Append(JoistStrip{x1, x2, y1, y2, direction, rafterFlag});
}

void AppendJoistPanel(int16_t /*level*/, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t direction, int16_t rafterFlag) {
    floorDivision().JoistPanels.Append(JoistPanel{x1, x2, y1, y2, direction, rafterFlag});
}

void AppendOutlineSegment(int16_t /*level*/, float x1, float y1, float x2, float y2,
                          int16_t support) {
    floorDivision().OutlineSegments.Append(OutlineSegment{x1, x2, y1, y2, support});
}

void AppendTributaryRect(int16_t level, float x1, float y1, float x2, float y2, int16_t support,
                         int16_t kind) {
    auto& fd = floorDivision();
    if (fd.TributaryRectCapacity == 0) SizeDivisionTables();
    int32_t& count = fd.TributaryRectCount[level];
    fd.TributaryRects[level][count] = TributaryRect{x1, x2, y1, y2, support, kind};
    ++count;
    // Slots run from 0 to the capacity inclusive, so with capacity C the entry at index C still
    // fits; only then does the count exceed C and the table grow, ready for the next call. The
    // capacity is shared, so all nine levels grow at once.
    if (count > fd.TributaryRectCapacity) {
        fd.TributaryRectCapacity += kFloorDivisionStep;
        for (int l = 0; l <= 8; ++l) fd.TributaryRects[l].Redimension(fd.TributaryRectCapacity);
    }
}

void AppendDivisionLine(int16_t level, float x1, float y1, float x2, float y2, int16_t kind) {
    auto& fd = floorDivision();
    if (fd.FloorDivisionLineCapacity == 0) SizeDivisionTables();
    int32_t& count = fd.FloorDivisionLineCount[level];
    fd.FloorDivisionLines[level][count] = FloorDivisionLine{x1, x2, y1, y2, kind};
    ++count;
    if (count > fd.FloorDivisionLineCapacity) {
        fd.FloorDivisionLineCapacity += kFloorDivisionStep;
        for (int l = 0; l <= 8; ++l)
            fd.FloorDivisionLines[l].Redimension(fd.FloorDivisionLineCapacity);
    }
}

void SortTributaryRectsBySupport(int16_t level) {
    auto& fd = floorDivision();
    const int32_t n = fd.TributaryRectCount[level];
    auto& rects = fd.TributaryRects[level];
    std::vector<TributaryRect> copy;
    copy.reserve(static_cast<std::size_t>(n));
    for (int32_t k = 0; k < n; ++k) copy.push_back(rects[k]);
    // The stable sort keeps rectangles of one receiver in the order they were appended.
    std::stable_sort(copy.begin(), copy.end(),
                     [level](const TributaryRect& a, const TributaryRect& b) {
                         return ReceiverRank(level, a.Support) < ReceiverRank(level, b.Support);
                     });
    for (int32_t k = 0; k < n; ++k) rects[k] = copy[static_cast<std::size_t>(k)];
}

std::vector<int16_t> PlaneReceivers(int16_t level, int16_t storey) {
    const auto& plan = core::plan();
    std::vector<int16_t> receivers;
    for (int16_t c = 0; c < plan.ColumnCount[level]; ++c) receivers.push_back(c);
    // Roof levels add the columns of the given storey, coded from kRoofColumnReceiverBase as
    // ReceiverRank expects.
    if (level >= 5 && level <= 8) {
        for (int16_t c = 0; c < plan.ColumnCount[storey]; ++c)
            receivers.push_back(static_cast<int16_t>(kRoofColumnReceiverBase + c));
    } else if (level + 1 == plan.LowestStorey) {
        for (int16_t b = 0; b < plan.BeamCount[storey]; ++b)
            if (plan.BeamTable[storey][b].Kind == 32)
                receivers.push_back(static_cast<int16_t>(kBeamReceiverBase + b));
    }
    return receivers;
}

void DivideFloorLoads() {
    auto& fd = floorDivision();
    const auto& d = driver();
    if (fd.JoistStrips.Capacity == 0) SizeDivisionTables();
    SizeDivisionPointMaps();
    ClearFloorCellAreas();
    // Counts are cleared once before the loop, not per plane, so planes sharing a level would add
    // to the same tables. A level skipped for having no panels is left with 0.
    for (int level = 0; level <= 8; ++level) {
        fd.TributaryRectCount[level] = 0;
        fd.FloorDivisionLineCount[level] = 0;
    }
    for (int i = 0; i < d.PlaneCount; ++i) {
        const int16_t level = d.PlaneLevels[i];
        if (d.LevelPanelsUsed[level] == 0) continue;
        const int16_t storey = d.PlaneStoreys[i];
        // Entries left from the plane before would otherwise be divided again.
        fd.JoistStrips.Count = 0;
        fd.JoistPanels.Count = 0;
        fd.DivisionStrips.Count = 0;
        fd.OutlineSegments.Count = 0;
        BuildJoistStrips(level);
        MergeJoistStrips(level);
        StripsFromJoistPanels(level);
        BuildDivisionPoints(level);
        DivideEaveOverhangs(level);
        AssignDivisionStrips(level);
        CutOutAroundColumns(level);
        // Sorting waits until the dividing steps are done, so that both BuildDivisionLines calls
        // find the rectangles grouped by receiver.
        SortTributaryRectsBySupport(level);
        BuildDivisionLines(1, level, storey);
        BuildDivisionLines(2, level, storey);
    }
}

}  // namespace calc
