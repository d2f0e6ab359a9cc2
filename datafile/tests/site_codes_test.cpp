// The coded fields of the general-items sections: a code its table does not hold is refused
// with its line and what the field takes; a value a reading rule covers reads silently as the
// rule says; a check box's value reads as the one value the window stores, so every reader of
// it agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/open_save.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_house_text.h"

namespace site_codes {

// The sample's lines that hold the coded fields, as the sample has them.
const std::string kUses = ":GENERAL2\r\n 2  1  0  3  0  0  0 \r\n";
const std::string kOtherUses = "\r\n 0  0  0  0  0  0  0  0  0  0  0  0  0  0 -1 -1";
const std::string kRoof = ":GENERAL3\r\n .5  2.9  2.8  0  6.2  7.8  0 \r\n 0  1  .6  .45 \r\n";
const std::string kSideAreas = ":GENERAL5\r\n-1 \r\n";
const std::string kGrades = ":GENERAL11\r\n 0  1  1  1  0  0 \r\n";
const std::string kBoxes = ":GENERAL11\r\n 0  1  1  1  0  0 \r\n 0  0  0  1  1  0 \r\n";
const std::string kSill = "\r\n 2  105  12  20.7  235  30  3 \r\n";

std::string With(const std::string& from, const std::string& to) {
    return filetest::SampleHouseWith(from, to);
}

// The line (from 1) of the sample on which the text `at` begins, after its leading CR LF.
std::size_t LineOf(const std::string& at) {
    const std::string text = filetest::SampleHouseText();
    const std::size_t found = text.find(at);
    const std::size_t skip = at.rfind("\r\n", 0) == 0 ? 2 : 0;
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + found + skip, '\n'));
}

class SiteCodes : public ::testing::Test {
  protected:
    filetest::OpenedFiles files{"sitecodes"};

    std::vector<std::string> Open(const std::string& text) { return files.Open(text); }
};

// A code no table of the program holds can only come from a broken file: one box names its
// line, the field and what it takes, and nothing of the file is read.
TEST_F(SiteCodes, ACodeOutsideItsTableIsRefusedWithItsLine) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> said;
    } cases[] = {
        {"a storey's use 7",
         With(kUses, ":GENERAL2\r\n 2  1  0  3  7  0  0 \r\n"),
         {filetest::UnreadableLine(LineOf(kUses) + 1), "各階建物用途（積載荷重） 7",
          "0 から 6, 21 から 24"}},
        {"the roof's use 25",
         With(kUses, ":GENERAL2\r\n 2  1  0  25  0  0  0 \r\n"),
         {filetest::UnreadableLine(LineOf(kUses) + 1), "各階建物用途（積載荷重） 25"}},
        {"an other floor's use 20",
         With(kOtherUses, "\r\n 20  0  0  0  0  0  0  0  0  0  0  0  0  0 -1 -1"),
         {filetest::UnreadableLine(LineOf(kOtherUses)), "各階建物用途（積載荷重） 20"}},
        {"a roof shape 5",
         With(kRoof, ":GENERAL3\r\n .5  2.9  2.8  0  6.2  7.8  0 \r\n 0  5  .6  .45 \r\n"),
         {filetest::UnreadableLine(LineOf(kRoof) + 2), "屋根の形状 5", "0 から 4"}},
        {"a seismic grade 4",
         With(kGrades, ":GENERAL11\r\n 0  4  1  1  0  0 \r\n"),
         {filetest::UnreadableLine(LineOf(kGrades) + 1), "耐震等級 4", "1 から 3"}},
        {"a wind grade 3",
         With(kGrades, ":GENERAL11\r\n 0  1  3  1  0  0 \r\n"),
         {filetest::UnreadableLine(LineOf(kGrades) + 1), "耐風等級 3", "1 から 2"}},
        {"a snow grade 3",
         With(kGrades, ":GENERAL11\r\n 0  1  1  3  0  0 \r\n"),
         {filetest::UnreadableLine(LineOf(kGrades) + 1), "耐積雪等級 3", "1 から 2"}},
        {"a sill species group 4",
         With(kSill, "\r\n 2  105  12  20.7  235  30  4 \r\n"),
         {filetest::UnreadableLine(LineOf(kSill)), "土台樹種グループ 4", "1 から 3"}},
        {"a sill species group -1",
         With(kSill, "\r\n 2  105  12  20.7  235  30 -1 \r\n"),
         {filetest::UnreadableLine(LineOf(kSill)), "土台樹種グループ -1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        // Each case is told on its own: one read silently does not hide the cases after it.
        if (!filetest::ExpectOneRefusal(Open(c.text), c.said)) continue;
        EXPECT_EQ(core::plan().BeamCount[1], 0);
    }
}

// The values of the tables, and those the reading rules cover (a negative use is none, a
// negative roof shape flat, a grade of 0 or less grade 1, a sill group 0 group J3), read
// without a word.
TEST_F(SiteCodes, CodesOfTheTablesAndOfTheReadingRulesReadSilently) {
    auto& g = core::general();
    auto opened = [&](const std::string& text) {
        const auto boxes = Open(text);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        return core::plan().BeamCount[1] > 0;
    };
    ASSERT_TRUE(opened(With(kUses, ":GENERAL2\r\n 2  1  0  24 -2  6  21 \r\n")));
    EXPECT_EQ(g.StoreyUses[0], 24);
    EXPECT_EQ(g.StoreyUses[1], 0);
    EXPECT_EQ(g.StoreyUses[2], 6);
    EXPECT_EQ(g.StoreyUses[3], 21);
    ASSERT_TRUE(opened(With(kOtherUses, "\r\n-5  4  0  0  0  0  0  0  0  0  0  0  0  0 -1 -1")));
    EXPECT_EQ(g.OtherFloorUses[1], 0);
    EXPECT_EQ(g.OtherFloorUses[2], 4);
    for (const auto& [shape, read] : {std::pair{"-1", 0}, {"4", 4}}) {
        ASSERT_TRUE(opened(With(kRoof, ":GENERAL3\r\n .5  2.9  2.8  0  6.2  7.8  0 \r\n 0 " +
                                           std::string(shape) + "  .6  .45 \r\n")));
        EXPECT_EQ(g.RoofShape, read) << shape;
    }
    ASSERT_TRUE(opened(With(kGrades, ":GENERAL11\r\n 0  3  2  2  0  0 \r\n")));
    EXPECT_EQ(g.SeismicGrade, 3);
    EXPECT_EQ(g.WindGrade, 2);
    EXPECT_EQ(g.SnowGrade, 2);
    ASSERT_TRUE(opened(With(kGrades, ":GENERAL11\r\n 0  0 -1 -7  0  0 \r\n")));
    EXPECT_EQ(g.SeismicGrade, 1);
    EXPECT_EQ(g.WindGrade, 1);
    EXPECT_EQ(g.SnowGrade, 1);
    ASSERT_TRUE(opened(With(kSill, "\r\n 2  105  12  20.7  235  30  0 \r\n")));
    EXPECT_EQ(g.SillSpeciesGroup, 3);
}

// A check box of the window stores 1 (the grades' box and the two hardware boxes) or -1 (the
// shared side areas). Some readers test for that value and some for non-zero, so a file's other
// non-zero value was shown ticked and not acted on, or the reverse: it reads as the window's.
TEST_F(SiteCodes, AnyNonZeroCheckBoxValueReadsAsTheOneTheWindowStores) {
    auto& g = core::general();
    for (const auto& [written, read] : {std::pair{"-1", 1}, {"2", 1}, {"0", 0}}) {
        SCOPED_TRACE(written);
        const std::string w = written;
        const auto boxes =
            Open(With(kBoxes, ":GENERAL11\r\n " + w + "  1  1  1  0  0 \r\n 0  0  0 " + w + " " +
                                  w + "  0 \r\n"));
        ASSERT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_EQ(g.PerformanceGradeMode, read);
        EXPECT_EQ(g.ShowHardwareOnPlan, read);
        EXPECT_EQ(g.ShowHardwareInUpliftTable, read);
    }
    for (const auto& [written, read] : {std::pair{"1", -1}, {"3", -1}, {"0", 0}}) {
        const auto boxes = Open(With(kSideAreas, ":GENERAL5\r\n" + std::string(written) + " \r\n"));
        ASSERT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_EQ(g.SharedSideAreas, read) << written;
    }
}

}  // namespace site_codes
