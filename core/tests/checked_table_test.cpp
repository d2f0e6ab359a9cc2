// The tables keep their elements in pages allocated on the first write; what they show must be
// what a table of every element would show.
#include "core/checked_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(PagedTables, ReadAsDimensionedFilledAndWrittenAcrossPageBounds) {
    core::Table<int32_t, 3> t;
    EXPECT_TRUE(t.Empty());
    t.Dimension(8, 728, 728);
    const auto& view = t;
    EXPECT_EQ(view(8, 728, 728), 0);
    t(3, 4, 5) = 7;
    t(8, 728, 728) = 9;
    EXPECT_EQ(view(3, 4, 5), 7);
    EXPECT_EQ(view(3, 4, 6), 0);
    t.Fill(-1);  // written pages and the never-written rest alike
    EXPECT_EQ(view(3, 4, 5), -1);
    EXPECT_EQ(view(0, 0, 0), -1);
    EXPECT_EQ(t(1, 700, 3), -1);
    t.Dimension(8, 728, 728);  // a fresh dimensioning keeps nothing
    EXPECT_EQ(view(3, 4, 5), 0);
    EXPECT_EQ(view(8, 728, 728), 0);
    t.Dimension(1, 2, 3);
    EXPECT_EQ(t.Extent(2), 4u);
    EXPECT_THROW(t(2, 0, 0), core::RunError);
    EXPECT_THROW(t(0, 0, -1), core::RunError);
}

TEST(PagedTables, StringTablesAndListsKeepReferencesWhileOtherPagesAreWritten) {
    core::Table<std::string, 2> names;
    names.Dimension(1, 5000);
    std::string& first = names(0, 1);
    first = "X1";
    for (int k = 2; k <= 5000; ++k) names(1, k) = "Y" + std::to_string(k);
    EXPECT_EQ(&first, &names(0, 1));
    EXPECT_EQ(names(0, 1), "X1");
    EXPECT_EQ(names(1, 4999), "Y4999");

    core::List<std::string> list;
    list.Dimension(10);
    std::string& kept = list[2];
    kept = "kept";
    list.Redimension(4000);
    list[3999] = "far";
    EXPECT_EQ(&kept, &list[2]);
    EXPECT_EQ(list[2], "kept");
}

TEST(PagedTables, ListsGrowKeepingEntriesAndShrinkForgettingThem) {
    core::List<int> list;
    list.Dimension(600);
    EXPECT_EQ(list.UpperBound(), 600);
    for (int k = 0; k <= 600; ++k) list[k] = 600 - k;
    list.Redimension(1000);
    EXPECT_EQ(list[0], 600);
    EXPECT_EQ(list[1000], 0);
    list.Redimension(3);  // entries past the new end are gone: growing again shows them clear
    list.Redimension(600);
    EXPECT_EQ(list[3], 597);
    EXPECT_EQ(list[4], 0);
    EXPECT_EQ(list[599], 0);
    EXPECT_THROW(list[601], core::RunError);
    list.Dimension(600);
    EXPECT_EQ(list[0], 0);
}

TEST(PagedTables, ListsIterateSortAndCopyLikeArrays) {
    core::List<int> list;
    list.Dimension(999);
    for (int k = 0; k <= 999; ++k) list[k] = (k * 7919) % 1000;
    std::sort(list.begin(), list.end());
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[999], 999);
    const std::vector<int> firstTen(list.begin(), list.begin() + 10);
    EXPECT_EQ(firstTen.back(), 9);

    core::List<int> copy = list;
    copy[0] = 1000;
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(copy[999], 999);
    const core::List<int>& view = copy;
    EXPECT_EQ(std::count(view.begin(), view.end(), 1000), 1);
}

}  // namespace
