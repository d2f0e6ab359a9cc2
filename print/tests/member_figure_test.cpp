#include "print/member_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "print/tests/side_figure_test_support.h"

namespace {

using figtest::Figure;

Figure DrawnPost(int16_t kind, float span, float position, int16_t showValues,
                 int16_t linesBack = 12) {
    return figtest::DrawOnRecording(
        linesBack, [&](platform::PrinterSurface& s, const print::ReportMeasures& m) {
            print::DrawPostFigure(s, m, kind, span, position, showValues, linesBack);
        });
}
Figure DrawnPurlin(int16_t kind, float span, float position, int16_t showValues) {
    return figtest::DrawOnRecording(
        12, [&](platform::PrinterSurface& s, const print::ReportMeasures& m) {
            print::DrawPurlinFigure(s, m, kind, span, position, showValues, 12);
        });
}
Figure DrawnRafter(int16_t kind, float span, float position, float slope,
                   print::ReportMeasures measures = {figtest::kC, figtest::kH}) {
    Figure f = figtest::DrawOnRecording(
        12, [&](platform::PrinterSurface& s, const print::ReportMeasures&) {
            print::DrawRafterFigure(s, measures, kind, span, position, slope, 12);
        });
    f.x0 = 10 * measures.charWidth + 100;
    f.w = 24 * measures.charWidth;
    f.h = 12 * measures.lineHeight;
    f.y0 = figtest::kYp - 12 * measures.lineHeight + 4 * measures.lineHeight;
    return f;
}

TEST(PostFigure, NoLinesBackPutsTheReferenceFourLinesDown) {
    const Figure f = DrawnPost(print::kPostStud, 250, 0, 0, 0);
    EXPECT_NEAR(f.y0, figtest::kYp + 4 * figtest::kH, 0.01f);
    EXPECT_TRUE(f.HasLine(0.2f, -0.1f, 0.2f, 0.5f));
    // "N" begins 1.8 lines above the print position.
    EXPECT_NEAR(f.Text("N")->v[1], figtest::kYp - 1.8f * figtest::kH, 0.01f);
    EXPECT_EQ(f.printX, 1500);
    EXPECT_EQ(f.printY, figtest::kYp);
}

TEST(PostFigure, VariantsDecideSupportsArcsAndLabels) {
    struct Case {
        int16_t kind;
        int16_t showValues;
        float axis, top;
        size_t pins, arcs;
        std::set<std::string> texts;
    };
    const Case cases[] = {
        // A stud: pinned, wind, no numbers.
        {print::kPostStud, 0, 0.2f, -0.1f, 2, 10, {"Lk", "N", "ω"}},
        {print::kPostPlain, 1, 0.2f, -0.1f, 0, 0, {"Lk", "N", "250"}},
        // Tall: up to -0.4, fourteen arcs, no axial force.
        {print::kPostTall, 0, 0.2f, -0.4f, 2, 14, {"Lk", "ω"}},
        // A post without wind or point load: the span once, no arcs, no "P".
        {print::kPostBase, 1, 0.5f, -0.1f, 2, 0, {"Lk", "N", "250"}},
        {3, 0, 0.5f, -0.1f, 2, 10, {"Lk", "N", "ω"}},
    };
    for (const Case& c : cases) {
        const Figure f = DrawnPost(c.kind, 250, 100, c.showValues);
        EXPECT_TRUE(f.HasLine(c.axis, c.top, c.axis, 0.5f)) << "kind " << c.kind;
        EXPECT_EQ(f.Triangles().size(), c.pins) << "kind " << c.kind;
        EXPECT_EQ(f.Of("arc").size(), c.arcs) << "kind " << c.kind;
        EXPECT_EQ(f.TextSet(), c.texts) << "kind " << c.kind;
    }
    // The plain post and a post with its load height dimension at 0.27.
    EXPECT_FALSE(DrawnPost(print::kPostPlain, 250, 100, 0).HasLine(0.27f, -0.1f, 0.27f, 0.5f));
    const Figure post = DrawnPost(print::kPostBase, 250, 100, 1);
    EXPECT_TRUE(post.HasLine(0.27f, -0.1f, 0.27f, 0.5f));
    // The span ends half a column left of x 0.25, centred on the post's height.
    const auto* span = post.Text("250");
    EXPECT_NEAR(span->v[0], post.x0 + 0.25f * post.w - 3.5f * figtest::kC, 0.01f);
    EXPECT_NEAR(span->v[1], post.y0 + 0.2f * post.h - figtest::kH / 2, 0.01f);
}

TEST(PostFigure, PointLoadStandsAtItsHeight) {
    const int16_t loaded = print::kPostBase + print::kPostWindBit + print::kPostPointLoadBit;
    struct Case {
        float span, position, y;
    };
    // Position 0 at the foot, Position = Span at the top; a span of 0 gives no height and
    // puts the load at the foot.
    const Case cases[] = {{300, 0, 0.5f}, {300, 300, -0.1f}, {300, 150, 0.2f}, {0, 120, 0.5f}};
    for (const Case& c : cases) {
        const Figure f = DrawnPost(loaded, c.span, c.position, 0);
        EXPECT_TRUE(f.HasLine(0.4f, c.y, 0.01f, c.y)) << "position " << c.position;
        EXPECT_NEAR(f.Text("P")->v[1], f.y0 + (c.y + 0.05f) * f.h - figtest::kH, 0.01f);
        EXPECT_EQ(f.Of("arc").size(), 10u);
    }
    // With numbers: the two parts of the post, rounded to whole numbers.
    const Figure f = DrawnPost(loaded, 300.4f, 120.6f, 1);
    EXPECT_EQ(f.TextSet(), (std::set<std::string>{"Lk", "N", "ω", "180", "121", "P"}));
}

TEST(PostFigure, WindArcsRunDownTheLeftOfThePost) {
    const Figure f = DrawnPost(print::kPostStud, 250, 0, 0);
    const auto arcs = f.Of("arc");
    ASSERT_EQ(arcs.size(), 10u);
    const float s = std::nearbyint(0.6f * f.h / 10);
    EXPECT_NEAR(arcs.front().v[1], std::nearbyint(f.y0 - 0.1f * f.h), 0.5f);
    for (size_t i = 0; i < arcs.size(); ++i) {
        const auto& a = arcs[i].v;
        EXPECT_EQ(a[3] - a[1], s);
        // From the top of the circle round its left to the bottom.
        EXPECT_NEAR(a[5], a[1], 0.01f);
        EXPECT_NEAR(a[7], a[3], 0.01f);
        if (i > 0) {
            EXPECT_EQ(a[1], arcs[i - 1].v[3]);
        }
    }
}

TEST(PurlinFigure, KindsDecideSupportsLoadAndLabels) {
    struct Case {
        int16_t kind;
        int16_t showValues;
        size_t pins;
        std::set<std::string> texts;
    };
    const Case cases[] = {
        {print::kPurlinBothPinned, 0, 2, {"L", "ω"}},
        {print::kPurlinBothPinned, 1, 2, {"360", "ω"}},
        {print::kPurlinCantilever, 2, 1, {"l", "ω"}},  // only 1 prints the span
        {print::kPurlinCantileverLoaded, 0, 1, {"L", "P", "ω"}},
        {print::kPurlinOverhang, 0, 2, {"a", "b", "ω"}},
        {print::kPurlinOverhangLoaded, 2, 2, {"90", "270", "P", "ω"}},
        {print::kPurlinBothPinnedLoaded, 1, 2, {"90", "270", "P", "ω"}},
        {9, 0, 1, {"a", "b", "P", "ω"}},
    };
    for (const Case& c : cases) {
        const Figure f = DrawnPurlin(c.kind, 360, 90, c.showValues);
        EXPECT_EQ(f.Triangles().size(), c.pins) << "kind " << c.kind;
        EXPECT_EQ(f.TextSet(), c.texts) << "kind " << c.kind;
        EXPECT_EQ(f.Of("arc").size(), 14u) << "kind " << c.kind;
    }
}

TEST(PurlinFigure, PointLoadAndSplitAtTheRatio) {
    const Figure f = DrawnPurlin(print::kPurlinBothPinnedLoaded, 360, 90, 0);
    EXPECT_TRUE(f.HasLine(0.25f, 0.15f, 0.25f, 0.5f));
    EXPECT_TRUE(f.HasLine(0.25f, -0.4f, 0.25f, -0.1f));
    EXPECT_NEAR(f.Text("P")->v[0], f.x0 + 0.25f * f.w, 0.01f);
    // "ω" midway between the load and the right end.
    EXPECT_NEAR(f.Text("ω")->v[0], f.x0 + 0.625f * f.w, 0.01f);
    // "a" and "b" centred on their parts: one character, half a column left.
    EXPECT_NEAR(f.Text("a")->v[0], f.x0 + 0.125f * f.w - figtest::kC / 2, 0.01f);

    // The overhang's inner support; with a span of 0 it falls on the left end.
    EXPECT_EQ(DrawnPurlin(print::kPurlinOverhang, 360, 90, 0).Triangles().size(), 2u);
    const Figure none = DrawnPurlin(print::kPurlinOverhang, 0, 90, 0);
    EXPECT_TRUE(none.HasLine(0, 0.15f, 0, 0.5f));
    for (const auto& d : none.all)
        for (float v : d.v) EXPECT_TRUE(std::isfinite(v)) << d.kind;
}

TEST(PurlinFigure, LoadArcsStandOnTheMember) {
    const Figure f = DrawnPurlin(print::kPurlinBothPinned, 360, 0, 0);
    const auto arcs = f.Of("arc");
    const float s = std::nearbyint(f.w / 14);
    ASSERT_EQ(arcs.size(), 14u);
    for (size_t i = 0; i < arcs.size(); ++i) {
        const auto& a = arcs[i].v;
        EXPECT_EQ(a[0], f.x0 + static_cast<float>(i) * s);
        // From the right end of the diameter over the top to the left end.
        EXPECT_NEAR(a[4], a[2], 0.01f);
        EXPECT_NEAR(a[6], a[0], 0.01f);
        EXPECT_NEAR(a[5], f.y0, 0.01f);
    }
}

TEST(RafterFigure, SlopeSetsTheRun) {
    struct Case {
        float slope, xL, xR, yH;
    };
    const Case cases[] = {
        {4, 0, 1, -0.2f},
        {7, 0, 1, -0.5f},
        {7.01f, 0.5f - 3.45f / 7.01f, 0.5f + 3.45f / 7.01f, -0.49f},
        {20, 0.5f - 3.45f / 15, 0.5f + 3.45f / 15, -0.49f},
    };
    for (const Case& c : cases) {
        const Figure f = DrawnRafter(print::kRafterPinned, 0, 0, c.slope);
        EXPECT_TRUE(f.HasLine(c.xL, 0.2f, c.xR, c.yH)) << "slope " << c.slope;
        EXPECT_TRUE(f.HasLine(c.xL, 0.45f, c.xR, 0.45f)) << "slope " << c.slope;
        EXPECT_EQ(f.Triangles().size(), 2u);
        EXPECT_EQ(f.Of("arc").size(), 14u) << "slope " << c.slope;
        EXPECT_EQ(f.TextSet(), (std::set<std::string>{"L", "ω"}));
    }
}

TEST(RafterFigure, InnerSupportAndEaves) {
    const Figure inner = DrawnRafter(print::kRafterInnerSupport, 400, 100, 5);
    // A quarter along the rafter from its lower end.
    EXPECT_EQ(inner.Triangles().size(), 2u);
    EXPECT_TRUE(inner.HasLine(0.25f, 0.32f, 0.25f, 0.5f));
    EXPECT_NEAR(inner.Text("l")->v[0], inner.x0 + 0.125f * inner.w, 0.01f);
    EXPECT_NEAR(inner.Text("L")->v[0], inner.x0 + 0.625f * inner.w, 0.01f);
    // A span of 0 puts the support at the lower end.
    EXPECT_TRUE(DrawnRafter(print::kRafterInnerSupport, 0, 100, 5).HasLine(0, 0.32f, 0, 0.5f));

    const Figure eaves = DrawnRafter(print::kRafterEaves, 400, 100, 5);
    EXPECT_EQ(eaves.Triangles().size(), 1u);
    EXPECT_EQ(eaves.TextSet(), (std::set<std::string>{"l", "ω"}));
}

TEST(RafterFigure, LoadArcsFollowThePitchAndKeepAtLeastOne) {
    const Figure f = DrawnRafter(print::kRafterPinned, 0, 0, 10);
    const auto arcs = f.Of("arc");
    ASSERT_EQ(arcs.size(), 14u);
    // The first arc starts at the pitch angle, 45 degrees up to the right of its centre.
    const auto& a = arcs[0].v;
    const float cx = (a[0] + a[2]) / 2, cy = (a[1] + a[3]) / 2;
    EXPECT_GT(a[4], cx);
    EXPECT_NEAR(cy - a[5], a[4] - cx, 0.01f);

    // A figure area so narrow that one arc would be shorter than 14 units: fewer arcs, and
    // one at the least, of a finite size. (A column of 4: 96 / cos(pitch) = 103.4 units, 7 arcs.)
    struct Case {
        float charWidth;
        size_t arcs;
    };
    const Case cases[] = {{1.0f, 1}, {0.2f, 1}, {0.0f, 1}, {4.0f, 7}};
    for (const Case& c : cases) {
        const Figure tiny = DrawnRafter(print::kRafterPinned, 0, 0, 4, {c.charWidth, figtest::kH});
        const auto small = tiny.Of("arc");
        ASSERT_EQ(small.size(), c.arcs) << "column " << c.charWidth;
        for (float v : small[0].v) EXPECT_TRUE(std::isfinite(v)) << "column " << c.charWidth;
    }
}

}  // namespace
