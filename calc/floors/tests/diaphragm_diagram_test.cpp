// The printed diagram page of a diaphragm load table on a recording printer: its three panels,
// their common scales, and the corrected-moment marks measured against the curve they mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/floors/diaphragm_diagram.h"
#include "calc/floors/diaphragm_force_tables.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/tests/diaphragm_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "report_engine/tests/recorded_figure.h"

namespace {

using floorstest::DiaphragmFixture;

using DrawnLine = enginetest::RecordedLine;
using DrawnText = enginetest::RecordedText;

// The panel rectangles of a page as the page lays them out.
struct PanelBox {
    // xs and xe are the ends of the panel's drawn axis, inset from left and right, and ym is its
    // height. y grows downward, so top is smaller than bottom.
    int32_t left, top, right, bottom, xs, xe, ym;
};

// A test fills the tables, calls StartPage, prints the page and compares the recorded commands
// with positions that Panel and Hs work out again from the surface and the plan. A change to the
// page layout therefore has to be repeated in those two helpers.
class DiaphragmDiagram : public DiaphragmFixture {
  protected:
    void SetUp() override {
        DiaphragmFixture::SetUp();
        core::general().BeamJointPullOut = 1;
    }
    static calc::DiaphragmTables& T() { return calc::diaphragmTables(); }

    // Storey 1 under X loading, earthquake, positive sense: diaphragm lines Y1, Y3 and Y6 with
    // spans of 1.82 and 2.73 m, Qa 12 kN and 12.3456 kN.
    static void BuildStorey(std::initializer_list<int16_t> lines = {1, 3, 6}) {
        // The tables are sized before anything is written into them. The list must be ascending
        // and not empty, because SetFrameLines takes the storey's first and last line from its two
        // ends.
        SetFrameLines(1, 1, lines);
        calc::SizeDiaphragmTables();
        auto& h = calc::horizontal();
        const float carried[] = {5200, 7800, 4100};
        const float loads[] = {1300, 2600, 1900};
        // These are the shears at the start and end of the two spans. 3900 is what the steps at Y1
        // leave, 5200 - 1300, but 4100 is an input of its own: the steps at Y3 would give -1500 +
        // 7800 - 2600 = 3700.
        const double ends[][2] = {{3900, -1500}, {4100, -6000}};
        int k = 0;
        for (int16_t line : lines) {
            h.LineShearForces(1, 0, line, 1, 0) = carried[k % 3];
            T().DiaphragmLineLoads(1, 1, line, 0, 1, 0) = loads[k % 3];
            // Spans are keyed by the line they start from, so three lines need two entries. With a
            // single line the entry is still written although no span follows, and the one-line
            // test relies on the page leaving it undrawn.
            if (k < 2) {
                T().DiaphragmEndShears(1, 1, line, 1, 0, 0) = ends[k][0];
                T().DiaphragmEndShears(1, 1, line, 1, 0, 1) = ends[k][1];
                // 12345.6 exceeds the end shears, so a capacity sets the scale of the shear panel.
                // It also needs three decimals in its label, where 12000 needs one.
                T().DiaphragmCapacity(1, 0, line) = k == 0 ? 12000.0f : 12345.6f;
            }
            ++k;
        }
        // The moments are computed last, once the end shears are in the tables.
        calc::ComputeDiaphragmMoments();
    }

    // A printer run whose print position is well below the top of its first page.
    platform::RecordingSurface& StartPage() {
        StartPrinterRun();
        // The ten lines are flushed so that the page is already in use, which gives the diagram a
        // reason to start a new one.
        for (int i = 0; i < 10; ++i) report::engine::EndReportLine("本文");
        report::engine::FlushReportBlock();
        // Dropping what was recorded so far means that a newpage command found later can only come
        // from the diagram call.
        surface_->ClearCommands();
        return *surface_;
    }

    // Panel i is one of three equal slots, shrunk by 100 units at top and bottom. With a text
    // height of 100 and a page height of 15500, slot is (15500 - 500) / 3 = 5000, so panel 0 runs
    // from 300 to 5100 with its axis at 2700, and panel 1 starts at 5300.
    static PanelBox Panel(const platform::RecordingSurface& s, int i) {
        const int32_t th = core::ToLong(s.TextHeight("WWW"));
        const int32_t slot = core::ToLong((s.ScaleHeight() - 5.0f * static_cast<float>(th)) / 3);
        PanelBox b{};
        b.left = 100;
        b.right = core::ToLong(s.ScaleWidth() - 100);
        b.top = 2 * th + i * slot + 100;
        b.bottom = 2 * th + i * slot + slot - 100;
        // The axis leaves 10% of the panel width free on the left and 5% on the right: a panel
        // from 100 to 10100 has its axis from 1100 to 9600.
        b.xs = core::ToLong(b.left + 0.1 * (b.right - b.left));
        b.xe = core::ToLong(b.right - 0.05 * (b.right - b.left));
        b.ym = (b.top + b.bottom) / 2;
        return b;
    }
    // Horizontal scale of every page: the larger plan extent across the axis.
    static float Hs(const PanelBox& b) {
        const auto& plan = core::plan();
        // Taking the larger of the two extents keeps the scale the same for both loading
        // directions, whichever lines a page shows.
        const float ext = std::max(core::GridPosition(0, plan.UsedGridExtent[0]),
                                   core::GridPosition(1, plan.UsedGridExtent[1]));
        return static_cast<float>(b.xe - b.xs) / ext;
    }
    // Lines are assigned to a panel by height alone, and both ends must lie inside it, with one
    // unit of slack for rounding. The order of drawing is kept, which the Mf test needs.
    static std::vector<DrawnLine> Within(const std::vector<DrawnLine>& lines, const PanelBox& b) {
        std::vector<DrawnLine> out;
        for (const DrawnLine& l : lines)
            if (std::min(l.y0, l.y1) >= static_cast<float>(b.top) - 1 &&
                std::max(l.y0, l.y1) <= static_cast<float>(b.bottom) + 1)
                out.push_back(l);
        return out;
    }
    static int CountTexts(const std::vector<DrawnText>& texts, const std::string& text) {
        return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                              [&](const DrawnText& t) { return t.text == text; }));
    }
};

TEST_F(DiaphragmDiagram, ThreePanelsOnAPageOfTheirOwn) {
    BuildStorey();
    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);
    // StartPage left the print position partway down a page, so the diagram must have asked for a
    // new one.
    ASSERT_FALSE(s.Commands("newpage").empty());
    const std::vector<DrawnText> texts = enginetest::RecordedTexts(s);
    const char* titles[] = {"Ｑ図", "Ｍ図", "Ｍｆ図"};
    for (int i = 0; i < 3; ++i) {
        const PanelBox b = Panel(s, i);
        SCOPED_TRACE(titles[i]);
        auto title = std::find_if(texts.begin(), texts.end(),
                                  [&](const DrawnText& t) { return t.text == titles[i]; });
        ASSERT_NE(title, texts.end());
        EXPECT_EQ(title->x, static_cast<float>(b.xs));
        EXPECT_EQ(title->y, static_cast<float>(b.top));
        // The axis of the panel.
        const std::vector<DrawnLine> lines = Within(enginetest::RecordedLines(s), b);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const DrawnLine& l) {
            return l.x0 == static_cast<float>(b.xs) && l.x1 == static_cast<float>(b.xe) &&
                   l.y0 == static_cast<float>(b.ym) && l.y1 == static_cast<float>(b.ym);
        }));
        // The line names stand on their lines and rise from the panel's foot (device pixels).
        const float th2 = s.TextHeight("WWW");
        for (int16_t line : {1, 3, 6}) {
            // The name runs upward, so its text height is its width across the line, and half of
            // it is taken off to centre the name. Positions snap to whole pixels of 2.4 units:
            // 5000 / 2.4 becomes 2083, which is 4999.2 again in page units.
            const float px = static_cast<float>(core::ToLong(
                (core::GridPosition(1, line) * Hs(b) + static_cast<float>(b.xs) - th2 / 2) / 2.4f));
            const float py = static_cast<float>(core::ToLong(static_cast<float>(b.bottom) / 2.4f));
            const std::string name = "Y" + std::to_string(line);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) {
                return t.text == name && std::fabs(t.x - px * 2.4f) < 0.01f &&
                       std::fabs(t.y - py * 2.4f) < 0.01f;
            })) << name;
        }
    }
    // The name appears once in each of the three panels.
    EXPECT_EQ(CountTexts(texts, "Y3"), 3);
    // The print position ends at the foot of the page, below the panels.
    EXPECT_EQ(s.CurrentY, s.ScaleHeight());
}

TEST_F(DiaphragmDiagram, ShearPanelStepsSpansAndLabels) {
    BuildStorey();
    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);
    const PanelBox b = Panel(s, 0);
    const float q = std::max(calc::MaxDiaphragmEndShear(), calc::MaxDiaphragmCapacity());
    // qs is the force per page unit, chosen so that the largest value reaches 75% of the half
    // height. In a panel 4800 high, 12345.6 N stands 1800 units from the axis and 6000 N about
    // 875.
    const float qs = q / (static_cast<float>(b.bottom - b.top) / 2 * 0.75f);
    EXPECT_EQ(q, 12345.6f);
    const float hs = Hs(b);
    auto X = [&](int16_t line) {
        return static_cast<float>(
            core::ToLong(core::GridPosition(1, line) * hs + static_cast<float>(b.xs)));
    };
    const float ym = static_cast<float>(b.ym);
    const std::vector<DrawnLine> lines = Within(enginetest::RecordedLines(s), b);
    // The match depends on direction: a line drawn from its other end does not count.
    auto drawn = [&](float x0, float y0, float x1, float y1) {
        return std::any_of(lines.begin(), lines.end(), [&](const DrawnLine& l) {
            return std::fabs(l.x0 - x0) < 0.01f && std::fabs(l.y0 - y0) < 0.05f &&
                   std::fabs(l.x1 - x1) < 0.01f && std::fabs(l.y1 - y1) < 0.05f;
        });
    };
    // Steps at Y1 from 0: up by the carried force, down by the load at the line.
    EXPECT_TRUE(drawn(X(1) - 20, ym, X(1) - 20, ym - 5200 / qs));
    // The two steps stand 20 units either side of the line so that they do not overlap. The second
    // one ends at 5200 - 1300 = 3900, where the shear of the span begins.
    EXPECT_TRUE(drawn(X(1) + 20, ym - 5200 / qs, X(1) + 20, ym - 3900 / qs));
    // The span Y1-Y3: Qa above and below the axis, the shear from end to end.
    EXPECT_TRUE(drawn(X(1), ym - 12000 / qs, X(3), ym - 12000 / qs));
    EXPECT_TRUE(drawn(X(1), ym + 12000 / qs, X(3), ym + 12000 / qs));
    // Positive shear is drawn above the axis and negative below, so the end value of -1500 becomes
    // ym + 1500 / qs.
    EXPECT_TRUE(drawn(X(1), ym - 3900 / qs, X(3), ym + 1500 / qs));
    // At Y3 the steps start from the end shear of the span before it.
    EXPECT_TRUE(drawn(X(3) - 20, ym + 1500 / qs, X(3) - 20, ym + (1500 - 7800) / qs));
    // Y6 is the last wall line: its two steps and no span drawing.
    EXPECT_TRUE(drawn(X(6) - 20, ym + 6000 / qs, X(6) - 20, ym + (6000 - 4100) / qs));
    // From -6000 the carried 4100 leads up to -1900, and the load of 1900 then leads down to
    // -3800.
    EXPECT_TRUE(
        drawn(X(6) + 20, ym + (6000 - 4100) / qs, X(6) + 20, ym + (6000 - 4100 + 1900) / qs));
    // Axis, 3 x 2 steps, 2 x 3 span lines.
    EXPECT_EQ(lines.size(), 1u + 6u + 6u);

    const std::vector<DrawnText> texts = enginetest::RecordedTexts(s);
    const float lh = s.TextHeight("12.0");
    auto at = [&](const std::string& text, float x, float y) {
        return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& t) {
            return t.text == text && std::fabs(t.x - x) < 0.05f && std::fabs(t.y - y) < 0.05f;
        });
    };
    // Labels are in kN, centred between the two lines. A text is placed by its top edge, so 1.2
    // text heights leave a small gap above the capacity line.
    EXPECT_TRUE(at("12.0", (X(1) + X(3) - s.TextWidth("12.0")) / 2, ym - 12000 / qs - 1.2f * lh));
    EXPECT_TRUE(
        at("12.346", (X(3) + X(6) - s.TextWidth("12.346")) / 2, ym - 12345.6f / qs - 1.2f * lh));
    EXPECT_TRUE(at("3.9", X(1) + 40, ym - 3900 / qs - lh));
    // A negative end value is written under its point, right-aligned to finish 40 units before the
    // line.
    EXPECT_TRUE(at("-1.5", X(3) - s.TextWidth("-1.5") - 40, ym + 1500 / qs + 0.2f * lh));
    EXPECT_TRUE(at("-6.0", X(6) - s.TextWidth("-6.0") - 40, ym + 6000 / qs + 0.2f * lh));
}

TEST_F(DiaphragmDiagram, OneLineGetsItsNameTitleAxisAndStepsOnly) {
    BuildStorey({4});
    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);
    const std::vector<DrawnText> texts = enginetest::RecordedTexts(s);
    // All panels are counted here, so a stray line in the moment panels would fail the test too.
    const std::vector<DrawnLine> all = enginetest::RecordedLines(s);
    // Three axes and the two steps at the line; no span lines, no curves, no Mf marks.
    EXPECT_EQ(all.size(), 5u);
    const PanelBox b = Panel(s, 0);
    const float x = static_cast<float>(
        core::ToLong(core::GridPosition(1, 4) * Hs(b) + static_cast<float>(b.xs)));
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [&](const DrawnLine& l) {
                                return l.x0 == l.x1 && (l.x0 == x - 20 || l.x0 == x + 20);
                            }),
              2);
    EXPECT_EQ(CountTexts(texts, "Y4"), 3);
    // Titles and names; no value labels.
    EXPECT_EQ(texts.size(), 6u);
}

TEST_F(DiaphragmDiagram, NoDiaphragmLinesLeaveEmptyPanelsOnANewPage) {
    calc::SizeDiaphragmTables();
    calc::ComputeDiaphragmMoments();
    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);
    // The new page is taken even though nothing is drawn on it.
    EXPECT_EQ(s.Commands("newpage").size(), 1u);
    EXPECT_TRUE(s.Commands("line").empty());
    for (const DrawnText& t : enginetest::RecordedTexts(s))
        EXPECT_TRUE(t.text.find("図") == std::string::npos) << t.text;
    EXPECT_EQ(s.CurrentY, s.ScaleHeight());
}

// Nothing is written to the tables after sizing, so the values that set the scales are zero.
// Dividing by such a scale would give 0/0, a NaN, whereas the points have to fall on the axis.
TEST_F(DiaphragmDiagram, AllShearsZeroDrawOnTheAxis) {
    SetFrameLines(1, 1, {1, 3, 6});
    calc::SizeDiaphragmTables();
    calc::ComputeDiaphragmMoments();
    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const PanelBox b = Panel(s, i);
        for (const DrawnLine& l : Within(enginetest::RecordedLines(s), b)) {
            EXPECT_EQ(l.y0, static_cast<float>(b.ym));
            EXPECT_EQ(l.y1, static_cast<float>(b.ym));
        }
    }
    for (const DrawnText& t : enginetest::RecordedTexts(s))
        EXPECT_FALSE(std::isnan(t.x) || std::isnan(t.y));
}

TEST_F(DiaphragmDiagram, XAndYPagesShareOneHorizontalScale) {
    // The extents differ on purpose: on a scale of its own, the shorter Y extent would put Y3 at
    // 2/3 of the axis instead of 2/7.
    core::plan().UsedGridExtent = {8, 4};
    SetFrameLines(1, 1, {1, 3});
    SetFrameLines(1, 0, {1, 3});
    calc::SizeDiaphragmTables();
    calc::ComputeDiaphragmMoments();
    auto& s = StartPage();
    auto nameX = [&](const std::string& name) {
        for (const DrawnText& t : enginetest::RecordedTexts(s))
            if (t.text == name) return t.x;
        // -1 stands for a name that was not drawn, which the check for a positive y3 catches
        // before the two positions are compared.
        return -1.0f;
    };
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);  // X loading: Y lines
    const float y3 = nameX("Y3");
    s.ClearCommands();
    calc::PrintDiaphragmDiagramPage(1, 1, 1, 0);  // Y loading: X lines
    const float x3 = nameX("X3");
    ASSERT_GT(y3, 0);
    EXPECT_EQ(x3, y3);
    // Both on the scale of the longer X extent: line 3 at 2/7 of the axis.
    const PanelBox b = Panel(s, 0);
    // Adding half the text height undoes the centring of the name, and the tolerance of 2.4 is one
    // device pixel.
    EXPECT_NEAR(x3 + s.TextHeight("WWW") / 2,
                static_cast<float>(b.xs) + (b.xe - b.xs) * 2.0f / 7.0f, 2.4f);
}

TEST_F(DiaphragmDiagram, PenthousePagesOnlyWhenCheckedAndNeverInTheScales) {
    SetStoreys(1, 1, 1);  // storey 2 is the penthouse
    core::general().PenthouseDiaphragmCheck = -1;
    SetFrameLines(1, 1, {1, 3, 6});
    SetFrameLines(2, 1, {1, 6});
    calc::SizeDiaphragmTables();
    auto& h = calc::horizontal();
    T().DiaphragmEndShears(1, 1, 1, 1, 0, 0) = 2000;
    T().DiaphragmEndShears(1, 1, 1, 1, 0, 1) = -1000;
    T().DiaphragmEndShears(2, 1, 1, 1, 0, 0) = 90000;  // far larger than anything below
    T().DiaphragmEndShears(2, 1, 1, 1, 0, 1) = -90000;
    T().DiaphragmCapacity(2, 0, 1) = 80000;
    h.LineShearForces(2, 0, 1, 1, 0) = 90000;
    calc::ComputeDiaphragmMoments();
    EXPECT_EQ(calc::MaxDiaphragmEndShear(), 2000);
    // Only the first span of storey 1 has end shears, so its moment is the largest one below the
    // penthouse.
    const float storeyOne = calc::diaphragmTables().DiaphragmMoments(1, 0, 1, 0).getMmax();
    EXPECT_EQ(calc::MaxDiaphragmMoment(), storeyOne);
    // The penthouse moment is still computed in full; it is only kept out of the maxima that set
    // the scales.
    EXPECT_GT(calc::diaphragmTables().DiaphragmMoments(2, 0, 1, 0).getMmax(), 10 * storeyOne);
    EXPECT_LT(calc::MaxDiaphragmMf(), 10 * storeyOne);

    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(2, 1, 0, 0);
    EXPECT_FALSE(s.Commands("line").empty());
    s.ClearCommands();
    core::general().PenthouseDiaphragmCheck = 0;
    calc::PrintDiaphragmDiagramPage(2, 1, 0, 0);
    // With the check switched off the call records no command at all, not even a new page.
    EXPECT_TRUE(s.Commands().empty());
}

// Measured against the drawn curve, not against the accumulator: every Mf mark stands within
// one station of the largest |Mc| of its span and reaches that height from the axis.
TEST_F(DiaphragmDiagram, MfMarksStandAtTheLargestCorrectedMomentOfTheirSpan) {
    BuildStorey();
    auto& s = StartPage();
    calc::PrintDiaphragmDiagramPage(1, 1, 0, 0);
    const PanelBox b = Panel(s, 2);
    const float hs = Hs(b);
    auto X = [&](int16_t line) {
        return static_cast<float>(
            core::ToLong(core::GridPosition(1, line) * hs + static_cast<float>(b.xs)));
    };
    const float ym = static_cast<float>(b.ym);
    std::vector<DrawnLine> curve, marks;
    for (const DrawnLine& l : Within(enginetest::RecordedLines(s), b)) {
        // The axis also lies flat on ym, so it is told apart by its start at xs. Of the rest,
        // vertical lines that end on the axis are marks and the others are pieces of the curve.
        if (l.y0 == ym && l.y1 == ym && l.x0 == static_cast<float>(b.xs)) continue;  // the axis
        (l.x0 == l.x1 && l.y1 == ym ? marks : curve).push_back(l);
    }
    ASSERT_EQ(marks.size(), 2u);
    ASSERT_GT(curve.size(), 10u);
    std::vector<float> stationX;
    for (const DrawnLine& l : curve) stationX.push_back(l.x1);
    // The average width of a curve piece serves as the station spacing. This relies on the pieces
    // being recorded from left to right.
    const float step = (stationX.back() - curve.front().x0) / static_cast<float>(curve.size());
    const int16_t spanEnds[][2] = {{1, 3}, {3, 6}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const float from = X(spanEnds[k][0]), to = X(spanEnds[k][1]);
        // Starting at -1 lets a point on the axis count as a first candidate. Among equal heights
        // the strict comparison keeps the one found first.
        float bestX = 0, bestHeight = -1;
        for (const DrawnLine& l : curve)
            for (const auto& [x, y] : {std::pair{l.x0, l.y0}, std::pair{l.x1, l.y1}})
                if (x >= from && x <= to && std::fabs(y - ym) > bestHeight) {
                    bestHeight = std::fabs(y - ym);
                    bestX = x;
                }
        // Marks are taken in the order they were drawn, which has to be the order of the spans.
        const DrawnLine& mark = marks[static_cast<std::size_t>(k)];
        EXPECT_LE(std::fabs(mark.x0 - bestX), step + 1);
        EXPECT_NEAR(std::fabs(mark.y0 - ym), bestHeight, 1.0f);
        // Without this check a flat curve with marks of zero height would pass the height
        // comparison.
        EXPECT_GT(bestHeight, 0);
    }
}

}  // namespace
