/*
 * Checks fixed entries of the shared choice lists: sizes, first and last elements, and single
 * values at positions where a shifted or missing entry would show. The first two tests read the
 * lists without calling the fill function, so they must already be filled on access. The last one
 * refills them and expects the section names unchanged.
 */
#include "core/choice_lists.h"

#include <gtest/gtest.h>

namespace {

TEST(ChoiceLists, SectionNameList) {
    const auto& s = core::choiceLists().SectionNameList;
    // ASSERT stops the test here on a wrong size, since the fixed indices below, up to 70, could
    // otherwise read past the end.
    ASSERT_EQ(s.size(), 77u);
    EXPECT_EQ(s.front(), ":COMMENT");
    EXPECT_EQ(s.back(), ":TMLRUN");
    EXPECT_EQ(s[23], ":GENERAL23");
    EXPECT_EQ(s[24], ":GENERAL25");  // there is no section 24
    EXPECT_EQ(s[27], ":GAIYOU01060");
    EXPECT_EQ(s[35], ":ORYOKUDO");
    EXPECT_EQ(s[49], ":TSUKA0");
    EXPECT_EQ(s[54], ":HARI0");
    EXPECT_EQ(s[61], ":HARI13");
    EXPECT_EQ(s[69], ":NEDA_DIRECTION13");
    EXPECT_EQ(s[70], ":PNEDA");
}

TEST(ChoiceLists, BuildUpsAndTables) {
    const auto& c = core::choiceLists();
    EXPECT_EQ(c.RoofBuildUps.size(), 4u);
    EXPECT_EQ(c.CeilingBuildUps.size(), 4u);
    EXPECT_EQ(c.FloorBuildUps.size(), 6u);
    EXPECT_EQ(c.GroundFloorBuildUps.size(), 3u);
    EXPECT_EQ(c.InnerWallBuildUps.size(), 4u);
    EXPECT_EQ(c.OuterWallBuildUps.size(), 6u);
    ASSERT_EQ(c.OtherLoadLines.size(), 14u);
    EXPECT_EQ(c.OtherLoadLines[0], "その他1         : 0");
    EXPECT_EQ(c.OtherLoadLines[0].size(), c.OtherLoadLines[9].size());
    EXPECT_EQ(c.UseLiveLoads[0][4], 900);
    EXPECT_EQ(c.UseLiveLoads[1][4], 650);
    EXPECT_EQ(c.UseLiveLoads[2][4], 300);
    EXPECT_EQ(c.GradeNames[3], "３");
    EXPECT_EQ(c.GradeNames[10], "１０");
    EXPECT_EQ(c.NumberLabels[9], "９");
    EXPECT_EQ(c.NumberLabels[10], "10");
    EXPECT_EQ(c.LetterLabels[9], "Ｊ");
    EXPECT_EQ(c.LoadDirectionMarksParen[4], "(46)");
    // Flat tables are indexed as row * row length + column, so 8 * 12 + 5 is element 101.
    EXPECT_EQ(c.DefaultTimberStrengths[8 * 12 + 5], 950000.0f);  // kind 6, modulus (width)
    EXPECT_EQ(c.DefaultTimberStrengths[6 * 12 + 4], 0.0f);       // kind 5 has no width values
    EXPECT_EQ(c.DepthFactorLists[1].size(), 16u);
    EXPECT_EQ(c.DepthFactorLists[2].back().DepthCm, 32767);
    EXPECT_EQ(c.DefaultDeflectionLimits[2 * 3 + 1], 250.0f);  // medium-long term = long term
    EXPECT_EQ(c.DefaultDeflectionCm[3 * 3 + 2], 4.0f);        // snow = short term
    EXPECT_EQ(c.BraceKindFactors[2 * 5 + 4], 1.0f);
}

TEST(ChoiceLists, RefillingGivesTheSameTables) {
    // A copy, not a reference, so the refills cannot change what is compared. A fill that appended
    // without clearing would leave more than the 77 names.
    std::vector<std::string> before = core::choiceLists().SectionNameList;
    core::FillChoiceLists();
    core::FillChoiceLists();
    EXPECT_EQ(core::choiceLists().SectionNameList, before);
}

}  // namespace
