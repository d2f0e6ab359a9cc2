/*
 * Runs the check of the general input items on a shipped sample and compares the whole log, in
 * order, with the expected lines. LoadSample rebuilds the global application state, a test then
 * changes single values in it, and Check runs the preparation and the check and returns what was
 * logged. Most rules sit in tables of cases, each a change plus its findings, which one test walks
 * through with a fresh load per case. Separate tests cover the early stop on the storey count, the
 * internal error box and the presence flags. The tests share the global plan, general items and
 * driver state, so a load has to come before a change and a change before Check.
 */
#include "calc/driver/general_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/tests/run_fixture.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "platform/ui.h"

namespace {

using Lines = std::vector<std::string>;
using drivertest::LogLines;

// The log of a check starts with this line even when the check stops early, so the expected lists
// put it first.
constexpr const char* kHeading = "一般事項入力のチェックを行います。";
constexpr const char* kTwoStorey = "two_storey_house.Jdt";
constexpr const char* kPenthouse = "three_storey_penthouse.Jdt";

// An expected error line. The prefix matters beyond the text: the table test counts the findings
// that begin with it to work out the error count and whether the OK line follows.
std::string E(const std::string& text) {
    return std::string(calc::kErrorPrefix) + text;
}
// An expected warning line. A warning is logged but not counted as an error, so the OK line still
// ends the log.
std::string W(const std::string& text) {
    return std::string(calc::kWarningPrefix) + text;
}
// The wording shared by the range findings, without a severity. The caller wraps it in E or W,
// because the same sentence is an error for some items (a storey height) and a warning for others
// (the first-floor level).
std::string Range(const std::string& label) {
    return label + "の値が不正です。";
}

// Leaves the global state as if only this sample had been opened. The defaults are set before the
// file is read, since setting them afterwards would wipe what the file gave. The function returns
// void because the ASSERT macros need that; a failed ASSERT leaves only this function, and the
// calling test carries on.
void LoadSample(const char* file) {
    core::ResetAppState();
    // A new headless UI starts with no recorded message boxes. The roof-shape test counts on this
    // when it expects exactly one box.
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    core::AllocateDataModel();
    datafile::ResetToDefaults();
    // Binary mode hands the bytes to the reader unchanged, without any newline translation.
    std::ifstream in(std::string(TML_SOURCE_DIR) + "/samples/" + file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << file;
    ASSERT_EQ(datafile::ReadDataBytes(bytes, file), 0) << file;
    // Clears the error counts and presence flags left by an earlier sample, so that the
    // expectations on them speak of this load only.
    calc::driver() = calc::DriverState{};
}

// The preparation and the check, as a run makes them; the lines of the check.
Lines Check() {
    calc::PrepareCalculation();
    // The preparation may write to the same log. Clearing between the two calls leaves just the
    // lines of the check, which is what the tests compare; clearing after the check would empty
    // the result.
    core::ClearCalcMessages();
    calc::CheckGeneralItems();
    return LogLines();
}

// Both shipped samples are what a designer would calculate: no finding at all.
TEST(GeneralCheck, TheShippedSamplesPassWithTheTwoLines) {
    for (const char* file : {kTwoStorey, kPenthouse}) {
        SCOPED_TRACE(file);
        LoadSample(file);
        EXPECT_EQ(Check(), (Lines{kHeading, calc::kOkLine}));
        EXPECT_EQ(calc::driver().CheckErrorCount, 0);
        EXPECT_EQ(calc::driver().InputErrorCount, 0);
    }
}

// One row of the tables. The change is run after the sample is loaded and writes straight into the
// global state. The findings must be in the order the check logs them, because the whole log is
// compared. The sample comes last so that a row can leave it out and get the two-storey house.
struct Case {
    const char* what;
    std::function<void()> change;
    Lines findings;  // the lines between the heading and the OK line
    const char* sample = kTwoStorey;
};

// Fetches the general items at the moment of the call, so a lambda stored in a table works on the
// data loaded just before it runs.
core::GeneralItems& G() {
    return core::general();
}

// Gives the cell (2, 2) of `level` the floor code `code`.
void SetCellCode(int level, int16_t code) {
    core::plan().JoistPanelGrid(level, 2, 2).FloorCode = code;
}

// The site, the loads of use and the spacings.
std::vector<Case> SiteAndSpacingCases() {
    // Rows with an empty findings list mark the accepted side of a rule: a snow depth of -30 is an
    // error, while 0 simply means no snow.
    return {
        {"soil bearing capacity", [] { G().SoilBearingCapacity = 0; }, {E(Range("支持力"))}},
        {"footing embedment", [] { G().FootingEmbedment = 0.05f; }, {E(Range("根入れ"))}},
        {"wall per area against wind",
         [] { G().WindRequiredWallPerArea = 1.0f; },
         {E(Range("風圧力に対する所要壁量"))}},
        {"seismic zone factor", [] { G().SeismicZoneFactor = 1.3f; }, {E(Range("地震地域係数"))}},
        {"base shear coefficient",
         [] { G().BaseShearCoefficient = 0.05f; },
         {E(Range("せん断力係数"))}},
        {"base wind speed", [] { G().BaseWindSpeed = 51; }, {E(Range("基準風速"))}},
        {"terrain category",
         [] { G().TerrainRoughness = 5; },
         {E("地表面粗度区分の値が不正です。")}},
        {"snow roof slope", [] { G().SnowRoofSlope = 20.5f; }, {E(Range("積雪低減用屋根勾配"))}},
        // A negative snow depth would take every snow load away.
        {"snow depth below zero", [] { G().SnowDepth = -30; }, {E(Range("垂直積雪量"))}},
        {"no snow", [] { G().SnowDepth = 0; }, {}},
        {"user live loads missing",
         [] { G().StoreyUses[1] = 22; },
         {W("積載荷重２ が入力されていません。")}},
        {"user live loads entered",
         [] {
             // The same use code as in the case before, where it drew the warning; only the loads
             // are added here.
             G().StoreyUses[1] = 22;
             // With j = 0, 1, 2 the index j * 4 + 1 gives entries 1, 5 and 9. Once these three
             // hold 1800 the warning is gone.
             for (int j = 0; j <= 2; ++j) G().UserLiveLoads[static_cast<size_t>(j * 4 + 1)] = 1800;
         },
         {}},
        {"cut-out around columns", [] { G().ColumnCutOut = 5.5f; }, {E(Range("柱の回りの切取"))}},
        {"joist spacing", [] { G().JoistSpacing = -0.1f; }, {E(Range("根太間隔"))}},
        {"rafter spacing", [] { G().RafterSpacing = 6; }, {E(Range("たる木間隔"))}},
    };
}

// The grid and the heights.
std::vector<Case> GridAndHeightCases() {
    // The heights are tied to one another, so one change can break several rules. A maximum height
    // of 100 is both out of range and above 13 m, and a new eaves or storey height no longer
    // agrees with the sum of the storey heights. The 13 m rule has a small tolerance: 13.0001
    // passes, 13.01 is reported.
    return {
        {"grid module", [] { core::plan().GridModule = 50; }, {E(Range("グリッド間隔"))}},
        {"a grid spacing in use",
         [] { core::plan().GridSpacingTable(0, 5) = 0; },
         {E(Range("グリッド間隔 " + core::plan().GridNames(0, 5) + " - " +
                  core::plan().GridNames(0, 6) + " 間"))}},
        {"a grid spacing far from the building",
         [] { core::plan().GridSpacingTable(1, core::plan().MaxGrid - 2) = 600000; },
         {E(Range("グリッド間隔 " + core::plan().GridNames(1, core::plan().MaxGrid - 2) + " - " +
                  core::plan().GridNames(1, core::plan().MaxGrid - 1) + " 間"))}},
        {"maximum height",
         [] { G().MaxHeight = 100; },
         {E(Range("最高高さ")), W("最高高さ > 13(m) 「告示第1791号1項」です。")}},
        {"eaves height",
         [] { G().EaveHeight = 0.05f; },
         {E(Range("軒高さ")), W("各階階高の和と軒高が一致しません。")}},
        {"maximum height 13.0001 is not above 13", [] { G().MaxHeight = 13.0001f; }, {}},
        {"maximum height 13.01",
         [] { G().MaxHeight = 13.01f; },
         {W("最高高さ > 13(m) 「告示第1791号1項」です。")}},
        {"maximum height 13.01 with the bracing of the notice",
         [] {
             G().MaxHeight = 13.01f;
             // This setting alone silences the 13 m warning that the same height gives in the case
             // before.
             G().Notice1791Bracing = -1;
         },
         {}},
        {"eaves above 9 m",
         [] {
             G().EaveHeight = 9.01f;
             // 10.6 is above the eaves of 9.01 and below 13, so neither the rule on maximum height
             // against eaves nor the 13 m rule adds a line. The storey heights are left alone,
             // hence the second finding.
             G().MaxHeight = 10.6f;
         },
         {W("軒高さ　 >  9(m) 「告示第1791号1項」です。"),
          W("各階階高の和と軒高が一致しません。")}},
        {"storey height",
         [] { G().StoreyHeights[2] = 0; },
         {E(Range("２階階高")), W("各階階高の和と軒高が一致しません。")}},
        {"penthouse storey height",
         [] { G().PenthouseHeight = 9.5f; },
         {E(Range("PH階階高"))},
         kPenthouse},
        {"first-floor level",
         [] { G().StoreyHeights[0] = 0.05f; },
         {W(Range("１階床高さ")), W("各階階高の和と軒高が一致しません。")}},
        {"foundation top", [] { G().FoundationTopHeight[0] = 0; }, {W(Range("基礎天端高さ"))}},
        {"floor depth above 10 cm",
         [] { G().BeamTopOffsets[1] = 0.12f; },
         {W("１階床厚が10(cm)を超えています。")}},
        {"floor depth below zero",
         [] { G().BeamTopOffsets[1] = -0.05f; },
         {W("１階床厚がマイナスです。")}},
        {"floor depth beyond 1 m",
         [] { G().BeamTopOffsets[1] = 1.5f; },
         {E("１階床厚の値が不正です。")}},
        {"storey heights against the eaves",
         [] { G().EaveHeight = 6.3f; },
         {W("各階階高の和と軒高が一致しません。")}},
        {"maximum height below the eaves",
         [] { G().MaxHeight = 6.0f; },
         {E("最高高さが軒高以下です。")}},
        {"maximum height at the eaves under a sloped gable roof",
         [] { G().MaxHeight = G().EaveHeight; },
         {E("［最高高さ ＝ 軒高］ですが、陸屋根ではありません。"),
          E("［最高高さ ＝ 軒高］ですが、屋根勾配が入力されています。"),
          E("［最高高さ ＝ 軒高］ですが、屋根見付け面積が入力されています。")}},
    };
}

// The roofs and the floor and side areas.
std::vector<Case> RoofAndAreaCases() {
    // The side areas lie in one flat array. Entry 2 * 3 + 12 = 18 is reported as the roof area in
    // X, 2 * 2 + 12 = 16 as a second-storey area in X, and 2 * 2 + 24 = 28 as a second-storey area
    // in Y.
    return {
        {"eave overhang", [] { G().EaveOverhangs[1] = 2.5f; }, {E(Range("軒出（Ｙ方向）"))}},
        {"roof slope", [] { G().RoofSlopes[1] = 21; }, {E(Range("屋根勾配（Ｙ方向）"))}},
        {"gable roof sloped both ways",
         [] {
             // Both slopes are acceptable values in themselves; what is reported is a gable roof
             // having two of them, and only as a warning.
             G().RoofSlopes = {3.0f, 4.5f};
         },
         {W("屋根勾配が両方向入力されています。")}},
        {"gable roof without a slope",
         [] {
             G().RoofSlopes = {0, 0};
         },
         {W("屋根勾配が入力されていません。")}},
        {"hipped roof with one slope",
         [] { G().RoofShape = 2; },
         {W("屋根勾配が入力されていません。")}},
        {"floor area", [] { G().FloorAreas[1] = 0; }, {E(Range("１階床面積"))}},
        {"penthouse floor area",
         [] { G().PenthouseFloorArea = 0; },
         {E(Range("PH階床面積"))},
         kPenthouse},
        {"roof side area",
         [] { G().SideAreas[2 * 3 + 12] = 0; },
         {E(Range("屋根見付面積（Ｘ方向）"))}},
        {"roof side area of a flat roof is not asked",
         [] {
             // The zero written next is the one that is an error two cases earlier in this table's
             // roof area row. Under this roof shape the entry is passed over.
             G().RoofShape = 0;
             G().SideAreas[2 * 3 + 12] = 0;
         },
         {}},
        {"upper side area",
         [] { G().SideAreas[2 * 2 + 24] = 0; },
         {E(Range("２階上部見付面積（Ｙ方向）"))}},
        {"lower side area",
         [] { G().SideAreas[2 * 2 + 12] = 0; },
         {E(Range("２階下部見付面積（Ｘ方向）"))}},
        {"the lowest storey's lower half is not asked", [] { G().SideAreas[2 * 1 + 12] = 0; }, {}},
        {"penthouse side area",
         [] { G().PenthouseSideAreas[4] = 0; },
         {E(Range("PH階上部見付面積（Ｙ方向）"))},
         kPenthouse},
        {"separate side areas for the wall quantity",
         [] { G().SharedSideAreas = 0; },
         {E(Range("１階上部見付面積（Ｘ方向）46条用")),
          E(Range("１階上部見付面積（Ｙ方向）46条用")),
          E(Range("２階上部見付面積（Ｘ方向）46条用")),
          E(Range("２階上部見付面積（Ｙ方向）46条用")),
          E(Range("２階下部見付面積（Ｘ方向）46条用")),
          E(Range("２階下部見付面積（Ｙ方向）46条用"))}},
    };
}

// The dead loads, the timber strengths and the depth limits.
std::vector<Case> DeadLoadAndTimberCases() {
    // A dead load is a text of the form name : parts = total. Parts are reported only when they
    // exceed the total: 70 + 331 = 401 against 400 gives a warning, while 70 + 300 = 370 against
    // 400 gives nothing. The warning puts the name in brackets if the text has one; the inner wall
    // text starts with the colon, so its line shows only the wall number.
    return {
        {"roof dead load",
         [] { G().RoofDeadLoad.Text = "鋼板屋根 : 0"; },
         {E(Range("屋根の固定荷重"))}},
        {"roof dead load parts above the total",
         [] { G().RoofDeadLoad.Text = "鋼板屋根 : 70 + 331 = 400"; },
         {W("固定荷重の入力で、屋根(鋼板屋根)の合計が一致しません。")}},
        {"roof dead load parts below the total",
         [] { G().RoofDeadLoad.Text = "鋼板屋根 : 70 + 300 = 400"; },
         {}},
        {"ceiling dead load",
         [] { G().CeilingDeadLoad.Text = "天井 : 30000"; },
         {E(Range("天井の固定荷重"))}},
        {"penthouse floor dead load",
         [] { G().PenthouseFloorDeadLoad.Text = ": 0"; },
         {E(Range("PH階床の固定荷重"))},
         kPenthouse},
        {"floor dead load",
         [] { G().FloorDeadLoads[2].Text = "床 : 0"; },
         {E(Range("２階床の固定荷重"))}},
        {"outer wall dead load",
         [] { G().OuterWallDeadLoads[1].Text = "外壁 : 0"; },
         {E(Range("外壁１の固定荷重"))}},
        {"inner wall dead load parts",
         [] { G().InnerWallDeadLoads[2].Text = ": 300 + 200 = 450"; },
         {W("固定荷重の入力で、内壁２の合計が一致しません。")}},
        {"other load of a floor kind in use",
         [] { SetCellCode(1, core::floor_kind::Special(3)); },
         {E(Range("その他３の固定荷重"))}},
        {"other load 12 in use",
         [] {
             // The cell brings other load 12 into use. Without such a cell the entry would not be
             // looked at, as the row for an unused other load shows. The parts then make 1200
             // against a total of 1000.
             SetCellCode(1, core::floor_kind::Special(12));
             G().OtherDeadLoads[12].Text = "ﾊﾞﾙｺﾆｰ : 600 + 600 = 1000";
         },
         {W("固定荷重の入力で、その他12(ﾊﾞﾙｺﾆｰ)の合計が一致しません。")}},
        {"other load not in use", [] { G().OtherDeadLoads[3].Text = ": 0"; }, {}},
        {"timber strength of a kind in use",
         [] { G().TimberStrengthTable[2].Strengths[3] = 0; },
         {W(Range("木材の基準強度（2番）"))}},
        {"timber strength of kind 10 chosen for beams",
         [] {
             // Choosing kind 10 for beams puts it in use, and the messages call it A. The change
             // touches only a strength; the second line is about Young's modulus, which comes from
             // the loaded data.
             G().BeamTimberKinds[2] = 10;
             G().TimberStrengthTable[10].Strengths[0] = 0;
         },
         {W(Range("木材の基準強度（A番）")), W(Range("木材のヤング係数（A番）"))}},
        {"Young's modulus of a kind in use below 0",
         [] { G().TimberStrengthTable[2].Strengths[5] = -900000; },
         {W(Range("木材のヤング係数（2番）"))}},
        {"timber strength of a kind not in use",
         [] { G().TimberStrengthTable[9].Strengths[0] = 0; },
         {}},
        {"beam depth limits crossed",
         [] {
             // The pair is minimum, then maximum. 300 above 240 is an error, unlike the strengths
             // themselves, whose findings are warnings.
             G().TimberStrengthTable[1].DepthLimits = {300, 240};
         },
         {E("木材の基準強度（1番）の梁せいが不正です（最小＞最大）")}},
        {"a minimum depth without a maximum",
         [] {
             // A maximum of 0 stands for no limit, so a minimum of 300 does not count as crossing
             // it.
             G().TimberStrengthTable[1].DepthLimits = {300, 0};
         },
         {}},
    };
}

// The foundation, the route and the load pickup by columns.
std::vector<Case> FoundationAndRouteCases() {
    return {
        {"footing safety factor",
         [] { G().FootingSafetyFactor = 0.5f; },
         {E(Range("基礎幅検討の安全率"))}},
        {"footing safety factor of a mat foundation",
         [] {
             // For this foundation kind the safety factor is not examined: the same 0.5 is an
             // error in the case before.
             G().FoundationKind = 2;
             G().FootingSafetyFactor = 0.5f;
         },
         {}},
        {"route 2 of a mixed structure",
         [] {
             // The mixed structure is accepted here because the sample has two storeys. With one
             // storey the check would stop before it reached the route rules.
             core::plan().StructureKind = 2;
             G().SecondaryDesign = 1;
         },
         {W("２次設計でルート２とする方向が入力されていません。")}},
        // A file may hold any non-zero value for a ticked box: -1 is set as well.
        {"route 2 of a mixed structure, secondary design stored as -1",
         [] {
             core::plan().StructureKind = 2;
             G().SecondaryDesign = -1;
         },
         {W("２次設計でルート２とする方向が入力されていません。")}},
        {"load pickup by columns on the allowable-stress route",
         [] { G().ColumnShareLoadPickup = 1; },
         {E("青本ので計算ではないので、設計方針：[荷重拾いを柱負担で行う]は選択できません。")}},
        {"load pickup by columns with a floor without joists",
         [] {
             G().ColumnShareLoadPickup = 1;
             // Without this value the pickup by columns is already refused for the route, as in
             // the case before. Setting it removes that line, so the finding left over comes from
             // the floor.
             G().TorsionMethod = 256;
             SetCellCode(1, core::floor_kind::kFloor | core::joist_direction::kNone);
         },
         {E("根太レス床が使用されているので、設計方針：[荷重拾いを柱負担で行う]"
            "は選択できません。")}},
        {"load pickup by columns with polygon joists",
         [] {
             G().ColumnShareLoadPickup = 1;
             G().TorsionMethod = 256;
             auto& plan = core::plan();
             // The old count is the index of the new row, and the increment brings that row into
             // the table. Setting the level is enough for it to be found as polygon joists.
             plan.FloorPanelTable[plan.FloorPanelCount++].Level = 2;
         },
         {E("ポリゴン根太が使用されているので、設計方針：[荷重拾いを柱負担で行う]"
            "は選択できません。")}},
        {"load pickup by columns with a polygon floor without joists",
         [] {
             G().ColumnShareLoadPickup = 1;
             G().TorsionMethod = 256;
             auto& plan = core::plan();
             // The reference keeps hold of the appended row after the count has moved on. As a
             // floor with no joist direction, the row gives the message on floors without joists
             // in place of the one on polygon joists.
             auto& r = plan.FloorPanelTable[plan.FloorPanelCount++];
             r.Level = 2;
             r.FloorKind = core::floor_kind::kFloor;
             r.JoistDirection = core::joist_direction::kNone;
         },
         {E("根太レス床が使用されているので、設計方針：[荷重拾いを柱負担で行う]"
            "は選択できません。")}},
        {"load pickup by columns where it can be used",
         [] {
             // The counterpart of the refusals above: the same two settings with no offending
             // floor give no finding.
             G().ColumnShareLoadPickup = 1;
             G().TorsionMethod = 256;
         },
         {}},
    };
}

// Deflection, hardware, added weights and the basic settings and limits.
std::vector<Case> BeamAndHardwareCases() {
    // The ratio limits tolerate rounding: 1.0001 passes and 1.001 is refused. Deflection ratios
    // are entered as the N of 1/N, so a smaller number is the more lenient one. The last row
    // guards the range tests against NaN, for which every ordered comparison is false, so that a
    // plain below-minimum or above-maximum test would let it through.
    return {
        {"deflection increase factor",
         [] { G().DeflectionIncreaseFactor = 0; },
         {E(Range("変形増大係数"))}},
        {"allowable deflection more lenient than the floor beams' 1/250",
         [] { G().DeflectionRatios[1] = 200; },
         {W(Range("床梁用  長期たわみの許容値（1/）"))}},
        {"deflection input value",
         [] { G().DeflectionLimits[2 + 3 * 3] = 31; },
         {E(Range("片持ち梁用積雪時たわみの変位入力値（cm）"))}},
        {"creep deflection",
         [] { G().CreepDeflectionRatio = 10000; },
         {W(Range("クリープたわみの許容値（1/）"))}},
        {"no beam joint hardware",
         [] {
             // A tension of 0 counts as hardware not entered, so clearing every row leaves no
             // splice hardware at all. The loop takes references because copies would leave the
             // table as it was.
             for (auto& h : G().SpliceHardwareTable) h.Tension = 0;
         },
         {W("横架材接合部金物が入力されていません。")}},
        // Negative capacities would drop the hardware from the choice without a word.
        {"negative tie-down hardware capacities",
         [] {
             G().TieDownHardwareKinds[1].Tension = -3400;
             // Half a unit below zero is refused just like a large negative value. Entry 10 is
             // still checked, while entry 11 in a later row is not.
             G().TieDownHardwareKinds[10].Tension = -0.5f;
         },
         {E(Range("柱頭/柱脚金物（１）の許容引張耐力")),
          E(Range("柱頭/柱脚金物（１０）の許容引張耐力"))}},
        {"negative splice and joint hardware capacities",
         [] {
             G().SpliceHardwareTable[1].Tension = -15900;
             G().JointHardwareTable[2][0].Shear = -1000;
             // The second index separates beam-to-beam joints (0) from column-to-beam joints (1).
             // The expected lines have [2][0] ahead of [1][1], so the beam-to-beam joints are
             // reported first whatever the first index is.
             G().JointHardwareTable[1][1].Tension = -7500;
         },
         {E(Range("継手金物（Ｂ）の引張耐力")), E(Range("仕口金物（梁梁 ２）のせん断耐力")),
          E(Range("仕口金物（柱梁 あ）の引張耐力"))}},
        {"hardware capacities of zero are hardware not entered",
         [] { G().TieDownHardwareKinds[3].Tension = 0; },
         {}},
        // Entries the hardware page does not show cannot be mended there and are not refused.
        {"hardware the page does not show",
         [] {
             G().TieDownHardwareKinds[11].Tension = -1;
             G().SpliceHardwareTable[5].Tension = -1;
             G().JointHardwareTable[7][1].Shear = -1;
         },
         {}},
        // A negative added weight may be a deduction the designer means: the run goes on.
        {"negative added seismic weights",
         [] {
             // Entry 1 has no name and is reported by its storey alone, while entry 2 carries its
             // name in the message. Both are warnings, so the OK line is still expected.
             G().AddedWeights[1] = -50000;
             G().AddedWeightNames[2] = "太陽光パネル";
             G().AddedWeights[2] = -1;
             G().AddedWeights[3] = -1;  // a storey the two-storey house does not have
         },
         {W("地震力用建物重量の追加（１階）がマイナスです。"),
          W("地震力用建物重量の追加（２階：太陽光パネル）がマイナスです。")}},
        {"an added seismic weight", [] { G().AddedWeights[2] = 50000; }, {}},
        {"outer beam width", [] { G().BeamWidths[0] = 1000; }, {E(Range("基本設定：外周部梁幅"))}},
        {"inner beam width", [] { G().BeamWidths[1] = 0; }, {E(Range("基本設定：内周部梁幅"))}},
        {"beam depth step", [] { G().BeamDepthStep = 0; }, {E(Range("基本設定：梁せいの刻み"))}},
        {"reduction of A", [] { G().BeamAreaReduction = 91; }, {E(Range("基本設定：Ａの低減率"))}},
        {"reduction of Z",
         [] { G().BeamModulusReduction = -1; },
         {E(Range("基本設定：Ｚの低減率"))}},
        {"wall multiplier ceiling 8",
         [] { G().WallMultiplierLimit = 8; },
         {W("壁倍率の上限 が７倍を超えています。")}},
        {"wall multiplier ceiling 4",
         [] { G().WallMultiplierLimit = 4; },
         {W("壁倍率の上限 が５倍未満です。")}},
        {"wall multiplier ceiling 7", [] { G().WallMultiplierLimit = 7; }, {}},
        {"beam ratio limit 1.0001", [] { G().BeamRatioLimits[1] = 1.0001f; }, {}},
        {"beam ratio limit 1.001",
         [] { G().BeamRatioLimits[1] = 1.001f; },
         {E(Range("梁：せん断検定比の上限（長期）"))}},
        {"beam ratio limit of short-term deflection",
         [] { G().BeamRatioLimits[5] = 0.05f; },
         {E(Range("梁：たわみ検定比の上限（短期）"))}},
        {"beam hardware ratio limit",
         [] { G().BeamHardwareRatioLimit = 0.05f; },
         {E(Range("梁：金物検定比の上限"))}},
        {"column ratio limit",
         [] { G().ColumnRatioLimits[2] = 1.001f; },
         {E(Range("柱：検定比の上限（軸力＋曲げ）"))}},
        {"a value that is not a number",
         [] { G().SeismicZoneFactor = std::numeric_limits<float>::quiet_NaN(); },
         {E(Range("地震地域係数"))}},
    };
}

// One case per checked item and rule: the clean sample with one thing changed gives exactly
// these lines; the OK line follows when none of them is an error.
std::vector<Case> Cases() {
    std::vector<Case> all;
    // The groups are plain functions of one type, so their addresses form a single list. A new
    // group has to be added here, or its cases are never run.
    for (auto group : {&SiteAndSpacingCases, &GridAndHeightCases, &RoofAndAreaCases,
                       &DeadLoadAndTimberCases, &FoundationAndRouteCases, &BeamAndHardwareCases}) {
        std::vector<Case> some = group();
        // The cases are moved out of the group's local vector, which is discarded at the end of
        // the pass, instead of copying their strings and functions.
        all.insert(all.end(), std::make_move_iterator(some.begin()),
                   std::make_move_iterator(some.end()));
    }
    return all;
}

TEST(GeneralCheck, EachItemAndRuleReportsWhatItFinds) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Loading anew for each case keeps one change from leaking into the next, and it must come
        // before the change because it resets the data.
        LoadSample(c.sample);
        c.change();
        Lines expected{kHeading};
        expected.insert(expected.end(), c.findings.begin(), c.findings.end());
        int errors = 0;
        // rfind with position 0 can match only at the very start, so this is a starts-with test.
        // For the maximum height at the eaves it counts 3 errors, and no OK line is expected; for
        // eaves above 9 m both findings are warnings, the count is 0 and the OK line is added.
        for (const auto& line : c.findings)
            errors += line.rfind(calc::kErrorPrefix, 0) == 0 ? 1 : 0;
        if (errors == 0) expected.push_back(calc::kOkLine);
        EXPECT_EQ(Check(), expected);
        EXPECT_NO_THROW(core::CheckFloatState());
        EXPECT_EQ(calc::driver().CheckErrorCount, errors);
        // Ordinary errors go into the check count only. The input count is raised in the case
        // where the check stops early, tested below.
        EXPECT_EQ(calc::driver().InputErrorCount, 0);
    }
}

// This rule ends the check at once. The bearing capacity of 0 would otherwise add its own error,
// so its absence from the log proves the stop, and here both counters go to 1.
TEST(GeneralCheck, AMixedStructureOfOneStoreyStopsAtTheStoreyCount) {
    LoadSample(kTwoStorey);
    core::plan().StructureKind = 2;
    core::plan().StoreyCount = 1;
    G().SoilBearingCapacity = 0;  // not looked at
    EXPECT_EQ(Check(),
              (Lines{kHeading, E("混構造では建物規模に２階建て以上を選択してください。")}));
    EXPECT_EQ(calc::driver().InputErrorCount, 1);
    EXPECT_EQ(calc::driver().CheckErrorCount, 1);
}

// An internal error is shown in a message box and leaves no line in the log. The bearing capacity
// finding shows that the check went on past the roof shape.
TEST(GeneralCheck, AnUnknownRoofShapeShowsTheInternalErrorAndGoesOn) {
    LoadSample(kTwoStorey);
    G().RoofShape = 5;
    G().SoilBearingCapacity = 0;
    EXPECT_EQ(Check(), (Lines{kHeading, E(Range("支持力"))}));
    const auto& boxes = platform::headless()->Shown();
    // ASSERT rather than EXPECT, because the next line reads the first box and must not run on an
    // empty list.
    ASSERT_EQ(boxes.size(), 1u);
    // Only the error number is looked for, so the wording around it may change.
    EXPECT_NE(boxes[0].text.find("775"), std::string::npos);
}

// The flags use -1 for present and 0 for absent. The lines that Check returns are ignored here;
// only the driver state matters.
TEST(GeneralCheck, LoftsAndAdditionalLoadsAreNoted) {
    LoadSample(kTwoStorey);
    G().LoftAreas[2] = 6;
    G().LoftHeights[2] = 1.2f;
    Check();
    EXPECT_EQ(calc::driver().LoftPresent, -1);
    // The sample's balcony parapet is a line load on a level in use; no column carries loads.
    EXPECT_EQ(calc::driver().AdditionalLoadsPresent, (std::array<int16_t, 2>{-1, 0}));

    // Reloading brings back the sample's own loft values, so the loft flag has to fall to 0 again.
    LoadSample(kTwoStorey);
    auto& plan = core::plan();
    // A count of 0 takes the line loads out of use without touching their rows.
    plan.LineLoadCount = 0;
    Check();
    EXPECT_EQ(calc::driver().LoftPresent, 0);
    EXPECT_EQ(calc::driver().AdditionalLoadsPresent, (std::array<int16_t, 2>{0, 0}));
    // A column's AddLoadS sets both flags. There is no reload between the checks from here on, so
    // each Check has to work the flags out afresh.
    plan.ColumnTable[1][0].AddLoadS = 500;
    Check();
    EXPECT_EQ(calc::driver().AdditionalLoadsPresent, (std::array<int16_t, 2>{-1, -1}));
    plan.ColumnTable[1][0].AddLoadS = 0;
    // AddLoadG sets the first flag only. The second one, -1 after the previous check, must return
    // to 0 now that AddLoadS is cleared.
    plan.ColumnTable[1][0].AddLoadG = 500;
    Check();
    EXPECT_EQ(calc::driver().AdditionalLoadsPresent, (std::array<int16_t, 2>{-1, 0}));
}

}  // namespace
