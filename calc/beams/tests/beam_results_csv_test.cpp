/*
 * Writes small calculation output files, runs the CSV export on them and compares the rows field
 * by field. Results stand in blocks, each with a head naming the level, a line with the number of
 * beams, and thirteen lines per beam. A test starts from one typical beam, changes a few items,
 * writes the file through the fixture and splits the exported text into lines. Other tests cover
 * blocks that break off, texts in the data part that look like block heads, and which file the
 * export opens.
 */
#include "calc/beams/beam_results_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "calc/beams/tests/beam_csv_text.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/summary_data.h"
#include "core/text.h"
#include "datafile/datafile_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "geometry/outlines.h"

namespace {

namespace fs = std::filesystem;

// Items of one beam's group: (line 1..13, field) -> token; every other field of lines 1 to 11
// is "0.0", lines 12 and 13 are empty.
using GroupItems = std::map<std::pair<int, int>, std::string>;

// Lines count from 1, so place 0 of widths is unused, while fields count from 0. An item whose
// field number is not below the width of its line is silently left out, so check the width when
// adding one.
std::string GroupText(const GroupItems& items) {
    static const int widths[] = {0, 4, 13, 17, 14, 24, 24, 24, 24, 24, 24, 34, 0, 0};
    std::string text;
    for (int line = 1; line <= 13; ++line) {
        for (int f = 0; f < widths[line]; ++f) {
            auto it = items.find({line, f});
            const std::string token = it != items.end() ? it->second : "0.0";
            // A minus takes the place of the leading blank, so \" 1 \" and \"-1 \" are equally
            // long.
            text += (token[0] == '-' ? "" : " ") + token + " ";
        }
        text += "\r\n";
    }
    return text;
}

// The items of a typical floor beam: ends (1, 3)-(5, 3), kind 1, 120 x 300, span 3640 mm.
GroupItems FloorBeam() {
    return {{{1, 0}, "1"},        {{1, 1}, "3"},      {{1, 2}, "5"},       {{1, 3}, "3"},
            {{2, 0}, "1"},        {{2, 3}, "1"},      {{2, 10}, "3640.0"}, {{2, 11}, "120.0"},
            {{2, 12}, "300.0"},   {{3, 8}, "252.0"},  {{3, 9}, "1620.0"},  {{3, 10}, "21600.0"},
            {{3, 13}, "0"},       {{5, 5}, "3.3124"}, {{5, 6}, "3.64"},    {{5, 7}, "3.65"},
            {{5, 12}, ".5"},      {{5, 13}, ".25"},   {{5, 14}, ".2"},     {{6, 5}, "1.5"},
            {{7, 5}, "2.5"},      {{6, 6}, "1.0"},    {{7, 7}, "2.0"},     {{6, 13}, ".1"},
            {{7, 14}, ".3"},      {{8, 5}, "3.0"},    {{8, 6}, "4.0"},     {{8, 14}, ".4"},
            {{9, 12}, "1.5E-05"}, {{10, 10}, "1.3"},  {{10, 16}, ".75"}};
}

// Gives each test its own folder with a single output file, house.JDO, and sets the timber and
// grid names that the export looks up for a row.
class BeamResultsCsv : public loadstest::LoadsFixture {
  protected:
    fs::path folder;

    void SetUp() override {
        LoadsFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("tml_beamcsv_" + std::string(info->name()));
        // Clears what an interrupted run of the same test may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The quotes in this name and in one grid name check that the CSV doubles them inside a
        // quoted field.
        core::general().TimberStrengthTable[1].Name = "杉 \"E70\"";
        // First index 0 names the X lines and 1 the Y lines, so the beam from (1, 3) to (5, 3)
        // uses all three names, the Y name twice.
        auto& names = core::plan().GridNames;
        names(0, 1) = "い";
        names(1, 3) = "ろ";
        names(0, 5) = "5\"";
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code, a file that cannot be deleted does not throw out of TearDown.
        fs::remove_all(folder, ec);
    }

    std::string Path() const { return (folder / "house.JDO").string(); }
    void WriteFile(const std::string& text) const {
        // Binary mode keeps each CR LF as written. The unnamed stream closes at the end of the
        // statement, so the file is complete before Export reads it.
        std::ofstream(Path(), std::ios::binary) << core::Utf8ToCp932(text);
    }
    // Data lines, then one block per (head, groups), then a section after them.
    void WriteBlocks(
        const std::vector<std::pair<std::string, std::vector<GroupItems>>>& blocks) const {
        // The \"::\" line ends the data part, and the result blocks have to stand after it to be
        // read.
        std::string text = ":HARI1\r\n 0 \r\n::\r\n:WHASHIRA1\r\n 0 \r\n";
        for (const auto& [head, groups] : blocks) {
            text += head + "\r\n " + std::to_string(groups.size()) + " \r\n";
            for (const auto& g : groups) text += GroupText(g);
        }
        WriteFile(text + ":TSUGITE\r\n 0 \r\n");
    }
    std::vector<std::string> Export(const std::string& path) const {
        auto csv = datafile::FileChannel::ForWritingText();
        calc::ExportBeamResultsCsvFrom(path, *csv);
        const std::string& text = csv->Text();
        // Output that is not empty must end with CR LF, which catches a last row without its line
        // end in every test that comes through here.
        EXPECT_TRUE(text.empty() || text.substr(text.size() - 2) == "\r\n");
        return beamcsvtest::CrLfLines(text);
    }
    std::vector<std::string> Export() const { return Export(Path()); }
};

TEST_F(BeamResultsCsv, HeaderAndRowOfAFloorBeam) {
    WriteBlocks({{":WHARI1", {FloorBeam()}}});
    const auto lines = Export();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        ",\"階\",\"x0\",\"y0\",\"x1\",\"y1\",\"名称x0\",\"名称y0\",\"名称x1\",\"名称y1\",\"材種\","
        "\"材種名称\","
        "\"梁幅(cm)\",\"梁せい(cm)\",\"スパン(cm)\",\"Ae(cm2)\",\"Z(cm3)\",\"I(cm4)\","
        "\"中長期Ｑmax(kN)\","
        "\"短期Ｑmax(kN)\",\"長期Ｑmax(kN)\",\"積雪時Ｑmax(kN)\",\"中長期せん断検定比\","
        "\"短期せん断検定比\","
        "\"長期せん断検定比\",\"積雪時せん断検定比\",\"中長期Mmax(kN・m)\",\"短期Mmax(kN・m)\","
        "\"長期Mmax(kN・m)\",\"積雪時Mmax(kN・m)\",\"中長期曲げ検定比\",\"短期曲げ検定比\","
        "\"長期曲げ検定比\","
        "\"積雪時曲げ検定比\",\"クリープたわみ(cm)\",\"クリープたわみ検定比（対スパン比）\",\"判定("
        "0=OK)\"");
    // Lengths change from mm to cm: 3640.0 becomes 364.0, and 120.0 x 300.0 becomes 12.0 x 30.0.
    // The creep deflection 1.3 is halved to 0.65, and 1.5E-05 is written out as 0.000015.
    const std::string row =
        ",1,1,3,5,3,\"い\",\"ろ\",\"5\"\"\",\"ろ\",1,\"杉 "
        "\"\"E70\"\"\",12.0,30.0,364.0,252.0,1620.0,"
        "21600.0,3.65,2.0,4.0,0.0,0.25,0.3,0.4,0.0,3.3124,2.5,3.0,0.0,0.5,0.0,0.0,0.000015,0.65,0."
        "75,0";
    EXPECT_EQ(lines[1], row);
}

// One field of the row of a single beam whose group differs from the floor beam as given.
TEST_F(BeamResultsCsv, FieldsOfOneBeam) {
    struct Case {
        const char* what;
        const char* head;
        GroupItems changes;
        // Position in the row counted from the empty field before the first comma, so the level is
        // 1 and the flags are 36.
        int field;
        std::string expected;
    };
    // An index with no matching name blanks just the name; the number itself is still written as
    // read, such as 1.5 in field 2 or 13 in field 10. Stars give the same value as a ratio written
    // out as 1e30.
    const Case cases[] = {
        {"roof level", ":WHARI11", {}, 1, "11"},
        {"level 0", ":WHARI0", {}, 1, "0"},
        {"flags shown whole", ":WHARI1", {{{3, 13}, "32"}}, 36, "32"},
        {"creep halved", ":WHARI1", {}, 34, "0.65"},
        {"stars read as beyond any capacity",
         ":WHARI1",
         {{{5, 12}, "*****"}},
         30,
         core::FormatRealTrimmed(1e30f)},
        {"a ratio over a zero capacity as written",
         ":WHARI1",
         {{{5, 12}, core::Trim(geometry::FormatSingleSpaced(1e30f))}},
         30,
         core::FormatRealTrimmed(1e30f)},
        {"grid index past the names", ":WHARI1", {{{1, 2}, "400"}}, 8, ""},
        {"negative grid index", ":WHARI1", {{{1, 1}, "-1"}}, 7, ""},
        {"fractional grid index", ":WHARI1", {{{1, 0}, "1.5"}}, 6, ""},
        {"fractional grid index as a number", ":WHARI1", {{{1, 0}, "1.5"}}, 2, "1.5"},
        {"timber kind 0", ":WHARI1", {{{2, 0}, "0"}}, 11, ""},
        {"timber kind 13", ":WHARI1", {{{2, 0}, "13"}}, 11, ""},
        {"timber kind out of range as a number", ":WHARI1", {{{2, 0}, "13"}}, 10, "13"},
        {"exponent form read", ":WHARI1", {{{8, 5}, "1.5E+07"}}, 28, "15000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupItems items = FloorBeam();
        for (const auto& [at, token] : c.changes) items[at] = token;
        WriteBlocks({{c.head, {items}}});
        const auto lines = Export();
        ASSERT_EQ(lines.size(), 2u);
        const auto fields = beamcsvtest::CsvRowFields(lines[1]);
        ASSERT_EQ(fields.size(), 37u);
        EXPECT_EQ(fields[0], "");
        EXPECT_EQ(fields[static_cast<std::size_t>(c.field)], c.expected);
    }
}

TEST_F(BeamResultsCsv, RoofBeamRowEndsWithThreeCommasAndItsFlags) {
    GroupItems items = FloorBeam();
    // With this item at 0 the creep deflection and its ratio, fields 34 and 35, stay blank instead
    // of showing 0.0, so three commas stand before the flags.
    items[{2, 3}] = "0";
    items[{3, 13}] = "32";
    WriteBlocks({{":WHARI11", {items}}});
    const auto lines = Export();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 5), ",,,32");
    EXPECT_EQ(lines[1].substr(0, 4), ",11,");
}

TEST_F(BeamResultsCsv, RowsInFileOrderOverSeveralBlocks) {
    GroupItems second = FloorBeam();
    second[{1, 0}] = "2";
    // The empty block of level 2 adds no row, so the header and three beams make four lines.
    WriteBlocks({{":WHARI1", {FloorBeam(), second}}, {":WHARI2", {}}, {":WHARI12", {FloorBeam()}}});
    const auto lines = Export();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].substr(0, 5), ",1,1,");
    EXPECT_EQ(lines[2].substr(0, 5), ",1,2,");
    EXPECT_EQ(lines[3].substr(0, 6), ",12,1,");
}

TEST_F(BeamResultsCsv, NothingWithoutBeamsOrWithoutAFile) {
    std::vector<std::pair<std::string, std::vector<GroupItems>>> empty;
    for (const char* head : {":WHARI0", ":WHARI1", ":WHARI2", ":WHARI3", ":WHARI4", ":WHARI11",
                             ":WHARI12", ":WHARI13", ":WHARI14"})
        empty.push_back({head, {}});
    // Without a single beam not even the header is written. A missing file, an empty path and a
    // folder end the same way, without an error.
    WriteBlocks(empty);
    EXPECT_TRUE(Export().empty());
    EXPECT_TRUE(Export((folder / "none.JDO").string()).empty());
    EXPECT_TRUE(Export("").empty());
    EXPECT_TRUE(Export(folder.string()).empty());  // a folder, not a file
}

// Blocks that do not hold what their count line announces.
TEST_F(BeamResultsCsv, ShortAndBrokenBlocks) {
    const std::string one = GroupText(FloorBeam());
    // The inner search finds the first line end and + 2 steps over it; the outer one finds the
    // second, so exactly two of the thirteen lines remain.
    const std::string half =
        one.substr(0, one.find("\r\n", one.find("\r\n") + 2) + 2);  // two lines
    struct Case {
        const char* what;
        std::string text;
        std::size_t rows;  // beam rows written
    };
    // A group gives a row once it is complete. A partial one is dropped at the end of the file or
    // at the next head, and reading goes on from that head, so the fourth case gives one row from
    // each block. With a count of -1 the group below it is skipped and the next block still read.
    const Case cases[] = {
        {"the file ends inside a group", ":WHARI1\r\n 2 \r\n" + one + half, 1},
        {"the file ends after the count", ":WHARI1\r\n 2 \r\n", 0},
        {"the file ends after the head", ":WHARI1", 0},
        {"the next section begins inside a group",
         ":WHARI1\r\n 2 \r\n" + one + half + ":WHARI2\r\n 1 \r\n" + one, 2},
        {"a count below zero ends the block",
         ":WHARI1\r\n -1 \r\n" + one + ":WHARI2\r\n 1 \r\n" + one, 1},
        {"a head in place of the count", ":WHARI1\r\n:WHARI2\r\n 1 \r\n" + one, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.text);
        const auto lines = Export();
        // The header adds one line, but only when there is at least one row.
        EXPECT_EQ(lines.size(), c.rows == 0 ? 0 : c.rows + 1);
        for (std::size_t k = 1; k < lines.size(); ++k)
            EXPECT_EQ(beamcsvtest::CsvRowFields(lines[k]).size(), 37u);
    }
}

// The data part of the output holds the project's names, notes and table cells as typed: a
// text typed ":WHARI1" (or "::") is no block, and the export writes the one beam of the
// results as for any other text.
TEST_F(BeamResultsCsv, TextsOfTheDataPartAreNoBlocks) {
    auto& g = core::general();
    auto& plan = core::plan();
    const struct {
        const char* what;
        std::function<void(const std::string&)> set;
    } kinds[] = {
        // Each the first of its kind: the lines after it hold whole groups' worth of lines.
        {"a tie-down hardware name",
         [&](const std::string& t) { g.TieDownHardwareKinds[1].Name = t; }},
        {"a material cell", [&](const std::string& t) { g.MaterialTable[1][0] = t; }},
        {"a beam's exchange text",
         [&](const std::string& t) {
             // Looks for the first level that has a beam. The sample must hold one, otherwise the
             // text is never set and the comparison below proves nothing.
             for (int level = 0; level <= 8; ++level)
                 if (plan.BeamCount[level] > 0) {
                     plan.BeamTable[level][0].ExchangeRef = t;
                     return;
                 }
         }},
    };
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    const std::string results = ":WHARI1\r\n 1 \r\n" + GroupText(FloorBeam());
    auto exported = [&](const std::function<void(const std::string&)>& set,
                        const std::string& text) {
        // Reading the sample afresh keeps a text typed for one kind out of the next run. If it
        // cannot be read, the empty result fails the size check on plain.
        if (datafile::ResetAndReadDataFile(sample) != 0) return std::vector<std::string>{};
        set(text);
        WriteFile(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0) +
                  "::\r\n" + results);
        return Export();
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // An ordinary text gives the expected output, the header and one row, and each special
        // text must then give exactly the same lines.
        const std::vector<std::string> plain = exported(kind.set, "text");
        ASSERT_EQ(plain.size(), 2u);
        for (const char* typed : {":WHARI1", "::"}) {
            SCOPED_TRACE(typed);
            EXPECT_EQ(exported(kind.set, typed), plain);
        }
    }
}

// The export reads the output file the last calculation wrote, wherever the project has been
// saved since; without a calculation it writes nothing.
TEST_F(BeamResultsCsv, ReadsTheOutputFileTheCalculationWrote) {
    WriteBlocks({{":WHARI1", {FloorBeam()}}});
    // Both paths are global state that outlives this test, so they are kept here and put back at
    // the end.
    const std::string savedData = core::app().CurrentDataPath;
    const std::string savedResult = calc::driver().ResultDataPath;
    calc::driver().ResultDataPath = Path();
    core::app().CurrentDataPath = (folder / "renamed.Jdt").string();  // saved under a new name
    auto csv = datafile::FileChannel::ForWritingText();
    calc::ExportBeamResultsCsv(*csv);
    // Two line ends are the header and one row. No renamed.JDO exists, so a path built from the
    // data file's new name would have given nothing.
    EXPECT_EQ(std::count(csv->Text().begin(), csv->Text().end(), '\n'), 2);
    calc::driver().ResultDataPath = "";
    // The data path now matches the house.JDO that does exist, so the empty output shows that the
    // export does not fall back on the data file's name when no result path is set.
    core::app().CurrentDataPath = (folder / "house.Jdt").string();
    auto none = datafile::FileChannel::ForWritingText();
    calc::ExportBeamResultsCsv(*none);
    EXPECT_TRUE(none->Text().empty());
    core::app().CurrentDataPath = savedData;
    calc::driver().ResultDataPath = savedResult;
}

}  // namespace
