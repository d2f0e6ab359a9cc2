// The floor Q diagram window without Qt: its four panels drawn from the diaphragm tables on
// recording canvases, the level options, the first fit of the pitch, and zooming and
// scrolling through the program's zoom service.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/tests/diaphragm_fixture.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "ui/results/floor_q.h"
#include "ui/results/tests/recorded_canvas.h"

namespace {

using ui::results::FloorQView;

using QDrawing = resultstest::CanvasDrawing;
using QLine = resultstest::CanvasLine;
using QText = resultstest::CanvasText;

class FloorQ : public floorstest::DiaphragmFixture {
  protected:
    // A client area of 20000 x 12000 twips with a bar 255 high: canvases 8830 x 5772.
    static constexpr int32_t kClientWidth = 20000, kClientHeight = 12000, kBar = 255;

    void SetUp() override {
        DiaphragmFixture::SetUp();
        // Pages the size of the canvases the client area below gets, so that a user unit is a twip.
        for (auto& c : canvases)
            c = std::make_unique<platform::RecordingSurface>(8830.0f, 5772.0f, 15.0f, 15.0f);
        tip = std::make_unique<platform::RecordingSurface>(735.0f, 300.0f, 15.0f, 15.0f);
        tip->ResetScale();
        core::app().GridDisplayPitch[4] = 500;
        core::drawingWindowHooks().RedrawView = [this](int16_t view) {
            if (view == core::views::kFloorShear && window) window->OdgSet();
        };
    }
    void TearDown() override {
        window.reset();
        DiaphragmFixture::TearDown();
    }

    // Storey 1 under X loading, earthquake, positive sense (the printed figure's storey):
    // diaphragm lines Y1, Y3 and Y6, Qa 12 kN and 12.3456 kN.
    static void BuildStorey(std::initializer_list<int16_t> lines = {1, 3, 6},
                            float capacity = 12000.0f) {
        SetFrameLines(1, 1, lines);
        calc::SizeDiaphragmTables();
        auto& h = calc::horizontal();
        auto& t = calc::diaphragmTables();
        const float carried[] = {5200, 7800, 4100};
        const float loads[] = {1300, 2600, 1900};
        const double ends[][2] = {{3900, -1500}, {4100, -6000}};
        int k = 0;
        for (int16_t line : lines) {
            h.LineShearForces(1, 0, line, 1, 0) = carried[k % 3];
            t.DiaphragmLineLoads(1, 1, line, 0, 1, 0) = loads[k % 3];
            if (k < 2) {
                t.DiaphragmEndShears(1, 1, line, 1, 0, 0) = ends[k][0];
                t.DiaphragmEndShears(1, 1, line, 1, 0, 1) = ends[k][1];
                t.DiaphragmCapacity(1, 0, line) = k == 0 ? capacity : 12345.6f;
            }
            ++k;
        }
        calc::ComputeDiaphragmMoments();
    }

    FloorQView& Open(int32_t width = kClientWidth, int32_t height = kClientHeight) {
        window = std::make_unique<FloorQView>(
            std::array<platform::PrinterSurface*, 4>{canvases[0].get(), canvases[1].get(),
                                                     canvases[2].get(), canvases[3].get()},
            *tip);
        window->Load(width, height, kBar);
        window->Activate();
        return *window;
    }
    // What the last redraw drew on a canvas.
    QDrawing Drawn(int canvas) const {
        return QDrawing(*canvases[static_cast<std::size_t>(canvas)], true);
    }
    void ClearCanvases() {
        for (auto& c : canvases) c->ClearCommands();
    }
    // The plan position (m) under canvas x.
    double PositionAt(int32_t x) const {
        return static_cast<double>(x - window->Zoom().X().Origin) / window->Zoom().Pitch();
    }

    core::HookGuard<core::DrawingWindowHooks> guard{core::drawingWindowHooks()};
    std::array<std::unique_ptr<platform::RecordingSurface>, 4> canvases;
    std::unique_ptr<platform::RecordingSurface> tip;
    std::unique_ptr<FloorQView> window;
};

TEST_F(FloorQ, ShearPanelStepsBandsAndEndShearsInTheirColours) {
    BuildStorey();
    FloorQView& v = Open();
    const QDrawing d = Drawn(0);
    const double h = v.Layout().canvasHeight;
    const double drawing = h - 800;
    const double qs = std::max(12345.6f / 0.4, 6000 / 0.5) / drawing;
    const double y0 = core::ToLong(drawing / 2);
    auto X = [&](int16_t line) { return static_cast<double>(v.LineX(line)); };
    struct Segment {
        const char* what;
        uint32_t colour;
        double x0, y0, x1, y1;
    };
    const Segment segments[] = {
        {"step up by the carried force", FloorQView::kRed, X(1) - 30, y0, X(1) - 30,
         y0 - 5200 / qs},
        {"step down by the load", FloorQView::kCyan, X(1) + 30, y0 - 5200 / qs, X(1) + 30,
         y0 - 3900 / qs},
        {"Qa above", FloorQView::kBlue, X(1), y0 - 12000 / qs, X(3), y0 - 12000 / qs},
        {"Qa below", FloorQView::kBlue, X(1), y0 + 12000 / qs, X(3), y0 + 12000 / qs},
        {"end shears", FloorQView::kYellow, X(1), y0 - 3900 / qs, X(3), y0 + 1500 / qs},
        {"next step from the end shear", FloorQView::kRed, X(3) - 30, y0 + 1500 / qs, X(3) - 30,
         y0 + (1500 - 7800) / qs},
        {"last line's step", FloorQView::kCyan, X(6) + 30, y0 + (6000 - 4100) / qs, X(6) + 30,
         y0 + (6000 - 4100 + 1900) / qs},
        {"axis", FloorQView::kGrey, X(1), y0, X(6), y0},
        {"line mark", FloorQView::kGrey, X(3), y0 - core::ToLong(drawing * 0.45), X(3),
         y0 + core::ToLong(drawing * 0.45)},
    };
    for (const Segment& s : segments)
        EXPECT_TRUE(d.Has(s.colour, s.x0, s.y0, s.x1, s.y1)) << s.what;
    // Y6 is the last wall line: no band after it.
    EXPECT_EQ(d.Count(FloorQView::kBlue), 4);
    EXPECT_EQ(d.Count(FloorQView::kYellow), 2);
    // Neither curve without its tick.
    EXPECT_EQ(d.Count(FloorQView::kWhite), 0);
    EXPECT_EQ(d.Count(FloorQView::kGreen), 0);

    struct Label {
        const char* text;
        double x, y;
    };
    const platform::RecordingSurface& s = *canvases[0];
    const double lh = s.TextHeight("12.0");
    EXPECT_EQ(lh, 9.75 * 20);
    const Label labels[] = {
        {"12.0", (X(1) + X(3) - s.TextWidth("12.0")) / 2, y0 - 12000 / qs - 1.2 * lh},
        {"3.9", X(1) + 60, y0 - 3900 / qs - lh},
        {"-1.5", X(3) - s.TextWidth("-1.5") - 60, y0 + 1500 / qs + 0.2 * lh},
        {"Y3", X(3) - s.TextWidth("Y3") / 2, h - 500},
        {"地震→", 0, 0},
    };
    for (const Label& l : labels) {
        const QText* t = d.Text(l.text);
        ASSERT_NE(t, nullptr) << l.text;
        EXPECT_NEAR(t->x, l.x, 0.05) << l.text;
        EXPECT_NEAR(t->y, l.y, 0.05) << l.text;
    }
    EXPECT_EQ(d.Text("地震→")->size, 14.0f);
    EXPECT_EQ(d.Text("Y3")->size, 9.75f);
    // The other panels: the case and sense of each.
    EXPECT_NE(Drawn(1).Text("地震←"), nullptr);
    EXPECT_NE(Drawn(2).Text("風圧→"), nullptr);
    EXPECT_NE(Drawn(3).Text("風圧←"), nullptr);
}

TEST_F(FloorQ, MomentCurvesAndTheLargestCorrectedMomentOfEachSpan) {
    BuildStorey();
    FloorQView& v = Open();
    v.SetCheck(0, false);
    v.SetCheck(1, true);
    v.SetCheck(2, true);
    const QDrawing d = Drawn(0);
    const double drawing = v.Layout().canvasHeight - 800.0;
    const double ms =
        std::max(calc::MaxDiaphragmMoment(), calc::MaxDiaphragmMf()) / 0.9 / 0.5 / drawing;
    const double y0 = core::ToLong(drawing / 2);
    // Without the Ｑ tick: no steps, bands or end shears; the grey axis and marks stay.
    for (uint32_t c : {FloorQView::kRed, FloorQView::kCyan, FloorQView::kBlue, FloorQView::kYellow})
        EXPECT_EQ(d.Count(c), 0) << c;
    EXPECT_EQ(d.Count(FloorQView::kGrey), 4);
    // The curves start at the first line, whose straight grid position is the origin of M.
    EXPECT_GT(d.Count(FloorQView::kWhite), 10);
    const auto first = std::find_if(d.lines.begin(), d.lines.end(),
                                    [](const QLine& l) { return l.colour == FloorQView::kWhite; });
    auto& moments = calc::diaphragmTables().DiaphragmMoments(1, 0, 1, 0);
    moments.clearReadPos();
    double x = 0, mv = 0, mc = 0;
    ASSERT_FALSE(moments.GetM(x, mv, mc));
    EXPECT_EQ(first->x0, static_cast<float>(v.PositionX(x + core::GridPosition(1, 1))));
    // Two span marks from the axis, each at the curve's farthest point of its span.
    std::vector<QLine> marks, curve;
    for (const QLine& l : d.lines)
        if (l.colour == FloorQView::kGreen)
            (l.x0 == l.x1 && l.y1 == static_cast<float>(y0) ? marks : curve).push_back(l);
    ASSERT_EQ(marks.size(), 2u);
    auto& m = calc::diaphragmTables().DiaphragmMoments(1, 0, 1, 0);
    for (int16_t span = 0; span < 2; ++span) {
        double x = 0, mf = 0;
        int16_t sign = 0;
        m.GetMfMax(span, x, mf, sign);
        const QLine& mark = marks[static_cast<std::size_t>(span)];
        EXPECT_EQ(mark.x0, static_cast<float>(v.PositionX(x + core::GridPosition(1, 1))));
        EXPECT_EQ(mark.y0, static_cast<float>(core::ToLong(y0 - sign * mf / ms)));
        const std::string label = core::FormatUpToDecimals(static_cast<float>(mf / 1000), 3);
        EXPECT_NE(d.Text(label), nullptr) << label;
        bool onCurve = false;
        for (const QLine& l : curve)
            onCurve = onCurve || (std::fabs(l.x1 - mark.x0) <= 1 && std::fabs(l.y1 - mark.y0) <= 1);
        EXPECT_TRUE(onCurve) << span;
    }
}

TEST_F(FloorQ, ScalesBelowTheirFloorFallBackTo40000) {
    // Every shear and capacity tiny: the scale is 40000, so Qa lies on the axis instead of at
    // 40 % of the drawing height.
    BuildStorey({1, 3, 6}, 0.00001f);
    for (int line : {1, 3, 6}) {
        calc::horizontal().LineShearForces(1, 0, line, 1, 0) = 0;
        calc::diaphragmTables().DiaphragmLineLoads(1, 1, line, 0, 1, 0) = 0;
        for (int end : {0, 1})
            calc::diaphragmTables().DiaphragmEndShears(1, 1, line, 1, 0, end) = 0;
    }
    calc::diaphragmTables().DiaphragmCapacity(1, 0, 3) = 0.00001f;
    calc::ComputeDiaphragmMoments();
    FloorQView& v = Open();
    const double y0 = core::ToLong((v.Layout().canvasHeight - 800.0) / 2);
    const QDrawing d = Drawn(0);
    ASSERT_EQ(d.Count(FloorQView::kBlue), 4);
    for (const QLine& l : d.lines) {
        if (l.colour == FloorQView::kBlue) {
            EXPECT_NEAR(l.y0, y0, 0.01);
        }
    }
}

TEST_F(FloorQ, ALevelAndDirectionWithoutLinesLeaveTheCanvasesClear) {
    BuildStorey();
    FloorQView& v = Open();
    ClearCanvases();
    v.SelectDirection(1);  // no diaphragm lines along X on storey 1
    for (int i = 0; i < 4; ++i) {
        const QDrawing d = Drawn(i);
        EXPECT_EQ(d.newPages, 1) << i;
        EXPECT_TRUE(d.lines.empty()) << i;
        EXPECT_TRUE(d.texts.empty()) << i;
    }
}

TEST_F(FloorQ, LevelOptionsFromTheLowestStoreyToTheTopOfTheForces) {
    struct Case {
        const char* what;
        int16_t storeys, structureKind, penthouse, penthouseChecked;
        std::array<const char*, 5> captions;
        int16_t selected;
    };
    const Case cases[] = {
        {"two storeys", 2, 1, 0, 0, {"", "２階床", "屋根", "", ""}, 1},
        {"penthouse checked", 2, 1, 1, -1, {"", "２階床", "屋根", "PH屋根", ""}, 1},
        {"penthouse not checked", 2, 1, 1, 0, {"", "２階床", "屋根", "", ""}, 1},
        {"concrete ground storey", 3, 2, 0, 0, {"", "", "３階床", "屋根", ""}, 2},
    };
    for (const Case& c : cases) {
        SetStoreys(c.storeys, c.structureKind, c.penthouse);
        core::general().PenthouseDiaphragmCheck = c.penthouseChecked;
        BuildStorey();
        FloorQView& v = Open();
        for (int16_t s = 1; s <= 4; ++s) {
            EXPECT_EQ(v.StageCaption(s), c.captions[static_cast<std::size_t>(s)])
                << c.what << " " << s;
            EXPECT_EQ(v.StageEnabled(s), *c.captions[static_cast<std::size_t>(s)] != '\0')
                << c.what << " " << s;
        }
        EXPECT_EQ(v.Stage(), c.selected) << c.what;
        EXPECT_EQ(core::app().FloorShearWindowOpen, -1);
        v.Unload();
        EXPECT_EQ(core::app().FloorShearWindowOpen, 0);
    }
}

TEST_F(FloorQ, FirstFitOfThePitch) {
    struct Case {
        const char* what;
        int32_t clientWidth;
        int16_t usedY;
        int32_t pitch;
    };
    // Canvas (width - 2340) / 2; the axis of X the grid up to the used Y extent.
    const float ext = core::GridPosition(1, 8);
    const Case cases[] = {
        {"ordinary", 20000, 8, core::ToLong(core::SafeDivide(8830 - 1600, ext) * 0.95)},
        {"narrow, not clamped to 60", 5740, 8, core::ToLong(core::SafeDivide(100, ext) * 0.95)},
        {"no extent keeps the slot", 20000, 0, 500},
        {"canvas under the margins keeps the slot", 4000, 8, 500},
    };
    for (const Case& c : cases) {
        core::app().GridDisplayPitch[4] = 500;
        core::plan().UsedGridExtent = {8, c.usedY};
        FloorQView& v = Open(c.clientWidth);
        EXPECT_EQ(v.Zoom().Pitch(), c.pitch) << c.what;
        EXPECT_EQ(core::app().GridDisplayPitch[4], c.pitch) << c.what;
        EXPECT_EQ(v.Zoom().X().Origin, 800) << c.what;
    }
}

TEST_F(FloorQ, LayoutDrawingWidthAndScrollRange) {
    BuildStorey();
    core::app().GridDisplayPitch[4] = 500;
    FloorQView& v = Open();
    const auto& l = v.Layout();
    EXPECT_EQ(l.canvasWidth, 8830);
    EXPECT_EQ(l.canvasHeight, 5772);
    EXPECT_EQ(l.canvasLeft[1], 2240 + 8830);
    EXPECT_EQ(l.canvasTop[2], 100 + 5772);
    EXPECT_EQ(l.scrollTop, 12000 - 255 - 100);
    EXPECT_EQ(l.scrollWidth, 17660);
    const int32_t pitch = v.Zoom().Pitch();
    EXPECT_EQ(v.DrawingWidth(),
              core::ToLong(static_cast<double>(core::GridPosition(1, 8)) * pitch + 1600));
    EXPECT_EQ(v.Zoom().X().ScrollMax, 0);
    EXPECT_FALSE(v.ScrollEnabled());

    // Zoomed in by Page Up: the axis no longer fits; scrolling moves the origin by 0.1 m a unit.
    v.KeyDown(ui::zoom_keys::kPageUp);
    v.KeyDown(ui::zoom_keys::kPageUp);
    EXPECT_EQ(v.Zoom().Pitch(), core::ToLong(core::ToLong(pitch * 1.2f) * 1.2f));
    EXPECT_GT(v.Zoom().X().ScrollMax, 0);
    EXPECT_EQ(v.Zoom().X().Origin, 800) << "Page keys keep position 0 where it was";
    v.Scroll(10);
    EXPECT_EQ(v.Zoom().X().Origin, core::ToLong(800 - 10.0 * v.Zoom().Pitch() / 10));
    EXPECT_EQ(v.LineX(3),
              core::ToLong(v.Zoom().X().Origin +
                           v.Zoom().Pitch() * static_cast<double>(core::GridPosition(1, 3))));

    // X and Y keep pitch, origin and drawing width until the next layout.
    const int32_t width = v.DrawingWidth(), origin = v.Zoom().X().Origin;
    core::plan().UsedGridExtent = {4, 8};
    v.SelectDirection(1);
    EXPECT_EQ(v.DrawingWidth(), width);
    EXPECT_EQ(v.Zoom().X().Origin, origin);
    v.Resize(kClientWidth, kClientHeight);
    EXPECT_EQ(
        v.DrawingWidth(),
        core::ToLong(static_cast<double>(core::GridPosition(0, 4)) * v.Zoom().Pitch() + 1600));
}

TEST_F(FloorQ, HomeFitsAndABothButtonClickWithoutMovingPans) {
    BuildStorey();
    FloorQView& v = Open();
    // Zoomed in and scrolled: Home before any drag fits the axis again.
    for (int i = 0; i < 5; ++i) v.KeyDown(ui::zoom_keys::kPageUp);
    v.Scroll(20);
    v.KeyDown(ui::zoom_keys::kHome);
    const double fit = (8830 - 1600) / core::GridPosition(1, 8);
    EXPECT_NEAR(v.Zoom().Pitch(), fit * 0.95, 1);
    EXPECT_EQ(v.Zoom().X().ScrollValue, 0);
    EXPECT_EQ(v.Zoom().X().Origin, 800);

    // Zoom in, scroll to the middle, then press both buttons at a point and release them.
    for (int i = 0; i < 6; ++i) v.KeyDown(ui::zoom_keys::kPageUp);
    v.Scroll(30);
    const int32_t pitch = v.Zoom().Pitch();
    const double pressed = PositionAt(3000);
    v.ButtonPress();
    v.MouseDown(0, 3000, 2000);
    v.ButtonPress();
    v.MouseDown(0, 3000, 2000);
    EXPECT_TRUE(v.Zoom().Tip().Visible);
    EXPECT_NE(tip->Commands("text").size(), 0u);
    EXPECT_EQ(tip->Commands("text").back(), "text 187.5 30 PAN");
    v.ButtonRelease();
    v.MouseUp(0);
    v.ButtonRelease();
    v.MouseUp(0);
    EXPECT_FALSE(v.Zoom().Tip().Visible);
    EXPECT_EQ(v.Zoom().Pitch(), pitch);
    EXPECT_NEAR(PositionAt(8830 / 2), pressed, 0.1);
}

TEST_F(FloorQ, AZoomInDragShowsItsBandInXorAndItsStep) {
    BuildStorey();
    FloorQView& v = Open();
    ClearCanvases();
    const int32_t pitch = v.Zoom().Pitch();
    v.ButtonPress();
    v.ButtonPress();
    v.MouseDown(2, 2000, 1000);
    v.MouseMove(2, 2150, 1150);
    v.MouseMove(2, 2300, 1300);
    EXPECT_EQ(tip->Commands("text").back(), "text 127.5 30 ＋ 2");
    const auto& commands = canvases[2]->Commands();
    // A band at each corner to the lower right, the one before erased first, in XOR.
    const std::vector<std::string> first = {"box 2000 1000 2150 1150", "box 2000 1000 2150 1150",
                                            "box 2000 1000 2300 1300"};
    EXPECT_EQ(canvases[2]->Commands("box"), first);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "drawmode 7"), commands.end());
    v.ButtonRelease();
    v.MouseUp(2);
    v.ButtonRelease();
    v.MouseUp(2);
    // The last band erased, then the zoom by 2.4.
    const std::vector<std::string> boxes = canvases[2]->Commands("box");
    ASSERT_GE(boxes.size(), 4u);
    EXPECT_EQ(boxes[3], "box 2000 1000 2300 1300");
    EXPECT_EQ(v.Zoom().Pitch(), core::ToLong(pitch * 2.4f));
}

TEST_F(FloorQ, WheelZoomsKeepThePlanPositionUnderTheCursor) {
    BuildStorey();
    FloorQView& v = Open();
    const auto& l = v.Layout();
    // Over the options at the left, outside every canvas: the last wheel point is the anchor.
    v.Wheel(120, true, l.canvasLeft[1] + 2500, l.canvasTop[1] + 700);
    EXPECT_EQ(v.Zoom().X().Wheel, 2500);
    int32_t pitch = v.Zoom().Pitch();
    v.Wheel(120, true, 500, 500);
    EXPECT_EQ(v.Zoom().X().Anchor, 2500);
    EXPECT_EQ(v.Zoom().Pitch(), core::ToLong(pitch * 1.2f));
    // Outside the window nothing happens.
    pitch = v.Zoom().Pitch();
    v.Wheel(120, false, 500, 500);
    EXPECT_EQ(v.Zoom().Pitch(), pitch);

    // Turns over each canvas at several points: the position under the cursor before stands
    // under it after, within one scroll unit, unless the bar stopped at an end.
    int checked = 0;
    for (std::size_t c = 0; c < 4; ++c)
        for (int32_t x : {700, 2500, 4415, 7900})
            for (int32_t delta : {120, 120, 240, -120, 120}) {
                const double before = PositionAt(x);
                v.Wheel(delta, true, l.canvasLeft[c] + x, l.canvasTop[c] + 1000);
                const auto& a = v.Zoom().X();
                if (a.ScrollValue == a.ScrollMin || a.ScrollValue == a.ScrollMax) continue;
                EXPECT_NEAR(PositionAt(x), before, 0.1) << c << " " << x << " " << delta;
                ++checked;
            }
    EXPECT_GT(checked, 15);
}

// Every text of a panel lies wholly inside it (or wholly outside, scrolled away with its line),
// apart from every other and off the bands of Qa: the values of Qa and the title, the end
// shears and the span maxima of Mf, the grid names after a zoom that brings the first line close
// to the edge.
TEST_F(FloorQ, LabelsStayInsideTheirPanelAndApart) {
    BuildStorey();
    // A smaller window: canvases of 5830 x 3272 twips, pages of that size.
    for (auto& c : canvases)
        c = std::make_unique<platform::RecordingSurface>(5830.0f, 3272.0f, 15.0f, 15.0f);
    FloorQView& v = Open(14000, 7000);
    ASSERT_EQ(v.Layout().canvasWidth, 5830);
    ASSERT_EQ(v.Layout().canvasHeight, 3272);
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const double w = window->Layout().canvasWidth, h = window->Layout().canvasHeight;
        for (int c = 0; c < 4; ++c) {
            struct Box {
                std::string text;
                double l, t, r, b;
            };
            std::vector<Box> boxes;
            for (const QText& t : Drawn(c).texts) {
                const Box box{t.text, t.x, t.y, t.x + core::ByteLength(t.text) * t.size * 10,
                              t.y + t.size * 20};
                if (box.r <= 0 || box.l >= w) continue;  // scrolled out of the panel
                EXPECT_TRUE(box.l >= 0 && box.r <= w && box.t >= 0 && box.b <= h)
                    << c << " '" << t.text << "' at " << box.l << "," << box.t;
                boxes.push_back(box);
            }
            // No value or name is written across a band of Qa (the title keeps its corner).
            for (const QLine& l : Drawn(c).lines) {
                if (l.colour != FloorQView::kBlue || l.y0 != l.y1) continue;
                for (const Box& b : boxes) {
                    if (b.l == 0 && b.t == 0) continue;  // the title
                    EXPECT_FALSE(b.l < std::max(l.x0, l.x1) && std::min(l.x0, l.x1) < b.r &&
                                 b.t < l.y0 && l.y0 < b.b)
                        << c << " '" << b.text << "' at " << b.l << "," << b.t
                        << " crosses the band at " << l.y0;
                }
            }
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box &a = boxes[i], &b = boxes[j];
                    EXPECT_FALSE(a.l < b.r && b.l < a.r && a.t < b.b && b.t < a.b)
                        << c << " '" << a.text << "' and '" << b.text << "' overlap at " << a.l
                        << "," << a.t << " / " << b.l << "," << b.t;
                }
        }
    };
    check("Q");
    v.SetCheck(1, true);
    v.SetCheck(2, true);
    check("Q, M and Mf");
    v.SetCheck(0, false);
    check("M and Mf");
    // Zoomed in, the first line scrolled to just inside the left edge.
    for (int k = 0; k < 4; ++k) v.KeyDown(33);
    const int32_t value = (800 - 40) * 10 / v.Zoom().Pitch() + 1;
    ASSERT_LE(value, v.Zoom().X().ScrollMax);
    v.Scroll(value);
    ASSERT_GT(v.LineX(1), 0);
    ASSERT_LT(v.LineX(1), 150);
    check("zoomed");
    // Bands of Qa where the values want to go: the end shears of the first span (3.9 and -1.5)
    // and the largest moment of the second.
    for (float capacity : {3000.0f, 5000.0f, 10000.0f}) {
        BuildStorey({1, 3, 6}, capacity);
        for (auto& c : canvases)
            c = std::make_unique<platform::RecordingSurface>(5830.0f, 3272.0f, 15.0f, 15.0f);
        Open(14000, 7000).SetCheck(1, true);
        window->SetCheck(2, true);
        check(("Qa " + std::to_string(capacity)).c_str());
    }
}

TEST_F(FloorQ, TheActiveViewFollowsTheWindow) {
    BuildStorey();
    FloorQView& v = Open();
    EXPECT_EQ(core::app().ActiveView, core::views::kFloorShear);
    v.Deactivate();
    EXPECT_EQ(core::app().ActiveView, core::views::kNone);
    // Without the active view the zoom service leaves the window alone.
    const int32_t pitch = v.Zoom().Pitch();
    v.KeyDown(ui::zoom_keys::kPageUp);
    EXPECT_EQ(v.Zoom().Pitch(), pitch);
    core::SetActiveView(core::views::kStressDiagram);
    v.Unload();
    EXPECT_EQ(core::app().ActiveView, core::views::kStressDiagram)
        << "only its own code is cleared";
}

}  // namespace
