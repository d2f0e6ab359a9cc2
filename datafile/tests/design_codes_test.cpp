// The coded fields of the general items that hold design choices and summary-sheet choices: a
// value their table does not hold can only come from a broken file and is refused, the box
// naming its line, the field and what it takes; every value of the tables reads as written.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "datafile/open_save.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_house_text.h"

namespace design_codes {

// The sample with line `n` (from 1) after `header` replaced by `line`.
std::string SampleWithLine(const std::string& header, int n, const std::string& line) {
    std::string text = filetest::SampleHouseText();
    std::size_t at = text.find("\r\n" + header + "\r\n");
    if (at == std::string::npos) return {};
    at += 2;
    for (int k = 0; k < n; ++k) at = text.find("\r\n", at) + 2;
    const std::size_t end = text.find("\r\n", at);
    return text.replace(at, end - at, line);
}

// The line of the file on which line `n` after `header` stands.
std::size_t LineAfter(const std::string& header, int n) {
    return filetest::HeaderLineOf(filetest::SampleHouseText(), header) + n;
}

// Twenty grid values, the given ones first and 0 after them.
std::string GridLine(const std::string& first, int given) {
    std::string line = first;
    for (int k = given; k < 20; ++k) line += "  0 ";
    return line;
}

struct Case {
    const char* what;
    std::string header;  // the section, and the line after its header that is replaced
    int line;
    std::string text;
    std::vector<std::string> said;  // what the refusal says (refused cases)
    std::function<bool()> read;     // what the model holds (read cases)
};

class DesignCodes : public ::testing::Test {
  protected:
    filetest::OpenedFiles files{"designcodes"};

    std::vector<std::string> Open(const std::string& text) { return files.Open(text); }
};

const std::string kSill = ":GENERAL12", kSummary = ":GENERAL14", kGrid = ":GENERAL18";
const std::string kTable = ":GENERAL19", kChoices = ":GENERAL20", kSlab = ":GENERAL25";
const std::string kConcreteLine = " 132.496  66.248  0  0  0 ";
const std::string kSlabRebar = "  155  235  195  295  215  320 ";
const std::string kSlabConcrete = "  .6  .9  .7  1.05  .74  1.11  .77  1.155  .79  1.185  0  0 ";

// Each value below only a broken file holds: one box, with the line, the field and what it
// takes, and no internal error.
TEST_F(DesignCodes, ACodeOutsideItsTableIsRefusedWithItsLine) {
    const std::vector<Case> cases = {
        {"a first-storey sill kind 13",
         kSill,
         4,
         " 13  2  2  2 ",
         {"１階柱土台の材種 13", "1 から 12"},
         {}},
        {"a penthouse sill kind 13", kSill, 4, " 2  2  2  13 ", {"PH階柱土台の材種 13"}, {}},
        {"a summary concrete 6",
         kSummary,
         22,
         kConcreteLine + "6  0  1  0  0 ",
         {"基礎コンクリートの設計基準強度 6", "0 から 5"},
         {}},
        {"a summary concrete -1",
         kSummary,
         22,
         kConcreteLine + "-1  0  1  0  0 ",
         {"基礎コンクリートの設計基準強度 -1"},
         {}},
        {"a slab reinforcement of code 5",
         kGrid,
         4,
         GridLine(" 5  15  7 ", 3),
         {"スラブの配筋 5", "1 から 4"},
         {}},
        {"a diagonal-wall option 2",
         kGrid,
         5,
         GridLine(" 0  1  2 ", 3),
         {"斜め通り/耐力壁 2", "0, 1"},
         {}},
        {"a timber kind of material class 3",
         kGrid,
         3,
         GridLine(" 0  0  0  0  0  3 ", 6),
         {"材種の区分（構造材・異等級・同等級） 3", "0 から 2"},
         {}},
        {"a further beam timber kind 13",
         kGrid,
         7,
         GridLine(" 0  0  13 ", 3),
         {"梁材種の設定の変更する材種 13", "1 から 12"},
         {}},
        {"a material table of 16 rows",
         kTable,
         1,
         " 16  6 ",
         {"使用材料の表の行数 16", "0 から 15"},
         {}},
        {"a material table of 7 columns",
         kTable,
         1,
         " 15  7 ",
         {"使用材料の表の列数 7", "0 から 6"},
         {}},
        {"a calculation kind 0",
         kChoices,
         1,
         " 0  0  1  0  0  0  0  0  0  0 ",
         {"適応する構造計算の種類 0", "1 から 3"},
         {}},
        {"a steel notification 3",
         kChoices,
         1,
         " 3  3  1  0  0  0  0  0  0  0 ",
         {"告示第５９３号 鉄骨造における適用関係 3", "0 から 2"},
         {}},
        {"a mixed notification 0",
         kChoices,
         1,
         " 3  0  0  0  0  0  0  0  0  0 ",
         {"告示第５９３号 混構造 0", "1 から 3"},
         {}},
        {"a pile-study presence 3",
         kChoices,
         2,
         " 1  1  1  1  3  0  0  0  0  0 ",
         {"基礎ぐい等の検討 3", "1, 2"},
         {}},
        {"a slab rebar grade 3", kSlab, 1, " 3" + kSlabRebar, {"スラブの鉄筋 3", "0 から 2"}, {}},
        {"a slab rebar grade -1", kSlab, 1, "-1" + kSlabRebar, {"スラブの鉄筋 -1"}, {}},
        {"a slab concrete 5",
         kSlab,
         2,
         " 5" + kSlabConcrete,
         {"スラブのコンクリート 5", "0 から 4"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = SampleWithLine(c.header, c.line, c.text);
        ASSERT_FALSE(text.empty());
        const auto boxes = Open(text);
        // Each case is told on its own: a file read silently does not hide the cases after it.
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.size() != 1u) continue;
        EXPECT_NE(boxes[0].find("ファイルの書式が不正です。"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(filetest::UnreadableLine(LineAfter(c.header, c.line))),
                  std::string::npos)
            << boxes[0];
        for (const std::string& part : c.said)
            EXPECT_NE(boxes[0].find(part), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[0].find("致命的エラー"), std::string::npos) << boxes[0];
    }
}

// The ends of each table read silently, as do a storey's sill kind below the table (kind 1)
// and a penthouse's (kept); a slab reinforcement cell of 0 gives none and keeps the default.
TEST_F(DesignCodes, EveryCodeOfTheTablesIsRead) {
    const auto& g = core::general();
    const std::vector<Case> cases = {
        {"sill kinds 12, below the table",
         kSill,
         4,
         " 12  0  12  0 ",
         {},
         [&] {
             return g.ColumnSillGrades[1] == 12 && g.ColumnSillGrades[2] == 1 &&
                    g.ColumnSillGrades[3] == 12 && g.ColumnSillGrades[4] == 0;
         }},
        {"concrete Fc33",
         kSummary,
         22,
         kConcreteLine + "5  0  1  0  0 ",
         {},
         [&] { return g.ConcreteGrade == 5; }},
        {"D16", kGrid, 4, GridLine(" 4  15  7 ", 3), {}, [&] { return g.SlabRebarChoice == 3; }},
        {"no slab reinforcement given",
         kGrid,
         4,
         GridLine(" 0  15  7 ", 3),
         {},
         [&] { return g.SlabRebarChoice == 0; }},
        {"each material class",
         kGrid,
         3,
         GridLine(" 0  0  1  2  0  2  1  1 ", 8),
         {},
         [&] {
             return g.TimberMaterialClass[2] == 1 && g.TimberMaterialClass[3] == 2 &&
                    g.TimberMaterialClass[5] == 2;
         }},
        {"both wall directions",
         kGrid,
         5,
         GridLine(" 0  1  1 ", 3),
         {},
         [&] { return g.DiagonalWallOption == 1; }},
        {"further kinds 12 and below",
         kGrid,
         7,
         GridLine(" 0  0  12 -1 ", 4),
         {},
         [&] { return g.BeamTimberKinds[2] == 12 && g.BeamTimberKinds[3] == -1; }},
        {"the ends of the summary choices",
         kChoices,
         1,
         " 1  2  3  0  0  0  0  0  0  0 ",
         {},
         [&] {
             return g.CalculationKind == 1 && g.SteelNotification593 == 2 &&
                    g.MixedNotification593 == 3;
         }},
        {"presence 2",
         kChoices,
         2,
         " 2  2  2  2  2  0  0  0  0  0 ",
         {},
         [&] { return g.SummaryPresenceOptions[4] == 2; }},
        {"slab SD345", kSlab, 1, " 2" + kSlabRebar, {}, [&] { return g.SlabRebarGrade == 2; }},
        {"slab Fc30", kSlab, 2, " 4" + kSlabConcrete, {}, [&] { return g.SlabConcreteGrade == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = SampleWithLine(c.header, c.line, c.text);
        ASSERT_FALSE(text.empty());
        const auto boxes = Open(text);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_TRUE(c.read());
    }
}

}  // namespace design_codes
