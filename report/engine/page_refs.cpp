/*
 * Keeps, in one table shared by the whole program, the pages where report parts begin and end.
 * Registering only queues a key; the next stamp writes its page for each queued key and empties
 * that queue.
 */
#include "report/engine/page_refs.h"

#include "core/app_state.h"

namespace report::engine {

namespace {

bool IsPageKey(int16_t key) {
    // Slot 0 exists but is never filled, so keys index the arrays directly.
    return key >= 1 && key < kPageRefEntries;
}

}  // namespace

PageReferences& pageReferences() {
    static PageReferences refs;
    return refs;
}

void ClearPageReferences() {
    pageReferences() = PageReferences{};
}

void RegisterSummaryItemFirst(int16_t key) {
    if (core::app().PrintMode != 1 || !IsPageKey(key)) return;
    pageReferences().WaitingFirst.push_back(key);
}

void RegisterSummaryItemLast(int16_t key) {
    if (core::app().PrintMode != 1 || !IsPageKey(key)) return;
    pageReferences().WaitingLast.push_back(key);
}

void StampFirstPages(int16_t page) {
    PageReferences& r = pageReferences();
    for (int16_t key : r.WaitingFirst) {
        int16_t& slot = r.SummaryPageRefs[static_cast<size_t>(key)];
        // Stamped 4 and later 7, a key stays at 4.
        if (slot < 0) slot = page;
    }
    r.WaitingFirst.clear();
}

void StampLastPages(int16_t page) {
    PageReferences& r = pageReferences();
    for (int16_t key : r.WaitingLast) r.SummaryLastPages[static_cast<size_t>(key)] = page;
    r.WaitingLast.clear();
}

}  // namespace report::engine
