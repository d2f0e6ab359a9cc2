/*
 * Moves the load of each dummy column onto two supports found along the walls that meet at it. For
 * a storey, the correction walks the grid from each dummy column in the directions where a wall
 * leaves it and collects columns and sill ends. It then reads the column's total from the last
 * takedown and shares it by distance. Results are written only into the correction fields of the
 * plan's column and beam records, where they add up until they are cleared, so clearing has to
 * come before a new series of corrections.
 */
#include "calc/driver/dummy_column.h"

#include "calc/beams/load_paths.h"
#include "calc/driver/grid_positions.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/member_load_lines.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/fatal_error.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

const char* const kDummyColumnNote = "ダミー柱補正";

namespace {

// Internal-error number of the -X side of a sill junction; +X, -Y, +Y follow.
constexpr int16_t kDummySillSideError = 721;
// Two are enough because the load is shared only between exactly two supports; a third only has to
// be counted so that the case can be refused.
constexpr int kDummyListRoom = 2;

// The cell word at a quarter point of the level; a point off the map reads as empty.
int32_t DummyCellWord(int16_t level, int qx, int qy) {
    const auto& plan = core::plan();
    const int last = plan.QuarterGridCapacity;
    // The capacity itself is still a valid index. The test is needed because callers step one
    // quarter point outwards from a column, which may leave the map at its edge.
    if (qx < 0 || qy < 0 || qx > last || qy > last) return 0;
    return plan.GridCellMap(level, qx, qy);
}

// A support found along a wall: its table entry and its distance from the dummy column, m.
struct DummySupport {
    int16_t entry = -1;
    float distance = 0;
};

// Up to two supports of one kind; `found` counts every one met, also beyond the room.
struct DummySupportList {
    DummySupport items[kDummyListRoom];
    int found = 0;
    void Add(int16_t entry, float distance) {
        // The count goes on past the room, so three supports give found == 3 and match none of the
        // accepted cases, instead of passing as the first two.
        if (found < kDummyListRoom) items[found] = {entry, distance};
        ++found;
    }
};

// The column of the level standing at grid point (x, y), or -1.
int16_t DummyColumnAt(int16_t level, int16_t x, int16_t y) {
    const auto& plan = core::plan();
    const int16_t code = plan.ColumnNodeMap(level, GridToQuarter(x), GridToQuarter(y));
    // The node map holds columns and beams in one number range: codes from kBeamReceiverBase up
    // stand for beams, and negative ones for no column. The last test rejects codes beyond the
    // level's column list.
    if (code < 0 || code >= kBeamReceiverBase || code >= plan.ColumnCount[level]) return -1;
    return code;
}

// Walks from the dummy column at (x, y) along one direction, stopping at the first column of
// the storey or sill end of the base level.
void SearchDummySupports(int16_t storey, int16_t base, int16_t x, int16_t y, int direction,
                         int step, DummySupportList& columns, DummySupportList& sills) {
    const auto& plan = core::plan();
    const int16_t from = direction == 0 ? x : y;
    const int16_t last = step > 0 ? plan.GridCount[static_cast<size_t>(direction)] : 1;
    for (int16_t g = static_cast<int16_t>(from + step); step > 0 ? g <= last : g >= last;
         g = static_cast<int16_t>(g + step)) {
        const int16_t px = direction == 0 ? g : x;
        const int16_t py = direction == 0 ? y : g;
        const float distance = core::GridDistance(static_cast<int16_t>(direction), from, g);
        // The column is tested before the sills, so where both stand at one grid point the column
        // takes the load.
        const int16_t column = DummyColumnAt(storey, px, py);
        if (column >= 0) {
            columns.Add(column, distance);
            return;
        }
        const SillsAtPoint found = FindSillsAtPoint(base, px, py);
        if (found.count > 0) {
            // Several sills may meet at this point, but it counts as one support: the first valid
            // entry in the order -X, +X, -Y, +Y carries the whole share.
            for (int16_t entry : found.entries)
                if (entry >= 0) {
                    sills.Add(entry, distance);
                    break;
                }
            return;
        }
    }
}

// Adds the member's share loads x numerator / denominator to its correction loads.
template <class Member>
void AddDummyShare(Member& m, const std::array<float, 4>& loads, float numerator,
                   float denominator) {
    // The shares are added, not assigned, because one support may serve several dummy columns and
    // must gather the load from each of them.
    m.CorrectionLoadG += core::SafeDivide(loads[0] * numerator, denominator);
    m.CorrectionLoadP += core::SafeDivide(loads[1] * numerator, denominator);
    m.CorrectionLoadPe += core::SafeDivide(loads[2] * numerator, denominator);
    m.CorrectionLoadS += core::SafeDivide(loads[3] * numerator, denominator);
    m.CorrectionNote = kDummyColumnNote;
}

// Shares the loads between the supports found; false (nothing written) unless they are
// exactly two columns, two sills, or one column and one sill. Each gets the share of the
// other's distance.
bool DistributeDummyLoad(int16_t storey, int16_t base, const DummySupportList& columns,
                         const DummySupportList& sills, const std::array<float, 4>& loads) {
    struct Target {
        bool sill;
        DummySupport at;
    };
    Target pair[2];
    if (columns.found == 2 && sills.found == 0) {
        pair[0] = {false, columns.items[0]};
        pair[1] = {false, columns.items[1]};
    } else if (columns.found == 0 && sills.found == 2) {
        pair[0] = {true, sills.items[0]};
        pair[1] = {true, sills.items[1]};
    } else if (columns.found == 1 && sills.found == 1) {
        pair[0] = {false, columns.items[0]};
        pair[1] = {true, sills.items[0]};
    } else {
        return false;
    }
    auto& plan = core::plan();
    // Lever rule: with supports at 1 m and 3 m the sum is 4, so the nearer one gets 3/4 of the
    // load and the farther one 1/4. The two shares together make up the whole load.
    const float sum = pair[0].at.distance + pair[1].at.distance;
    for (int i = 0; i < 2; ++i) {
        const float other = pair[1 - i].at.distance;
        if (pair[i].sill)
            AddDummyShare(plan.BeamTable[base][pair[i].at.entry], loads, other, sum);
        else
            AddDummyShare(plan.ColumnTable[storey][pair[i].at.entry], loads, other, sum);
    }
    return true;
}

}  // namespace

void ClearCorrectionLoads() {
    auto& plan = core::plan();
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            core::ColumnRecord& c = plan.ColumnTable[level][k];
            c.CorrectionLoadG = c.CorrectionLoadP = c.CorrectionLoadPe = c.CorrectionLoadS = 0;
            c.CorrectionNote.clear();
            // A column with Deleted set is a dummy column. Only its additional loads are wiped;
            // those of the other columns stay as they are.
            if (c.Deleted != 0) c.AddLoadG = c.AddLoadP = c.AddLoadPe = c.AddLoadS = 0;
        }
        for (int k = 0; k < plan.BeamCount[level]; ++k) {
            core::BeamRecord& b = plan.BeamTable[level][k];
            b.CorrectionLoadG = b.CorrectionLoadP = b.CorrectionLoadPe = b.CorrectionLoadS = 0;
            b.CorrectionNote.clear();
        }
    }
}

SillsAtPoint FindSillsAtPoint(int16_t level, int16_t x, int16_t y) {
    const auto& plan = core::plan();
    SillsAtPoint result;
    const int16_t qx = GridToQuarter(x), qy = GridToQuarter(y);
    // Without a sill end at the point the result stays at count 0 and entries -1, which the search
    // takes as a reason to walk on.
    if (core::MemberKindIs(core::kind_question::kSillEnd, DummyCellWord(level, qx, qy)) == 0)
        return result;
    const SillJunctionSides sides = FindSillJunctionSides(level, qx, qy, kDummySillSideError);
    for (int side = 0; side < 4; ++side) {
        const int32_t code = sides.codes[side];
        if (code < 0) continue;
        // Beam codes are offset by kBeamReceiverBase, so the offset comes off before the code can
        // index BeamTable.
        const int32_t entry = code - kBeamReceiverBase;
        if (entry >= plan.BeamCount[level]) {
            core::ShowFatalError(static_cast<int16_t>(kDummySillSideError + side));
            continue;
        }
        result.entries[static_cast<size_t>(side)] = static_cast<int16_t>(entry);
        ++result.count;
    }
    return result;
}

std::array<float, 4> GetColumnTotalLoads(int16_t level, int16_t entry) {
    const int32_t head = core::plan().ColumnTable[level][entry].MemberLoadHead;
    // A head outside the current line list means the column has no chain to follow. Such a column
    // gives zero loads, and so does a chain without a total line.
    if (head < 0 || head >= polyLoads().MemberLoadLineCount) return {0, 0, 0, 0};
    const int32_t total = FirstTotalLine(head);
    if (total < 0) return {0, 0, 0, 0};
    const MemberLoadLine& line = polyLoads().MemberLoadLines[total];
    return {static_cast<float>(line.LoadG), static_cast<float>(line.LoadP),
            static_cast<float>(line.LoadPe), static_cast<float>(line.LoadS)};
}

void DummyColumnCorrection(int16_t storey) {
    auto& plan = core::plan();
    const int16_t base = static_cast<int16_t>(plan.LowestStorey - 1);
    const int16_t count = plan.ColumnCount[storey];
    for (int16_t j = 0; j < count; ++j) {
        // Only columns marked Deleted are corrected; real columns take part just as possible
        // supports.
        if (plan.ColumnTable[storey][j].Deleted == 0) continue;
        const int16_t x = plan.ColumnTable[storey][j].X, y = plan.ColumnTable[storey][j].Y;
        const int16_t qx = GridToQuarter(x), qy = GridToQuarter(y);
        DummySupportList columns, sills;
        // Reads the cell one quarter step beside the column. A direction is searched only if a
        // wall along that axis starts there, so supports on lines without a wall are not picked
        // up.
        auto gate = [&](int16_t question, int dx, int dy) {
            return core::MemberKindIs(question, DummyCellWord(storey, qx + dx, qy + dy)) != 0;
        };
        if (gate(core::kind_question::kWallAlongX, 1, 0))
            SearchDummySupports(storey, base, x, y, 0, 1, columns, sills);
        if (gate(core::kind_question::kWallAlongX, -1, 0))
            SearchDummySupports(storey, base, x, y, 0, -1, columns, sills);
        if (gate(core::kind_question::kWallAlongY, 0, 1))
            SearchDummySupports(storey, base, x, y, 1, 1, columns, sills);
        if (gate(core::kind_question::kWallAlongY, 0, -1))
            SearchDummySupports(storey, base, x, y, 1, -1, columns, sills);
        const std::array<float, 4> loads = GetColumnTotalLoads(storey, j);
        // Without an accepted pair neither the supports nor the dummy column is changed, so the
        // load stays where it is and no load is lost.
        if (!DistributeDummyLoad(storey, base, columns, sills, loads)) continue;
        core::ColumnRecord& dummy = plan.ColumnTable[storey][j];
        // Takes away exactly what the two supports received, so the corrections of the three
        // members cancel out and the storey's total load is unchanged.
        dummy.CorrectionLoadG -= loads[0];
        dummy.CorrectionLoadP -= loads[1];
        dummy.CorrectionLoadPe -= loads[2];
        dummy.CorrectionLoadS -= loads[3];
        dummy.CorrectionNote = kDummyColumnNote;
    }
}

}  // namespace calc
