/*
 * Inserts and deletes grid lines and keeps the tables that refer to a line by its number in step.
 * Both operations move the names and spacings first, then renumber the tables and move the floor
 * cells. AddGridAtPick leads into the insertion: it turns a picked position into a line number and
 * two spacings and asks for the name. The Delete...OnGridLine functions clear one table each and
 * leave the numbering alone. Grid positions are not recalculated here, so whoever calls the
 * insertion or deletion directly has to see to a refresh.
 */
#include "edit/grid_edit.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
#include "edit/member_removal.h"
#include "edit/occupancy.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace core {

namespace {

// The field selectors below treat anything but 0 as the Y direction, so a wrong value has to be
// stopped here, before it reaches them.
bool DirectionOk(int16_t direction) {
    return direction == 0 || direction == 1;
}
// A usable grid line: 1 .. MaxGrid - 1.
bool LineOk(int16_t line) {
    return line >= 1 && line <= plan().MaxGrid - 1;
}

// What a grid line clears from a member table goes by the table's rule; the other lists keep
// their order.
constexpr Removal kColumnsCleared = RemovalRule(MemberTableKind::Column, RemovalCause::Cleared);
constexpr Removal kBeamsCleared = RemovalRule(MemberTableKind::Beam, RemovalCause::Cleared);
constexpr Removal kWallsCleared = RemovalRule(MemberTableKind::Wall, RemovalCause::Cleared);
constexpr Removal kBearingWallsCleared =
    RemovalRule(MemberTableKind::BearingWall, RemovalCause::Cleared);
constexpr Removal kListCleared = Removal::Shift;

// The fields of a record that run in one direction, by pointer to member.
template <class Record>
struct Fields {
    // Both pointers may name the same field, for a record with only one index per direction; Shift
    // relies on comparing them.
    int16_t Record::*first;
    int16_t Record::*second;
};

// A column has one index per direction, so first and second are the same field.
Fields<ColumnRecord> ColumnFields(int16_t d) {
    return d == 0 ? Fields<ColumnRecord>{&ColumnRecord::X, &ColumnRecord::X}
                  : Fields<ColumnRecord>{&ColumnRecord::Y, &ColumnRecord::Y};
}
template <class Record>
Fields<Record> EndFields(int16_t d) {
    return d == 0 ? Fields<Record>{&Record::X1, &Record::X2}
                  : Fields<Record>{&Record::Y1, &Record::Y2};
}
// The counterpart of EndFields for records that name their ends Start and End instead of 1 and 2.
template <class Record>
Fields<Record> StartEndFields(int16_t d) {
    return d == 0 ? Fields<Record>{&Record::StartX, &Record::EndX}
                  : Fields<Record>{&Record::StartY, &Record::EndY};
}

// True when either end lies on the line. A member that merely crosses it does not count, so it
// survives a deletion and only changes its length.
template <class Record>
bool On(const Record& r, Fields<Record> f, int16_t line) {
    return r.*f.first == line || r.*f.second == line;
}

// Adds delta to every field of the direction that is greater than `above` (each field tested
// by itself, so a member crossing the changed line gets longer or shorter).
template <class Record>
void Shift(Record& r, Fields<Record> f, int16_t above, int16_t delta) {
    if (r.*f.first > above) r.*f.first = static_cast<int16_t>(r.*f.first + delta);
    // Without the pointer comparison a column would move twice: X = 5 with above 4 and delta 1
    // would go to 6 and then to 7.
    if (f.second != f.first && r.*f.second > above)
        r.*f.second = static_cast<int16_t>(r.*f.second + delta);
}

// The removal has to come before the shift. On deletion an entry left on the line would end up
// attached to the next line, which takes over its number; on insertion an entry on the last line
// would be pushed off the grid.
template <class List, class Record>
void RemoveAndShift(List& list, int16_t& count, Removal rule, Fields<Record> f, int16_t removeLine,
                    int16_t above, int16_t delta) {
    RemoveEntriesWhere(list, count, rule, [&](const Record& r) { return On(r, f, removeLine); });
    for (int16_t i = 0; i < count; ++i) Shift(list[i], f, above, delta);
}

// One vertex on the line is enough, so a panel loses its place as a whole instead of losing a
// corner. The clamp keeps the search inside the vertex array whatever the count says.
bool PanelOn(const FloorPanelRecord& p, int16_t d, int16_t line) {
    const auto& v = d == 0 ? p.VertexX : p.VertexY;
    const int n = std::clamp<int>(p.VertexCount, 0, static_cast<int>(v.size()));
    return std::any_of(v.begin(), v.begin() + n, [&](int16_t k) { return k == line; });
}

void ShiftPanel(FloorPanelRecord& p, int16_t d, int16_t above, int16_t delta) {
    auto& v = d == 0 ? p.VertexX : p.VertexY;
    const int n = std::clamp<int>(p.VertexCount, 0, static_cast<int>(v.size()));
    // Only the vertices in use are moved; array slots past the vertex count keep their values.
    for (int i = 0; i < n; ++i)
        if (v[i] > above) v[i] = static_cast<int16_t>(v[i] + delta);
}

// Every table that holds grid indices: entries on removeLine go, then the fields of the
// direction above `above` move by delta.
void RenumberMembers(int16_t d, int16_t removeLine, int16_t above, int16_t delta) {
    auto& plan = core::plan();
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level)
        RemoveAndShift(plan.ColumnTable[level], plan.ColumnCount[level], kColumnsCleared,
                       ColumnFields(d), removeLine, above, delta);
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level)
        RemoveAndShift(plan.BeamTable[level], plan.BeamCount[level], kBeamsCleared,
                       StartEndFields<BeamRecord>(d), removeLine, above, delta);
    RemoveAndShift(plan.LineLoadTable, plan.LineLoadCount, kListCleared,
                   EndFields<LineLoadRecord>(d), removeLine, above, delta);
    RemoveAndShift(plan.FloorSegmentTable, plan.FloorSegmentCount, kListCleared,
                   EndFields<FloorSegmentRecord>(d), removeLine, above, delta);
    // The wall tables are indexed by storey, their counts by storey - 1.
    for (int16_t s = kFirstStorey; s <= kLastStorey; ++s)
        RemoveAndShift(plan.BearingWallTable[s], plan.BearingWallCount[s - 1], kBearingWallsCleared,
                       EndFields<BearingWallRecord>(d), removeLine, above, delta);
    for (int16_t s = kFirstStorey; s <= kLastStorey; ++s)
        RemoveAndShift(plan.WallTable[s], plan.WallCount[s - 1], kWallsCleared,
                       EndFields<WallRecord>(d), removeLine, above, delta);
}

// Floor panels need their own pair of functions, because their indices stand in a vertex array and
// not in two named fields.
void RenumberOthers(int16_t d, int16_t removeLine, int16_t above, int16_t delta) {
    auto& plan = core::plan();
    RemoveEntriesWhere(plan.FloorPanelTable, plan.FloorPanelCount, kListCleared,
                       [&](const FloorPanelRecord& p) { return PanelOn(p, d, removeLine); });
    for (int16_t i = 0; i < plan.FloorPanelCount; ++i)
        ShiftPanel(plan.FloorPanelTable[i], d, above, delta);
    RemoveAndShift(plan.GridBends, plan.GridBendCount, kListCleared,
                   StartEndFields<GridBendRecord>(d), removeLine, above, delta);
    RemoveAndShift(plan.CheckBeamList, plan.CheckBeamCount, kListCleared,
                   StartEndFields<CheckBeamRecord>(d), removeLine, above, delta);
}

// Copies the cells of index `from` to index `to` in direction d, over the whole other index.
void CopyCells(int16_t d, int16_t to, int16_t from) {
    auto& plan = core::plan();
    // The other index runs over its full range, 0 to MaxGrid - 1. Since one call overwrites the
    // target row on each level, the caller must choose an order in which a row is read before it
    // is overwritten.
    const int16_t last = static_cast<int16_t>(plan.MaxGrid - 1);
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level)
        for (int16_t k = 0; k <= last; ++k) {
            if (d == 0)
                plan.JoistPanelGrid(level, to, k) = plan.JoistPanelGrid(level, from, k);
            else
                plan.JoistPanelGrid(level, k, to) = plan.JoistPanelGrid(level, k, from);
        }
}

}  // namespace

// Clears without renumbering, like the functions after it. The line itself is not range-checked: a
// number that no entry uses simply removes nothing. A wrong direction brings up the error box and
// changes nothing.
void DeleteColumnsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level)
        RemoveEntriesWhere(
            plan.ColumnTable[level], plan.ColumnCount[level], kColumnsCleared,
            [&](const ColumnRecord& r) { return On(r, ColumnFields(direction), line); });
}
void DeleteBeamsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level)
        RemoveEntriesWhere(plan.BeamTable[level], plan.BeamCount[level], kBeamsCleared,
                           [&](const BeamRecord& r) {
                               return On(r, StartEndFields<BeamRecord>(direction), line);
                           });
}
void DeleteLineLoadsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    RemoveEntriesWhere(
        plan.LineLoadTable, plan.LineLoadCount, kListCleared,
        [&](const LineLoadRecord& r) { return On(r, EndFields<LineLoadRecord>(direction), line); });
}
void DeleteFloorSegmentsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    RemoveEntriesWhere(plan.FloorSegmentTable, plan.FloorSegmentCount, kListCleared,
                       [&](const FloorSegmentRecord& r) {
                           return On(r, EndFields<FloorSegmentRecord>(direction), line);
                       });
}
// A wall is removed when either of its ends is on the line, on each storey.
void DeleteBearingWallsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    for (int16_t s = kFirstStorey; s <= kLastStorey; ++s)
        RemoveEntriesWhere(plan.BearingWallTable[s], plan.BearingWallCount[s - 1],
                           kBearingWallsCleared, [&](const BearingWallRecord& r) {
                               return On(r, EndFields<BearingWallRecord>(direction), line);
                           });
}
void DeleteWallsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    for (int16_t s = kFirstStorey; s <= kLastStorey; ++s)
        RemoveEntriesWhere(
            plan.WallTable[s], plan.WallCount[s - 1], kWallsCleared,
            [&](const WallRecord& r) { return On(r, EndFields<WallRecord>(direction), line); });
}
// Goes by the vertices, so a panel that spans the line without a corner on it stays.
void DeleteFloorPanelsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    RemoveEntriesWhere(plan.FloorPanelTable, plan.FloorPanelCount, kListCleared,
                       [&](const FloorPanelRecord& p) { return PanelOn(p, direction, line); });
}
void DeleteGridBendsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    RemoveEntriesWhere(plan.GridBends, plan.GridBendCount, kListCleared,
                       [&](const GridBendRecord& r) {
                           return On(r, StartEndFields<GridBendRecord>(direction), line);
                       });
}
void DeleteCheckBeamsOnGridLine(const int16_t& direction, const int16_t& line) {
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    auto& plan = core::plan();
    RemoveEntriesWhere(plan.CheckBeamList, plan.CheckBeamCount, kListCleared,
                       [&](const CheckBeamRecord& r) {
                           return On(r, StartEndFields<CheckBeamRecord>(direction), line);
                       });
}

// Puts a line between `after` and the line that now has the number newLine; that line and those
// behind it move up by one. With after = 4 the new line is 5 and the old 5 becomes 6. The caller
// supplies both parts of the divided gap.
void InsertGridLine(const int16_t& direction, const int16_t& after, const int16_t& newLine,
                    const int32_t& spacingBefore, const int32_t& spacingAfter,
                    const std::string& name) {
    auto& plan = core::plan();
    const int16_t maxGrid = plan.MaxGrid;
    // Tested before anything is changed, so a refusal leaves the plan as it was. An `after` of 0
    // is allowed and makes the new line number 1.
    if (!DirectionOk(direction) || after < 0 || newLine != after + 1 || !LineOk(newLine))
        return void(RefuseOutOfRange());
    const int16_t d = direction;

    NormaliseDiagonalWalls();
    // Runs from the top down so that each name is read before it is overwritten; the name on the
    // last line drops out.
    for (int16_t k = static_cast<int16_t>(maxGrid - 1); k >= newLine + 1; --k)
        plan.GridNamesTyped(d, k) = plan.GridNamesTyped(d, k - 1);
    plan.GridNamesTyped(d, newLine) = name;

    // Spacing j is the gap from line j to line j + 1, so the last one moved is MaxGrid - 2.
    for (int16_t j = static_cast<int16_t>(maxGrid - 2); j >= newLine + 1; --j)
        plan.GridSpacingTable(d, j) = plan.GridSpacingTable(d, j - 1);
    if (after != 0) plan.GridSpacingTable(d, after) = spacingBefore;
    plan.GridSpacingTable(d, newLine) = spacingAfter;

    // Whatever stands on the last usable line would move off the grid.
    const int16_t lastLine = static_cast<int16_t>(maxGrid - 1);
    RenumberMembers(d, lastLine, after, 1);
    // The last step copies cell `after` into cell newLine, so both halves of the divided cell keep
    // its content: after = 4 leaves the old cell 4 in cells 4 and 5, and the old 5 in 6. Counting
    // down keeps each source intact until it is read.
    for (int16_t c = static_cast<int16_t>(maxGrid - 2); c >= newLine; --c)
        CopyCells(d, c, static_cast<int16_t>(c - 1));
    RenumberOthers(d, lastLine, after, 1);
}

void DeleteGridLine(const int16_t& direction, const int16_t& line) {
    auto& plan = core::plan();
    const int16_t maxGrid = plan.MaxGrid;
    if (!DirectionOk(direction) || !LineOk(line)) return void(RefuseOutOfRange());
    const int16_t d = direction;
    // The merged spacing is formed first, so that an overflow changes nothing.
    const int32_t merged = ToLong(static_cast<double>(plan.GridSpacingTable(d, line - 1)) +
                                  static_cast<double>(plan.GridSpacingTable(d, line)));

    NormaliseDiagonalWalls();
    // Runs upwards, the reverse of the insertion, because each entry now comes from the slot above
    // it. The last slot is left holding a duplicate, which is blanked below.
    for (int16_t k = line; k <= maxGrid - 2; ++k) {
        plan.GridNamesTyped(d, k) = plan.GridNamesTyped(d, k + 1);
        plan.GridLabels(d, k) = plan.GridLabels(d, k + 1);
    }
    plan.GridNamesTyped(d, maxGrid - 1) = "";
    plan.GridLabels(d, maxGrid - 1) = "";

    plan.GridSpacingTable(d, line - 1) = merged;
    for (int16_t j = line; j <= maxGrid - 3; ++j)
        plan.GridSpacingTable(d, j) = plan.GridSpacingTable(d, j + 1);
    // The shift leaves the last gap without a value of its own, so it gets the grid module.
    plan.GridSpacingTable(d, maxGrid - 2) = plan.GridModule;

    // Entries on the deleted line go, and indices above it drop by one. The line serves as both
    // limits, so no index that is still in use equals it before the shift.
    RenumberMembers(d, line, line, -1);
    for (int16_t c = line; c <= maxGrid - 2; ++c) CopyCells(d, c, static_cast<int16_t>(c + 1));
    RenumberOthers(d, line, line, -1);
}

void AddGridAtPick(const int16_t& direction, const float& position) {
    auto& plan = core::plan();
    if (!DirectionOk(direction)) return void(RefuseOutOfRange());
    // Positions are whole numbers of 0.01 mm, so the pick is in metres: 2.5 becomes 250000.
    const int32_t p = ToLong(static_cast<double>(position) * 100000.0);
    const int16_t n = static_cast<int16_t>(plan.MaxGrid - 1);
    // The pick must lie strictly between the first and the last usable line; a point exactly on
    // either is refused too.
    if (!(plan.GridPositions(direction, 1) < p && p < plan.GridPositions(direction, n))) {
        ShowEditWarning("その位置には追加できません");
        return;
    }
    int16_t newLine = 1;
    while (newLine < n && !(p < plan.GridPositions(direction, newLine))) ++newLine;
    // The two distances add up to the old gap, so the insertion does not move the lines behind it.
    // A pick exactly on a line gives 0 here and is refused below; a distance of exactly 100 is
    // accepted.
    const int32_t before = p - plan.GridPositions(direction, newLine - 1);
    const int32_t after = plan.GridPositions(direction, newLine) - p;
    // Closer than 1 mm to a line.
    if (before < 100 || after < 100) {
        ShowEditWarning("すでにグリッドがあります");
        return;
    }
    // Without a hook, or when the question returns no value, the function ends quietly; nothing in
    // the plan has been changed up to this point.
    auto& ask = gridNameHooks().askGridName;
    if (!ask) return;
    const std::optional<std::string> name = ask(direction);
    if (!name) return;
    InsertGridLine(direction, static_cast<int16_t>(newLine - 1), newLine, before, after, *name);
    // InsertGridLine leaves GridPositions as they were, so without a refresh the next pick would
    // be measured against the old lines.
    if (auto& refresh = editorDisplayHooks().refreshGrid) refresh();
}

}  // namespace core
