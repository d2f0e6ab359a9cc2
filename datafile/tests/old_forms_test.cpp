// Sections in the forms of early versions, which only the readers know.
#include <gtest/gtest.h>

#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/grid_lines.h"
#include "datafile/new_project.h"
#include "datafile/tests/section_test_util.h"

namespace {

// A choice above 0 picks an entry of the build-up list, counted from 1; a choice of 0 takes the
// number from the value lines instead. Roof choice 2 therefore gives RoofBuildUps[1], and floor 3
// with choice 0 gives "700". Choices list outer walls before inner ones, while values list inner
// walls first.
TEST(OldForms, DeadLoadChoicesAndValuesBecomeTexts) {
    datafile::ResetGeneralDefaults();
    const std::string text =
        ":GENERAL4\r\n"
        " 2  0  1  2  0 \r\n"           // roof, ceiling, floors 1..3
        " 1  0  3  0  0  4 \r\n"        // outer walls 1..3, inner walls 1..3
        " 0  180.5  0  0  700 \r\n"     // roof, ceiling, floors 1..3
        " 300  300  0  0  450  0 \r\n"  // inner walls 1..3, outer walls 1..3
        "物置, 1000.4 \r\n倉庫, 49.5 \r\n";
    testutil::ReadSections(text, "Version 3.0");
    const auto& g = core::general();
    const auto& c = core::choiceLists();
    EXPECT_EQ(g.RoofDeadLoad.Text, c.RoofBuildUps[1]);
    // Rounding halves to even would give 180 here, so this value tells the two rules apart.
    EXPECT_EQ(g.CeilingDeadLoad.Text, "181");  // halves away from zero in the display format
    EXPECT_EQ(g.FloorDeadLoads[1].Text, c.GroundFloorBuildUps[0]);
    EXPECT_EQ(g.FloorDeadLoads[2].Text, c.FloorBuildUps[1]);
    EXPECT_EQ(g.FloorDeadLoads[3].Text, "700");
    EXPECT_EQ(g.OuterWallDeadLoads[1].Text, c.OuterWallBuildUps[0]);
    EXPECT_EQ(g.OuterWallDeadLoads[2].Text, "450");
    EXPECT_EQ(g.OuterWallDeadLoads[3].Text, c.OuterWallBuildUps[2]);
    EXPECT_EQ(g.InnerWallDeadLoads[1].Text, "300");
    EXPECT_EQ(g.InnerWallDeadLoads[3].Text, c.InnerWallBuildUps[3]);
    // The name and the rounded number are joined with " : "; 1000.4 loses its fraction.
    EXPECT_EQ(g.OtherDeadLoads[1].Text, "物置 : 1000");
    EXPECT_EQ(g.OtherDeadLoads[2].Text, "倉庫 : 50");
    EXPECT_EQ(g.OtherDeadLoads[3].Text, c.OtherLoadLines[2]);  // beyond the file: the default
}

// The same section header as above with another layout, told apart by the version. The line "6 7"
// holds one inner and one outer wall value, which must also reach the entries of higher index.
TEST(OldForms, DeadLoadsBeforeVersionTwoHoldOneValuePerWallKind) {
    datafile::ResetGeneralDefaults();
    testutil::ReadSections(
        ":GENERAL4\r\n 0 0 0 0 0 \r\n 0 0 \r\n 1 2 3 4 5 \r\n 6 7 \r\n 8 \r\n 9 \r\n",
        "Version 1.5");
    const auto& g = core::general();
    EXPECT_EQ(g.InnerWallDeadLoads[3].Text, "6");
    EXPECT_EQ(g.OuterWallDeadLoads[2].Text, "7");
    // This form stores bare numbers, so the reader supplies the names, with full-width digits
    // unlike those of the defaults.
    EXPECT_EQ(g.OtherDeadLoads[1].Text, "その他１ : 8");
    EXPECT_EQ(g.OtherDeadLoads[2].Text, "その他２ : 9");
}

TEST(OldForms, SpecialLoadTextFromTenBlocks) {
    datafile::ResetGeneralDefaults();
    std::string text = ":GENERAL6\r\n";
    // The 4 matches the length of the line after it, "b1" and two blanks. Taking i % 10 keeps the
    // tenth block, "b0", at that length. The blanks are gone from the text that is read.
    for (int i = 1; i <= 10; ++i) text += " 4 \r\nb" + std::to_string(i % 10) + "  \r\n";
    text += " 0  0 \r\n 12  1.5 \r\n";
    testutil::ReadSections(text, "Version 1.5");
    const auto& g = core::general();
    const std::string p = "\r\n     ";
    // The expected beginning is exactly 60 bytes long in UTF-8, so the cut on the right removes
    // nothing.
    EXPECT_EQ(g.SpecialLoadText.substr(0, 60),
              ("（１）木材\r\n  土台" + p + "b1\r\n\r\n  １階柱" + p + "b2\r\n").substr(0, 60));
    const std::string tail = "\r\n\r\n（２）鉄筋,ｺﾝｸﾘｰﾄ" + p + "b9\r\n" + p + "b0\r\n";
    // Guards the subtraction below: with a shorter text the unsigned size would wrap and substr
    // would throw.
    ASSERT_GT(g.SpecialLoadText.size(), tail.size());
    EXPECT_EQ(g.SpecialLoadText.substr(g.SpecialLoadText.size() - tail.size()), tail);
    EXPECT_EQ(g.StripFootingLength, 12.0f);
    EXPECT_EQ(g.FootingSafetyFactor, 1.5f);
    EXPECT_EQ(g.MatFoundationArea, 0.0f);
}

TEST(OldForms, GridLinesBeforeVersionTwoAreNamedByNumber) {
    datafile::ResetGeneralDefaults();
    testutil::ReadSections(":GENERAL2\r\n 2  1  0  0  0 \r\n 0 0 0 0 \r\n .455 \r\n",
                           "Version 1.5");
    const auto& g = core::general();
    EXPECT_EQ(core::plan().StoreyCount, 2);
    EXPECT_EQ(g.LowerStructureWeight, 0.0f);
    EXPECT_EQ(g.StoreyUses[0], 3);
    // The file gives the module in metres, the plan keeps hundredths of a millimetre: .455 becomes
    // 45500.
    EXPECT_EQ(core::plan().GridModule, 45500);
    EXPECT_FLOAT_EQ(g.ColumnCutOut, 0.455f);  // the whole module when it is 0.5 m or less
    EXPECT_EQ(datafile::GridNameTyped(0, 180), "X180");
    // The file lists no spacings, so lines take its module in place of the 91000 set by the reset.
    EXPECT_EQ(datafile::GridSpacing(1, 3), 45500);
}

}  // namespace
