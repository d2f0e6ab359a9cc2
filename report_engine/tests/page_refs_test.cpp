/*
 * Exercises the page table of the report engine and the rewriting of ":PAGEREF" blocks in text and
 * in files. A key is first registered, which puts it on a waiting list, and a later stamp call
 * writes a page number for the waiting keys. The rewrite then turns the table into keyword lines,
 * so tests that stamp pages must do so before they build the expected block. Table and waiting
 * lists are shared engine state that the fixture sets up for each test. The last test stands apart
 * and checks the print-section flags without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "report_engine/page_refs.h"
#include "report_engine/print_section_flags.h"
#include "report_engine/run_services.h"
#include "report_engine/tests/engine_fixture.h"

namespace {

namespace eng = report::engine;

// The 35 keyword lines a rewritten block holds, with the pages of the current table.
std::string PageRefBlock() {
    // The second line is the count of the lines that follow, so a whole block is 37 lines: key,
    // count and 35 keyword lines, each ended by CR LF.
    std::string s = ":PAGEREF\r\n 35 \r\n";
    const auto& r = eng::pageReferences();
    for (size_t i = 1; i <= 35; ++i) {
        // A number has a blank or a minus sign in front and a blank behind, so 0 becomes " 0 " and
        // -1 becomes "-1 ". Two fields of 0 after MEISYOU therefore give " MEISYOU 0  0 " with two
        // blanks in the middle.
        auto field = [](int16_t v) { return (v >= 0 ? " " : "") + std::to_string(v) + " "; };
        s += " " + r.SummaryKeywords[i] + field(r.SummaryPageRefs[i]) +
             field(r.SummaryLastPageRefs[i]) + "\r\n";
    }
    return s;
}

// Cuts the text at CR LF only. A last piece without a line end is kept, while a text that ends in
// CR LF adds no empty line at its end, because pos then equals the size.
std::vector<std::string> PageRefLines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

class PageRefsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Registrations count only in printer mode, so the mode is set before a test body
        // registers anything.
        core::app().PrintMode = 1;
        eng::InitSummaryKeywords();
    }
};

TEST_F(PageRefsTest, KeywordsStartUnstampedExceptTheSheetsOwnItems) {
    const auto& r = eng::pageReferences();
    EXPECT_EQ(r.SummaryKeywords[1], "MEISYOU");
    EXPECT_EQ(r.SummaryKeywords[15], "BUZAIDANMEN");
    // Entries 15 and 16 share one keyword, so the index and not the keyword identifies an entry.
    EXPECT_EQ(r.SummaryKeywords[16], "BUZAIDANMEN");
    EXPECT_EQ(r.SummaryKeywords[35], "YANEFUKIZAI");
    for (int i = 1; i < eng::kPageRefEntries; ++i) {
        // These four entries start at page 0; the others start at -1, which means not stamped yet.
        const bool sheet = i == 1 || i == 2 || i == 3 || i == 10;
        EXPECT_EQ(r.SummaryPageRefs[i], sheet ? 0 : -1) << i;
        EXPECT_EQ(r.SummaryLastPageRefs[i], sheet ? 0 : -1) << i;
    }
    const std::vector<std::string> lines =
        PageRefLines(eng::ReplacePageReferenceBlocks("::\r\n:PAGEREF\r\n 0 \r\n"));
    // The 38 lines are "::", ":PAGEREF", the count and 35 entries. Entry i thus stands at lines[i
    // + 2]: entry 1 at 3, entry 4 at 6 and entry 10 at 12.
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[2], " 35 ");
    EXPECT_EQ(lines[3], " MEISYOU 0  0 ");
    EXPECT_EQ(lines[6], " SYUYOUYOUTO-1 -1 ");  // never stamped: the sign follows the tag
    EXPECT_EQ(lines[12], " PROGRAM 0  0 ");
}

TEST_F(PageRefsTest, FirstPageIsTheEarliestAndLastPageTheLatest) {
    eng::RegisterSummaryItemFirst(18);
    eng::RegisterSummaryItemLast(18);
    eng::StampFirstPages(4);
    eng::StampLastPages(4);
    eng::RegisterSummaryItemFirst(18);  // a later start does not move the first page
    eng::RegisterSummaryItemLast(18);
    // Key 18 waits again here, but its first page is already 4 and stays so. The last page behaves
    // the other way: the stamp of 7 replaces the earlier 4.
    eng::StampFirstPages(6);
    eng::StampLastPages(7);
    // The stamp before this one emptied the waiting list, so page 9 reaches no entry.
    eng::StampLastPages(9);  // nothing waiting: nothing changes
    const auto& r = eng::pageReferences();
    EXPECT_EQ(r.SummaryPageRefs[18], 4);
    EXPECT_EQ(r.SummaryLastPageRefs[18], 7);
    // The sheet's own items keep 0 when a chapter registers them.
    eng::RegisterSummaryItemFirst(1);
    eng::StampFirstPages(5);
    EXPECT_EQ(r.SummaryPageRefs[1], 0);
}

TEST_F(PageRefsTest, RegistrationsOfAFileRunAndKeysOutOfRangeAreIgnored) {
    // A registration made in file mode is dropped at once and not held back: after the switch to
    // mode 1 both waiting lists are still empty.
    core::app().PrintMode = 0;
    eng::RegisterSummaryItemFirst(20);
    eng::RegisterSummaryItemLast(20);
    core::app().PrintMode = 1;
    eng::RegisterSummaryItemFirst(0);
    // Valid keys run from 1 to 74, so 75 is the first one past the end.
    eng::RegisterSummaryItemFirst(75);
    eng::RegisterSummaryItemLast(-3);
    EXPECT_TRUE(eng::pageReferences().PendingFirstItems.empty());
    EXPECT_TRUE(eng::pageReferences().PendingLastItems.empty());
    eng::StampFirstPages(3);
    eng::StampLastPages(3);
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[20], -1);
    EXPECT_EQ(eng::pageReferences().SummaryLastPageRefs[20], -1);
}

TEST_F(PageRefsTest, AKeyRegisteredManyTimesWaitsOnce) {
    // n % 74 runs from 0 to 73, which gives the keys 1 to 74. The 500 rounds pass all keys six
    // times (444 calls) and then 56 of them once more, so a list that kept duplicates would hold
    // 500 entries.
    for (int n = 0; n < 500; ++n) {
        eng::RegisterSummaryItemFirst(static_cast<int16_t>(1 + n % 74));
        eng::RegisterSummaryItemLast(static_cast<int16_t>(1 + n % 74));
    }
    EXPECT_EQ(eng::pageReferences().PendingFirstItems.size(), 74u);
    EXPECT_EQ(eng::pageReferences().PendingLastItems.size(), 74u);
    eng::StampFirstPages(2);
    eng::StampLastPages(2);
    EXPECT_EQ(eng::pageReferences().SummaryPageRefs[74], 2);
    // Key 36 lies beyond the 35 lines a block holds, yet the table keeps its pages like those of
    // the others.
    EXPECT_EQ(eng::pageReferences().SummaryLastPageRefs[36], 2);
}

TEST_F(PageRefsTest, OnlyCountedBlocksOfTheResultPartAreReplaced) {
    // One stamped entry makes the block differ from a fresh table: entry 5 has first page 3 and
    // last page -1. The expected block is built once, so the table must not change while the cases
    // run.
    eng::RegisterSummaryItemFirst(5);
    eng::StampFirstPages(3);
    const std::string block = PageRefBlock();
    struct Case {
        const char* name;
        std::string in, out;
    };
    // The result part starts at the first "::" line that is not inside a counted text. In the
    // GENERAL21 case the count 4 covers "::", ":PAGEREF", " 1 " and "x", so the next "::" is the
    // real start and only the block after it is replaced. A replaced block loses as many old lines
    // as its count says; without a usable count the lines stay. Output lines end in CR LF, even
    // where the input had bare LF ends or no end on its last line.
    const std::vector<Case> cases{
        {"empty block", "A\r\n::\r\n:PAGEREF\r\n 0 \r\n:GAIYOU01010\r\n",
         "A\r\n::\r\n" + block + ":GAIYOU01010\r\n"},
        {"blanks around the key", "::\r\n  :PAGEREF \r\n 1 \r\nold\r\nnext\r\n",
         "::\r\n" + block + "next\r\n"},
        {"a block already filled is replaced again", "::\r\n" + block + "tail\r\n",
         "::\r\n" + block + "tail\r\n"},
        {"every block of the result part", "::\r\n:PAGEREF\r\n 0 \r\nx\r\n:PAGEREF\r\n 0 \r\n",
         "::\r\n" + block + "x\r\n" + block},
        {"user text of the data part stays", ":PAGEREF\r\n 2 \r\na\r\nb\r\n::\r\n",
         ":PAGEREF\r\n 2 \r\na\r\nb\r\n::\r\n"},
        {"a counted text's lines \"::\" and \":PAGEREF\" stay",
         ":GENERAL21\r\n 4 \r\n::\r\n:PAGEREF\r\n 1 \r\nx\r\n::\r\n:PAGEREF\r\n 0 \r\n",
         ":GENERAL21\r\n 4 \r\n::\r\n:PAGEREF\r\n 1 \r\nx\r\n::\r\n" + block},
        {"another case or other text stays", "::\r\n:pageref\r\n 0 \r\n:PAGEREF2\r\n 0 \r\n",
         "::\r\n:pageref\r\n 0 \r\n:PAGEREF2\r\n 0 \r\n"},
        {"no count after the key", "::\r\n:PAGEREF\r\nhello\r\nthere\r\n",
         "::\r\n:PAGEREF\r\nhello\r\nthere\r\n"},
        {"a count beyond the file", "::\r\n:PAGEREF\r\n 5 \r\na\r\n",
         "::\r\n:PAGEREF\r\n 5 \r\na\r\n"},
        {"a key on the last line", "::\r\n:PAGEREF", "::\r\n:PAGEREF\r\n"},
        {"a project name \":PAGEREF\" of the summary sheet stays",
         "Z02I100SD3\r\nVersion 8.12\r\n::\r\n:PAGEREF\r\n 0 \r\n:GAIYOU01010\r\n:PAGEREF\r\n 1 "
         "\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n:GAIYOU01050\r\n",
         "Z02I100SD3\r\nVersion 8.12\r\n::\r\n" + block +
             ":GAIYOU01010\r\n:PAGEREF\r\n 1 "
             "\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n:GAIYOU01050\r\n"},
        {"a lone CR or LF stays a character of its line", "::\r\na\nb\rc\r\n:PAGEREF\r\n 0 \r\n",
         "::\r\na\nb\rc\r\n" + block},
        {"a file of LF line ends", "::\n:PAGEREF\n 1 \nold\nnext\n", "::\r\n" + block + "next\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::ReplacePageReferenceBlocks(c.in), c.out) << c.name;
}

class PageRefsFileTest : public PageRefsTest {
  protected:
    void SetUp() override {
        PageRefsTest::SetUp();
        folder_ = std::filesystem::current_path() / "page-refs-test";
        // A run that was broken off may have left files here, and an old house.JDO would spoil the
        // test of a missing file.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        core::app().CurrentDataPath = (folder_ / "house.tdf").string();
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        PageRefsTest::TearDown();
    }
    std::filesystem::path Jdo() const { return folder_ / "house.JDO"; }
    void WriteJdo(const std::string& bytes) const {
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the rewrite opens the file. Binary mode keeps CR LF as written on every platform.
        std::ofstream(Jdo(), std::ios::binary) << bytes;
    }
    std::string ReadJdo() const {
        std::ifstream in(Jdo(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path folder_;
};

TEST_F(PageRefsFileTest, TheOutputFileIsRewrittenInPlaceWithoutABackupLeft) {
    // CP932 text around the block passes through byte for byte.
    const std::string head = "\x83\x65\x83\x58\x83\x67\r\n::\r\n";
    WriteJdo(head + ":PAGEREF\r\n 0 \r\n:VHARI\r\n");
    eng::RewritePageReferences(Jdo().string());
    EXPECT_EQ(ReadJdo(), head + PageRefBlock() + ":VHARI\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "house.JDO.bak"));
    EXPECT_TRUE(core::app().MessageText.empty());
}

TEST_F(PageRefsFileTest, TheFileAtTheGivenPathIsRewrittenNotTheDataFilesOwn) {
    // The calculation may write its output elsewhere than beside the data file.
    const std::filesystem::path elsewhere = folder_ / "out.JDO";
    std::ofstream(elsewhere, std::ios::binary) << "::\r\n:PAGEREF\r\n 0 \r\n";
    WriteJdo("::\r\n:PAGEREF\r\n 0 \r\n");
    eng::RewritePageReferences(elsewhere.string());
    std::ifstream in(elsewhere, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "::\r\n" + PageRefBlock());
    // house.JDO beside the data file holds a block that could be filled too. It must stay as it
    // was, which shows that the path argument decides and not CurrentDataPath.
    EXPECT_EQ(ReadJdo(), "::\r\n:PAGEREF\r\n 0 \r\n");
}

TEST_F(PageRefsFileTest, NoFileNoPathAndAnUnwritableFolderLeaveEverythingAsItWas) {
    eng::RewritePageReferences(Jdo().string());  // no output file
    // A missing output file must not be created by the attempt to rewrite it.
    EXPECT_FALSE(std::filesystem::exists(Jdo()));
    eng::RewritePageReferences("");
    EXPECT_TRUE(core::app().MessageText.empty());

    core::app().CurrentDataPath = (folder_ / "house.tdf").string();
    const std::string original = "::\r\n:PAGEREF\r\n 0 \r\n";
    WriteJdo(original);
    std::filesystem::permissions(
        folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The probe finds out whether the permissions really bind this user. Where they don't, the
    // rewrite may succeed, so the checks below are left out.
    const bool folderLocked = !std::ofstream(folder_ / "probe");  // root writes anyway
    eng::RewritePageReferences(Jdo().string());
    // Write permission comes back before the checks, because TearDown has to delete the folder and
    // its content.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    if (folderLocked) {
        EXPECT_EQ(ReadJdo(), original);
        EXPECT_NE(core::app().MessageText.find("Error!"), std::string::npos);
    }
}

// Print-section flags: which diagram blocks begin without a page break.
TEST(PrintSectionFlags, EachBlockLooksAtTheItemsBeforeIt) {
    struct Case {
        const char* name;
        int16_t printMode;
        std::vector<int> ticked, disabled;
        std::array<int16_t, 3> flags;
    };
    // A flag is -1 when no ticked and enabled item lies in its range, else 0. The ranges all start
    // at item 0 and end at 28, 30 and 43, so item 28 clears all three flags, item 29 the last two
    // and item 31 only the third. In file mode the flags are 0 whatever is ticked.
    const std::vector<Case> cases{
        {"work files", 0, {0, 5, 40}, {}, {0, 0, 0}},
        {"nothing ticked", 1, {}, {}, {-1, -1, -1}},
        {"item 0", 1, {0}, {}, {0, 0, 0}},
        {"item 28 ends the first range", 1, {28}, {}, {0, 0, 0}},
        {"item 29", 1, {29}, {}, {-1, 0, 0}},
        {"item 31", 1, {31}, {}, {-1, -1, 0}},
        {"item 43 ends the last range", 1, {43}, {}, {-1, -1, 0}},
        {"item 44", 1, {44, 51}, {}, {-1, -1, -1}},
        {"ticked but disabled", 1, {5}, {5}, {-1, -1, -1}},
        {"a disabled one before an enabled one", 1, {5, 30}, {5}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Ticks of the case before must not carry over into this one.
        report::engine::ResetEngineState();
        auto& items = eng::printChoices().PrintItems;
        for (auto& item : items) item.Enabled = true;
        for (int i : c.ticked) items[static_cast<size_t>(i)].Ticked = true;
        for (int i : c.disabled) items[static_cast<size_t>(i)].Enabled = false;
        // 7 is neither of the two valid results, so a flag that the call fails to write shows up.
        eng::printChoices().PrintSectionGroups = {7, 7, 7};
        core::app().PrintMode = c.printMode;
        eng::SetPrintSectionFlags();
        EXPECT_EQ(eng::printChoices().PrintSectionGroups, c.flags) << c.name;
    }
    // This test has no fixture to tidy up after it, so it puts the shared mode and engine state
    // back itself.
    core::app().PrintMode = 0;
    report::engine::ResetEngineState();
}

}  // namespace
