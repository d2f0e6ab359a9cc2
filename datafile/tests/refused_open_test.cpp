// Opening a file the reader refuses, over a project that is open and edited: the box names the
// file and the reason, and the open project stays exactly as it was.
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
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_house_text.h"
#include "datafile/write_file.h"
#include "platform/tests/heap_peak.h"

namespace refused_open {

using filetest::ReadAll;

void PutFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string HouseText() {
    return filetest::SampleHouseText();
}
std::string HouseWith(const std::string& from, const std::string& to) {
    return filetest::SampleHouseWith(from, to);
}
std::size_t LineOf(const std::string& text, const std::string& header) {
    return filetest::HeaderLineOf(text, header);
}

class RefusedOpen : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
    filetest::TempFolder folder{"refusedopen"};
    std::string project = folder / "house.Jdt";

    RefusedOpen() {
        core::app().WorkFolder = folder / "";
        // The sample open, then edited and not saved.
        PutFile(project, ReadAll(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt"));
        datafile::OpenDataFile(project, false);
        core::general().ProjectTexts[0] = "編集中の物件";
        core::plan().ColumnCount[1] -= 1;
        core::app().DataModified = -1;
    }
    ~RefusedOpen() override { datafile::dataFileHooks() = datafile::DataFileHooks{}; }

    // What a save of the open project would write now.
    static std::string SavedText() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
};

struct Damaged {
    const char* name;
    std::string bytes;              // the file as it stands on disk
    std::vector<std::string> said;  // parts the one box holds besides the file's path
};

TEST_F(RefusedOpen, ARefusedFileLeavesTheOpenProjectAsItWas) {
    const std::string sample = HouseText();
    const std::string badFormat = "ファイルの書式が不正です。";
    const std::string cutShort = "ファイルの終わりを越えて読み込もうとしました。";
    std::string random;
    for (unsigned k = 0, x = 12345; k < 4096; ++k) {
        x = x * 1103515245u + 12345u;
        random.push_back(static_cast<char>(x >> 16));
    }
    const std::vector<Damaged> cases = {
        {"empty.Jdt", "", {cutShort}},
        {"random.Jdt", random, {}},
        {"newer.Jdt", "Z02I100SD3\r\nVersion 9.00\r\n:GENERAL1\r\n", {"Version 9.00"}},
        {"unknown.Jdt", "Z02I100SD3\r\nVersion 8.05\r\n", {badFormat}},
        {"header_only.Jdt", "Z02I100SD3\r\n", {cutShort}},
        {"cut.Jdt", "Z02I1", {cutShort}},
        {"no_header.Jdt", "Version 8.12\r\n:GENERAL1\r\n", {badFormat}},
        {"digit.Jdt", "Z02I100SD4\r\nVersion 8.12\r\n", {badFormat}},
        {"units.Jdt", "Z02I100XD3\r\nVersion 8.12\r\n", {badFormat}},
        // Refused in the body, after the reset.
        {"beam_line.Jdt",
         core::Utf8ToCp932(HouseWith(":HARI1\r\n 69 \r\n", ":HARI1\r\n 69 \r\n x y z\r\n")),
         {badFormat}},
        // The limit named is the number of struts the table holds, as many as the editor
        // places: one more is refused.
        {"many_struts.Jdt",
         core::Utf8ToCp932(HouseWith(":TSUKA12\r\n 42 \r\n", ":TSUKA12\r\n 4002 \r\n")),
         {"束の数が多すぎます。", ":TSUKA12", "4002", "上限 4000 "}},
        {"struts_beyond_the_editor.Jdt",
         core::Utf8ToCp932(HouseWith(":TSUKA12\r\n 42 \r\n", ":TSUKA12\r\n 4001 \r\n")),
         {"束の数が多すぎます。", ":TSUKA12", "4001", "上限 4000 "}},
        // A column on grid line 0, and a text whose count runs into the sections after it
        // (its counted lines are text, whatever they hold; the first line left over after them
        // is no text of a section): each named by its line.
        {"column_line_0.Jdt",
         core::Utf8ToCp932(
             HouseWith(":HASHIRA1\r\n 30 \r\n 1  1  12", ":HASHIRA1\r\n 30 \r\n 0  1  12")),
         {badFormat, std::to_string(LineOf(sample, ":HASHIRA1") + 2) + " 行目を読み込めません。"}},
        {"text_count.Jdt",
         core::Utf8ToCp932(HouseWith(":GAIYOU01060\r\n3\r\n", ":GAIYOU01060\r\n30\r\n")),
         {badFormat,
          std::to_string(LineOf(sample, ":GAIYOU01060") + 2 + 30) + " 行目を読み込めません。"}},
        // A count smaller than its text, which would lose the text: named by its first line
        // left over.
        {"text_count_0.Jdt",
         core::Utf8ToCp932(HouseWith(":GAIYOU01060\r\n3\r\n", ":GAIYOU01060\r\n0\r\n")),
         {badFormat,
          std::to_string(LineOf(sample, ":GAIYOU01060") + 2) + " 行目を読み込めません。"}},
        {"text_count_minus_1.Jdt",
         core::Utf8ToCp932(HouseWith(":GAIYOU01060\r\n3\r\n", ":GAIYOU01060\r\n-1\r\n")),
         {badFormat,
          std::to_string(LineOf(sample, ":GAIYOU01060") + 2) + " 行目を読み込めません。"}},
        {"text_count_2.Jdt",
         core::Utf8ToCp932(HouseWith(":GAIYOU01060\r\n3\r\n", ":GAIYOU01060\r\n2\r\n")),
         {badFormat,
          std::to_string(LineOf(sample, ":GAIYOU01060") + 4) + " 行目を読み込めません。"}},
        // Cut short inside the beams of a storey.
        {"body_cut.Jdt",
         core::Utf8ToCp932(sample.substr(0, sample.find(":HARI2\r\n") + 20)),
         {badFormat}},
    };
    const std::string saved = SavedText();
    const std::string caption = core::app().MainCaption;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty() && std::string(c.name) != "empty.Jdt");
        const std::string path = folder / c.name;
        PutFile(path, c.bytes);
        platform::headless()->Clear();
        datafile::OpenDataFile(path, false);
        const auto boxes = filetest::BoxTexts();
        ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? "" : boxes.back());
        EXPECT_NE(boxes[0].find(path), std::string::npos) << boxes[0];
        for (const auto& part : c.said)
            EXPECT_NE(boxes[0].find(part), std::string::npos) << boxes[0];
        EXPECT_EQ(SavedText(), saved) << filetest::FirstDifference(saved, SavedText());
        EXPECT_EQ(core::app().CurrentDataPath, project);
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_EQ(core::app().MainCaption, caption);
    }
    // And a sound file still replaces it.
    datafile::OpenDataFile(project, false);
    EXPECT_NE(SavedText(), saved);
    EXPECT_EQ(core::app().DataModified, 0);
}

// A column field of megabytes (one token of half-width katakana, one byte each in the file and
// three as UTF-8) refuses the file without being copied again: beyond what refusing its small
// twin costs (the kept copy of the open project), the open costs the file's bytes and its line
// in UTF-8, under five times the file's size; the box stays short and the project stays.
TEST_F(RefusedOpen, AHugeFieldIsRefusedWithoutCopyingIt) {
    const std::string from = ":HASHIRA1\r\n 30 \r\n 1  1  12";
    const std::string small = core::Utf8ToCp932(HouseWith(from, from + "ｱ"));
    const std::size_t at = small.find(core::Utf8ToCp932("12ｱ"));
    ASSERT_NE(at, std::string::npos);
    std::string huge = small;
    huge.insert(at + 2, std::string(12 << 20, static_cast<char>(0xB1)));  // "ｱ" in CP932
    const std::string saved = SavedText();
    std::vector<std::size_t> rises;
    for (const std::string* bytes : {&small, static_cast<const std::string*>(&huge)}) {
        const std::string path = folder / "field.Jdt";
        PutFile(path, *bytes);
        platform::headless()->Clear();
        const auto rise = heaptest::PeakRise([&] { datafile::OpenDataFile(path, false); });
        const auto boxes = filetest::BoxTexts();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("ファイルの書式が不正です。"), std::string::npos);
        EXPECT_LT(boxes[0].size(), 1000u);
        EXPECT_EQ(SavedText(), saved);
        if (rise) rises.push_back(*rise);
    }
    if (rises.size() == 2) {
        EXPECT_LT(rises[1] - std::min(rises[0], rises[1]), 5 * huge.size())
            << "of a file of " << huge.size() << " bytes";
    }
}

// A header whose flag character is neither "0" nor "1" keeps the box's number and says which file
// and what was wrong; the file is read on.
TEST_F(RefusedOpen, AHeaderFlagOfNeitherKindNamesTheFileAndReadsOn) {
    const std::string path = folder / "flag.Jdt";
    PutFile(path, core::Utf8ToCp932(HouseWith("Z02I100SD3", "Z02I10XSD3")));
    platform::headless()->Clear();
    datafile::OpenDataFile(path, false);
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"致命的エラー F368\r\nヘッダ行の7文字目 \"X\" が \"0\" でも "
                                       "\"1\" でもありません。\r\n(" +
                                       path + ")"});
    EXPECT_EQ(core::app().CurrentDataPath, path);
    EXPECT_EQ(datafile::state().ProprietaryBraceFile, 0);

    // The same header read for another file's version names that file.
    datafile::FileHeader h;
    std::string error;
    platform::headless()->Clear();
    ASSERT_EQ(datafile::ParseFileHeader("Z02I10\r\nVersion 8.12\r\n", "zone.JDO", h, error), 0);
    EXPECT_EQ(
        filetest::BoxTexts(),
        std::vector<std::string>{"致命的エラー F368\r\nヘッダ行に7文字目がありません（\"0\" か "
                                 "\"1\" のはずです）。\r\n(zone.JDO)"});
}

}  // namespace refused_open
