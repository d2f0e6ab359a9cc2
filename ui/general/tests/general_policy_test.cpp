// The grid editor and the design-policy, grades and hardware pages without a display.
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/tests/file_test_util.h"
#include "plan_geometry/grid_positions.h"
#include "ui/general/general_form.h"
#include "ui/general/tests/form_test_util.h"
#include "ui/general/grid_editor.h"

namespace {

// Drives the general form and its grid editor by control code, index and typed text, then checks
// the stored items, the plan tables and the controls. The form converts an input into the shared
// model behind g and plan, and a fill carries the model back into the controls. Refused input
// leaves the stored value alone and marks the box or cell as wrong. Model and change flags are
// global, so they are reset before a test and settled again where a check must show which step
// raised them.
class PolicyFormTest : public ::testing::Test {
  protected:
    // The order matters: spacings go in before the positions built from them, and the form is
    // filled once both are there. Settling comes last so that a test starts with lowered flags.
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        for (int j = 1; j <= core::plan().MaxGrid - 2; ++j) {
            core::plan().GridSpacingTable(0, j) = 91000;
            core::plan().GridSpacingTable(1, j) = 91000;
        }
        geometry::BuildGridPositions();
        form.Fill();
        Settle();
    }
    // A raised flag is -1, a lowered one 0. Call this before the step under test, or an earlier
    // edit can satisfy a check for -1.
    void Settle() {
        core::app().DataModified = 0;
        core::app().PlanGridChanged = 0;
        platform::headless()->Clear();
    }
    const std::string& Shown(const char* control) { return form.FindControl(control)->state.text; }
    core::GeneralItems& g = core::general();
    core::Plan& plan = core::plan();
    uigeneral::GeneralForm form;
    // Must stay below form: members are initialised in the order of declaration, and this
    // reference is taken from it.
    uigeneral::GridEditor& grid = form.Grid();
};

TEST_F(PolicyFormTest, BadIndexesShowTheirOwnNumbers) {
    // Each triple is a control code, an index outside its range and the number expected for it.
    // Codes can share a number, as 10090, 10095 and 10096 do with 1131.
    formtest::ExpectRefusedStores(
        form, {{8010, 2, 1154},   {8040, 25, 1118},  {8060, 14, 1120},  {8061, 2, 1162},
               {8070, 4, 1164},   {8080, -2, 1155},  {8080, 4, 1155},   {8081, 2, 1156},
               {9020, 3, 1121},   {9040, 4, 1122},   {10010, 2, 1123},  {10020, 10, 1124},
               {10030, 10, 1125}, {10050, 5, 1127},  {10060, 5, 1128},  {10070, 12, 1129},
               {10080, 12, 1130}, {10090, 12, 1131}, {10095, 12, 1131}, {10096, -1, 1131}});
}

TEST_F(PolicyFormTest, TypedSpacingMovesTheLinesAbove) {
    const int32_t line4 = plan.GridPositions(0, 4);
    const int32_t line3 = plan.GridPositions(0, 3);
    grid.Click(2, 3, 10);
    grid.Type(2, "1820");
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 182000);
    EXPECT_EQ(plan.GridPositions(0, 4), line4 + 182000 - 91000);
    EXPECT_EQ(plan.GridPositions(0, 3), line3);
    EXPECT_EQ(plan.GridSpacingTable(1, 3), 91000);
    EXPECT_EQ(grid.Cell(2, 3), "1820");
    EXPECT_EQ(core::app().PlanGridChanged, -1);
    EXPECT_EQ(core::app().DataModified, -1);
    // A text that is no number is not stored: the cell keeps it, through a fill as well.
    for (const char* typed : {"9", "9l", "9l0"}) grid.Type(2, typed);
    // The first text, "9", was a number and stored 900; the two after it were refused, so 900
    // stays.
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 900);
    EXPECT_TRUE(grid.WrongCell(2, 3));
    form.Fill();
    EXPECT_EQ(grid.Cell(2, 3), "9l0");
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 900);
    grid.Type(2, "910");
    EXPECT_FALSE(grid.WrongCell(2, 3));
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 91000);
    // 32 bits hold the rest.
    // A spacing beyond what the table holds is refused, not held at its end.
    grid.Type(2, "9e99");
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 91000);
    EXPECT_TRUE(grid.WrongCell(2, 3));
    grid.Type(2, "99999.99");
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 9999999);
    // A name with a comma keeps it in the cell and stores an apostrophe.
    grid.Click(3, 2, 10);
    grid.Type(3, "a,b\"c");
    // The double quote is replaced as well as the comma.
    EXPECT_EQ(plan.GridNamesTyped(1, 2), "a'b'c");
    EXPECT_EQ(grid.Cell(3, 2), "a,b\"c");
    // A fill loads the cells from the tables again.
    form.Fill();
    EXPECT_EQ(grid.Cell(3, 2), "a'b'c");
    EXPECT_EQ(grid.Cell(2, 3), "99999.99");
}

// The typed module is multiplied by 100 and held within 100 to 500000: 10000 would give 1000000
// and ends at 500000, -5 would give -500 and ends at 100. A grid cell, by contrast, refuses what
// it cannot store.
TEST_F(PolicyFormTest, ResetsAskFirstAndHoldTheModule) {
    struct Case {
        const char* typed;
        int32_t module;
    } cases[] = {{"910", 91000}, {"10000", 500000}, {"0", 100}, {"99999999", 500000}, {"-5", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.Type(3010, -1, c.typed);
        // Typing into the box may raise the flags itself; lowered here, the -1 below belongs to
        // the reset.
        Settle();
        grid.ResetButton(1, Shown("Combo30"));
        EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{"グリッド寸法を初期化します。"});
        EXPECT_EQ(plan.GridModule, c.module);
        EXPECT_EQ(plan.GridSpacingTable(0, 1), c.module);
        EXPECT_EQ(plan.GridSpacingTable(1, plan.MaxGrid - 2), c.module);
        EXPECT_EQ(Shown("Combo30"), c.typed);  // the box keeps its text
        EXPECT_EQ(core::app().PlanGridChanged, -1);
        EXPECT_EQ(core::app().DataModified, -1);
    }
    // Answered No: nothing changes.
    Settle();
    plan.GridNamesTyped(0, 1) = "通り1";
    // With no answer queued the reset goes ahead, as in the cases above. The queued No serves one
    // box, so the second press below takes effect.
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    grid.ResetButton(0, "910");
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "通り1");
    EXPECT_EQ(core::app().PlanGridChanged, 0);
    grid.ResetButton(0, "910");
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "X1");
    EXPECT_EQ(plan.GridNamesTyped(0, 180), "X180");
    EXPECT_EQ(plan.GridNamesTyped(1, 180), "Y180");
    EXPECT_EQ(grid.Cell(3, 180), "Y180");
}

// Stops run down one column and on to the top of the next. Name columns have 180 rows and spacing
// columns 179, so the last row depends on the column.
TEST_F(PolicyFormTest, TabAndShiftTabWalkTheCells) {
    using Stop = uigeneral::GridEditor::Stop;
    const int names = uigeneral::GridEditor::RowCount(1);
    const int spacings = uigeneral::GridEditor::RowCount(2);
    ASSERT_EQ(names, 180);
    ASSERT_EQ(spacings, 179);
    struct Case {
        int column, row;
        bool back;
        Stop stop;
        int toColumn, toRow;
    } cases[] = {{0, 0, false, Stop::Cell, 1, 1},
                 {1, 5, false, Stop::Cell, 1, 6},
                 {1, names, false, Stop::Cell, 2, 1},
                 {2, spacings, false, Stop::Cell, 3, 1},
                 {4, spacings, false, Stop::ResetNames, 0, 0},
                 {1, 1, true, Stop::BaseSpacing, 0, 0},
                 {3, 1, true, Stop::Cell, 2, spacings},
                 {2, 7, true, Stop::Cell, 2, 6},
                 {5, 0, true, Stop::Cell, 4, spacings}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string(c.row));
        // Columns 0 and 5 stand for the places before and after the grid and have no cell to
        // click. Elsewhere the click sets the current row, since TabFrom and BackTabFrom are given
        // just the column.
        if (c.column >= 1 && c.column <= 4) grid.Click(c.column, c.row, 10);
        const auto move = c.back ? grid.BackTabFrom(c.column) : grid.TabFrom(c.column);
        EXPECT_EQ(move.stop, c.stop);
        if (c.stop == Stop::Cell) {
            EXPECT_EQ(move.column, c.toColumn);
            EXPECT_EQ(move.row, c.toRow);
        }
    }
}

// The third argument of Click is the number of rows in view. Scrolling up puts the row above the
// clicked one first, 10 - 1 = 9; scrolling down gives 30 + 3 - 12 = 21.
TEST_F(PolicyFormTest, ClickScrollsItsNeighboursIntoView) {
    grid.SetFirstRow(10);
    grid.Click(1, 10, 12);  // the row above is out of view
    EXPECT_EQ(grid.FirstRow(), 9);
    grid.Click(1, 30, 12);  // the row below is out of view
    EXPECT_EQ(grid.FirstRow(), 30 + 3 - 12);
    // Rows 21 to 32 are in view, so 24 and 26 are both there and nothing scrolls.
    grid.Click(1, 25, 12);  // in view with both neighbours
    EXPECT_EQ(grid.FirstRow(), 21);
    grid.Click(0, 3, 12);  // the numbers take no clicks
    EXPECT_EQ(grid.FirstRow(), 21);
    // The spacing rows stand half a row lower.
    grid.Click(4, 179, 12);
    EXPECT_EQ(grid.FirstRow(), 179 + 3 - 12);
    grid.SetFirstRow(1);
    grid.Click(1, 1, 12);
    EXPECT_EQ(grid.FirstRow(), 1);  // held within the bar's range
}

// The stored method need not equal the option's index: option 3 stores 2 and option 2 stores 256.
// Ticking also sets three route flags, and as cases follow on from each other, a flag left over
// from the previous one would show.
TEST_F(PolicyFormTest, TorsionMethodOptions) {
    struct Case {
        int option;
        int16_t method;
        int16_t route, clause2, floor;
    } cases[] = {{3, 2, 1, 1, 1}, {1, 1, 1, 1, 0}, {2, 256, 0, 0, 1}, {0, 0, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        form.Tick(8080, c.option, true);
        EXPECT_EQ(g.TorsionMethod, c.method);
        EXPECT_EQ(g.Routes.AllowableStressRoute, c.route);
        EXPECT_EQ(g.Routes.Article46Clause2, c.clause2);
        EXPECT_EQ(g.Routes.TorsionFactorFloor, c.floor);
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(form.Find(8080, i)->state.checked, i == c.option ? 1 : 0) << i;
    }
    EXPECT_TRUE(form.FindControl("NjOption(2)")->hidden);
    // A method no option shows: none ticked.
    g.TorsionMethod = 5;
    form.Fill();
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(form.Find(8080, i)->state.checked, 0) << i;
    // Clearing an option stores nothing.
    Settle();
    form.Tick(8080, 1, false);
    EXPECT_EQ(g.TorsionMethod, 5);
    EXPECT_EQ(core::app().DataModified, 0);
}

TEST_F(PolicyFormTest, PolicyConversions) {
    form.Type(8040, 13, "2.5");
    EXPECT_FLOAT_EQ(g.DeflectionLimits[7], 2.5f);
    form.Type(8040, 12, "300");
    EXPECT_FLOAT_EQ(g.DeflectionRatios[7], 300);
    form.Type(8040, 24, "350");
    EXPECT_FLOAT_EQ(g.CreepDeflectionRatio, 350);
    // The tick is stored inverted: ticked is 0 and cleared is 1.
    form.Tick(8010, 0, true);
    EXPECT_EQ(g.StrictLowestStoreyEmbedment, 0);
    form.Tick(8010, 0, false);
    EXPECT_EQ(g.StrictLowestStoreyEmbedment, 1);
    g.StrictLowestStoreyEmbedment = 0;
    form.Fill();
    EXPECT_EQ(form.FindControl("Check80(0)")->state.checked, 1);
    // Beyond ±9999 the factor is refused, not held at the limit.
    for (const auto& [typed, stored] :
         std::vector<std::pair<std::string, int16_t>>{{"１５０", 150}, {"99999", 150}}) {
        // Full-width digits are read as a number, giving 150. 99999 is then refused and the item
        // still holds that 150.
        form.Type(8020, -1, typed);
        EXPECT_EQ(g.WallStiffnessFactor, stored) << typed;
        EXPECT_EQ(form.State(8020, -1).wrong, typed == "99999") << typed;
    }
    form.Type(8020, -1, "120");
    // A diagonal-wall value the options cannot show becomes 0.
    g.DiagonalWallOption = 7;
    form.Fill();
    EXPECT_EQ(g.DiagonalWallOption, 0);
    EXPECT_EQ(form.FindControl("NanameOption(0)")->state.checked, 1);
    form.Tick(8081, 1, true);
    EXPECT_EQ(g.DiagonalWallOption, 1);
    form.Tick(8070, 3, true);
    EXPECT_EQ(g.BeamJointPullOut, 1);
    EXPECT_TRUE(form.FindControl("Check81(0)")->hidden);
    EXPECT_TRUE(form.FindControl("Check81(2)")->hidden);
}

TEST_F(PolicyFormTest, Grades) {
    form.Choose(9020, 0, 2);
    EXPECT_EQ(g.SeismicGrade, 3);
    EXPECT_EQ(form.FindControl("Combo24(0)")->choices.back(), "等級３");
    g.WindGrade = 3;
    g.AnchorBoltDiameter = 20;
    // Raised before the fill so that the loop below finds reference 7 hidden even with its flag
    // set.
    g.ReferenceFlags[7] = 1;
    form.Fill();
    // The box shows its first entry for grade 3, yet the item keeps 3 because a fill is not a
    // choice.
    EXPECT_EQ(form.FindControl("Combo24(1)")->state.listIndex, 0);
    EXPECT_EQ(g.WindGrade, 3);
    EXPECT_EQ(form.FindControl("Ddi_Combo2")->state.listIndex, 1);
    form.Choose(9035, -1, 0);
    EXPECT_EQ(g.AnchorBoltDiameter, 12);
    // The seventh reference and the empty ones are never offered.
    const auto& references = core::choiceLists().DesignReferences;
    for (int i = 0; i <= 13; ++i)
        EXPECT_EQ(form.Find(8060, i)->hidden,
                  i == 7 || references[static_cast<std::size_t>(i)].empty())
            << i;
    form.Tick(8060, 3, true);
    EXPECT_EQ(g.ReferenceFlags[3], 1);
    form.Type(8061, 0, "line 1\r\nline 2");
    EXPECT_EQ(g.ReferenceBookTexts[0], "line 1\r\nline 2");
    // The hidden diameter box refuses a value beyond 16 bits.
    const int16_t diameter = g.AnchorBoltDiameter;
    form.Type(9040, 1, "99999");
    EXPECT_EQ(g.AnchorBoltDiameter, diameter);
    EXPECT_TRUE(form.State(9040, 1).wrong);
    form.Type(9040, 1, "16");
    EXPECT_EQ(g.AnchorBoltDiameter, 16);
    form.Type(9040, 0, "120");
    EXPECT_EQ(g.SillThickness, 120);
    form.Choose(9030, -1, 0);
    EXPECT_EQ(g.SillSpeciesGroup, 1);
}

// Strengths are stored as a thousand times the typed value and depths as ten times. Tie-down box 0
// is element 1 and box 9 element 10, while splice box 4 is element 4.
TEST_F(PolicyFormTest, Hardware) {
    form.Type(10030, 0, "12.5");
    EXPECT_FLOAT_EQ(g.TieDownHardwareKinds[1].Tension, 12500);
    form.Fill();
    EXPECT_EQ(Shown("KnT_Text(0)"), "12.5");
    // The twelve joint boxes form two groups of six. Box i goes to row i % 6 + 1 of group i / 6: 7
    // gives [2][1], 11 gives [6][1] and 2 gives [3][0].
    form.Type(10090, 7, "3.2");
    EXPECT_FLOAT_EQ(g.JointHardwareTable[2][1].Shear, 3200);
    form.Type(10080, 0, "4");
    EXPECT_FLOAT_EQ(g.JointHardwareTable[1][0].Tension, 4000);
    form.Type(10070, 2, "HD\r\n-10");
    EXPECT_EQ(g.JointHardwareTable[3][0].Name, "HD-10");
    form.Type(10095, 0, "10.25");
    // Ten times 10.25 is 102.5 and the item keeps 102, so the fill below shows 10.2 instead of the
    // typed text.
    EXPECT_EQ(g.JointHardwareTable[1][0].MinDepth, 102);
    const int16_t depth = g.JointHardwareTable[6][1].MaxDepth;
    form.Type(10096, 11, "1e9");
    EXPECT_EQ(g.JointHardwareTable[6][1].MaxDepth, depth) << "refused, not held at 999.9 cm";
    EXPECT_TRUE(form.State(10096, 11).wrong);
    form.Type(10096, 11, "999.9");
    EXPECT_EQ(g.JointHardwareTable[6][1].MaxDepth, 9999);
    form.Type(10050, 4, "E金物");
    EXPECT_EQ(g.SpliceHardwareTable[4].Name, "E金物");
    form.Type(10060, 4, "7.5");
    EXPECT_FLOAT_EQ(g.SpliceHardwareTable[4].Tension, 7500);
    form.Type(10020, 9, "HD-25");
    EXPECT_EQ(g.TieDownHardwareKinds[10].Name, "HD-25");
    form.Tick(10010, 1, false);
    EXPECT_EQ(g.ShowHardwareInUpliftTable, 0);
    form.Fill();
    EXPECT_EQ(Shown("HariMin_Text(0)"), "10.2");
    EXPECT_EQ(form.FindControl("KutS_Text(7)")->label, "柱梁 い");
    EXPECT_EQ(form.FindControl("Kun_Text(5)")->label, "梁梁 ６");
}

}  // namespace
