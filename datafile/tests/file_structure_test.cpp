// A project file is read as the structure it has: a section holds exactly the records of its
// count, one file holds one header and one version line, and every member stands on grid lines
// the house has. What breaks the structure refuses the file, its box naming the line, the
// field, the value and what the field takes; what the reading rules keep (a member on a level
// the house lacks, a floor cell outside the grid) is read as they say and named in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/plan.h"
#include "datafile/section_state.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_house_text.h"

namespace file_structure {

using filetest::HeaderLineOf;
using filetest::SampleHouseText;
using filetest::SampleHouseWith;
using filetest::UnreadableLine;

struct Refused {
    const char* what;
    std::string text;
    std::vector<std::string> said;
};

class FileStructure : public ::testing::Test {
  protected:
    filetest::OpenedFiles files{"filestructure"};
};

TEST_F(FileStructure, WhatBreaksTheStructureIsRefusedWithItsLine) {
    const std::string sample = SampleHouseText();
    const std::size_t walls = HeaderLineOf(sample, ":KABE1");
    const std::size_t loads = HeaderLineOf(sample, ":SHARI");
    const std::size_t outline = HeaderLineOf(sample, ":GAISYUU");
    const std::size_t lines =
        static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n'));
    const std::vector<Refused> cases = {
        // 14 walls of two lines each; a count of 13 leaves the 14th wall's number line.
        {"a wall count one short",
         SampleHouseWith(":KABE1\r\n 14 \r\n", ":KABE1\r\n 13 \r\n"),
         {UnreadableLine(walls + 2 + 2 * 13), ":KABE1 の数 13 の記録の後に",
          "ファイルの終わりです"}},
        {"an outline count one short",
         SampleHouseWith(":GAISYUU\r\n 8 \r\n", ":GAISYUU\r\n 7 \r\n"),
         {UnreadableLine(outline + 2 + 7), ":GAISYUU の数 7", " 2  1  1  1  9 "}},
        {"a line of another kind between two sections",
         SampleHouseWith(":SUBFILE\r\n", "メモ\r\n:SUBFILE\r\n"),
         {UnreadableLine(outline + 10), ":GAISYUU の数 8", "メモ"}},
        {"a second file after the first",
         sample + sample,
         {UnreadableLine(lines + 1), "2 つ目のファイルの見出しかバージョンの行", "Z02I100SD3"}},
        {"a second version line in a section whose lines are passed over",
         SampleHouseWith(":JIKUBEND\r\n", ":JIKUBEND\r\nVersion 8.12\r\n"),
         {"2 つ目のファイルの見出しかバージョンの行「Version 8.12」"}},
        {"a grid index beyond the house's grid",
         SampleHouseWith(" 1  3  1  7  1  1200 ", " 1  3  1  181  1  1200 "),
         {UnreadableLine(loads + 2),
          "通り番号 181 は範囲外です（この建物の通りは 1 から 180 までです）"}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        filetest::ExpectOneRefusal(files.Open(c.text), c.said);
    }
}

// Blank lines at the end of a file end it as its end does; numbers after the last number a
// section's last record takes, on its line, are passed over as the records' readers pass them.
TEST_F(FileStructure, BlankLinesAtTheEndAndNumbersAfterARecordAreRead) {
    EXPECT_TRUE(files.Open(SampleHouseText() + "\r\n\r\n  \r\n").empty());
    EXPECT_EQ(core::plan().LineLoadCount, 1);
    EXPECT_TRUE(
        files.Open(SampleHouseWith(" 2  1  1  1  9 \r\n:SUBFILE", " 2  1  1  1  9  0 \r\n:SUBFILE"))
            .empty());
    EXPECT_EQ(core::plan().FloorSegmentCount, 8);
}

// A member on a level the house does not have is kept as read (a save drops it, the
// calculation passes over it): the file is read and the message log names it once per section,
// with the line of the first, the level number as written and the numbers the house takes.
TEST_F(FileStructure, AMemberOnALevelTheHouseLacksIsNamedInTheLog) {
    const std::string sample = SampleHouseText();
    const std::size_t loads = HeaderLineOf(sample, ":SHARI");
    const std::size_t outline = HeaderLineOf(sample, ":GAISYUU");
    const std::size_t beams = HeaderLineOf(sample, ":HARI3");
    const std::size_t checks = HeaderLineOf(sample, ":CHARI");
    const std::string takes = "（2 階建てのこの建物の階の番号 0, 1, 2, 11, 12 のどれかです）。";
    struct Logged {
        const char* what;
        std::string text;
        std::string said;
    };
    const Logged cases[] = {
        {"a line load on level 4",
         SampleHouseWith(" 1  3  1  7  1  1200 ", " 4  3  1  7  1  1200 "),
         std::to_string(loads + 2) + " 行目の線荷重（1 件）は、階の番号 4 がこの建物にない階" +
             "のため、計算に使われません" + takes},
        // 10 is level 4 by the reading rule of level numbers (10 and above less 6).
        {"two outline segments on level number 10",
         SampleHouseWith(" 2  1  1  11  1 \r\n 2  11  1  11  9 ",
                         " 10  1  1  11  1 \r\n 10  11  1  11  9 "),
         std::to_string(outline + 6) + " 行目の床面外周（2 件）は、階の番号 10 がこの建物にない" +
             "階のため、計算に使われません" + takes},
        // 13 is level 7 by the reading rule of a check beam's level (10 and above less 6).
        {"two check beams on level number 13",
         SampleHouseWith(":CHARI\r\n 0 \r\n",
                         ":CHARI\r\n 2 \r\n"
                         " 13  0  1  1  3  1  0  0  3  0  0  0  0  1  1  0  0  3  0  0  0 \r\n"
                         " 13  0  1  3  3  3  0  0  3  0  0  0  0  1  1  0  0  3  0  0  0 \r\n"),
         std::to_string(checks + 2) + " 行目の検定梁（2 件）は、階の番号 13 がこの建物にない" +
             "階のため、計算に使われません" + takes},
        {"a beam on the third floor",
         SampleHouseWith(":HARI3\r\n 0 \r\n",
                         ":HARI3\r\n 1 \r\n 1  1  1  4  1  0  0  0  0  0 "
                         "-1 -1  0  0  0  0  1  0 \r\n\r\n"),
         std::to_string(beams + 1) + " 行目の梁（1 件）は、階の番号 3 がこの建物にない階のため、" +
             "計算に使われません" + takes},
    };
    for (const Logged& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        EXPECT_TRUE(files.Open(c.text).empty());
        EXPECT_EQ(datafile::sections().ReadWarnings, std::vector<std::string>{c.said});
    }
    EXPECT_EQ(core::plan().BeamCount[3], 1);
}

// A floor cell outside the grid is cleared again by the reading rule of floor cells: the file
// is read and the message log names the cell and its line.
TEST_F(FileStructure, AFloorCellOutsideTheGridIsNamedInTheLog) {
    const std::string sample = SampleHouseText();
    const std::size_t cells = HeaderLineOf(sample, ":NEDA_DIRECTION0");
    EXPECT_TRUE(files
                    .Open(SampleHouseWith(":NEDA_DIRECTION0\r\n 80 \r\n 1  1  1024 ",
                                          ":NEDA_DIRECTION0\r\n 80 \r\n 181  1  1024 "))
                    .empty());
    const auto& warnings = datafile::sections().ReadWarnings;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], std::to_string(cells + 2) +
                               " 行目の床の区画（181, 1）は、この建物の通りの外（区画の番号は 1 "
                               "から 179 まで）のため読み込みません。");
}

}  // namespace file_structure
