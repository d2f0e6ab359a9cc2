/*
 * Logs warnings about bearing-wall widths and beam splices and changes nothing in the plan. Both
 * checks go from the top storey down, read the plan tables directly and join a position text to a
 * finding. The splice check reads beams from the cell map, continuity from the occupancy map and
 * through columns from the node map of the levels above, so those maps must match the column table
 * when it runs.
 */
#include "calc/members/plan_prechecks.h"

#include <string>

#include "calc/driver/plan_messages.h"
#include "core/app_state.h"
#include "edit/occupancy.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"

namespace calc {

namespace {

constexpr int32_t kMaxWidth = 2000;  // mm

struct WidthRule {
    int32_t smallest;
    std::string label;
};

// The bracing system is tested first, so a wall with system 1 gets 600 and no label even when it
// also has a bracing code.
WidthRule RuleOf(const core::BearingWallRecord& w) {
    if (w.BracingSystem == 1) return {600, ""};
    if (w.BracingCode != 0) return {900, "(筋交い)"};
    return {600, "( 面材 )"};
}

std::string WallPosition(int16_t storey, const core::BearingWallRecord& w) {
    if (w.X1 == w.X2 || w.Y1 == w.Y2) {
        std::string line = "    Warning!  nn階 ?????通り ????? - ????? の耐力壁";
        const LineNames names = LineNamesOf(w.X1, w.Y1, w.X2, w.Y2);
        // The positions fit the template counted from 1 with a Japanese character as two: nn at
        // 15, the line name at 20, the end names at 30 and 38. A change to the text shifts those
        // behind it.
        core::ReplaceBytesAt(line, 15, LevelMark(storey));
        core::ReplaceBytesAt(line, 20, names.line);
        core::ReplaceBytesAt(line, 30, names.first);
        core::ReplaceBytesAt(line, 38, names.second);
        return line;
    }
    std::string line =
        "    Warning!  nn階 (????? , ?????"
        ") - (????? , ?????"
        ") の耐力壁";
    core::ReplaceBytesAt(line, 15, LevelMark(storey));
    core::ReplaceBytesAt(line, 21, XName(w.X1));
    core::ReplaceBytesAt(line, 29, YName(w.Y1));
    core::ReplaceBytesAt(line, 39, XName(w.X2));
    core::ReplaceBytesAt(line, 47, YName(w.Y2));
    return line;
}

bool ThroughAt(int16_t level, int qx, int qy) {
    const auto& plan = core::plan();
    const int16_t entry = plan.ColumnNodeMap(level, qx, qy);
    // The entry is checked against the column count before use, so a negative entry or one past
    // the list reads as no through column.
    return entry >= 0 && entry < plan.ColumnCount[level] &&
           plan.ColumnTable[level][entry].Through != 0;
}

}  // namespace

void CheckBearingWallWidths() {
    const auto& plan = core::plan();
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const auto& walls = plan.BearingWallTable[s];
        for (int16_t k = 0; k < plan.BearingWallCount[s - 1]; ++k) {
            const core::BearingWallRecord& w = walls[k];
            if (w.Deleted != 0) continue;
            const int32_t width =
                core::ToLong(core::GridPointDistance(w.X1, w.Y1, w.X2, w.Y2) * 1000.0);
            const WidthRule rule = RuleOf(w);
            // The limits themselves pass: for a braced wall 900 mm is silent and 899 mm warns, and
            // for any wall 2000 mm is silent and 2001 mm warns.
            if (width < rule.smallest)
                LogPlanLine(WallPosition(s, w) + rule.label + "の幅が " +
                            std::to_string(rule.smallest) + "(mm)未満です。");
            else if (width > kMaxWidth)
                LogPlanLine(WallPosition(s, w) + "の幅が " + std::to_string(kMaxWidth) +
                            "(mm)を超えています。");
        }
    }
}

void CheckBeamJoints() {
    const auto& plan = core::plan();
    if (core::app().PrintMode != 0) return;
    bool any = false;
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey && !any; ++s)
        for (int16_t k = 0; k < plan.ColumnCount[s]; ++k) {
            const auto& c = plan.ColumnTable[s][k];
            if (c.Deleted == 0 && c.JointSide != 0) any = true;
        }
    if (!any) return;
    const auto& map = plan.GridCellMap;
    for (int16_t s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const std::string head = kWarningPrefix + core::LeftAlignBytes(plan.LevelNames[s], 12);
        for (int16_t k = 0; k < plan.ColumnCount[s]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[s][k];
            if (c.Deleted != 0 || c.JointSide == 0) continue;
            const int qx = 4 * c.X;
            const int qy = 4 * c.Y;
            // Sides 1 and 4 put the splice in a beam along X, other nonzero values in one along Y.
            const bool alongX = c.JointSide == 1 || c.JointSide == 4;
            const std::string where = head + XName(c.X) + "," + YName(c.Y);
            bool bothSides = false;
            bool continuous = false;
            if (alongX) {
                // The quarter points on either side of the node are asked, not the node itself:
                // for X = 3 they are 13 and 11. A beam on one side alone is not enough.
                bothSides = core::MemberKindIs(core::kind_question::kBeamSillWallAlongX,
                                               map(s, qx + 1, qy)) != 0 &&
                            core::MemberKindIs(core::kind_question::kBeamSillWallAlongX,
                                               map(s, qx - 1, qy)) != 0;
                continuous = core::MemberKindHas(core::occ_question::kBeamLikeAlongX,
                                                 plan.OccupancyMap(s, qx, qy)) != 0;
            } else {
                bothSides = core::MemberKindIs(core::kind_question::kBeamSillWallAlongY,
                                               map(s, qx, qy + 1)) != 0 &&
                            core::MemberKindIs(core::kind_question::kBeamSillWallAlongY,
                                               map(s, qx, qy - 1)) != 0;
                continuous = core::MemberKindHas(core::occ_question::kBeamLikeAlongY,
                                                 plan.OccupancyMap(s, qx, qy)) != 0;
            }
            // Continuity is reported only where beams reach from both sides. The through-column
            // warning is separate, so one node can give two lines.
            if (!bothSides)
                LogPlanLine(where + " の継ぎ手位置に梁がありません。");
            else if (continuous)
                LogPlanLine(where + " の継ぎ手位置は連続梁です。");
            // The storey above is asked only below the top storey, while the level four up is
            // asked for each storey.
            const bool throughAbove =
                (s < plan.TopStorey && ThroughAt(static_cast<int16_t>(s + 1), qx, qy)) ||
                ThroughAt(static_cast<int16_t>(s + 4), qx, qy);
            if (throughAbove) LogPlanLine(where + " の継ぎ手位置に通し柱があります。");
        }
    }
}

}  // namespace calc
