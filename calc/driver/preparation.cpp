/*
 * Brings the shared driver state to its starting values for a calculation and derives heights,
 * texts, factors and usage flags from the general items and the plan. PrepareCalculation runs the
 * steps in a fixed order, because several read what an earlier one left in the driver: the beam
 * top heights need the storey heights, and the timber kinds need the sill grades.
 * ComputeStoreyLevels is a separate entry that turns the same storey heights into levels, so it
 * has to run after them. Flags are stored as -1 for set and 0 for clear.
 */
#include "calc/driver/preparation.h"

#include <algorithm>
#include <array>
#include <utility>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/run_sequence.h"
#include "calc/driver/storey_extents.h"
#include "calc/horizontal/torsion.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "geometry/region.h"
#include "plan_geometry/storey_outlines.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

bool HeavySnow() {
    return core::general().HeavySnowArea != 0;
}

void ClearCounters() {
    auto& d = driver();
    d.InputErrorCount = 0;
    d.CheckErrorCount = 0;
    d.CalcAbort = 0;
    d.PlanWarningCount = 0;
    d.FloorDivisionAbort = 0;
    // The failed checks the report counts while it is written, and the error lines the closing
    // "ＯＫ！" looks at: every calculation starts at 0, or one failure would keep every later
    // calculation of the session from ending "ＯＫ！".
    report::engine::lineEngine().NgCount = 0;
    core::RestartErrorLineCount();
    d.NValueErrorCount = 0;
    d.MemberDesignDone = 0;
    d.SecondaryDesignDone = 0;
}

// The general items' storey heights, with the penthouse height at the penthouse storey.
void SetStoreyHeights() {
    auto& d = driver();
    const auto& g = core::general();
    const auto& plan = core::plan();
    d.StoreyHeights.Fill(0);
    for (int i = 0; i < static_cast<int>(g.StoreyHeights.size()); ++i)
        d.StoreyHeights[i] = g.StoreyHeights[static_cast<size_t>(i)];
    // Comes after the copy, so that the penthouse height replaces whatever the general items hold
    // at that index.
    if (plan.PenthouseOn != 0) d.StoreyHeights[plan.TopStorey] = g.PenthouseHeight;
}

// A storey's height is taken from beam top to beam top: its own offset is added and the offset of
// the storey above deducted. With height 2.9 and offsets 0.5 below and 0.4 above this gives 3.0.
// The last storey has no offset deducted, and the penthouse takes its plain height.
void SetBeamTopAndLeverHeights() {
    auto& d = driver();
    const auto& g = core::general();
    const auto& plan = core::plan();
    d.BeamTopHeights.Fill(0);
    d.WallLeverHeights.Fill(0);
    for (int s = plan.LowestStorey; s <= plan.StoreyCount; ++s) {
        float h = g.BeamTopOffsets[static_cast<size_t>(s)] + d.StoreyHeights[s];
        if (s < plan.StoreyCount) h = h - g.BeamTopOffsets[static_cast<size_t>(s + 1)];
        d.BeamTopHeights[s] = h;
    }
    if (plan.PenthouseOn != 0) d.BeamTopHeights[plan.TopStorey] = g.PenthouseHeight;
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        d.WallLeverHeights[s] = d.BeamTopHeights[s];
        // Reads the beam top height set just above, so the deduction applies to the penthouse
        // storey too.
        if (g.Routes.AllowableStressRoute == 0)
            d.WallLeverHeights[s] = d.BeamTopHeights[s] - g.StoreyHeightDifference;
    }
}

// The same index means a different case in the two areas: the first entry is the medium-long term
// in heavy-snow areas and the long term elsewhere. Long term then has slots of its own, which stay
// empty outside those areas. The labels that are not empty are all 10 columns wide.
void SetLoadCaseTexts() {
    auto& d = driver();
    if (HeavySnow()) {
        d.LoadCaseSuffixes = {" (中長期)", " (短期)",   " (長期)",
                              " (積雪時)", " (水平力)", " (回転力)"};
        d.LoadCaseLabels = {"  中長期  ", "  風圧時  ", "  地震時  ",
                            "  短期    ", "  長期    ", "  積雪時  "};
    } else {
        d.LoadCaseSuffixes = {" (長期)", " (短期)", "", " (積雪時)", " (水平力)", " (回転力)"};
        d.LoadCaseLabels = {"  長期    ", "  風圧時  ", "  地震時  ",
                            "  短期    ", "",           "  積雪時  "};
    }
}

void SetLoadCaseFactors() {
    auto& d = driver();
    const bool heavy = HeavySnow();
    // Only the first entry of this table and of the beam table depends on the snow area. The beam
    // value follows the same ratio: 1.1 x 1.3 = 1.43.
    d.CaseStressFactors = {heavy ? 1.3f : 1.0f, 1.1f, 1.0f, 2.0f, 1.0f, 1.1f, 0.8f, 2.0f};
    d.BeamCaseStressFactors = {heavy ? 1.43f : 1.1f, 2.0f, 1.0f, 1.0f, 1.1f, 2.0f, 1.6f, 2.0f};
    d.EmbedmentCaseFactors = {1.5f, 2.0f, 1.5f, 2.0f};
}

void SetSillGrades() {
    auto& d = driver();
    const auto& g = core::general();
    const auto& plan = core::plan();
    for (int s = 1; s <= 4; ++s) d.StoreySillGrades[s] = g.ColumnSillGrades[static_cast<size_t>(s)];
    // The penthouse uses grade item 4 whatever its storey number. With TopStorey 3, entry 3 first
    // gets item 3 and is then overwritten with item 4.
    if (plan.PenthouseOn != 0) d.StoreySillGrades[plan.TopStorey] = g.ColumnSillGrades[4];
}

// Codes that yield no number from 1 to 14 are ignored, which also keeps the index inside the flag
// table.
void MarkOtherKind(int32_t code) {
    const int32_t kind = core::MemberKindIs(core::kind_question::kSpecialFloorNumber, code);
    if (kind >= 1 && kind <= 14) driver().UsedOtherLoadKinds[kind] = -1;
}

// Collects the kinds from both the cell grid and the polygon panels. The driver's lowest plane
// storey and grid extent must already be set, since they bound the loops.
void MarkUsedOtherLoadKinds() {
    auto& d = driver();
    const auto& plan = core::plan();
    d.UsedOtherLoadKinds.Fill(0);
    for (int s = d.LowestPlaneStorey; s <= plan.TopStorey; ++s) {
        // The roof of a storey lies four levels higher, so storey 2 also reads level 6. The cell
        // grid is read there only for storeys from LowestStorey to StoreyCount.
        const bool roofToo = s >= plan.LowestStorey && s <= plan.StoreyCount;
        for (int x = 1; x <= d.UsedGridExtentMax; ++x) {
            for (int y = 1; y <= d.UsedGridExtentMax; ++y) {
                MarkOtherKind(plan.JoistPanelGrid(s, x, y).FloorCode);
                if (roofToo) MarkOtherKind(plan.JoistPanelGrid(s + 4, x, y).FloorCode);
            }
        }
        for (int k = 0; k < plan.FloorPanelCount; ++k) {
            const core::FloorPanelRecord& p = plan.FloorPanelTable[k];
            if (p.Level == s || p.Level == s + 4) MarkOtherKind(p.FloorKind);
        }
    }
}

void MarkUserUses() {
    auto& d = driver();
    const auto& g = core::general();
    d.UsedUserUses.Fill(0);
    auto mark = [&d](int16_t use) {
        // User-defined uses are numbered 21 to 24 and map to flags 1 to 4, so use 23 sets flag 3.
        // Other uses set nothing.
        if (use > 20 && use - 20 <= 4) d.UsedUserUses[use - 20] = -1;
    };
    for (int s = 1; s <= 4; ++s) mark(g.StoreyUses[static_cast<size_t>(s)]);
    for (int k = 1; k <= 14; ++k) mark(g.OtherFloorUses[static_cast<size_t>(k)]);
}

// The items are reductions in percent and the factors are what remains: a reduction of 20 gives
// 0.8.
void SetReductionFactors() {
    auto& d = driver();
    const auto& g = core::general();
    d.ZReductionFactor = static_cast<float>(100 - g.BeamModulusReduction) / 100.0f;
    d.IReductionFactor = static_cast<float>(100 - g.BeamInertiaReduction) / 100.0f;
    d.AReductionFactor = static_cast<float>(100 - g.BeamAreaReduction) / 100.0f;
}

// One floor segment is enough to flag its level; a level without segments stays 0.
void MarkLevelsWithOutline() {
    auto& d = driver();
    const auto& plan = core::plan();
    d.LevelHasOutline.Fill(0);
    for (int k = 0; k < plan.FloorSegmentCount; ++k)
        d.LevelHasOutline[plan.FloorSegmentTable[k].Level] = -1;
}

// The model keeps a wall along a grid line with its smaller indices first and an oblique one
// with its smaller X first; a file may hold one the other way round, which is the same wall.
template <class Wall>
void OrderEnds(Wall& w) {
    // Both coordinates are swapped together, so an oblique wall keeps its slope: (5,2)-(3,4)
    // becomes (3,4)-(5,2). Walls of equal X are compared by Y, since their X cannot decide.
    const bool reversed = w.X1 == w.X2 ? w.Y2 < w.Y1 : w.X2 < w.X1;
    if (!reversed) return;
    std::swap(w.X1, w.X2);
    std::swap(w.Y1, w.Y2);
}

void OrderWallEnds() {
    auto& plan = core::plan();
    for (int s = core::kFirstStorey; s <= core::kLastStorey; ++s) {
        // The counts are indexed one lower than the records: storey 2 reads WallCount[1] and
        // WallTable[2].
        for (int k = 0; k < plan.WallCount[s - 1]; ++k) OrderEnds(plan.WallTable[s][k]);
        for (int k = 0; k < plan.BearingWallCount[s - 1]; ++k)
            OrderEnds(plan.BearingWallTable[s][k]);
    }
}

void SetBuildingScaleClass() {
    auto& d = driver();
    const auto& g = core::general();
    const auto& plan = core::plan();
    // This test comes first, so it gives class 0 whatever the area or storey count. Otherwise an
    // area of exactly 500 with two storeys is class 2, and the same area with three storeys is
    // class 1.
    if (plan.StructureKind != 2 && g.Notice1791Bracing != 0) {
        d.BuildingScaleClass = 0;
    } else if (g.SummaryAreas[0] <= 500.0f && plan.StoreyCount < 3) {
        d.BuildingScaleClass = 2;
    } else {
        d.BuildingScaleClass = 1;
    }
}

}  // namespace

// Only 0 to 10 are looked up in the list; other numbers come back as plain ASCII digits.
std::string FullWidthNumber(int n) {
    if (n < 0 || n > 10) return std::to_string(n);
    return core::choiceLists().GradeNames[static_cast<size_t>(n)];
}

void PrepareCalculation() {
    auto& d = driver();
    auto& g = core::general();
    core::CheckFloatState();
    ClearCounters();
    core::SetStoreyNames(false);
    core::ApplyTorsionMethod();
    // The beam checks raise it when a beam end needs hardware; the beam design reads it.
    beamDesign().JointHardwareInUse = 0;
    SetStoreyHeights();
    core::ParseFixedLoadTexts();
    core::UpdateUsedStoreys(false);
    // The ends are put in order before the sort, so that the tables are sorted on the coordinates
    // they keep.
    OrderWallEnds();
    core::SortAllMemberTables();
    SetWallQuantityFactors();
    core::CheckFloatState();
    UpdateStoreyExtents();
    core::CheckFloatState();
    SetBeamTopAndLeverHeights();
    core::CheckFloatState();
    SetBeamLevelNames();
    SetLoadCaseTexts();
    SetLoadCaseFactors();
    SetSillGrades();
    // Mode 0 looks at the plan's own beams rather than the design's beam spans. StoreySillGrades
    // has to be filled by now, because its grades count as used.
    MarkUsedTimberKinds(0, d.UsedTimberKinds);
    MarkUsedOtherLoadKinds();
    MarkUserUses();
    core::SortHardwareTables();
    d.WallLoadHeightMode =
        g.Routes.AllowableStressRoute != 0 || g.Routes.PolygonFloorDivision != 0 ? 3 : 1;
    SetReductionFactors();
    geometry::ClearStoreyOutlines();
    // Neutral starting values, a factor of 1 and a ratio of 0, replace those of the previous
    // calculation.
    horizontal().EccentricityFactor = {1, 1};
    horizontal().MaxEccentricityRatio = {0, 0};
    MarkLevelsWithOutline();
    SetBuildingScaleClass();
}

// Adds up the heights from the bottom: h[0] lies below the first floor, h[1] to h[n] are the
// storeys and h[n+1] is the rise from eave to top. With 0.5, 2.9, 2.8 and a rise of 1.5, the floor
// levels are 0.5, 3.4 and 6.2, the top levels 3.4, 6.2 and 7.7, and the mid heights 1.95, 4.8 and
// 6.95.
void ComputeStoreyLevels() {
    auto& d = driver();
    const auto& g = core::general();
    const auto& plan = core::plan();
    const int n = plan.StoreyCount;
    std::array<float, 7> h{};
    for (int i = 0; i <= n; ++i) h[static_cast<size_t>(i)] = d.StoreyHeights[i];
    h[static_cast<size_t>(n + 1)] = g.MaxHeight - g.EaveHeight;

    if (plan.PenthouseOn != 0) {
        // Index 0 belongs to the penthouse storey and index 1 to its roof. With eave 6.0,
        // penthouse height 2.4 and penthouse maximum 9.0, the mid heights are 7.2 and 8.7 and the
        // levels 8.4 and 9.0.
        d.PenthouseMidHeights[0] = g.PenthouseHeight / 2.0f + g.EaveHeight;
        d.PenthouseMidHeights[1] = (g.PenthouseHeight + g.EaveHeight + g.PenthouseMaxHeight) / 2.0f;
        d.PenthouseLevels[0] = g.PenthouseHeight + g.EaveHeight;
        d.PenthouseLevels[1] = g.PenthouseMaxHeight;
    }
    float sum = 0;
    for (int i = 1; i <= n + 1; ++i) {
        sum = sum + h[static_cast<size_t>(i - 1)];
        d.StoreyLevels[i] = sum;
        d.StoreyLevelsLessFloor[i] = sum - g.BeamTopOffsets[static_cast<size_t>(i)];
        d.StoreyTopLevels[i] = sum + h[static_cast<size_t>(i)];
    }
    // A first floor below ground is folded into the first storey.
    if (h[0] < 0) {
        // Done after the levels are stored, so only the mid heights change. With h[0] = -0.3 and
        // h[1] = 2.9, the first storey counts as 2.6 from ground and its middle is 1.3, while its
        // floor level stays -0.3. h[1] must be changed before h[0] is cleared.
        h[1] = h[0] + h[1];
        h[0] = 0;
    }
    sum = 0;
    for (int i = 1; i <= n + 1; ++i) {
        sum = sum + h[static_cast<size_t>(i - 1)];
        d.StoreyMidHeights[i] = sum + h[static_cast<size_t>(i)] / 2.0f;
    }
    if (plan.PenthouseOn != 0) {
        // The level above the penthouse is taken from the eave height, not from the running sum,
        // and has no beam offset deducted.
        d.StoreyLevels[plan.TopStorey + 1] = g.PenthouseHeight + g.EaveHeight;
        d.StoreyLevelsLessFloor[plan.TopStorey + 1] = g.PenthouseHeight + g.EaveHeight;
    }
}

// Packs the four keys into one index with weights 1 for snow, 2 for storeys, 8 for heavy roof and
// 16 for storey. Two storeys, storey 1, heavy roof and no heavy snow give 4 + 8 + 16 = 28. The
// storey count must stay within 0 to 3, or it runs into the heavy-roof weight.
int WallQuantityFactorIndex(int storeys, int storey, int heavyRoof, int heavySnow) {
    return heavySnow + 2 * (storeys + 4 * (heavyRoof + 2 * storey));
}

void SetWallQuantityFactors() {
    auto& f = driver().WallQuantityFactors;
    const auto& g = core::general();
    // Light and heavy roof per (N, storey), outside heavy-snow areas.
    struct Row {
        int n, s;
        float light, heavy;
    };
    static const std::array<Row, 6> ordinary = {{{1, 1, 0.11f, 0.15f},
                                                 {2, 1, 0.29f, 0.33f},
                                                 {2, 2, 0.15f, 0.21f},
                                                 {3, 1, 0.46f, 0.50f},
                                                 {3, 2, 0.34f, 0.39f},
                                                 {3, 3, 0.18f, 0.24f}}};
    // In heavy-snow areas: the base value and the addition at full snow depth.
    static const std::array<Row, 6> snowy = {{{1, 1, 0.25f, 0.14f},
                                              {2, 1, 0.43f, 0.14f},
                                              {2, 2, 0.33f, 0.18f},
                                              {3, 1, 0.60f, 0.14f},
                                              {3, 2, 0.51f, 0.17f},
                                              {3, 3, 0.35f, 0.20f}}};
    if (!HeavySnow()) {
        for (const Row& r : ordinary) {
            f[static_cast<size_t>(WallQuantityFactorIndex(r.n, r.s, 0, 0))] = r.light;
            f[static_cast<size_t>(WallQuantityFactorIndex(r.n, r.s, 1, 0))] = r.heavy;
        }
        // Only the entries for the current kind of snow area are written; the others keep their
        // values.
        return;
    }
    const int16_t depth = g.SnowDepth;
    float c = 0;
    // The addition grows linearly from depth 100 and is capped at 200. At depth 150 c is 0.5, so
    // the one-storey row gives 0.25 + 0.14 x 0.5 = 0.32.
    if (depth > 100) c = std::min(static_cast<float>(depth - 100) / 100.0f, 1.0f);
    for (const Row& r : snowy) {
        const float value = depth > 100 ? r.light + r.heavy * c : r.light;
        // Roof weight makes no difference in heavy-snow areas, so both roof entries get the same
        // value.
        f[static_cast<size_t>(WallQuantityFactorIndex(r.n, r.s, 0, 1))] = value;
        f[static_cast<size_t>(WallQuantityFactorIndex(r.n, r.s, 1, 1))] = value;
    }
}

// Rewrites all twelve flags by searching the sources for each kind until one uses it. Mode 0 takes
// the beam kinds from the general items and the plan's beams; any other mode takes them from the
// design's beam spans, which must then be filled. Sill grades and columns count in both.
void MarkUsedTimberKinds(int16_t mode, core::Indexed<int16_t, 1, 12>& flags) {
    const auto& g = core::general();
    const auto& plan = core::plan();
    const auto& d = driver();
    const auto& design = beamDesign();
    auto used = [&](int k) {
        if (mode == 0) {
            for (int16_t listed : g.BeamTimberKinds) {
                // The list ends at its first 0, so entries behind it are not considered.
                if (listed == 0) break;
                if (listed == k) return true;
            }
        }
        for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
            if (d.StoreySillGrades[s] == k) return true;
        for (int level = plan.LowestStorey; level <= plan.TopStorey; ++level) {
            for (int i = 0; i < plan.ColumnCount[level]; ++i) {
                const core::ColumnRecord& c = plan.ColumnTable[level][i];
                if (c.Deleted != 0) continue;
                // The sill grade of a column counts only when its OutputResult is -1.
                if (c.Grade == k || (c.OutputResult == -1 && c.SillGrade == k)) return true;
            }
        }
        for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
            if (mode == 0) {
                for (int i = 0; i < plan.BeamCount[level]; ++i) {
                    const core::BeamRecord& b = plan.BeamTable[level][i];
                    if (b.Deleted == 0 && b.Grade == k) return true;
                }
            } else {
                for (int i = 0; i < design.BeamSpanCount[level]; ++i) {
                    const BeamSpanRecord& r = design.BeamSpanTable[level][i];
                    if (r.Deleted == 0 && r.TimberKind == k) return true;
                }
            }
        }
        return false;
    };
    for (int k = 1; k <= 12; ++k) flags[k] = used(k) ? -1 : 0;
    // The sub program's members add the kinds they use, when its result files exist.
    subProgramTimberHooks().markSubProgramTimberKinds(flags);
}

// General names are written first and the special ones over them, so the order matters. With two
// storeys, level 2 is first named as the beams of floor 3 and then becomes "小屋梁"; a penthouse
// renames its own level after that. Beams of level 0 carry the first floor, hence level + 1.
void SetBeamLevelNames() {
    auto& d = driver();
    const auto& plan = core::plan();
    const int top = plan.StoreyCount;
    const int t = plan.TopStorey;
    const bool penthouse = plan.PenthouseOn != 0;
    d.BeamLevelNames.Fill("");
    d.BeamLevelFloorNames.Fill("");
    for (int level = 0; level <= 3; ++level) {
        d.BeamLevelNames[level] = FullWidthNumber(level + 1) + "階梁";
        d.BeamLevelFloorNames[level] = FullWidthNumber(level + 1) + "階床梁";
    }
    d.BeamLevelNames[top] = "小屋梁";
    d.BeamLevelFloorNames[top] = "小屋梁";
    if (penthouse) {
        d.BeamLevelNames[t] = "PH小屋梁";
        d.BeamLevelFloorNames[t] = "PH小屋梁";
    }
    // Roof levels are numbered from 5, so level 6 is named for storey 2.
    for (int level = 5; level <= 7; ++level) {
        d.BeamLevelNames[level] = FullWidthNumber(level - 4) + "階屋根梁";
        d.BeamLevelFloorNames[level] = d.BeamLevelNames[level];
    }
    d.BeamLevelNames[top + 4] = "屋根梁";
    if (penthouse) {
        d.BeamLevelNames[t + 4] = "PH屋根梁";
        d.BeamLevelFloorNames[t + 4] = "PH屋根梁";
    }
}

}  // namespace calc
