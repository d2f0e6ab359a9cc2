// The JW_CAD link-file import: grid, columns, members, storeys and the files it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <vector>

#include "core/app_state.h"
#include "core/app_services.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "exchange/jww_link.h"
#include "exchange/tests/cedxm_fixture.h"
#include "exchange/tests/fifo_writer.h"
#include "core/settings_store.h"
#include "platform/settings.h"

namespace {

class JwwLinkTest : public cedxmtest::ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        auto& plan = core::plan();
        plan.StoreyCount = 1;
        plan.LowestStorey = 1;
        core::SetStoreyNames(false);
        for (int k = 1; k <= 10; ++k) {
            plan.GridSpacingTable(0, k) = 91000;
            plan.GridSpacingTable(1, k) = 91000;
        }
        core::app().DataModified = 0;
    }
    void TearDown() override {
        exchange::jwwLinkHooks() = {};
        ExchangeFixture::TearDown();
    }
    // A file with X grid lines at the given positions and Y grid lines at 0 and 910.
    static std::string Grid(std::initializer_list<double> xs) {
        std::string s;
        int k = 1;
        for (double x : xs)
            s +=
                "JWWTML.SETXTORI(" + std::to_string(x) + ",0,\"x" + std::to_string(k++) + "\")\r\n";
        s += "jwwtml.setytori(0,0,\"A\")\r\njwwtml.setytori(0,910,\"B\")\r\n";
        return s;
    }
    bool Read(const std::string& text) { return exchange::ReadJwwLinkBytes("tmldata.txt", text); }
    // The project a refused file must leave as it was: one column, its own title and first X
    // grid name; no box shown yet.
    void OldProject() {
        ui_->Clear();
        datafile::ClearMemberCounts();
        auto& plan = core::plan();
        plan.ColumnTable[1][0].X = 1;
        plan.ColumnCount[1] = 1;
        core::general().ProjectTexts[0] = "OLD";
        plan.GridNamesTyped(0, 1) = "old";
    }
};

TEST_F(JwwLinkTest, GridSpacingsAndNamesFollowTheFile) {
    ASSERT_TRUE(Read(Grid({0, 1, 3})));
    const auto& plan = core::plan();
    EXPECT_EQ(plan.GridSpacingTable(0, 1), 100);
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 200);
    EXPECT_EQ(plan.GridSpacingTable(0, 3), 91000);  // after the last record: unchanged
    EXPECT_EQ(plan.GridNamesTyped(0, 1), "X1");
    EXPECT_EQ(plan.GridNamesTyped(1, 2), "B");
    EXPECT_EQ(plan.GridSpacingTable(1, 1), 91000);
    EXPECT_EQ(core::app().DataModified, -1);
}

TEST_F(JwwLinkTest, GridRecordsThatDoNotAscendRefuseTheFile) {
    core::plan().ColumnTable[1][0].X = 1;
    core::plan().ColumnCount[1] = 1;
    for (const std::string& text : {Grid({0, 3, 1}), Grid({0, 1, 1})}) {
        ui_->Clear();
        EXPECT_FALSE(Read(text + "JWWTML.BOXC(0,0,105,1)\r\n"));
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_NE(ui_->Shown()[0].text.find("tmldata.txt"), std::string::npos);
        EXPECT_EQ(core::plan().GridSpacingTable(0, 1), 91000);
        EXPECT_EQ(core::plan().ColumnCount[1], 1);
        EXPECT_EQ(core::app().DataModified, 0);
    }
}

// A grid position that is no number, infinite, or too far from the line before it is refused
// for what it is, naming its lines; the project stays as it was.
TEST_F(JwwLinkTest, AGridPositionIsRefusedForWhatIsWrongWithIt) {
    const auto x = [](const char* position, const char* name) {
        return std::string("JWWTML.SETXTORI(") + position + ",0,\"" + name + "\")\r\n";
    };
    const std::string y = "JWWTML.SETYTORI(0,0,\"A\")\r\nJWWTML.SETYTORI(0,910,\"B\")\r\n";
    const std::string box = "JWWTML.BOXC(0,0,105,1)\r\n";
    const struct {
        std::string text;
        std::string said;
    } cases[] = {
        {x("0", "X1") + x("nan", "X2") + x("1820", "X3") + y + box,
         "X方向の通り芯 X2 の位置が数値として扱えません。(tmldata.txt)"},
        {x("0", "X1") + x("", "X2") + y + box,
         "X方向の通り芯 X2 の位置が数値として扱えません。(tmldata.txt)"},
        {x("0", "X1") + x("1e400", "X2") + y + box,
         "X方向の通り芯 X2 の位置が数値として扱えません。(tmldata.txt)"},
        {x("-1e400", "X1") + x("0", "X2") + y + box,
         "X方向の通り芯 X1 の位置が数値として扱えません。(tmldata.txt)"},
        {x("0", "X1") + x("910", "X2") +
             "JWWTML.SETYTORI(0,0,\"A\")\r\nJWWTML.SETYTORI(0,inf,\"B\")\r\n" + box,
         "Y方向の通り芯 B の位置が数値として扱えません。(tmldata.txt)"},
        {x("0", "X1") + x("1820", "X2") + x("3e10", "X3") + y + box,
         "X方向の通り芯 X2（1820.0） と X3（30000000000.0） の間隔が本プログラムで扱える範囲を超え"
         "ています。(tmldata.txt)"},
        {x("0", "X1") + x("3e10", "X2") + x("1820", "X3") + y + box,
         "X方向の通り芯 X1（0.0） と X2（30000000000.0） の間隔が本プログラムで扱える範囲を超えて"
         "います。(tmldata.txt)"},
        {x("0", "X1") + x("1820", "X2") + x("910", "X3") + y + box,
         "X方向の通り芯 X2（1820.0） と X3（910.0） の位置が昇順ではありません。(tmldata.txt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        OldProject();
        EXPECT_FALSE(Read(c.text));
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(ui_->Shown()[0].text, c.said);
        EXPECT_EQ(core::plan().ColumnCount[1], 1);
        EXPECT_EQ(core::plan().GridSpacingTable(0, 1), 91000);
        EXPECT_EQ(core::general().ProjectTexts[0], "OLD");
    }
}

TEST_F(JwwLinkTest, ColumnMarksLandOnIntersectionsWithinATenthOfAMillimetre) {
    struct Case {
        const char* marks;
        int16_t columns;
        int16_t size;
    };
    const Case cases[] = {
        {"JWWTML.BOXC(0.05,909.95,105,1)", 1, 105},
        {"JWWTML.BOXC(0.15,910,105,1)", 0, 0},
        {"JWWTML.BOXC(1820,0,105,1)\r\nJWWTML.CIRCLEC(1820,0,120,1)", 1, 120},
        {"JWWTML.BOXC(1820,0,105,1)\r\nJWWTML.BOXC(1820,0,150,1)", 1, 105},
        {"JWWTML.BOXC(1820,0,105,1)\r\nJWWTML.BOXC(1820,0,150,2)", 1, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        ASSERT_TRUE(Read(Grid({0, 1820}) + c.marks + "\r\n"));
        const auto& plan = core::plan();
        ASSERT_EQ(plan.ColumnCount[1], c.columns);
        if (c.columns == 0) continue;
        const auto& col = plan.ColumnTable[1][0];
        EXPECT_EQ(col.Size, c.size);
        EXPECT_EQ(col.Grade, 1);
        EXPECT_EQ(col.TenonWidth, -10);
        EXPECT_EQ(col.HeadHardware, -1);
    }
}

TEST_F(JwwLinkTest, MemberLinesBetweenIntersections) {
    const std::string text = Grid({0, 1820, 3640}) +
                             "JWWTML.LINE3(0,0,3640,0,1)\r\n"      // one beam over three lines
                             "JWWTML.LINE4(0,0,0,910,1)\r\n"       // a secondary beam along Y
                             "JWWTML.LINE3(0,0,1820,910,1)\r\n"    // diagonal: skipped
                             "JWWTML.LINE2(0,0,0,0,1)\r\n"         // no length: skipped
                             "JWWTML.LINE1(0,910,1820,910,5)\r\n"  // storey 5 counts as 1
                             "JWWTML.LINE2(3640,0,3640,910,1)\r\n"
                             "JWWTML.LINE2(3640,910,3640,0,1)\r\n"  // the same wall again: one wall
                             "JWWTML.LINE1(0,5,1820,5,1)\r\n";      // off the grid
    core::ClearCalcMessages();
    ASSERT_TRUE(Read(text));
    const auto& plan = core::plan();
    ASSERT_EQ(plan.BeamCount[1], 2);
    EXPECT_EQ(plan.BeamTable[1][0].StartX, 1);
    EXPECT_EQ(plan.BeamTable[1][0].EndX, 3);
    EXPECT_EQ(plan.BeamTable[1][0].Kind, 1);
    EXPECT_EQ(plan.BeamTable[1][1].EndY, 2);
    EXPECT_EQ(plan.BeamTable[1][1].Kind, 2);
    ASSERT_EQ(plan.BearingWallCount[0], 1);
    EXPECT_EQ(plan.BearingWallTable[1][0].Y1, 2);
    ASSERT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.WallTable[1][0].X1, 3);
    EXPECT_EQ(plan.WallTable[1][0].Y2, 2);
    // The import's log names the wall left out.
    EXPECT_NE(
        core::app().MessageText.find("壁 1階 (X3,A X3,B) 同じ位置に既にあるので読み込みません。"),
        std::string::npos)
        << core::app().MessageText;
    EXPECT_EQ(plan.StoreyCount, 1);
}

TEST_F(JwwLinkTest, StoreysAreRaisedNeverLowered) {
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.LINE2(0,0,1820,0,3)\r\n"));
    EXPECT_EQ(core::plan().StoreyCount, 3);
    EXPECT_EQ(core::plan().WallCount[2], 1);
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.LINE2(0,0,1820,0,2)\r\n"));
    EXPECT_EQ(core::plan().StoreyCount, 3);
}

TEST_F(JwwLinkTest, TitleAndCommentInUpperCase) {
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.BOXC(0,0,105,1)\r\n" +
                     "jwwtml.title(\"abc\")\r\n  JWWTML.COMMENT(\"say \"hi\"\")  "
                     "\r\nXJWWTML.TITLE(\"no\")\r\n"));
    EXPECT_EQ(core::general().ProjectTexts[0], "ABC");
    EXPECT_EQ(core::general().ProjectTexts[7], "SAY \"HI\"");
    EXPECT_EQ(exchange::QuotedText("a\"b"), "");
}

TEST_F(JwwLinkTest, FolderFromTheSettingsAndAMissingFileKeepsTheMembers) {
    EXPECT_EQ(exchange::JwwLinkPath(), "c:\\jww\\tmldata.txt");
    {
        platform::Settings settings(core::kSettingsApplication);
        settings.Set("JWW", "JWF", dir_.string());
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_EQ(exchange::JwwLinkPath(), (dir_ / "tmldata.txt").string());

    int shown = 0;
    exchange::jwwLinkHooks().showPlanWindow = [&shown] { ++shown; };
    core::plan().ColumnCount[1] = 1;
    exchange::ImportJwwLink();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(core::plan().ColumnCount[1], 1);
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(ui_->Shown()[0].text,
              "ファイルが見つかりません。(" + (dir_ / "tmldata.txt").string() + ")");

    std::ofstream(dir_ / "tmldata.txt", std::ios::binary)
        << Grid({0, 1820}) << "JWWTML.CIRCLEC(0,0,120,2)\r\n";
    exchange::ImportJwwLink();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(core::plan().ColumnCount[1], 0);
    EXPECT_EQ(core::plan().ColumnCount[2], 1);
    EXPECT_EQ(core::plan().StoreyCount, 2);
}

// A file the plan cannot take is refused before anything changes, in a box naming the file:
// grid spacings that each fit but add up beyond what the plan holds, files with neither grid
// lines nor members (no records at all: NUL bytes, UTF-16, one long line; a title alone), and
// files without a grid line in one direction (no member could stand on their grid).
TEST_F(JwwLinkTest, FilesThePlanCannotTakeLeaveTheProjectAsItWas) {
    std::string utf16;
    for (char c : Grid({0, 1820}) + "JWWTML.BOXC(0,0,105,1)\r\n") utf16 += std::string{c, '\0'};
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"spacings whose sum overflows",
         "JWWTML.SETXTORI(0,0,\"1\")\r\nJWWTML.SETXTORI(15000000,0,\"2\")\r\n"
         "JWWTML.SETXTORI(30000000,0,\"3\")\r\nJWWTML.SETYTORI(0,0,\"A\")\r\n"
         "JWWTML.SETYTORI(0,910,\"B\")\r\nJWWTML.BOXC(0,0,105,1)\r\nJWWTML.TITLE(\"NEW\")\r\n"},
        {"NUL bytes", std::string(4096, '\0')},
        {"UTF-16", utf16},
        {"one long line", std::string(20 * 1024 * 1024, 'x')},
        {"a title alone", "JWWTML.TITLE(\"NEW\")\r\n"},
        {"no Y grid line",
         "JWWTML.SETXTORI(0,0,\"1\")\r\nJWWTML.SETXTORI(1820,0,\"2\")\r\nJWWTML.BOXC(0,0,105,1)\r\n"
         "JWWTML.TITLE(\"NEW\")\r\n"},
        {"no X grid line",
         "JWWTML.SETYTORI(0,0,\"A\")\rJWWTML.SETYTORI(0,910,\"B\")\rJWWTML.BOXC(0,0,105,1)\r"},
    };
    auto& plan = core::plan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldProject();
        EXPECT_FALSE(Read(c.text));
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_TRUE(ui_->Shown()[0].text.ends_with("(tmldata.txt)")) << ui_->Shown()[0].text;
        EXPECT_EQ(plan.ColumnCount[1], 1);
        EXPECT_EQ(plan.GridSpacingTable(0, 1), 91000);
        EXPECT_EQ(plan.GridNamesTyped(0, 1), "old");
        EXPECT_EQ(core::general().ProjectTexts[0], "OLD");
        EXPECT_EQ(core::app().DataModified, 0);
    }
}

// A file far beyond what the import's tables take (31 MB of wall lines) is refused as soon as
// its walls pass what the tables hold, before its members are collected: a line just after
// that wall, which would be refused on its own, is never reached.
TEST_F(JwwLinkTest, AHugeFileIsRefusedAtOnce) {
    const std::string tooMany =
        "部材数または部材寸法が本プログラムで扱える範囲を超えています。(tmldata.txt)";
    const std::string overlong = "JWWTML.COMMENT(\"" + std::string(1 << 20, 'x') + "\")\r\n";
    core::plan().ColumnCount[1] = 1;
    ASSERT_FALSE(Read(Grid({0, 1820}) + overlong));
    ASSERT_EQ(ui_->Shown().size(), 1u);
    ASSERT_NE(ui_->Shown()[0].text, tooMany) << "the over-long line is refused on its own";
    ui_->Clear();

    std::string text = Grid({0, 1820});
    const std::string wall = "JWWTML.LINE2(0,0,1820,0,1)\r\n";
    const auto grid = static_cast<size_t>(core::plan().MaxGrid);
    const size_t held = grid * grid + 1;  // the walls the tables hold
    text.reserve(31 * 1024 * 1024 + overlong.size() + wall.size());
    for (size_t k = 0; k <= held; ++k) text += wall;
    text += overlong;
    while (text.size() < 31 * 1024 * 1024) text += wall;
    EXPECT_FALSE(Read(text));
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(ui_->Shown()[0].text, tooMany);
    EXPECT_EQ(core::plan().ColumnCount[1], 1);
    EXPECT_EQ(core::app().DataModified, 0);
}

// A folder or a FIFO at the link file's place is refused at once with the reader's message,
// and the project stays.
TEST_F(JwwLinkTest, SpecialFilesAreRefusedWithTheReadersMessage) {
    const exchangetest::SpecialFiles files(dir_, ".txt", 0);
    core::plan().ColumnCount[1] = 1;
    for (const std::string& path : {files.folder, files.pipe, files.zero}) {
        SCOPED_TRACE(path);
        ui_->Clear();
        const std::uint64_t before = exchangetest::BytesReadSoFar();
        EXPECT_FALSE(exchange::ReadJwwLinkFile(path));
        EXPECT_LT(exchangetest::BytesReadSoFar() - before, exchangetest::kRefusalReadBytes);
        EXPECT_EQ(files.PipeReadersLetGo(), 0) << "the FIFO was opened to be read";
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(ui_->Shown()[0].text,
                  "ファイルのオープンに失敗しました。(" + path +
                      ")\r\n通常のファイルではありません（フォルダ、FIFO、デバイスなど）。");
        EXPECT_EQ(core::plan().ColumnCount[1], 1);
        EXPECT_EQ(core::app().DataModified, 0);
    }
}

TEST_F(JwwLinkTest, MoreGridLinesThanThePlanHoldsRefuseTheFile) {
    std::string text;
    for (int k = 0; k <= core::plan().GridCount[0]; ++k)
        text += "JWWTML.SETXTORI(" + std::to_string(k * 10) + ",0,\"\")\r\n";
    EXPECT_FALSE(Read(text));
    EXPECT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(core::plan().GridSpacingTable(0, 1), 91000);
}

// The plan as a link import leaves it: grid spacings and names of the first lines, storeys,
// every column, wall, bearing wall and beam of storeys 1-3, the name and the comment.
std::string DescribePlan() {
    const auto& plan = core::plan();
    std::string out = "storeys " + std::to_string(plan.StoreyCount) + "\n";
    for (int d = 0; d <= 1; ++d)
        for (int k = 1; k <= 4; ++k)
            out += "grid " + std::to_string(d) + "," + std::to_string(k) + " " +
                   plan.GridNamesTyped(d, k) + " " + std::to_string(plan.GridSpacingTable(d, k)) +
                   "\n";
    auto four = [](int a, int b, int c, int e) {
        return std::to_string(a) + "," + std::to_string(b) + "-" + std::to_string(c) + "," +
               std::to_string(e);
    };
    for (int s = 1; s <= 3; ++s) {
        for (int i = 0; i < plan.ColumnCount[s]; ++i) {
            const auto& c = plan.ColumnTable[s][i];
            out += "column " + std::to_string(s) + " " + std::to_string(c.X) + "," +
                   std::to_string(c.Y) + " " + std::to_string(c.Size) + "\n";
        }
        for (int i = 0; i < plan.WallCount[s - 1]; ++i) {
            const auto& w = plan.WallTable[s][i];
            out += "wall " + std::to_string(s) + " " + four(w.X1, w.Y1, w.X2, w.Y2) + "\n";
        }
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const auto& w = plan.BearingWallTable[s][i];
            out += "bearing " + std::to_string(s) + " " + four(w.X1, w.Y1, w.X2, w.Y2) + "\n";
        }
        for (int i = 0; i < plan.BeamCount[s]; ++i) {
            const auto& b = plan.BeamTable[s][i];
            out += "beam " + std::to_string(s) + " " + four(b.StartX, b.StartY, b.EndX, b.EndY) +
                   " " + std::to_string(b.Kind) + "\n";
        }
    }
    return out + "title " + core::general().ProjectTexts[0] + "\ncomment " +
           core::general().ProjectTexts[7] + "\n";
}

// A line longer than any record can be is refused with the line, its length and the file named,
// before any of it is copied, and the project stays as it was; a record at the bound is read,
// and a long line that is no record is passed over.
TEST_F(JwwLinkTest, AnOverLongRecordIsRefusedAndTheProjectStays) {
    const size_t bound = 2 * 32767 + 1024;
    const std::string grid = Grid({0, 1820}) + "JWWTML.BOXC(0,0,105,1)\r\n";  // five lines
    auto title = [](size_t lineBytes) {
        return "JWWTML.TITLE(\"" + std::string(lineBytes - 16, 'n') + "\")\r\n";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;  // empty: the file is read
    };
    const Case cases[] = {
        {"a title one byte over", grid + title(bound + 1),
         "リンクファイルの 6 行目が長すぎます（66559 バイト、1 行は 66558 バイトまで）。"
         "(tmldata.txt)"},
        {"a grid name far over, first",
         "JWWTML.SETXTORI(0,0,\"" + std::string(3 * bound, 'g') + "\")\r\n" + grid,
         "リンクファイルの 1 行目が長すぎます（199697 バイト、1 行は 66558 バイトまで）。"
         "(tmldata.txt)"},
        {"blanks before a record", grid + std::string(bound, ' ') + "JWWTML.LINE2(0,0,1820,0,1)\n",
         "リンクファイルの 6 行目が長すぎます（66584 バイト、1 行は 66558 バイトまで）。"
         "(tmldata.txt)"},
        {"a title at the bound", grid + title(bound), ""},
        {"a long line that is no record", grid + "REM " + std::string(3 * bound, 'x') + "\r\n", ""},
    };
    auto& plan = core::plan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldProject();
        core::app().DataModified = 0;
        const std::string before = DescribePlan();
        const bool read = Read(c.text);
        if (c.refusal.empty()) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(ui_->Shown().empty());
            EXPECT_EQ(plan.GridNamesTyped(0, 1), "X1");
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(ui_->Shown()[0].text, c.refusal);
        EXPECT_EQ(DescribePlan(), before);
        EXPECT_EQ(core::general().ProjectTexts[0], "OLD");
        EXPECT_EQ(core::app().DataModified, 0);
    }
}

// The occupancy marks of the first grid lines, every level.
std::vector<int32_t> OccupancyNearTheOrigin() {
    std::vector<int32_t> marks;
    for (int level = 0; level <= 8; ++level)
        for (int x = 0; x <= 24; ++x)
            for (int y = 0; y <= 24; ++y) marks.push_back(core::plan().OccupancyMap(level, x, y));
    return marks;
}

// A failure while the plan is being replaced (memory running out in a window the import
// calls) ends the import with a box naming the file and the reason, and every part of the
// project the import touches is as it was: members, grid, storeys, texts, occupancy, log.
TEST_F(JwwLinkTest, AFailureWhileThePlanIsReplacedLeavesTheProjectAsItWas) {
    struct Case {
        const char* where;
        void (*arm)();
    };
    const Case cases[] = {
        {"the storeys' windows closing",
         [] { core::planHooks().closeLevelWindows = [] { throw std::bad_alloc(); }; }},
        {"the result commands greyed",
         [] {
             core::mainWindowHooks().SetResultCommandsEnabled = [](bool) {
                 throw std::bad_alloc();
             };
         }},
    };
    const std::string next = Grid({0, 910, 2730}) +
                             "JWWTML.CIRCLEC(910,910,120,3)\r\n"
                             "JWWTML.LINE2(0,0,2730,0,1)\r\nJWWTML.LINE2(0,0,910,0,1)\r\n"
                             "JWWTML.LINE3(0,910,2730,910,2)\r\nJWWTML.TITLE(\"next\")\r\n"
                             "JWWTML.COMMENT(\"" +
                             std::string(100, 'c') + "\")\r\n";
    const core::MainWindowHooks mainWindow = core::mainWindowHooks();
    const core::PlanHooks planWindows = core::planHooks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ui_->Clear();
        core::ClearCalcMessages();
        ASSERT_TRUE(Read(Grid({0, 1820}) +
                         "JWWTML.BOXC(0,0,105,1)\r\nJWWTML.LINE1(0,0,0,910,1)\r\n"
                         "JWWTML.LINE3(0,910,1820,910,1)\r\nJWWTML.TITLE(\"first\")\r\n"));
        core::AddMessageLine("before");
        core::app().DataModified = 0;
        const std::string plan = DescribePlan();
        const std::vector<int32_t> occupancy = OccupancyNearTheOrigin();
        const std::string log = core::app().MessageText;
        const auto texts = core::general().ProjectTexts;

        c.arm();
        EXPECT_FALSE(Read(next));
        core::mainWindowHooks() = mainWindow;
        core::planHooks() = planWindows;
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(ui_->Shown()[0].text,
                  "リンクファイルを読み込めませんでした。(tmldata.txt)\r\nメモリ不足です。");
        EXPECT_EQ(DescribePlan(), plan);
        EXPECT_EQ(OccupancyNearTheOrigin(), occupancy);
        EXPECT_EQ(core::app().MessageText, log);
        EXPECT_EQ(core::general().ProjectTexts, texts);
        EXPECT_EQ(core::app().DataModified, 0);

        // Nothing is left of the failed import: the same file goes in whole afterwards.
        ui_->Clear();
        ASSERT_TRUE(Read(next));
        EXPECT_EQ(core::plan().StoreyCount, 3);
        EXPECT_EQ(core::general().ProjectTexts[0], "NEXT");
    }
}

// CR LF, LF and CR alone end a line alike: the three forms of one file give one plan.
TEST_F(JwwLinkTest, EveryKindOfLineEndGivesThePlan) {
    const std::string lines[] = {
        "JWWTML.SETXTORI(0,0,\"P1\")",    "JWWTML.SETXTORI(1820,0,\"P2\")",
        "jwwtml.setytori(0,0,\"Q1\")",    "jwwtml.setytori(0,910,\"Q2\")",
        "JWWTML.CIRCLEC(0,0,120,2)",      "JWWTML.BOXC(1820,910,105,1)",
        "JWWTML.LINE1(0,0,1820,0,1)",     "JWWTML.LINE2(1820,0,1820,910,1)",
        "JWWTML.LINE3(0,910,1820,910,2)", "JWWTML.TITLE(\"house\")",
        "JWWTML.COMMENT(\"note\")"};
    const std::string expected =
        "storeys 2\n"
        "grid 0,1 P1 182000\ngrid 0,2 P2 91000\ngrid 0,3  91000\ngrid 0,4  91000\n"
        "grid 1,1 Q1 91000\ngrid 1,2 Q2 91000\ngrid 1,3  91000\ngrid 1,4  91000\n"
        "column 1 2,2 105\nwall 1 2,1-2,2\nbearing 1 1,1-2,1\ncolumn 2 1,1 120\nbeam 2 1,2-2,2 1\n"
        "title HOUSE\ncomment NOTE\n";
    auto& plan = core::plan();
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        datafile::ClearMemberCounts();
        plan.StoreyCount = 1;
        core::SetStoreyNames(false);
        for (int d = 0; d <= 1; ++d)
            for (int k = 1; k <= 10; ++k) {
                plan.GridSpacingTable(d, k) = 91000;
                plan.GridNamesTyped(d, k).clear();
            }
        core::general().ProjectTexts[0] = core::general().ProjectTexts[7] = "OLD";
        std::string text;
        for (const std::string& line : lines) text += line + end;
        ASSERT_TRUE(Read(text));
        EXPECT_EQ(DescribePlan(), expected);
    }
}

// Walls, bearing walls and beams that overlap one taken before them (without lying on its
// place) cannot stand: each is left out and named in the message window, and one box at the
// end says how many were left out, the one at the place of another among them.
TEST_F(JwwLinkTest, OverlappingMembersAreListedWithOneBox) {
    const std::string text =
        Grid({0, 910, 1820}) +
        "JWWTML.LINE2(0,0,1820,0,1)\r\n"
        "JWWTML.LINE2(0,0,910,0,1)\r\n"   // within the first wall
        "JWWTML.LINE2(1820,0,0,0,1)\r\n"  // the first wall again
        "JWWTML.LINE1(0,910,1820,910,1)\r\n"
        "JWWTML.LINE1(910,910,1820,910,1)\r\n"  // within the first bearing wall
        "JWWTML.LINE3(0,0,1820,0,1)\r\n"        // over the wall: a beam may be
        "JWWTML.LINE4(910,0,1820,0,1)\r\n";     // a secondary beam over both: not
    core::plan().StructureKind = 1;             // storey 1 of timber: its members are checked
    core::SetStoreyNames(false);
    core::ClearCalcMessages();
    int messageWindows = 0;
    exchange::jwwLinkHooks().showMessageWindow = [&messageWindows] { ++messageWindows; };
    const bool read = Read(text);
    exchange::jwwLinkHooks().showMessageWindow = nullptr;
    ASSERT_TRUE(read);
    EXPECT_EQ(messageWindows, 1) << "the message window shows the list";
    const auto& plan = core::plan();
    EXPECT_EQ(plan.WallCount[0], 1);
    EXPECT_EQ(plan.WallTable[1][0].X2, 3);
    EXPECT_EQ(plan.BearingWallCount[0], 1);
    EXPECT_EQ(plan.BearingWallTable[1][0].X1, 1);
    ASSERT_EQ(plan.BeamCount[1], 1);
    EXPECT_EQ(plan.BeamTable[1][0].Kind, 1);
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(ui_->Shown()[0].text,
              "入力できない部材 4 "
              "個を読み込みませんでした。一覧はメッセージウィンドウにあります。(tmldata.txt)");
    const std::string& log = core::app().MessageText;
    for (const char* member :
         {"壁 1階 (X1,A X2,A) ほかの部材と重なる", "壁 1階 (X1,A X3,A) 同じ位置に既にある",
          "耐力壁 1階 (X2,B X3,B) ほかの部材と重なる", "梁 1階 (X2,A X3,A) ほかの部材と重なる"})
        EXPECT_NE(log.find(std::string("jww リンクファイル: ") + member), std::string::npos)
            << member << "\n"
            << log;
}

// A field of a column mark or member line that is no number, or a mark's size no column has,
// refuses the file with its line, record, field, text (upper-cased as every line is) and what
// the field takes; the project stays as it was. A field not given is 0.
TEST_F(JwwLinkTest, AFieldThatIsNoNumberOrNoSizeRefusesTheFile) {
    const struct {
        const char* record;
        std::string said;
    } cases[] = {
        {"JWWTML.BOXC(0,0,abc,1)",
         "リンクファイルの 5 行目（JWWTML.BOXC）の 寸法「ABC」は数値ではありません（寸法 は 1 "
         "から 9999 までの数 (mm)）。(tmldata.txt)"},
        {"JWWTML.CIRCLEC(0,0,1e-320,1)",
         "リンクファイルの 5 行目（JWWTML.CIRCLEC）の 寸法「1E-320」は範囲外です（寸法 は 1 "
         "から 9999 までの数 (mm)）。(tmldata.txt)"},
        {"JWWTML.BOXC(0,0,-105,1)",
         "リンクファイルの 5 行目（JWWTML.BOXC）の 寸法「-105」は範囲外です"},
        // As the column box holds it: no column of size 0, none above 9999 mm.
        {"JWWTML.BOXC(0,0,0,1)", "リンクファイルの 5 行目（JWWTML.BOXC）の 寸法「0」は範囲外です"},
        {"JWWTML.CIRCLEC(0,0,10000,1)",
         "リンクファイルの 5 行目（JWWTML.CIRCLEC）の 寸法「10000」は範囲外です"},
        {"JWWTML.LINE2(0,nan,1820,0,1)",
         "リンクファイルの 5 行目（JWWTML.LINE2）の Y1「NAN」は数値ではありません（Y1 は mm "
         "の数値）。(tmldata.txt)"},
        {"JWWTML.LINE3(0,0,1e309,0,1)",
         "リンクファイルの 5 行目（JWWTML.LINE3）の X2「1E309」は数値ではありません"},
        {"JWWTML.LINE1(0,0,1820,0,inf)",
         "リンクファイルの 5 行目（JWWTML.LINE1）の 階「INF」は数値ではありません（階 は 1, 2, 3 "
         "の数値（ほかの値は 1 階））。(tmldata.txt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        OldProject();
        EXPECT_FALSE(Read(Grid({0, 1820}) + c.record + "\r\n"));
        ASSERT_EQ(ui_->Shown().size(), 1u);
        EXPECT_EQ(ui_->Shown()[0].text.rfind(c.said, 0), 0u) << ui_->Shown()[0].text;
        EXPECT_EQ(core::plan().ColumnCount[1], 1);
        EXPECT_EQ(core::general().ProjectTexts[0], "OLD");
    }
    // Fields not given are 0: a mark without size or storey is a column of size 0 on storey 1.
    OldProject();
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.BOXC(1820,910)\r\n"));
    ASSERT_EQ(core::plan().ColumnCount[1], 1);
    EXPECT_EQ(core::plan().ColumnTable[1][0].X, 2);
    EXPECT_EQ(core::plan().ColumnTable[1][0].Size, 0);
    EXPECT_TRUE(ui_->Shown().empty());
}

// Every member the file gives and the import leaves out is named in the message window with the
// reason, under one box: a mark or a line end on no intersection (99 mm off, or 0.5 mm), a line
// along no grid line or of no length. A storey given that is none of 1, 2, 3 is read as 1, as
// the link file's format has it, and the window names the line.
TEST_F(JwwLinkTest, MembersLeftOutOrReadOtherwiseAreNamed) {
    core::ClearCalcMessages();
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.BOXC(0,0,105,1)\r\n"
                                       "JWWTML.BOXC(0.5,910,105,1)\r\n"     // line 6
                                       "JWWTML.LINE2(99,0,99,910,1)\r\n"    // 7
                                       "JWWTML.LINE1(0,0,1820,910,1)\r\n"   // 8
                                       "JWWTML.LINE3(1820,0,1820,0,2)\r\n"  // 9
                                       "JWWTML.LINE4(0,0,0,910,5)\r\n"));   // 10
    const auto& plan = core::plan();
    EXPECT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(plan.WallCount[0], 0);
    EXPECT_EQ(plan.BearingWallCount[0], 0);
    ASSERT_EQ(plan.BeamCount[1], 1);
    EXPECT_EQ(plan.BeamTable[1][0].Kind, 2);
    ASSERT_EQ(ui_->Shown().size(), 1u);
    EXPECT_EQ(ui_->Shown()[0].text,
              "入力できない部材 4 "
              "個を読み込みませんでした。一覧はメッセージウィンドウにあります。(tmldata.txt)");
    const std::string& log = core::app().MessageText;
    for (const char* line :
         {"柱 1階 (0.5,910.0) 通り芯の交点にないので読み込みません。",
          "壁 1階 (99.0,0.0 99.0,910.0) 端が通り芯の交点にないので読み込みません。",
          "耐力壁 1階 (0.0,0.0 1820.0,910.0) 通り芯に沿わない斜めの線なので読み込みません。",
          "梁 2階 (1820.0,0.0 1820.0,0.0) 長さがない線なので読み込みません。",
          "リンクファイルの 10 行目（JWWTML.LINE4）の階 5.0 は 1, 2, 3 のいずれでもないので、1 "
          "階として読み込みました。"})
        EXPECT_NE(log.find(std::string("jww リンクファイル: ") + line), std::string::npos)
            << line << "\n"
            << log;
}

// A title or comment longer than the general items' box holds is cut to it, and the message
// window says so; texts that fit arrive whole, without a word.
TEST_F(JwwLinkTest, TitleAndCommentAreCutToTheirBoxes) {
    std::string fullWidth;
    for (int k = 0; k < 100; ++k) fullWidth += "あ";
    core::ClearCalcMessages();
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.TITLE(\"" + std::string(40000, 'a') + "\")\r\n" +
                     "JWWTML.COMMENT(\"" + core::Utf8ToCp932(fullWidth) + "\")\r\n"));
    EXPECT_EQ(core::general().ProjectTexts[0], std::string(32767, 'A'));
    EXPECT_EQ(core::general().ProjectTexts[7], core::LeftChars(fullWidth, 80));
    EXPECT_EQ(core::general().ProjectTexts[7].size(), 80u * 3);
    const std::string& log = core::app().MessageText;
    EXPECT_NE(log.find("物件名が長すぎるので、初めの 32767 文字を読み込みました。"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("コメントが長すぎるので、初めの 80 文字を読み込みました。"),
              std::string::npos)
        << log;
    EXPECT_TRUE(ui_->Shown().empty());

    core::ClearCalcMessages();
    ASSERT_TRUE(Read(Grid({0, 1820}) + "JWWTML.TITLE(\"" + std::string(32767, 'b') + "\")\r\n" +
                     "JWWTML.COMMENT(\"" + core::Utf8ToCp932(core::LeftChars(fullWidth, 80)) +
                     "\")\r\n"));
    EXPECT_EQ(core::general().ProjectTexts[0], std::string(32767, 'B'));
    EXPECT_EQ(core::general().ProjectTexts[7], core::LeftChars(fullWidth, 80));
    EXPECT_EQ(core::app().MessageText.find("長すぎる"), std::string::npos);
}

// A sample project after a link import, saved and opened again: the file holds the link file's
// grid and members, and the rest of the project as it was.
TEST_F(JwwLinkTest, SavedAndReopenedTheProjectHoldsTheLinkFilesPlan) {
    core::FillChoiceLists();
    core::app().WorkFolder = dir_.string() + "/";
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
    const auto general = core::general();
    const int16_t storeys = core::plan().StoreyCount;

    ASSERT_TRUE(
        Read("JWWTML.SETXTORI(0,0,\"P1\")\r\nJWWTML.SETXTORI(910,0,\"P2\")\r\n"
             "JWWTML.SETXTORI(2730,0,\"P3\")\r\nJWWTML.SETYTORI(0,0,\"Q1\")\r\n"
             "JWWTML.SETYTORI(0,1820,\"Q2\")\r\nJWWTML.CIRCLEC(910,1820,120,1)\r\n"
             "JWWTML.LINE3(0,1820,2730,1820,1)\r\nJWWTML.LINE1(0,0,0,1820,1)\r\n"));
    std::string path = Path("linked.Jdt");
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    ASSERT_TRUE(datafile::projectFile().SaveSucceeded);
    ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);

    const auto& plan = core::plan();
    EXPECT_EQ(plan.GridSpacingTable(0, 1), 91000);
    EXPECT_EQ(plan.GridSpacingTable(0, 2), 182000);
    EXPECT_EQ(plan.GridSpacingTable(1, 1), 182000);
    EXPECT_EQ(core::Trim(plan.GridNamesTyped(0, 3)), "P3");
    ASSERT_EQ(plan.ColumnCount[1], 1);
    EXPECT_EQ(plan.ColumnTable[1][0].X, 2);
    EXPECT_EQ(plan.ColumnTable[1][0].Y, 2);
    EXPECT_EQ(plan.ColumnTable[1][0].Size, 120);
    ASSERT_EQ(plan.BeamCount[1], 1);
    EXPECT_EQ(plan.BeamTable[1][0].EndX, 3);
    EXPECT_EQ(plan.BearingWallCount[0], 1);
    EXPECT_EQ(plan.ColumnCount[2] + plan.BeamCount[2] + plan.WallCount[0] + plan.WallCount[1], 0);
    EXPECT_EQ(plan.StoreyCount, storeys);
    EXPECT_EQ(core::general().ProjectTexts, general.ProjectTexts);
    EXPECT_EQ(core::general().TimberStrengthTable, general.TimberStrengthTable);
}

}  // namespace
