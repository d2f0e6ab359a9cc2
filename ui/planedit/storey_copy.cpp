/*
 * Replaces the members of one level with chosen kinds from another, and runs the dialog that asks
 * for it. Command2Click shows the form; its Load fills the level choice, and its Ok checks the
 * choice and calls CopyStoreyData, which works directly on the plan in one pass, or two with the
 * roof framing. Tables kept per level are compacted entry by entry, while the lists shared by all
 * levels are rebuilt as a whole. Back in Command2Click, LastTarget decides whether the shown level
 * changes before the map and picture are renewed.
 */
#include "ui/planedit/storey_copy.h"

#include <limits>

#include "calc/driver/table_growth.h"
#include "core/app_services.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/occupancy.h"
#include "platform/ui.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

void StoreyCopyBox(const std::string& text, platform::BoxIcon icon) {
    platform::ui().MessageBox(text, "TARMELIN", platform::BoxButtons::Ok, icon);
}

// Copies the live entries of `from` (count `fromCount`) that `keep` accepts into `to` from
// entry 0 on, empties the target's entries it no longer uses and gives the new count.
template <class Table, class Keep, class Adjust>
int16_t CopyLiveEntries(const Table& from, int16_t fromCount, Table& to, int16_t oldCount,
                        Keep keep, Adjust adjust) {
    // n counts the accepted entries and so closes the gaps that deleted ones leave: of 5 source
    // entries with 1 and 3 deleted, 0, 2 and 4 land in 0 to 2. If the target had 6 entries before,
    // 3 to 5 are then reset so that no old member stays behind the new count.
    int16_t n = 0;
    for (int16_t j = 0; j < fromCount; ++j) {
        if (from[j].Deleted != 0 || !keep(from[j])) continue;
        to[n] = from[j];
        adjust(to[n]);
        ++n;
    }
    using Record = std::remove_cvref_t<decltype(to[0])>;
    for (int16_t j = n; j < oldCount; ++j) to[j] = Record{};
    return n;
}

// The fields a column gets when it becomes a strut or a strut a column.
void ResetColumnAcrossKinds(core::ColumnRecord& c, int16_t target) {
    c.OutputResult = 0;
    c.TenonWidth = c.TenonDepth = -10;
    c.SillGrade = 0;
    c.BetaX = c.BetaY = 0;
    c.BucklingLength = 0;
    c.BearingKind = 0;
    c.BearingArea = 0;
    c.HeadHardware = c.BaseHardware = -1;
    if (target <= core::plan().LowestStorey) c.Through = 0;
    c.Grade = 1;
}

// Rebuilds a single list of records with a Level: the records not on `target` stay in order,
// and with `copy` every record on `source` is followed by its copy on `target`.
template <class Record, class Grow>
void RebuildLevelList(core::List<Record>& table, int16_t& count, int16_t source, int16_t target,
                      bool copy, Grow grow) {
    // The rebuild writes into the same list it reads, and the inserted copies push later records
    // back, so it works from a snapshot. With levels 1, 2, 1 and a copy from 1 to 2, the old level
    // 2 record drops out and the result is 1, 2, 1, 2; without the copy it is 1, 1 and the third
    // entry is reset.
    std::vector<Record> work;
    work.reserve(static_cast<std::size_t>(count));
    for (int16_t k = 0; k < count; ++k) work.push_back(table[k]);
    const int16_t old = count;
    int16_t n = 0;
    const auto append = [&](const Record& r) {
        // The list must have room for entry n before it is written, since a copy can make it
        // longer than it was.
        grow(n);
        table[n] = r;
        ++n;
    };
    for (const Record& r : work) {
        if (r.Level == target) continue;
        append(r);
        if (copy && r.Level == source) {
            Record c = r;
            c.Level = target;
            append(c);
        }
    }
    for (int16_t k = n; k < old; ++k) table[k] = Record{};
    count = n;
}

// The most records the list can hold after copies of the records on `source`: the rebuilt
// list never holds more than its records now and one copy of each on the source level.
template <class Record>
long CopyBound(const core::List<Record>& table, int16_t count, int16_t source) {
    long n = count;
    for (int16_t k = 0; k < count; ++k)
        if (table[k].Level == source) ++n;
    return n;
}

bool IsStoreyLevel(int16_t level) {
    return level >= 1 && level <= 4;
}

}  // namespace

int16_t CopyStoreyData(int16_t s, int16_t t, const std::array<bool, copy_kind::kCount>& kinds,
                       bool roof) {
    auto& plan = core::plan();
    const int16_t lowest = plan.LowestStorey;
    int16_t last = t;
    // Roof levels lie four above their storeys, so copying 1 to 2 also copies 5 to 6. A source or
    // target below the lowest storey gets no second pass.
    const bool secondPass =
        roof && s >= lowest && s <= plan.StoreyCount && t >= lowest && t <= plan.StoreyCount;
    for (int pass = 0; pass <= (secondPass ? 1 : 0); ++pass) {
        const auto a = static_cast<int16_t>(pass == 0 ? s : s + 4);
        const auto b = static_cast<int16_t>(pass == 0 ? t : t + 4);
        if (!core::LevelInRange(a) || !core::LevelInRange(b)) break;
        last = b;
        // The target's members go, whatever is copied.
        const int16_t oldColumns = plan.ColumnCount[b], oldBeams = plan.BeamCount[b];
        plan.ColumnCount[b] = 0;
        plan.BeamCount[b] = 0;
        const bool walls = pass == 0 && IsStoreyLevel(b);
        int16_t oldWalls = 0, oldBearing = 0;
        if (walls) {
            oldWalls = plan.WallCount[b - 1];
            oldBearing = plan.BearingWallCount[b - 1];
            plan.WallCount[b - 1] = 0;
            plan.BearingWallCount[b - 1] = 0;
        }
        auto& cells = plan.JoistPanelGrid;
        const auto& readCells = plan.JoistPanelGrid;
        const long nx = static_cast<long>(readCells.Extent(1)),
                   ny = static_cast<long>(readCells.Extent(2));
        for (long i = 0; i < nx; ++i)
            for (long j = 0; j < ny; ++j) {
                const core::JoistPanelCell& from = readCells(a, i, j);
                const core::JoistPanelCell& now = readCells(b, i, j);
                const int16_t code = kinds[copy_kind::kFloors] ? from.FloorCode : int16_t{0};
                const float shear = kinds[copy_kind::kFloors] ? from.ShearStrength : -1.0f;
                // Without the floor kind the target cells get 0 and -1 instead of the source's
                // values. Cells that already match are not opened for writing, and only these two
                // fields are written.
                if (now.FloorCode == code && now.ShearStrength == shear) continue;
                core::JoistPanelCell& cell = cells(b, i, j);
                cell.FloorCode = code;
                cell.ShearStrength = shear;
            }
        // Columns: the live entries in order, without their exchange link.
        if (kinds[copy_kind::kColumns]) {
            // Only a copy between two of the levels 1 to 4 keeps the column's own values: 2 to 3
            // does, while 1 to 0 and the roof pass 5 to 6 go through the reset.
            const bool acrossKinds = !(IsStoreyLevel(a) && IsStoreyLevel(b));
            plan.ColumnCount[b] = CopyLiveEntries(
                plan.ColumnTable[a], plan.ColumnCount[a], plan.ColumnTable[b], oldColumns,
                [](const core::ColumnRecord&) { return true; },
                [acrossKinds, b](core::ColumnRecord& c) {
                    c.ExchangeRef.clear();
                    if (acrossKinds) ResetColumnAcrossKinds(c, b);
                });
        } else {
            for (int16_t j = 0; j < oldColumns; ++j) plan.ColumnTable[b][j] = core::ColumnRecord{};
        }
        // The level under the lowest storey neither gives nor takes walls, even when it has a
        // number in 1..4: with LowestStorey 2 that is level 1. Such a target is still emptied,
        // through the calls below with a source count of 0.
        const bool wallCopy = walls && a != lowest - 1 && b != lowest - 1 && IsStoreyLevel(a);
        const auto none = [](auto&) {};
        const auto all = [](const auto&) { return true; };
        if (walls) {
            plan.WallCount[b - 1] =
                wallCopy && kinds[copy_kind::kWalls]
                    ? CopyLiveEntries(plan.WallTable[a], plan.WallCount[a - 1], plan.WallTable[b],
                                      oldWalls, all, none)
                    : CopyLiveEntries(plan.WallTable[b], 0, plan.WallTable[b], oldWalls, all, none);
            plan.BearingWallCount[b - 1] =
                wallCopy && kinds[copy_kind::kBearingWalls]
                    ? CopyLiveEntries(plan.BearingWallTable[a], plan.BearingWallCount[a - 1],
                                      plan.BearingWallTable[b], oldBearing, all, none)
                    : CopyLiveEntries(plan.BearingWallTable[b], 0, plan.BearingWallTable[b],
                                      oldBearing, all, none);
        }
        // Beams: the live ones in order, sills never.
        plan.BeamCount[b] = CopyLiveEntries(
            plan.BeamTable[a], kinds[copy_kind::kBeams] ? plan.BeamCount[a] : int16_t{0},
            plan.BeamTable[b], oldBeams,
            [](const core::BeamRecord& r) { return r.Kind != core::beam_kind::kSill; }, none);
        // Line loads from the list as this pass finds it.
        RebuildLevelList(plan.LineLoadTable, plan.LineLoadCount, a, b, kinds[copy_kind::kLineLoads],
                         [](int16_t n) { calc::GrowTableA(n); });
        if (pass == 0 && b >= lowest && b <= plan.StoreyCount)
            RebuildLevelList(plan.FloorSegmentTable, plan.FloorSegmentCount, a, b,
                             kinds[copy_kind::kFloorOutline],
                             [](int16_t n) { calc::GrowTableB(n); });
    }
    core::InvalidateResults(0);
    return last;
}

void StoreyCopyForm::Load() {
    const auto& plan = core::plan();
    LevelList.clear();
    LevelNames.clear();
    for (int16_t level = static_cast<int16_t>(plan.LowestStorey - 1); level <= plan.StoreyCount;
         ++level) {
        // The level arrays are used for 0 to 4 here. With LowestStorey 1 and StoreyCount 2 the
        // list is 0, 1, 2, Source becomes index 1 and Target index 2.
        if (level < 0 || level > 4) continue;
        LevelList.push_back(level);
        LevelNames.push_back(plan.StoreyNames[level]);
    }
    Source = 0;
    for (std::size_t i = 0; i < LevelList.size(); ++i)
        if (LevelList[i] == plan.LowestStorey) Source = static_cast<int>(i);
    Target = Source + 1 < static_cast<int>(LevelList.size()) ? Source + 1 : Source;
    CheckKY = false;
    Check1.fill(false);
    LastTarget = -1;
}

bool StoreyCopyForm::Ok() {
    // Both indices are checked before LevelList is read; a list without a selection may well give
    // -1.
    if (Source < 0 || Target < 0 || Source >= static_cast<int>(LevelList.size()) ||
        Target >= static_cast<int>(LevelList.size()))
        return false;
    const int16_t s = LevelList[static_cast<std::size_t>(Source)],
                  t = LevelList[static_cast<std::size_t>(Target)];
    // CopyStoreyData zeroes the target's counts before it reads the source's, so a level copied to
    // itself would end up empty.
    if (s == t) {
        StoreyCopyBox("コピーできません。", platform::BoxIcon::None);
        return false;
    }
    bool any = false;
    for (const bool c : Check1) any = any || c;
    if (!any) {
        StoreyCopyBox("コピーするデータを指定してください。", platform::BoxIcon::None);
        return false;
    }
    // The lists that take copies must keep their counts in range.
    const auto& plan = core::plan();
    long loads = plan.LineLoadCount, segments = plan.FloorSegmentCount;
    if (Check1[copy_kind::kLineLoads]) {
        loads = CopyBound(plan.LineLoadTable, plan.LineLoadCount, s);
        // CopyBound includes the whole list both times, so the count is taken off once: with 100
        // loads, 20 on the source and 10 on its roof level, the bound is 120 + 110 - 100 = 130.
        if (CheckKY)
            loads +=
                CopyBound(plan.LineLoadTable, plan.LineLoadCount, static_cast<int16_t>(s + 4)) -
                plan.LineLoadCount;
    }
    if (Check1[copy_kind::kFloorOutline])
        segments = CopyBound(plan.FloorSegmentTable, plan.FloorSegmentCount, s);
    // The counts are int16_t, so the bound is 32767 - 40 = 32727; it is tested before anything in
    // the plan changes.
    constexpr long kMost = std::numeric_limits<int16_t>::max() - 40;
    if (loads > kMost || segments > kMost) {
        StoreyCopyBox("コピーするデータが多すぎます。", platform::BoxIcon::Warning);
        return false;
    }
    if (Check1[copy_kind::kColumns])
        StoreyCopyBox("柱の材種は1とします。", platform::BoxIcon::Warning);
    LastTarget = CopyStoreyData(s, t, Check1, CheckKY);
    return true;
}

// ------------------------------------------------------------------ the button

void PlanEditor::Command2Click() {
    CancelPendingInput();
    StoreyCopyForm form;
    form.Load();
    if (auto& show = planGridHooks().showStoreyCopyForm) show(form);
    // LastTarget is still -1 when nothing was copied, and a copy that ended on a roof level gives
    // 5 or more; neither switches the shown level.
    if (form.LastTarget >= 1 && form.LastTarget <= 3) StageSelectClick(form.LastTarget);
    core::RebuildOccupancyMap();
    // A member kept for undo would otherwise be put back into a level whose contents have just
    // been replaced.
    if (auto& clear = core::editorUndoHooks().clearUndoBuffer) clear();
    Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
