// The grid from the rulers without a display: what a ruler position picks, the ruler menu's
// items, the edit box for a spacing or a name, the hover tip, the insertion / deletion dialog
// with its spacing rules, the bend offset and the purge of unused lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "core/numbers.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_purge.h"
#include "ui/planedit/grid_rulers.h"
#include "edit/grid_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/tests/grid_fixture.h"

namespace {

using ui::planedit::gridEdit;
using ui::planedit::RulerItem;
namespace item = ui::planedit::grid_item;

class GridRulerTest : public gridtest::GridEditorFixture {};

// Between two lines the pick is a line up to a quarter bay away from it and the bay otherwise.
// Outside the outermost lines a fixed margin of about 180 twips takes the place of the quarter.
TEST_F(GridRulerTest, RulerPositionsPickLinesAndBays) {
    Open();
    // Lines are numbered from 1, so the highest is MaxGrid - 1. A position beyond the margin past
    // it gives a line numbered last + 1, not a bay, and a caller must not use that number as a
    // real line.
    const int last = core::plan().MaxGrid - 1;
    // 1 m bays at 500 twips: a quarter is 125.
    struct Case {
        int16_t direction;
        float pos;
        RulerItem item;
    };
    const int32_t x1 = ScreenX(1), x3 = ScreenX(3), x4 = ScreenX(4), xl = ScreenX(last);
    const int32_t y1 = ScreenY(1), y3 = ScreenY(3), y4 = ScreenY(4), yl = ScreenY(last);
    const std::vector<Case> cases = {
        {0, x1 - 179.0f, {item::kLine, 1}},
        {0, x1 - 181.0f, {item::kBay, 0}},
        {0, x3 + 125.0f, {item::kLine, 3}},  // on the quarter mark next to line 3
        {0, x3 + 126.0f, {item::kBay, 3}},
        {0, x4 - 125.0f, {item::kBay, 3}},  // on the quarter mark next to line 4
        {0, x4 - 124.0f, {item::kLine, 4}},
        {0, xl + 179.0f, {item::kLine, static_cast<int16_t>(last)}},
        {0, xl + 181.0f, {item::kLine, static_cast<int16_t>(last + 1)}},
        {1, y1 + 179.0f, {item::kLine, 1}},
        {1, y1 + 181.0f, {item::kBay, 0}},
        {1, y3 - 125.0f, {item::kLine, 3}},
        {1, y3 - 126.0f, {item::kBay, 3}},
        {1, y4 + 125.0f, {item::kBay, 3}},
        {1, y4 + 124.0f, {item::kLine, 4}},
        {1, yl - 179.0f, {item::kLine, static_cast<int16_t>(last)}},
        {1, yl - 181.0f, {item::kLine, static_cast<int16_t>(last + 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " at " + std::to_string(c.pos));
        EXPECT_EQ(ui::planedit::RulerItemAt(c.direction, c.pos), c.item);
    }
}

TEST_F(GridRulerTest, EachPickRefusesItsOwnItems) {
    Open();
    const int last = core::plan().MaxGrid - 1;
    // Mode 1 applies the rules of the double click and mode 2 those of the menu. An empty optional
    // means the position is refused for that use.
    const auto accepted = [](float pos, int16_t mode) {
        return ui::planedit::AcceptedRulerItem(0, pos, mode).has_value();
    };
    // 400 twips lies past the outer margin, so these two positions pick bay 0 and the line
    // numbered last + 1. The next two pick the last line, from 10 twips beyond it, and the last
    // bay, from its middle.
    const float bay0 = ScreenX(1) - 400.0f, beyond = ScreenX(last) + 400.0f;
    const float lastLine = ScreenX(last) + 10.0f,
                lastBay = (ScreenX(last - 1) + ScreenX(last)) / 2.0f;
    // The double click inserts before line 1 but never deletes the last line nor inserts
    // into the last bay; the menu offers nothing for bay 0.
    EXPECT_TRUE(accepted(bay0, 1));
    EXPECT_FALSE(accepted(bay0, 2));
    EXPECT_FALSE(accepted(lastLine, 1));
    EXPECT_TRUE(accepted(lastLine, 2));
    EXPECT_FALSE(accepted(lastBay, 1));
    EXPECT_TRUE(accepted(lastBay, 2));
    EXPECT_FALSE(accepted(beyond, 1));
    EXPECT_FALSE(accepted(beyond, 2));
}

TEST_F(GridRulerTest, RightClickOpensTheMenuWithTheItemsOfThePick) {
    auto& e = Open();
    int popups = 0;
    // The hook only counts calls, so the choice of items is checked through gridEdit().GridMenu,
    // which has to be filled by the time RulerClick returns.
    ui::planedit::planGridHooks().popupGridMenu = [&popups] { ++popups; };
    struct Case {
        float pos;
        int16_t bends;
        ui::planedit::GridMenuState menu;
    };
    const float bay = (ScreenX(2) + ScreenX(3)) / 2.0f, line = static_cast<float>(ScreenX(2));
    // The flags are positional: the first and third go with a bay, the second and fourth with a
    // line, the fifth and sixth are set in all four cases, and the seventh is set where the bend
    // count is above zero.
    const std::vector<Case> cases = {
        {bay, 0, {true, false, true, false, true, true, false}},
        {line, 0, {false, true, false, true, true, true, false}},
        {bay, 4, {true, false, true, false, true, false, true}},
        {line, 2, {false, true, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        core::plan().GridBendCount = c.bends;
        popups = 0;
        // RulerClick receives only the direction, so the button and the position have to come from
        // the RulerMouseUp before it. Swapping the two calls would act on an older position.
        e.RulerMouseUp(0, 2, c.pos, 100);
        e.RulerClick(0);
        EXPECT_EQ(popups, 1);
        EXPECT_EQ(gridEdit().GridMenu, c.menu) << c.pos << " bends " << c.bends;
        EXPECT_EQ(gridEdit().Direction, 0);
        EXPECT_EQ(gridEdit().Index, 2);
    }
    core::plan().GridBendCount = 0;
    // Left of line 1 by more than 180: no menu; a left click opens nothing either.
    popups = 0;
    e.RulerMouseUp(0, 2, ScreenX(1) - 400.0f, 100);
    e.RulerClick(0);
    e.RulerMouseUp(0, 1, bay, 100);
    e.RulerClick(0);
    EXPECT_EQ(popups, 0);
}

TEST_F(GridRulerTest, TypedSpacingsAndNamesAreStoredAsTheRulesSay) {
    auto& e = Open();
    auto& plan = core::plan();
    struct Case {
        std::string typed;
        int32_t stored;
    };
    // Typed text is in millimetres and the stored value in hundredths, held between 100 (1 mm) and
    // 500000 (5000 mm). So 6000 is cut to 500000, 0.004 and -5 are raised to 100, and full-width
    // digits read like plain ones.
    const std::vector<Case> cases = {
        {"１８２０", 182000}, {"6000", 500000}, {"0.004", 100}, {"-5", 100}, {"455.5", 45550},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        gridEdit().Kind = item::kBay;
        gridEdit().Direction = 0;
        gridEdit().Index = 2;
        e.GridChangeShow();
        ASSERT_TRUE(gridEdit().TextG.Visible);
        // Reset after the box is shown, so that the count covers only the typing and Enter of this
        // case.
        invalidations_ = 0;
        e.TextGChange(c.typed);
        e.TextGKeyDown(13);
        EXPECT_FALSE(gridEdit().TextG.Visible);
        EXPECT_EQ(plan.GridSpacingTable(0, 2), c.stored);
        // The lines beyond the bay moved with it, and the results no longer hold.
        EXPECT_EQ(plan.GridPositions(0, 3), 100000 + c.stored);
        EXPECT_GE(invalidations_, 1);
    }
    // A spacing that is no number is refused: Enter tells so, the box stays open with its
    // text and the spacing stays; a later save stores nothing either.
    e.GridChangeShow();
    // The middle character is a lower-case letter L. The box still edits bay 2, whose spacing is
    // 45550 from the last case of the loop.
    e.TextGChange("9l0");
    platform::headless()->Clear();
    e.TextGKeyDown(13);
    EXPECT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "入力値が不正です。");
    EXPECT_TRUE(gridEdit().TextG.Visible);
    EXPECT_EQ(gridEdit().TextG.Text, "9l0");
    // The save reports a refused text by returning false and keeps the box open, which is why the
    // next text can be saved without showing the box again.
    EXPECT_FALSE(e.GridChangeSave());
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 45550);
    e.TextGChange("910");
    EXPECT_TRUE(e.GridChangeSave());
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 91000);
    // A name: the comma and the double quote become "'"; the plan is not redrawn for it.
    gridEdit().Kind = item::kLine;
    gridEdit().Direction = 1;
    gridEdit().Index = 4;
    e.GridChangeShow();
    EXPECT_EQ(gridEdit().TextG.Text, plan.GridNamesTyped(1, 4));
    // Each forbidden character is replaced one for one, so the name keeps its length: the comma,
    // the quote before B and the quote after it each become an apostrophe, giving A''B'.
    e.TextGChange("A,\"B\"");
    e.GridChangeSave();
    EXPECT_EQ(plan.GridNamesTyped(1, 4), "A''B'");
    // Stored once: a second save with the box hidden changes nothing.
    plan.GridNamesTyped(1, 4) = "kept";
    // The box still holds the text of the earlier name, so a save that did not look at its
    // visibility would write A''B' over "kept".
    e.GridChangeSave();
    EXPECT_EQ(plan.GridNamesTyped(1, 4), "kept");
}

TEST_F(GridRulerTest, EscapeRestoresTheStoredValueAndKeepsTheBoxOpen) {
    auto& e = Open();
    auto& plan = core::plan();
    // Writing the table directly does not move any line; the positions have to be rebuilt before
    // they agree with it.
    plan.GridSpacingTable(0, 3) = 45550;
    geometry::BuildGridPositions();
    gridEdit().Kind = item::kBay;
    gridEdit().Direction = 0;
    gridEdit().Index = 3;
    e.GridChangeShow();
    EXPECT_EQ(gridEdit().TextG.Text, "455.5");
    // 32767 is longer than the text, so the whole value is selected and the first key typed
    // replaces it.
    EXPECT_EQ(gridEdit().TextG.SelLength, 32767);
    e.TextGChange("999");
    e.TextGKeyDown(27);
    EXPECT_TRUE(gridEdit().TextG.Visible);
    EXPECT_EQ(gridEdit().TextG.Text, "455.5");
    // After Escape the same number is the start of the selection, which puts the caret behind the
    // last character instead of selecting the text.
    EXPECT_EQ(gridEdit().TextG.SelStart, 32767);
    // Enter stores what the box now shows. The spacing stays at 45550 only because Escape has
    // already put 455.5 back in place of 999.
    e.TextGKeyDown(13);
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 45550);
    EXPECT_FALSE(gridEdit().TextG.Visible);
}

TEST_F(GridRulerTest, TheBoxStandsOverTheBayOrTheName) {
    auto& e = Open();
    const auto& l = e.Layout();
    gridEdit().Kind = item::kBay;
    gridEdit().Direction = 0;
    gridEdit().Index = 2;
    e.GridChangeShow();
    // A reference, so the checks after the second GridChangeShow read the new place of the same
    // box.
    const auto& box = gridEdit().TextG;
    const int32_t w = ui::Nearest(xRuler_->TextWidth(box.Text));
    // The box is centred on the bay by its bare text, w / 2 to the left of the middle, while its
    // width has room for two more spaces.
    EXPECT_EQ(box.Left, l.xPic0.Left + (ScreenX(2) + ScreenX(3)) / 2 - w / 2 - 29);
    EXPECT_EQ(box.Top, l.xPic0.Top + l.xPic0.Height - 60 - box.Height - 29);
    EXPECT_EQ(box.Width, ui::Nearest(xRuler_->TextWidth(box.Text + "  ")));
    e.GridChangeSave();
    gridEdit().Kind = item::kLine;
    gridEdit().Direction = 1;
    gridEdit().Index = 5;
    e.GridChangeShow();
    EXPECT_EQ(box.Left, l.Ypic0.Left + 31);
    EXPECT_EQ(box.Top, l.Ypic0.Top + ScreenY(5) - box.Height / 2 - 35);
    // The zoom keys leave the plan alone while the box is open.
    EXPECT_TRUE(core::planEditorHooks().GridNameEditVisible());
}

TEST_F(GridRulerTest, TheHoverTipShowsOnePerBay) {
    auto& e = Open();
    auto& plan = core::plan();
    // Two unequal bays, 1820 mm and 455.5 mm, give tips that differ, so a tip left over from the
    // neighbouring bay would be noticed.
    plan.GridSpacingTable(0, 2) = 182000;
    plan.GridSpacingTable(0, 3) = 45550;
    geometry::BuildGridPositions();
    // The extent is computed after the positions, because the ScreenX values used below have to
    // match the new spacings.
    e.ComputePlanExtent();
    const auto tipAt = [&e](int32_t x) {
        e.RulerMouseMove(0, x, 100);
        return gridEdit().HoverTip;
    };
    EXPECT_EQ(tipAt(ScreenX(2) + 10), "グリッド間隔: 1820");
    EXPECT_EQ(ui::planWindow().HoverRulerX, 2);
    // A marker text shows whether the tip is written again; comparing with the same spacing text
    // could not tell.
    gridEdit().HoverTip = "unchanged";
    EXPECT_EQ(tipAt(ScreenX(3) - 10), "unchanged")
        << "within the same bay the tip is not printed again";
    EXPECT_EQ(tipAt(ScreenX(3) + 10), "グリッド間隔: 455.5");
    // 10000 is the height Open passes to Resize, so the tip's lower edge rests there whatever its
    // own height is.
    EXPECT_EQ(gridEdit().HoverTipTop + gridEdit().HoverTipHeight, 10000);
    EXPECT_EQ(tipAt(ScreenX(1) - 50), "");
    EXPECT_EQ(ui::planWindow().HoverRulerX, -1);
}

// ------------------------------------------------------------------ insertion and deletion

TEST(GridInsertion, SpacingsOfTheNewLine) {
    // The old and resulting spacings are in hundredths of a millimetre and the typed texts a and b
    // in millimetres. A is the bay on the low-numbered side of the new line and B the one on the
    // high-numbered side.
    struct Case {
        int32_t old;
        std::string a, b;
        int32_t spacingA, spacingB;
    };
    // One typed value leaves the rest of the old bay to the other side: 182000 - 60000 = 122000.
    // The sum is not kept once a limit applies, as 182000 - 200000 is negative and becomes 100,
    // nor when both are typed, as 500000 + 70000 replaces 182000.
    const std::vector<Case> cases = {
        {182000, "", "", 91000, 91000},      // halved
        {100, "", "", 100, 100},             // halves of 0.5 mm raised to 1 mm
        {182000, "600", "", 60000, 122000},  // the rest
        {182000, "", "600", 122000, 60000},
        {182000, "2000", "", 200000, 100},  // the rest below 1 mm: the lines beyond move 181 mm
        {182000, "0", "-3", 91000, 91000},  // zero and negative count as empty
        {182000, "abc", "", 91000, 91000},
        {182000, "9000", "700", 500000, 70000},  // both typed: kept, cut to 5000 mm
        {182000, "0.004", "", 91000, 91000},     // 0.4 hundredths round to 0: not typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.old) + " '" + c.a + "' '" + c.b + "'");
        const auto s = ui::planedit::InsertionSpacings(c.old, c.a, c.b);
        EXPECT_EQ(s[0], c.spacingA);
        EXPECT_EQ(s[1], c.spacingB);
    }
}

TEST_F(GridRulerTest, DoubleClickInABayInsertsALineThroughTheDialog) {
    auto& e = Open();
    auto& plan = core::plan();
    plan.GridSpacingTable(0, 2) = 182000;
    plan.GridNamesTyped(0, 2) = "P2";
    plan.GridNamesTyped(0, 3) = "P3";
    geometry::BuildGridPositions();
    // The dialog's label shows line names, so the display names are rebuilt from the typed ones
    // before it opens.
    core::GridNameText();
    e.ComputePlanExtent();
    std::string label0, caption;
    std::vector<std::string> tabs;
    // The hook stands in for the modal dialog. It receives the form already loaded, so the label,
    // caption and tab order can be read before the texts are filled in and Ok is called.
    ui::planedit::planGridHooks().showAddGridForm = [&](ui::planedit::AddGridForm& f) {
        label0 = f.Label0.Text;
        caption = f.Caption;
        tabs = f.TabOrder;
        EXPECT_EQ(f.Width, 6300);
        f.Text1.Text = "N,1";
        f.Text2[0].Text = "600";
        f.Ok();
    };
    invalidations_ = 0;
    e.RulerMouseUp(0, 1, (ScreenX(2) + ScreenX(3)) / 2.0f, 100);
    e.RulerDoubleClick(0);
    EXPECT_EQ(caption, "グリッドの追加");
    EXPECT_EQ(label0, "P2 - P3 間に通りを追加します。");
    EXPECT_EQ(tabs, (std::vector<std::string>{"Text1", "Text2_0", "Text2_1", "OkButton",
                                              "CancelButton"}));
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 60000);
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 122000);
    EXPECT_EQ(plan.GridNamesTyped(0, 3), "N'1");
    EXPECT_EQ(plan.GridNamesTyped(0, 4), "P3");
    // The window was refreshed: positions rebuilt and results invalid.
    EXPECT_EQ(plan.GridPositions(0, 4), 100000 + 182000);
    EXPECT_GE(invalidations_, 1);
    // Cancel changes nothing and refreshes nothing.
    ui::planedit::planGridHooks().showAddGridForm = [](ui::planedit::AddGridForm& f) {
        f.Cancel();
    };
    invalidations_ = 0;
    // No new RulerMouseUp comes first, so this double click works from the position recorded
    // earlier.
    e.RulerDoubleClick(0);
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 60000);
    EXPECT_EQ(invalidations_, 0);
}

TEST_F(GridRulerTest, TheDialogBeforeLineOneAndWithNoLineLeft) {
    Open();
    auto& plan = core::plan();
    auto& g = gridEdit();
    g.Kind = item::kBay;
    g.Direction = 1;
    g.Index = 0;
    plan.GridModule = 91000;
    // The number of lines left is MaxGrid - 1 less the used extent, here MaxGrid - 6. When the
    // extent reaches MaxGrid - 1 nothing is left and the warning about lost members comes up.
    plan.UsedGridExtent[1] = 5;
    ui::planedit::AddGridForm f;
    f.Load();
    EXPECT_EQ(f.Label0.Text, "      - " + plan.GridNames(1, 1) + " 間に通りを追加します。");
    EXPECT_FALSE(f.Label3[0].Visible);
    EXPECT_FALSE(f.Text2[0].Visible);
    EXPECT_EQ(f.Text2[1].Text, "910");
    EXPECT_EQ(f.Label2.Text, "残り：" + std::to_string(plan.MaxGrid - 6));
    EXPECT_FALSE(f.Label2Warning);
    EXPECT_EQ(f.Width, 4830) << "the Y direction keeps the upright layout";
    EXPECT_EQ(f.TabOrder.front(), "Text1");
    EXPECT_EQ(f.TabOrder[1], "Text2_1");

    plan.UsedGridExtent[1] = static_cast<int16_t>(plan.MaxGrid - 1);
    f.Load();
    EXPECT_EQ(f.Label2.Text, "残り：0 (失われる部材が在ります)");
    EXPECT_TRUE(f.Label2Warning);

    g.Kind = item::kLine;
    g.Index = 3;
    // The same form object is loaded again for each pick, so Load has to set visibility, places
    // and size anew and not rely on fresh controls.
    f.Load();
    EXPECT_EQ(f.Caption, "グリッドの削除");
    EXPECT_EQ(f.Label0.Text, plan.GridNames(1, 3) + " を削除します。");
    EXPECT_FALSE(f.Text1.Visible);
    EXPECT_FALSE(f.Label2.Visible);
    EXPECT_EQ(f.OkButton.Top, f.Label1[0].Top);
    EXPECT_EQ(f.Height, f.Label0.Top + f.Text1.Top);
    g.Kind = item::kPurge;
    f.Load();
    EXPECT_EQ(f.Label0.Text, "未使用のグリッドを全て削除します。");
}

TEST_F(GridRulerTest, DeletingALineKeepsTheOthersInPlace) {
    auto& e = Open();
    auto& plan = core::plan();
    plan.GridNamesTyped(0, 4) = "D";
    plan.GridNamesTyped(0, 5) = "E";
    ui::planedit::planGridHooks().showAddGridForm = [](ui::planedit::AddGridForm& f) { f.Ok(); };
    gridEdit().Kind = item::kLine;
    gridEdit().Direction = 0;
    gridEdit().Index = 4;
    e.CkInsDelGrid();
    EXPECT_EQ(gridEdit().DialogResult, 1);
    EXPECT_EQ(plan.GridNamesTyped(0, 4), "E");
    EXPECT_EQ(plan.GridPositions(0, 4), 400000);
}

TEST_F(GridRulerTest, AnAddedLineAtAPickIsNamedInTheSecondDialog) {
    Open();
    auto& plan = core::plan();
    ui::planedit::planGridHooks().showAddGrid2Form = [](ui::planedit::AddGrid2Form& f) {
        f.Text1 = "Q\"1";
        f.Ok();
    };
    core::AddGridAtPick(0, 2.5f);
    EXPECT_EQ(plan.GridNamesTyped(0, 4), "Q'1");
    EXPECT_EQ(plan.GridPositions(0, 4), 250000);
    EXPECT_EQ(plan.GridPositions(0, 5), 300000) << "the window's refresh rebuilt the positions";
    ui::planedit::planGridHooks().showAddGrid2Form = [](ui::planedit::AddGrid2Form& f) {
        f.Cancel();
    };
    core::AddGridAtPick(0, 5.5f);
    EXPECT_EQ(plan.GridPositions(0, 7), 500000);
}

// ------------------------------------------------------------------ bends

TEST(GridBendOffset, TypedMillimetresInHundredths) {
    EXPECT_EQ(ui::planedit::BendOffsetOf("-455"), -45500);
    EXPECT_EQ(ui::planedit::BendOffsetOf("１２．５"), 1250);
    EXPECT_EQ(ui::planedit::BendOffsetOf("0"), 0);
    // A text that is no number gives the same 0 as a typed zero, so the result alone cannot tell a
    // wrong entry from no offset.
    EXPECT_EQ(ui::planedit::BendOffsetOf("x"), 0);
}

TEST_F(GridRulerTest, AnAcceptedBendMovesTheGridPointsAtOnce) {
    Open();
    auto& plan = core::plan();
    plan.GridMode = 3;
    plan.GridBendCount = 0;
    // The bend waits in the slot just past the counted ones. Ok writes its offset and raises
    // GridBendCount, and until then the slot does not count as a bend.
    plan.GridBends[0] = {3, 1, 3, 6, 0};
    ui::planedit::BendForm f;
    f.Load();
    f.Text1 = "0";
    f.Ok();
    EXPECT_EQ(plan.GridBendCount, 0) << "an offset of 0 records no bend";
    f.Text1 = "200000";  // 200 m: beyond what the offset holds, refused rather than cut
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(plan.GridBendCount, 0);
    invalidations_ = 0;
    f.Text1 = "-455";
    f.Ok();
    EXPECT_EQ(plan.GridBendCount, 1);
    EXPECT_EQ(plan.GridBends[0].Offset, -45500);
    EXPECT_EQ(plan.GridPoints(3, 6).x, 200000 - 45500) << "the bent points before the redraw";
    EXPECT_GE(invalidations_, 1);
}

// ------------------------------------------------------------------ purge

struct PurgeFakeGrid {
    // Must be ascending and not empty, because usedExtent takes the last element as the highest
    // line in use.
    std::vector<int> usedX;  // X lines in use, 1-based
    std::vector<int> deleted;
    // The callbacks hold a pointer to this object, so it has to outlive the returned access and
    // must not be moved meanwhile.
    core::GridAccess Access() {
        core::GridAccess g;
        g.maxGrid = 11;
        g.updateExtents = [] {};
        g.usedExtent = [this](int d) { return d == 0 ? usedX.back() + 1 : 1; };
        g.lineInUse = [this](int k, int d) {
            return d == 0 && std::find(usedX.begin(), usedX.end(), k) != usedX.end();
        };
        // A deletion renumbers the lines above it, as on a real grid. ASSERT_EQ only leaves this
        // lambda, which is allowed because the lambda returns nothing.
        g.deleteLine = [this](int d, int k) {
            ASSERT_EQ(d, 0);
            deleted.push_back(k);
            for (auto& u : usedX)
                if (u > k) --u;
        };
        return g;
    }
};

TEST(GridPurge, DeletesFromTheTopDown) {
    PurgeFakeGrid grid;
    grid.usedX = {1, 3, 6};
    ui::planedit::PurgeUnusedGridLines(grid.Access());
    EXPECT_EQ(grid.deleted, (std::vector<int>{5, 4, 2}));
    EXPECT_EQ(grid.usedX, (std::vector<int>{1, 2, 3}));
}

TEST_F(GridRulerTest, PurgeOnARealPlanKeepsTheLinesMembersStandOn) {
    auto& plan = core::plan();
    // Any member left from the default plan would keep its lines in use, so every kind is emptied
    // before the few needed here are placed.
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        plan.BeamCount[level] = 0;
        plan.ColumnCount[level] = 0;
        plan.LevelUsed[level] = 0;
    }
    for (int s = 0; s < 4; ++s) plan.WallCount[s] = plan.BearingWallCount[s] = 0;
    plan.LineLoadCount = plan.FloorSegmentCount = plan.FloorPanelCount = 0;
    plan.JoistPanelGrid.Fill(core::JoistPanelCell{});
    plan.LevelUsed[1] = -1;
    for (int k = 1; k <= 8; ++k)
        plan.GridNamesTyped(0, k) = std::string(1, static_cast<char>('a' + k - 1));
    // Beams on X lines 1-3 and 3-5 and a column on line 6: lines 2 and 4 carry nothing and go;
    // 7 and 8 lie above the used range and stay.
    const std::vector<std::pair<int16_t, int16_t>> beams{{1, 3}, {3, 5}};
    for (std::size_t k = 0; k < beams.size(); ++k) {
        auto& b = plan.BeamTable[1][static_cast<long>(k)];
        b.StartX = beams[k].first;
        b.EndX = beams[k].second;
        b.StartY = b.EndY = 1;
        b.Kind = core::beam_kind::kGeneral;
    }
    plan.BeamCount[1] = 2;
    plan.ColumnTable[1][0].X = 6;
    plan.ColumnTable[1][0].Y = 1;
    plan.ColumnCount[1] = 1;
    ui::planedit::PurgeUnusedGridLines();
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "a");
    EXPECT_EQ(plan.GridNamesTyped(0, 2), "c");
    EXPECT_EQ(plan.GridNamesTyped(0, 3), "e");
    EXPECT_EQ(plan.GridNamesTyped(0, 4), "f");
    EXPECT_EQ(plan.GridNamesTyped(0, 5), "g");
    EXPECT_EQ(plan.ColumnTable[1][0].X, 4);
    EXPECT_EQ(plan.BeamTable[1][1].EndX, 3);
}

}  // namespace
