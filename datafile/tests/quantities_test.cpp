// The quantities of the project file: a value no house can have (a negative length or load, a
// wall 400 m high) is refused with its line, its field, the value and what the field takes;
// the values of its range, 0 where it stands for "automatic" included, read without a word. A
// general item the calculation's check holds is left to that check, which names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/field_rules.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_house_text.h"

namespace quantities {

// The sample's lines that hold the quantities, as the sample has them.
const std::string kSoil = "\r\n 50  .3 \r\n";
const std::string kSnow = "\r\n 0  0  0  30 \r\n";
const std::string kWall =
    ":TAIRYOKU_KABE1\r\n 20 \r\n 1  1  3  1  2.5  0  0  0  0  0  0  0  0  0  0 ";
const std::string kColumn =
    ":HASHIRA2\r\n 30 \r\n 1  1  12  3  0 -1 -1  0  0  0  0  0 -1  0  0  0 -1 -1  0  0  0  0  0  0 "
    " 0  0 ";
const std::string kStrut = ":TSUKA0\r\n 20 \r\n 2  2  0  0  0  0  0 ";
const std::string kBeam = ":HARI2\r\n 69 \r\n 1  1  3  1  1  1  105  210 ";

// The sample with the record line of `at` (its last line) written as `line`.
std::string WithRecord(const std::string& at, const std::string& line) {
    const std::size_t head = at.rfind("\r\n");
    return filetest::SampleHouseWith(at, at.substr(0, head + 2) + line);
}

// The line (from 1) of the sample on which the last line of `at` stands.
std::size_t LastLineOf(const std::string& at) {
    const std::string text = filetest::SampleHouseText();
    const std::size_t found = text.find(at);
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + found + at.size(), '\n'));
}

class Quantities : public ::testing::Test {
  protected:
    filetest::OpenedFiles files{"quantities"};
};

TEST_F(Quantities, AValueOutsideItsRangeIsRefusedWithLineFieldValueAndRange) {
    const struct {
        const char* what;
        std::string text;
        std::size_t line;
        std::vector<std::string> said;
    } cases[] = {
        {"a wall's stiffness factor -1",
         WithRecord(kWall, " 1  1  3  1  2.5  0  0  0  0  0 -1  0  0  0  0 "),
         LastLineOf(kWall),
         {"壁の剛性 Ｐ× -1", "0 から 9999 までの整数"}},
        {"a wall 400 m high",
         WithRecord(kWall, " 1  1  3  1  2.5  0  0  0  0  0  0  40000  0  0  0 "),
         LastLineOf(kWall),
         {"横架材天端間高さ(m) 40000", "0 から 50 までの数"}},
        {"a wall -2.8 m high",
         WithRecord(kWall, " 1  1  3  1  2.5  0  0  0  0  0  0 -2.8  0  0  0 "),
         LastLineOf(kWall),
         {"横架材天端間高さ(m) -2.8"}},
        {"a column's buckling length -3 m",
         WithRecord(
             kColumn,
             " 1  1  12  3  0 -1 -1  0  0  0  0 -3 -1  0  0  0 -1 -1  0  0  0  0  0  0  0  0 "),
         LastLineOf(kColumn),
         {"座屈長さ(m) -3", "0 から 9.999 までの数"}},
        {"a column's added snow load -800 N",
         WithRecord(kColumn,
                    " 1  1  12  3  0 -1 -1  0  0  0  0  0 -1  0  0  0 -1 -1  0  0  0  0  0 "
                    "-800  0  0 "),
         LastLineOf(kColumn),
         {"追加荷重 Ｓ (N) -800", "0 以上の数"}},
        {"a strut's dead load -50 N",
         WithRecord(kStrut, " 2  2 -50  0  0  0  0 "),
         LastLineOf(kStrut),
         {"追加荷重 Ｇ (N) -50"}},
        {"a beam -10.5 cm wide",
         WithRecord(kBeam, " 1  1  3  1  1  1 -105  210 "),
         LastLineOf(kBeam),
         {"梁幅 -10.5", "0 から 999.9 までの数"}},
        // Past a single's range a quantity is named by its field's caption, as above.
        {"a wall 1e309 m high",
         WithRecord(kWall, " 1  1  3  1  2.5  0  0  0  0  0  0  1e309  0  0  0 "),
         LastLineOf(kWall),
         {"横架材天端間高さ(m) 1e309 は読み込める範囲を超えています（絶対値が 3.402823E+38 "
          "までの数です）"}},
        {"a column's buckling length -1e309 m",
         WithRecord(
             kColumn,
             " 1  1  12  3  0 -1 -1  0  0  0  0 -1e309 -1  0  0  0 -1 -1  0  0  0  0  0  0  0  0 "),
         LastLineOf(kColumn),
         {"座屈長さ(m) -1e309 は読み込める範囲を超えています"}},
        {"a strut's added snow load 1e309 N",
         WithRecord(kStrut, " 2  2  0  0  0  0  1e309 "),
         LastLineOf(kStrut),
         {"追加荷重 Ｓ (N) 1e309 は読み込める範囲を超えています"}},
        {"a column's field without a caption 1e309",
         WithRecord(
             kColumn,
             " 1  1  12  3  0 -1 -1  0  1e309  0  0  0 -1  0  0  0 -1 -1  0  0  0  0  0  0  0  0 "),
         LastLineOf(kColumn),
         {"9 番目の数値 1e309 は読み込める範囲を超えています"}},
        {"a ground bearing stress of 1e309",
         filetest::SampleHouseWith(kSoil, "\r\n 1e309  .3 \r\n"),
         LastLineOf(kSoil) - 1,
         {"地盤許容応力度(kN/m2) 1e309 は読み込める範囲を超えています"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        std::vector<std::string> said = c.said;
        said.push_back(filetest::UnreadableLine(c.line));
        if (!filetest::ExpectOneRefusal(files.Open(c.text), said)) continue;
        EXPECT_EQ(core::plan().BeamCount[1], 0) << "nothing of the file is read";
    }
}

TEST_F(Quantities, ValuesOfTheRangesReadAsWritten) {
    auto& p = core::plan();
    auto opened = [&](const std::string& text) {
        const auto boxes = files.Open(text);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        return p.BeamCount[1] > 0;
    };
    ASSERT_TRUE(opened(WithRecord(kWall, " 1  1  3  1  2.5  0  0  0  0  0  120  2.85  0  0  0 ")));
    EXPECT_EQ(p.BearingWallTable[1][0].StiffnessFactor, 120);
    EXPECT_FLOAT_EQ(p.BearingWallTable[1][0].WallHeight, 2.85f);
    ASSERT_TRUE(opened(WithRecord(kWall, " 1  1  3  1  2.5  0  0  0  0  0  9999  50  0  0  0 ")));
    EXPECT_EQ(p.BearingWallTable[1][0].StiffnessFactor, 9999);
    EXPECT_FLOAT_EQ(p.BearingWallTable[1][0].WallHeight, 50);
    ASSERT_TRUE(opened(WithRecord(
        kColumn,
        " 1  1  12  3  0 -1 -1  0  0  0  0  9.999 -1  0  0  0 -1 -1  0  0  0  0  0  800  0  0 ")));
    EXPECT_EQ(p.ColumnTable[2][0].BucklingLength, 9999);
    EXPECT_FLOAT_EQ(p.ColumnTable[2][0].AddLoadS, 800);
    ASSERT_TRUE(opened(WithRecord(kBeam, " 1  1  3  1  1  1  0  9999 ")));
    EXPECT_EQ(p.BeamTable[2][0].Width, 0) << "the size the design decides";
    EXPECT_EQ(p.BeamTable[2][0].Depth, 9999);
    // The general items the calculation's check holds are read as they are, for it to name.
    ASSERT_TRUE(opened(filetest::SampleHouseWith(kSnow, "\r\n 0  0  0 -30 \r\n")));
    EXPECT_EQ(core::general().SnowDepth, -30);
    ASSERT_TRUE(opened(filetest::SampleHouseWith(kSoil, "\r\n-50  .3 \r\n")));
    EXPECT_FLOAT_EQ(core::general().SoilBearingCapacity, -50);
}

// The refusal an import or another reader takes from the rule: nothing for a value the field
// takes, else the field, the value as written and the range.
TEST(QuantityRefusal, NamesTheFieldTheValueAsWrittenAndTheRange) {
    EXPECT_FALSE(datafile::QuantityRefusal(datafile::WallHeightRule(), 0));
    EXPECT_FALSE(datafile::QuantityRefusal(datafile::WallHeightRule(), 50));
    EXPECT_EQ(datafile::QuantityRefusal(datafile::WallHeightRule(), 50.5, "50.50"),
              "横架材天端間高さ(m) 50.50 は読めません（0 から 50 までの数です）。");
    EXPECT_EQ(datafile::QuantityRefusal(datafile::WallStiffnessRule(), 120.5),
              "壁の剛性 Ｐ× 120.5 は読めません（0 から 9999 までの整数です）。");
    EXPECT_TRUE(datafile::QuantityRefusal(datafile::SoilBearingRule(), std::nan("")));
}

}  // namespace quantities
