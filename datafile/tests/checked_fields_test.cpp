// A value of a project file that only a broken file holds is refused where it is read, the box
// naming its line and why; a section header the reader cannot take as it stands is named in the
// message log with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/open_save.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_house_text.h"
#include "datafile/write_file.h"

namespace checked_fields {

std::string SampleText() {
    return filetest::SampleHouseText();
}
std::string SampleWith(const std::string& from, const std::string& to) {
    return filetest::SampleHouseWith(from, to);
}
// The line (from 1) of the sample on which `header` stands.
std::size_t HeaderLine(const std::string& header) {
    return filetest::HeaderLineOf(SampleText(), header);
}

struct Refused {
    const char* what;
    std::string text;               // the file (UTF-8)
    std::vector<std::string> said;  // what the one box says besides the bad-format words
};

class CheckedFields : public ::testing::Test {
  protected:
    filetest::OpenedFiles files{"checkedfields"};

    ~CheckedFields() override { datafile::dataFileHooks() = datafile::DataFileHooks{}; }

    std::vector<std::string> Open(const std::string& text) { return files.Open(text); }

    // Opens each case's file: each is refused with one box naming the line and the reason.
    void ExpectRefused(const std::vector<Refused>& cases);
    // The check-beam entry's notch sides and notch flag.
    void CheckBeamCodesAreRefused();
};

void CheckedFields::ExpectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        // Each case is told on its own: a file read silently does not hide the cases after it.
        if (!filetest::ExpectOneRefusal(Open(c.text), c.said)) continue;
        EXPECT_EQ(core::plan().BeamCount[1], 0);
    }
}

void CheckedFields::CheckBeamCodesAreRefused() {
    const std::string none = ":CHARI\r\n 0 \r\n";
    // The sample with one check beam whose span notch side, end notch side and notch flag are
    // as given.
    auto entry = [&](const char* span, const char* end, const char* flag) {
        return SampleWith(none, std::string(":CHARI\r\n 1 \r\n 1  0  1  1  3  1  0  0 ") + span +
                                    "  0  0  0  0  1  1  0  0 " + end + "  0 " + flag + "  0 \r\n");
    };
    const std::size_t line = HeaderLine(":CHARI") + 2;
    const std::vector<Refused> cases = {
        {"a span notch side 4",
         entry("4", "3", "0"),
         {filetest::UnreadableLine(line), "検定梁のスパン中間部の切り欠き 4", "0 から 3"}},
        {"a span notch side -1",
         entry("-1", "3", "0"),
         {filetest::UnreadableLine(line), "切り欠き -1"}},
        {"an end notch side 7",
         entry("3", "7", "1"),
         {filetest::UnreadableLine(line), "検定梁の端部の切り欠き 7", "0 から 3"}},
        {"a notch flag 2",
         entry("1", "1", "2"),
         {filetest::UnreadableLine(line), "検定梁の切り欠きの指定 2", "0, 1"}},
        {"a notch flag -1",
         entry("1", "1", "-1"),
         {filetest::UnreadableLine(line), "検定梁の切り欠きの指定 -1"}},
    };
    ExpectRefused(cases);
    // A side not chosen (0) and every side of the table are read as written.
    for (const char* side : {"0", "1", "2", "3"}) {
        const auto boxes = Open(entry(side, side, "1"));
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        ASSERT_EQ(core::plan().CheckBeamCount, 1);
        EXPECT_EQ(core::plan().CheckBeamList[0].SpanNotchKind, std::stoi(side));
        EXPECT_EQ(core::plan().CheckBeamList[0].EndNotchKind, std::stoi(side));
    }
}

// Each value below can only come from a broken file: it is refused, the box naming the line
// and the reason, and nothing of it goes into the model.
TEST_F(CheckedFields, AValueOnlyABrokenFileHoldsIsRefusedWithItsLine) {
    const std::string beam = ":HARI1\r\n 69 \r\n 1  1  3  1  1  1  105  240";
    const std::size_t beamLine = HeaderLine(":HARI1") + 2;
    const std::string column =
        ":HASHIRA1\r\n 30 \r\n 1  1  12  3  0 -1 -1  0  0  0  0  0  0  0  0  0 -1 -1  0 ";
    const std::size_t columnLine = HeaderLine(":HASHIRA1") + 2;
    const std::string panels = ":PNEDA\r\n 0 \r\n";
    auto panel = [&](const std::string& corners) {
        return SampleWith(panels, ":PNEDA\r\n 1 \r\n 1  1024 -1  0  0 " + corners + "\r\n");
    };
    const std::size_t panelLine = HeaderLine(":PNEDA") + 2;
    const std::string weights = ":GENERAL17\r\n\r\n 0 \r\n";
    auto weight = [&](const std::string& value) {
        return SampleWith(weights, ":GENERAL17\r\n\r\n " + value + " \r\n");
    };
    const std::size_t weightLine = HeaderLine(":GENERAL17") + 2;
    const std::string head = "Z02I100SD3\r\nVersion 8.12\r\n";
    auto headed = [&](const std::string& with) { return SampleWith(head, with); };
    const std::vector<Refused> cases = {
        {"a beam kind outside the table",
         SampleWith(beam, ":HARI1\r\n 69 \r\n 1  1  3  1  12345  1  105  240"),
         {filetest::UnreadableLine(beamLine), "梁の種類 12345",
          "1, 2, 8, 16, 20, 32, 36, 272, 288"}},
        {"a beam of timber kind 13",
         SampleWith(beam, ":HARI1\r\n 69 \r\n 1  1  3  1  1  13  105  240"),
         {filetest::UnreadableLine(beamLine), "梁の材種 13", "0 から 12"}},
        {"a column's head hardware 10",
         SampleWith(
             column,
             ":HASHIRA1\r\n 30 \r\n 1  1  12  3  0 -1 -1  0  0  0  0  0  0  0  0  0  10 -1  0 "),
         {filetest::UnreadableLine(columnLine), "柱の柱頭柱脚金物 10", "-2 から 9"}},
        {"a column's splice side 3",
         SampleWith(
             column,
             ":HASHIRA1\r\n 30 \r\n 1  1  12  3  0 -1 -1  0  0  0  0  0  0  0  0  0 -1 -1  3 "),
         {filetest::UnreadableLine(columnLine), "柱の横架材継ぎ手 3"}},
        {"a column's splice hardware 11",
         SampleWith(
             column,
             ":HASHIRA1\r\n 30 \r\n 1  1  12  3  0 -1 -1  0  0  0  0  0  0  0  0  0 -1 -1  1  11 "),
         {filetest::UnreadableLine(columnLine), "柱の継ぎ手金物 11", "0 から 10"}},
        {"a panel of one point",
         panel(" 3  2  2  2  2  2  2 "),
         {filetest::UnreadableLine(panelLine), "面積がありません"}},
        {"a panel of two points",
         panel(" 2  1  1  3  3 "),
         {filetest::UnreadableLine(panelLine), "面積がありません"}},
        {"a panel of three points in a line",
         panel(" 3  1  1  2  1  3  1 "),
         {filetest::UnreadableLine(panelLine), "面積がありません"}},
        {"a beam timber kind 13",
         SampleWith(":GENERAL12\r\n 1  2 \r\n", ":GENERAL12\r\n 13  2 \r\n"),
         {filetest::UnreadableLine(HeaderLine(":GENERAL12") + 1), "梁材種の設定の材種 13",
          "1 から 12"}},
        {"a beam timber kind changed to 13",
         SampleWith(":GENERAL12\r\n 1  2 \r\n", ":GENERAL12\r\n 1  13 \r\n"),
         {filetest::UnreadableLine(HeaderLine(":GENERAL12") + 1), "梁材種の設定の変更する材種 13"}},
        {"a weight past the largest double",
         weight("1e309"),
         {filetest::UnreadableLine(weightLine),
          "1 番目の数値 1e309 は読み込める範囲を超えています（絶対値が 3.402823E+38 "
          "までの数です）"}},
        {"a weight past the largest single",
         weight("3.5e38"),
         {filetest::UnreadableLine(weightLine),
          "1 番目の数値 3.5e38 は読み込める範囲を超えています（絶対値が 3.402823E+38 "
          "までの数です）"}},
        {"a weight past the lowest double",
         weight("-1e309"),
         {filetest::UnreadableLine(weightLine), "-1e309", "範囲を超えています"}},
        {"a first line ending CR CR LF",
         headed("Z02I100SD3\r\r\nVersion 8.12\r\n"),
         {filetest::UnreadableLine(2), "バージョンの行がありません",
          "1 行目の行末が CR CR LF です"}},
        {"a first line ending LF CR",
         headed("Z02I100SD3\n\rVersion 8.12\r\n"),
         {filetest::UnreadableLine(2), "1 行目の行末が LF CR です"}},
        {"a format digit above 3",
         headed("Z02I100SD4\r\nVersion 8.12\r\n"),
         {filetest::UnreadableLine(1), "書式番号 4"}},
        {"units neither S nor K",
         headed("Z02I100XD3\r\nVersion 8.12\r\n"),
         {filetest::UnreadableLine(1), "単位系"}},
    };
    ExpectRefused(cases);
    // A beam timber kind below the table stands for the default.
    const auto below = Open(SampleWith(":GENERAL12\r\n 1  2 \r\n", ":GENERAL12\r\n 0 -1 \r\n"));
    EXPECT_TRUE(below.empty()) << below[0];
    EXPECT_EQ(core::general().BeamTimberKinds[0], 1);
    EXPECT_EQ(core::general().BeamTimberKinds[1], 0);
    // A panel with an area is read.
    const auto boxes = Open(panel(" 3  1  1  3  1  3  3 "));
    EXPECT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(core::plan().FloorPanelCount, 1);
}

// The member records' codes that only a broken file holds, each refused the same way.
TEST_F(CheckedFields, AMemberCodeOnlyABrokenFileHoldsIsRefusedWithItsLine) {
    const std::string beam = ":HARI1\r\n 69 \r\n 1  1  3  1  1  1  105  240  0  0 -1 -1  0  0 ";
    const std::size_t beamLine = HeaderLine(":HARI1") + 2;
    const std::string column = ":HASHIRA1\r\n 30 \r\n 1  1  12  3  0 ";
    // The sample's first column with its timber kind and result flag as given.
    auto columnWith = [&](const std::string& fields) {
        return SampleWith(column, ":HASHIRA1\r\n 30 \r\n 1  1  12 " + fields);
    };
    const std::size_t columnLine = HeaderLine(":HASHIRA1") + 2;
    const std::string wall =
        ":TAIRYOKU_KABE1\r\n 20 \r\n 1  1  3  1  2.5  0  0  0  0  0  0  0  0  0  0 ";
    auto bearingWall = [&](const std::string& fields) {
        return SampleWith(wall, ":TAIRYOKU_KABE1\r\n 20 \r\n 1  1  3  1  2.5 " + fields);
    };
    const std::size_t wallLine = HeaderLine(":TAIRYOKU_KABE1") + 2;
    const std::vector<Refused> cases = {
        {"a beam's wind flag 1",
         SampleWith(beam, ":HARI1\r\n 69 \r\n 1  1  3  1  1  1  105  240  0  0 -1 -1  0  1 "),
         {filetest::UnreadableLine(beamLine), "梁の耐風梁 1", "-1, 0"}},
        {"a column of timber kind 13",
         columnWith(" 13  0 "),
         {filetest::UnreadableLine(columnLine), "柱の材種 13", "0 から 12"}},
        {"a column of timber kind -1",
         columnWith("-1  0 "),
         {filetest::UnreadableLine(columnLine), "柱の材種 -1"}},
        {"a column's result flag 1",
         columnWith(" 3  1 "),
         {filetest::UnreadableLine(columnLine), "柱の計算結果出力 1", "-1, 0"}},
        {"an N brace of kind 6",
         bearingWall(" 6  0  0  0  0  0  0  0  0  0 "),
         {filetest::UnreadableLine(wallLine), "筋かいの種類 6", "0 から 5, 256 から 261"}},
        {"a Z brace of kind 6",
         bearingWall(" 1538  0  0  0  0  0  0  0  0  0 "),
         {filetest::UnreadableLine(wallLine), "筋かいの種類 1538"}},
        {"an old Z brace written negative in a new file",
         bearingWall("-3  0  0  0  0  0  0  0  0  0 "),
         {filetest::UnreadableLine(wallLine), "筋かいの種類 -3"}},
        {"a bracing system 2",
         bearingWall(" 0  0  0  0  0  0  0  2  0  0 "),
         {filetest::UnreadableLine(wallLine), "耐力壁の筋かいの方式 2", "0, 1"}},
        {"a proprietary orientation 2",
         bearingWall(" 0  0  0  0  2  0  0  0  0  0 "),
         {filetest::UnreadableLine(wallLine), "耐力壁の高倍率の向き 2", "-1 から 1"}},
        {"a wall's partition flag 2",
         SampleWith(":KABE1\r\n 14 \r\n 3  1  5  1  0 ", ":KABE1\r\n 14 \r\n 3  1  5  1  2 "),
         {filetest::UnreadableLine(HeaderLine(":KABE1") + 2), "壁の間仕切り 2", "0, 1"}},
    };
    ExpectRefused(cases);
    CheckBeamCodesAreRefused();
    // Files of older programs hold a column timber kind of 0: it is read (the calculation's plan
    // check names the column), as are the Z brace and the crossed braces of the bracing table.
    const auto grade0 = Open(columnWith(" 0  0 "));
    EXPECT_TRUE(grade0.empty()) << grade0[0];
    EXPECT_EQ(core::plan().ColumnTable[1][0].Grade, 0);
    for (const char* code : {" 1280 ", " 1285 ", " 5 "}) {
        const auto braced = Open(bearingWall(code + std::string(" 0  0  0  0  0  0  0  0  0 ")));
        EXPECT_TRUE(braced.empty()) << braced[0];
        EXPECT_EQ(core::plan().BearingWallTable[1][0].BracingCode, std::stoi(code));
    }
}

struct Header {
    const char* what;
    std::string from, to;     // the header in the sample, as the file has it instead
    std::string warning;      // what the message log says of it
    std::string savedHeader;  // the header its section is saved under
};

// A known section's header with a number it does not take, or with something after the number,
// is kept and written back, and named in the message log with its line and as written, so the
// designer sees that its data are not used; one without its number is read as number 0, as it
// always was, saved under the header its writer claims and named the same way. No internal
// error box comes of any of them, neither when the file is read nor when it is saved.
TEST_F(CheckedFields, AKnownHeaderWithAWrongNumberIsNamedInTheLog) {
    const std::vector<Header> cases = {
        {"a storey that is none", ":TAIRYOKU_KABE2", ":TAIRYOKU_KABE9",
         std::to_string(HeaderLine(":TAIRYOKU_KABE2")) +
             " 行目のセクション「:TAIRYOKU_KABE9」は読み込めない番号のため、計算に使われません。",
         ":TAIRYOKU_KABE9"},
        {"a word after the number", ":TAIRYOKU_KABE2", ":TAIRYOKU_KABE2 x",
         std::to_string(HeaderLine(":TAIRYOKU_KABE2")) +
             " 行目のセクション「:TAIRYOKU_KABE2 x」は読み込めない番号のため、計算に使われません。",
         ":TAIRYOKU_KABE2 x"},
        {"no number", ":NEDA_DIRECTION1", ":NEDA_DIRECTION",
         std::to_string(HeaderLine(":NEDA_DIRECTION1")) +
             " 行目のセクション「:NEDA_DIRECTION」を「:NEDA_DIRECTION0」として読みました。",
         ":NEDA_DIRECTION0"},
    };
    for (const Header& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = SampleWith("\r\n" + c.from + "\r\n", "\r\n" + c.to + "\r\n");
        ASSERT_FALSE(text.empty());
        const auto boxes = Open(text);
        EXPECT_TRUE(boxes.empty()) << boxes[0];
        EXPECT_NE(core::app().MessageText.find(c.warning), std::string::npos)
            << core::app().MessageText << "\n"
            << ::testing::PrintToString(datafile::sections().ReadWarnings);
        // Each calculation of the data logs it again, after it has emptied the log.
        core::ClearCalcMessages();
        datafile::LogReadWarnings();
        EXPECT_NE(core::app().MessageText.find(c.warning), std::string::npos);
        platform::headless()->Clear();
        const std::string saved =
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
        EXPECT_TRUE(filetest::BoxTexts().empty()) << filetest::BoxTexts()[0];
        EXPECT_NE(saved.find("\r\n" + c.savedHeader + "\r\n"), std::string::npos);
    }
    // A sound file says nothing.
    Open(SampleText());
    EXPECT_TRUE(datafile::sections().ReadWarnings.empty());
}

}  // namespace checked_fields
