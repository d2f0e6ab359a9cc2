#pragma once
// Page references of a printed report: the page on which each summary-sheet keyword (1..35)
// and each contents entry (36..74) begins, and the last page of the keywords that end. A
// writer registers a key as it starts (or ends) the part; the line engine stamps the page of
// the next printed line on every key waiting for its first page, and at each page end (page
// numbering 2) the page on every key waiting for its last. Only printer runs register.
//
// After a printer run with running page numbers the calculation output file's ":PAGEREF"
// blocks (written empty with the summary sheet) are replaced by the 35 keyword tags with
// their first and last pages.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace report::engine {

constexpr int kPageRefEntries = 75;
// Keys of the summary-sheet keywords and of the contents entries.
constexpr int16_t kSummaryKeywordCount = 35;
constexpr int16_t kFirstContentsKey = 36;
constexpr int16_t kLastContentsKey = 74;

struct PageReferences {
    PageReferences() {
        SummaryPageRefs.fill(-1);
        SummaryLastPageRefs.fill(-1);
    }
    std::array<std::string, kPageRefEntries> SummaryKeywords;  // tags of keys 1..35
    std::array<int16_t, kPageRefEntries> SummaryPageRefs;      // first pages, -1 none yet
    std::array<int16_t, kPageRefEntries> SummaryLastPageRefs;  // last pages, -1 none yet
    // Keys waiting for a stamp; each key is held once.
    std::vector<int16_t> PendingFirstItems, PendingLastItems;
};

PageReferences& pageReferences();
// Every page -1, no tags and nothing waiting: the program's start.
void ClearPageReferences();
// The start of a printed run: the keyword tags, every page -1, nothing waiting, and the keys
// that stand on the summary sheet itself (1, 2, 3 and 10) at page 0.
void InitSummaryKeywords();
// Printer mode only; a key outside 1..74 is ignored, a key already waiting is not added again.
void RegisterSummaryItemFirst(int16_t key);
void RegisterSummaryItemLast(int16_t key);
// A key that has its first page keeps it; a later last page replaces an earlier one.
void StampFirstPages(int16_t page);
void StampLastPages(int16_t page);

// The text of `fileText` (CP932 bytes, CR LF lines) with every page-reference block of its
// result part replaced: a line ":PAGEREF" (blanks around it allowed) after the line "::",
// followed by a line holding a count n and n further lines, becomes ":PAGEREF", " 35 " and one
// line per keyword: a blank, the tag, the first and the last page as integer fields. A
// ":PAGEREF" that is not such a block is copied as it stands.
std::string ReplacePageReferenceBlocks(const std::string& fileText);
// Rewrites the calculation output file at `path` (where the calculation wrote it) with the
// page references. The file is replaced only once the new text is complete; when it cannot be
// read or written it stays as it was and an error line goes to the message log. Nothing
// happens for an empty path or when the file does not exist.
void RewritePageReferences(const std::string& path);

}  // namespace report::engine
