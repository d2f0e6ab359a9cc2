#include "platform/printer_surface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::RecordingSurface;

TEST(RecordingSurface, FixedMetricsByByteWidth) {
    RecordingSurface s;
    s.SetFont({"ＭＳ 明朝", 10});
    // Half-width: ASCII and half-width katakana; everything else full-width.
    EXPECT_FLOAT_EQ(s.TextWidth("ab"), 200);
    EXPECT_FLOAT_EQ(s.TextWidth("ｶﾅ"), 200);
    EXPECT_FLOAT_EQ(s.TextWidth("木造"), 400);
    EXPECT_FLOAT_EQ(s.TextWidth("１×"), 400);
    EXPECT_FLOAT_EQ(s.TextHeight("x"), 200);
    // In a scale of millimetres on a 254 mm page the same text is measured in millimetres.
    RecordingSurface mm(14400, 14400);
    mm.SetFont({"ＭＳ 明朝", 10});
    mm.SetScale(0, 0, 254, 254);
    EXPECT_NEAR(mm.TextWidth("ab"), 200 * 254.0 / 14400, 1e-5);
    EXPECT_NEAR(mm.MillimetreX(), 1.0, 1e-6);
    // y upwards: lengths stay positive.
    mm.SetScale(0, 254, 254, 0);
    EXPECT_NEAR(mm.MillimetreY(), 1.0, 1e-6);
    EXPECT_GT(mm.TextHeight("a"), 0);
}

TEST(RecordingSurface, PrintAdvancesAndPrintLineStartsTheNextLine) {
    RecordingSurface s;
    s.SetFont({"ＭＳ ゴシック", 9});
    s.SetTextAlign(platform::text_align::kCenter);
    s.CurrentX = 100;
    s.CurrentY = 200;
    s.Print("ab");
    s.PrintLine("梁");
    s.Print("x");
    EXPECT_EQ(s.Commands("text"),
              (std::vector<std::string>{"text 100 200 ab", "text 280 200 梁", "text 0 380 x"}));
    // Print draws from the top-left whatever alignment is set, and puts it back.
    EXPECT_EQ(s.TextAlign(), platform::text_align::kCenter);
    EXPECT_FLOAT_EQ(s.CurrentX, 90);
}

TEST(RecordingSurface, RecordsStateAndShapes) {
    RecordingSurface s;
    s.SetPen({2, 255, platform::PenStyle::Dot});
    s.SetFont({"ＭＳ ゴシック", 9, true, false, false, 900});
    s.Circle(100, 100, 50);
    s.Box(0, 0, 10, 10, true, 5);
    s.Polyline({{0, 0}, {1, 2.5f}});
    EXPECT_EQ(s.Commands(),
              (std::vector<std::string>{"pen 2 255 2", "font ＭＳ ゴシック 9 bold esc 900",
                                        "ellipse 50 50 150 150", "box 0 0 10 10 fill 5",
                                        "polyline 0 0 1 2.5"}));
}

TEST(RecordingSurface, RecordsTheScreenCalls) {
    RecordingSurface s;
    s.SetDrawMode(platform::kDrawXor);
    s.SetTextBackground(true, 255);
    s.SetFill(16711680, 6);
    s.PolyPolygon({{0, 0}, {4, 0}, {4, 4}, {1, 1}, {2, 1}, {2, 2}}, {3, 3});
    s.PolyPolyline({{0, 0}, {1, 1}, {2, 2}}, {2, 1});
    s.CopyArea(0, 0, 100, 50.5f, 0, 10);
    EXPECT_EQ(s.Commands(), (std::vector<std::string>{
                                "drawmode 7", "textback 1 255", "fill 16711680 6",
                                "polypolygon 3 3 | 0 0 4 0 4 4 1 1 2 1 2 2 fill 16711680 6",
                                "polypolyline 2 1 | 0 0 1 1 2 2", "copyarea 0 0 100 50.5 0 10"}));
    EXPECT_EQ(s.DrawMode(), platform::kDrawXor);
    EXPECT_TRUE(s.TextOpaque());
}

// The shared defaults, which the paper back ends use: polygons become closed polylines, and
// an area copy does nothing.
TEST(PrinterSurfaceDefaults, PolygonsBecomeClosedPolylinesAndCopyDoesNothing) {
    RecordingSurface s;
    s.PrinterSurface::PolyPolygon({{0, 0}, {4, 0}, {4, 4}, {9, 9}}, {3, 5});
    s.PrinterSurface::PolyPolyline({{0, 0}, {1, 1}, {2, 2}}, {1, 2});
    s.PrinterSurface::CopyArea(0, 0, 1, 1, 2, 2);
    // The second polygon has one point left: no outline; a one-point polyline draws nothing.
    EXPECT_EQ(s.Commands(), (std::vector<std::string>{"polyline 0 0 4 0 4 4 0 0", "polyline 0 0",
                                                      "polyline 1 1 2 2"}));
}

TEST(RecordingSurface, DegenerateScaleDoesNotDivideByZero) {
    RecordingSurface s;
    s.SetScale(5, 5, 5, 5);
    EXPECT_TRUE(std::isfinite(s.MillimetreX()));
    EXPECT_TRUE(std::isfinite(s.TextWidth("a")));
}

}  // namespace
