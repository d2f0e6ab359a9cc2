/*
 * Checks the general items of a project before the calculation and writes each finding to the
 * message log as an error or a warning. CheckGeneralItems first refuses a building kind that
 * cannot be calculated, then runs the item checks and finally marks which additional loads are
 * present. Errors raise the driver's check counter, while warnings only leave a line. The checks
 * rely on the dead loads and hardware count in core::generalPrep() and on the used-kind tables in
 * driver(), so these must be filled before.
 */
#include "calc/driver/general_check.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/wind_forces.h"
#include "core/choice_lists.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace calc {

namespace {

// Each call both logs and counts, so a message sent through here also withholds the OK line at the
// end of the check.
void Error(const std::string& text) {
    core::AddMessageLine(kErrorPrefix + text);
    ++driver().CheckErrorCount;
}

void Warning(const std::string& text) {
    core::AddMessageLine(kWarningPrefix + text);
}

// Quiet comparisons: a value that is not a number is out of range without leaving the
// invalid-operation flag that the calculation's floating-point check would take for an error.
bool OutOfRange(float value, float minimum, float maximum) {
    // Both bounds are allowed values: with limits 0.1 and 9, a value of 9 passes and 9.1 does not.
    return std::isnan(value) || std::isless(value, minimum) || std::isgreater(value, maximum);
}

size_t At(int index) {
    return static_cast<size_t>(index);
}

constexpr std::array<const char*, 2> kDirectionLabels = {"（Ｘ方向）", "（Ｙ方向）"};

// Variant 0 is the normal set of areas and variant 1 the separate set labelled 46条用. The suffix
// keeps the messages of the two sets apart.
void CheckStoreySideAreas(int variant, const std::string& suffix) {
    const auto& g = core::general();
    const auto& plan = core::plan();
    for (int s = plan.LowestStorey; s <= plan.StoreyCount; ++s) {
        const std::string& name = plan.StoreyNames[s];
        for (int d = 0; d <= 1; ++d)
            CheckRangeError(name + "上部見付面積" + kDirectionLabels[At(d)] + suffix,
                            g.SideAreas[core::SideAreaIndex(variant, s, 0, d)], 0.0001f, 1e27f);
        // The lowest storey has only an upper area, so its lower entry is not asked for.
        if (s == plan.LowestStorey) continue;
        for (int d = 0; d <= 1; ++d)
            CheckRangeError(name + "下部見付面積" + kDirectionLabels[At(d)] + suffix,
                            g.SideAreas[core::SideAreaIndex(variant, s, 1, d)], 0.0001f, 1e27f);
    }
}

void CheckDeadLoad(const std::string& label, const core::DeadLoadParts& record) {
    // The sum of the parts is compared only when the total itself is in range, so a bad total
    // gives one message and not two.
    if (CheckRangeError(label + "の固定荷重", record.Total, 0.0001f, 20000.0f) == 0)
        CheckDeadLoadSum(label, record);
}

// Rule of the floor depth of storey s, the offset of its beam tops in m.
void CheckFloorDepth(const std::string& storeyName, float v) {
    // For example 1.2 is an error, -0.05 warns of a negative depth, 0.05 passes silently and 0.15
    // warns that 10 cm is exceeded.
    if (std::fabs(v) > 1.0f) {
        Error(storeyName + "床厚の値が不正です。");
    } else if (v <= 0.1f && !(v >= 0)) {
        Warning(storeyName + "床厚がマイナスです。");
    } else if (v > 0.1f) {
        Warning(storeyName + "床厚が" + "10" + "(cm)を超えています。");
    }
}

void CheckHeightAgainstEaves() {
    const auto& g = core::general();
    if (g.MaxHeight < g.EaveHeight) Error("最高高さが軒高以下です。");
    // The rest applies only when the two heights are equal within 0.0001 m. There is then no
    // height left for a sloping roof, so a shape other than 0, a slope or a roof side area
    // contradicts the heights.
    if (!(std::fabs(g.MaxHeight - g.EaveHeight) < 0.0001f)) return;
    if (g.RoofShape != 0) Error("［最高高さ ＝ 軒高］ですが、陸屋根ではありません。");
    if (g.RoofSlopes[0] > 0.0001f || g.RoofSlopes[1] > 0.0001f)
        Error("［最高高さ ＝ 軒高］ですが、屋根勾配が入力されています。");
    if (RoofSideAreaEntered())
        Error("［最高高さ ＝ 軒高］ですが、屋根見付け面積が入力されています。");
}

void CheckSlopesAgainstRoofShape() {
    const auto& g = core::general();
    const float x = g.RoofSlopes[0];
    const float y = g.RoofSlopes[1];
    // Shape 0 is the flat roof and needs no slope. Shapes 1, 3 and 4 expect a slope in exactly one
    // direction, shape 2 in both; deviations are only warned of.
    switch (g.RoofShape) {
        case 0:
            return;
        case 1:
        case 3:
        case 4:
            if (x == 0 && y == 0) {
                Warning("屋根勾配が入力されていません。");
            } else if (x > 0.0001f && y > 0.0001f) {
                Warning("屋根勾配が両方向入力されています。");
            }
            return;
        case 2:
            if (x == 0 || y == 0) Warning("屋根勾配が入力されていません。");
            return;
        default:
            // A new roof shape needs its own case here, otherwise it ends in this internal-error
            // box.
            core::ShowFatalError(775);
            return;
    }
}

void CheckLoadPickupByColumns() {
    const auto& g = core::general();
    // The setting is refused together with the allowable-stress route, joistless floors or polygon
    // floor panels. Only the first reason that applies is reported, so mending it may bring up the
    // next one.
    if (g.ColumnShareLoadPickup == 0) return;
    std::string reason;
    if (g.Routes.AllowableStressRoute != 0) {
        reason = "青本ので計算ではないので";
    } else if (JoistlessFloorUsed()) {
        reason = "根太レス床が使用されているので";
    } else if (PolygonFloorPanelUsed()) {
        reason = "ポリゴン根太が使用されているので";
    }
    if (!reason.empty()) Error(reason + "、設計方針：[荷重拾いを柱負担で行う]は選択できません。");
}

void CheckWallMultiplierCeiling() {
    const int16_t limit = core::general().WallMultiplierLimit;
    // Limits of 5, 6 and 7 pass silently. Values outside are warned of and still used, since no
    // error is counted.
    if (limit < 5) {
        Warning("壁倍率の上限 が５倍未満です。");
    } else if (limit > 7) {
        Warning("壁倍率の上限 が７倍を超えています。");
    }
}

// The allowable deflections (1/n) may not be set more lenient than the built-in defaults
// without a warning: per member group (roof beams, floor beams, cantilevers) and load case.
float DeflectionRatioFloor(int group, int loadCase) {
    // The table runs through the groups first and the load cases second: floor beams (1) in the
    // third case (2) are entry 2 * 3 + 1 = 7. DeflectionRatios and DeflectionLimits have the same
    // layout.
    return core::choiceLists().DefaultDeflectionLimits[At(loadCase * 3 + group)];
}

void CheckDeflections() {
    const auto& g = core::general();
    static const std::array<const char*, 3> groups = {"小屋梁", "床梁", "片持ち梁"};
    static const std::array<const char*, 4> cases = {"  長期", "  短期", "中長期", "積雪時"};
    for (int b = 0; b < 3; ++b) {
        for (int c = 0; c < 4; ++c) {
            const std::string head = std::string(groups[At(b)]) + "用" + cases[At(c)];
            // The ratio is the n of 1/n, so a smaller number allows more deflection. That is why
            // the default serves as the lower bound here.
            CheckRangeWarning(head + "たわみの許容値（1/）", g.DeflectionRatios[At(b + 3 * c)],
                              DeflectionRatioFloor(b, c), 9999.0f);
            CheckRangeError(head + "たわみの変位入力値（cm）", g.DeflectionLimits[At(b + 3 * c)],
                            0.1f, 30.0f);
        }
    }
    CheckRangeWarning("クリープたわみの許容値（1/）", g.CreepDeflectionRatio,
                      core::choiceLists().DefaultCreepDeflectionLimit, 9999.0f);
}

std::string HexDigit(int k) {
    // Timber kinds are labelled with one character: kind 9 gives "9", kind 10 "A" and kind 12 "C".
    // The mask keeps the index inside the 16 digits.
    static const char* digits = "0123456789ABCDEF";
    return std::string(1, digits[k & 15]);
}

std::string OtherLoadNumber(int i) {
    // A full-width digit takes the room of two half-width ones, so "１" to "９" and "10" to "14"
    // give labels of equal width.
    return i <= 9 ? FullWidthNumber(i) : std::to_string(i);
}

// Hardware capacities are allowable forces: a negative one would drop the hardware from the
// choice without a word, so it is refused like any value out of range. The entries checked are
// those the hardware page shows (tie-down 1..10, splice 0..4, joint rows 1..6 of each half),
// so that every refusal can be mended there.
constexpr float kLargestCapacity = 1e27f;

void CheckHardwareCapacities() {
    const auto& g = core::general();
    for (int k = 1; k <= 10; ++k)
        CheckRangeError("柱頭/柱脚金物（" + FullWidthNumber(k) + "）の許容引張耐力",
                        g.TieDownHardwareKinds[At(k)].Tension, 0.0f, kLargestCapacity);
    for (int k = 0; k <= 4; ++k)
        CheckRangeError("継手金物（" + core::choiceLists().LetterLabels[At(k)] + "）の引張耐力",
                        g.SpliceHardwareTable[At(k)].Tension, 0.0f, kLargestCapacity);
    static const std::array<const char*, 2> halves = {"梁梁 ", "柱梁 "};
    for (int half = 0; half <= 1; ++half) {
        for (int row = 1; row <= 6; ++row) {
            const core::JointHardware& h = g.JointHardwareTable[At(row)][At(half)];
            // Beam-to-beam rows are marked by number and column-to-beam rows by kana. The kana
            // list starts at 0 while the rows start at 1, hence row - 1.
            const std::string mark =
                half == 0 ? FullWidthNumber(row) : core::choiceLists().KanaLabels[At(row - 1)];
            const std::string label = std::string("仕口金物（") + halves[At(half)] + mark + "）の";
            CheckRangeError(label + "引張耐力", h.Tension, 0.0f, kLargestCapacity);
            CheckRangeError(label + "せん断耐力", h.Shear, 0.0f, kLargestCapacity);
        }
    }
}

// A weight added to a storey's seismic weight may be a deliberate deduction, so a negative one
// is only pointed out.
void CheckAddedWeights() {
    const auto& g = core::general();
    // At most storeys 1 to 3 are looked at, and fewer in a lower building, so weights entered for
    // storeys that do not exist raise no warning.
    const int top = std::min<int>(3, core::plan().StoreyCount);
    for (int s = 1; s <= top; ++s) {
        if (!(g.AddedWeights[At(s)] < 0)) continue;
        const std::string& name = g.AddedWeightNames[At(s)];
        Warning("地震力用建物重量の追加（" + FullWidthNumber(s) + "階" +
                (name.empty() ? "" : "：" + name) + "）がマイナスです。");
    }
}

bool LevelInUse(int level) {
    // The range is tested first because callers pass levels taken from panel and line-load
    // records, which must not index LevelUsed unchecked.
    return level >= core::kFirstLevel && level <= core::kLastLevel &&
           core::plan().LevelUsed[level] != 0;
}

// Runs through the items without stopping at an error, so one run lists every finding. Values that
// belong to an option, such as the penthouse or a timber kind, are tested only when that option is
// in use.
void CheckItems() {
    const auto& g = core::general();
    const auto& prep = core::generalPrep();
    const auto& plan = core::plan();
    const auto& d = driver();
    const int lowest = plan.LowestStorey;
    const int top = plan.StoreyCount;

    CheckRangeError("支持力", g.SoilBearingCapacity, 0.98f, 980.0f);
    CheckRangeError("根入れ", g.FootingEmbedment, 0.1f, 200.0f);
    CheckRangeError("風圧力に対する所要壁量", g.WindRequiredWallPerArea, 0.01f, 0.99f);
    CheckRangeError("地震地域係数", g.SeismicZoneFactor, 0.1f, 1.2f);
    CheckRangeError("せん断力係数", g.BaseShearCoefficient, 0.1f, 1.0f);
    CheckRangeError("基準風速", static_cast<float>(g.BaseWindSpeed), 25.0f, 50.0f);
    // The wind check answers a number of errors, which is added here so that they count like those
    // raised in this function.
    driver().CheckErrorCount += CheckWindInputs();
    CheckRangeError("積雪低減用屋根勾配", g.SnowRoofSlope, 0.0f, 20.0f);
    CheckRangeError("垂直積雪量", static_cast<float>(g.SnowDepth), 0.0f, 32767.0f);
    if (plan.StructureKind == 3 && g.LowerStructureWeight < 0.0001f)
        Warning("１階重量が入力されていません。");
    for (int use = 1; use <= 4; ++use) {
        if (d.UsedUserUses[use] == 0) continue;
        bool missing = false;
        // Each user-defined use has three live loads, four entries apart: use 2 reads entries 1, 5
        // and 9. A single zero among them is enough for the warning.
        for (int j = 0; j <= 2; ++j) missing = missing || g.UserLiveLoads[At(j * 4 + use - 1)] == 0;
        if (missing) Warning("積載荷重" + FullWidthNumber(use) + " が入力されていません。");
    }
    CheckRangeError("柱の回りの切取", g.ColumnCutOut, 0.0f, 5.0f);
    CheckRangeError("根太間隔", g.JoistSpacing, 0.0f, 5.0f);
    CheckRangeError("たる木間隔", g.RafterSpacing, 0.0f, 5.0f);
    CheckRangeError("グリッド間隔", static_cast<float>(plan.GridModule), 100.0f, 500000.0f);
    for (int dir = 0; dir <= 1; ++dir) {
        // Entry k is the spacing between grid lines k and k + 1. The lines are checked up to the
        // table's limit, whether or not the building reaches them.
        for (int k = 1; k <= plan.MaxGrid - 2; ++k) {
            CheckRangeError("グリッド間隔 " + plan.GridNames(dir, k) + " - " +
                                plan.GridNames(dir, k + 1) + " 間",
                            static_cast<float>(plan.GridSpacingTable(dir, k)), 100.0f, 500000.0f);
        }
    }
    CheckRangeError("最高高さ", g.MaxHeight, 0.1f, 99.0f);
    CheckRangeError("軒高さ", g.EaveHeight, 0.1f, 16.0f);
    // The 13 m and 9 m warnings are left out only for structure kind 1 with Notice1791Bracing set.
    // The 0.0001 taken off lets a height of exactly 13 or 9 m pass.
    if (plan.StructureKind != 1 || g.Notice1791Bracing == 0) {
        const std::string notice = plan.StructureKind == 1 ? "「告示第1791号1項」" : "";
        if (g.MaxHeight - 0.0001f > 13.0f) Warning("最高高さ > 13(m) " + notice + "です。");
        if (g.EaveHeight - 0.0001f > 9.0f) Warning("軒高さ　 >  9(m) " + notice + "です。");
    }
    for (int s = lowest; s <= top; ++s)
        CheckRangeError(plan.StoreyNames[s] + "階高", g.StoreyHeights[At(s)], 0.1f, 9.0f);
    if (plan.PenthouseOn != 0) CheckRangeError("PH階階高", g.PenthouseHeight, 0.1f, 9.0f);
    CheckRangeWarning("１階床高さ", g.StoreyHeights[0], 0.1f, 9.0f);
    CheckRangeWarning("基礎天端高さ", g.FoundationTopHeight[0], 0.01f, 9.0f);
    for (int s = lowest; s <= top; ++s)
        CheckFloorDepth(plan.StoreyNames[s], g.BeamTopOffsets[At(s)]);
    // Entry 0 is the height of the first floor above ground, so it belongs to the sum: 0.5 + 2.9 +
    // 2.8 must match an eave height of 6.2 m. The tolerance absorbs the rounding of the additions.
    float heights = 0;
    for (int s = 0; s <= top; ++s) heights = heights + g.StoreyHeights[At(s)];
    if (std::fabs(heights - g.EaveHeight) > 0.0001f) Warning("各階階高の和と軒高が一致しません。");
    CheckHeightAgainstEaves();
    CheckRangeError("軒出（Ｘ方向）", g.EaveOverhangs[0], 0.0f, 2.0f);
    CheckRangeError("軒出（Ｙ方向）", g.EaveOverhangs[1], 0.0f, 2.0f);
    CheckRangeError("屋根勾配（Ｘ方向）", g.RoofSlopes[0], 0.0f, 20.0f);
    CheckRangeError("屋根勾配（Ｙ方向）", g.RoofSlopes[1], 0.0f, 20.0f);
    CheckSlopesAgainstRoofShape();
    for (int s = lowest; s <= top; ++s)
        CheckRangeError(plan.StoreyNames[s] + "床面積", g.FloorAreas[At(s)], 0.0001f, 1e27f);
    // Cleared first so that a loft removed since the last check does not linger. A loft counts
    // only when both its area and its height are entered.
    driver().LoftPresent = 0;
    for (int s = lowest; s <= top; ++s)
        if (std::fabs(g.LoftAreas[At(s)]) > 0.0001f && std::fabs(g.LoftHeights[At(s)]) > 0.0001f)
            driver().LoftPresent = -1;
    if (plan.PenthouseOn != 0) CheckRangeError("PH階床面積", g.PenthouseFloorArea, 0.0001f, 1e27f);
    // The roof's side areas are stored one storey above the top one. They are required only for a
    // roof that is not flat and has no penthouse.
    if (g.RoofShape != 0 && plan.PenthouseOn == 0) {
        for (int dir = 0; dir <= 1; ++dir)
            CheckRangeError(std::string("屋根見付面積") + kDirectionLabels[At(dir)],
                            g.SideAreas[core::SideAreaIndex(0, top + 1, 1, dir)], 0.0001f, 1e27f);
    }
    CheckStoreySideAreas(0, "");
    if (plan.PenthouseOn != 0) {
        for (int dir = 0; dir <= 1; ++dir)
            CheckRangeError(std::string("PH階上部見付面積") + kDirectionLabels[At(dir)],
                            g.PenthouseSideAreas[At(4 * dir)], 0.0001f, 1e27f);
    }
    // With shared areas the second set is not used, so empty entries in it must not raise errors.
    if (g.SharedSideAreas == 0) CheckStoreySideAreas(1, "46条用");

    CheckDeadLoad("屋根", prep.RoofDeadLoad);
    CheckDeadLoad("天井", prep.CeilingDeadLoad);
    if (plan.PenthouseOn != 0) CheckDeadLoad("PH階床", prep.PenthouseFloorDeadLoad);
    for (int s = lowest; s <= top; ++s)
        CheckDeadLoad(plan.StoreyNames[s] + "床", prep.FloorDeadLoads[At(s)]);
    for (int s = lowest; s <= top; ++s)
        CheckDeadLoad("外壁" + plan.StoreyMarks[s], prep.OuterWallDeadLoads[At(s)]);
    for (int s = lowest; s <= top; ++s)
        CheckDeadLoad("内壁" + plan.StoreyMarks[s], prep.InnerWallDeadLoads[At(s)]);
    // Only kinds that occur in the plan are checked; an unused kind may stay empty.
    for (int i = 1; i <= 14; ++i)
        if (d.UsedOtherLoadKinds[i] != 0)
            CheckDeadLoad("その他" + OtherLoadNumber(i), prep.OtherDeadLoads[At(i)]);

    for (int k = 1; k <= 12; ++k) {
        if (d.UsedTimberKinds[k] == 0) continue;
        const auto& strengths = g.TimberStrengthTable[At(k)].Strengths;
        // One value of 0 among the first four strengths is enough to warn, so testing the smallest
        // covers them with a single message per timber kind.
        const float weakest = std::min({strengths[0], strengths[1], strengths[2], strengths[3]});
        CheckRangeWarning("木材の基準強度（" + HexDigit(k) + "番）", weakest, 0.0001f, 1e27f);
        // The beams' deflections divide by E: one of 0 or below fails every deflection check.
        CheckRangeWarning("木材のヤング係数（" + HexDigit(k) + "番）", strengths[5], 0.0001f,
                          1e27f);
    }
    for (int k = 1; k <= 12; ++k) {
        if (d.UsedTimberKinds[k] == 0) continue;
        // A limit of 0 means no limit, so only a maximum that is set can be below the minimum.
        const auto& limits = g.TimberStrengthTable[At(k)].DepthLimits;
        if (limits[1] != 0 && limits[1] < limits[0])
            Error("木材の基準強度（" + HexDigit(k) + "番）の梁せいが不正です（最小＞最大）");
    }
    if (g.FoundationKind == 1)
        CheckRangeError("基礎幅検討の安全率", g.FootingSafetyFactor, 0.9999f, 3.0f);
    if (g.SecondaryDesign != 0 && plan.StructureKind != 1 && g.Route2[0] == 0 && g.Route2[1] == 0)
        Warning("２次設計でルート２とする方向が入力されていません。");
    CheckLoadPickupByColumns();
    CheckRangeError("変形増大係数", g.DeflectionIncreaseFactor, 0.0001f, 9.0f);
    CheckDeflections();
    if (g.Routes.AllowableStressRoute != 0 && prep.HardwareListUsableCount == 0)
        Warning("横架材接合部金物が入力されていません。");
    CheckHardwareCapacities();
    CheckAddedWeights();
    CheckRangeError("基本設定：外周部梁幅", g.BeamWidths[0], 0.0001f, 999.0f);
    CheckRangeError("基本設定：内周部梁幅", g.BeamWidths[1], 0.0001f, 999.0f);
    CheckRangeError("基本設定：梁せいの刻み", g.BeamDepthStep, 0.0001f, 999.0f);
    CheckRangeError("基本設定：Ｚの低減率", g.BeamModulusReduction, 0.0f, 90.0f);
    CheckRangeError("基本設定：Ａの低減率", g.BeamAreaReduction, 0.0f, 90.0f);
    CheckRangeError("基本設定：Ｉの低減率", g.BeamInertiaReduction, 0.0f, 90.0f);
    CheckWallMultiplierCeiling();
    static const std::array<const char*, 6> beamLimits = {
        "梁：  曲げ検定比の上限（長期）", "梁：  曲げ検定比の上限（短期）",
        "梁：せん断検定比の上限（長期）", "梁：せん断検定比の上限（短期）",
        "梁：たわみ検定比の上限（長期）", "梁：たわみ検定比の上限（短期）"};
    // Labels and limits are ordered differently: the labels pair long and short term per kind, the
    // limits list the three kinds per term. Shear (1) in the short term (1) has label 2 * 1 + 1 =
    // 3 but limit 1 + 3 * 1 = 4.
    for (int kind = 0; kind <= 2; ++kind)
        for (int c = 0; c <= 1; ++c)
            CheckRangeError(beamLimits[At(2 * kind + c)], g.BeamRatioLimits[At(kind + 3 * c)], 0.1f,
                            1.0001f);
    CheckRangeError("梁：金物検定比の上限", g.BeamHardwareRatioLimit, 0.1f, 1.0001f);
    static const std::array<const char*, 3> columnLimits = {
        "柱：検定比の上限（長期）", "柱：検定比の上限（短期）", "柱：検定比の上限（軸力＋曲げ）"};
    for (int k = 0; k <= 2; ++k)
        CheckRangeError(columnLimits[At(k)], g.ColumnRatioLimits[At(k)], 0.1f, 1.0001f);
}

}  // namespace

void CheckGeneralItems() {
    auto& d = driver();
    const auto& plan = core::plan();
    core::AddMessageLine("一般事項入力のチェックを行います。");
    // A mixed structure needs at least two storeys. The check ends here, so the items are not
    // tested and the additional-load marks keep their former values.
    if (plan.StructureKind != 1 && plan.StoreyCount <= 1) {
        Error("混構造では建物規模に２階建て以上を選択してください。");
        ++d.InputErrorCount;
        return;
    }
    CheckItems();
    MarkAdditionalLoads();
    // Warnings do not prevent the OK line. The counter is not cleared in this function, so errors
    // counted before it in the same run withhold the line too.
    if (d.CheckErrorCount == 0) core::AddMessageLine(kOkLine);
}

int16_t CheckRangeError(const std::string& label, float value, float minimum, float maximum) {
    // The answer is the number of errors raised, 0 or 1, which lets a caller make a follow-up
    // check depend on it.
    if (!OutOfRange(value, minimum, maximum)) return 0;
    Error(label + "の値が不正です。");
    return 1;
}

int16_t CheckRangeWarning(const std::string& label, float value, float minimum, float maximum) {
    // Uses the same inclusive limits as the error form but leaves CheckErrorCount alone, so the
    // run can go on with the value.
    if (!OutOfRange(value, minimum, maximum)) return 0;
    Warning(label + "の値が不正です。");
    return 1;
}

int16_t CheckDeadLoadSum(const std::string& label, const core::DeadLoadParts& record) {
    float sum = 0;
    // Parts are stored from entry 1. The second condition keeps the loop inside the array if
    // PartCount is larger than its room.
    for (int k = 1; k <= record.PartCount && k < static_cast<int>(record.PartValues.size()); ++k)
        sum = sum + record.PartValues[At(k)];
    // Only a sum above the total is reported: parts of 200 and 150 with a total of 340 warn, with
    // a total of 400 they do not. Parts that are all 0 mean that only a total was entered.
    if (!(std::fabs(sum) > 0.0001f && std::fabs(sum - record.Total) > 0.0001f &&
          sum > record.Total))
        return 0;
    std::string text = "固定荷重の入力で、" + label;
    if (!record.Name.empty()) text += "(" + record.Name + ")";
    Warning(text + "の合計が一致しません。");
    return 1;
}

bool RoofSideAreaEntered() {
    const auto& g = core::general();
    const int roof = core::plan().StoreyCount + 1;
    float sum = 0;
    for (int dir = 0; dir <= 1; ++dir)
        sum = sum + g.SideAreas[core::SideAreaIndex(0, roof, 1, dir)];
    // The second set counts only when the areas are not shared; otherwise values left in it could
    // wrongly report a roof area.
    if (g.SharedSideAreas == 0)
        for (int dir = 0; dir <= 1; ++dir)
            sum = sum + g.SideAreas[core::SideAreaIndex(1, roof, 1, dir)];
    return sum != 0;
}

bool JoistlessFloorUsed() {
    const auto& plan = core::plan();
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        if (!LevelInUse(level)) continue;
        // Bit 2 in the low byte of a cell's floor code marks a floor without joists. The first
        // such cell in a level in use settles the answer.
        for (int i = 0; i <= plan.MaxGrid; ++i)
            for (int j = 0; j <= plan.MaxGrid; ++j)
                if ((plan.JoistPanelGrid(level, i, j).FloorCode & 0xFF & 2) != 0) return true;
    }
    // A polygon panel without joists is such a floor as its cells would be.
    for (int k = 0; k < plan.FloorPanelCount; ++k) {
        const core::FloorPanelRecord& r = plan.FloorPanelTable[k];
        if (LevelInUse(r.Level) && (r.JoistDirection & 2) != 0) return true;
    }
    return false;
}

bool PolygonFloorPanelUsed() {
    const auto& plan = core::plan();
    for (int k = 0; k < plan.FloorPanelCount; ++k)
        if (LevelInUse(plan.FloorPanelTable[k].Level)) return true;
    return false;
}

void MarkAdditionalLoads() {
    auto& d = driver();
    const auto& plan = core::plan();
    // Both marks start from 0 on each check, because the code below only ever sets them to -1.
    d.AdditionalLoadsPresent = {0, 0};
    for (int k = 0; k < plan.LineLoadCount; ++k)
        if (LevelInUse(plan.LineLoadTable[k].Level)) d.AdditionalLoadsPresent[0] = -1;
    bool liveWindSnow = false;
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        if (!LevelInUse(level)) continue;
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            const core::ColumnRecord& c = plan.ColumnTable[level][k];
            // Dummy columns are skipped, so only loads on real columns can set the marks.
            if (c.Deleted != 0) continue;
            // Loads within 0.0001 of zero count as absent, and negative loads count like positive
            // ones. P, Pe and S matter for both marks, G for the first only.
            const bool other = std::fabs(c.AddLoadP) > 0.0001f ||
                               std::fabs(c.AddLoadPe) > 0.0001f || std::fabs(c.AddLoadS) > 0.0001f;
            if (other || std::fabs(c.AddLoadG) > 0.0001f) d.AdditionalLoadsPresent[0] = -1;
            if (other) liveWindSnow = true;
        }
    }
    // Any such column part has already set the first mark, so the second is never set without it.
    // Line loads alone leave the second at 0.
    if (d.AdditionalLoadsPresent[0] != 0 && liveWindSnow) d.AdditionalLoadsPresent[1] = -1;
}

}  // namespace calc
