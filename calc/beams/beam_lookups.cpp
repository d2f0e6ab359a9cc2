/*
 * Finds plan members and design beams by their grid ends or node, traces how far a line of members
 * runs on the occupancy map, and words joint hardware codes for display. The searches return a
 * table position, or -1 when nothing matches or the level or storey is out of range. The map has
 * four quarter points per grid step, with grid line g at 4g, and points outside it read as
 * unmarked. Nothing here changes the plan or the design records.
 */
#include "calc/beams/beam_lookups.h"

#include <array>

#include "calc/beams/design_records.h"
#include "calc/driver/grid_positions.h"
#include "edit/occupancy.h"
#include "core/plan.h"

namespace calc {

namespace {

bool IsLevel(int16_t level) {
    return level >= core::kFirstLevel && level <= core::kLastLevel;
}
bool IsStorey(int16_t storey) {
    return storey >= core::kFirstStorey && storey <= core::kLastStorey;
}

// The occupancy-map word at a quarter point; false (and 0) for a point outside the map.
bool MapWord(int16_t level, int32_t qx, int32_t qy, int32_t& word) {
    const auto& map = core::plan().OccupancyMap;
    word = 0;
    if (!IsLevel(level) || qx < 0 || qy < 0) return false;
    if (static_cast<std::size_t>(level) >= map.Extent(0) ||
        static_cast<std::size_t>(qx) >= map.Extent(1) ||
        static_cast<std::size_t>(qy) >= map.Extent(2))
        return false;
    word = map(level, qx, qy);
    return true;
}

// Asks the occupancy question `code` of the word at a quarter point; no for a point outside
// the map.
bool Marked(int16_t level, int32_t qx, int32_t qy, int32_t code) {
    int32_t word = 0;
    return MapWord(level, qx, qy, word) && core::MemberKindHas(code, word) != 0;
}

// First entry 0..count-1 of the list whose four end fields (read by ends(record)) equal the
// given ones, -1 when none.
template <class List, class Ends>
int16_t FindDirected(const List& list, int16_t count, const std::array<int16_t, 4>& wanted,
                     Ends ends) {
    // Direction counts: a member stored from (1, 2) to (5, 2) is not found by asking for (5, 2) to
    // (1, 2). Among duplicates the lowest position wins.
    for (int16_t i = 0; i < count; ++i)
        if (ends(list[i]) == wanted) return i;
    return -1;
}

// Along a line through (qx, qy) that answers the question code, the ends of the continuous
// run of marks below and above the start, stepping along X (alongX) or Y. A member's own end
// points carry no mark, so the run goes on over a grid point when the quarter point beyond it
// is marked: members continuing each other on the line make one run.
void WalkLine(int16_t level, int32_t qx, int32_t qy, int32_t code, bool alongX, int32_t& low,
              int32_t& high) {
    // With marks at 9 to 15 and 17 to 23 and a start at 10, low stops at 8 because 7 is unmarked,
    // while high passes the unmarked grid point 16 because 17 is marked, and stops at 24. The run
    // is thus grid 2 to 6. Points off the map are unmarked, so both loops end at its edge.
    const int32_t start = alongX ? qx : qy;
    auto marked = [&](int32_t t) {
        return alongX ? Marked(level, t, qy, code) : Marked(level, qx, t, code);
    };
    auto onGridPoint = [](int32_t t) { return t % 4 == 0; };
    low = start - 1;
    while (marked(low) || (onGridPoint(low) && marked(low - 1))) --low;
    high = start + 1;
    while (marked(high) || (onGridPoint(high) && marked(high + 1))) ++high;
}

int16_t GridOf(int32_t quarter) {
    return QuarterToGrid(static_cast<int16_t>(quarter));
}

const std::array<const char*, 11> kGradeNames = {"０", "１", "２", "３", "４",  "５",
                                                 "６", "７", "８", "９", "１０"};
const std::array<const char*, 10> kKanaLabels = {"あ", "い", "う", "え", "お",
                                                 "か", "き", "く", "け", "こ"};
const std::array<const char*, 10> kLetterLabels = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ",
                                                   "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ"};

}  // namespace

int16_t FindMemberByEnds(int16_t levelOrStorey, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                         int32_t memberCode) {
    const auto& plan = core::plan();
    const std::array<int16_t, 4> wanted = {x0, y0, x1, y1};
    // Just the low 16 bits of the code choose the table; higher bits are ignored.
    switch (static_cast<int16_t>(memberCode & 0xFFFF)) {
        case member_code::kBeam:
            if (!IsLevel(levelOrStorey)) return -1;
            return FindDirected(
                plan.BeamTable[levelOrStorey], plan.BeamCount[levelOrStorey], wanted,
                [](const core::BeamRecord& b) {
                    return std::array<int16_t, 4>{b.StartX, b.StartY, b.EndX, b.EndY};
                });
        case member_code::kBearingWall:
            if (!IsStorey(levelOrStorey)) return -1;
            // The wall tables are indexed by the storey itself but their counts by storey - 1, so
            // the storey check above has to come first.
            return FindDirected(plan.BearingWallTable[levelOrStorey],
                                plan.BearingWallCount[levelOrStorey - 1], wanted,
                                [](const core::BearingWallRecord& w) {
                                    return std::array<int16_t, 4>{w.X1, w.Y1, w.X2, w.Y2};
                                });
        case member_code::kWall:
            if (!IsStorey(levelOrStorey)) return -1;
            return FindDirected(plan.WallTable[levelOrStorey], plan.WallCount[levelOrStorey - 1],
                                wanted, [](const core::WallRecord& w) {
                                    return std::array<int16_t, 4>{w.X1, w.Y1, w.X2, w.Y2};
                                });
        default:
            return -1;
    }
}

// Searches the design records, so the position returned does not index the plan's BeamTable that
// FindMemberByEnds searches for beams.
int16_t FindBeamByEnds(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    if (!IsLevel(level)) return -1;
    const auto& design = beamDesign();
    return FindDirected(design.DesignBeamTable[level], design.DesignBeamCount[level],
                        {x0, y0, x1, y1}, [](const DesignBeamRecord& d) {
                            return std::array<int16_t, 4>{d.StartX, d.StartY, d.EndX, d.EndY};
                        });
}

// Goes from the design beam through its span to the plan beam the span was made from. A span that
// comes from another source table gives -1, since its SourceIndex would not be a beam position.
int16_t FindBeamForMessage(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    const int16_t entry = FindBeamByEnds(level, x0, y0, x1, y1);
    if (entry < 0) return -1;
    const auto& design = beamDesign();
    const int16_t span = design.DesignBeamTable[level][entry].SpanIndex;
    // A span index past the level's spans belongs to no span of this calculation.
    if (span < 0 || span >= design.BeamSpanCount[level]) return -1;
    const BeamSpanRecord& record = design.BeamSpanTable[level][span];
    return record.SourceTable == span_source::kBeam ? record.SourceIndex : -1;
}

int16_t FindColumnAtNode(int16_t level, int32_t x, int32_t y) {
    const int16_t gx = static_cast<int16_t>(x & 0xFFFF);
    const int16_t gy = static_cast<int16_t>(y & 0xFFFF);
    // The map is asked before the table is searched, so a column listed in the table but not
    // marked on the map is not found.
    if (!Marked(level, 4 * static_cast<int32_t>(gx), 4 * static_cast<int32_t>(gy),
                core::occ_question::kColumn))
        return -1;
    const auto& plan = core::plan();
    const auto& columns = plan.ColumnTable[level];
    for (int16_t i = 0; i < plan.ColumnCount[level]; ++i)
        if (columns[i].X == gx && columns[i].Y == gy) return i;
    return -1;
}

int16_t TraceMemberLineExtent(int16_t level, int16_t qx, int16_t qy, int16_t& x0, int16_t& y0,
                              int16_t& x1, int16_t& y1, bool wallLines) {
    const int16_t gx = QuarterToGrid(qx);
    const int16_t gy = QuarterToGrid(qy);
    const int16_t lastLine = static_cast<int16_t>(core::plan().MaxGrid - 1);
    if (gx < 1 || gx > lastLine || gy < 1 || gy > lastLine) return 0;

    using namespace core::occ_question;
    const int32_t xCode = wallLines ? kWallAlongX : kBeamLikeAlongX;
    const int32_t yCode = wallLines ? kWallAlongY : kBeamLikeAlongY;
    int32_t low = 0;
    int32_t high = 0;
    // X is tried first, so a point marked for both directions yields the line along X.
    if (Marked(level, qx, qy, xCode)) {
        WalkLine(level, qx, qy, xCode, true, low, high);
        x0 = GridOf(low);
        x1 = GridOf(high);
        y0 = y1 = gy;
        return -1;
    }
    if (Marked(level, qx, qy, yCode)) {
        WalkLine(level, qx, qy, yCode, false, low, high);
        y0 = GridOf(low);
        y1 = GridOf(high);
        x0 = x1 = gx;
        return -1;
    }
    return 0;
}

std::string JointKindText(int16_t code, bool longForm) {
    using namespace end_hardware;
    if (code == kNotApplicable) return "-";
    if (code == kAuto) return longForm ? "Auto" : "A";
    if (code == kNone) return "なし";
    // Grade names are indexed by the code itself, while the kana and letter labels are indexed by
    // the distance from the start of their range.
    if (code >= kFirstBeamBeam && code < kFirstColumnBeam)
        return std::string("梁梁") + kGradeNames[code];
    if (code >= kFirstColumnBeam && code < kFirstSplice)
        return std::string("柱梁") + kKanaLabels[code - kFirstColumnBeam];
    if (code >= kFirstSplice && code < kFirstSplice + 10)
        return std::string("継手") + kLetterLabels[code - kFirstSplice];
    // Splices after the ten lettered ones are numbered from 11: the code kFirstSplice + 10 gives
    // 10 + 1.
    if (code >= kFirstSplice) return "継手" + std::to_string(code - kFirstSplice + 1);
    return std::to_string(code);
}

}  // namespace calc
