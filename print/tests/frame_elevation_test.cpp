/*
 * Draws elevations of a building's grid lines with print::DrawFrameElevation and checks the
 * recorded texts and lines. The routine reads its input from shared state, namely the plan, the
 * driver, the loads and the trace tables, so each test fills these in before it draws. The fixture
 * supplies a small two-storey building, and LoadLine adds the column and force without which a
 * line prints nothing. Draw notes where the recording stood before it calls the routine, and later
 * checks look only at commands from there on, so they describe the latest figure.
 */
#include "print/frame_elevation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wall_force_tracing.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "print/tests/printed_figure_fixture.h"

namespace {

// Two storeys of 2.9 m and 2.8 m; the forces lie on Y grid line 1 (direction 1), whose
// positions are the X grid lines.
class FrameElevationFigure : public figuretest::PrintedFigureFixture {
  protected:
    void SetUp() override {
        PrintedFigureFixture::SetUp();
        auto& plan = core::plan();
        auto& d = calc::driver();
        plan.UsedGridExtent = {5, 5};
        d.UsedGridExtentMax = 5;
        d.LowestPlaneStorey = 1;
        d.BaseLevelInUse = 0;
        d.StoreyHeights[0] = 0.5f;
        d.StoreyHeights[1] = 2.9f;
        d.StoreyHeights[2] = 2.8f;
        d.BeamTopHeights[1] = 2.9f;
        d.BeamTopHeights[2] = 2.8f;
        // Called once the extents and storeys are set, and before a test writes column codes or
        // forces into the trace tables.
        calc::DimensionTraceTables();
        // With 0 the heading carries no arrow for the sense of the force. The heading test
        // switches it on itself.
        calc::loads().DirectionalMultipliersUsed = 0;
    }

    // A column at X line 3 of Y line 1 in storey 1 carrying 4 kN in load case `loadCase`.
    static void LoadLine(int16_t loadCase, int16_t line = 1) {
        // The indexes of the code map are direction, grid line, storey and position along the
        // line. The forces take the load case in front and one more index at the end.
        auto& t = calc::traceTables();
        t.NodeCodeMap(1, line, 1, 3) = calc::node_code::kColumn;
        t.NodeWallForces(loadCase, 1, line, 1, 3, 0) = 4000;
    }

    // `first` is passed on by reference and works in both directions: -1 asks for the storey
    // scale, and the routine sets it to 0 once a figure has been drawn with it.
    std::vector<figuretest::PrintedText> Draw(int16_t loadCase, int16_t line, int16_t& first,
                                              int16_t sense = 0, int16_t direction = 1) {
        from_ = Surface().Commands().size();
        print::DrawFrameElevation(loadCase, direction, line, first, sense);
        return Texts(from_);
    }
    // Compares whole texts, so blanks count: "2.900" would not match the printed "2.900 ".
    static bool Has(const std::vector<figuretest::PrintedText>& texts, const std::string& text) {
        for (const auto& t : texts)
            if (t.text == text) return true;
        return false;
    }
    // Lines of the figure that slant (the bracing diagonals).
    std::vector<std::vector<float>> Diagonals() const {
        std::vector<std::vector<float>> out;
        for (const std::string& c : CommandsFrom(from_, "line")) {
            const auto v = Numbers(c);
            // The numbers are x0, y0, x1, y1. Upright and level lines repeat one coordinate
            // exactly, so lines that differ in both are the slanting ones.
            if (v[0] != v[2] && v[1] != v[3]) out.push_back(v);
        }
        return out;
    }

    // Index of the first command of the latest Draw. CommandsFrom and Diagonals depend on it, so
    // they belong after a Draw.
    size_t from_ = 0;
};

TEST_F(FrameElevationFigure, LineWithoutForcePrintsNothingAndKeepsTheScaleForTheNext) {
    auto& t = calc::traceTables();
    t.NodeCodeMap(1, 2, 1, 3) = calc::node_code::kColumn;  // a column, but no force
    // The force is at position 4 and the column at position 3. Neither alone is enough for the
    // line to be printed.
    t.NodeWallForces(1, 1, 2, 1, 4, 0) = 3000;             // a force where nothing stands
    int16_t first = -1;
    const size_t before = Surface().Commands().size();
    Draw(1, 2, first);
    EXPECT_EQ(Surface().Commands().size(), before);
    // Still -1, so the next line that does carry a force will print the storey scale.
    EXPECT_EQ(first, -1);
    EXPECT_TRUE(report::engine::lineEngine().ReportBlockLines.empty());
}

TEST_F(FrameElevationFigure, HeadingNamesTheLineAndTheSenseWhenWallsDependOnIt) {
    LoadLine(1);
    struct Case {
        int16_t directional, sense, direction;
        const char* heading;
    };
    // The X1 cases need a loaded column of their own in direction 0, as LoadLine fills direction 1
    // only and an unloaded line prints no heading.
    calc::traceTables().NodeCodeMap(0, 1, 1, 3) = calc::node_code::kColumn;
    calc::traceTables().NodeWallForces(1, 0, 1, 1, 3, 1) = 4000;
    for (const Case c :
         {Case{0, 0, 1, "Y1通り"}, Case{-1, 0, 1, "Y1通り →"}, Case{-1, 1, 1, "Y1通り ←"},
          Case{-1, 0, 0, "X1通り ↑"}, Case{-1, 1, 0, "X1通り ↓"}}) {
        calc::loads().DirectionalMultipliersUsed = c.directional;
        int16_t first = 0;
        const auto texts = Draw(1, 1, first, c.sense, c.direction);
        EXPECT_TRUE(Has(texts, c.heading)) << c.heading;
    }
}

TEST_F(FrameElevationFigure, StoreyScaleOnTheFirstFigureOfALoadCaseOnly) {
    LoadLine(0, 1);
    LoadLine(0, 2);
    int16_t first = -1;
    auto texts = Draw(0, 1, first);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(Has(texts, "Ｒ階"));
    EXPECT_TRUE(Has(texts, core::plan().StoreyNames[2]));
    EXPECT_TRUE(Has(texts, "2.900 "));
    EXPECT_TRUE(Has(texts, "2.800 "));
    texts = Draw(0, 2, first);
    EXPECT_FALSE(Has(texts, "Ｒ階"));
    EXPECT_FALSE(Has(texts, "2.900 "));
    // The 4000 N from LoadLine appear in kN. This also shows that the second figure was really
    // drawn, so the scale texts are not missing merely because nothing was printed.
    EXPECT_TRUE(Has(texts, "4.00"));
}

TEST_F(FrameElevationFigure, WallRowsCarryTheBetaFactorsInTheBetaCasesOnly) {
    AddBearingWall(1, 1, 1, 3, 1).SheathingMultiplier = 2.5f;
    const calc::WallLineRecord& r =
        figuretest::SetFigureWallRow({1000, 6250, 7000}, {2000, 5230, 8000});
    for (int16_t loadCase = 0; loadCase <= 5; ++loadCase) {
        SCOPED_TRACE(loadCase);
        LoadLine(loadCase);
        int16_t first = 0;
        const auto texts = Draw(loadCase, 1, first);
        // Load cases 3 to 5 use the same three values as 0 to 2. Case 4, for example, gives index
        // 1 and expects the share and end force of case 1, with "0.5" and "0.8" printed in
        // addition.
        const int c = loadCase % 3;
        EXPECT_TRUE(Has(texts, "2.5"));
        EXPECT_TRUE(
            Has(texts, core::FormatFixedDecimals(r.Share[0][static_cast<size_t>(c)] / 1000, 2)));
        EXPECT_TRUE(
            Has(texts, core::FormatFixedDecimals(r.EndForce[0][static_cast<size_t>(c)] / 1000, 2)));
        // Comparing with the condition also demands that the factors are absent in cases 0 to 2.
        EXPECT_EQ(Has(texts, "0.5"), loadCase >= 3);
        EXPECT_EQ(Has(texts, "0.8"), loadCase >= 3);
    }
}

// The wall rows stand inside their panel: the multiplier keeps the rows' gap (52 twips) below
// the band a general beam draws under the storey's top line (40 twips deep), never on it.
TEST_F(FrameElevationFigure, TheMultiplierStandsInsideThePanelBelowTheBeamBand) {
    AddBearingWall(1, 1, 1, 3, 1).SheathingMultiplier = 2.5f;
    figuretest::SetFigureWallRow({1000, 6250, 7000}, {2000, 5230, 8000});
    LoadLine(0);
    int16_t first = 0;
    const auto texts = Draw(0, 1, first);
    float top = 1e9f, floor = -1e9f;
    for (const std::string& c : CommandsFrom(from_, "line")) {
        const auto v = Numbers(c);
        if (v[1] == v[3]) {  // level
            // Page y grows downwards, so the smallest level y is the topmost line and the largest
            // is the floor.
            top = std::min(top, v[1]);
            floor = std::max(floor, v[1]);
        }
    }
    bool found = false;
    for (const auto& t : texts) {
        if (t.text != "2.5") continue;
        found = true;
        EXPECT_GE(t.y, top + 40 + 52);
        EXPECT_LT(t.y, floor);
    }
    // Without this the test would pass if no "2.5" were printed at all, since the loop would then
    // check nothing.
    EXPECT_TRUE(found);
}

TEST_F(FrameElevationFigure, BracingDiagonals) {
    LoadLine(1);
    struct Case {
        const char* name;
        int16_t system;
        int16_t code;
        float sheathing;
        int16_t high, low, orientation;
        int fromTop;    // diagonals from the first end's top to the second end's foot
        int fromFloor;  // and from the first end's foot to the second end's top
    };
    // The low byte of the code gives the diagonal from the first end's top and the high byte the
    // one from its foot, so 2 | (2 << 8) = 514 gives both. Sheathing draws a cross only where
    // there is no brace. For system 1, equal multipliers give a cross whatever the orientation;
    // with unequal ones the sign picks one diagonal, and 0 draws none.
    const Case cases[] = {
        {"N brace", 0, 2, 0, 0, 0, 0, 1, 0},
        {"Z brace", 0, 2 << 8, 0, 0, 0, 0, 0, 1},
        {"both braces", 0, 2 | (2 << 8), 0, 0, 0, 0, 1, 1},
        {"sheathing only", 0, 0, 2.5f, 0, 0, 0, 1, 1},
        {"brace and sheathing", 0, 3, 2.5f, 0, 0, 0, 1, 0},
        {"nothing", 0, 0, 0, 0, 0, 0, 0, 0},
        {"proprietary, equal", 1, 0, 1.0f, 30, 30, 1, 1, 1},
        {"proprietary, high first", 1, 0, 1.0f, 40, 20, 1, 1, 0},
        {"proprietary, high second", 1, 0, 1.0f, 40, 20, -1, 0, 1},
        {"proprietary, undetermined", 1, 0, 1.0f, 40, 20, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (swapped ? ", ends swapped" : ""));
            auto& plan = core::plan();
            // Empties the wall list so that each pass draws a single wall and diagonals of earlier
            // passes do not add up.
            plan.BearingWallCount[0] = 0;
            core::BearingWallRecord& w =
                swapped ? AddBearingWall(1, 3, 1, 1, 1) : AddBearingWall(1, 1, 1, 3, 1);
            w.BracingSystem = c.system;
            w.BracingCode = c.code;
            w.SheathingMultiplier = c.sheathing;
            w.ProprietaryHighMultiplier = c.high;
            w.ProprietaryLowMultiplier = c.low;
            w.ProprietaryOrientation = c.orientation;
            int16_t first = 0;
            Draw(1, 1, first);
            // On the page: "down" runs from a top left corner to a bottom right one.
            int down = 0, up = 0;
            // The test does not depend on which end a line was drawn from. From (100, 200) to
            // (300, 400) both comparisons are true, and reversed both are false, so it counts as
            // down either way.
            for (const auto& l : Diagonals()) ((l[0] < l[2]) == (l[1] < l[3]) ? down : up)++;
            // With the ends swapped the first end stands on the right, so a diagonal from its top
            // runs down to the left and counts as up.
            EXPECT_EQ(down, swapped ? c.fromFloor : c.fromTop);
            EXPECT_EQ(up, swapped ? c.fromTop : c.fromFloor);
        }
    }
}

TEST_F(FrameElevationFigure, ScalesAlongTheLineAndUpTheStoreys) {
    LoadLine(1);
    AddWall(1, 1, 1, 3, 1);
    struct Case {
        const char* name;
        int16_t extent;
        int16_t baseLevel;
        float along;   // twips per metre along the line
        float height;  // twips per metre of storey height
    };
    // The page leaves 11906 - 2112 - 960 = 8834 twips for the wider extent of the building.
    const Case cases[] = {
        {"small house", 5, 0, 1000, 430},
        {"small house with a base level", 5, -1, 1000, 368},
        {"long building", 40, 0, 8834.0f / (39 * 0.91f), 430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::plan().UsedGridExtent = {c.extent, 5};
        calc::driver().UsedGridExtentMax = c.extent;
        calc::driver().BaseLevelInUse = c.baseLevel;
        // Puts each pass at the same place on the page, whatever the figure before it did to the
        // print position.
        Surface().CurrentY = 1000;
        int16_t first = 0;
        Draw(1, 1, first);
        // The wall: a rectangle from X1 to X3 over storey 1.
        std::vector<float> xs, ys;
        for (const std::string& l : CommandsFrom(from_, "line")) {
            const auto v = Numbers(l);
            if (v[0] == v[2] && v[1] != v[3]) {  // upright
                xs.push_back(v[0]);
                ys.push_back(std::abs(v[3] - v[1]));
            }
        }
        // Also guards the indexing below, which relies on the wall's two ends being recorded
        // before other uprights.
        ASSERT_GE(xs.size(), 3u);  // two wall ends and the column
        EXPECT_EQ(xs[0], 16 * 96);
        // X1 to X3 is two spacings of 0.91 m: 1820 twips at the full scale, about 453 in the long
        // building.
        EXPECT_NEAR(xs[1] - xs[0], 1.82f * c.along, 1);
        EXPECT_NEAR(ys[0], 2.9f * c.height, 1);
    }
}

}  // namespace
