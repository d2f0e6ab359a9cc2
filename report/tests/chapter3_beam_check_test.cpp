// The stress part of a beam block: the simple check block and the detailed load-case table,
// on beams put into the beam block by hand (texts) or analysed from a few loads (sums).
#include "report/chapter3_beam_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/members/beam_analysis.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_check.h"
#include "calc/members/beam_loads.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "plan_geometry/grid_positions.h"
#include "report/chapter3.h"
#include "report_engine/line_engine.h"
#include "report/tests/chapter3_fixture.h"

namespace {

namespace kind = calc::beam_load_kind;
using report::BeamCheckCaseFlags;
using report::BeamEndNgFlags;

constexpr BeamCheckCaseFlags kCasesZeroToFive = {-1, -1, -1, -1, -1, -1, 0};
const std::string kNg = "~RNG !!!!!~S";

// A printer that only takes whole sizes (rounded down) of at least 6 points.
class SnappingSurface : public platform::RecordingSurface {
  public:
    using RecordingSurface::RecordingSurface;
    void SetFont(const platform::Font& font) override {
        platform::Font f = font;
        f.size = std::max(6.0f, std::floor(f.size));
        RecordingSurface::SetFont(f);
    }
};

class BeamCheckText : public ChapterThreeFixture {
  protected:
    void SetUp() override {
        ChapterThreeFixture::SetUp();
        auto& plan = core::plan();
        for (int d = 0; d <= 1; ++d)
            for (int j = 1; j <= plan.MaxGrid; ++j) plan.GridSpacingTable(d, j) = 91000;
        geometry::BuildGridPositions();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 1;
        g.DeflectionIncreaseFactor = 2;
        calc::ResetCurrentBeamBlock();
        SnowArea(false);
        report::chapterThreeUnits().UnitTextNPerCm2 = " (N/cm~A2~B)";
        report::engine::ClearFigureText();
    }

    static void SnowArea(bool heavy) {
        core::general().HeavySnowArea = heavy ? -1 : 0;
        auto& l = calc::loads();
        l.SnowFactorFull = 1;
        l.SnowFactorLongTerm = heavy ? 0.7f : 0.0f;
        l.SnowFactorShortTerm = heavy ? 0.35f : 0.0f;
        l.SnowFactorSeismic = l.SnowFactorShortTerm;
        auto& b = calc::currentBeamBlock();
        if (heavy)
            b.LoadCaseLabels = {"  中長期  ", "  風圧時  ", "  地震時  ",
                                "  短期    ", "  長期    ", "  積雪時  "};
        else
            b.LoadCaseLabels = {"  長期    ", "  風圧時  ", "  地震時  ",
                                "  短期    ", "",           "  積雪時  "};
    }

    // A beam along Y line 2 of level 1 from X line `from` to `to`, no loads, a plain section,
    // allowable stresses 1000 / 100 N/cm2 in every case.
    static calc::CurrentBeamBlock& Beam(int16_t from, int16_t to, int16_t beamKind = 1) {
        auto& b = calc::currentBeamBlock();
        b.Level = 1;
        b.StartX = from, b.EndX = to, b.StartY = 2, b.EndY = 2;
        b.BeamKind = beamKind;
        calc::SetBeamAxis();
        calc::ClearBeamLoadList();
        b.Span = calc::BeamDistance(from, to);
        b.InteriorFrom = static_cast<int16_t>(from + 1);
        b.InteriorTo = static_cast<int16_t>(to - 1);
        b.YoungsModulus = b.EffectiveYoungsModulus = 900000;
        b.YoungsModulusFactor = 1;
        b.SectionI = 12000, b.SectionZ = 1000, b.SectionAe = 100;
        b.SizeFactor = 1;
        b.ShearShapeFactor = 1.5f;
        b.ShearStressFactor = 1;
        for (auto& pair : b.StressFactors) pair = {1, 1};
        b.AllowableBending.fill(1000);
        b.AllowableShear.fill(100);
        b.DeflectionLimits.fill(2);
        b.DeflectionRatioLimits.fill(300);
        b.SpanDeflectionRatios.fill(400);
        return b;
    }

    static calc::BeamLoadItem& Load(int16_t loadKind, int16_t position, float vertical) {
        calc::ComponentValues v{};
        v[0] = vertical;
        v[18] = vertical;
        calc::AddBeamLoadItem(loadKind, position, position, v);
        auto& b = calc::currentBeamBlock();
        return b.BeamLoadList[b.BeamLoadCount - 1];
    }

    static std::vector<std::string> Lines() {
        const auto& e = report::engine::lineEngine();
        return {e.FigureTextList.begin(), e.FigureTextList.begin() + e.FigureTextCount};
    }
    static int16_t Block(BeamEndNgFlags& ends, const BeamCheckCaseFlags& flags = kCasesZeroToFive) {
        return report::BeamStressCheckBlock(flags, ends);
    }
    static int16_t Block() {
        BeamEndNgFlags ends{};
        return Block(ends);
    }
    static int16_t Table(const std::vector<int16_t>& positions, int16_t mLoads = 0) {
        BeamEndNgFlags ends{};
        return report::BeamLoadCaseTable(positions, kCasesZeroToFive, mLoads, ends);
    }
    static std::vector<int16_t> Flags(std::initializer_list<int16_t> positions) {
        std::vector<int16_t> flags(static_cast<std::size_t>(core::plan().MaxGrid) + 1, 0);
        for (int16_t p : positions) flags[static_cast<std::size_t>(p)] = -1;
        return flags;
    }
    static std::vector<std::string> StartingWith(const std::vector<std::string>& lines,
                                                 const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    static int Bytes(const std::string& text) {
        return static_cast<int>(core::Utf8ToCp932(text).size());
    }
    // The labels of the load cases the table prints without beam-chain loads.
    static const std::vector<std::string>& TableCaseLabels() {
        static const std::vector<std::string> labels = {
            "( 鉛直  )", "( 積雪  )", "(水平w→)", "(直交w→)", "(水平w←)",
            "(直交w←)",  "(水平e→)",  "(直交e→)", "(水平e←)", "(直交e←)"};
        return labels;
    }
    // The table's load rows of the case labelled `label`: they begin "   ω" or "    P", the
    // total rows (seven blanks) come later.
    static std::vector<std::string> LoadRowsOf(const std::vector<std::string>& lines,
                                               const std::string& label) {
        std::vector<std::string> rows;
        for (const auto& l : lines) {
            const std::string bytes = core::Utf8ToCp932(l);
            if (bytes.size() >= 16 && bytes.compare(0, 7, "       ") != 0 &&
                core::Cp932ToUtf8(bytes.substr(7, 9)) == label)
                rows.push_back(l);
        }
        return rows;
    }
    // Bytes first..first+width-1 (from 1) of a line as a number.
    static double Field(const std::string& line, int first, int width) {
        return core::ParseNumberOf(Cell(line, first, width));
    }
};

// ---- the simple block

TEST_F(BeamCheckText, CasesOfTheBlockBySnowArea) {
    struct Case {
        bool heavy;
        std::vector<std::string> headings;
        std::string creepAfter;  // the heading of the case whose lines hold δ'
    };
    const Case cases[] = {
        {false, {"  長期    ", "  短期    ", "  積雪時  "}, "  長期    "},
        {true, {"  中長期  ", "  短期    ", "  長期    ", "  積雪時  "}, "  長期    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heavy);
        report::engine::ClearFigureText();
        auto& b = Beam(1, 5);
        SnowArea(c.heavy);
        b.FloorSideFlags = 1;
        Block();
        const auto lines = Lines();
        std::vector<std::string> headings;
        std::string lastHeading, creepHeading;
        for (const auto& l : lines) {
            if (l.find(" fb = ") != std::string::npos) {
                lastHeading = l.substr(0, l.find(" fb = "));
                headings.push_back(lastHeading);
            }
            if (l.rfind("     δ'×2.0", 0) == 0) creepHeading = lastHeading;
        }
        EXPECT_EQ(headings, c.headings);
        EXPECT_EQ(creepHeading, c.creepAfter);
        EXPECT_EQ(StartingWith(lines, "     δ'×2.0").size(), 1u);
    }
}

TEST_F(BeamCheckText, FactorsShownInTheCaseHeading) {
    struct Case {
        float a, b, shearFactor;
        std::string expected;
    };
    const Case cases[] = {
        {1.00005f, 1, 1, "fb = Fb／3 = 1000, fs = Fs／3 = 100 (N/cm~A2~B)"},
        {1.1f, 1, 1, "fb = 1.1×Fb／3 = 1000, fs = 1.1×Fs／3 = 100 (N/cm~A2~B)"},
        {1.1f, 2, 1, "fb = 1.1×2.0×Fb／3 = 1000, fs = 1.1×2.0×Fs／3 = 100 (N/cm~A2~B)"},
        {1, 1, 0.8f, "fb = Fb／3 = 1000, fs = Fs／3×80% = 100 (N/cm~A2~B)"},
        {1, 1, 1.00005f, "fb = Fb／3 = 1000, fs = Fs／3 = 100 (N/cm~A2~B)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        report::engine::ClearFigureText();
        auto& b = Beam(1, 5);
        b.StressFactors[0] = {c.a, c.b};
        b.ShearStressFactor = c.shearFactor;
        Block();
        EXPECT_EQ(Lines().front(), "  長期     " + c.expected);
    }
}

TEST_F(BeamCheckText, LoadRowsSkipEmptyCasesAndLabelPointsByDistance) {
    auto& b = Beam(1, 14);
    auto& w = Load(kind::kAddedUniform, 1, 2);
    w.CaseLoads = {2, 2, 2, 2, 2, 2, 2};
    w.CaseMoments[0] = 123456;
    auto& p3 = Load(kind::kPoint, 4, 1000);
    p3.CaseLoads = {1000, 1000, 1000, 1000, 1000, 0.0001f, 1000};
    p3.CaseReactionsStart[0] = 750;
    auto& p12 = Load(kind::kPoint, 13, 500);
    p12.CaseLoads = {500, 500, 500, 500, 500, 500, 500};
    b.DesignMoments[0] = 234567;
    Block();
    const auto lines = Lines();
    const int first =
        IndexOf(lines, "      荷重(N)(N/cm)   Mmax(N･cm)     QL(N)     QR(N)    δ(cm)");
    ASSERT_GE(first, 0);
    EXPECT_EQ(lines[first + 1], "     ω0 " + core::FormatIntRight(2, 10) +
                                    core::FormatIntRight(123456, 13) + core::FormatIntRight(0, 10) +
                                    core::FormatIntRight(0, 10) + core::FormatRight3(0, 10));
    EXPECT_EQ(lines[first + 2].substr(0, 19), "      P3 " + core::FormatIntRight(1000, 10));
    EXPECT_EQ(lines[first + 3].substr(0, 20), "      P12 " + core::FormatIntRight(500, 10));
    EXPECT_EQ(lines[first + 4], "    Total          " + core::FormatIntRight(234567, 13) +
                                    core::FormatIntRight(0, 10) + core::FormatIntRight(0, 10) +
                                    core::FormatRight3(0, 10));
    EXPECT_EQ(lines[first + 5], "");
    EXPECT_EQ(lines[first + 6], "");
    // The snow case leaves out the point load whose value there is only 0.0001.
    const int snow = IndexOf(lines, "  積雪時  ");
    ASSERT_GT(snow, first);
    EXPECT_EQ(lines[static_cast<std::size_t>(snow) + 2].rfind("     ω0 ", 0), 0u);
    EXPECT_EQ(lines[static_cast<std::size_t>(snow) + 3].substr(0, 10), "      P12 ");
}

TEST_F(BeamCheckText, ChecksJudgeLimitsInclusivelyAndOnlyStrengthCounts) {
    struct Case {
        const char* name;
        float bending, deflection, spanRatio;
        int16_t result;
        std::string deflectionLine, ratioLine;
    };
    const Case cases[] = {
        {"at the limits", 1.0f, 2.0f, 300, 0, "     δ                  = 2.000 (cm) ≦ 2.00 OK",
         "                         = l/300 ≦ l/300 OK"},
        {"deflection over", 0.5f, 2.01f, 299, 0,
         "     δ                  = 2.010 (cm) ＞ 2.00  " + kNg,
         "                         = l/299 ＞ l/300  " + kNg},
        {"bending over", 1.01f, 1.0f, 600, 1, "     δ                  = 1.000 (cm) ≦ 2.00 OK",
         "                         = l/600 ≦ l/300 OK"},
        // An upward deflection keeps its sign and is checked by its size.
        {"upward, within", 0.5f, -1.0f, 600, 0, "     δ                  = -1.000 (cm) ≦ 2.00 OK",
         "                         = l/600 ≦ l/300 OK"},
        {"upward, over", 0.5f, -2.01f, 299, 0,
         "     δ                  = -2.010 (cm) ＞ 2.00  " + kNg,
         "                         = l/299 ＞ l/300  " + kNg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report::engine::ClearFigureText();
        auto& b = Beam(1, 5);
        b.BendingRatios[0] = c.bending;
        b.DesignDeflections[0] = c.deflection;
        b.SpanDeflectionRatios[0] = c.spanRatio;
        EXPECT_EQ(Block(), c.result);
        const auto lines = Lines();
        const int bending = IndexOf(lines, "     Mmax/(Z×fb×Cf)    = ");
        ASSERT_GE(bending, 0);
        EXPECT_EQ(lines[bending], "     Mmax/(Z×fb×Cf)    = 0/(1000.0×1000×1.0) = " +
                                      core::FormatFixedDecimals(c.bending, 2) +
                                      report::engine::RatioCheckText(c.bending));
        EXPECT_EQ(lines[bending + 1],
                  "     (α×Qmax)/(Ae×fs) = (1.50×0.0)/(100.0×100) = 0.00 ≦ 1.0 OK");
        EXPECT_EQ(lines[bending + 2], c.deflectionLine);
        EXPECT_EQ(lines[bending + 3], c.ratioLine);
        EXPECT_EQ(lines[bending + 4], "");
    }
}

TEST_F(BeamCheckText, EndShearOnlyForHardwareWithAShearCheck) {
    for (int16_t route : {1, 0}) {
        SCOPED_TRACE(route);
        report::engine::ClearFigureText();
        core::general().Routes.AllowableStressRoute = route;
        auto& b = Beam(1, 5);
        b.EndJoints[0].HardwareCode = 2;
        b.EndJoints[0].ShearChecked = -1;
        b.EndJoints[0].ShearCapacity = 5000;
        b.EndJoints[1].HardwareCode = 3;  // no shear check at this end
        b.EndJoints[1].ShearCapacity = 5000;
        b.CapacityFactors[0] = {1.1f, 1};
        b.JointShearCapacities[0] = {5500, 5500};
        b.JointShearCapacities[3] = {5000, 5000};
        b.JointShearRatios[0] = {1.2f, 2.0f};
        b.DesignShearStart[0] = 6600;
        BeamEndNgFlags ends{};
        EXPECT_EQ(Block(ends), 0);  // end shears do not enter the strength verdict
        const auto lines = Lines();
        if (route == 0) {
            EXPECT_EQ(IndexOf(lines, "Qa"), -1);
            EXPECT_EQ(ends, (BeamEndNgFlags{0, 0}));
            continue;
        }
        EXPECT_EQ(lines[1], "           QaL = 1.1／1×sQaL = 5.500 (kN)");
        const int shortTerm = IndexOf(lines, "  短期    ");
        EXPECT_EQ(lines[static_cast<std::size_t>(shortTerm) + 1],
                  "           QaL = sQaL = 5.000 (kN)");
        EXPECT_EQ(lines[static_cast<std::size_t>(IndexOf(lines, "     QL / QaL"))],
                  "     QL / QaL            = 6.600 / 5.500 = 1.20 ＞ 1.0 " + kNg);
        EXPECT_EQ(IndexOf(lines, "QR / QaR"), -1);
        EXPECT_EQ(IndexOf(lines, "QaR"), -1);
        EXPECT_EQ(ends, (BeamEndNgFlags{1, 0}));
    }
}

TEST_F(BeamCheckText, ZeroLoadBeamHasEmptyTablesAndNoFailure) {
    auto& b = Beam(1, 5);
    b.SpanDeflectionRatios.fill(1e30f);  // the span over a zero deflection
    EXPECT_EQ(Block(), 0);
    const auto lines = Lines();
    EXPECT_EQ(StartingWith(lines, "    Total").size(), 3u);
    for (const auto& l : lines) EXPECT_EQ(l.find("NG"), std::string::npos) << l;
}

// ---- the load-case table

TEST_F(BeamCheckText, MomentColumnsNarrowAboveFourPositions) {
    struct Case {
        std::vector<int16_t> positions;
        int width;
    };
    const Case cases[] = {{{2, 3, 4, 5}, 11}, {{2, 3, 4, 5, 6}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        report::engine::ClearFigureText();
        Beam(1, 9);
        for (int16_t p : c.positions) Load(kind::kPoint, p, 1000);
        calc::AnalyseBeam(1, 0, 1);
        auto flags = Flags({});
        for (int16_t p : c.positions) flags[static_cast<std::size_t>(p)] = -1;
        Table(flags);
        const auto lines = Lines();
        std::string header = "              Mmax(N･cm)    ";
        for (int16_t p : c.positions)
            header += core::CenterBytes("Md" + std::to_string(p - 1), c.width);
        header += "  QL(N)     QR(N)       δ (cm)";
        EXPECT_EQ(lines[0], header);
        const int md = static_cast<int>(c.positions.size()) * c.width;
        // A load row, a total row and a combination row: label, (Mmax,) the moments, then more.
        EXPECT_EQ(Bytes(lines[1]), 16 + 9 + md + 30);
        EXPECT_EQ(Bytes(StartingWith(lines, "       ( 鉛直  )合計").at(0)), 25 + md + 30);
        EXPECT_EQ(Bytes(StartingWith(lines, "    鉛直+1.00").at(0)), 25 + md + 30);
    }
}

TEST_F(BeamCheckText, CantileverHasOneMomentColumn) {
    Beam(1, 4, 272);
    Load(kind::kPoint, 2, 1000);
    Load(kind::kPoint, 4, 500);
    calc::AnalyseBeam(1, 0, 1);
    Table(Flags({2, 4}));
    const auto lines = Lines();
    EXPECT_EQ(lines[0], "              Mmax(N･cm)    " + core::CenterBytes("Md", 11) +
                            "  QL(N)     QR(N)       δ (cm)");
    const auto& b = calc::currentBeamBlock();
    const std::string total = StartingWith(lines, "       ( 鉛直  )合計").at(0);
    EXPECT_EQ(Bytes(total), 25 + 11 + 30);
    EXPECT_NEAR(Field(total, 26, 11), b.StationMoments(0, 0), 0.5);
}

TEST_F(BeamCheckText, CombinationsBySnowAreaAndBeamChainLoads) {
    struct Case {
        bool heavy;
        int16_t mLoads;
        std::vector<std::string> labels;
    };
    const std::vector<std::string> common = {
        "鉛直+1.00積雪        ", "鉛直+F積雪+水平w→", "鉛直+F積雪+水平w←",
        "鉛直+F積雪+直交w→",     "鉛直+F積雪+直交w←", "鉛直+F積雪+水平e→",
        "鉛直+F積雪+水平e←",     "鉛直+F積雪+直交e→", "鉛直+F積雪+直交e←"};
    const auto with = [&](const std::string& first, const std::string& factor,
                          std::vector<std::string> tail) {
        std::vector<std::string> out{first};
        for (std::string l : common) {
            if (const auto at = l.find("F"); at != std::string::npos) l.replace(at, 1, factor);
            out.push_back(l);
        }
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const std::vector<std::string> mTail = {"鉛直+0.00積雪+水平m→", "鉛直+0.00積雪+水平m←",
                                            "鉛直+0.00積雪+直交m→", "鉛直+0.00積雪+直交m←"};
    const Case cases[] = {
        {false, 0, with("鉛直+0.00積雪        ", "0.00", {})},
        {true, 0, with("鉛直+0.70積雪        ", "0.35", {"鉛直+0.00積雪        "})},
        {false, -1, with("鉛直+0.00積雪        ", "0.00", mTail)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heavy << " " << c.mLoads);
        report::engine::ClearFigureText();
        Beam(1, 5);
        SnowArea(c.heavy);
        Load(kind::kPoint, 3, 1000);
        calc::AnalyseBeam(1, 0, 1);
        Table(Flags({3}), c.mLoads);
        std::vector<std::string> labels;
        for (const auto& l : StartingWith(Lines(), "    鉛直+")) {
            labels.push_back(
                core::TrimRight(core::Cp932ToUtf8(core::Utf8ToCp932(l).substr(4, 21))));
            // The beam-chain combinations have the moments only.
            const bool chain =
                l.find("m→") != std::string::npos || l.find("m←") != std::string::npos;
            EXPECT_EQ(Bytes(l), 25 + 11 + (chain ? 0 : 30)) << l;
        }
        std::vector<std::string> expected;
        for (const auto& l : c.labels) expected.push_back(core::TrimRight(l));
        EXPECT_EQ(labels, expected);
        const auto lines = Lines();
        EXPECT_EQ(IndexOf(lines, "  梁上曲げ") >= 0, c.mLoads != 0);
        EXPECT_EQ(IndexOf(lines, "(水平m→)合計") >= 0, c.mLoads != 0);
    }
}

// A wind combination that lifts the beam: its case prints the upward deflection and judges it
// by its size, though the case's other combinations bend the beam down a little (the case once
// took its largest combination from 0 and printed the small downward one as passing).
TEST_F(BeamCheckText, AnUpwardCombinationOfAShortTermCaseIsPrintedAndJudgedBySize) {
    auto& b = Beam(1, 5);
    calc::ComponentValues pull{};
    pull[2] = -25000;  // N, at mid-span: P L³ / (48 E I) = 2.326 cm up over L = 364 cm
    Load(kind::kFloor, 1, 2);
    calc::AddBeamLoadItem(kind::kPoint, 3, 3, pull);
    calc::AnalyseBeam(1, 0, 1);
    // The analysis takes the limits from the general items; these are the beam's own.
    b.DeflectionLimits.fill(2);
    b.DeflectionRatioLimits.fill(300);
    calc::ComputeBeamRatios();
    Table(Flags({3}));
    const auto lines = Lines();
    const int wind = IndexOf(lines, "  風圧時  ");
    ASSERT_GE(wind, 0);
    const int deflection = IndexOf({lines.begin() + wind, lines.end()}, "     δ ");
    ASSERT_GE(deflection, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(wind + deflection)],
              "     δ                  = -2.326 (cm) ＞ 2.00  " + kNg);
    EXPECT_EQ(lines[static_cast<std::size_t>(wind + deflection + 1)],
              "                         = l/157 ＞ l/300  " + kNg);
}

TEST_F(BeamCheckText, CheckCasesOfTheTableAndTheWallOnBeamBending) {
    auto& b = Beam(1, 5);
    SnowArea(true);
    Load(kind::kPoint, 3, 1000);
    calc::AnalyseBeam(1, 0, 1);
    b.BendingRatios.fill(0.5f);
    b.BendingRatios[7] = 1.2f;
    b.DesignShearMax[0] = 1234.56f;
    const auto positions = Flags({3});
    EXPECT_EQ(Table(positions, 0), 0);
    std::vector<std::string> headings;
    for (const auto& l : Lines())
        if (l.find(" fb = ") != std::string::npos)
            headings.push_back(l.substr(0, l.find(" fb = ")));
    EXPECT_EQ(headings, (std::vector<std::string>{"  中長期  ", "  風圧時  ", "  地震時  ",
                                                  "  長期    ", "  積雪時  "}));
    // The table's shear line: α with one decimal, Qmax without.
    EXPECT_GE(IndexOf(Lines(), "     (α×Qmax)/(Ae×fs) = (1.5×1235)/(100.0×100) = "), 0);

    report::engine::ClearFigureText();
    EXPECT_EQ(Table(positions, -1), 1);
    const auto lines = Lines();
    const int wall = IndexOf(lines, "  梁上曲げ");
    ASSERT_GE(wall, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(wall) + 1],
              "     Mmax/(Z×fb×Cf)    = " + core::FormatFixedDecimals(b.DesignMoments[7], 0) +
                  "/(1000.0×1000×1.0) = 1.20 ＞ 1.0 " + kNg);
    EXPECT_EQ(lines[static_cast<std::size_t>(wall) + 2], "");
}

// Each load case's total row adds up the per-load moments printed above it, column by column,
// on a beam analysed from three loads.
TEST_F(BeamCheckText, TotalsAreTheSumsOfThePrintedLoadMoments) {
    Beam(1, 7);
    calc::ComponentValues a{}, c{}, w{};
    a[0] = 1200, a[1] = 300, a[2] = 450, a[6] = -800, a[18] = 1200;
    c[0] = 2500, c[2] = 150, c[4] = 700, c[18] = 2500;
    w[0] = 3.5f, w[1] = 1.25f, w[3] = 0.75f, w[18] = 3.5f;
    calc::AddBeamLoadItem(kind::kPoint, 3, 3, a);
    calc::AddBeamLoadItem(kind::kPoint, 6, 6, c);
    calc::AddBeamLoadItem(kind::kFloor, 1, 7, w);
    calc::AnalyseBeam(1, 0, 1);
    Table(Flags({0, 3, 6}));
    const auto lines = Lines();
    constexpr int kColumns = 2, kWidth = 11;
    int checkedCases = 0;
    for (const auto& label : TableCaseLabels()) {
        SCOPED_TRACE(label);
        std::vector<double> sums(kColumns, 0.0);
        int rows = 0;
        for (const auto& l : LoadRowsOf(lines, label)) {
            ++rows;
            for (int k = 0; k < kColumns; ++k) sums[k] += Field(l, 26 + k * kWidth, kWidth);
        }
        const std::string total = StartingWith(lines, "       " + label + "合計").at(0);
        // Each printed moment is rounded to whole N·cm.
        for (int k = 0; k < kColumns; ++k)
            EXPECT_NEAR(Field(total, 26 + k * kWidth, kWidth), sums[k], 0.5 * (rows + 1)) << k;
        if (rows >= 2) ++checkedCases;
    }
    EXPECT_GE(checkedCases, 3);  // vertical, snow and wind rows come from more than one load
}

// Each deflection total can be added up from the printed rows and each combination from the
// printed totals: a component's total row holds the sum of its downward item deflections, its
// upward row (only where some item lifts the beam) the sum of the upward ones, and each
// combination the larger in size of its downward bound (the total rows combined) and its upward
// bound (the upward rows combined). The total rows once held the larger in size of the two sums,
// so a combination under a lifted component's total matched none of the printed numbers. The
// vertical and the crosswise wind component have loads both ways, the snow and the other wind
// components only one way; the creep column follows the same rule.
TEST_F(BeamCheckText, DeflectionTotalsAndCombinationsAddUpFromThePrintedRows) {
    struct Case {
        bool heavy, floorBeam;
    };
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heavy " << c.heavy << ", floor beam " << c.floorBeam);
        report::engine::ClearFigureText();
        auto& b = Beam(1, 5);
        SnowArea(c.heavy);
        b.FloorSideFlags = c.floorBeam ? 1 : 0;
        // Span 364 cm, E I = 1.08e10 N·cm².
        calc::ComponentValues floor{}, lift{}, push{}, pull{};
        floor[0] = floor[18] = 20, floor[1] = 8;  // N/cm: 0.423 cm down, snow 0.169
        lift[0] = lift[18] = -3000;               // N at X4: 0.195 cm up
        push[3] = 10000, push[2] = 4000;          // N at X2: 0.650 cm down
        pull[3] = -25000;                         // N at mid-span: 2.326 cm up
        calc::AddBeamLoadItem(kind::kFloor, 1, 5, floor);
        calc::AddBeamLoadItem(kind::kPoint, 4, 4, lift);
        calc::AddBeamLoadItem(kind::kPoint, 2, 2, push);
        calc::AddBeamLoadItem(kind::kPoint, 3, 3, pull);
        calc::AnalyseBeam(1, 0, 1);
        Table(Flags({2, 3, 4}));
        const auto lines = Lines();
        // Columns (from byte 1): 25 bytes of label (and Mmax), three Md columns of 11, QL and QR
        // of 10 each, δ of 10, δ' of 7.
        constexpr int kDeflection = 26 + 3 * 11 + 20, kCreep = kDeflection + 10;
        const auto rowOf = [&](const std::string& prefix) -> std::string {
            const auto rows = StartingWith(lines, prefix);
            EXPECT_LE(rows.size(), 1u) << prefix;
            return rows.empty() ? std::string() : rows[0];
        };
        struct Sums {
            double down = 0, up = 0, creepDown = 0, creepUp = 0;
        };
        std::map<std::string, Sums> printed;  // by case label, from the total and upward rows
        for (const auto& label : TableCaseLabels()) {
            SCOPED_TRACE(label);
            const bool creep = c.floorBeam && label == "( 鉛直  )";
            Sums items;
            int rows = 0;
            for (const auto& l : LoadRowsOf(lines, label)) {
                ++rows;
                const double d = Field(l, kDeflection, 10);
                (d > 0 ? items.down : items.up) += d;
                if (creep) {
                    const double dc = Field(l, kCreep, 7);
                    (dc > 0 ? items.creepDown : items.creepUp) += dc;
                }
            }
            const std::string total = rowOf("       " + label + "合計");
            const std::string upward = rowOf("       " + label + "上向合計");
            ASSERT_FALSE(total.empty());
            Sums& p = printed[label];
            p.down = Field(total, kDeflection, 10);
            // Each printed deflection is rounded to 0.001 cm.
            const double tolerance = 0.0005 * (rows + 1);
            EXPECT_NEAR(p.down, items.down, tolerance);
            EXPECT_EQ(!upward.empty(), items.up < 0);
            if (!upward.empty()) {
                p.up = Field(upward, kDeflection, 10);
                EXPECT_NEAR(p.up, items.up, tolerance);
                // The row fits the columns of its total row and holds the deflections only.
                EXPECT_EQ(Bytes(upward), Bytes(total));
                EXPECT_EQ(Cell(upward, 26, kDeflection - 26), "");
            }
            if (creep) {
                p.creepDown = Field(total, kCreep, 7);
                EXPECT_NEAR(p.creepDown, items.creepDown, tolerance);
                ASSERT_FALSE(upward.empty());
                p.creepUp = Field(upward, kCreep, 7);
                EXPECT_NEAR(p.creepUp, items.creepUp, tolerance);
            }
        }
        // Both ways where the loads are, one way elsewhere.
        EXPECT_LT(printed["( 鉛直  )"].up, -0.1);
        EXPECT_LT(printed["(直交w→)"].up, -2);
        EXPECT_GT(printed["(直交w→)"].down, 0.6);
        EXPECT_GT(printed["(水平w→)"].down, 0.2);
        EXPECT_EQ(printed["( 積雪  )"].up, 0);

        const auto largerInSize = [](double a, double d) {
            return std::fabs(d) > std::fabs(a) ? d : a;
        };
        int combinations = 0, upwardCombinations = 0, creepCombinations = 0;
        for (const auto& l : StartingWith(lines, "    鉛直+")) {
            SCOPED_TRACE(l);
            const std::string bytes = core::Utf8ToCp932(l);
            if (Bytes(l) < kDeflection + 9) continue;  // the moment-only combinations
            const double factor = core::ParseNumberOf(bytes.substr(9, 4));
            const std::string second = core::TrimRight(core::Cp932ToUtf8(bytes.substr(17, 8)));
            const Sums& v = printed["( 鉛直  )"];
            const Sums& snow = printed["( 積雪  )"];
            Sums added;
            if (!second.empty()) {
                ASSERT_EQ(second.rfind("+", 0), 0u);
                ASSERT_EQ(printed.count("(" + second.substr(1) + ")"), 1u);
                added = printed["(" + second.substr(1) + ")"];
            }
            const double down = v.down + factor * snow.down + added.down;
            const double up = v.up + factor * snow.up + added.up;
            EXPECT_NEAR(Field(l, kDeflection, 10), largerInSize(down, up), 0.002);
            if (up < 0 && std::fabs(up) > std::fabs(down)) ++upwardCombinations;
            ++combinations;
            // δ' of the long-term combination: the larger in size of the creep sums.
            if (Bytes(l) > kDeflection + 9) {
                EXPECT_NEAR(Field(l, kCreep, 7), largerInSize(v.creepDown, v.creepUp), 0.002);
                ++creepCombinations;
            }
        }
        EXPECT_EQ(combinations, c.heavy ? 11 : 10);
        EXPECT_EQ(creepCombinations, c.floorBeam ? 1 : 0);
        EXPECT_GE(upwardCombinations, 1);
    }
}

// ---- printer mode: the table's font

TEST_F(BeamCheckText, PrinterFontFitsTheHeaderOrStaysPut) {
    struct Case {
        const char* name;
        float pageWidth;
        bool snapping;
        bool smaller;
        float lastTried;  // 0: the size found must be the largest that fits
    };
    const Case cases[] = {
        {"fits", 11906, false, false, 0},
        {"narrow page", 6000, false, true, 0},
        // Nothing fits: the first size below 2 points is kept.
        {"nothing fits", 500, false, true, 1.8f},
        // A printer that takes no size below 6 points: the search ends there.
        {"snapping printer", 2000, true, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report::engine::ClearFigureText();
        if (c.snapping) {
            surface_ = std::make_unique<SnappingSurface>(c.pageWidth, 16838);
            auto& e = report::engine::lineEngine();
            e.Printer = surface_.get();
            core::app().PrintMode = 1;
            core::app().PrintRunActive = -1;
            report::engine::BeginPrinterPages();
        } else {
            StartPrinter(c.pageWidth);
        }
        auto& e = report::engine::lineEngine();
        const float reportSize = e.CurrentFontSize;
        const float engineSize = e.ReportFontSize;
        Beam(1, 9);
        for (int16_t p = 2; p <= 6; ++p) Load(kind::kPoint, p, 1000);
        calc::AnalyseBeam(1, 0, 1);
        Table(Flags({2, 3, 4, 5, 6}));
        const auto lines = Lines();
        const auto marks = StartingWith(lines, "~!");
        EXPECT_FLOAT_EQ(surface_->CurrentFont().size, reportSize);
        EXPECT_FLOAT_EQ(e.ReportFontSize, engineSize);
        if (!c.smaller) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ASSERT_EQ(marks.size(), 2u);
        EXPECT_EQ(lines[0], marks[0]);
        EXPECT_EQ(marks[1], "~!");
        std::size_t closing = 1;
        while (closing < lines.size() && lines[closing] != "~!") ++closing;
        // The small font covers the header, the rows, the totals and the ten combinations.
        EXPECT_EQ(StartingWith(std::vector<std::string>(lines.begin(),
                                                        lines.begin() + static_cast<long>(closing)),
                               "    鉛直+")
                      .size(),
                  10u);
        EXPECT_EQ(StartingWith(std::vector<std::string>(lines.begin() + static_cast<long>(closing),
                                                        lines.end()),
                               "    鉛直+")
                      .size(),
                  0u);
        const float size = static_cast<float>(core::ParseNumberOf(marks[0].substr(2)));
        if (c.lastTried > 0) {
            EXPECT_NEAR(size, c.lastTried, 0.001);
            continue;
        }
        // The largest size of the 0.3-point steps at which the header and five digits fit with
        // ten columns to spare (a byte column is 10 twips per point on the recording surface).
        const auto width = [&](float s) {
            return static_cast<float>(Bytes(lines[1]) + 5) * 10.0f * s + 10 * e.PrintCharWidth[0];
        };
        EXPECT_LE(width(size), surface_->ScaleWidth());
        EXPECT_GT(width(size + 0.3f), surface_->ScaleWidth());
    }
}

}  // namespace
