// The tables keep their elements in pages allocated on the first write; what they show must be
// what a table of every element would show.
#include "core/checked_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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

TEST(PagedTables, ChangingEveryElementReachesTheNeverWrittenOnesAndGrowingStaysClear) {
    core::Table<int32_t, 3> t;
    t.Dimension(8, 181, 181);
    t(2, 3, 4) = 5;
    t.ForEach([](int32_t& v) { v = v * 10 - 1; });
    const auto& view = t;
    EXPECT_EQ(view(2, 3, 4), 49);
    EXPECT_EQ(view(8, 181, 181), -1);  // never written: the changed fill value
    EXPECT_EQ(t(7, 100, 100), -1);
    t.Dimension(8, 181, 181);
    EXPECT_EQ(view(8, 181, 181), 0);

    core::List<std::string> list;
    list.Dimension(1000);
    list[1] = "a";
    list.ForEach([](std::string& s) { s += "x"; });
    EXPECT_EQ(list[1], "ax");
    EXPECT_EQ(list[999], "x");
    const auto& listView = list;
    EXPECT_EQ(listView[500], "x");
    list.Redimension(5000);         // entries kept, the new ones value-initialised as a list grows
    EXPECT_EQ(listView[500], "x");  // on a page never written
    EXPECT_EQ(list[999], "x");
    EXPECT_EQ(list[1000], "x");
    EXPECT_EQ(list[1001], "");
    EXPECT_EQ(list[4999], "");
    list.Redimension(10);  // entries 0..10 kept
    list.Redimension(20);
    EXPECT_EQ(list[11], "");
    EXPECT_EQ(list[10], "x");
}

// Every element after the paged changes equals what a walk over every element gives.
TEST(PagedTables, ChangesThroughTheUsedPagesMatchAWalkOverEveryElement) {
    struct Cell {
        int16_t code = 0;
        float strength = 0;
    };
    const auto clear = [](Cell& c) {
        c.code = 0;
        c.strength = -1;
    };
    const auto same = [](const Cell& a, const Cell& b) {
        return a.code == b.code && a.strength == b.strength;
    };
    const auto renumber = [](Cell& c) {
        c.code = static_cast<int16_t>(c.code == 0 ? 0 : c.code + 100);
    };
    core::Table<Cell, 3> paged;
    std::vector<Cell> whole(9 * 182 * 182);
    const auto at = [](long l, long i, long j) {
        return static_cast<std::size_t>((l * 182 + i) * 182 + j);
    };
    paged.Dimension(8, 181, 181);
    const auto write = [&](long l, long i, long j, int16_t code) {
        paged(l, i, j).code = code;
        whole[at(l, i, j)].code = code;
    };
    write(0, 0, 0, 5);
    write(2, 181, 181, 7);
    write(3, 90, 45, 9);
    write(8, 181, 181, 11);
    const auto compare = [&](const char* step) {
        const auto& view = paged;
        for (long l = 0; l <= 8; ++l)
            for (long i = 0; i <= 181; ++i)
                for (long j = 0; j <= 181; ++j) {
                    const Cell& a = view(l, i, j);
                    const Cell& b = whole[at(l, i, j)];
                    ASSERT_TRUE(a.code == b.code && a.strength == b.strength)
                        << step << " at " << l << "," << i << "," << j;
                }
    };
    // The fill value changes: the level's pages never written take the cleared value as their
    // own, the ones it shares with the levels beside it and the written ones are changed cell
    // by cell.
    paged.ForEachWithFirst(3, clear, same);
    for (long i = 0; i <= 181; ++i)
        for (long j = 0; j <= 181; ++j) clear(whole[at(3, i, j)]);
    compare("one level on a clear table");
    // A write on such a page starts from the page's value, not the table's.
    write(3, 100, 7, 12);
    compare("a cell written on a page with a value of its own");
    // The stored walk of a level shows every cell that does not read as the table's value.
    {
        std::vector<Cell> level(182 * 182, paged.Blank());
        std::as_const(paged).VisitStoredWithFirst(
            3, [&](std::size_t k, const Cell& c) { level[k] = c; });
        for (std::size_t k = 0; k < level.size(); ++k)
            ASSERT_TRUE(level[k].code == whole[at(3, 0, 0) + k].code &&
                        level[k].strength == whole[at(3, 0, 0) + k].strength)
                << "stored walk at " << k;
        // Passing over the cleared value: what is left out reads as the table's value or as
        // the cleared one, what is shown is the cell.
        std::vector<bool> shown(level.size(), false);
        std::as_const(paged).VisitStoredWithFirst(
            3,
            [&](std::size_t k, const Cell& c) {
                shown[k] = true;
                ASSERT_TRUE(c.code == whole[at(3, 0, 0) + k].code &&
                            c.strength == whole[at(3, 0, 0) + k].strength)
                    << k;
            },
            [](const Cell& c) { return c.code == 0 && c.strength == -1; });
        for (std::size_t k = 0; k < level.size(); ++k) {
            const Cell& w = whole[at(3, 0, 0) + k];
            if (!shown[k]) {
                ASSERT_TRUE((w.code == 0 && w.strength == -1) ||
                            (w.code == paged.Blank().code && w.strength == paged.Blank().strength))
                    << "passed over at " << k;
            }
        }
        EXPECT_TRUE(shown[100 * 182 + 7]);  // the written cell is not passed over
    }
    // A copy reads the same.
    {
        const core::Table<Cell, 3> copy = paged;
        for (long i = 0; i <= 181; ++i)
            for (long j = 0; j <= 181; ++j)
                ASSERT_EQ(copy(3, i, j).strength, whole[at(3, i, j)].strength)
                    << "copy at " << i << "," << j;
    }
    paged.ForEach(clear);
    for (auto& c : whole) clear(c);
    compare("every element");
    write(4, 1, 2, 3);
    write(6, 100, 100, 4);
    paged.ForEach(renumber);
    for (auto& c : whole) renumber(c);
    compare("renumbered");
    // Now the fill value is already clear: the never written pages stay as they read.
    paged.ForEachWithFirst(6, clear, same);
    for (long i = 0; i <= 181; ++i)
        for (long j = 0; j <= 181; ++j) clear(whole[at(6, i, j)]);
    compare("one level on a cleared table");
    EXPECT_THROW(paged.ForEachWithFirst(9, clear, same), core::RunError);

    // Writing one level whole by position: every cell of it in row-major order, pages never
    // written included, the other levels untouched.
    std::size_t next = 0;
    paged.WriteEachWithFirst(5, [&](std::size_t k, Cell& c) {
        EXPECT_EQ(k, next++);
        c.code = static_cast<int16_t>(k % 30000);
    });
    EXPECT_EQ(next, std::size_t{182 * 182});
    for (long i = 0; i <= 181; ++i)
        for (long j = 0; j <= 181; ++j)
            whole[at(5, i, j)].code = static_cast<int16_t>((i * 182 + j) % 30000);
    compare("one level written by position");
    EXPECT_THROW(paged.WriteEachWithFirst(-1, [](std::size_t, Cell&) {}), core::RunError);
}

// A store cut to a size inside a page holding a value of its own, then grown again: the
// elements past the cut read as the store's fill value, the ones kept as before.
TEST(PagedTables, CuttingThroughAPageWithItsOwnValueShowsTheGrownElementsAsNew) {
    using Store = core::PagedStore<int32_t>;
    Store store;
    store.Assign(4 * Store::kPage);
    store.ForEachIn(
        0, 3 * Store::kPage, [](int32_t& v) { v = -1; },
        [](int32_t a, int32_t b) { return a == b; });
    EXPECT_EQ(std::as_const(store)[2 * Store::kPage + 1], -1);
    EXPECT_EQ(std::as_const(store)[3 * Store::kPage], 0);
    store.Resize(Store::kPage + 5);
    store.Resize(4 * Store::kPage);
    for (std::size_t i = 0; i < 4 * Store::kPage; ++i)
        ASSERT_EQ(std::as_const(store)[i], i < Store::kPage + 5 ? -1 : 0) << i;
}

}  // namespace
