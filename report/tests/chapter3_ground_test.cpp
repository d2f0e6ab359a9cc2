// Section 3.6 of the report: the strip footing's width and the per-sill widths, the mat's
// contact pressure, the overturning headings with the omission of the short-term check, the
// foundation reactions, and which parts a printed report writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/run.h"
#include "calc/loads/footing_width.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/text.h"
#include "plan_geometry/grid_positions.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/summary_data.h"
#include "report/chapter3.h"
#include "report/chapter3_ground.h"
#include "report/chapter3_services.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"
#include "report/report_run.h"
#include "report/tests/chapter3_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Runs the chapter's writers on small plans set up by hand and compares the lines they write, the
// message log and the order of the calls they make. SetUp puts recorders in place of the
// overturning, slab and sub-program printers; a recorder only adds a word to calls and writes no
// text. Inputs go into the global general items, plan, driver and load tables, which the writers
// read, and results come back through FileOutput or the printed pages. That state outlives a
// single write, so a test that loops over cases has to clear calls, messages or print choices
// itself.
class Ground : public ChapterThreeFixture {
  protected:
    void SetUp() override {
        ChapterThreeFixture::SetUp();
        auto& s = report::calcReportPageHooks();
        s.PrintOverturningTable = [this](const calc::Run&) { calls.push_back("table"); };
        s.PrintOverturningText = [this](const calc::Run&) { calls.push_back("text"); };
        s.PrintSlabDesign = [this] { calls.push_back("slab"); };
        report::subProgramResultHooks().PrintFoundationResults = [this] {
            calls.push_back("sub results");
        };
        report::diagramProgramHooks().CloseDiagramPage = [] {};
        // These defaults satisfy all three conditions for leaving out the short-term check: fe is
        // exactly 30, and the height of 8 m over frame widths of 10 and 8 m gives 0.8 and 1, both
        // within 2.5. A test that wants the full text has to break one of them.
        auto& g = core::general();
        g.SoilBearingCapacity = 30;
        g.FootingEmbedment = 0.5f;
        g.MaxHeight = 8;
        g.OverturningFrameWidths = {10000, 8000};
        g.FootingSafetyFactor = 1;
        // Marks floor panels as used at the foundation level, so the building weight counts as
        // including the first floor and no separate W1 term is printed.
        calc::driver().LevelPanelsUsed[0] = -1;
    }
    void TearDown() override {
        // The recorders capture this fixture object. Left installed after the test, they would be
        // called on a destroyed object by whichever test writes the chapter next.
        report::ResetChapterThreeHooks();
        ChapterThreeFixture::TearDown();
    }
    // Sets the one weight sum that the section prints as ΣW. The value is in N and the report
    // shows kN: 500000 becomes 500.000.
    static void BuildingWeight(float n) {
        calc::loads().StoreyWeightSums[calc::WeightIndex(0, 1, 1)] = n;
    }
    static Lines Headings(const Lines& lines) {
        Lines h;
        for (const std::string& l : lines)
            if (l.rfind("3.6", 0) == 0) h.push_back(l);
        return h;
    }
    // A sill of the base level from grid point (x1, y1) to (x2, y2) with long-term load w (N).
    static void Sill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float w) {
        auto& plan = core::plan();
        auto& t = calc::takedown();
        const int16_t k = plan.BeamCount[0]++;
        auto& b = plan.BeamTable[0][k];
        b.StartX = x1, b.StartY = y1, b.EndX = x2, b.EndY = y2;
        // The list is dimensioned with the first sill only; later sills go to the next index.
        // SillLoadTotal has to grow together with the list, because the strip footing takes ΣW
        // from the sill loads once there are any.
        if (t.SillLoadCount == 0) t.SillLoadList.Dimension(9);
        t.SillLoadList[t.SillLoadCount].BeamEntry = k;
        t.SillLoadList[t.SillLoadCount].Loads[0] = w;
        ++t.SillLoadCount;
        t.SillLoadTotal += w;
    }
    Lines calls;
    calc::Run run;  // what the chapter writes from
};

// Up to 45 cm the result is 45. Above that it is the next multiple of 15 strictly above the whole
// centimetres: 45.1 gives 60, and 60.0 gives 75, not 60. Beyond 90 no rounded width is offered and
// only the unit is returned, which also covers a huge value such as 1e30.
TEST_F(Ground, RoundedFootingWidths) {
    const std::vector<std::pair<float, std::string>> cases = {
        {30.0f, " → 45 (cm)"}, {45.0f, " → 45 (cm)"},  {45.1f, " → 60 (cm)"}, {59.9f, " → 60 (cm)"},
        {60.0f, " → 75 (cm)"}, {90.0f, " → 105 (cm)"}, {90.1f, " (cm)"},      {1e30f, " (cm)"},
    };
    for (const auto& [b, text] : cases) EXPECT_EQ(calc::FootingWidthRounded(b), text) << b;
}

TEST_F(Ground, StripFootingWidthWithItsHeadingsAndTheOmittedShortTermCheck) {
    auto& g = core::general();
    g.StripFootingLength = 40;
    g.FoundationWallWeight = 100000;
    g.FootingSafetyFactor = 1.2f;
    BuildingWeight(500000);
    const Lines out = FileOutput([this] { report::WriteFoundationChapter(run); });
    // fe' = 30 - 20 × 0.5 = 20, and B = (500 + 100) / (20 × 40) × 1.2 = 0.9 m. That is 90.0 cm,
    // the last width that is still rounded, and it goes up to 105. Nothing but blank lines follows
    // the 3.6.3 heading because the table recorder writes no text.
    const Lines expected = {
        "3.6. 地盤と基礎の設計",
        "",
        "3.6.1. 長期接地圧の検定",
        "",
        "    有効地耐力 fe' ＝ fe － 20.0 × Df = 30.0 － 20.0 × 0.50 ＝ 20.0 (kN/m~A2~B)",
        "",
        "3.6.2. 布基礎の算定",
        "",
        "    布基礎の全長           ΣL =   40.000 (m)",
        "    建物総重量(１階床含む) ΣW =  500.000 (kN)",
        "    基礎立上り部重量        Wt =  100.000 (kN)",
        "    基礎幅検討の安全率      α =    1.2",
        "",
        "    基礎底版幅 B = (ΣW + Wt)/(fe'×ΣL) × α",
        "                 = 600.00 / (20.0 × 40.00) × 1.2",
        "                 = 90.0 → 105 (cm)",
        "",
        "3.6.3. 転倒の検討",
        "",
        "",
        "3.6.4. 転倒モーメントによる短期接地圧の検定",
        "   ①地盤許容応力度 = 30 ≧ 30 (kN/m~A2~B)",
        "   ②最高高さ / Ｘ方向転倒架構幅 = 8 / 10 = 0.8 ≦ 2.5",
        "   ③最高高さ / Ｙ方向転倒架構幅 = 8 / 8 = 1 ≦ 2.5",
        "",
        "   ①、②、③の条件を満足するので、短期接地圧の検討を省略します。",
    };
    // Only the beginning of the output is compared, as more may follow the omission sentence. The
    // size is asserted first because the range built on the next line would otherwise run past the
    // end.
    ASSERT_GE(out.size(), expected.size());
    EXPECT_EQ(Lines(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(calls, (Lines{"table"}));
    EXPECT_EQ(calc::foundationReportChoice()[0], -1);
    EXPECT_EQ(calc::foundationReportChoice()[1], 0);
}

TEST_F(Ground, ShortTermCheckIsPrintedWhenTheGroundOrTheFrameAsksForIt) {
    struct Case {
        const char* name;
        float fe;
        float height;
        int32_t widthY;
        bool full;
    };
    for (const Case& c :
         {Case{"fe 30, ratios at most 2.5", 30, 20, 8000, false},
          Case{"fe 29.9", 29.9f, 8, 8000, true}, Case{"ratio above 2.5", 30, 20.1f, 8000, true},
          Case{"no frame width", 30, 8, 0, true}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        auto& g = core::general();
        g.SoilBearingCapacity = c.fe;
        g.MaxHeight = c.height;
        g.OverturningFrameWidths = {10000, c.widthY};
        int16_t counter = 363;
        const Lines out =
            FileOutput([this, &counter] { report::WriteOverturningCheck(run, counter); });
        EXPECT_EQ(calls, c.full ? (Lines{"table", "text"}) : (Lines{"table"}));
        EXPECT_EQ(IndexOf(out, "省略します") >= 0, !c.full);
    }
}

// The pressure is compared with fe itself, not with the fe' reduced for embedment: 400 / 20 =
// 20.00 passes against 20.0, although fe' would be 10 here. Equality is OK.
TEST_F(Ground, ContactPressureOfAMatAtAndAboveTheBearingCapacity) {
    auto& g = core::general();
    g.FoundationKind = 2;
    g.MatFoundationArea = 20;
    g.SoilBearingCapacity = 20;
    BuildingWeight(400000);
    Lines out = FileOutput([this] { report::WriteFoundationChapter(run); });
    EXPECT_GE(IndexOf(out, "    W = (ΣW + WT + WS + WL) / A"), 0);
    EXPECT_GE(IndexOf(out, "      = 400.00 / 20.00"), 0);
    EXPECT_GE(IndexOf(out, "      = 20.00 (kN/m~A2~B) ≦ 20.0  OK"), 0);
    // The mat has no 3.6.2: the overturning takes the next numbers (fe below 30: the full text).
    EXPECT_EQ(Headings(out),
              (Lines{"3.6. 地盤と基礎の設計", "3.6.1. 長期接地圧の検定", "3.6.2. 転倒の検討",
                     "3.6.3. 転倒モーメントによる短期接地圧の検定", "3.6.5. 基礎反力"}));
    EXPECT_EQ(calls, (Lines{"table", "text", "slab"}));
    EXPECT_TRUE(MessageLines().empty());

    // A first floor given as polygon panels is in the building weight as grid cells are.
    calc::driver().LevelPanelsUsed[0] = 0;
    calc::driver().LevelPolygonPanelsUsed[0] = -1;
    g.FirstFloorWeight = 20000;
    out = FileOutput([this] { report::WriteFoundationChapter(run); });
    EXPECT_GE(IndexOf(out, "    建物総重量(１階床含む) ΣW =  400.000 (kN)"), 0);
    EXPECT_EQ(IndexOf(out, "    １階床重量              W1 =   20.000 (kN)"), -1);
    EXPECT_GE(IndexOf(out, "    W = (ΣW + WT + WS + WL) / A"), 0);
    EXPECT_GE(IndexOf(out, "      = 20.00 (kN/m~A2~B) ≦ 20.0  OK"), 0);
    EXPECT_TRUE(MessageLines().empty());

    // Without floor panels at the foundation level W1 joins the weight.
    calc::driver().LevelPolygonPanelsUsed[0] = 0;
    // With both panel flags off, W1 is added: (400 + 20) / 20 = 21.00 exceeds 20.0, which marks
    // the row NG and logs the error.
    g.FirstFloorWeight = 20000;
    out = FileOutput([this] { report::WriteFoundationChapter(run); });
    EXPECT_GE(IndexOf(out, "    建物総重量             ΣW =  400.000 (kN)"), 0);
    EXPECT_GE(IndexOf(out, "    １階床重量              W1 =   20.000 (kN)"), 0);
    EXPECT_GE(IndexOf(out, "    W = (ΣW + W1 + WT + WS + WL) / A"), 0);
    EXPECT_GE(IndexOf(out, "      = 21.00 (kN/m~A2~B) > 20.0  ~RNG !!!!!~S"), 0);
    EXPECT_EQ(MessageLines(), (Lines{"    Error!    地耐力が不足しています。"}));

    // An area of 0 leaves no pressure to compute. Asterisks are printed in its place and the
    // verdict is NG, never OK.
    g.MatFoundationArea = 0;
    out = FileOutput([this] { report::WriteFoundationChapter(run); });
    EXPECT_GE(IndexOf(out, "      = **** (kN/m~A2~B) > 20.0  ~RNG !!!!!~S"), 0);
}

// A width that cannot be had is NG, with its error line: no bearing left after the embedment
// (fe' = 0 prints "*****"), or less than none, or a negative footing length (a negative width
// is never rounded up to 45 cm). The sills' widths follow the same verdict, printed whole however
// wide (a width of four digits was cut to its first five characters). A footing length of 0
// asks for no whole-building width: its "*****" has no verdict, the sills' widths are had.
TEST_F(Ground, StripWithoutLengthOrCapacityHasNoWidth) {
    struct Case {
        const char* what;
        float length, bearing, embedment;
        const char* width;      // the last line of the overall width
        const char* sillWidth;  // the width line of the one sill
        const char* message;
    };
    // The widths come from the one 18 kN sill. Over a length of 30 m, 18 / (20 × 30) is 3.0 cm. An
    // embedment of 1.52 m leaves fe' = 30 - 30.4 = -0.4, so the overall width is 18 / (-0.4 × 40)
    // = -112.5 cm and the sill's is 18 / (-0.4 × 2) = -2250.0 cm.
    const Case cases[] = {
        {"no footing length", 0, 30, 0.5f, "                 = ***** (cm)",
         "      B = w/(fe'×L) × α =  18.0 / ( 20.0 × 2.00 ) × 1.0  =  45.0 → 45 (cm)", ""},
        {"a negative footing length", -30, 30, 0.5f, "                 = -3.0 (cm)  ~RNG !!!!!~S",
         "      B = w/(fe'×L) × α =  18.0 / ( 20.0 × 2.00 ) × 1.0  =  45.0 → 45 (cm)",
         "    Error!    布基礎の全長が不正なため、基礎底版幅を算定できません。"},
        {"fe' = 0", 40, 10, 0.5f, "                 = ***** (cm)  ~RNG !!!!!~S",
         "      B = w/(fe'×L) × α =  18.0 / (  0.0 × 2.00 ) × 1.0  = ***** (cm)  ~RNG !!!!!~S",
         "    Error!    地耐力が不足しています。"},
        {"fe' below 0", 40, 5, 2, "                 = -1.3 (cm)  ~RNG !!!!!~S",
         "      B = w/(fe'×L) × α =  18.0 / (-35.0 × 2.00 ) × 1.0  = -25.7 (cm)  ~RNG !!!!!~S",
         "    Error!    地耐力が不足しています。"},
        {"fe' just below 0", 40, 30, 1.52f, "                 = -112.5 (cm)  ~RNG !!!!!~S",
         "      B = w/(fe'×L) × α =  18.0 / ( -0.4 × 2.00 ) × 1.0  = -2250.0 (cm)  ~RNG !!!!!~S",
         "    Error!    地耐力が不足しています。"},
        {"a width that can be had", 30, 30, 0.5f, "                 = 3.0 → 45 (cm)",
         "      B = w/(fe'×L) × α =  18.0 / ( 20.0 × 2.00 ) × 1.0  =  45.0 → 45 (cm)", ""},
    };
    auto& plan = core::plan();
    for (int d = 0; d <= 1; ++d)
        for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = 100000;
    // Positions are built from the spacings, so this has to come after the spacing loop; sill
    // lengths are measured between these positions.
    geometry::BuildGridPositions();
    plan.GridCount = {3, 3};
    calc::driver().BaseLevelInUse = -1;
    // Added once, ahead of the loop: Sill appends to the list and to the total, so a call per case
    // would add another 18 kN each time.
    Sill(1, 1, 1, 3, 18000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ClearCalcMessages();
        auto& g = core::general();
        g.StripFootingLength = c.length;
        g.SoilBearingCapacity = c.bearing;
        g.FootingEmbedment = c.embedment;
        // This weight does not reach the widths, since the sill load takes its place. With 500 kN
        // the 30 m case would give 83.3 cm instead of 3.0.
        BuildingWeight(500000);
        const Lines out = FileOutput([this] { report::WriteFoundationChapter(run); });
        // The formula is followed by a line with its numbers and then by the result, hence the
        // offset of 2 below.
        const int at = IndexOf(out, "    基礎底版幅 B = (ΣW + Wt)/(fe'×ΣL) × α");
        ASSERT_GE(at, 0);
        EXPECT_EQ(out[static_cast<size_t>(at) + 2], c.width);
        EXPECT_GE(IndexOf(out, c.sillWidth), 0);
        EXPECT_EQ(MessageLines(), std::string(c.message).empty() ? Lines{} : Lines{c.message});
    }
}

TEST_F(Ground, SillLoadsReplaceTheBuildingWeightAndGiveOneWidthPerSill) {
    auto& plan = core::plan();
    for (int d = 0; d <= 1; ++d)
        for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = 100000;
    geometry::BuildGridPositions();
    // Fixes the scale the expected widths rest on: two spacings of 100000 make 2 m, and the
    // oblique sill across one spacing each way is 1.41 m long.
    ASSERT_FLOAT_EQ(core::GridPointDistance(1, 1, 1, 3), 2.0f);
    auto& g = core::general();
    g.StripFootingLength = 10;
    plan.ColumnCount[0] = 1;  // a strut at the foundation level
    calc::driver().BaseLevelInUse = -1;
    BuildingWeight(900000);
    plan.GridCount = {3, 3};
    Sill(1, 1, 1, 3, 18000);  // along Y
    Sill(1, 1, 3, 1, 36000);  // along X
    Sill(1, 1, 2, 2, 10000);  // oblique
    const Lines out = FileOutput([this] { report::WriteFoundationChapter(run); });
    // ΣW is the sum of the three sills, 18 + 36 + 10 = 64 kN; the 900 kN set as building weight
    // does not appear.
    EXPECT_GE(IndexOf(out, "    建物総重量(１階床含む) ΣW =   64.000 (kN)（束受け荷重を除く）"), 0);
    const int at = IndexOf(out, "    X1    通り Y1    - Y3");
    ASSERT_GE(at, 0);
    const Lines widths(out.begin() + at, out.begin() + at + 5);
    EXPECT_EQ(widths,
              (Lines{
                  "    X1    通り Y1    - Y3",
                  "      B = w/(fe'×L) × α =  18.0 / ( 20.0 × 2.00 ) × 1.0  =  45.0 → 45 (cm)",
                  "    Y1    通り X1    - X3",
                  "      B = w/(fe'×L) × α =  36.0 / ( 20.0 × 2.00 ) × 1.0  =  90.0 → 105 (cm)",
                  // The oblique sill has no position: its line begins with the four blanks.
                  "          B = w/(fe'×L) × α =  10.0 / ( 20.0 × 1.41 ) × 1.0  =  35.4 → 45 (cm)",
              }));
    EXPECT_EQ(out[static_cast<size_t>(at) - 1], "");

    // Without the base level the list gives nothing.
    calc::driver().BaseLevelInUse = 0;
    const Lines none = FileOutput([] { calc::FootingWidthText(); });
    EXPECT_TRUE(none.empty());
}

// With this structure kind the writer produces no line and calls none of the recorders, yet it
// still sets both report choices to -1. When the strip footing section is written, the second one
// is 0.
TEST_F(Ground, OnlyAnAllTimberBuildingHasTheSection) {
    core::plan().StructureKind = 2;
    const Lines out = FileOutput([this] { report::WriteFoundationChapter(run); });
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(calc::foundationReportChoice()[0], -1);
    EXPECT_EQ(calc::foundationReportChoice()[1], -1);
}

// The slab weight line belongs to foundation kind 2 only, while the wall load mode changes just
// the label of the Wk line, not its value. The share of 2500 N is printed as stored, 2.500 kN.
TEST_F(Ground, FoundationReactionsByWallModeAndFoundationKind) {
    auto& r = core::foundationReactions();
    r.FoundationWallLoad = 12000;
    r.FoundationSupportCount = 24;
    r.FoundationSupportShare = 2500;
    auto& g = core::general();
    for (int16_t kind : {1, 2}) {
        for (int16_t mode : {1, 3}) {
            SCOPED_TRACE(std::to_string(kind) + "/" + std::to_string(mode));
            g.FoundationKind = kind;
            calc::driver().WallLoadHeightMode = mode;
            const Lines out = FileOutput([] { report::WriteFoundationReactions(); });
            EXPECT_EQ(IndexOf(out, "スラブ重量              Ws =") >= 0, kind == 2);
            EXPECT_GE(IndexOf(out, mode == 1 ? "    １階間仕切り壁重量      Wk =   12.000 (kN)"
                                             : "    １階壁下部重量          Wk =   12.000 (kN) "
                                               "(間仕切り壁は上部荷重も含む)"),
                      0);
            EXPECT_GE(IndexOf(out, "    支点数(柱、束、土台端部) n =   24     (箇所)"), 0);
            EXPECT_GE(IndexOf(out, "    各支点負担重量     ΣW / n =    2.500 (kN) ------- (A)"), 0);
            EXPECT_EQ(out.back(), "");
            EXPECT_EQ(out[out.size() - 2], "    WD = WC - (B)");
        }
    }
}

// Item 38 alone prints the built-in section. With item 40 ticked and its sub-report part set, the
// sub-program results come first and the overturning check still follows. Item 40 without that
// part prints nothing.
TEST_F(Ground, PrintedReportFollowsItsItems) {
    core::general().StripFootingLength = 10;
    BuildingWeight(100000);
    struct Case {
        const char* name;
        std::vector<int> items;
        int16_t subPart;
        Lines calls;
        bool builtIn;
    };
    for (const Case& c :
         {Case{"built-in section", {38}, 0, {"table"}, true},
          Case{"sub program in its place", {38, 40}, 1, {"sub results", "table"}, false},
          Case{"neither", {40}, 0, {}, false}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // Ticks and sub-report parts would otherwise carry over from the case before; the last
        // case depends on item 38 being off again.
        eng::printChoices() = eng::PrintChoices{};
        StartPrinter();
        for (int i : c.items) {
            eng::printChoices().PrintItems[static_cast<size_t>(i)].Enabled = true;
            eng::printChoices().PrintItems[static_cast<size_t>(i)].Ticked = true;
        }
        eng::printChoices().SubReportParts[1] = c.subPart;
        report::WriteFoundationChapter(run);
        // Flushed before the pages are read, so that lines still held in the current block are
        // among the printed texts.
        eng::FlushReportBlock();
        EXPECT_EQ(calls, c.calls);
        const Lines texts = PrintedTexts();
        EXPECT_EQ(Contains(texts, "地盤と基礎の設計"), c.builtIn);
        // The name is a plain character pointer; turning one side into a string compares the text
        // instead of the addresses.
        if (c.name == std::string("sub program in its place")) {
            // The overturning headings carry no number.
            EXPECT_TRUE(Contains(texts, "転倒の検討"));
            EXPECT_FALSE(Contains(texts, "3.6.3."));
        }
    }
}

}  // namespace
