// The zoom controller of the drawing windows on a window of its own: a canvas 6000 twips wide
// over a drawing of a given length, answering the program's zoom service as a window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "platform/printer_surface.h"
#include "report/report_run.h"
#include "ui/common/zoom_view.h"

namespace {

using ui::ZoomRect;
using ui::ZoomView;

// A window over the controller: slot 2, active, a canvas `width` twips wide showing a drawing
// `extent` metres long between the two margins.
class ZoomWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        report::ResetReportState();
        core::app().GridDisplayPitch[2] = 1000;
        core::SetActiveView(core::views::kStressDiagram);
        core::drawingWindowHooks().RedrawView = [this](int16_t view) {
            ASSERT_EQ(view, core::views::kStressDiagram);
            ++redraws;
            zoom.ApplyPitch([this] { Layout(); }, width);
        };
        zoom.TakePitch();
        Layout();
    }
    void TearDown() override { report::ResetReportState(); }

    void Layout() {
        zoom.SetScrollMax(zoom.X(),
                          zoom.ScrollMaxFor(extent * zoom.Pitch() + 2 * ZoomView::kMargin, width));
    }
    // The drawing position (metres) under canvas x.
    double PositionAt(int32_t x) const {
        return static_cast<double>(x - zoom.X().Origin) / zoom.Pitch();
    }
    void Scroll(int32_t value) { zoom.SetScroll(zoom.X(), value); }

    // A chord: left down, right down at (x0, y0), moves to (x1, y1), right up, left up.
    ZoomView::Release Chord(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            std::vector<ZoomRect>* bands = nullptr) {
        zoom.ButtonPress();
        zoom.MouseDown(0, x0, y0);
        zoom.ButtonPress();
        zoom.MouseDown(0, x0, y0);
        for (int k = 1; k <= 4; ++k) {
            auto drawn = zoom.MouseMove(x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4);
            if (bands) bands->insert(bands->end(), drawn.begin(), drawn.end());
        }
        std::vector<ZoomRect> erase;
        zoom.ButtonRelease();
        zoom.MouseUp(erase);
        zoom.ButtonRelease();
        const auto release = zoom.MouseUp(erase);
        if (bands) bands->insert(bands->end(), erase.begin(), erase.end());
        if (release == ZoomView::Release::kBothClick)
            zoom.BothClick(width, 4000, ZoomView::FullViewPitch(width, extent));
        return release;
    }

    core::HookGuard<core::DrawingWindowHooks> guard{core::drawingWindowHooks()};
    ZoomView zoom{2};
    int32_t width = 6000;
    float extent = 100;
    int redraws = 0;
};

TEST(ZoomChord, PressesAndReleasesFollowTheChordTable) {
    // State before, and the state after a press and after a release.
    struct Case {
        int16_t before, afterPress, afterRelease;
    };
    const Case cases[] = {{0, 1, 0}, {1, 2, 0}, {2, 3, 3}, {3, 2, 0}};
    for (const Case& c : cases) {
        // Reach the state by its shortest road: presses, and a release from 2 for state 3.
        auto reach = [](ZoomView& z, int16_t state) {
            for (int i = 0; i < std::min<int>(state, 2); ++i) z.ButtonPress();
            if (state == 3) z.ButtonRelease();
        };
        ZoomView pressed{2}, released{2};
        reach(pressed, c.before);
        reach(released, c.before);
        ASSERT_EQ(pressed.ChordState(), c.before);
        pressed.ButtonPress();
        released.ButtonRelease();
        EXPECT_EQ(pressed.ChordState(), c.afterPress) << "from " << c.before;
        EXPECT_EQ(pressed.PreviousChordState(), c.before);
        EXPECT_EQ(released.ChordState(), c.afterRelease) << "from " << c.before;
    }
}

TEST(ZoomDrag, StepsModesAndTipsByTheDragsLengthAndDirection) {
    struct Case {
        int32_t dx, dy;
        int16_t steps, mode;
        const char* tip;
        bool framed;
    };
    // dy > 0 is down.
    const Case cases[] = {
        {99, 99, 0, 2, "PAN", false},      {100, 5, 1, 2, "＋ 1", false},
        {100, -5, 1, 1, "全", false},      {300, 300, 2, 2, "＋ 2", false},
        {449, 449, 2, 2, "＋ 2", false},   {450, 10, 3, 2, "＋ 3", false},
        {699, 699, 3, 2, "＋ 3", false},   {700, 10, 4, 2, "＋", true},
        {700, -10, 4, 1, "全", false},     {-300, 300, 2, 3, "全", false},
        {-800, -800, 4, 4, "－ 4", false}, {-120, 0, 1, 4, "－ 1", false},
        {0, 699, 3, 3, "全", false},
    };
    for (const Case& c : cases) {
        ZoomView z{2};
        z.ButtonPress();
        z.ButtonPress();
        ASSERT_TRUE(z.MouseDown(1, 2000, 2000));
        EXPECT_EQ(z.Tip().Text, "PAN");
        EXPECT_EQ(z.Tip().Left, 2000);
        EXPECT_EQ(z.Tip().Top, 2000 - ZoomView::kTipHeight);
        z.MouseMove(2000 + c.dx, 2000 + c.dy);
        EXPECT_EQ(z.ZoomSteps(), c.steps) << c.dx << "," << c.dy;
        EXPECT_EQ(z.DragMode(), c.mode) << c.dx << "," << c.dy;
        EXPECT_EQ(z.Tip().Text, c.tip) << c.dx << "," << c.dy;
        EXPECT_EQ(z.Tip().Framed, c.framed) << c.dx << "," << c.dy;
        EXPECT_EQ(z.DragCanvas(), 1);
    }
}

TEST(ZoomDrag, OnlyTheSecondButtonStartsADragAndOneButtonEndsIt) {
    ZoomView z{2};
    z.ButtonPress();
    EXPECT_FALSE(z.MouseDown(0, 10, 10));
    z.ButtonPress();
    EXPECT_TRUE(z.MouseDown(0, 10, 10));
    EXPECT_TRUE(z.Tip().Visible);
    EXPECT_FALSE(z.MouseDown(0, 50, 50)) << "a drag already runs";
    std::vector<ZoomRect> erase;
    z.ButtonRelease();
    EXPECT_EQ(z.MouseUp(erase), ZoomView::Release::kNone);
    EXPECT_TRUE(z.Dragging());
    z.ButtonRelease();
    EXPECT_EQ(z.MouseUp(erase), ZoomView::Release::kBothClick);
    EXPECT_FALSE(z.Dragging());
    EXPECT_FALSE(z.Tip().Visible);

    // A single click.
    z.ButtonPress();
    z.ButtonRelease();
    EXPECT_EQ(z.MouseUp(erase), ZoomView::Release::kClick);
}

TEST(ZoomDrag, EveryRubberBandDrawnIsErasedAndOnlyZoomInDragsShowOne) {
    ZoomView z{2};
    z.ButtonPress();
    z.ButtonPress();
    z.MouseDown(0, 1000, 1000);
    std::vector<ZoomRect> xors;
    // Right and down, then round into the other quadrants and back, with a repeated point.
    for (auto [x, y] : {std::pair{1200, 1200},
                        {1400, 1300},
                        {1400, 1300},
                        {900, 1300},
                        {800, 700},
                        {1300, 800},
                        {1500, 1500},
                        {1600, 1600}}) {
        auto drawn = z.MouseMove(x, y);
        xors.insert(xors.end(), drawn.begin(), drawn.end());
    }
    std::vector<ZoomRect> erase;
    z.EndDrag(erase);
    xors.insert(xors.end(), erase.begin(), erase.end());
    // XOR twice leaves the canvas as it was: every rectangle occurs an even number of times.
    for (const ZoomRect& r : xors) {
        EXPECT_EQ(std::count(xors.begin(), xors.end(), r) % 2, 0) << r.x1 << "," << r.y1;
        EXPECT_TRUE(r.x1 > r.x0 && r.y1 > r.y0) << "a band only towards the lower right";
    }
    EXPECT_FALSE(xors.empty());
}

TEST_F(ZoomWindow, BothButtonClicksZoomByModeAndAnchor) {
    struct Case {
        const char* what;
        int32_t x0, y0, x1, y1;
        int32_t pitch;        // slot 2 after the zoom, from 1000
        double centreMetres;  // the drawing position that then stands at the canvas centre
    };
    // Scrolled to 50 m: the start point 2000 shows 51.2 m.
    const Case cases[] = {
        // PAN: the pressed point comes to the centre at the same pitch.
        {"pan", 2000, 2000, 2050, 2050, 1000, 51.2},
        // 2.4 about the start point.
        {"step 2 in", 2000, 2000, 2300, 2300, 2400, 51.2},
        // 1 / 4.8 about the start point (208.3 rounded).
        {"step 4 out", 2000, 2000, 1200, 1200, 208, 51.2},
        // The box of 1500 twips fills the 6000 of the canvas, its middle at the centre.
        {"box", 2000, 2000, 3500, 2800, 4000, 51.95},
    };
    for (const Case& c : cases) {
        core::app().GridDisplayPitch[2] = 1000;
        zoom.TakePitch();
        Layout();
        Scroll(500);
        Chord(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(core::app().GridDisplayPitch[2], c.pitch) << c.what;
        EXPECT_EQ(zoom.Pitch(), c.pitch) << c.what;
        // Within one scroll unit (0.1 m) of the canvas centre.
        EXPECT_NEAR(PositionAt(width / 2), c.centreMetres, 0.1) << c.what;
    }
}

TEST_F(ZoomWindow, FullViewFitsTheDrawingAndScrollsToItsStart) {
    // The Home key, with no drag made before, and the right-and-up drag: the same fit.
    extent = 20;
    for (bool key : {true, false}) {
        core::app().GridDisplayPitch[2] = 3000;
        zoom.TakePitch();
        Layout();
        Scroll(100);
        if (key)
            EXPECT_TRUE(zoom.KeyDown(ui::zoom_keys::kHome, width, 4000,
                                     ZoomView::FullViewPitch(width, extent)));
        else
            Chord(3000, 3000, 3300, 2700);
        // 95 % of (6000 - 1600) / 20 m = 209; the whole drawing then fits.
        EXPECT_EQ(zoom.Pitch(), 209) << key;
        EXPECT_EQ(zoom.X().ScrollMax, 0);
        EXPECT_EQ(zoom.X().ScrollValue, 0);
        EXPECT_EQ(zoom.X().Origin, ZoomView::kMargin);
    }
}

TEST_F(ZoomWindow, DragsWithoutWidthOrHeightDoNothing) {
    Scroll(30);
    const int before = redraws;
    Chord(2000, 2000, 2600, 2000);
    Chord(2000, 2000, 2000, 2600);
    EXPECT_EQ(redraws, before);
    EXPECT_EQ(zoom.Pitch(), 1000);
    EXPECT_EQ(zoom.X().ScrollValue, 30);
}

TEST_F(ZoomWindow, PageKeysZoomAboutPositionZeroAndStopAtTheLimits) {
    Scroll(0);
    zoom.KeyDown(ui::zoom_keys::kPageUp, width, 4000, 0);
    EXPECT_EQ(zoom.Pitch(), 1200);
    EXPECT_EQ(zoom.X().Origin, ZoomView::kMargin);
    zoom.KeyDown(ui::zoom_keys::kPageDown, width, 4000, 0);
    EXPECT_EQ(zoom.Pitch(), 1000);
    for (int i = 0; i < 40; ++i) zoom.KeyDown(ui::zoom_keys::kPageUp, width, 4000, 0);
    EXPECT_EQ(zoom.Pitch(), 8000);
    for (int i = 0; i < 80; ++i) zoom.KeyDown(ui::zoom_keys::kPageDown, width, 4000, 0);
    EXPECT_EQ(zoom.Pitch(), 60);
    EXPECT_FALSE(zoom.KeyDown(37, width, 4000, 0));
}

TEST_F(ZoomWindow, WheelNotchesZoomBySignAboutTheCursor) {
    struct Case {
        int16_t sign;
        std::vector<int32_t> deltas;
        int32_t pitch;
    };
    const Case cases[] = {
        {-1, {120}, 1200},    {-1, {-120}, 833}, {1, {120}, 833},
        {-1, {60, 60}, 1200}, {-1, {60}, 1000},  {-1, {240}, 1440},
    };
    for (const Case& c : cases) {
        ZoomView z{2};
        core::app().WheelZoomSign = c.sign;
        core::app().GridDisplayPitch[2] = 1000;
        core::drawingWindowHooks().RedrawView = [&](int16_t) { z.ApplyPitch({}, width); };
        z.TakePitch();
        for (int32_t d : c.deltas) z.Wheel(d, true, 3000, 1000);
        EXPECT_EQ(z.Pitch(), c.pitch) << c.sign << " " << c.deltas.size();
    }
}

TEST_F(ZoomWindow, AnchorArithmeticOfAWheelZoom) {
    // Pitch 1000, scroll 0, cursor at 3000: 2.2 m stands there. After 1.2 the origin that keeps
    // it, 3000 - 1.2 x 2200 = 360, rounds to the scroll value 4 (origin 320).
    Scroll(0);
    zoom.Wheel(120, true, 3000, 500);
    EXPECT_EQ(zoom.X().AnchorOrigins[0], 800);
    EXPECT_EQ(zoom.X().AnchorOrigins[1], 360);
    EXPECT_EQ(zoom.AnchorPitch(0), 1000);
    EXPECT_EQ(zoom.AnchorPitch(1), 1200);
    EXPECT_EQ(zoom.X().ScrollValue, 4);
    EXPECT_EQ(zoom.X().Origin, 320);
}

TEST_F(ZoomWindow, TheWheelPointStaysUnderTheCursorUnlessTheScrollRangeStopsIt) {
    // Wheel turns in and out at points across the canvas: the drawing position under the
    // cursor stays there within one scroll unit, except where the bar reached an end.
    const int32_t points[] = {500, 1500, 3000, 4700, 5900};
    Scroll(300);
    int checked = 0;
    for (int32_t x : points)
        for (int32_t delta : {120, 120, -120, 120, -120}) {
            const double before = PositionAt(x);
            zoom.Wheel(delta, true, x, 100);
            const auto& a = zoom.X();
            if (a.ScrollValue == a.ScrollMin || a.ScrollValue == a.ScrollMax) continue;
            EXPECT_NEAR(PositionAt(x), before, 0.1) << x << " " << delta;
            ++checked;
        }
    EXPECT_GT(checked, 10);
    // Outside every canvas the last wheel point holds.
    const int32_t last = zoom.X().Wheel;
    zoom.Wheel(120, false, 99999, 0);
    EXPECT_EQ(zoom.X().Anchor, last);
}

TEST_F(ZoomWindow, ScrollValuesAreClampedToTheBar) {
    zoom.X().ScrollMax = 0;
    Layout();
    // 100 m at 1000 twips per metre plus the margins: 101600 twips, 95600 beyond the canvas.
    EXPECT_EQ(zoom.X().ScrollMax, 956);
    EXPECT_FALSE(zoom.SetScroll(zoom.X(), -5));
    EXPECT_EQ(zoom.X().ScrollValue, 0);
    EXPECT_TRUE(zoom.SetScroll(zoom.X(), 5000));
    EXPECT_EQ(zoom.X().ScrollValue, 956);
    EXPECT_EQ(zoom.X().Origin, 800 - 95600);
    // A shorter drawing moves the value back with the maximum.
    extent = 5;
    Layout();
    EXPECT_EQ(zoom.X().ScrollMax, 6);
    EXPECT_EQ(zoom.X().ScrollValue, 6);
    EXPECT_EQ(zoom.X().Origin, 200);
    EXPECT_EQ(zoom.ScrollMaxFor(1000, 6000), 0);
}

// A view with a margin, a scale of half the pitch and a vertical axis whose value grows
// upwards (y drawn downwards, value 0 with position 0 the margin above the canvas's bottom).
TEST(ZoomReversedAxis, OriginsAndAnchorsOfAHalvedScale) {
    core::HookGuard<core::DrawingWindowHooks> guard{core::drawingWindowHooks()};
    report::ResetReportState();
    core::app().GridDisplayPitch[0] = 501;
    ZoomView zoom{0, true};
    zoom.SetMargin(500);
    zoom.SetPitchDivisor(2);
    EXPECT_EQ(zoom.Scale(), 250);
    auto& y = zoom.Y();
    y.Reversed = true;
    y.Length = 6000;
    zoom.SetScrollMax(zoom.X(), 400);
    zoom.SetScrollMax(y, 400);
    zoom.SetScroll(y, 0);
    EXPECT_EQ(y.Origin, 5500);
    zoom.SetScroll(y, 40);
    EXPECT_EQ(y.Origin, 5500 + 40 * 25);
    zoom.SetScroll(zoom.X(), 40);
    EXPECT_EQ(zoom.X().Origin, 500 - 40 * 25);
    // A wheel zoom by 1.2 at (2000, 3000): the model point there stays within half a step.
    core::SetActiveView(core::views::kPlan);
    core::plan().GridMode = 1;
    core::drawingWindowHooks().RedrawView = [&zoom](int16_t) {
        zoom.ApplyPitch([] {}, 9000, 6000);
    };
    const double mx = (2000.0 - zoom.X().Origin) / zoom.Scale(),
                 my = (y.Origin - 3000.0) / zoom.Scale();
    zoom.Wheel(120, true, 2000, 3000);
    EXPECT_EQ(core::app().GridDisplayPitch[0], 601);
    EXPECT_EQ(zoom.Scale(), 300);
    EXPECT_NEAR(mx * zoom.Scale() + zoom.X().Origin, 2000, 15.0);
    EXPECT_NEAR(y.Origin - my * zoom.Scale(), 3000, 15.0);
    // An anchor left of the canvas, down to AnchorLow, still holds; below it the values stay.
    zoom.X().AnchorLow = -600;
    const double m2 = (-300.0 - zoom.X().Origin) / zoom.Scale();
    zoom.Wheel(120, true, -300, 3000);
    EXPECT_NEAR(m2 * zoom.Scale() + zoom.X().Origin, -300, zoom.Scale() / 20.0 + 1);
    const int32_t h = zoom.X().ScrollValue;
    zoom.Wheel(120, true, -700, 3000);
    EXPECT_EQ(zoom.X().ScrollValue, h);
    report::ResetReportState();
}

TEST(ZoomTipText, DrawsTheTextCentredOnAClearedTipWithItsFrame) {
    platform::RecordingSurface tip(ZoomView::kTipWidth, ZoomView::kTipHeight, 15, 15);
    tip.ResetScale();
    ui::DrawTipText(tip, "＋", true);
    const auto boxes = tip.Commands("box");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "box 0 0 735 300 fill " + std::to_string(ZoomView::kTipBackground));
    EXPECT_EQ(boxes[1], "box 40 40 695 260");
    const auto texts = tip.Commands("text");
    ASSERT_EQ(texts.size(), 1u);
    // 12 pt: a full-width character 240 twips wide and a line 240 high.
    EXPECT_EQ(texts[0], "text 247.5 30 ＋");

    tip.ClearCommands();
    ui::DrawTipText(tip, "PAN", false);
    EXPECT_EQ(tip.Commands("box").size(), 1u);
}

}  // namespace
