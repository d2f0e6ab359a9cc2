#include "core/sorting.h"

#include <array>
#include <utility>

#include "core/plan.h"

namespace core {

namespace {

// Direction class and sort keys of a line member from its two ends.
std::array<int, 4> LineMemberKeys(int startX, int startY, int endX, int endY) {
    if (startY == endY) return {0, startY, startX, 0};
    if (startX == endX) return {1, startX, startY, 0};
    return {2, startX, startY, endY};
}

std::array<int, 4> Keys(const BeamRecord& b) {
    return LineMemberKeys(b.StartX, b.StartY, b.EndX, b.EndY);
}
std::array<int, 4> Keys(const CheckBeamRecord& b) {
    return LineMemberKeys(b.StartX, b.StartY, b.EndX, b.EndY);
}
std::array<int, 4> Keys(const BearingWallRecord& w) {
    return LineMemberKeys(w.X1, w.Y1, w.X2, w.Y2);
}
std::array<int, 2> Keys(const ColumnRecord& c) {
    return {c.X, c.Y};
}

bool BeamBefore(const BeamRecord& a, const BeamRecord& b) {
    return Keys(a) < Keys(b);
}

bool CheckBeamBefore(const CheckBeamRecord& a, const CheckBeamRecord& b) {
    if (a.Level != b.Level) return a.Level > b.Level;
    return Keys(a) < Keys(b);
}

template <class Table>
void SwapEntries(Table& table, long a, long b) {
    if (a != b) std::swap(table[a], table[b]);
}

// Quicksort with the middle entry as pivot, as the tables have always been sorted; whole
// records are swapped.
template <class Table, class Before>
void QuickSort(Table& table, long lo, long hi, Before before) {
    while (lo < hi) {
        SwapEntries(table, lo, (lo + hi) / 2);
        long last = lo;
        for (long i = lo + 1; i <= hi; ++i) {
            if (before(table[i], table[lo])) {
                ++last;
                SwapEntries(table, last, i);
            }
        }
        SwapEntries(table, lo, last);
        // Recurse into the smaller side and loop on the larger one, so the depth stays
        // logarithmic; the order of the result is the same as sorting lo..last-1 first.
        if (last - lo < hi - last) {
            QuickSort(table, lo, last - 1, before);
            lo = last + 1;
        } else {
            QuickSort(table, last + 1, hi, before);
            hi = last - 1;
        }
    }
}

// Shell sort over entries 0..n-1; inOrder(a, b) tells whether a may stay before b.
template <class Table, class InOrder>
void ShellSort(Table& table, int n, InOrder inOrder) {
    for (int h : ShellSortGaps(n)) {
        for (int i = h; i <= n - 1; ++i) {
            for (int j = i; j >= h && !inOrder(table[j - h], table[j]); j -= h)
                SwapEntries(table, j - h, j);
        }
    }
}

}  // namespace

std::vector<int> ShellSortGaps(int n) {
    int h = 1;
    while (h < n / 9) h = 3 * h + 1;
    std::vector<int> gaps;
    for (; h > 0; h /= 3) gaps.push_back(h);
    return gaps;
}

int16_t CompareBeams(int16_t level, int16_t a, int16_t b) {
    auto& table = plan().BeamTable[level];
    return BeamBefore(table[a], table[b]) ? -1 : 0;
}

int16_t CompareCheckBeams(int16_t a, int16_t b) {
    auto& list = plan().CheckBeamList;
    return CheckBeamBefore(list[a], list[b]) ? -1 : 0;
}

void SortLevelBeams(int16_t level, int16_t first, int16_t last) {
    QuickSort(plan().BeamTable[level], first, last, BeamBefore);
}

void SortCheckBeamList(int16_t first, int16_t last) {
    SortCheckBeamList(plan(), first, last);
}

void SortCheckBeamList(Plan& plan, int16_t first, int16_t last) {
    QuickSort(plan.CheckBeamList, first, last, CheckBeamBefore);
}

void SortLevelColumns(int16_t level) {
    auto& plan = core::plan();
    // Equal columns stay where they are.
    ShellSort(plan.ColumnTable[level], plan.ColumnCount[level],
              [](const ColumnRecord& a, const ColumnRecord& b) { return Keys(a) <= Keys(b); });
    const int lowest = plan.LowestStorey;
    for (int i = 0; i < plan.ColumnCount[lowest]; ++i) plan.ColumnTable[lowest][i].Through = 0;
}

void SortStoreyBearingWalls(int16_t storey) {
    auto& plan = core::plan();
    // Equal bearing walls are swapped: only strictly smaller keys stay in front.
    ShellSort(
        plan.BearingWallTable[storey], plan.BearingWallCount[storey - 1],
        [](const BearingWallRecord& a, const BearingWallRecord& b) { return Keys(a) < Keys(b); });
}

void SortAllMemberTables() {
    auto& plan = core::plan();
    for (int16_t level = kFirstLevel; level <= kLastLevel; ++level) {
        SortLevelColumns(level);
        SortLevelBeams(level, 0, static_cast<int16_t>(plan.BeamCount[level] - 1));
    }
    for (int16_t storey = kFirstStorey; storey <= kLastStorey; ++storey)
        SortStoreyBearingWalls(storey);
    SortCheckBeamList(0, static_cast<int16_t>(plan.CheckBeamCount - 1));
}

}  // namespace core
