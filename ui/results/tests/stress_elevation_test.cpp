// The stress elevation window without Qt: the elevation of a grid line drawn on a recording
// canvas from the plan, the traced frame forces and the N-value records, the grid-line buttons
// and kind options, and zooming through the program's zoom service.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/nvalue/nvalue_tables.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "ui/results/stress_elevation.h"
#include "ui/results/tests/recorded_canvas.h"

namespace {

using resultstest::CanvasDrawing;
using ui::results::StressElevationView;
using ElevView = StressElevationView;

// Fixture for the tests of this window. SetUp prepares the plan, the driver state and two
// recording surfaces, a test adds walls, codes or forces to the global tables, and Open builds a
// window that reads them. Selecting a line, sense or kind asks for a redraw through the RedrawView
// hook, which calls OdgSet, and Drawn then reads what reached the canvas. Inputs therefore have to
// be in place before the selection whose drawing is checked.
class Elevation : public loadstest::LoadsFixture {
  protected:
    // Client 20000 x 9000 twips, bar 255: a canvas 17660 x 8545.
    static constexpr int32_t kWidth = 20000, kHeight = 9000, kBar = 255, kGridFrameTop = 4240;

    void SetUp() override {
        LoadsFixture::SetUp();
        NameGridLines();
        // Eight lines in direction 0 and 24 in direction 1, so an elevation of an X line has 24
        // positions.
        core::plan().UsedGridExtent = {8, 24};
        auto& d = calc::driver();
        d.UsedGridExtentMax = 24;
        d.LowestPlaneStorey = 1;
        d.RunMode = 1;
        calc::DimensionTraceTables();
        // A page the size of the canvas of the client area below: a user unit is a twip.
        canvas = std::make_unique<platform::RecordingSurface>(17660.0f, 8545.0f, 15.0f, 15.0f);
        tip = std::make_unique<platform::RecordingSurface>(735.0f, 300.0f, 15.0f, 15.0f);
        // Element 2 holds this window's pitch: the zoom test sets it before Open and reads the
        // zoomed value back from it.
        core::app().GridDisplayPitch[2] = 500;
        // Stands in for the program's redraw. The null check covers requests made while no window
        // is held, as before the first Open has stored one or after TearDown.
        core::drawingWindowHooks().RedrawView = [this](int16_t view) {
            if (view == core::views::kStressDiagram && window) window->OdgSet();
        };
    }
    // The window goes while the surfaces it was built on and the hook that captures this fixture
    // still exist.
    void TearDown() override { window.reset(); }

    // Replaces any earlier window, so a reference from a previous call dangles. Global tables and
    // the stored pitch carry over; the selected line, sense and kind belong to the window and have
    // to be chosen again.
    ElevView& Open(int32_t height = kHeight) {
        window = std::make_unique<ElevView>(*canvas, *tip);
        window->Load(kWidth, height, kBar, kGridFrameTop);
        window->Activate();
        return *window;
    }
    // What the last redraw drew.
    CanvasDrawing Drawn() const { return CanvasDrawing(*canvas, true); }
    // X and Y ask the window for its own mapping, so drawing tests check which points are joined,
    // not where they lie; PlanesAndPositions checks the mapping itself. Both need an open window
    // and follow its current line, zoom and scroll.
    float X(int16_t k) const { return static_cast<float>(window->PositionToX(k)); }
    float Y(int16_t plane) const { return static_cast<float>(window->PlaneToY(plane)); }
    // Line 2 of X, storey 1, from Y1 to Y3.
    static core::BearingWallRecord& WallOnLine2() { return AddBearingWall(1, 2, 1, 2, 3); }
    // Links a new span record to the design beam added last on this level, so it has to follow its
    // AddDesignBeam directly; with no beam on the level the index would be -1.
    static void AddSpan(int level, int16_t sourceTable) {
        auto& design = calc::beamDesign();
        auto& spans = design.BeamSpanTable[level];
        // The old count is the new record's index, and the table grows only when its upper bound
        // lies below that index.
        const int16_t n = design.BeamSpanCount[level]++;
        if (spans.UpperBound() < n) spans.Redimension(n);
        spans[n] = calc::BeamSpanRecord{};
        spans[n].SourceTable = sourceTable;
        design.DesignBeamTable[level][design.DesignBeamCount[level] - 1].SpanIndex = n;
    }

    core::HookGuard<core::DrawingWindowHooks> guard{core::drawingWindowHooks()};
    std::unique_ptr<platform::RecordingSurface> canvas, tip;
    std::unique_ptr<ElevView> window;
};

// System 0 takes its diagonals from the bracing code, system 1 from the two multipliers and the
// orientation, and any other system tried here draws the box alone. Falling means from the top at
// position 1 to the bottom at position 3, rising the reverse.
TEST_F(Elevation, BearingWallsShowTheirBraces) {
    struct Case {
        const char* what;
        int16_t system, high, low, orientation, code;
        bool falling, rising;
    };
    // A code of 0 draws both diagonals, just like the X brace. For system 1, equal multipliers
    // also give both, even with orientation -1; with 30 and 20 the orientation decides: 1 falls,
    // -1 rises, 0 draws neither.
    const Case cases[] = {
        {"no brace", 0, 0, 0, 0, 0, true, true},
        {"N brace", 0, 0, 0, 0, 0x0002, true, false},
        {"Z brace", 0, 0, 0, 0, 0x0300, false, true},
        {"X brace", 0, 0, 0, 0, 0x0202, true, true},
        {"proprietary, equal multipliers", 1, 25, 25, -1, 0, true, true},
        {"proprietary, positive", 1, 30, 20, 1, 0, true, false},
        {"proprietary, negative", 1, 30, 20, -1, 0, false, true},
        {"proprietary, undetermined", 1, 30, 20, 0, 0, false, false},
        {"another system", 2, 0, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        // Drops the wall of the previous case; otherwise walls would pile up on the same place and
        // the count of one box would fail from the second case on.
        core::plan().BearingWallCount[0] = 0;
        auto& w = WallOnLine2();
        w.BracingSystem = c.system;
        w.ProprietaryHighMultiplier = c.high;
        w.ProprietaryLowMultiplier = c.low;
        w.ProprietaryOrientation = c.orientation;
        w.BracingCode = c.code;
        Open();
        window->SelectGridLine(2);
        const CanvasDrawing d = Drawn();
        ASSERT_EQ(d.boxes.size(), 1u) << c.what;
        const auto& b = d.boxes[0];
        EXPECT_EQ(b.colour, ElevView::kBearingWall);
        EXPECT_EQ(b.x0, X(1));
        EXPECT_EQ(b.y0, Y(1));
        EXPECT_EQ(b.x1, X(3));
        EXPECT_EQ(b.y1, Y(0));
        EXPECT_EQ(d.Has(ElevView::kBearingWall, X(1), Y(1), X(3), Y(0)), c.falling) << c.what;
        EXPECT_EQ(d.Has(ElevView::kBearingWall, X(1), Y(0), X(3), Y(1)), c.rising) << c.what;
    }
}

TEST_F(Elevation, WallsBeamsColumnsAndCrossings) {
    AddWall(2, 2, 4, 2, 6);                    // cyan
    AddWall(2, 2, 6, 2, 7).PartitionFlag = 1;  // a partition: not drawn
    AddWall(1, 2, 1, 3, 2);                    // diagonal: not drawn
    AddWall(1, 3, 1, 3, 2);                    // another line
    AddDesignBeam(1, 2, 1, 2, 3, 1);           // general beam of a beam span: trapezoid
    AddSpan(1, calc::span_source::kBeam);
    AddDesignBeam(1, 2, 3, 2, 4, 0x101);  // cantilever of a beam span: yellow line
    AddSpan(1, calc::span_source::kBeam);
    AddDesignBeam(2, 2, 1, 2, 5, 1);  // span from a wall: not drawn
    AddSpan(2, calc::span_source::kWall);
    auto& codes = calc::traceTables().NodeCodeMap;
    codes(0, 2, 1, 1) = calc::node_code::kColumn;
    codes(0, 2, 1, 3) = calc::node_code::kCrossingBeam;
    codes(0, 2, 2, 4) = calc::node_code::kCrossingFreeEnd;
    codes(0, 2, 2, 5) = calc::node_code::kFreeEndTipOnLine;
    Open();
    window->SelectGridLine(2);
    const CanvasDrawing d = Drawn();
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0].colour, ElevView::kWall);
    EXPECT_EQ(d.boxes[0].x0, X(4));
    EXPECT_EQ(d.boxes[0].y0, Y(2));
    // The trapezoid hangs 100 under plane 1.
    for (auto [x0, y0, x1, y1] : {std::array<float, 4>{X(1), Y(1), X(3), Y(1)},
                                  {X(3), Y(1), X(3) - 100, Y(1) + 100},
                                  {X(3) - 100, Y(1) + 100, X(1) + 100, Y(1) + 100},
                                  {X(1) + 100, Y(1) + 100, X(1), Y(1)}})
        EXPECT_TRUE(d.Has(ElevView::kBeam, x0, y0, x1, y1));
    EXPECT_TRUE(d.Has(ElevView::kCantilever, X(3), Y(1), X(4), Y(1)));
    EXPECT_FALSE(d.Has(ElevView::kBeam, X(1), Y(2), X(5), Y(2)));
    // A column from plane 1 down to plane 0; ticks 240 long below the plane.
    EXPECT_TRUE(d.Has(ElevView::kColumn, X(1), Y(1), X(1), Y(0)));
    EXPECT_TRUE(d.Has(ElevView::kBeam, X(3), Y(1), X(3), Y(1) + 240));
    EXPECT_TRUE(d.Has(ElevView::kCantilever, X(4), Y(2), X(4), Y(2) + 240));
    // Four trapezoid sides and the crossing tick make 5 beam lines; the cantilever and the
    // free-end tick make 2. So the tip on the line at position 5 and the span from a wall add
    // nothing in these colours.
    EXPECT_EQ(d.Count(ElevView::kColumn), 1);
    EXPECT_EQ(d.Count(ElevView::kBeam), 5);
    EXPECT_EQ(d.Count(ElevView::kCantilever), 2);
}

// Forces are printed divided by 1000 with two decimals, so 2500 reads 2.50. The first index of the
// force tables is the load, 0 for wind and 1 for seismic, followed by direction, line, storey,
// position and sense.
TEST_F(Elevation, ForceValuesByKindAndSense) {
    auto& t = calc::traceTables();
    t.NodeCodeMap(0, 2, 1, 1) = calc::node_code::kColumn;
    t.NodeCodeMap(0, 2, 1, 3) = calc::node_code::kCrossingBeam;
    t.NodeCodeMap(0, 2, 1, 5) = calc::node_code::kColumn;
    t.NodeWallForces(1, 0, 2, 1, 1, 1) = 2500;       // seismic, negative sense: printed
    t.NodeWallForces(1, 0, 2, 1, 3, 1) = -1250;      // at a crossing
    // At 0.0001 the value is left out altogether rather than printed as 0.00, which the hidden
    // list of kind 1 checks.
    t.NodeWallForces(1, 0, 2, 1, 5, 1) = 0.0001f;    // too small
    t.BeamSupportForces(1, 0, 2, 1, 6, 1) = 0.001f;  // any root force is marked
    auto& w = t.WallLineTable(0, 2, 1, 1);
    w.Present = -1;
    w.EndPosition = 3;
    // Sense 1 picks the second element, 1.5. In the triples below, the neighbours of 3210 and 4560
    // are different numbers, so a wrong index would print a text the test does not expect.
    w.Multiplier = {2.5f, 1.5f};
    w.Share[1] = {1000, 3210, 900};
    w.EndForce[1] = {2000, 4560, 1800};
    t.ColumnEndFactors(0, 2, 1, 1) = 0.5f;
    t.ColumnEndFactors(0, 2, 1, 3) = 0.8f;
    Open();
    window->SelectGridLine(2);
    window->SelectSense(1);
    struct Case {
        int kind;
        std::vector<std::string> shown, hidden;
    };
    // Kind 1 prints node forces and the wall panel; kind 4 keeps the panel, replaces the node
    // forces by the factors 0.5 and 0.8, and so must not show 2.50.
    const Case cases[] = {
        {1, {" 1.5", " 3.21", " 4.56", " 2.50", " -1.25", " (0.00)"}, {" 0.00", " 0.5", " 0.8"}},
        // The seismic group again, with the column-end factor at both ends of the wall.
        {4, {" 1.5", " 3.21", " 4.56", " 0.5", " 0.8"}, {" 2.50"}},
    };
    for (const Case& c : cases) {
        window->SelectKind(c.kind);
        const CanvasDrawing d = Drawn();
        for (const std::string& s : c.shown)
            EXPECT_NE(d.Text(s), nullptr) << c.kind << " [" << s << "]";
        for (const std::string& s : c.hidden)
            EXPECT_EQ(d.Text(s), nullptr) << c.kind << " [" << s << "]";
    }
    // The loop ended on kind 4, which prints no node forces, so kind 1 is chosen again before the
    // positions are measured.
    window->SelectKind(1);
    const CanvasDrawing d = Drawn();
    const float h = canvas->TextHeight("W");
    // Rows of the wall panel under its storey's plane, the node values by their marks.
    EXPECT_EQ(d.Text(" 1.5")->y, Y(1));
    // Panel rows are 180 apart, starting at the plane: multiplier at 0, share at 180, end force at
    // 360.
    EXPECT_EQ(d.Text(" 3.21")->y, Y(1) + 180);
    EXPECT_EQ(d.Text(" 4.56")->y, Y(1) + 360);
    // A column's force stands on the lower plane, its text ending at that line; a crossing's force
    // is centred on the end of its 240 tick.
    EXPECT_EQ(d.Text(" 2.50")->y, Y(0) - h);
    EXPECT_EQ(d.Text(" -1.25")->y, Y(1) + 240 - h / 2);
    EXPECT_EQ(d.Text(" (0.00)")->x, X(6));
    // The only box is the filled mark of the root force, starting 40 left of position 6; the wall
    // entry of the trace table draws none by itself.
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_TRUE(d.boxes[0].filled);
    EXPECT_EQ(d.boxes[0].x0, X(6) - 40);
}

// Checks the two mappings that the other tests take for granted, planes to heights and positions
// to distances along the line.
TEST_F(Elevation, PlanesAndPositions) {
    Open();
    const int32_t h = window->Layout().canvasHeight;
    struct Case {
        int16_t baseLevel, plane;
        int32_t y;
    };
    // Planes are 1200 apart and the base plane lies 800 above the canvas bottom. With base level
    // -1 the lowest storey is only 600 high, so plane 3 is 600 + 3 * 1200 = 4200 above the base,
    // written as 4800 - 600.
    const Case cases[] = {
        {0, 0, h - 800},   {0, 2, h - 800 - 2400},        {0, -1, h - 800 + 1200},
        {-1, -1, h - 800}, {-1, 0, h - 800 - 1200 + 600}, {-1, 3, h - 800 - 4800 + 600},
    };
    for (const Case& c : cases) {
        // The base level changes under an open window, so PlaneToY has to read it on each call and
        // not keep a value from Load.
        calc::driver().BaseLevelInUse = c.baseLevel;
        EXPECT_EQ(window->PlaneToY(c.plane), c.y) << c.baseLevel << " " << c.plane;
    }
    // A bent line: the positions are the grid points' own distances.
    auto& plan = core::plan();
    window->SelectGridLine(2);
    const int32_t straight = window->PositionToX(5);
    // Grid points are in 1/100000 of the unit that the pitch measures, so 46000 shifts position 5
    // by 0.46 of a pitch, 230 twips at 500. Position 4 must stay where it was.
    plan.GridPoints(2, 5).y += 46000;
    EXPECT_EQ(window->PositionToX(5), core::ToLong(straight + 0.46 * window->Zoom().Pitch()));
    EXPECT_EQ(window->PositionToX(4),
              core::ToLong(800 + core::GridPosition(1, 4) * window->Zoom().Pitch()));
    // In the other direction the roles swap: the line is the second index of GridPoints, the
    // position the first, and distances come from x. The index order of GridPoints itself does not
    // change.
    window->SelectDirection(1);
    window->SelectGridLine(5);
    EXPECT_EQ(window->PositionToX(2),
              core::ToLong(800 + plan.GridPoints(2, 5).x / 100000.0 * window->Zoom().Pitch()));
}

// The wall and the column code are ones that run mode 1 draws in the tests above; here they must
// leave no line or box.
TEST_F(Elevation, RunModesZeroAndTwoWithoutRecordsDrawTheSkeletonOnly) {
    WallOnLine2();
    calc::traceTables().NodeCodeMap(0, 2, 1, 1) = calc::node_code::kColumn;
    // Two storeys, then four (three and a penthouse): the planes with dots and labels stop at 3.
    const std::array<std::array<int16_t, 3>, 3> runs = {{{0, 2, 0}, {2, 2, 0}, {0, 3, 1}}};
    for (const auto& [mode, storeys, penthouse] : runs) {
        SetStoreys(storeys, 1, penthouse);
        calc::driver().RunMode = mode;
        Open();
        window->SelectGridLine(2);
        const CanvasDrawing d = Drawn();
        EXPECT_TRUE(d.lines.empty()) << mode;
        // The planes run from 0 to 3 whatever the storey count, which gives 96 dots and 28 texts
        // both for two storeys and for four.
        EXPECT_TRUE(d.boxes.empty()) << mode;
        // A dot per position and plane 0..3, a name per position, the labels Z0..Z3.
        EXPECT_EQ(d.dots.size(), 24u * 4u) << mode;
        EXPECT_EQ(d.texts.size(), 24u + 4u) << mode;
        for (const char* label : {"Z0", "Z1", "Z2", "Z3"}) {
            const auto* t = d.Text(label);
            ASSERT_NE(t, nullptr);
            // Labels are right-aligned, each ending 500 left of the origin, hence the subtraction
            // of its own width.
            EXPECT_EQ(t->x, window->Zoom().X().Origin - 500 - canvas->TextWidth(label));
        }
        EXPECT_EQ(d.Text("Z4"), nullptr);
        EXPECT_EQ(d.Text("Y7")->y, window->Layout().canvasHeight - 500);
    }
}

// In run mode 2 the drawing comes from the column-end records and not from the traced frame.
// Record a holds a corner column where a wall to position 3 starts, b the column at the wall's
// other end.
TEST_F(Elevation, NValueRecordsOfTheLine) {
    auto& n = calc::nvalue();
    // Dimensioned before any record is taken, because a and b are references into this table.
    n.ColumnEndTable.Dimension(1, core::plan().MaxGrid, 4, core::plan().MaxGrid);
    calc::driver().RunMode = 2;
    auto& a = calc::ColumnEnd(0, 2, 1, 1);
    a.ColumnIndex = 0;
    a.CornerFlag = -1;
    a.NValueFlag = -1;
    a.StartingWall = 0;
    a.WallOtherEnd = 3;
    // The same code as the N brace of a bearing wall, so only the falling diagonal is expected.
    a.WallBracingCode = 0x0002;
    a.WallMultiplier = {2.0f, 3.0f};
    a.MultiplierDifference = {0.5f, 1.5f};
    // Printed as 0.8, that is divided by 100, while the next coefficient of 0.6 is printed as it
    // stands.
    a.CoefficientB = 80;
    a.CoefficientL = 0.6f;
    a.NValue = {0.25f, 1.75f};
    auto& b = calc::ColumnEnd(0, 2, 1, 3);
    b.ColumnIndex = 1;
    b.StartingWall = -1;
    // Storey 2: one column, no floor lines.
    calc::ColumnEnd(0, 2, 2, 4).ColumnIndex = 2;
    calc::ColumnEnd(0, 2, 2, 4).StartingWall = -1;
    // Index 0 is a real column and a real wall, as in record a, so -1 has to mark every other
    // position of the line as empty.
    for (int s = 1; s <= 2; ++s)
        for (int k = 1; k <= 24; ++k) {
            auto& r = calc::ColumnEnd(0, 2, s, k);
            // The references are compared by address, which spares the records already filled in.
            if (&r != &a && &r != &b && !(s == 2 && k == 4)) {
                r.ColumnIndex = -1;
                r.StartingWall = -1;
            }
        }
    Open();
    window->SelectGridLine(2);
    window->SelectSense(1);
    const CanvasDrawing d = Drawn();
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_TRUE(d.Has(ElevView::kBearingWall, X(1), Y(1), X(3), Y(0))) << "the N brace";
    EXPECT_FALSE(d.Has(ElevView::kBearingWall, X(1), Y(0), X(3), Y(1)));
    // Record a carries the corner and N-value flags and its column takes the bearing wall colour;
    // b and the storey 2 column keep the ordinary column colour.
    EXPECT_TRUE(d.Has(ElevView::kBearingWall, X(1), Y(1), X(1), Y(0)))
        << "the corner column in red";
    EXPECT_TRUE(d.Has(ElevView::kColumn, X(3), Y(1), X(3), Y(0)));
    EXPECT_TRUE(d.Has(ElevView::kColumn, X(4), Y(2), X(4), Y(1)));
    EXPECT_EQ(d.Count(ElevView::kBeam), 2) << "floor lines of storey 1 only";
    EXPECT_TRUE(d.Has(ElevView::kBeam, X(1), Y(0), X(3), Y(0)));
    const float h = canvas->TextHeight("W");
    // Values with one entry per sense show their second entry for sense 1: 3.0, 1.5 and 1.75. The
    // number is the row, counted down from plane 1 in text heights.
    const std::pair<const char*, int> rows[] = {
        {" 3.0", 0}, {" 1.5", 1}, {" 0.8", 2}, {" 0.6", 3}, {" 1.75", 4}};
    for (auto [text, row] : rows) {
        const auto* t = d.Text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(t->x, X(1));
        EXPECT_EQ(t->y, Y(1) + static_cast<float>(row) * h) << text;
    }
}

TEST_F(Elevation, KindsBeyondWindAndSeismicOnlyInTheAllowableStressRoute) {
    // The route is set before each Open. Kinds 0 and 1 are enabled either way; with route 0 the
    // choice of kind 3 does not take and the new window shows kind 0.
    for (int16_t route : {1, 0}) {
        core::general().Routes.AllowableStressRoute = route;
        Open();
        for (int k = 0; k < ElevView::kKindCount; ++k)
            EXPECT_EQ(window->KindEnabled(k), k < 2 || route != 0) << k;
        window->SelectKind(3);
        EXPECT_EQ(window->Kind(), route != 0 ? 3 : 0);
    }
}

TEST_F(Elevation, GridButtonsTheirBarAndBoldLines) {
    struct Case {
        int16_t lines;
        int32_t height;
        bool visible;
        int32_t max;
    };
    // Frame height = client height - 4240 - 100; rows fit (height - 200) / 300.
    const Case cases[] = {
        {8, 9000, false, 0}, {40, 9000, true, 7}, {8, 6000, true, 1}, {24, 6000, true, 9}};
    for (const Case& c : cases) {
        core::plan().UsedGridExtent = {c.lines, 24};
        Open(c.height);
        EXPECT_EQ(window->ButtonScrollVisible(), c.visible) << c.lines << " " << c.height;
        EXPECT_EQ(window->ButtonScrollMax(), c.max) << c.lines << " " << c.height;
        EXPECT_EQ(window->GridButtonCount(), c.lines);
        EXPECT_TRUE(window->Buttons()[static_cast<std::size_t>(c.lines)].Visible);
        // Buttons are indexed by line number, so the one after the last line must be hidden.
        EXPECT_FALSE(window->Buttons()[static_cast<std::size_t>(c.lines) + 1].Visible);
    }
    // Scrolled by one row: the first row leaves the frame, the second takes its place.
    window->ScrollButtons(1);
    EXPECT_FALSE(window->Buttons()[1].Visible);
    EXPECT_FALSE(window->Buttons()[2].Visible);
    EXPECT_TRUE(window->Buttons()[3].Visible);
    EXPECT_EQ(window->Buttons()[3].Top, 400);
    EXPECT_EQ(window->Buttons()[4].Top, 400);

    // Bold: a node with a code and wind forces; seismic forces or a node without a code do not.
    core::plan().UsedGridExtent = {8, 24};
    auto& t = calc::traceTables();
    t.NodeCodeMap(0, 3, 1, 2) = calc::node_code::kColumn;
    // The sign and the sense do not matter for bold: this force is negative and in sense 1.
    t.NodeWallForces(0, 0, 3, 1, 2, 1) = -500;
    t.NodeCodeMap(0, 4, 1, 2) = calc::node_code::kColumn;
    t.NodeWallForces(1, 0, 4, 1, 2, 0) = 500;
    t.NodeWallForces(0, 0, 5, 1, 2, 0) = 500;
    Open();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(window->Buttons()[static_cast<std::size_t>(i)].Bold, i == 3) << i;
    EXPECT_EQ(window->Buttons()[3].Caption, "X3");
}

TEST_F(Elevation, ADirectionSwitchKeepsTheLineIndexAndShowsAnEmptyElevationPastTheLines) {
    core::plan().UsedGridExtent = {8, 4};
    calc::driver().UsedGridExtentMax = 8;
    AddBearingWall(1, 6, 1, 6, 3);
    AddBearingWall(1, 1, 2, 4, 2);
    Open();
    window->SelectGridLine(6);
    EXPECT_EQ(Drawn().boxes.size(), 1u);
    window->SelectDirection(1);
    EXPECT_EQ(window->GridLine(), 6);
    const CanvasDrawing d = Drawn();
    EXPECT_TRUE(d.boxes.empty());
    EXPECT_TRUE(d.lines.empty());
    EXPECT_FALSE(window->Buttons()[5].Visible);
}

TEST_F(Elevation, DragsZoomAboutTheirStartAndTheLineUnderItComesToTheCentre) {
    core::app().GridDisplayPitch[2] = 1000;
    Open();
    window->SelectGridLine(2);
    const int32_t width = window->Layout().canvasWidth;
    // Each press and release is sent twice and the move comes in two steps, yet the expected
    // pitches contain one factor per drag: 1000 becomes 2400, not 2.4 times that again.
    auto drag = [&](int32_t x0, int32_t y0, int32_t dx, int32_t dy) {
        window->ButtonPress();
        window->MouseDown(x0, y0);
        window->ButtonPress();
        window->MouseDown(x0, y0);
        window->MouseMove(x0 + dx / 2, y0 + dy / 2);
        window->MouseMove(x0 + dx, y0 + dy);
        window->ButtonRelease();
        window->MouseUp();
        window->ButtonRelease();
        window->MouseUp();
    };
    // 300 x 300 right and down from the position Y12, the middle of the line: 2.4 about it,
    // Y12 then at the centre within one scroll unit.
    window->Scroll(30);
    // Read after the scroll, because PositionToX includes it.
    const int32_t start = window->PositionToX(12);
    drag(start, 3000, 300, 300);
    EXPECT_EQ(window->Zoom().Pitch(), 2400);
    EXPECT_NEAR(window->PositionToX(12), width / 2, 0.1 * window->Zoom().Pitch());
    // 800 left and up: 1 / 4.8 about the start.
    drag(width / 2, 3000, -800, -800);
    // 2400 / 4.8 = 500.
    EXPECT_EQ(window->Zoom().Pitch(), 500);
    // 700 right and down and more: the dragged width fills the canvas.
    window->Scroll(10);
    drag(2000, 2000, 1766, 900);
    // On a canvas 17660 wide, 17660 / 1766 = 10, so the pitch goes from 500 to 5000.
    EXPECT_EQ(window->Zoom().Pitch(), core::ToLong(500 * static_cast<float>(width / 1766.0)));
    // Right and up: the whole line, 95 % of the fit, the scroll at its start.
    drag(3000, 3000, 300, -300);
    // The 1600 is the margin of 800 at both ends of the line; the tolerance of 1 allows for
    // rounding to a whole pitch.
    EXPECT_NEAR(window->Zoom().Pitch(), (width - 1600) / core::GridPosition(1, 24) * 0.95, 1);
    EXPECT_EQ(window->Zoom().X().ScrollValue, 0);
    // The pitch never leaves 60..8000.
    for (int i = 0; i < 30; ++i) window->KeyDown(ui::zoom_keys::kPageUp);
    EXPECT_EQ(window->Zoom().Pitch(), 8000);
    for (int i = 0; i < 60; ++i) window->KeyDown(ui::zoom_keys::kPageDown);
    EXPECT_EQ(window->Zoom().Pitch(), 60);
    drag(3000, 3000, -800, -800);
    // A drag that zooms out at the lower limit leaves the pitch there, and the limited value is
    // also what the program state keeps.
    EXPECT_EQ(window->Zoom().Pitch(), 60);
    EXPECT_EQ(core::app().GridDisplayPitch[2], 60);
}

// Open sets the flag to -1, the value for true, and makes this the active view; Unload takes both
// back although the window object still exists.
TEST_F(Elevation, TheWindowFlagAndTheActiveView) {
    Open();
    EXPECT_EQ(core::app().NValueWindowOpen, -1);
    EXPECT_EQ(core::app().ActiveView, core::views::kStressDiagram);
    window->Unload();
    EXPECT_EQ(core::app().NValueWindowOpen, 0);
    EXPECT_EQ(core::app().ActiveView, core::views::kNone);
}

}  // namespace
