/*
 * Checks how a float becomes trimmed decimal text and how a reset of the summary defaults rewrites
 * the shared object returned by core::general(). The second test first dirties that object, so a
 * pass shows that the reset clears old contents and does not merely find them fresh.
 */
#include "core/summary_data.h"

#include <gtest/gtest.h>

#include "core/general_items.h"

namespace {

TEST(SummaryData, FormatRealTrimmed) {
    struct Case {
        float value;
        const char* expected;
    };
    // Very small and very large values must stay in plain decimal notation, and a whole number
    // keeps one decimal.
    const Case cases[] = {{2, "2.0"},
                          {0.25f, "0.25"},
                          {-1.5f, "-1.5"},
                          {0, "0.0"},
                          {0.1f, "0.1"},
                          {1e-5f, "0.00001"},
                          {1234567, "1234567.0"},
                          {1e8f, "100000000.0"},
                          {-0.0001f, "-0.0001"},
                          {20.7f, "20.7"}};
    for (const auto& c : cases) EXPECT_EQ(core::FormatRealTrimmed(c.value), c.expected) << c.value;
}

TEST(SummaryData, DefaultsLeaveOnlyTheHeadingRow) {
    core::GeneralItems& g = core::general();
    g.MaterialTable[3][2] = "x";
    g.MaterialTableUsed[3] = 1;
    g.FoundationText = "old";
    g.SummaryPresenceOptions = {2, 2, 2, 2, 2};
    core::InitSummaryDefaults();
    // Starts at 1 because row 0 holds the headings.
    for (int r = 1; r < 16; ++r)
        for (const auto& cell : g.MaterialTable[r]) EXPECT_EQ(cell, "");
    for (auto used : g.MaterialTableUsed) EXPECT_EQ(used, 0);
    EXPECT_EQ(g.MaterialTable[0][0], "材料");
    EXPECT_EQ(g.MaterialTable[0][5], "備考");
    EXPECT_EQ(g.FoundationText, "");
    EXPECT_EQ(g.SummaryPresenceOptions[2], 1);
    EXPECT_EQ(g.CalculationKind, 3);
    EXPECT_EQ(g.RebarKindsUsed[1], 1);
}

}  // namespace
