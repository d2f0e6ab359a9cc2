// Section 3.7 of the report and the storey drift table it shares with the secondary design:
// when the section is written, the allowed drift per mode and storey, the rows with their
// separators, and the messages of failed groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "report/chapter3.h"
#include "report/chapter3_drift.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"
#include "report/report_run.h"
#include "report/tests/chapter3_fixture.h"

namespace {

namespace eng = report::engine;
using Lines = std::vector<std::string>;

class Drift : public ChapterThreeFixture {
  protected:
    void SetUp() override {
        ChapterThreeFixture::SetUp();
        calc::DimensionLineTables();
        calc::DimensionHorizontalTables();
        core::ClearCalcMessages();
        auto& g = core::general();
        g.Routes.AllowableStressRoute = 1;
        g.DriftAngleCheck = 1;
        g.SeismicGrade = 1;
        g.AllowableDriftDenominators = {200, 120};
        core::plan().GridCount = {3, 3};
        report::diagramProgramHooks().CloseDiagramPage = [] {};
    }
    // A wall line of storey s, loading direction d and sense with Di, Qi (N/m, N) and hi (m):
    // δ = Qi / Di, γ = hi / δ in both modes.
    static void Line(int16_t s, int d, int16_t line, int sense, float di, float qi, float height) {
        auto& l = calc::loads();
        auto& h = calc::horizontal();
        l.PointLoadTable(s, d, line).HasWalls = -1;
        l.DriftStoreyHeights[s] = height;
        h.LineStiffnessDi(s, 1 - d, 1 - d, line, 1, sense) = di;
        h.LineShearForces(s, d, line, 1, sense) = qi;
        const float drift = qi / di;
        l.LineDrifts(s, d, line, 1, sense) = drift;
        for (int v = 0; v <= 1; ++v)
            l.LineInverseDriftAngles(v, s, d, line, 1, sense) = height / drift;
    }
};

TEST_F(Drift, AllowedDriftPerModeAndStorey) {
    struct Case {
        int16_t structureKind, storey, mode, n;
    };
    for (const Case& c : {Case{1, 1, 0, 150}, Case{2, 1, 0, 150}, Case{1, 1, 1, 120},
                          Case{2, 1, 1, 200}, Case{2, 2, 1, 120}, Case{3, 1, 1, 200}}) {
        core::plan().StructureKind = c.structureKind;
        EXPECT_EQ(report::AllowedDriftDenominator(c.storey, c.mode), c.n)
            << c.structureKind << " " << c.storey << " " << c.mode;
    }
}

TEST_F(Drift, SectionIsWrittenOnlyWithTheCheckAndHoldsTheTableOnlyOnTheAllowableStressRoute) {
    Line(1, 0, 1, 0, 2000000, 20000, 2.9f);
    auto& g = core::general();
    g.DriftAngleCheck = 0;
    EXPECT_TRUE(FileOutput([] { report::WriteOtherChecks(); }).empty());

    g.DriftAngleCheck = 1;
    g.Routes.AllowableStressRoute = 0;
    EXPECT_EQ(FileOutput([] { report::WriteOtherChecks(); }), (Lines{"", "3.7. その他", ""}));

    g.Routes.AllowableStressRoute = 1;
    const Lines out = FileOutput([] { report::WriteOtherChecks(); });
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[3], "3.7.1. 層間変形角（令１０９条の２の２）");
}

TEST_F(Drift, RowsSeparatorsAndTheCheckAgainstN) {
    core::plan().StoreyCount = 2;
    // Storey 2: X on lines Y1 and Y3, Y on X2 with γ exactly n; storey 1: Y on X2. A line
    // with walls is listed in both senses.
    Line(2, 0, 1, 0, 2000000, 20000, 2.9f);  // δ 1 cm, γ 290
    Line(2, 0, 3, 0, 1000000, 20000, 2.9f);  // δ 2 cm, γ 145 < 150
    Line(2, 0, 1, 1, 2000000, 20000, 2.9f);
    Line(2, 0, 3, 1, 2000000, 20000, 2.9f);
    Line(2, 1, 2, 0, 1000000, 20000, 3.0f);  // δ 2 cm
    Line(2, 1, 2, 1, 2000000, 20000, 2.9f);
    for (int v = 0; v <= 1; ++v)
        calc::loads().LineInverseDriftAngles(v, 2, 1, 2, 1, 0) = 150;  // γ = n
    Line(1, 1, 2, 0, 4000000, 20000, 3.0f);                            // δ 0.5 cm, γ 600
    Line(1, 1, 2, 1, 4000000, 20000, 3.0f);
    calc::loads().DriftStoreyHeights[2] = 2.9f;
    const Lines out = FileOutput([] { report::WriteStoreyDrift("3.7.1.", 0); });
    const int top = IndexOf(out, "┌─┬");
    ASSERT_GE(top, 0);
    const Lines table(out.begin() + top + 4, out.end());
    const Lines expected = {
        "│２│   2.900│Ｘ→│Y1    │    2000.000│      20.000│        1.00│       290.0│ ≧ 150 OK",
        "│  │        │    ├───┼──────┼──────┼──────┼──────┤",
        "│  │        │    │Y3    │    1000.000│      20.000│        2.00│       145.0│ ＜ 150 ~RNG "
        "!!!!!~S",
        "│  │        ├──┼───┼──────┼──────┼──────┼──────┤",
        "│  │        │Ｘ←│Y1    │    2000.000│      20.000│        1.00│       290.0│ ≧ 150 OK",
        "│  │        │    ├───┼──────┼──────┼──────┼──────┤",
        "│  │        │    │Y3    │    2000.000│      20.000│        1.00│       290.0│ ≧ 150 OK",
        "│  │        ├──┼───┼──────┼──────┼──────┼──────┤",
        "│  │        │Ｙ↑│X2    │    1000.000│      20.000│        2.00│       150.0│ ≧ 150 OK",
        "│  │        ├──┼───┼──────┼──────┼──────┼──────┤",
        "│  │        │Ｙ↓│X2    │    2000.000│      20.000│        1.00│       290.0│ ≧ 150 OK",
        "├─┼────┼──┼───┼──────┼──────┼──────┼──────┤",
        "│１│   3.000│Ｙ↑│X2    │    4000.000│      20.000│        0.50│       600.0│ ≧ 150 OK",
        "│  │        ├──┼───┼──────┼──────┼──────┼──────┤",
        "│  │        │Ｙ↓│X2    │    4000.000│      20.000│        0.50│       600.0│ ≧ 150 OK",
        "└─┴────┴──┴───┴──────┴──────┴──────┴──────┘",
    };
    EXPECT_EQ(table, expected);
    EXPECT_EQ(MessageLines(), (Lines{"    Error!    ２階Ｘ方向(→)の層間変形角が大きすぎます。"}));
    EXPECT_GE(IndexOf(out, "    δi  = Qi / Di"), 0);
    EXPECT_EQ(IndexOf(out, "（令１０９条の２の２）"), 0);
}

TEST_F(Drift, SecondaryDesignUsesTheGeneralItemsAndMarksItsMessages) {
    core::plan().StoreyCount = 1;
    core::general().SeismicGrade = 2;
    Line(1, 0, 1, 0, 1000000, 20000, 2.9f);  // γ 145: fails 1/150, passes 1/120
    Line(1, 0, 1, 1, 1000000, 30000, 3.0f);  // γ 100: fails both
    // The calculation layer reaches the table through the service the report installs.
    const Lines out = FileOutput([] { eng::storeyDriftHooks().WriteSecondaryDesign("3.8.2.", 1); });
    EXPECT_EQ(out[0], "3.8.2. 層間変形角");
    EXPECT_GE(IndexOf(out, "    δi  = (Qi / 1.25) / Di   [耐震等級２]"), 0);
    EXPECT_GE(IndexOf(out, "│       145.0│ ≧ 120 OK"), 0);
    EXPECT_GE(IndexOf(out, "│       100.0│ ＜ 120 ~RNG !!!!!~S"), 0);
    EXPECT_EQ(MessageLines(),
              (Lines{"    Error!    １階Ｘ方向(←)の層間変形角が大きすぎます。（２次設計）"}));

    core::ClearCalcMessages();
    FileOutput([] { report::WriteSecondaryDesign("3.7.1.", 0); });
    EXPECT_EQ(MessageLines(), (Lines{"    Error!    １階Ｘ方向(→)の層間変形角が大きすぎます。",
                                     "    Error!    １階Ｘ方向(←)の層間変形角が大きすぎます。"}));
}

TEST_F(Drift, PrintedReportWritesTheSectionOnlyWithItsItem) {
    Line(1, 0, 1, 0, 1000000, 30000, 3.0f);
    StartPrinter();
    report::WriteOtherChecks();
    eng::FlushReportBlock();
    EXPECT_FALSE(Contains(PrintedTexts(), "その他"));
    TickItems({41});
    report::WriteOtherChecks();
    eng::FlushReportBlock();
    EXPECT_TRUE(Contains(PrintedTexts(), "層間変形角"));
    // No message on paper.
    EXPECT_TRUE(MessageLines().empty());
}

}  // namespace
