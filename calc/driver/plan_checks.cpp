/*
 * Tests members against GridCellMap and the member tables, and reports each finding through
 * LogPlanLine. Errors also raise CalcAbort, which the caller reads to stop the run, while warnings
 * are just logged. RemoveDuplicateColumns is the exception that edits the plan: it enters columns
 * into the map and drops those whose point is taken. The support checks look up the words at
 * quarter points, four to a grid step, so they depend on the members of the level below being
 * marked already. CheckMemberValues reads the tables alone and can run before any marking.
 */
#include "calc/driver/plan_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "calc/beams/load_paths.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/plan_messages.h"
#include "edit/occupancy.h"
#include "core/fatal_error.h"
#include "core/member_kinds.h"
#include "core/plan.h"
#include "core/text.h"

namespace calc {

namespace {

constexpr int32_t kColumnMark = 0x4000;
constexpr int32_t kDummyRoofMark = 0x800000;

int32_t CellValue(int level, int x, int y) {
    return core::plan().GridCellMap(level, x, y);
}

bool Has(int32_t word, int32_t mask) {
    return (word & mask) != 0;
}

// Either bit counts as outside, so this test is wider than the 0x2000000 mark of the fill.
bool IsOutside(int32_t word) {
    return Has(word, 0x2000000 | 0x800);
}

// Removes entry `index` of a member list, the later entries moving down one place.
template <class ListT>
void RemoveEntry(ListT& list, int16_t& count, int16_t index) {
    // Only the count shrinks; the list keeps its size and a stale record stays behind the new end.
    // For the last entry the loop does nothing and the count alone drops.
    for (int16_t k = index; k + 1 < count; ++k) list[k] = list[k + 1];
    --count;
}

}  // namespace

// The first column at a point marks it and stays; a later one finds the mark and is removed. Two
// columns at (2, 3) both look at point (8, 12), so the second goes. Any other word there removes a
// column too, so this has to run on a level before other members are marked on its grid crossings.
void RemoveDuplicateColumns(int16_t level) {
    auto& plan = core::plan();
    auto& columns = plan.ColumnTable[level];
    int16_t i = 0;
    while (i < plan.ColumnCount[level]) {
        const core::ColumnRecord& c = columns[i];
        int32_t& word = plan.GridCellMap(level, 4 * c.X, 4 * c.Y);
        if (word == 0) {
            word = kColumnMark;
            ++i;
        } else {
            // The index stays put, because the next column has just moved into this place and
            // still has to be tested.
            RemoveEntry(columns, plan.ColumnCount[level], i);
        }
    }
}

// Stops at the first cell or polygon of the refused kind, so a level adds at most one to CalcAbort
// and one line to the log, however many cells carry the 0x400 bit.
void CheckJoistKinds(int16_t level) {
    const auto& plan = core::plan();
    const auto& d = driver();
    // The used extent is held to the last index of the panel grid, so the loop below cannot run
    // past the table.
    const long lastX = std::min<long>(d.UsedGridExtentX[level],
                                      static_cast<long>(plan.JoistPanelGrid.Extent(1)) - 1);
    const long lastY = std::min<long>(d.UsedGridExtentY[level],
                                      static_cast<long>(plan.JoistPanelGrid.Extent(2)) - 1);
    const auto refuse = [level] {
        ++driver().CalcAbort;
        LogPlanLine(level < 5 ? "    Error!    最上階の根太種類に［床］は使用出来ません"
                              : "    Error!    小屋組みの根太種類に［床］は使用出来ません");
    };
    for (long i = 1; i <= lastX; ++i) {
        for (long j = 1; j <= lastY; ++j) {
            if (!Has(plan.JoistPanelGrid(level, i, j).FloorCode, 0x400)) continue;
            refuse();
            return;
        }
    }
    // A polygon panel of the kind is refused as its cells are, whatever cells it covers: a
    // floor there is no floor of the building, however little of a cell it takes.
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& r = plan.FloorPanelTable[k];
        if (r.Level != level || !Has(r.FloorKind, 0x400)) continue;
        refuse();
        return;
    }
}

// Looks one quarter point to each side of the wall, halfway along its first and last grid cell,
// and returns the larger count of outside points: 0, 1 or 2. A wall on x = 3 from y = 2 to 5 is
// sampled at (13, 10) and (11, 10), then at (13, 18) and (11, 18). The cells between are not
// looked at. The ends must be in ascending order, or the samples fall beyond the wall; a sloped
// wall gives 0.
int16_t CountOutsideSides(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto count = [&](int ax, int ay, int bx, int by) {
        return static_cast<int16_t>((IsOutside(CellValue(level, ax, ay)) ? 1 : 0) +
                                    (IsOutside(CellValue(level, bx, by)) ? 1 : 0));
    };
    int16_t first = 0, second = 0;
    if (x1 == x2) {
        first = count(4 * x1 + 1, 4 * y1 + 2, 4 * x1 - 1, 4 * y1 + 2);
        second = count(4 * x2 + 1, 4 * y2 - 2, 4 * x2 - 1, 4 * y2 - 2);
    } else if (y1 == y2) {
        first = count(4 * x1 + 2, 4 * y1 + 1, 4 * x1 + 2, 4 * y1 - 1);
        second = count(4 * x2 - 2, 4 * y2 + 1, 4 * x2 - 2, 4 * y2 - 1);
    }
    return std::max(first, second);
}

void WarnWallsOutside(int16_t storey, int16_t record) {
    // With this mode bit set the side codes are neither written nor cleared, whatever `record`
    // asks for.
    if ((driver().CalcMode & 0x2000) != 0) return;
    auto& plan = core::plan();
    const std::string text = "壁の両側が建物の外です。";
    auto test = [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t& sideCode,
                    bool partition) {
        // A sloped wall is passed over and keeps the side code it had.
        if (x1 != x2 && y1 != y2) return;
        const int16_t h = CountOutsideSides(storey, x1, y1, x2, y2);
        // The warning does not depend on `record`; that argument just decides whether the count is
        // stored. Partition walls are warned about as well, but their code is stored as 0.
        if (h == 2)
            LogPlanLine(LineMessage(kWarningPrefix, storey, LineNamesOf(x1, y1, x2, y2), text));
        if (record == 0)
            sideCode = 0;
        else
            sideCode = partition ? 0 : h;
    };
    auto& bearing = plan.BearingWallTable[storey];
    // Wall counts are indexed from 0 for storey 1, while the wall tables are indexed by the storey
    // itself.
    for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
        auto& w = bearing[k];
        test(w.X1, w.Y1, w.X2, w.Y2, w.SideCode, false);
    }
    auto& walls = plan.WallTable[storey];
    for (int16_t k = 0; k < plan.WallCount[storey - 1]; ++k) {
        auto& w = walls[k];
        test(w.X1, w.Y1, w.X2, w.Y2, w.SideCode, w.PartitionFlag == 1);
    }
}

// Levels 5 to 8 hold the struts of the roof over storeys 1 to 4. A strut on level 6 needs a member
// on level 2, and a column on level 3 also needs one on level 2. A missing member is an error; the
// through-column findings that follow are warnings and leave CalcAbort alone.
void CheckColumnSupports(int16_t level) {
    if (level == 0) {
        // Level 0 has nothing under it, and the level below would come out as -1 and index outside
        // the maps.
        core::ShowFatalError(760);
        return;
    }
    auto& plan = core::plan();
    auto& d = driver();
    const bool strut = level >= 5;
    const auto below = static_cast<int16_t>(strut ? level - 4 : level - 1);
    const auto storey = static_cast<int16_t>(strut ? level - 4 : level);
    const std::string error = strut ? "の束を支える部材が有りません。 追加して下さい。"
                                    : "の柱を支える部材が下の階に有りません。 追加して下さい。";
    const std::string head = strut ? "の束は通し束属性ですが、" : "の柱は通し柱属性ですが、";
    const auto& columns = plan.ColumnTable[level];
    const int16_t count = plan.ColumnCount[level];
    for (int16_t k = 0; k < count; ++k) {
        const core::ColumnRecord& c = columns[k];
        if (core::MemberKindIs(core::kind_question::kAnyMember,
                               CellValue(below, 4 * c.X, 4 * c.Y)) == 0) {
            LogPlanLine(NodeMessage(kErrorPrefix, storey, c.X, c.Y, error));
            ++d.CalcAbort;
        }
    }
    // Columns of the lowest storey have no storey column under them to continue, so the through
    // test ends here for them; struts go on.
    if (!strut && level <= plan.LowestStorey) return;
    for (int16_t k = 0; k < count; ++k) {
        const core::ColumnRecord& c = columns[k];
        if (c.Through == 0) continue;
        auto warn = [&](const std::string& tail) {
            LogPlanLine(NodeMessage(kWarningPrefix, storey, c.X, c.Y, head + tail));
        };
        // The map gives the index of the column in the lower level's table. A negative value, or
        // one from kBeamReceiverBase up, is no column index, and the `continue` keeps it from
        // being used as one further down.
        const int16_t under = plan.ColumnNodeMap(below, 4 * c.X, 4 * c.Y);
        if (under < 0 || under >= kBeamReceiverBase) {
            warn("下の階に柱が有りません。");
            continue;
        }
        if (core::MemberKindHas(core::occ_question::kGeneralOrProjecting,
                                plan.OccupancyMap(below, 4 * c.X, 4 * c.Y)) != 0)
            warn("下の階に梁が有ります。");
        // Grade and size are compared for storey columns; the level numbers of struts lie above
        // StoreyCount. Both differences can be reported for one column.
        if (level <= plan.StoreyCount) {
            const core::ColumnRecord& u = plan.ColumnTable[below][under];
            if (u.Grade != c.Grade) warn("下の階の柱と材種が異なります。");
            if (u.Size != c.Size) warn("下の階の柱と材寸が異なります。");
        }
    }
}

void CheckColumnGrades(int16_t storey) {
    const auto& plan = core::plan();
    const auto& columns = plan.ColumnTable[storey];
    for (int16_t k = 0; k < plan.ColumnCount[storey]; ++k) {
        const core::ColumnRecord& c = columns[k];
        // Deleted columns stay in the table and are passed over; grades 1 to 12 are accepted.
        // Unlike the wall counts, ColumnCount is indexed by the level itself.
        if (c.Deleted != 0 || (c.Grade >= 1 && c.Grade <= 12)) continue;
        LogPlanLine(NodeMessage(kErrorPrefix, storey, c.X, c.Y, "の柱の材種が不正です。"));
        ++driver().CalcAbort;
    }
}

// Tests one point in each grid cell of the run, a quarter step past the grid line, where a
// crossing member or column on the line itself cannot pass for support. A run on x = 3 from y = 2
// to 4 is tested at (12, 9) and (12, 13), and the first failure decides. A sloped run, one of zero
// length or one with its ends reversed tests nothing and returns false.
bool LacksHorizontalSupport(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto lacks = [&](int x, int y) {
        const int32_t w = CellValue(level, x, y);
        // A dummy roof mark counts as no support even when the word also passes as a line member.
        return Has(w, kDummyRoofMark) ||
               core::MemberKindIs(core::kind_question::kLineMember, w) == 0;
    };
    if (x1 == x2) {
        for (int y = y1; y <= y2 - 1; ++y)
            if (lacks(4 * x1, 4 * y + 1)) return true;
    } else if (y1 == y2) {
        for (int x = x1; x <= x2 - 1; ++x)
            if (lacks(4 * x + 1, 4 * y1)) return true;
    }
    return false;
}

void CheckHorizontalSupports() {
    const auto& plan = core::plan();
    const auto& d = driver();
    if (d.RunMode == 2) return;
    const std::string tail = "を支える横架材が有りません。 追加して下さい。";
    auto report = [&](int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      const std::string& word) {
        LogPlanLine(LineMessage(kErrorPrefix, level, LineNamesOf(x1, y1, x2, y2), word + tail));
        ++driver().CalcAbort;
    };
    auto straight = [](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        return x1 == x2 || y1 == y2;
    };
    // The lowest storey can be tested only against a base level in use. With LowestStorey 1 and no
    // base level, testing starts at storey 2.
    const auto first =
        static_cast<int16_t>(d.BaseLevelInUse != 0 ? plan.LowestStorey : plan.LowestStorey + 1);
    // Bearing walls are tested in the wall-load height modes above 1, and when both the storey and
    // the level below are in use.
    if (d.WallLoadHeightMode > 1) {
        for (int16_t s = plan.TopStorey; s >= first; --s) {
            if (plan.LevelUsed[s - 1] == 0 || plan.LevelUsed[s] == 0) continue;
            for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
                const auto& w = plan.BearingWallTable[s][k];
                if (straight(w.X1, w.Y1, w.X2, w.Y2) &&
                    LacksHorizontalSupport(static_cast<int16_t>(s - 1), w.X1, w.Y1, w.X2, w.Y2))
                    report(s, w.X1, w.Y1, w.X2, w.Y2, "耐力壁");
            }
        }
    }
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        if (plan.LevelUsed[s] == 0) continue;
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const auto& w = plan.WallTable[s][k];
            if (!straight(w.X1, w.Y1, w.X2, w.Y2)) continue;
            // A partition wall is tested whatever the height mode and even when the level below is
            // unused, so it is then reported for lack of support. Other walls follow the same
            // conditions as the bearing walls.
            const bool tested = w.PartitionFlag == 1 ? s >= first
                                                     : s >= first && plan.LevelUsed[s - 1] != 0 &&
                                                           d.WallLoadHeightMode > 1;
            if (tested &&
                LacksHorizontalSupport(static_cast<int16_t>(s - 1), w.X1, w.Y1, w.X2, w.Y2))
                report(s, w.X1, w.Y1, w.X2, w.Y2, "壁");
        }
    }
    for (int16_t level = 8; level >= 0; --level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
            const auto& r = plan.LineLoadTable[k];
            if (r.Level != level) continue;
            // A line load rests on members of its own level, so the lookup uses `level` and not
            // the one below as for walls.
            if (LacksHorizontalSupport(level, r.X1, r.Y1, r.X2, r.Y2))
                report(level, r.X1, r.Y1, r.X2, r.Y2, "線荷重");
        }
    }
}

void WarnZeroLineLoads() {
    const auto& plan = core::plan();
    for (int16_t level = 8; level >= 0; --level) {
        if (plan.LevelUsed[level] == 0) continue;
        const std::string head =
            kWarningPrefix + LevelMark(level) + "階" + (level >= 5 ? "小屋" : "    ");
        for (int16_t k = 0; k < plan.LineLoadCount; ++k) {
            const auto& r = plan.LineLoadTable[k];
            if (r.Level != level || r.Load != 0) continue;
            // A sloped load has no single grid line to name, so its question marks stay in the
            // message.
            std::string tail = " ?????通り ????? - ????? の線荷重の値が０です。";
            if (r.X1 == r.X2 || r.Y1 == r.Y2) {
                const LineNames names = LineNamesOf(r.X1, r.Y1, r.X2, r.Y2);
                core::ReplaceBytesAt(tail, 2, names.line);
                core::ReplaceBytesAt(tail, 12, names.first);
                core::ReplaceBytesAt(tail, 20, names.second);
            }
            LogPlanLine(head + tail);
        }
    }
}

}  // namespace calc

namespace calc {

namespace {

std::string StrengthValueText(float v) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 1.50 is shown as 1.5.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// A grid line the name tables hold (a member outside them is named by its numbers).
bool GridLineNamed(int16_t direction, int16_t line) {
    const auto& names = core::plan().GridNamesRight;
    return line >= 0 && static_cast<size_t>(line) < names.Extent(1) &&
           static_cast<size_t>(direction) < names.Extent(0);
}

void RefuseMemberValue(const std::string& line) {
    ++driver().CalcAbort;
    LogPlanLine(line);
}

// "<level> <line> <from> - <to> の<member>は長さがありません。" for a straight member whose two
// ends are one point.
void RefuseZeroLength(int16_t level, int16_t x, int16_t y, const std::string& member) {
    const std::string text = member + "は長さがありません（両端が同じ点です）。";
    // The names are looked up only after both lines are known to be in the table; otherwise the
    // message falls back to the raw numbers, so a member with wild coordinates can still be
    // reported.
    if (GridLineNamed(0, x) && GridLineNamed(1, y)) {
        RefuseMemberValue(LineMessage(kErrorPrefix, level, LineNamesOf(x, y, x, y), text));
        return;
    }
    RefuseMemberValue(std::string(kErrorPrefix) + LevelMark(level) +
                      (level >= 5 ? "階小屋" : "階") + " x：" + std::to_string(x) + " y：" +
                      std::to_string(y) + " の" + text);
}

// A shear strength the floor can have: none below 0, and -1 that takes it from the floor kind.
bool ShearStrengthUsable(float v) {
    // Compared quietly: a strength that is not a number raises no flag of the run's.
    return std::isgreaterequal(v, 0.0f) || v == -1;
}

std::string ShearStrengthText(float v) {
    return "床のせん断耐力 " + StrengthValueText(v) +
           " kN/m は使えません（0 以上、床の種類から求めるときは -1）。";
}

}  // namespace

// Reports each failing member instead of stopping at the first, so one run lists them together;
// CalcAbort rises by one for each. The walls, beams, floor cells and polygon panels are checked in
// that order.
void CheckMemberValues() {
    const auto& plan = core::plan();
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        // The wall counts are read at s - 1 and cover storeys 1 to 4, so a storey number outside
        // that range must not reach them.
        if (s < 1 || s > 4) continue;
        for (int16_t k = 0; k < plan.WallCount[s - 1]; ++k) {
            const core::WallRecord& w = plan.WallTable[s][k];
            if (w.X1 == w.X2 && w.Y1 == w.Y2) RefuseZeroLength(s, w.X1, w.Y1, "壁");
        }
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][k];
            if (w.X1 == w.X2 && w.Y1 == w.Y2) RefuseZeroLength(s, w.X1, w.Y1, "耐力壁");
        }
    }
    for (int16_t level = 0; level <= 8; ++level) {
        for (int16_t k = 0; k < plan.BeamCount[level]; ++k) {
            const core::BeamRecord& b = plan.BeamTable[level][k];
            if (b.StartX == b.EndX && b.StartY == b.EndY)
                RefuseZeroLength(level, b.StartX, b.StartY, "梁");
        }
    }
    const auto& cells = plan.JoistPanelGrid;
    auto passes = [](const core::JoistPanelCell& c) {
        // A cell without a floor code has no floor, and its strength is not looked at.
        return c.FloorCode == 0 || ShearStrengthUsable(c.ShearStrength);
    };
    auto check = [&](size_t level, size_t i, size_t j, const core::JoistPanelCell& c) {
        if (passes(c)) return;
        const auto l = static_cast<int16_t>(level), x = static_cast<int16_t>(i),
                   y = static_cast<int16_t>(j);
        if (GridLineNamed(0, static_cast<int16_t>(x + 1)) &&
            GridLineNamed(1, static_cast<int16_t>(y + 1)))
            RefuseMemberValue(CellRangeMessage(kErrorPrefix, l, x, y, static_cast<int16_t>(x + 1),
                                               static_cast<int16_t>(y + 1),
                                               ShearStrengthText(c.ShearStrength)));
        else
            RefuseMemberValue(std::string(kErrorPrefix) + "床 x：" + std::to_string(i) + " y：" +
                              std::to_string(j) + " の" + ShearStrengthText(c.ShearStrength));
    };
    // Only the cells a write or a change stored can differ from the blank cell; the rest read
    // as it. While the blank cell passes, the stored ones alone are visited, in the same order.
    const size_t rowCells = cells.Extent(2);
    for (size_t level = 0; level < cells.Extent(0); ++level) {
        if (passes(cells.Blank())) {
            cells.VisitStoredWithFirst(
                static_cast<long>(level),
                [&](size_t k, const core::JoistPanelCell& c) {
                    // The stored cells come with a running index through the level, row by row.
                    // With 20 cells to a row, index 65 is cell (3, 5).
                    check(level, k / rowCells, k % rowCells, c);
                },
                passes);
            continue;
        }
        // When the blank cell itself fails, cells that were never stored fail as well, so the
        // whole level has to be walked.
        for (size_t i = 0; i < cells.Extent(1); ++i)
            for (size_t j = 0; j < rowCells; ++j) check(level, i, j, cells(level, i, j));
    }
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& r = plan.FloorPanelTable[k];
        if (ShearStrengthUsable(r.ShearStrength)) continue;
        // The count is held to 1 to 5, so the loop reads no vertex past index 4, and a count of 0
        // reduces the box to the first vertex.
        const int n = std::clamp<int>(r.VertexCount, 1, 5);
        int16_t x0 = r.VertexX[0], x1 = r.VertexX[0], y0 = r.VertexY[0], y1 = r.VertexY[0];
        for (int v = 1; v < n; ++v) {
            x0 = std::min(x0, r.VertexX[v]);
            x1 = std::max(x1, r.VertexX[v]);
            y0 = std::min(y0, r.VertexY[v]);
            y1 = std::max(y1, r.VertexY[v]);
        }
        const std::string text = "ポリゴン" + ShearStrengthText(r.ShearStrength);
        // The box around the vertices gives the range to name. If the level or one of its four
        // lines cannot be named, the panel is reported by its place in the list, counted from 1.
        if (core::LevelInRange(r.Level) && GridLineNamed(0, x0) && GridLineNamed(0, x1) &&
            GridLineNamed(1, y0) && GridLineNamed(1, y1))
            RefuseMemberValue(CellRangeMessage(kErrorPrefix, r.Level, x0, y0, x1, y1, text));
        else
            RefuseMemberValue(std::string(kErrorPrefix) + "ポリゴン床 " + std::to_string(k + 1) +
                              " の" + text);
    }
}

}  // namespace calc
