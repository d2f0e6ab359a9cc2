// The allowable-stress dialog without a display.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "datafile/tests/file_test_util.h"
#include "ui/general/allowable_stress.h"

namespace {

using uigeneral::AllowableStressForm;

// Checks a table-editing form against the timber tables in core::general(). A test prepares the
// tables, builds the form, reads or edits cells by row and column, and then looks at what Accept
// wrote or refused to write. The form holds its edits to itself until Accept, so the tests can
// compare the model before and after. The model is reset for each test, and the form is built
// after the test's own values are in place.
class AllowableStressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        filetest::InstallHeadless();
        filetest::ResetModel();
        core::app().DataModified = 0;
    }
    core::GeneralItems& g = core::general();
};

TEST_F(AllowableStressTest, CellsShowTheTableInTheirFormats) {
    auto& kind = g.TimberStrengthTable[1];
    // Strengths are kept at 100 times the number shown: 2220 appears as "22.2" and 1000000 as
    // "10000".
    kind.Strengths = {2220, 1770, 2820, 240, 900, 1000000, 0, 0, 0};
    // Depth limits are whole millimetres shown in centimetres, so 105 reads "10.5" and 240 reads
    // "24".
    kind.DepthLimits = {105, 240};
    auto& glulam = g.TimberStrengthTable[6];
    // Storage order is not column order. Entry 6 (2160) is shown in column 4, entry 7 (240) in
    // column 6 and entry 8 (950000) in column 9, while entry 3 appears in column 5.
    glulam.Strengths = {2200, 2020, 3000, 300, 600, 1050000, 2160, 240, 950000};
    AllowableStressForm form;
    EXPECT_EQ(form.Cell(1, 1), "22.2");
    EXPECT_EQ(form.Cell(1, 3), "28.2");
    EXPECT_EQ(form.Cell(1, 5), "2.4");
    EXPECT_EQ(form.Cell(1, 4), "");  // width-direction values of 0 show empty
    EXPECT_EQ(form.Cell(1, 6), "");
    EXPECT_EQ(form.Cell(1, 9), "");
    EXPECT_EQ(form.Cell(1, 8), "10000");
    EXPECT_EQ(form.Cell(1, 10), "10.5");
    EXPECT_EQ(form.Cell(1, 11), "24");
    // Strengths in this column keep their one decimal even when it is zero, unlike the depth
    // limits, where 24 has none.
    EXPECT_EQ(form.Cell(6, 1), "22.0");
    EXPECT_EQ(form.Cell(6, 4), "21.6");
    EXPECT_EQ(form.Cell(6, 6), "2.4");
    EXPECT_EQ(form.Cell(6, 9), "9500");
    // Rows numbered in hexadecimal.
    EXPECT_EQ(AllowableStressForm::RowLabel(9), "9");
    EXPECT_EQ(AllowableStressForm::RowLabel(10), "A");
    EXPECT_EQ(AllowableStressForm::RowLabel(12), "C");
}

TEST_F(AllowableStressTest, AcceptWritesTheCellsBack) {
    AllowableStressForm form;
    // The line break at the end must not reach the stored name or the label built from it.
    form.SetCell(2, 0, "桧\r\n");
    form.SetCell(2, 1, "20.7");
    // An empty cell is stored as 0, the reverse of how a 0 is shown in this column.
    form.SetCell(2, 4, "");
    form.SetCell(2, 8, "9000");
    // 10.25 cm is 102.5 mm and goes down to 102, while 10.75 cm is 107.5 mm and goes up to 108.
    // Plain rounding of halves upwards would give 103 for the first.
    form.SetCell(2, 10, "10.25");
    form.SetCell(2, 11, "10.75");
    form.SetClass(2, 2);
    EXPECT_TRUE(form.Accept());
    const auto& kind = g.TimberStrengthTable[2];
    EXPECT_EQ(kind.Name, "桧");
    EXPECT_FLOAT_EQ(kind.Strengths[0], 2070);
    EXPECT_EQ(kind.Strengths[6], 0);
    EXPECT_FLOAT_EQ(kind.Strengths[5], 900000);
    EXPECT_EQ(kind.DepthLimits[0], 102);  // halves go to the even millimetre
    EXPECT_EQ(kind.DepthLimits[1], 108);
    EXPECT_EQ(g.TimberMaterialClass[2], 2);
    EXPECT_EQ(g.TimberKindLabels[2], "2=桧");
    EXPECT_EQ(core::app().DataModified, -1);
}

// A cell that is no number, or a depth limit 16 bits of millimetres cannot hold, keeps the
// whole table as it was: the box, and that cell becomes the current one.
TEST_F(AllowableStressTest, AcceptRefusesWhatACellCannotHold) {
    for (const auto& [column, text] :
         std::vector<std::pair<int, std::string>>{{3, "1O.5"}, {10, "9e99"}, {11, "2,5"}}) {
        SCOPED_TRACE(text);
        const core::GeneralItems before = g;
        AllowableStressForm form;
        // A valid edit in another row: if Accept wrote cells as it checked them, this name would
        // reach the model and the comparison below would fail.
        form.SetCell(2, 0, "桧");
        form.SetCell(4, column, text);
        platform::headless()->Clear();
        EXPECT_FALSE(form.Accept());
        EXPECT_TRUE(g == before);
        EXPECT_EQ(core::app().DataModified, 0);
        EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{"入力値が不正です。"});
        EXPECT_EQ(form.CurrentRow(), 4);
        // SetCell counts columns from 0, the name being column 0, whereas the current column
        // counts from 1.
        EXPECT_EQ(form.CurrentColumn(), column + 1);
    }
    AllowableStressForm form;
    // 3276.7 cm is 32767 mm, the largest value a signed 16-bit limit can hold.
    form.SetCell(4, 10, "3276.7");
    EXPECT_TRUE(form.Accept());
    EXPECT_EQ(g.TimberStrengthTable[4].DepthLimits[0], 32767);
}

TEST_F(AllowableStressTest, NoCellTakesMoreThanTenCharacters) {
    AllowableStressForm form;
    // Twelve characters are offered and ten are kept. The limit counts characters and not bytes,
    // since each of these takes three bytes in UTF-8.
    form.SetCell(1, 0, "一二三四五六七八九十十一");
    EXPECT_EQ(form.Cell(1, 0), "一二三四五六七八九十");
}

TEST_F(AllowableStressTest, DefaultsKeepTheDepthsAndCancelKeepsAll) {
    g.TimberStrengthTable[1].DepthLimits = {120, 300};
    g.TimberStrengthTable[9].Name = "own";
    g.TimberStrengthTable[9].Strengths[0] = 1234;
    g.TimberMaterialClass[9] = 1;
    g.TimberKindLabels[9] = "9=own";
    const core::GeneralItems before = g;
    {
        AllowableStressForm cancelled;
        cancelled.SetCell(1, 0, "x");
        // Defaults fills the form's cells only, so destroying the form drops them along with the
        // typed name.
        cancelled.Defaults();
        // Leaving without Accept: nothing changed.
    }
    EXPECT_TRUE(g == before);
    EXPECT_EQ(core::app().DataModified, 0);

    AllowableStressForm form;
    form.Defaults();
    EXPECT_EQ(form.Cell(1, 10), "12");
    EXPECT_EQ(form.Cell(1, 11), "30");
    form.Accept();
    const auto& c = core::choiceLists();
    for (int k = 1; k <= 12; ++k) {
        SCOPED_TRACE(k);
        const auto& kind = g.TimberStrengthTable[static_cast<std::size_t>(k)];
        EXPECT_EQ(kind.Name, c.DefaultTimberNames[static_cast<std::size_t>(k)]);
        // The default strengths lie column after column, twelve rows to each: for row 5 and entry
        // 2 the index is 2 * 12 + 5 - 1 = 28. Names and classes are indexed by the row number
        // itself.
        for (std::size_t col = 0; col < 9; ++col)
            EXPECT_FLOAT_EQ(kind.Strengths[col],
                            c.DefaultTimberStrengths[col * 12 + static_cast<std::size_t>(k) - 1]);
        EXPECT_EQ(g.TimberMaterialClass[static_cast<std::size_t>(k)],
                  c.DefaultDepthFactorList[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(g.TimberStrengthTable[1].DepthLimits, (std::array<int16_t, 2>{120, 300}));
    EXPECT_EQ(g.TimberStrengthTable[9].Name, "");
    EXPECT_EQ(g.TimberMaterialClass[9], 0);
    EXPECT_EQ(g.TimberStrengthTable[5].Name, "E95-F315");
    EXPECT_EQ(g.TimberMaterialClass[5], 2);
    EXPECT_EQ(g.TimberMaterialClass[6], 1);
}

TEST_F(AllowableStressTest, TabWalksTheCellsAndWrapsToTheNeighbours) {
    using Focus = AllowableStressForm::Focus;
    AllowableStressForm form;
    form.EnterFromStart();
    EXPECT_EQ(form.CurrentRow(), 1);
    EXPECT_EQ(form.CurrentColumn(), 1);
    // Going back from the first cell leaves the table, as there is no earlier cell.
    EXPECT_EQ(form.BackTabFromEditor(), Focus::DefaultsButton);
    // From the last column Tab moves to the first column of the next row, and going back returns
    // to where it came from.
    form.SetCurrent(3, 12);
    EXPECT_EQ(form.TabFromEditor(), Focus::Editor);
    EXPECT_EQ(form.CurrentRow(), 4);
    EXPECT_EQ(form.CurrentColumn(), 1);
    EXPECT_EQ(form.BackTabFromEditor(), Focus::Editor);
    EXPECT_EQ(form.CurrentRow(), 3);
    EXPECT_EQ(form.CurrentColumn(), 12);
    form.EnterFromEnd();
    // Tab on the last cell leaves the table too, and the current cell stays at row 12, column 12.
    EXPECT_EQ(form.TabFromEditor(), Focus::FirstClass);
    EXPECT_EQ(form.CurrentRow(), 12);
    EXPECT_EQ(form.CurrentColumn(), 12);
}

}  // namespace
