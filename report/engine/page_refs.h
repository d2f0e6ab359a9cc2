#pragma once
// Page references of a printed report: the page on which each summary-sheet keyword (1..35)
// and each contents entry (36..74) begins, and the last page of the keywords that end. A
// writer registers a key as it starts (or ends) the part; the line engine stamps the page of
// the next printed line on every key waiting for its first page, and at each page end (page
// numbering 2) the page on every key waiting for its last. Only printer runs register.
#include <array>
#include <cstdint>
#include <vector>

namespace report::engine {

constexpr int kPageRefEntries = 75;
// Keys of the contents entries.
constexpr int16_t kFirstContentsKey = 36;
constexpr int16_t kLastContentsKey = 74;

struct PageReferences {
    PageReferences() {
        SummaryPageRefs.fill(-1);
        SummaryLastPages.fill(-1);
    }
    std::array<int16_t, kPageRefEntries> SummaryPageRefs;   // first pages, -1 none yet
    std::array<int16_t, kPageRefEntries> SummaryLastPages;  // last pages, -1 none yet
    std::vector<int16_t> WaitingFirst, WaitingLast;
};

PageReferences& pageReferences();
// Every page -1 and nothing waiting: the start of a printed run.
void ClearPageReferences();
// Printer mode only; a key outside 1..74 is ignored.
void RegisterSummaryItemFirst(int16_t key);
void RegisterSummaryItemLast(int16_t key);
// A key that has its first page keeps it.
void StampFirstPages(int16_t page);
void StampLastPages(int16_t page);

}  // namespace report::engine
