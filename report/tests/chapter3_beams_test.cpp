// Section 3.3.2: the beam blocks beside their figures, their message-log lines, the
// wind-resisting beam blocks and the load lines beside a beam figure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/members/beam_block.h"
#include "calc/members/wind_beam.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "report/chapter3.h"
#include "report/chapter3_beams.h"
#include "report/chapter3_services.h"
#include "report_engine/line_engine.h"
#include "report/tests/chapter3_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

// Text beside a beam figure starts at column 30, so expected lines carry this indent; the further
// indent of 35 belongs to the horizontal load lines that continue below a point load.
const std::string kPad30(30, ' ');
const std::string kPad35(35, ' ');

// A calculated beam of level 2 along X on Y3 from X1 to X4, printed from a hand-filled design
// block; the stress part and the figures are recorded instead of drawn.
class BeamBlocks : public ChapterThreeFixture {
  protected:
    // The base fixture is set up first, then the shared program state is cleared, then one beam is
    // entered, and the hooks go in last. The report reads that shared state directly, so anything
    // left from an earlier test would show up in its lines.
    void SetUp() override {
        ChapterThreeFixture::SetUp();
        auto& u = report::chapterThreeUnits();
        u.UnitTextN = " (N)";
        u.UnitTextNPerM = " (N/m)";
        u.UnitTextNPerCm = " (N/cm)";
        u.UnitTextNPerCm2 = " (N/cm~A2~B)";
        auto& plan = core::plan();
        plan.LevelUsed.Fill(0);
        // Flags here are numbers: -1 means set and 0 means not set. The report skips a level whose
        // entry is 0, which the test of the left-out section relies on.
        plan.LevelUsed[2] = -1;
        plan.CheckBeamCount = 1;
        calc::driver().BeamLevelNames[2] = "2階梁";
        core::general().TimberStrengthTable[1].Name = "スギ";
        core::general().Routes.AllowableStressRoute = 0;
        core::ClearCalcMessages();
        calc::ResetBeamDesign();
        calc::ResetCurrentBeamBlock();
        mode = 0;
        strengthNg = 0;
        stressEndNg = {};
        caseFlags = {};
        // The value -5 differs from both results the tests expect, 0 and -1, so a match proves
        // that the load-case table part was really called.
        tableMLoads = -5;
        designed.clear();
        figureLines.clear();
        figurePoints.clear();
        figureOutlines.clear();
        // The entry index is kept because the design hook receives it and several tests change
        // this same record later. OutputResults must be nonzero, or the beam is neither designed
        // nor printed.
        entry = calc::AppendDesignBeam(2);
        calc::beamDesign().DesignBeamTable[2][entry].OutputResults = 1;
        // The design hook below leaves the block untouched, so whatever a test writes into it
        // after SetUp is exactly what the report prints and judges.
        Block() = BaseBlock();

        // The reset comes before the assignments below, since calling it afterwards would throw
        // the recording hooks away again.
        report::ResetChapterThreeHooks();
        // Stands in for the design calculation. It notes level and entry as one number, level 2
        // with entry 0 giving 200, checks that the request passed along is the record's
        // DetailedCheck, and hands the test's mode back through m. That mode later decides between
        // the stress block and the load-case table.
        report::beamCheckHooks().DesignBeam = [this](int16_t level, int16_t e, int16_t request,
                                                     int16_t& m) {
            designed.push_back(level * 100 + e);
            EXPECT_EQ(request, calc::beamDesign().DesignBeamTable[level][e].DetailedCheck);
            m = mode;
        };
        auto& s = report::chapterThreeFigureHooks();
        // File runs come here for the figure. The report line is kept because it fixes the
        // figure's top edge, and the points because they say which positions carry a load arrow.
        s.WriteBeamFigure = [this](int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                                   const std::vector<int16_t>& points, int32_t reportLine,
                                   int16_t outline) {
            figureLines.push_back(reportLine);
            figurePoints = points;
            figureOutlines.push_back(outline);
        };
        // Printer runs come here instead. The number of lines goes into a marker line of its own,
        // so a test can check both the value and where the figure stands among the printed texts.
        s.PrintBeamFigure = [this](int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                                   const std::vector<int16_t>&, int16_t linesUp, int16_t outline) {
            eng::EndReportLine("<figure " + std::to_string(linesUp) + ">");
            figureOutlines.push_back(outline);
        };
        // The result and the end flags are the test's own values, so the messages can be tested
        // without a real stress check. The marker line it writes also tells SideText where the
        // text beside the figure ends.
        parts.BeamStressCheckBlock = [this](const report::BeamCheckCaseFlags& flags,
                                            report::BeamEndNgFlags& ng) {
            caseFlags = flags;
            ng = stressEndNg;
            eng::AddReportFigureRef("<stress block>");
            return strengthNg;
        };
        parts.BeamLoadCaseTable = [this](const std::vector<int16_t>&,
                                         const report::BeamCheckCaseFlags& flags, int16_t mLoads,
                                         report::BeamEndNgFlags& ng) {
            caseFlags = flags;
            tableMLoads = mLoads;
            ng = stressEndNg;
            eng::AddReportFigureRef("<load-case table>");
            return strengthNg;
        };
    }
    // The hooks capture this fixture, so they have to be removed before it is destroyed. The base
    // class is torn down last, in the reverse order of SetUp.
    void TearDown() override {
        report::ResetChapterThreeHooks();
        calc::ResetCurrentBeamBlock();
        calc::ResetBeamDesign();
        ChapterThreeFixture::TearDown();
    }

    // The stress parts stand in: they only note what they were given.
    report::BeamStressParts parts;
    // A fresh fixture inside a table of cases.
    void Again() {
        // Both calls are virtual, so in a derived fixture its own SetUp runs too. Everything
        // returns to the starting values, including mode, strengthNg and the block, so a case must
        // apply its settings after this call and not before it.
        TearDown();
        SetUp();
    }
    static calc::CurrentBeamBlock& Block() { return calc::currentBeamBlock(); }

    // 12 x 24 cm sawn timber, long-term moment 1e5 N·cm, deflections well inside their limits.
    static calc::CurrentBeamBlock BaseBlock() {
        calc::CurrentBeamBlock b;
        b.Level = 2;
        b.StartX = 1, b.EndX = 4, b.StartY = 3, b.EndY = 3;
        b.LineIndex = 3, b.SpanFrom = 1, b.SpanTo = 4;
        b.Direction = 0;
        b.Span = 273;
        b.TimberKind = 1;
        b.BeamKind = 1;
        b.Width = 12, b.Depth = 24;
        b.SizeFactor = 0.96f;
        b.SizeFactorKind = 0;
        b.EndNotchKind = 3, b.MidNotchKind = 3;
        // Section values follow from 12 × 24 cm: I = 12×24³/12 = 13824, Z = 12×24²/6 = 1152 and A
        // = 288. The gross and the net values are equal because this beam has no notch.
        b.SectionI0 = 13824, b.SectionZ0 = 1152, b.SectionA0 = 288;
        b.SectionI = 13824, b.SectionZ = 1152, b.SectionAe = 288;
        // The base strengths are a third of the printed ones: 740 appears as Fb = 2220 and 60 as
        // Fs = 180.
        b.BendingBase = 740, b.ShearBase = 60, b.YoungsModulus = 700000;
        b.DesignMoments = {100000, 120000, 120000, 120000, 100000, 120000, 100000, 120000};
        // Each deflection case passes with room to spare: 0.5 cm against a limit of 2, and 273 /
        // 0.5 = 546 against a least ratio of 300. A test makes a case fail by changing a single
        // one of these values.
        for (std::size_t c = 0; c < 7; ++c) {
            b.DesignDeflections[c] = 0.5f;
            b.DeflectionLimits[c] = 2;
            b.SpanDeflectionRatios[c] = 546;
            b.DeflectionRatioLimits[c] = 300;
        }
        return b;
    }

    // Appends one load to the block and returns a reference into the list, so that the caller can
    // fill in the load values. Use the reference before adding another load, since the next call
    // may redimension the list.
    static calc::BeamLoadItem& AddLoad(int16_t kind, int16_t from, int16_t to = 0) {
        auto& b = Block();
        calc::BeamLoadItem item;
        item.Kind = kind;
        item.Position1 = from;
        item.Position2 = to;
        // The list is grown just when its upper bound lies below the index about to be written, so
        // adding works from whatever size the list starts with.
        if (b.BeamLoadList.UpperBound() < b.BeamLoadCount)
            b.BeamLoadList.Redimension(b.BeamLoadCount);
        b.BeamLoadList[b.BeamLoadCount] = item;
        // The reference is taken at the old count and the count is raised afterwards, so the
        // caller gets the item that was just stored.
        return b.BeamLoadList[b.BeamLoadCount++];
    }
    // Kind 1 is a load at a single position, so the second position stays 0. Slot 0 holds the
    // vertical value and slot 1 the snow value; tests fill higher slots through the returned
    // reference.
    static calc::BeamLoadItem& AddPointLoad(int16_t at, float vertical, float snow) {
        calc::BeamLoadItem& p = AddLoad(1, at);
        p.Loads[0] = vertical;
        p.Loads[1] = snow;
        return p;
    }

    Lines Run() {
        // The line number is read inside the captured run, just before the report starts. Read
        // after the run it would already have moved on, and the figure line could not be worked
        // out from it.
        return FileOutput([this] {
            firstLine = core::app().ReportLineNumber;
            report::BeamDesignReport(parts);
        });
    }
    // The lines of the first beam block: from its heading up to the stress part.
    static Lines SideText(const Lines& all) {
        Lines out;
        bool in = false;
        for (const std::string& l : all) {
            // Searching backwards from position 0 can match at the very start and nowhere else,
            // which makes this a test for a prefix.
            if (l.rfind("階、位置： ", 0) == 0) in = true;
            // Either marker ends the text, as the mode decides which of the two parts is written.
            // The marker itself is not included, so the last element is the line just before the
            // stress part.
            if (l == "<stress block>" || l == "<load-case table>") break;
            if (in) out.push_back(l);
        }
        return out;
    }
    static Lines Messages() { return MessageLines(); }
    // The lines of `lines` that begin with `start`.
    static Lines Starting(const Lines& lines, const std::string& start) {
        Lines found;
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0) found.push_back(l);
        return found;
    }

    // The line number that the section heading gets in a file run; figure positions are checked
    // relative to it.
    int32_t firstLine = 0;
    int16_t entry = 0;
    int16_t mode = 0;
    int16_t strengthNg = 0;
    report::BeamEndNgFlags stressEndNg{};
    report::BeamCheckCaseFlags caseFlags{};
    int16_t tableMLoads = -5;
    std::vector<int> designed;
    std::vector<int32_t> figureLines;
    std::vector<int16_t> figurePoints;
    std::vector<int16_t> figureOutlines;
};

TEST_F(BeamBlocks, TheBlockStartsWithItsPlaceAndTheFigureOnTheLineAfterIt) {
    const Lines all = Run();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], "3.3.2. 梁・桁・胴差の設計（個別）");
    const auto heading = std::find(all.begin(), all.end(), "階、位置： 2階梁   Y3通りX1 - X4");
    ASSERT_NE(heading, all.end());
    EXPECT_EQ(designed, (std::vector<int>{200 + entry}));
    // The report line number counts from the run's start (firstLine is the number the section
    // heading gets): the figure's top edge is the line after the beam's heading.
    ASSERT_EQ(figureLines.size(), 1u);
    // The section heading has index 0 and line number firstLine, so a line at index i has number
    // firstLine + i. The figure therefore begins at the index of the beam's heading plus one.
    EXPECT_EQ(figureLines[0], firstLine + (heading - all.begin()) + 1);
    EXPECT_EQ(figureOutlines, (std::vector<int16_t>{0}));
    // Cases 0-5 are checked, the deflection case 6 is not.
    EXPECT_EQ(caseFlags, (report::BeamCheckCaseFlags{1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(BeamBlocks, AnObliqueBeamIsPlacedByItsTwoEnds) {
    auto& b = Block();
    // Direction 2 marks a beam that follows no grid line. Its heading then names both end points
    // and does not use the line index and span range that BaseBlock left in place.
    b.Direction = 2;
    b.StartX = 1, b.StartY = 1, b.EndX = 3, b.EndY = 2;
    EXPECT_EQ(SideText(Run())[0], "階、位置： 2階梁   X1 , Y1 - X3 , Y2");
}

TEST_F(BeamBlocks, PointLoadLabelsCountGridLinesFromTheFirst) {
    // The span is widened to 14 so that positions 4, 7 and 13 all lie on the beam. A label is the
    // position less the span's start at 1: position 4 gives P3 and position 13 gives P12.
    Block().SpanTo = 14;
    AddPointLoad(4, 1200, 300);
    AddPointLoad(13, 500, 0);
    AddPointLoad(7, 0, 0);  // no value: its position is not flagged, no line
    const Lines side = SideText(Run());
    const Lines points = [&] {
        // Keeps the lines that have a P at column 30 and an equals sign, which leaves out the
        // heading, the material and the section lines.
        Lines p;
        for (const auto& l : side)
            if (l.find(" =") != std::string::npos && l.find("P", 30) == 30) p.push_back(l);
        return p;
    }();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], kPad30 + "P3  =    1200.0(鉛直)     300.0(積雪) (N)");
    EXPECT_EQ(points[1], kPad30 + "P12 =     500.0(鉛直)       0.0(積雪) (N)");
    // The figure gets the flagged positions.
    ASSERT_GE(figurePoints.size(), 14u);
    // The flags are indexed by grid position and not by label number: the load printed as P3 sets
    // entry 4. The valueless load at 7 leaves its entry at 0, so the figure and the text agree on
    // which loads exist.
    EXPECT_EQ(figurePoints[4], -1);
    EXPECT_EQ(figurePoints[13], -1);
    EXPECT_EQ(figurePoints[7], 0);
    EXPECT_EQ(figurePoints[0], 0);
}

TEST_F(BeamBlocks, APointLoadShowsItsDeflectionValueWhenTheBeamHasThatCase) {
    // The extra value needs both this flag and slot 18. The same flag switches on the deflection
    // pattern in the load lines and the judging of deflection case 6.
    Block().FloorSideFlags = 1;
    AddPointLoad(2, 1000, 0).Loads[18] = 800;
    EXPECT_TRUE(Contains(
        Run(), kPad30 + "P1  =    1000.0(鉛直)       0.0(積雪)     800.0(鉛直たわみ) (N)"));
}

// The sizes of slots 2 and 3 are added without their signs and compared with 0.1. 0.05 + 0.04 =
// 0.09 gives no line, while 0.06 and -0.05 give 0.11 and do, although their signed sum would be
// just 0.01. Above the limit, mode 0 writes one line and mode 1 writes four.
TEST_F(BeamBlocks, HorizontalLoadLinesOpenAboveAZeroPointOneNewtonSum) {
    struct Case {
        int16_t mode;
        float h2, h3;
        std::size_t extraLines;
    };
    for (const Case& c : {Case{0, 0.05f, 0.04f, 0}, Case{0, 0.06f, -0.05f, 1},
                          Case{1, 0.05f, -0.04f, 0}, Case{1, 0.06f, 0.05f, 4}}) {
        Again();
        // Set after Again, because SetUp puts the mode back to 0.
        mode = c.mode;
        auto& p = AddPointLoad(2, 1000, 0);
        p.Loads[2] = c.h2;
        p.Loads[3] = c.h3;
        // Mode 0 shows the larger size of each pair without a sign: of -40 and 30 it prints 40.0,
        // and of 5 and -7 it prints 7.0. Slots 10 to 13 repeat these values, so in mode 1 the
        // expected texts occur for either group.
        p.Loads[6] = -40, p.Loads[7] = 5, p.Loads[8] = 30, p.Loads[9] = -7;
        p.Loads[10] = -40, p.Loads[12] = 30, p.Loads[11] = 5, p.Loads[13] = -7;
        const Lines side = SideText(Run());
        std::size_t extra = 0;
        for (const auto& l : side)
            if (l.rfind(kPad35, 0) == 0 && l.find("(水平") != std::string::npos) ++extra;
        EXPECT_EQ(extra, c.extraLines) << c.mode << " " << c.h2 << " " << c.h3;
        if (c.mode == 0 && c.extraLines == 1) {
            EXPECT_TRUE(Contains(side, kPad35 + "      40.0(水平)       7.0(水平直交) (N)"));
        }
        if (c.mode == 1 && c.extraLines == 4) {
            // In mode 1 each direction has its own line with its signs kept, the arrow telling
            // which one it is. The unit follows on the line of the second direction.
            EXPECT_TRUE(Contains(side, kPad35 + "     -40.0(水平e)       5.0(水平直交e)  →"));
            EXPECT_TRUE(Contains(side, kPad35 + "      30.0(水平e)      -7.0(水平直交e)  ←  (N)"));
        }
    }
}

TEST_F(BeamBlocks, HorizontalLoadsOfTheBearingWallFollowOnlyWithItsFlag) {
    mode = 1;
    auto& p = AddPointLoad(2, 1000, 0);
    // A value of 10 lifts the horizontal sum over 0.1, so the horizontal lines are open in both
    // halves and the wall flag is the one thing that differs.
    p.Loads[2] = 10;
    p.Loads[14] = 20, p.Loads[15] = 2, p.Loads[16] = -20, p.Loads[17] = -2;
    EXPECT_FALSE(Contains(Run(), "(水平)m"));
    Again();
    mode = 1;
    // The flag is set on the record after Again, since SetUp rebuilds the design table. With it,
    // the lines marked m appear and the load-case table is told to include these loads by
    // receiving -1.
    calc::beamDesign().DesignBeamTable[2][entry].CarriesBearingWall = -1;
    auto& q = AddPointLoad(2, 1000, 0);
    q.Loads[2] = 10;
    q.Loads[14] = 20, q.Loads[15] = 2, q.Loads[16] = -20, q.Loads[17] = -2;
    const Lines side = SideText(Run());
    EXPECT_TRUE(Contains(side, kPad35 + "      20.0(水平)m      2.0(水平直交)m →"));
    EXPECT_TRUE(Contains(side, kPad35 + "     -20.0(水平)m     -2.0(水平直交)m ←  (N)"));
    EXPECT_EQ(tableMLoads, -1);
}

TEST_F(BeamBlocks, DistributedLoadsGiveOneLineEachAndTheLoadLinesFollow) {
    auto& b = Block();
    // The added uniform load stands in the block and also as a load item, yet a single ω0 line is
    // expected for it. Loads are held in N/cm and shown in N/m as well, so 5 becomes 500.
    b.AddedUniformLoad = 5;
    AddLoad(calc::beam_load_kind::kAddedUniform, 1, 4).Loads[0] = 5;
    AddLoad(calc::beam_load_kind::kLineLoadPart, 2, 3).Loads[0] = 12.5f;
    AddLoad(calc::beam_load_kind::kWallUnder, 1, 4).Loads[0] = 3;
    // Unit loads are in N/cm², so 0.06 is printed as 600 N/m². The two widths of 91 cm make 1.820
    // m, and 600 × 1.820 = 1092 N/m, which is 10.92 N/cm. Equal unit loads on both sides are
    // joined into one term.
    b.FloorUnitLoads[calc::PlaneSideCase(0, 0, 0)] = 0.06f;
    b.FloorUnitLoads[calc::PlaneSideCase(0, 1, 0)] = 0.06f;
    b.TributaryWidths = {91, 0, 91, 0};
    b.FloorLoads[0] = 10.92f;
    const Lines side = SideText(Run());
    ASSERT_GE(side.size(), 6u);
    EXPECT_EQ(side[1], kPad30 + "ω0 = 500 (N/m) → 5.00 (N/cm)");
    EXPECT_EQ(side[2], kPad30 + "ωs(X2    - X3   ) = 1250 (N/m) → 12.50 (N/cm)");
    EXPECT_EQ(side[3], kPad30 + "ωd = 300 (N/m) → 3.00 (N/cm)");
    EXPECT_EQ(side[4], kPad30 + "ω  =  600×1.820 =1092 (N/m) → 10.92 (N/cm)(鉛直)");
    // A source with vertical load keeps its snow line even when there is no snow; the formula
    // between the equals signs is then empty.
    EXPECT_EQ(side[5], kPad30 + "ω  =  =   0 (N/m) → 0.00 (N/cm)(積雪)");
}

TEST_F(BeamBlocks, TheTextBesideTheFigureSpansAtLeastTenLines) {
    // A plain beam: heading, empty line, material, two section lines and the strengths, then
    // empty lines up to the tenth.
    Lines side = SideText(Run());
    // Heading, empty line, material, two section lines and the strengths make six lines, so four
    // empty ones are added. The minimum keeps the stress part from starting beside the figure.
    ASSERT_EQ(side.size(), 10u);
    EXPECT_EQ(side[2], kPad30 + "スギ  12×24 (cm),  Cf = 0.96");
    EXPECT_EQ(side[3],
              kPad30 + "I0= 13824.00 (cm~A4~B),  Z0= 1152.00 (cm~A3~B),  Ae0= 288.00 (cm~A2~B)");
    EXPECT_EQ(side[4],
              kPad30 + "I = 13824.00 (cm~A4~B),  Z = 1152.00 (cm~A3~B),  Ae = 288.00 (cm~A2~B)");
    EXPECT_EQ(side[5],
              kPad30 + "Fb = 2220 (N/cm~A2~B),  Fs = 180 (N/cm~A2~B),  Eb = 700000 (N/cm~A2~B)");
    for (std::size_t i = 6; i < 10; ++i) EXPECT_EQ(side[i], "") << i;
    // A longer one gets exactly one empty line before the stress part.
    Again();
    Block().SpanTo = 14;
    // Nine point loads give nine lines, which together with the heading already reach ten. The
    // padding then falls away and just the separating empty line remains.
    for (int16_t at = 2; at <= 10; ++at) AddPointLoad(at, 100, 0);
    side = SideText(Run());
    ASSERT_GT(side.size(), 10u);
    EXPECT_NE(side[side.size() - 2], "");
    EXPECT_EQ(side.back(), "");
}

TEST_F(BeamBlocks, SectionTextsFollowTheBeamAndItsFlags) {
    struct Case {
        std::function<void()> set;
        std::string line;
    };
    // Each setter changes one thing on a fresh beam and names the line that must appear because of
    // it. The functions capture nothing, so the case with the check flag addresses the record as
    // entry 0. The shear factor 0.8 is shown as 80%.
    const std::vector<Case> cases = {
        {[] { Block().SizeFactorKind = 1; },
         kPad30 + "スギ  12×24 (cm),  Cf = (30/24)^(1/9) = 0.96"},
        {[] { Block().IsLog = 8; }, kPad30 + "スギ  直径  12 (cm),  Cf = 0.96"},
        {[] { calc::beamDesign().DesignBeamTable[2][0].CheckFlags = 0x20; },
         kPad30 + "スギ  12×~R24~S (cm),  Cf = 0.96"},
        {[] { core::general().Notice1791Bracing = 1; },
         kPad30 + "【告示第１７９１号1項により  地震力応力×1.5倍】"},
        {[] { Block().ShearStressFactor = 0.8f; },
         kPad30 + "設計許容せん断応力度は、上記数値の  80% で検討する。"},
        {[] { Block().AddedPointLoad = 2500; }, kPad30 + "P00 = 2500 (N)"},
    };
    for (const Case& c : cases) {
        Again();
        c.set();
        EXPECT_TRUE(Contains(SideText(Run()), c.line)) << c.line;
    }
}

TEST_F(BeamBlocks, OnlyATensionNotchDeeperThanAThirdIsMarked) {
    struct Case {
        int16_t midKind;
        float depth;
        int16_t endKind;
        Lines lines;
    };
    // The depth is 27 cm, so a third is 9. On the tension side, kind 2, a 9 cm notch is still
    // accepted and a 10 cm one is marked; on the compression side, kind 1, 10 cm is not marked.
    // The marked text ends its line, so the net area, or nothing at all, follows on a line of its
    // own.
    const std::vector<Case> cases = {
        {2, 10, 3, {kPad30 + "切り欠き(中間)(引張側)  10 (cm)  ~RNG !!!!!~S", ""}},
        {2, 9, 3, {kPad30 + "切り欠き(中間)(引張側)  9 (cm)"}},
        {1, 10, 3, {kPad30 + "切り欠き(中間)(圧縮側)  10 (cm)"}},
        {2,
         10,
         2,
         {kPad30 + "切り欠き(中間)(引張側)  10 (cm)  ~RNG !!!!!~S", "  A0 = 204 (cm~A2~B)",
          kPad30 + "切り欠き(端部)(引張側)  A0 = 150.5 (cm~A2~B)"}},
        {1,
         3,
         1,
         {kPad30 + "切り欠き(中間)(圧縮側)  3 (cm)  A0 = 204 (cm~A2~B)",
          kPad30 + "切り欠き(端部)(圧縮側)  A0 = 150.5 (cm~A2~B)"}},
    };
    for (const Case& c : cases) {
        Again();
        auto& b = Block();
        b.Depth = 27;
        b.NotchMark = 1;
        b.MidNotchKind = c.midKind;
        b.MidNotchDepth = c.depth;
        // Kind 3 stands for no notch at this end. With an end notch present, the net area of the
        // middle section is printed too and the end gets its own line.
        b.EndNotchKind = c.endKind;
        b.NetArea = 204;
        b.EndNotchArea = 150.5f;
        const Lines side = SideText(Run());
        const auto at = std::find(side.begin(), side.end(), c.lines[0]);
        ASSERT_NE(at, side.end()) << c.lines[0];
        EXPECT_EQ(Lines(at, at + static_cast<long>(c.lines.size())), c.lines);
        // Reads the line after the expected ones. It must hold text, which shows that the notch
        // lines leave no stray empty line before the section values.
        EXPECT_NE(*(at + static_cast<long>(c.lines.size())), "") << "section line follows";
    }
}

TEST_F(BeamBlocks, TheStrengthMessageNamesTheBeamAndWinsOverDeflection) {
    strengthNg = 1;
    // 3 cm against a limit of 2 would be reported by itself. With the strength failing too, just
    // the strength message is logged.
    Block().DesignDeflections[0] = 3;  // over its limit as well
    Run();
    EXPECT_EQ(
        Messages(),
        (Lines{
            "    Error!    2階梁    Y3通り    X1 -    X4 の横架材の耐力が不足しています。(個別)"}));
}

TEST_F(BeamBlocks, DeflectionFailuresAreNamedLongShortOrBoth) {
    struct Case {
        std::function<void(calc::CurrentBeamBlock&)> set;
        int16_t heavySnow;
        std::string verdict;  // empty: no message
    };
    // Each case starts from a beam that passes and changes the values named. Cases 0, 4 and 6
    // count as long-term, and 1, 2 and 5 as short-term. A case fails when the deflection's size is
    // over 2 or the span ratio is under 300; the limits themselves pass.
    const std::vector<Case> cases = {
        {[](calc::CurrentBeamBlock&) {}, 0, ""},
        {[](calc::CurrentBeamBlock& b) { b.DesignDeflections[0] = 2.01f; }, 0, "（長期）"},
        // Upward by its size: within the limit passes, beyond it fails.
        {[](calc::CurrentBeamBlock& b) { b.DesignDeflections[1] = -2; }, 0, ""},
        {[](calc::CurrentBeamBlock& b) { b.DesignDeflections[1] = -2.01f; }, 0, "（短期）"},
        {[](calc::CurrentBeamBlock& b) { b.SpanDeflectionRatios[5] = 299; }, 0, "（短期）"},
        {[](calc::CurrentBeamBlock& b) {
             // Case 2 fails by its deflection and case 0 by its span ratio, one short-term and one
             // long-term, so a single message carries both terms.
             b.DesignDeflections[2] = 3;
             b.SpanDeflectionRatios[0] = 200;
         },
         0, "（長短期）"},
        // δ = δa and l/δ = n pass.
        {[](calc::CurrentBeamBlock& b) {
             b.DesignDeflections[1] = 2;
             b.SpanDeflectionRatios[1] = 300;
         },
         0, ""},
        // Case 4 counts in a heavy-snow area only.
        {[](calc::CurrentBeamBlock& b) { b.DesignDeflections[4] = 3; }, 0, ""},
        {[](calc::CurrentBeamBlock& b) { b.DesignDeflections[4] = 3; }, -1, "（長期）"},
        // Case 6 by its span ratio, only when the beam has the deflection case.
        {[](calc::CurrentBeamBlock& b) { b.SpanDeflectionRatios[6] = 100; }, 0, ""},
        {[](calc::CurrentBeamBlock& b) {
             // The ratio 100 is far below 300, yet it counts just when the flag in the next line
             // gives the beam this deflection case.
             b.SpanDeflectionRatios[6] = 100;
             b.FloorSideFlags = 1;
         },
         0, "（長期）"},
        // Case 3 is never judged here.
        {[](calc::CurrentBeamBlock& b) { b.DesignDeflections[3] = 3; }, 0, ""},
    };
    for (const Case& c : cases) {
        Again();
        // Written for every case, 0 included, so that the result does not depend on the value used
        // by the case before.
        core::general().HeavySnowArea = c.heavySnow;
        c.set(Block());
        Run();
        const Lines expected = c.verdict.empty() ? Lines{}
                                                 : Lines{
                                                       "    Error!    2階梁    Y3通り    X1 -    "
                                                       "X4 の横架材のたわみが大きすぎます。(個別)" +
                                                       c.verdict};
        EXPECT_EQ(Messages(), expected) << c.verdict;
    }
}

TEST_F(BeamBlocks, AZeroLoadBeamGetsItsBlockAndOnlyTheWarning) {
    auto& b = Block();
    // This moment is small enough to count as no load. The failing strength, the deflection over
    // its limit and the depth flag would each give a message, but the warning about the zero load
    // replaces all three. The stress block is still printed.
    b.DesignMoments[0] = 0.00005f;
    b.DesignMoments[1] = 0;
    b.DesignDeflections[0] = 5;
    strengthNg = 1;
    calc::beamDesign().DesignBeamTable[2][entry].CheckFlags = 0x10;
    const Lines all = Run();
    EXPECT_TRUE(Contains(all, "<stress block>"));
    EXPECT_EQ(Messages(), (Lines{"    Warning!  2階梁    Y3通り    X1 -    X4 "
                                 "の横架材の荷重は０です。検定の必要は有りません。(個別)"}));
}

// A beam is unloaded only when both moments are nothing in size: moments of an upward load
// (negative) are a load, judged as any other.
TEST_F(BeamBlocks, OnlyMomentsOfNoSizeMakeAnUnloadedBeam) {
    const std::string unloaded =
        "    Warning!  2階梁    Y3通り    X1 -    X4 "
        "の横架材の荷重は０です。検定の必要は有りません。(個別)";
    const std::string weak =
        "    Error!    2階梁    Y3通り    X1 -    X4 の横架材の耐力が不足しています。(個別)";
    // The limit for a moment's size lies between 0.00005 and 0.0002, and both moments must be
    // under it. One moment of -5000 beside a zero is enough to make a loaded beam. The large
    // negative pair with a failing strength must give the error and not the warning.
    const struct {
        float moment0, moment1;
        int16_t ng;
        Lines messages;
    } cases[] = {
        {-0.00005f, 0.00005f, 1, {unloaded}},
        {-1029636, -1029636, 1, {weak}},
        {-0.0002f, 0, 0, {}},
        {0, -5000, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.moment0) + " " + std::to_string(c.moment1));
        Again();
        Block().DesignMoments[0] = c.moment0;
        Block().DesignMoments[1] = c.moment1;
        strengthNg = c.ng;
        Run();
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(BeamBlocks, ADepthOutsideTheRangeIsLoggedBesideTheOtherVerdicts) {
    // This flag gives a message of its own, logged first. It does not take the place of the
    // strength message, unlike a strength failure, which does hide a deflection failure.
    calc::beamDesign().DesignBeamTable[2][entry].CheckFlags = 0x10;
    strengthNg = 1;
    Run();
    EXPECT_EQ(
        Messages(),
        (Lines{
            "    Error!    2階梁    Y3通り    X1 -    X4 の横架材のせいが指定範囲外です。(個別)",
            "    Error!    2階梁    Y3通り    X1 -    X4 の横架材の耐力が不足しています。(個別)"}));
}

TEST_F(BeamBlocks, TheModeChoosesTheStressPart) {
    mode = 1;
    // The record asks for the detailed check, so the design hook's comparison is made with a value
    // other than 0. The beam carries no bearing wall, hence the 0 passed to the table.
    calc::beamDesign().DesignBeamTable[2][entry].DetailedCheck = 1;
    EXPECT_TRUE(Contains(Run(), "<load-case table>"));
    EXPECT_EQ(tableMLoads, 0);
}

// End hardware on the allowable-stress route: joint hardware of class 1 number 2 at the start,
// splice hardware 0 at the end.
class BeamBlockHardware : public BeamBlocks {
  protected:
    // Adds hardware to the finished basic beam. The name tables and the route must be set along
    // with the block, because the report looks the names up by class and number.
    void SetUp() override {
        BeamBlocks::SetUp();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 1;
        // Indexed by number first and then by class. The 240 is the least beam depth in
        // millimetres, printed as 24.0 cm; the beam's depth of 21 cm is below it, so that figure
        // comes out between marks.
        g.JointHardwareTable[2][1] = {"羽子板", 5000, 8000, 240, 0};
        core::generalPrep().HardwareList[0].Name = "継手金物";
        auto& b = Block();
        b.Depth = 21;
        b.EndJoints[0] = {2, 1, 3000, 5000, 4000, 8000, 1.1f, -1};
        b.EndJoints[1] = {0, 2, 0, 0, 2000, 10000, 0.2f, 0};
    }
};

TEST_F(BeamBlockHardware, EndsShowTheirHardwareCapacitiesAndCombinedChecks) {
    const Lines all = Run();
    const Lines side = SideText(all);
    EXPECT_TRUE(Contains(side, kPad30 + "左端金物：羽子板    適応梁せい：~R24.0~S ～  (cm)"));
    EXPECT_TRUE(Contains(side, std::string(40, ' ') + "sQaL =   5.000 (kN),   TaL =   8.000 (kN)"));
    EXPECT_TRUE(Contains(side, kPad30 + "右端金物：継手金物"));
    EXPECT_TRUE(Contains(side, std::string(40, ' ') + "sQaR =   0.000 (kN),   TaR =  10.000 (kN)"));
    // The combined checks come after the stress part, so they are looked for in the whole output
    // and not in the text beside the figure.
    const int head = IndexOf(all, "  金物（せん断＋引っ張り）");
    ASSERT_GE(head, 0);
    EXPECT_EQ(all[static_cast<std::size_t>(head) + 1],
              "     QL/sQaL + TNL/TaL    = 3.000/5.000 + 4.000/8.000 = 1.1 ＞ 1.0 ~RNG !!!!!~S");
    // The right end has neither shear force nor shear capacity, so its formula leaves the shear
    // term out and shows tension alone.
    EXPECT_EQ(all[static_cast<std::size_t>(head) + 2],
              "              TNR/TaR    = 2.000/10.000 = 0.2 ≦ 1.0 OK");
    EXPECT_EQ(all[static_cast<std::size_t>(head) + 3], "");
    EXPECT_EQ(Messages(), (Lines{"    Error!    2階梁    Y3通り    X1 -    X4 "
                                 "の横架材の左端金物の耐力が不足しています。(個別)"}));
}

TEST_F(BeamBlockHardware, AnEndShearFailureOfTheStressPartIsLoggedForItsEnd) {
    // Lowers the left end's combined ratio to a passing value, so that the one message left can
    // come just from the flag that the stress part sets for the right end.
    Block().EndJoints[0].Ratio = 0.5f;
    stressEndNg = {0, 1};
    Run();
    EXPECT_EQ(Messages(), (Lines{"    Error!    2階梁    Y3通り    X1 -    X4 "
                                 "の横架材の右端金物の耐力が不足しています。(個別)"}));
}

TEST_F(BeamBlockHardware, HardwareOutsideItsTablesHasNoName) {
    // Neither the class 5 nor the number 40 has an entry in the tables. The end still gets its
    // line, with an empty name and without the range of suitable depths.
    Block().EndJoints[0].HardwareClass = 5;
    Block().EndJoints[1].HardwareCode = 40;
    const Lines side = SideText(Run());
    EXPECT_TRUE(Contains(side, kPad30 + "左端金物："));
    EXPECT_FALSE(Contains(side, "適応梁せい"));
    EXPECT_TRUE(Contains(side, kPad30 + "右端金物："));
}

TEST_F(BeamBlockHardware, OffTheRouteOrWithoutANumberThereIsNoHardware) {
    // The lowest valid number depends on the class: 0 means no hardware for a joint but is the
    // first entry for a splice, where -1 means none.
    Block().EndJoints[0].HardwareCode = 0;   // joint hardware needs a number from 1
    Block().EndJoints[1].HardwareCode = -1;  // splice hardware from 0
    Block().EndJoints[0].ShearCapacity = 0;
    EXPECT_FALSE(Contains(Run(), "金物"));
    Again();
    // Again has restored valid hardware at both ends, so here the route setting alone is what
    // suppresses the hardware lines.
    core::general().Routes.AllowableStressRoute = 0;
    EXPECT_FALSE(Contains(Run(), "金物"));
}

TEST_F(BeamBlocks, TheSectionIsLeftOutWithoutBeamsAndAloneWithoutOutput) {
    // A count below zero is treated as no beams and is put back to 0 by the run. Without beams not
    // even the section heading is written.
    core::plan().CheckBeamCount = -3;
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(core::plan().CheckBeamCount, 0);
    // The count still says that there is a beam, so the heading appears, but each of these
    // settings keeps the beam out. The design must not run for it either.
    for (const std::function<void()>& off : std::vector<std::function<void()>>{
             [this] { calc::beamDesign().DesignBeamTable[2][entry].OutputResults = 0; },
             [this] { calc::beamDesign().DesignBeamTable[2][entry].Excluded = 1; },
             [] { core::plan().LevelUsed[2] = 0; }}) {
        Again();
        off();
        EXPECT_EQ(Run(), (Lines{"3.3.2. 梁・桁・胴差の設計（個別）"}));
        EXPECT_TRUE(designed.empty());
    }
}

TEST_F(BeamBlocks, APrinterRunPrintsTheHeadingThenTheFigureThenTheRest) {
    // Item 32 is the one that lets a printer run print this section; without it the report returns
    // before any beam is designed.
    TickItems({32});
    StartPrinter();
    report::BeamDesignReport(parts);
    // Pushes out the lines still held in the current block; they have to be printed before the
    // texts are read.
    eng::FlushReportBlock();
    const Lines printed = PrintedTexts();
    const int heading = IndexOf(printed, "階、位置： 2階梁   Y3通りX1 - X4");
    ASSERT_GE(heading, 0);
    ASSERT_LT(static_cast<std::size_t>(heading) + 1, printed.size());
    // The marker stands directly after the heading, which shows that the figure is printed before
    // the text beside it.
    EXPECT_EQ(printed[static_cast<std::size_t>(heading) + 1], "<figure -2>");
    EXPECT_GT(IndexOf(printed, "スギ  12×24 (cm)"), heading + 1);
    EXPECT_GT(IndexOf(printed, "<stress block>"), heading + 1);
    EXPECT_TRUE(figureLines.empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(BeamBlocks, APrinterRunWithoutItsItemPrintsNothing) {
    StartPrinter();
    report::BeamDesignReport(parts);
    EXPECT_TRUE(designed.empty());
}

// ---- wind-resisting beams

// Wind-resisting beams of level 2 as span records; the design's block of each span is given
// by the test (or by the real design).
class WindBeams : public BeamBlocks {
  protected:
    // Turns off the ordinary beam made by the base class, so that the section and its messages
    // come from wind-resisting beams alone.
    void SetUp() override {
        BeamBlocks::SetUp();
        core::plan().CheckBeamCount = 0;
        calc::beamDesign().DesignBeamTable[2][entry].OutputResults = 0;
        auto& d = calc::driver();
        d.LoadCaseLabels[3] = "  短期    ";
        // The factor printed for the short term is the largest in this table: 2.00 from slot 3
        // here, 1.50 from slot 2 in the test with width-direction strengths.
        d.CaseStressFactors = {1.1f, 1, 1, 2, 1, 1, 1, 1};
        calc::loads().VelocityPressure = 800;
        blocks.clear();
        // Replaces the wind design by a lookup. The index is that of the span record, and
        // AddWindBeam stores one block per span record in the same order, so the two match. An
        // index without a block makes the lookup throw, which fails the test.
        report::beamCheckHooks().DesignWindBeam = [this](calc::WindBeamBlock& w, int16_t level,
                                                         int16_t index) {
            windDesigned.push_back(index);
            w = blocks.at(static_cast<std::size_t>(index));
            w.Level = level;
        };
        windDesigned.clear();
    }

    // A wind-resisting beam drawn from (x1, y1) to (x2, y2) with its span record; the block its
    // design leaves is `block`, placed along the drawn beam.
    void AddWindBeam(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                     calc::WindBeamBlock block = Passing()) {
        // Builds the three things that belong together: the drawn beam, the span record that
        // points to it, and the block that the design hook will hand out.
        auto& plan = core::plan();
        const int16_t k = plan.BeamCount[2]++;
        if (plan.BeamTable[2].UpperBound() < k) plan.BeamTable[2].Redimension(k);
        core::BeamRecord& beam = plan.BeamTable[2][k];
        beam = core::BeamRecord{};
        beam.StartX = x1, beam.StartY = y1, beam.EndX = x2, beam.EndY = y2;
        beam.WindBeam = -1;
        beam.WindSpan = 364;
        beam.WindHeight = 150;
        beam.WindForceCoefficient = 1.2f;
        const int16_t span = calc::AppendSpanRecord(2);
        auto& r = calc::beamDesign().BeamSpanTable[2][span];
        // The source table and index lead from the span record back to the drawn beam, where the
        // report finds whether it is a wind-resisting beam and where it lies.
        r.SourceTable = calc::span_source::kBeam;
        r.SourceIndex = k;
        // Sizes in the span record are in millimetres, while the block has the same section as 12
        // × 24 cm.
        r.TimberKind = 1, r.Width = 120, r.Depth = 240;
        block.StartX = x1, block.StartY = y1, block.EndX = x2, block.EndY = y2;
        // A beam with equal Y lies along X and takes its Y as the line index; with equal X it is
        // the other way round. An oblique beam has no line, so its line and range keep their
        // defaults.
        if (y1 == y2) {
            block.Direction = 0, block.LineIndex = y1, block.FromIndex = x1, block.ToIndex = x2;
        } else if (x1 == x2) {
            block.Direction = 1, block.LineIndex = x1, block.FromIndex = y1, block.ToIndex = y2;
        } else {
            block.Direction = 2;
        }
        // Every beam gets a block, the oblique ones too. Leaving one out would shift the blocks
        // against the span records.
        blocks.push_back(block);
    }

    // A 12 x 24 beam whose checks pass, its kind without width-direction strengths.
    static calc::WindBeamBlock Passing() {
        calc::WindBeamBlock w;
        w.TimberKind = 1;
        w.Width = 12, w.Depth = 24;
        w.LoadHeight = 150, w.Span = 364, w.ForceCoefficient = 1.2f;
        w.VerticalLoad = 2, w.WindLoad = 1.44f;
        w.GrossArea = 288, w.Area = 288;
        // The second value of each pair is for bending in the width direction: Iy = 24×12³/12 =
        // 3456 and Zy = 24×12²/6 = 576.
        w.GrossInertia = {13824, 3456}, w.Inertia = {13824, 3456};
        w.GrossModulus = {1152, 576}, w.Modulus = {1152, 576};
        // A zero in second place means no separate strength in the width direction. The report
        // then writes one Fb for both axes in place of Fbx and Fby.
        w.BaseBending = {740, 0};
        w.BaseShear = {60, 0};
        w.Young = {700000, 700000};
        w.AllowableBending[1] = {1480, 1480};
        w.AllowableShear[1] = {120, 120};
        // Mmax = 2×364²/8 = 33124 from the vertical load, and the shear is 1.44×364/2 = 262.1 from
        // the wind load.
        w.Mmax = 33124, w.Ms = 23850, w.Shear = 262.1f;
        // Index 1 is the short-term check. 33124/(1480×1152) + 23850/(1480×576) is about 0.05, and
        // 1.5×262.1/(120×288) is about 0.01.
        w.BendingRatios[1] = 0.05f, w.ShearRatios[1] = 0.01f;
        // The ratio is the span over the deflection, 364 / 0.68 = 535, which must be at least 200.
        w.Deflections[1] = 0.68f, w.SpanDeflectionRatios[1] = 535;
        w.DeflectionLimit = 2, w.DeflectionRatio = 200;
        return w;
    }

    std::vector<calc::WindBeamBlock> blocks;
    std::vector<int16_t> windDesigned;
};

TEST_F(WindBeams, ABlockShowsTheSectionLoadsAndTheShortTermChecks) {
    AddWindBeam(1, 3, 4, 3);
    const Lines all = Run();
    ASSERT_GE(all.size(), 25u);
    EXPECT_EQ(all[0], "3.3.2. 梁・桁・胴差の設計（個別）");
    const Lines block(all.begin() + 1, all.begin() + 26);
    const std::string s20(20, ' ');
    const Lines expected = {
        "階、位置： 2階梁   Y3通りX1 - X4",
        "",
        "",
        kPad30 + "耐風梁",
        kPad30 + "スギ  12×24 (cm)",
        "",
        kPad30 + "スパン L = 364.0 (cm)   ",
        kPad30 + "負担幅 w = 150.0 (cm)   ",
        kPad30 +
            "Ix0= 13824.00 (cm~A4~B)      Zx0= 1152.00 (cm~A3~B)       A0  = 288.00 (cm~A2~B)     ",
        kPad30 + "Iy0= 3456.00 (cm~A4~B)       Zy0= 576.00 (cm~A3~B)        ",
        kPad30 +
            "Ix = 13824.00 (cm~A4~B)      Zx = 1152.00 (cm~A3~B)       A   = 288.00 (cm~A2~B)     ",
        kPad30 + "Iy = 3456.00 (cm~A4~B)       Zy = 576.00 (cm~A3~B)        ",
        kPad30 +
            "Fb = 2220 (N/cm~A2~B)        Fs = 180 (N/cm~A2~B)         Eb  = 700000 (N/cm~A2~B)    "
            " ",
        kPad30 + "q  = 800.0 (N/m~A2~B)        c  = 1.2                 ",
        "",
        kPad30 + "ω = 2 (N/cm)            ωw = 1.44 (N/cm)",
        "",
        "  短期      fb=2.00×Fb／3=1480    fs=2×Fs／3=120 (N/cm~A2~B)",
        s20 + "Mmax= 33124 (N･cm)       Ms  = 23850 (N･cm)       Q = 262.1 (N)            ",
        // The formulas are padded in bytes: "×", "τ", "δ" and "ω" take two.
        s20 + "Mmax / (fb×Zx) + Ms / (fb×Zy)     = 0.05 ≦ 1.0 OK",
        s20 + "τ / fs = (1.5×Q) / (fs×A)        = 0.01 ≦ 1.0 OK",
        s20 + "δ = (5×ωw×L~A4~B) / (384×Eb×Iy)   = 0.68 (cm) ≦ 2.00 OK",
        s20 + std::string(35, ' ') + " = l / 535 ≦ l/200 OK",
        "",
        "",
    };
    // Both sides are trimmed on the right, so differences in trailing padding do not count, while
    // the indent and the inner columns must match exactly.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(core::TrimRight(block[i]), core::TrimRight(expected[i])) << i;
    EXPECT_EQ(figureOutlines, (std::vector<int16_t>{-1}));
    ASSERT_EQ(figureLines.size(), 1u);
    // The beam's heading follows the section heading and so has number firstLine + 1. A wind
    // beam's figure starts two lines below it, not one as for the ordinary beam.
    EXPECT_EQ(figureLines[0], firstLine + 1 + 2);  // two lines below the beam's heading
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WindBeams, WidthDirectionStrengthsGetTheirOwnLineAndPerAxisTexts) {
    calc::WindBeamBlock w = Passing();
    // The second strength switches the texts to one per axis. 600 is printed as Fby = 1800, and Fs
    // comes from the width-direction value, 50 × 3 = 150.
    w.BaseBending = {740, 600};
    w.BaseShear = {60, 50};
    // The report prints these allowable values as the block holds them and does not derive them
    // from the printed factor; 1.50×2220/3 would be 1110 and not 1480.
    w.AllowableBending[1] = {1480, 1200};
    w.AllowableShear[1] = {120, 100};
    calc::driver().CaseStressFactors = {1, 1, 1.5f, 1, 1, 1, 1, 1};
    AddWindBeam(2, 1, 2, 5, w);
    const Lines all = Run();
    EXPECT_TRUE(Contains(all, "階、位置： 2階梁   X2通りY1 - Y5"));
    EXPECT_TRUE(Contains(all, kPad30 + "Fbx= 2220 (N/cm~A2~B)        Fby= 1800 (N/cm~A2~B)"));
    EXPECT_TRUE(Contains(all, kPad30 + "Fs = 150 (N/cm~A2~B)         Eb  = 700000 (N/cm~A2~B)"));
    EXPECT_TRUE(Contains(all,
                         "  短期      fbx=1.50×Fbx／3=1480    fby=1.50×Fby／3=1200    "
                         "fs=1.5×Fs／3=100 (N/cm~A2~B)"));
    EXPECT_TRUE(Contains(all, "Mmax / (fbx×Zx) + Ms / (fby×Zy)   = 0.05"));
}

TEST_F(WindBeams, FailuresLogOneMessageStrengthFirst) {
    struct Case {
        float bending, shear, deflection, spanRatio;
        std::string message;
    };
    const std::string prefix = "    Error!    2階梁    Y3通り    X1 -    X4";
    // The first case fails in strength and in deflection but logs the strength alone. The next
    // ones fail by one value each: shear over 1, deflection over 2 cm, and span ratio under 200.
    const std::vector<Case> cases = {
        {1.2f, 0.1f, 3, 100, prefix + " の横架材の耐力が不足しています。(耐風梁)"},
        {0.5f, 1.01f, 0.5f, 700, prefix + " の横架材の耐力が不足しています。(耐風梁)"},
        {0.5f, 0.1f, 2.5f, 700, prefix + " の横架材のたわみ量が大きすぎます。(耐風梁)"},
        {0.5f, 0.1f, 0.5f, 150, prefix + " の横架材のたわみ量が大きすぎます。(耐風梁)"},
        // A beam that does not deflect at all is within its limits.
        {0.5f, 0.1f, 0, 1e30f, ""},
    };
    for (const Case& c : cases) {
        Again();
        calc::WindBeamBlock w = Passing();
        w.BendingRatios[1] = c.bending, w.ShearRatios[1] = c.shear;
        w.Deflections[1] = c.deflection, w.SpanDeflectionRatios[1] = c.spanRatio;
        AddWindBeam(1, 3, 4, 3, w);
        const Lines all = Run();
        EXPECT_EQ(Messages(), c.message.empty() ? Lines{} : Lines{c.message})
            << c.bending << " " << c.deflection;
        if (c.deflection == 0) {
            EXPECT_TRUE(Contains(
                all,
                std::string(20, ' ') + "δ = (5×ωw×L~A4~B) / (384×Eb×Iy)   = 0.00 (cm) ≦ 2.00 OK"));
        }
    }
}

TEST_F(WindBeams, ObliqueBeamsArePassedOverAndOnlyWindBeamsAreDesigned) {
    AddWindBeam(1, 1, 3, 3);  // oblique
    AddWindBeam(1, 3, 4, 3);
    calc::WindBeamBlock failing = Passing();
    failing.BendingRatios[1] = 2;
    AddWindBeam(5, 1, 5, 4, failing);
    // The third beam would log a strength failure if it were designed, so the empty message list
    // at the end also shows that it was passed over.
    core::plan().BeamTable[2][2].WindBeam = 0;  // no longer a wind-resisting beam
    const Lines all = Run();
    // The oblique beam is designed all the same, since its direction is known after the design; it
    // is left out at printing.
    EXPECT_EQ(windDesigned, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(Starting(all, "階、位置"), (Lines{"階、位置： 2階梁   Y3通りX1 - X4"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WindBeams, OnlyObliqueWindBeamsLeaveTheSectionOut) {
    AddWindBeam(1, 1, 3, 3);
    EXPECT_FALSE(report::AnyWindBeamToPrint());
    EXPECT_TRUE(Run().empty());
    // A straight beam would count, but its level is now marked as unused, which alone is enough
    // for the answer no.
    core::plan().LevelUsed[2] = 0;
    AddWindBeam(1, 3, 4, 3);
    EXPECT_FALSE(report::AnyWindBeamToPrint());
}

TEST_F(WindBeams, TheDesignsObliqueVerdictIsFollowed) {
    // Calls the real design in place of the prepared blocks, so the direction that keeps the
    // oblique beam out is the one the design itself finds.
    report::beamCheckHooks().DesignWindBeam = [this](calc::WindBeamBlock& w, int16_t level,
                                                     int16_t index) {
        windDesigned.push_back(index);
        calc::DesignWindBeam(w, level, index);
    };
    // The real design takes its strengths from this table; the Fb = 2220 expected at the end shows
    // that they reach the printed block.
    core::general().TimberStrengthTable[1].Strengths = {0, 0, 2220, 180, 0, 700000, 0, 0, 0};
    AddWindBeam(1, 1, 3, 3);
    AddWindBeam(1, 3, 4, 3);
    const Lines all = Run();
    EXPECT_EQ(windDesigned, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(Starting(all, "階、位置"), (Lines{"階、位置： 2階梁   Y3通りX1 - X4"}));
    EXPECT_TRUE(Contains(all, kPad30 + "Fb = 2220 (N/cm~A2~B)"));
}

TEST_F(WindBeams, APrinterRunDrawsTheFigureOverTheBlock) {
    TickItems({32});
    AddWindBeam(1, 3, 4, 3);
    calc::WindBeamBlock w = Passing();
    // The width-direction strength adds one text line to the second block, so its figure has to
    // reach back 22 lines where the first one needs 21.
    w.BaseBending = {740, 600};
    AddWindBeam(1, 5, 4, 5, w);
    StartPrinter();
    report::BeamDesignReport(parts);
    eng::FlushReportBlock();
    const Lines printed = PrintedTexts();
    EXPECT_EQ(Starting(printed, "<figure"), (Lines{"<figure 21>", "<figure 22>"}));
    EXPECT_TRUE(figureLines.empty());
}

// ---- load lines beside the figure

class BeamLoadLines : public BeamBlocks {
  protected:
    static Lines Collected() {
        const auto& e = eng::lineEngine();
        // The count and not the list's size says how many entries are in use, so the copy stops
        // there.
        return Lines(e.FigureTextList.begin(), e.FigureTextList.begin() + e.FigureTextCount);
    }
    // Source s, both sides, case c: unit loads (N/cm2) and the widths (cm); side loads and the
    // line load follow from them.
    static void Source(int s, int c, float unit0, float unit1, float width0, float width1) {
        auto& b = Block();
        b.FloorUnitLoads[calc::PlaneSideCase(s, 0, c)] = unit0;
        b.FloorUnitLoads[calc::PlaneSideCase(s, 1, c)] = unit1;
        b.TributaryWidths[calc::PlaneSide(s, 0)] = width0;
        b.TributaryWidths[calc::PlaneSide(s, 1)] = width1;
        // The products are kept consistent with the unit loads and widths, because the load lines
        // print the factors as well as the result.
        b.FloorSideLoads[calc::PlaneSideCase(s, 0, c)] = unit0 * width0;
        b.FloorSideLoads[calc::PlaneSideCase(s, 1, c)] = unit1 * width1;
        b.FloorLoads[calc::PlaneCase(s, c)] = unit0 * width0 + unit1 * width1;
    }
    static void Snow(int s, float unit0, float unit1) {
        auto& b = Block();
        b.SnowUnitLoads[calc::PlaneSide(s, 0)] = unit0;
        b.SnowUnitLoads[calc::PlaneSide(s, 1)] = unit1;
        // Takes the widths from the block, so Source has to be called first for the same source
        // when snow loads are wanted.
        b.SnowSideLoads[calc::PlaneSide(s, 0)] = unit0 * b.TributaryWidths[calc::PlaneSide(s, 0)];
        b.SnowSideLoads[calc::PlaneSide(s, 1)] = unit1 * b.TributaryWidths[calc::PlaneSide(s, 1)];
        b.FloorSnowLoads[static_cast<std::size_t>(s)] =
            b.SnowSideLoads[calc::PlaneSide(s, 0)] + b.SnowSideLoads[calc::PlaneSide(s, 1)];
    }
    static Lines Write() {
        // The figure text gathers across calls and has to be emptied before each writing. The
        // return value of 1 is expected even when no line is written.
        eng::ClearFigureText();
        EXPECT_EQ(report::WriteBeamLoadLines(), 1);
        return Collected();
    }
};

TEST_F(BeamLoadLines, OneSourceHasNoLetterAndTheOtherWritesNothing) {
    // 0.01 N/cm² is 100 N/m², and the widths add up to 136.5 cm, so 100×1.365 gives 136.5 N/m,
    // shown as 137. Snow gives 60×1.365 = 81.9, shown as 82.
    Source(1, 0, 0.01f, 0.01f, 45.5f, 91);
    Snow(1, 0.006f, 0.006f);
    EXPECT_EQ(Write(), (Lines{kPad30 + "ω  =  100×1.365 = 137 (N/m) → 1.37 (N/cm)(鉛直)",
                              kPad30 + "ω  =   60×1.365 =  82 (N/m) → 0.82 (N/cm)(積雪)"}));
}

TEST_F(BeamLoadLines, UnequalSidesGiveATermPerLoadedSide) {
    // The unit loads differ, so each side has its own term: 600×0.910 + 300×0.455 = 682.5, shown
    // as 683. The second source has load on one side and therefore one term. With two loaded
    // sources the letters a and b tell them apart.
    Source(0, 0, 0.06f, 0.03f, 91, 45.5f);
    Source(1, 0, 0.01f, 0, 91, 0);
    EXPECT_EQ(Write(),
              (Lines{kPad30 + "ωa =  600×0.910 ＋ 300×0.455 = 683 (N/m) → 6.83 (N/cm)(鉛直)",
                     kPad30 + "ωa =  =   0 (N/m) → 0.00 (N/cm)(積雪)",
                     kPad30 + "ωb =  100×0.910 =  91 (N/m) → 0.91 (N/cm)(鉛直)",
                     kPad30 + "ωb =  =   0 (N/m) → 0.00 (N/cm)(積雪)"}));
}

TEST_F(BeamLoadLines, TheDeflectionPatternAddsALinePerSource) {
    Source(0, 0, 0.06f, 0.06f, 91, 91);
    Source(0, 1, 0.04f, 0.04f, 91, 91);
    EXPECT_EQ(Write().size(), 2u);
    // The values of case 1 are already in the block, but they are printed just when this flag is
    // set. The new line, 400×1.820 = 728, goes between the vertical line and the snow line.
    Block().FloorSideFlags = 1;
    EXPECT_EQ(Write(), (Lines{kPad30 + "ω  =  600×1.820 =1092 (N/m) → 10.92 (N/cm)(鉛直)",
                              kPad30 + "ω  =  400×1.820 = 728 (N/m) → 7.28 (N/cm)(鉛直たわみ)",
                              kPad30 + "ω  =  =   0 (N/m) → 0.00 (N/cm)(積雪)"}));
}

TEST_F(BeamLoadLines, ASourceWithoutVerticalLoadIsLeftOutEvenWithSnow) {
    // Snow unit loads are given but no vertical load, and it is the vertical load that decides
    // whether a source is written at all.
    Snow(0, 0.006f, 0.006f);
    EXPECT_TRUE(Write().empty());
}

}  // namespace
