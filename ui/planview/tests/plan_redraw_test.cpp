/*
 * Checks what the plan view's drawing routines send to their pictures, by comparing recorded
 * command texts rather than pixels. The tests set plan tables or window state, call one routine or
 * the whole redraw, and compare the pens, boxes, lines and texts with figures worked out from the
 * fixture's grid. Plan and window are shared global state, so a test must set what it depends on
 * before it draws. Commands pile up until ClearCommands, which therefore stands between a
 * preparing call and the call under test.
 */
#include <gtest/gtest.h>

#include "datafile/section_state.h"
#include "edit/occupancy.h"
#include "ui/planview/grid_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using planview_test::PlanViewTest;

class PlanRedraw : public PlanViewTest {
  protected:
    // Index of the first command of the plan picture holding `text`, -1 none.
    int First(const std::string& text) {
        // The match is on part of a command and the first hit counts, so a search text must not
        // also occur in an earlier, unrelated command.
        const auto& all = Plan().Commands();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].find(text) != std::string::npos) return static_cast<int>(i);
        // As -1 is never greater than an earlier index, the order check in LayersInTheirOrder also
        // fails for a step that was not drawn.
        return -1;
    }
    // Clears the whole set first, so that the listed layers are the only ones switched on. Grid
    // bends, braces and grid dots do not need a layer listed here: LayersInTheirOrder expects them
    // with just beams and floor outline on.
    static void OnlyLayers(std::initializer_list<int> layers) {
        auto& checks = ui::planWindow().IsDrawCheck;
        for (auto& c : checks) c.Value = false;
        for (int l : layers) checks[static_cast<size_t>(l)].Value = true;
    }
    // Goes through DrawHLC instead of setting the crosshair fields, so that the remembered
    // position matches lines really drawn; a later erase depends on that.
    static void ShowCrosshairAt(int32_t x, int32_t y) {
        auto& w = ui::planWindow();
        w.CrosshairMode = 3;
        w.LastMouseX = x;
        w.LastMouseY = y;
        ui::DrawHLC(0);
    }
};

// Grid line X 2 lies at 3000 twips, X 3 at 4500; Y 1 at 5400, Y 2 at 3900, Y 3 at 2400.

TEST_F(PlanRedraw, LayersInTheirOrder) {
    auto& plan = core::plan();
    OnlyLayers({ui::layer::kBeams, ui::layer::kFloorOutline});
    plan.GridBends[0] = {3, 1, 3, 3, 50000};
    plan.GridBendCount = 1;
    plan.FloorSegmentTable[0] = {1, 1, 3, 1, 1};
    plan.FloorSegmentCount = 1;
    datafile::sections().AngleBraceTable[1] = {{2, 2, 1}};
    datafile::sections().AngleBraceCount[1] = 1;
    plan.OccupancyMap(0, 8, 8) |= core::occ::kColumn;  // a column under (2, 2)
    AddBeam(1, 1, 2, 3, 2, core::beam_kind::kSecondary);
    auto& w = ui::planWindow();
    w.SelectionBoxShown = -1;
    w.SelectionBoxX2 = w.SelectionBoxY2 = 1;
    ShowCrosshairAt(3000, 3000);
    // The crosshair has just been drawn. Clearing here makes the first "drawmode 7" the one with
    // which redraw takes it off.
    Plan().ClearCommands();
    ui::redraw();

    // Colours are blue * 65536 + green * 256 + red, so 255 is red and 16711680 is blue. Marked
    // dots and beams share red and differ in pen width, 3 against 1; brace and selection box share
    // blue and differ in the last number.
    const std::vector<std::pair<const char*, std::string>> steps = {
        {"crosshair erased", "drawmode 7"},       {"picture cleared", "box 0 0 599 399 fill 0"},
        {"grid bend", "pen 5 4144959 0"},         {"floor outline", "fill 28784"},
        {"horizontal brace", "pen 1 16711680 0"}, {"grid dots", "pen 1 16777215 0"},
        {"marked dots", "pen 3 255 0"},           {"beams", "pen 1 255 0"},
        {"selection box", "pen 1 16711680 1"},
    };
    int before = -1;
    for (const auto& [what, text] : steps) {
        const int at = First(text);
        EXPECT_GT(at, before) << what;
        before = at;
    }
    EXPECT_FALSE(w.Crosshair.Shown);
    EXPECT_EQ(w.RubberLineShown, 0);
    // Both rulers cleared in their grey and given their names.
    EXPECT_EQ(XRuler().Commands("box").front(), "box 0 0 599 19 fill 4210752");
    EXPECT_FALSE(XRuler().Commands("text").empty());
    EXPECT_FALSE(YRuler().Commands("text").empty());
}

TEST_F(PlanRedraw, HeldRedrawOnlyErasesTheCrosshair) {
    auto& w = ui::planWindow();
    w.InputMode = ui::input_mode::kBeams;  // lines only, no box
    ShowCrosshairAt(3000, 3000);
    // A hold count above zero stops the repaint but not the removal of the crosshair, so the
    // picture is left without stale exclusive-or lines.
    w.RedrawHoldCount = 1;
    Plan().ClearCommands();
    ui::redraw();
    EXPECT_FALSE(w.Crosshair.Shown);
    // The vertical and the horizontal line, each drawn a second time to remove it.
    EXPECT_EQ(Plan().Commands("line").size(), 2u);
    EXPECT_TRUE(Plan().Commands("box").empty());
    EXPECT_TRUE(Plan().Commands("polypolyline").empty());
    EXPECT_TRUE(XRuler().Commands("text").empty());
}

TEST_F(PlanRedraw, NoWallsOffTheStoreys) {
    auto& plan = core::plan();
    plan.WallTable[1][0] = core::WallRecord{};
    plan.WallTable[1][0].X1 = 1, plan.WallTable[1][0].X2 = 3;  // X1, X2
    plan.WallTable[1][0].Y1 = 2, plan.WallTable[1][0].Y2 = 2;  // Y1, Y2
    // Wall counts are stored at level - 1 while the wall tables are indexed by the level itself,
    // so table 1 goes with count 0. The bearing walls below follow the same rule.
    plan.WallCount[0] = 1;
    plan.BearingWallTable[1][0].X1 = 1;
    plan.BearingWallTable[1][0].X2 = 3;
    plan.BearingWallTable[1][0].Y1 = plan.BearingWallTable[1][0].Y2 = 3;
    plan.BearingWallCount[0] = 1;
    OnlyLayers({ui::layer::kWalls});
    const std::string cyan = "pen 1 16776960 0";
    // The records stay in place throughout; just the level changes, so levels 0 and 5 to 8 must
    // draw no wall although the tables are filled.
    for (int16_t level : {0, 1, 5, 6, 7, 8}) {
        ui::planWindow().CurrentLevel = level;
        Plan().ClearCommands();
        ui::redraw();
        EXPECT_EQ(First(cyan) >= 0, level == 1) << level;
    }
}

TEST_F(PlanRedraw, CrosshairFollowsTheMouseWithExclusiveOr) {
    auto& w = ui::planWindow();
    w.InputMode = ui::input_mode::kColumns;  // with the box around the intersection
    // Mouse y 3000 is 600 twips from Y 3 (2400) and 900 from Y 2 (3900), so the box goes round
    // intersection (2, 3), as its figures further down show.
    ShowCrosshairAt(3000, 3000);
    EXPECT_TRUE(w.Crosshair.Shown);
    EXPECT_EQ(w.Crosshair.GridX, 2);

    Plan().ClearCommands();
    ui::DrawHLC(0);  // the same point again: nothing drawn
    EXPECT_TRUE(Plan().Commands("line").empty());
    EXPECT_TRUE(Plan().Commands("box").empty());

    w.LastMouseX = 3100;  // same intersection: the lines move, the box stays
    Plan().ClearCommands();
    ui::DrawHLC(0);
    // Each line is drawn at its old place, which removes it, and then at its new one. The
    // horizontal line has not moved but still goes through both steps and so stays visible.
    EXPECT_EQ(Plan().Commands("line"),
              (std::vector<std::string>{"line 3000 0 3000 6000", "line 3100 0 3100 6000",
                                        "line 0 3000 9000 3000", "line 0 3000 9000 3000"}));
    EXPECT_TRUE(Plan().Commands("box").empty());

    w.LastMouseX = 4500;  // the next intersection: old box off, new box on
    Plan().ClearCommands();
    ui::DrawHLC(0);
    EXPECT_EQ(Plan().Commands("box"),
              (std::vector<std::string>{"box 2900 2300 3100 2500", "box 4400 2300 4600 2500"}));
    // Mode 13 is the ordinary copy pen. If the picture were left in mode 7, whatever is drawn next
    // would be mixed with the pixels below it.
    EXPECT_EQ(Plan().Commands().back(), "drawmode 13");

    w.ButtonState = 1;  // a button held: no drawing
    w.LastMouseX = 1000;
    Plan().ClearCommands();
    ui::DrawHLC(0);
    EXPECT_TRUE(Plan().Commands().empty());

    // ButtonState is still 1: a held button stops drawing and moving, but not hiding.
    ui::DrawHLC(1);
    EXPECT_FALSE(w.Crosshair.Shown);
    EXPECT_EQ(w.Crosshair.GridX, -1);
    Plan().ClearCommands();
    ui::DrawHLC(1);  // not shown: nothing
    EXPECT_TRUE(Plan().Commands().empty());
}

TEST_F(PlanRedraw, FloorOutlineSelectionIsWhiteOnlyInOutlineInput) {
    auto& plan = core::plan();
    plan.FloorSegmentTable[0] = {1, 1, 3, 1, 1};  // along X on level 1
    plan.FloorSegmentTable[1] = {1, 1, 1, 1, 3};  // along Y
    plan.FloorSegmentTable[2] = {2, 1, 3, 1, 1};  // another level
    plan.FloorSegmentCount = 3;
    auto& w = ui::planWindow();
    w.SetSelected(0, true);
    w.InputMode = ui::input_mode::kFloorOutline;
    // Record 2 is in the range but belongs to level 2, so two boxes remain. A box reaches 66 twips
    // to each side of its line and stops 66 short of its ends: 1500 + 66 = 1566 and 4500 - 66 =
    // 4434.
    ui::DrawFloorOutline(0, 2, 1);
    EXPECT_EQ(Plan().Commands("box"),
              (std::vector<std::string>{"box 1566 5334 4434 5466 fill 16777215",
                                        "box 1434 5334 1566 2466 fill 28784"}));
    w.InputMode = ui::input_mode::kBeams;
    Plan().ClearCommands();
    ui::DrawFloorOutline(0, 0, 1);
    EXPECT_EQ(Plan().Commands("box"),
              std::vector<std::string>{"box 1566 5334 4434 5466 fill 28784"});
    Plan().ClearCommands();
    // Command 2 draws the same box in the background colour 0, so erasing must use the same
    // geometry as drawing.
    ui::DrawFloorOutline(0, 0, 2);
    EXPECT_EQ(Plan().Commands("box"), std::vector<std::string>{"box 1566 5334 4434 5466 fill 0"});
}

TEST_F(PlanRedraw, HorizontalBracesByCorner) {
    auto& braces = datafile::sections();
    // The third value picks the corner, anticlockwise from the upper right. Corner 1 at (3000,
    // 3900) runs from 3000 + 230 on the X line to 3900 - 230 on the Y line. Value 5 is no corner
    // and draws nothing.
    braces.AngleBraceTable[1] = {{2, 2, 1}, {2, 2, 2}, {2, 2, 3}, {2, 2, 4}, {2, 2, 5}};
    braces.AngleBraceCount[1] = 5;
    ui::DrawHorizontalBraces();
    EXPECT_EQ(Plan().Commands("line"),
              (std::vector<std::string>{"line 3230 3900 3000 3670", "line 2770 3900 3000 3670",
                                        "line 2770 3900 3000 4130", "line 3230 3900 3000 4130"}));
    core::plan().GridMode = 3;
    Plan().ClearCommands();
    ui::DrawHorizontalBraces();
    EXPECT_TRUE(Plan().Commands("line").empty());
}

TEST_F(PlanRedraw, ThroughColumnsOfTheLevelAbove) {
    auto& plan = core::plan();
    plan.ColumnTable[2][0].X = 2;
    plan.ColumnTable[2][0].Y = 2;
    plan.ColumnTable[2][0].Through = -1;
    plan.ColumnTable[2][1].X = 3;
    plan.ColumnTable[2][1].Y = 3;
    plan.ColumnCount[2] = 2;
    // The argument is the level whose columns are read. The second column lacks the flag and gets
    // no cross; the first gets one reaching 79 twips each way from (3000, 3900).
    ui::MarkThroughColumns(2);
    EXPECT_EQ(Plan().Commands("line"),
              (std::vector<std::string>{"line 2921 3821 3079 3979", "line 3079 3821 2921 3979"}));
    Plan().ClearCommands();
    ui::MarkThroughColumns(3);  // above the top storey
    EXPECT_TRUE(Plan().Commands("line").empty());
}

TEST_F(PlanRedraw, GridBendsFollowTheirOffsetAndDirection) {
    auto& plan = core::plan();
    // The values are start X, start Y, end X, end Y and offset. One metre is 1500 twips here, so
    // half a metre moves the end from 4500 to 3750; from there the line runs on parallel to the
    // grid, to the outermost line in its direction.
    plan.GridBends[0] = {3, 1, 3, 3, -50000};  // X line 3, 0.5 m to the left at Y 3
    plan.GridBends[1] = {3, 3, 3, 2, -50000};  // running down: continues to line 1
    plan.GridBends[2] = {1, 2, 3, 2, -50000};  // Y line 2, 0.5 m down at X 3
    ui::DrawGridBends(0, 2, 1);
    const int32_t last = ui::planWindow().GridScreenY[180];
    EXPECT_EQ(
        Plan().Commands("line"),
        (std::vector<std::string>{
            "line 4500 5400 3750 2400", "line 3750 2400 3750 " + std::to_string(last),
            "line 4500 2400 3750 3900", "line 3750 3900 3750 5400", "line 1500 3900 4500 4650",
            "line 4500 4650 " + std::to_string(ui::planWindow().GridScreenX[180]) + " 4650"}));
    EXPECT_EQ(Plan().Commands("box").front(), "box 4440 5340 4560 5460 fill 4144959");
    Plan().ClearCommands();
    ui::DrawGridBends(0, 0, 2);  // erasing: the same figures in black
    EXPECT_EQ(Plan().Commands("box").front(), "box 4440 5340 4560 5460 fill 0");
    Plan().ClearCommands();
    // The first index lies after the last, an empty range, and not even a pen is set.
    ui::DrawGridBends(1, 0, 1);
    EXPECT_TRUE(Plan().Commands().empty());
}

TEST_F(PlanRedraw, GridDotsMarkTheColumnsOfTheReferenceLevel) {
    // The map has four steps to a grid line, so (2, 3) is found at 8, 12.
    core::plan().OccupancyMap(0, 8, 12) |= core::occ::kColumn;  // under (2, 3)
    ui::DrawGridPoints(0);
    const auto calls = Args(Plan(), "polypolyline");
    ASSERT_EQ(calls.size(), 2u);
    // These figures are pixels of 15 twips: 3000 / 15 = 200 and 2400 / 15 = 160. In the unmarked
    // dots above, Y runs fastest: (1, 1) at 100 360 is followed by (1, 2) at 100 260.
    EXPECT_EQ(calls[1], "2 | 200 160 200 160");
    EXPECT_NE(calls[0].find(" | 100 360 101 361 100 260 101 261"), std::string::npos);
    // On level 0 of a building with a concrete ground storey no dot is marked.
    core::plan().LowestStorey = 2;
    ui::planWindow().CurrentLevel = 0;
    Plan().ClearCommands();
    ui::DrawGridPoints(0);
    EXPECT_EQ(Plan().Commands("polypolyline").size(), 1u);
}

TEST_F(PlanRedraw, RulerNamesByUseAndHover) {
    auto& plan = core::plan();
    plan.GridLabels(0, 2) = "X2";
    // A blank name is replaced by a middle dot, so the line still has something to show on the
    // ruler.
    plan.GridLabels(0, 3) = "  ";
    plan.GridLineInUse(0, 2) = -1;
    plan.GridLineInUse(0, 3) = 0;
    // Half of 195 taken from 3000 gives 2902, and 300 - 60 - 195 gives 45. The line in use is
    // white, the unused one magenta.
    ui::DrawRulerGridNames(0, 2, 3, ui::ruler_colour::kByUse);
    // Centred under the line, 60 twips above the ruler's bottom (300): "X2" is 195 twips wide
    // and high in 9.75 points.
    EXPECT_EQ(Args(XRuler(), "text"), (std::vector<std::string>{"2902 45 X2", "4402 45 ・"}));
    EXPECT_EQ(XRuler().Commands("textcolor"),
              (std::vector<std::string>{"textcolor 16777215", "textcolor 16711935"}));
    XRuler().ClearCommands();
    ui::DrawRulerGridNames(0, 2, 2, ui::ruler_colour::kHovered);
    EXPECT_EQ(XRuler().Commands("textcolor"), std::vector<std::string>{"textcolor 65280"});
    ui::DrawRulerGridNames(5, 1, 3, 0);  // no such ruler
}

}  // namespace
