#include <gtest/gtest.h>

#include <cmath>

#include "ui/planview/grid_drawing.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using planview_test::PlanViewTest;

class PlanCoords : public PlanViewTest {
  protected:
    // Mode and scale of a case; the grid tables filled for them.
    static void Use(int16_t mode, int32_t scale, int32_t offsetX, int32_t offsetY) {
        core::plan().GridMode = mode;
        auto& w = ui::planWindow();
        w.PlanScale = scale;
        w.PlanOffsetX = offsetX;
        w.PlanOffsetY = offsetY;
        ui::Grid2ScaleSet();
    }
};

TEST_F(PlanCoords, ScreenPositionsToGridLines) {
    struct Case {
        const char* what;
        int16_t mode;
        int32_t scale, offset, x;
        int16_t line;
    };
    const int16_t maxGrid = core::plan().MaxGrid;  // 181; line 180 lies at 179 m
    const Case cases[] = {
        // Mode 1: 250 twips a bay, line 1 at 500, line 3 at 1000: the nearest line, halves
        // to the even line.
        {"mode 1, half-way 3-4", 1, 250, 500, 1125, 4},
        {"mode 1, just before half-way", 1, 250, 500, 1124, 3},
        {"mode 1, half-way 4-5", 1, 250, 500, 1375, 4},
        // Mode 2: 1000 twips a metre, line 1 at 500, bays of 1 m.
        {"mode 2, on line 3", 2, 1000, 500, 2500, 3},
        {"mode 2, band boundary 3-4 goes to the lower line", 2, 1000, 500, 3000, 3},
        {"mode 2, just past the boundary", 2, 1000, 500, 3001, 4},
        {"mode 2, 3 m before line 1", 2, 1000, 500, -2500, 0},
        {"mode 2, 2.5 m before line 1 is still line 1's band", 2, 1000, 500, -2000, 1},
        {"mode 3, 0.26 m past the last line", 3, 1000, 500, 179000 + 500 + 260, 180},
        {"mode 2, past MaxGrid - 1 by more than 4 half widths", 2, 1000, 500, 179000 + 500 + 265,
         maxGrid},
    };
    for (const Case& c : cases) {
        Use(c.mode, c.scale, c.offset, 0);
        EXPECT_EQ(ui::ScreenXToGridLine(c.x), c.line) << c.what;
        // The same along Y, y growing downwards from line 1.
        Use(c.mode, c.scale, 0, -c.offset);
        EXPECT_EQ(ui::ScreenYToGridLine(-c.x), c.line) << c.what << " (Y)";
    }
}

TEST_F(PlanCoords, BeyondTheLastUsedLineIsTheGridCount) {
    core::plan().GridCount = {10, 10};
    Use(2, 1000, 500, 0);
    EXPECT_EQ(ui::ScreenXToGridLine(500 + 9000 + 400), 10);  // within line 10's band
    EXPECT_EQ(ui::ScreenXToGridLine(500 + 9000 + 900), 10);  // beyond it, on the grid
    EXPECT_EQ(ui::ScreenXToGridLine(500 + 50000), 10);
}

TEST_F(PlanCoords, ScreenPositionsToQuarterGrid) {
    // Mode 2 at 2000 twips a metre: t = 117 twips = 0.0585 m around each line.
    Use(2, 2000, 0, 0);
    const int k = 3;  // at 2 m
    const struct {
        double metres;
        int16_t quarter;
    } cases[] = {
        {2.0, 4 * k},           {2.05, 4 * k},  // within t of the line
        {2.1, 4 * k + 1},                       // 10 % of the bay beyond line k
        {2.6, 4 * k + 1},                       // up to two thirds of the bay
        {2.7, 4 * (k + 1) - 1},                 // 70 %: just before line k + 1
        {1.9, 4 * k - 1},                       // 10 % before line k
    };
    for (const auto& c : cases) {
        const int32_t x = static_cast<int32_t>(std::lround(c.metres * 2000));
        EXPECT_EQ(ui::ScreenXToQuarter(x), c.quarter) << c.metres;
        EXPECT_EQ(ui::ScreenYToQuarter(-x), c.quarter) << c.metres << " (Y)";
    }
    // Mode 1: around the nearest line, +1 to the right and upwards.
    Use(1, 1000, 500, 5000);
    EXPECT_EQ(ui::ScreenXToQuarter(2500), 12);
    EXPECT_EQ(ui::ScreenXToQuarter(2500 + 117), 13);
    EXPECT_EQ(ui::ScreenXToQuarter(2500 - 117), 11);
    EXPECT_EQ(ui::ScreenYToQuarter(5000 - 2000 - 117), 13);  // above line 3 on screen
    EXPECT_EQ(ui::ScreenYToQuarter(5000 - 2000 + 117), 11);
}

TEST_F(PlanCoords, ModelToScreenInModeOneInterpolatesBetweenLines) {
    Use(1, 250, 500, 5000);
    const auto& w = ui::planWindow();
    EXPECT_EQ(ui::ModelXToScreen(0), 500);     // line 1
    EXPECT_EQ(ui::ModelXToScreen(-5), 0);      // line 0 at the picture's left edge
    EXPECT_EQ(ui::ModelXToScreen(1.5f), 875);  // half a bay beyond line 2 (750)
    EXPECT_EQ(ui::ModelXToScreen(100000), 0);  // beyond every line
    EXPECT_EQ(ui::ModelYToScreen(0), 5000);
    EXPECT_EQ(ui::ModelYToScreen(1.5f), 5000 - 375);
    EXPECT_EQ(ui::ModelYToScreen(-5), w.GridScreenY[0]);
    EXPECT_EQ(ui::ModelXToPixel(-1), w.GridPixelX[1]);  // before line 1: line 1's pixel
    EXPECT_EQ(ui::ModelXToPixel(100000),
              w.GridPixelX[static_cast<size_t>(core::plan().MaxGrid - 1)]);
    // Pixels 50 and 67 of lines 2 and 3: half-way is 58.5, to the even 58.
    EXPECT_EQ(ui::ModelXToPixel(1.5f), 58);
}

TEST_F(PlanCoords, LineOneScrolledPastTheEdgeDoesNotMirrorThePointsBeforeIt) {
    // Line 1 lies 1000 twips left of the picture and 1000 twips below it (the picture is
    // 6000 twips high): a point 1 m before line 1 lies further out, not mirrored inside.
    Use(1, 250, -1000, 7000);
    EXPECT_EQ(ui::planWindow().GridScreenY[0], 6000);
    EXPECT_EQ(ui::ModelXToScreen(-1), -800);
    EXPECT_EQ(ui::ModelYToScreen(-1), 6000 + 800);
}

TEST_F(PlanCoords, GridTablesAndGridPoints) {
    Use(2, 1000, 500, 4000);
    const auto& w = ui::planWindow();
    EXPECT_EQ(w.GridScreenX[0], 0);
    EXPECT_EQ(w.GridScreenY[0], 6000);  // the picture's height
    EXPECT_EQ(w.GridScreenX[3], 2500);
    EXPECT_EQ(w.GridScreenY[3], 2000);
    EXPECT_EQ(w.GridPixelX[3], ui::Nearest(2500 / 15.0));
    // Outside mode 3 both grid-point conversions give (0, 0).
    for (int16_t mode : {1, 2}) {
        Use(mode, 1000, 500, 4000);
        EXPECT_EQ(ui::GridPointToScreen(3, 3), ui::PlanPoint{}) << mode;
        EXPECT_EQ(ui::GridPointToPixel(3, 3), ui::PlanPoint{}) << mode;
    }
    // Mode 3: the bent point, in twips and pixels.
    core::plan().GridBends[0] = {3, 1, 3, 3, 50000};  // line X 3 leans 0.5 m right at Y 3
    core::plan().GridBendCount = 1;
    geometry::BuildGridPositions();
    Use(3, 1000, 500, 4000);
    EXPECT_EQ(ui::GridPointToScreen(3, 3), (ui::PlanPoint{500 + 2500, 4000 - 2000}));
    EXPECT_EQ(ui::GridPointToPixel(3, 3), (ui::PlanPoint{200, ui::Nearest(2000 / 15.0)}));
    EXPECT_EQ(ui::GridPointToScreen(1, 1), (ui::PlanPoint{500, 4000}));
}

TEST_F(PlanCoords, ReferenceLevelOfTheMarkedDots) {
    const struct {
        int16_t lowest, level, reference;
    } cases[] = {
        {1, 0, 1},  {1, 1, 0}, {1, 2, 1}, {1, 5, 1}, {1, 6, 2},
        {2, 0, -1}, {2, 1, 2}, {2, 2, 1}, {2, 6, 2},
    };
    for (const auto& c : cases) {
        core::plan().LowestStorey = c.lowest;
        EXPECT_EQ(ui::GridDotReferenceLevel(c.level), c.reference)
            << "lowest " << c.lowest << " level " << c.level;
    }
}

}  // namespace
