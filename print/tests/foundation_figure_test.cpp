/*
 * Draws mat slab, ground beam, sill and strip footing figures onto a recording surface and checks
 * the lines, arcs, polylines, texts and pens that were recorded. The Drawn helpers each run one
 * print routine and hand back a Figure, which holds the recorded commands together with the
 * figure's origin and size on the page. Checks then work either in fractions of the figure
 * (HasLine, Fx, Fy) or in page units built from x0, y0, w and h. In fractions, x runs from 0 to 1
 * across the figure, and y is 0 at the reference height and grows downwards, so negative y lies
 * above it.
 */
#include "print/foundation_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "print/tests/side_figure_test_support.h"

namespace {

using figtest::Figure;

Figure DrawnSlab(int16_t edge, int16_t linesBack = 13) {
    // linesBack goes to the recorder as well as to the print routine. The two must agree, because
    // the recorder's figure origin is what turns page positions into fractions.
    return figtest::DrawOnRecording(
        linesBack, [&](platform::PrinterSurface& s, const print::ReportMeasures& m) {
            // Here linesBack comes before the edge condition, while the other three routines take
            // the kind first. Both are int16_t, so exchanged arguments would still compile.
            print::DrawMatSlabFigure(s, m, linesBack, edge);
        });
}
Figure DrawnGroundBeam(int16_t kind, int16_t linesBack = 16) {
    return figtest::DrawOnRecording(
        linesBack, [&](platform::PrinterSurface& s, const print::ReportMeasures& m) {
            print::DrawGroundBeamFigure(s, m, kind, linesBack);
        });
}
Figure DrawnSill(int16_t kind) {
    // The 14 here and the 14 in the draw call are the same quantity and have to change together.
    return figtest::DrawOnRecording(
        14, [&](platform::PrinterSurface& s, const print::ReportMeasures& m) {
            print::DrawSillFigure(s, m, kind, 14);
        });
}
Figure DrawnFooting(int16_t kind) {
    return figtest::DrawOnRecording(
        13, [&](platform::PrinterSurface& s, const print::ReportMeasures& m) {
            print::DrawStripFootingFigure(s, m, kind, 13);
        });
}

// Lines lying on the segment between two figure points: one for a solid edge, many dashes
// for a free one.
int SlabEdgePieces(const Figure& f, float xa, float ya, float xb, float yb) {
    // Counts the recorded lines that lie wholly within the segment, whichever way round they were
    // drawn. A line that overshoots an end by more than 1e-4 of the figure is not counted, and 0
    // comes back if nothing lies there.
    int n = 0;
    for (const auto& d : f.Of("line")) {
        const float x0 = f.Fx(d.v[0]), y0 = f.Fy(d.v[1]), x1 = f.Fx(d.v[2]), y1 = f.Fy(d.v[3]);
        // Exact comparison is enough because callers write the same literal for both x values.
        // Anything else is taken as a level segment at height ya.
        const bool vertical = xa == xb;
        const bool along = vertical ? std::fabs(x0 - xa) < 1e-4f && std::fabs(x1 - xa) < 1e-4f
                                    : std::fabs(y0 - ya) < 1e-4f && std::fabs(y1 - ya) < 1e-4f;
        const float lo = vertical ? std::min(ya, yb) : std::min(xa, xb);
        const float hi = vertical ? std::max(ya, yb) : std::max(xa, xb);
        const float a = vertical ? y0 : x0, b = vertical ? y1 : x1;
        if (along && std::min(a, b) >= lo - 1e-4f && std::max(a, b) <= hi + 1e-4f) ++n;
    }
    return n;
}

TEST(MatSlabFigure, ExampleAreaAndPanelOnThePage) {
    const Figure f = DrawnSlab(print::kSlabFourEdgesFixed);
    // c = 96, h = 216, 13 lines back: X0 1060, W 2304, H 2592; the panel from x 1751.2 to
    // 2672.8 and from 2721.6 to 1166.4 above the print position.
    bool found = false;
    for (const auto& d : f.Of("line")) {
        // The top edge must run left to right, as v[0] is matched with the panel's left side and
        // v[2] with its right. The numbers are 1060 + 0.3 * 2304 = 1751.2 and 1060 + 0.7 * 2304 =
        // 2672.8.
        if (std::fabs(d.v[0] - 1751.2f) < 0.01f && std::fabs(d.v[2] - 2672.8f) < 0.01f &&
            std::fabs(d.v[1] - (figtest::kYp - 2721.6f)) < 0.01f) {
            found = true;
        }
    }
    EXPECT_TRUE(found) << "top edge of the panel";
    EXPECT_TRUE(f.HasLine(0.3f, -0.3f, 0.3f, 0.3f));
    // The reference height lies 13 - 4 = 9 lines above the print position, which is 1944 units.
    // Adding 0.3 * 2592 = 777.6 downwards leaves 1166.4 above it.
    const float bottom = f.y0 + 0.3f * f.h;
    EXPECT_NEAR(bottom, figtest::kYp - 1166.4f, 0.01f);
    EXPECT_TRUE(f.HasLine(0.3f, 0.3f, 0.7f, 0.3f));
    // "ly" starts one column left of x 0.05, at 1060 + 115.2 - 96 = 1079.2. "lx" starts one line
    // above the middle of the lower half.
    EXPECT_NEAR(f.Text("ly")->v[0], 1060 + 0.05f * 2304 - 96, 0.01f);
    EXPECT_NEAR(f.Text("lx")->v[1], f.y0 + 0.5f * f.h - 216, 0.01f);
    // Drawing must not leave the print position at the figure's last line or text, since the
    // report goes on printing from there.
    EXPECT_EQ(f.printX, 1500);
    EXPECT_EQ(f.printY, 8000);
    // Solid draw style, 1/300 inch on a 600 dpi printer: 2 pixels.
    ASSERT_FALSE(f.Of("pen").empty());
    EXPECT_EQ(f.Of("pen").back().v[0], 2);
    EXPECT_EQ(f.Of("pen").back().v[2], 0);
}

TEST(MatSlabFigure, FreeEdgesAreDashed) {
    struct Case {
        int16_t edge;
        bool left, right, top, bottom;  // dashed
    };
    // Codes 3 and 4 expect the same picture, with four dashed edges, and code 0 expects none.
    const Case cases[] = {{0, false, false, false, false},
                          {1, false, false, true, false},
                          {2, false, true, true, false},
                          {3, true, true, true, true},
                          {4, true, true, true, true}};
    for (const Case& c : cases) {
        const Figure f = DrawnSlab(c.edge);
        auto dashed = [&](float xa, float ya, float xb, float yb) {
            // One piece is a solid edge, so two or more are needed to count as dashed.
            return SlabEdgePieces(f, xa, ya, xb, yb) > 1;
        };
        EXPECT_EQ(dashed(0.3f, -0.3f, 0.3f, 0.3f), c.left) << "edge condition " << c.edge;
        EXPECT_EQ(dashed(0.7f, -0.3f, 0.7f, 0.3f), c.right) << "edge condition " << c.edge;
        EXPECT_EQ(dashed(0.3f, -0.3f, 0.7f, -0.3f), c.top) << "edge condition " << c.edge;
        EXPECT_EQ(dashed(0.3f, 0.3f, 0.7f, 0.3f), c.bottom) << "edge condition " << c.edge;
    }
}

TEST(GroundBeamFigure, LongTermBeamSixteenLinesBack) {
    const Figure f = DrawnGroundBeam(print::kGroundBeamLongTerm, 16);
    const float yp = figtest::kYp;
    // The member 12 lines above the print position, the tops of the pins 13.2 lines, the top
    // of "L1" 7.6 lines.
    ASSERT_FALSE(f.Of("polyline").empty());
    const std::vector<float> chain = f.Of("polyline")[0].v;
    // Eight points stored as x, y pairs: odd indexes are heights, and index 8 is the x of the
    // fifth point.
    ASSERT_EQ(chain.size(), 16u);
    EXPECT_NEAR(chain[1], yp - 12 * 216, 0.01f);
    EXPECT_NEAR(chain[3], yp - 13.2f * 216, 0.01f);
    EXPECT_NEAR(chain[8], f.x0 + f.w, 0.01f);  // member to the right end
    // The dimension line at y 0.45 is 0.45 * 12 = 5.4 lines below the member, and the text starts
    // one line higher, at 4.4. Seen from the print position that is 12 - 4.4 = 7.6 lines up.
    EXPECT_NEAR(f.Text("L1")->v[1], yp - 7.6f * 216, 0.01f);
    EXPECT_EQ(f.printY, yp);
}

TEST(GroundBeamFigure, KindsDecideSupportsSpansUpliftAndReaction) {
    struct Case {
        int16_t kind;
        size_t innerPins;
        float dimensionEnd;
        size_t arcs;
        std::set<std::string> texts;
        float upliftAt;  // < 0: none
    };
    // Kind 7 expects the same as kind 3. Kind -1 expects just the full-width dimension line, with
    // no texts, arcs or inner pins.
    const Case cases[] = {
        {0, 0, 1.0f, 14, {"L1", "ω"}, -1},         {1, 2, 0.7f, 14, {"L1", "L2", "VT", "ω"}, 0.0f},
        {2, 1, 1.0f, 0, {"L1", "L2", "VT"}, 0.3f}, {3, 0, 1.0f, 0, {"L1", "VT"}, 0.0f},
        {7, 0, 1.0f, 0, {"L1", "VT"}, 0.0f},       {-1, 0, 1.0f, 0, {}, -1},
    };
    for (const Case& c : cases) {
        const Figure f = DrawnGroundBeam(c.kind);
        EXPECT_EQ(f.Triangles().size(), c.innerPins) << "kind " << c.kind;
        EXPECT_TRUE(f.HasLine(0, 0.45f, c.dimensionEnd, 0.45f)) << "kind " << c.kind;
        EXPECT_EQ(f.Of("arc").size(), c.arcs) << "kind " << c.kind;
        EXPECT_EQ(f.TextSet(), c.texts) << "kind " << c.kind;
        // The "VT" text is looked up only for kinds that draw the uplift, since its result is
        // dereferenced straight away.
        if (c.upliftAt >= 0) {
            EXPECT_TRUE(f.HasLine(c.upliftAt, -0.4f, c.upliftAt, -0.15f)) << "kind " << c.kind;
            EXPECT_NEAR(f.Text("VT")->v[0], f.x0 + c.upliftAt * f.w - figtest::kC, 0.01f);
        }
    }
    const Figure two = DrawnGroundBeam(print::kGroundBeamContinuous);
    // L1 spans 0 to 0.3 and L2 spans 0.3 to 0.7, so their middles are 0.15 and 0.5. Each
    // two-character label starts one column left of its middle.
    EXPECT_NEAR(two.Text("L1")->v[0], two.x0 + 0.15f * two.w - figtest::kC, 0.01f);
    EXPECT_NEAR(two.Text("L2")->v[0], two.x0 + 0.5f * two.w - figtest::kC, 0.01f);
}

TEST(GroundBeamFigure, ReactionArcsTouchAlongTheWholeMember) {
    const Figure f = DrawnGroundBeam(print::kGroundBeamContinuous);
    const auto arcs = f.Of("arc");
    ASSERT_EQ(arcs.size(), 14u);
    // The arc width is rounded to a whole unit: 2304 / 14 = 164.57 becomes 165. Whole widths let
    // the neighbouring arcs be compared exactly.
    const float s = std::nearbyint(f.w / 14);
    for (size_t i = 0; i < arcs.size(); ++i) {
        const auto& a = arcs[i].v;
        EXPECT_EQ(a[2] - a[0], s);
        if (i > 0) {
            EXPECT_EQ(a[0], arcs[i - 1].v[2]);  // touching
        }
        // From the left end of the diameter round the bottom to its right end.
        EXPECT_NEAR(a[4], a[0], 0.01f);
        EXPECT_NEAR(a[6], a[2], 0.01f);
        EXPECT_NEAR(a[5], f.y0, 0.01f);
    }
    EXPECT_EQ(arcs.front().v[0], f.x0);
    // Fourteen arcs of 165 make 2310, which is 6 past the right end, so the tolerance is one arc
    // width.
    EXPECT_NEAR(arcs.back().v[2], f.x0 + f.w, s);
}

TEST(SillFigure, CornerAndGeneralParts) {
    const Figure corner = DrawnSill(print::kSillCorner);
    const Figure general = DrawnSill(print::kSillGeneral);
    // The corner part: one anchor bolt at 0.9, the post's left face down to the sill's
    // lower face, and one distance "l1".
    EXPECT_TRUE(corner.HasLine(0.9f, -0.125f, 0.9f, 0.25f));
    EXPECT_FALSE(corner.HasLine(0.1f, -0.125f, 0.1f, 0.25f));
    EXPECT_TRUE(corner.HasLine(0.4f, -0.5f, 0.4f, 0.1f));
    // In the corner part the sill's upper face begins at the post's left face instead of at the
    // figure's left end.
    EXPECT_TRUE(corner.HasLine(0.4f, -0.1f, 1, -0.1f));
    EXPECT_TRUE(corner.HasLine(0.65f, 0.5f, 0.9f, 0.5f));
    EXPECT_EQ(corner.TextSet(), (std::set<std::string>{"l1", "VT"}));
    EXPECT_EQ(corner.Of("arc").size(), 1u);

    EXPECT_TRUE(general.HasLine(0.1f, -0.125f, 0.1f, 0.25f));
    // Here the post stops at the sill's upper face, y -0.1, because the sill runs on to both sides
    // beneath it.
    EXPECT_TRUE(general.HasLine(0.4f, -0.5f, 0.4f, -0.1f));
    EXPECT_TRUE(general.HasLine(0, 0.1f, 1, 0.1f));
    EXPECT_TRUE(general.HasLine(0.1f, 0.5f, 0.9f, 0.5f));
    EXPECT_EQ(general.TextSet(), (std::set<std::string>{"l1", "l2", "VT"}));
    ASSERT_EQ(general.Of("arc").size(), 2u);
    // The hook: the lower half of an ellipse 0.05 W wide and 0.1 W high beside the bolt's foot.
    const std::vector<float> hook = general.Of("arc")[0].v;
    EXPECT_NEAR(hook[2] - hook[0], 0.05f * general.w, 0.01f);
    // The height is a fraction of the width too: 0.1 * 2304 = 230.4. Taken from the figure's
    // height it would be 259.2 and fail.
    EXPECT_NEAR(hook[3] - hook[1], 0.1f * general.w, 0.01f);
    EXPECT_NEAR(general.Fx(hook[4]), 0.1f, 1e-4f);
    EXPECT_NEAR(general.Fx(hook[6]), 0.15f, 1e-4f);
}

TEST(StripFootingFigure, KindsShapeTheBase) {
    const Figure eccentric = DrawnFooting(print::kStripFootingEccentric);
    // The base flush with the stem on the left: the chain turns at x 0.4 only.
    const std::vector<float> chain = eccentric.Of("polyline")[0].v;
    // The step of 2 visits the x values of the pairs and leaves out the heights.
    for (size_t i = 0; i < chain.size(); i += 2) EXPECT_GE(eccentric.Fx(chain[i]), 0.4f - 1e-4f);
    EXPECT_TRUE(eccentric.HasLine(0.4f, 0.5f, 0.8f, 0.5f));
    // "B" is centred on the base, whose middle is (0.4 + 0.8) / 2 = 0.6. Being one character, it
    // starts half a column to the left.
    EXPECT_NEAR(eccentric.Text("B")->v[0], eccentric.x0 + 0.6f * eccentric.w - figtest::kC / 2,
                0.01f);
    EXPECT_TRUE(eccentric.HasLine(0.05f, -0.3f, 0.35f, -0.3f));
    EXPECT_TRUE(eccentric.HasLine(0.05f, 0.3f, 0.35f, 0.3f));

    const Figure plain = DrawnFooting(print::kStripFootingPlain);
    EXPECT_TRUE(plain.HasLine(0.2f, 0.5f, 0.8f, 0.5f));
    EXPECT_TRUE(plain.HasLine(0.05f, -0.07f, 0.1f, -0.07f));
    EXPECT_EQ(plain.TextSet(), (std::set<std::string>{"b", "l", "B", "D", "H2", "H1", "t"}));

    const Figure data = DrawnFooting(print::kStripFootingData);
    EXPECT_TRUE(data.HasLine(0.4f, -0.4f, 0.6f, -0.4f));
    EXPECT_TRUE(data.HasLine(0.05f, -0.07f, 0.15f, -0.07f));
    // Whole sets are compared, so a stray "l", "B" or "D" from the plain kind would fail here.
    EXPECT_EQ(data.TextSet(), (std::set<std::string>{"b", "H2", "H1", "t"}));
}

}  // namespace
