/*
 * Checks the printed beam design summary and the framing plan headings against hand-made design
 * records. Each test fills the global design records, ratio limits and print choices, calls the
 * print routine, and then compares the text it left in the report channel, the large-ratio
 * channel, the message list or a recording printer surface. Because all of that state is global,
 * records and limits have to be set before printing, and a test that prints repeatedly must clear
 * what the earlier pass left. Expected rows keep their inline colour marks, with ~R opening a red
 * value and ~Z a normal one.
 */
#include "calc/beams/beam_design_report.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "calc/beams/tests/beam_design_report_fixture.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/run_error.h"
#include "core/text.h"
#include "platform/printer_surface.h"

namespace {

using beamreporttest::Lines;
namespace eng = report::engine;

// The fixed lines of the table without hardware columns (the empty row left out) ...
const std::string kTop = "┌───┬──────┬───────┬────┬────┬────┬────┬────┬────┬──┐";
// Columns are padded by byte width, a Japanese or box character counting two, so these strings
// line up with the frame only when measured that way.
const std::string kHead1 =
    "│ 通り │    符号    │     材種     │  梁幅  │ 梁せい │  曲げ  │ せん断 │ たわみ "
    "│梁上曲げ│判定│";
const std::string kHead2 =
    "│      │            │              │  (cm)  │  (cm)  │        │        │        │        │    "
    "│";
const std::string kSeparator = "├───┼──────┼───────┼────┼────┼────┼────┼────┼────┼──┤";
const std::string kBottom = "└───┴──────┴───────┴────┴────┴────┴────┴────┴────┴──┘";
// ... and with them.
const std::string kTopHw = "┌───┬──────┬───────┬────┬────┬──┬──┬──┬──┬──┬──┬──┐";
const std::string kHead1Hw =
    "│ 通り │    符号    │     材種     │  梁幅  │ 梁せい │曲げ│せん│たわ│梁上│金物│金物│判定│";
const std::string kHead2Hw =
    "│      │            │              │  (cm)  │  (cm)  │    │ 断 │ み │曲げ│ Ｌ │ Ｒ │    │";
const std::string kSeparatorHw = "├───┼──────┼───────┼────┼────┼──┼──┼──┼──┼──┼──┼──┤";
const std::string kBottomHw = "└───┴──────┴───────┴────┴────┴──┴──┴──┴──┴──┴──┴──┘";

class BeamSummary : public beamreporttest::BeamReportFixture {
  protected:
    // A beam along X on Y3 from X1 to X5.
    static calc::DesignBeamRecord& AlongX(int16_t level = 1, int16_t line = 3) {
        // The returned record is the one the summary will print, so a test sets ratios and flags
        // through the reference before printing.
        return Beam(level, 1, line, 5, line);
    }
    static Lines ErrorAndWarningLines() {
        Lines found;
        // Only lines that begin with one of the two prefixes are kept, in logged order; other
        // messages are dropped, so tests can compare the whole list.
        for (const std::string& l : MessageLines())
            if (l.rfind("    Error!    ", 0) == 0 || l.rfind("    Warning!  ", 0) == 0)
                found.push_back(l);
        return found;
    }
    // The first row line of the beam on Y<line>.
    static std::string RowOn(const Lines& lines, int line = 3) {
        const Lines rows = Starting(lines, "│Y" + std::to_string(line) + " ");
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::string() : rows[0];
    }
};

TEST_F(BeamSummary, OneLineTableWithoutHardwareColumns) {
    auto& g = core::general();
    g.BeamModulusReduction = 10;
    g.BeamAreaReduction = 20;
    auto& a = AlongX();
    // The three values are long-term, short-term and the larger of the two. The one-line table
    // shows the last, here 0.50.
    a.BendingSummary = {0.45f, 0.5f, 0.5f};
    a.ShearSummary = {0.1f, 0.4f, 0.4f};
    a.DeflectionSummary = {0.3f, 0, 0.3f};
    auto& b = Beam(1, 2, 1, 2, 4);  // along Y on X2, carrying a bearing wall
    b.CarriesBearingWall = -1;
    // The ratio under the wall fills the 梁上曲げ column, which stays blank for the first beam because
    // it carries no wall. 1.20 prints red and brings a warning, but the judgement stays OK since
    // no check flag is set.
    b.TopLoadBendingRatio = 1.2f;

    calc::PrintBeamDesignSummary();
    const Lines expected = {
        "3.3.   梁・桁・胴差の設計",
        "3.3.1. 梁・桁・胴差の設計（一覧）",
        "       部材検定条件",
        "       低減率  Z = 10(%)  A = 20(%)  I = 0(%)",
        "２階梁",
        kTop,
        kHead1,
        kHead2,
        kSeparator,
        "│Y3    │X1   - X5   │スギ          │    12.0│~Z    24.0~Z│~Z    0.50~Z│~Z    0.40~Z│~Z    "
        "0.30~Z│~Z ~Z       │  ~ZOK~Z│",
        kSeparator,
        "│X2    │Y1   - Y4   │スギ          │    12.0│~Z    24.0~Z│~Z    0.00~Z│~Z    0.00~Z│~Z    "
        "0.00~Z│~R    1.20~S│  ~ZOK~Z│",
        kBottom,
    };
    EXPECT_EQ(Report(), expected);
    // The bending ratio under the wall is judged against the short-term bending limit.
    EXPECT_EQ(
        ErrorAndWarningLines(),
        Lines{
            "    Warning!  ２階梁    X2通り    Y1 -    Y4 の横架材の耐力が指定値以上です。(一覧)"});
    // Each frame line is 53 two-byte characters, hence 106 bytes. The data row is 130 because its
    // six marked cells each add two 2-byte colour marks, 6 x 4 = 24, which take no room in print.
    for (const std::string& l : {kTop, kHead1, kHead2, kSeparator, kBottom})
        EXPECT_EQ(core::ByteLength(l), 106);
    EXPECT_EQ(core::ByteLength(Report()[9]), 130);
}

// Two-line mode (the long-term bending limit differs) with hardware columns: a splice of number
// 0 shows its ratio and name, a beam-beam end of number 0 nothing; an oblique beam spreads its
// ends over both lines.
TEST_F(BeamSummary, TwoLineTableWithHardwareColumnsAndAnObliqueBeam) {
    // The first entry is the long-term bending limit. Setting it apart from the others makes the
    // table print long-term values on the upper line and short-term values on the lower one.
    core::general().BeamRatioLimits = {0.8f, 1, 1, 1, 1, 1};
    calc::beamDesign().JointHardwareInUse = -1;
    auto& a = Beam(1, 2, 1, 2, 4);
    a.BendingSummary = {0.85f, 0.6f, 0.85f};
    a.ShearSummary = {0.2f, 0.3f, 0.3f};
    a.DeflectionSummary = {0.1f, 0.2f, 0.2f};
    // Table 2 is the splice table, where number 0 is a real entry and prints as Ａ with ratio 0.75.
    // At the other end number 0 of table 0 means no hardware, so the 0.9 set below must not
    // appear.
    a.EndHardwareTable = {2, 0};
    a.EndHardwareNumber = {0, 0};
    a.HardwareRatio = {0.75f, 0.9f};
    auto& o = Beam(1, 1, 1, 3, 2);
    o.EndHardwareTable = {0, 1};
    o.EndHardwareNumber = {3, 0};
    // 1.5 prints red and is logged as a warning, yet the row still reads OK, because the judgement
    // comes from the check flags and none is set.
    o.HardwareRatio = {1.5f, 0};

    calc::PrintBeamDesignSummary();
    const Lines lines = Report();
    const Lines expected = {
        kTopHw,
        kHead1Hw,
        kHead2Hw,
        kSeparatorHw,
        "│X2    │Y1   - Y4   │スギ          │    12.0│~Z    24.0~Z│~R0.85~S│~Z0.20~Z│~Z0.10~Z│~Z "
        "~Z   │~Z0.75~Z│~Z ~Z   │  ~ZOK~Z│",
        "│      │            │              │        │~Z ~Z       │~Z0.60~Z│~Z0.30~Z│~Z0.20~Z│~Z "
        "~Z   │(Ａ)~Z~Z│~Z ~Z   │ ~Z  ~Z │",
        kSeparatorHw,
        "│      │X1   ,Y1   -│スギ          │    12.0│~Z    24.0~Z│~Z0.00~Z│~Z0.00~Z│~Z0.00~Z│~Z "
        "~Z   │~R1.50~S│~Z ~Z   │  ~ZOK~Z│",
        "│      │X3   ,Y2    │              │        │~Z ~Z       │~Z0.00~Z│~Z0.00~Z│~Z0.00~Z│~Z "
        "~Z   │(３)~Z~Z│~Z ~Z   │ ~Z  ~Z │",
        kBottomHw,
    };
    // The table is taken from behind the second legend line, so the heading and legend do not have
    // to be repeated; the legend itself is checked next.
    EXPECT_EQ(After(lines, "下段：短期", expected.size()), expected);
    EXPECT_EQ(After(lines, "２階梁", 2), (Lines{"上段：長期", "下段：短期"}));
    // With hardware columns the frame is 51 characters, or 102 bytes, and a row has eight marked
    // cells: 102 + 8 x 4 = 134.
    for (const std::string& l : {kTopHw, kHead1Hw, kHead2Hw, kSeparatorHw, kBottomHw})
        EXPECT_EQ(core::ByteLength(l), 102);
    EXPECT_EQ(core::ByteLength(expected[5]), 134);
    // A ratio above its limit but within 1.0 leaves the beam OK with a warning.
    EXPECT_EQ(
        ErrorAndWarningLines(),
        (Lines{
            "    Warning!  ２階梁    X2通り    Y1 -    Y4 の横架材の耐力が指定値以上です。(一覧)",
            "    Warning!  ２階梁    X1 ,    Y1 -    X3 ,    Y2 "
            "の横架材の耐力が指定値以上です。(一覧)"}));
}

TEST_F(BeamSummary, EqualLimitsGiveOneLinePerBeamAndARatioAtItsLimitIsNotRed) {
    core::general().BeamRatioLimits = {0.8f, 0.8f, 0.8f, 0.8f, 0.8f, 0.8f};
    auto& a = AlongX();
    // The governing ratio equals the limit exactly, both being 0.8f, so a comparison that included
    // equality would turn the value red and log a warning.
    a.BendingSummary = {0.1f, 0.8f, 0.8f};
    calc::PrintBeamDesignSummary();
    const Lines lines = Report();
    // The frame follows the level name directly, so no legend for upper and lower lines was
    // printed, and the next check shows that the beam took a single line.
    EXPECT_EQ(After(lines, "２階梁", 1), Lines{kTop});
    EXPECT_EQ(After(lines, RowOn(lines), 1), Lines{kBottom});
    EXPECT_NE(RowOn(lines).find("│~Z    0.80~Z│"), std::string::npos);
    EXPECT_TRUE(ErrorAndWarningLines().empty());
}

// The judgement follows the flags of the design run only; depth outside the timber kind's range
// is red but OK; hardware that does not suit the depth is reported once on its own line.
TEST_F(BeamSummary, CheckFlagsGiveJudgementRedDepthAndErrorLines) {
    const std::string base = "    Error!    ２階梁    Y3通り    X1 -    X5";
    const std::string depth = " の横架材のせいが指定範囲外です。(一覧)";
    const std::string hardwareDepth = " の金物は梁せいに対応していません。";
    const std::string hardwareShort = " の金物耐力が不足しています。(一覧)";
    const std::string beamShort = " の横架材の耐力が不足しています。(一覧)";
    struct Case {
        int16_t flags;
        bool ng, redDepth;
        std::vector<std::string> errors;
    };
    // Bits 1 and 2 report short beam and short hardware strength; 4 and 8 both mean hardware
    // unsuited to the depth; 0x10 and 0x20 mean a depth out of range. Only the last two leave the
    // beam OK. In 0x1C, which is 0x10 + 8 + 4, the two hardware bits give one line, and it comes
    // before the depth line.
    const Case cases[] = {
        {0x10, false, true, {depth}},
        {0x20, false, true, {depth}},
        {1, true, false, {beamShort}},
        {2, true, false, {hardwareShort}},
        {4, true, false, {hardwareDepth}},
        {8, true, false, {hardwareDepth}},
        {6, true, false, {hardwareDepth, hardwareShort}},
        {0x11, true, true, {depth, beamShort}},
        {0x1C, true, true, {hardwareDepth, depth}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Records, report text and messages are global and would pile up from case to case. A
        // second beam on Y3 would already break RowOn, which expects exactly one row.
        calc::ResetBeamDesign();
        eng::lineEngine().ReportFile = datafile::FileChannel::ForWritingText();
        core::ClearCalcMessages();
        core::general().BeamRatioLimits = {0.1f, 0.1f, 0.1f,
                                           0.1f, 0.1f, 0.1f};  // no warning besides an error
        auto& a = AlongX();
        a.CheckFlags = c.flags;
        a.BendingSummary = {0.5f, 0.5f, 0.5f};
        calc::PrintBeamDesignSummary();
        const std::string row = RowOn(Report());
        // The two judgements sit differently in the cell: NG fills its left half in red, OK its
        // right half in the normal colour.
        EXPECT_NE(row.find(c.ng ? "│~RNG~S  │" : "│  ~ZOK~Z│"), std::string::npos) << row;
        EXPECT_NE(row.find(c.redDepth ? "│~R    24.0~S│" : "│~Z    24.0~Z│"), std::string::npos)
            << row;
        Lines expected;
        for (const std::string& e : c.errors) expected.push_back(base + e);
        EXPECT_EQ(ErrorAndWarningLines(), expected);
    }
}

TEST_F(BeamSummary, LogBeamShowsItsKindInsteadOfADepth) {
    auto& a = AlongX();
    a.Kind = core::beam_kind::kLog;
    // This flag would turn a sawn beam's depth red. A log shows 丸太 in place of the depth, in the
    // normal colour, while its width is still printed.
    a.CheckFlags = 0x10;
    calc::PrintBeamDesignSummary();
    const std::string row = RowOn(Report());
    EXPECT_NE(row.find("│    12.0│~Z丸太~Z    │"), std::string::npos) << row;
    EXPECT_NE(row.find("│  ~ZOK~Z│"), std::string::npos) << row;
}

TEST_F(BeamSummary, LevelOfExcludedBeamsPrintsItsHeadAndBottomOnly) {
    AlongX().Excluded = -1;
    AlongX(1, 4).Excluded = -1;
    calc::PrintBeamDesignSummary();
    // Five lines are asked for and only four come back, so nothing follows the bottom line. There
    // is no separator either, as that is printed only ahead of a row.
    EXPECT_EQ(After(Report(), "２階梁", 5), (Lines{kTop, kHead1, kHead2, kBottom}));
    EXPECT_TRUE(ErrorAndWarningLines().empty());
}

// The large-ratio file lists, per storey level, the first three beams of the bending, shear and
// deflection lists, each once; the foundation and roof levels get none.
TEST_F(BeamSummary, LargeRatioTablesOfTheStoreyLevels) {
    AlongX(0, 1);
    // Columns are bending, shear and deflection for beams Y1 to Y4. The top three are Y1, Y2, Y3
    // for bending, Y4, Y1, Y2 for shear and Y3, Y2, Y1 for deflection, so together they name four
    // beams, and Y5 with no ratio stays out.
    const std::array<std::array<float, 3>, 4> ratios = {{
        {0.9f, 0.5f, 0.3f},
        {0.8f, 0.4f, 0.5f},
        {0.7f, 0.1f, 0.9f},
        {0.1f, 0.9f, 0.1f},
    }};
    for (int16_t k = 0; k < 5; ++k) {
        auto& b = AlongX(1, static_cast<int16_t>(k + 1));
        if (k == 4) break;  // the fifth beam has no large ratio
        // Only the third value, the governing one, is filled, which is enough for the ranking.
        b.BendingSummary[2] = ratios[static_cast<std::size_t>(k)][0];
        b.ShearSummary[2] = ratios[static_cast<std::size_t>(k)][1];
        b.DeflectionSummary[2] = ratios[static_cast<std::size_t>(k)][2];
    }
    // This level has just two beams, fewer than three places, so Y7 is listed even though all its
    // ratios are zero.
    AlongX(2, 6).BendingSummary = {0.5f, 0.5f, 0.5f};
    AlongX(2, 7);
    AlongX(5, 1);
    AlongX(6, 1);

    calc::PrintBeamDesignSummary();
    Lines rows;
    Lines names;
    const Lines file = LargeRatioLines();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file[0], " 検定比の大きい梁一覧");
    for (const std::string& l : file) {
        // Bytes 2 to 8 hold the two-byte border and the first five bytes of the line name, after
        // the one-byte margin.
        if (l.rfind(" │Y", 0) == 0) rows.push_back(core::MidBytes(l, 2, 7));
        // Table headings contain 梁 too, but always together with a border character, so the second
        // condition leaves only the titles and level names.
        if (l.find("梁") != std::string::npos && l.find("│") == std::string::npos)
            names.push_back(l);
    }
    EXPECT_EQ(names, (Lines{" 検定比の大きい梁一覧", " ２階梁", " 小屋梁"}));
    EXPECT_EQ(rows, (Lines{"│Y1   ", "│Y2   ", "│Y3   ", "│Y4   ", "│Y6   ", "│Y7   "}));
    EXPECT_EQ(file.back(), " " + kBottom);
    EXPECT_EQ(After(file, " 小屋梁", 3), (Lines{" " + kTop, " " + kHead1, " " + kHead2}));
}

TEST_F(BeamSummary, CheckConditionsUnderTheBracingNotice) {
    // The notice adds its own line about the 1.5 times seismic stress ahead of the usual heading
    // of the check conditions.
    core::general().Notice1791Bracing = 1;
    AlongX();
    calc::PrintBeamDesignSummary();
    EXPECT_EQ(
        After(Report(), "3.3.1. 梁・桁・胴差の設計（一覧）", 2),
        (Lines{"       【告示第１７９１号1項により  地震力応力×1.5倍】", "       部材検定条件"}));
}

class BeamSummaryPrinter : public BeamSummary {
  protected:
    platform::RecordingSurface surface{11906, 16838};
    void SetUp() override {
        BeamSummary::SetUp();
        // The base set-up has to run first, since the printer run is started on top of the state
        // it prepares.
        StartPrinterRun(surface);
    }
    std::string Printed() { return BeamReportFixture::Printed(surface); }
};

// On the printer the list comes only when its item is ticked and the list form chosen; nothing
// is logged and the large-ratio file stays empty.
TEST_F(BeamSummaryPrinter, SummaryFollowsThePrintItemAndTheFormChoice) {
    // Ratios this far above the limits would log a warning in a work-file run, so the empty
    // message list at the end shows that printing logs nothing.
    AlongX().BendingSummary = {2, 2, 2};
    calc::PrintBeamDesignSummary();  // item 31 not ticked
    EXPECT_EQ(Printed().find("梁・桁・胴差"), std::string::npos);

    auto& item = eng::printChoices().PrintItems[31];
    item.Enabled = item.Ticked = true;
    // With the item ticked the routine goes on to ask for the table form. The hook is not
    // installed yet, so the call must throw, and reaching the line after it is a failure.
    try {
        calc::PrintBeamDesignSummary();
        ADD_FAILURE() << "the form choice is asked";
    } catch (const core::RunError& err) {
        EXPECT_EQ(err.text, "not implemented: BeamTableForm");
    }
    // Form 1 leaves the list out and form 0 prints it. The steps that must print nothing come
    // first, because all of them share one recording surface.
    eng::tableFormHooks().BeamTableForm = [] { return int16_t{1}; };
    calc::PrintBeamDesignSummary();
    EXPECT_EQ(Printed().find("梁・桁・胴差"), std::string::npos);

    eng::tableFormHooks().BeamTableForm = [] { return int16_t{0}; };
    calc::PrintBeamDesignSummary();
    const std::string all = Printed();
    EXPECT_NE(all.find("3.3.1. 梁・桁・胴差の設計（一覧）"), std::string::npos);
    EXPECT_NE(all.find("X1   - X5"), std::string::npos);
    EXPECT_TRUE(ErrorAndWarningLines().empty());
    EXPECT_EQ(eng::lineEngine().LargeRatioFile->Text(), "");
}

TEST_F(BeamSummaryPrinter, OneFramingPlanPerPlaneWithDesignBeams) {
    auto& d = calc::driver();
    // Three planes are defined, but only levels 1 and 6 get a design beam. Level 2 must therefore
    // yield neither a drawing nor a heading.
    d.PlaneCount = 3;
    d.PlaneLevels[0] = 1;
    d.PlaneLevels[1] = 2;
    d.PlaneLevels[2] = 6;
    AlongX(1);
    AlongX(6);
    std::vector<std::array<int16_t, 5>> drawn;
    eng::figureServices().DrawStoreyPlan = [&drawn](int16_t level, int16_t kind, int16_t a,
                                                    int16_t b, int16_t flag) {
        drawn.push_back({level, kind, a, b, flag});
    };
    calc::PrintFramingPlanHeading();  // item 33 not ticked
    EXPECT_TRUE(drawn.empty());

    auto& item = eng::printChoices().PrintItems[33];
    item.Enabled = item.Ticked = true;
    calc::PrintFramingPlanHeading();
    EXPECT_EQ(drawn, (std::vector<std::array<int16_t, 5>>{{1, 3, 0, 0, -1}, {6, 3, 0, 0, -1}}));
    const std::string all = Printed();
    EXPECT_NE(all.find("２階床梁伏図"), std::string::npos);
    EXPECT_EQ(all.find("小屋梁伏図"), std::string::npos);

    core::app().PrintMode = 0;  // the work files never get the figures
    // The calls recorded above are removed, so an empty list afterwards speaks for the work-file
    // run alone.
    drawn.clear();
    calc::PrintFramingPlanHeading();
    EXPECT_TRUE(drawn.empty());
}

}  // namespace
