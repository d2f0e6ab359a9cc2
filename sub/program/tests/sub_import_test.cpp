// The import of a main-program project: which files are read, what is taken from each section,
// the output file's weights and snow loads, the dialog's path rules and messages, and the
// shipped two-storey sample imported into a new data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/sorting.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/output_file.h"
#include "datafile/project_file_state.h"
#include "datafile/open_save.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "datafile/write_file.h"
#include "print/print_form.h"
#include "platform/tests/read_bounds.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_import.h"
#include "sub/program/sub_input_support.h"
#include "sub/program/tests/sub_test_util.h"

namespace fs = std::filesystem;

namespace {

using subtest::PutFile;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return core::Cp932ToUtf8(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// A main-program data file in the main program's layout, with the values the import takes.
struct MainFile {
    std::string header = "Z02I100SD3";
    std::string version = "Version 8.12";
    int foundationKind = 1;
    int heavySnow = 0;
    int terrain = 3;
    std::string windGrade = "1";
    std::string gradeMode = "1";  // the main program's box "等級を表示"
    float slabWeight = 25000, wallWeight = 160524, firstFloor = 98000, liveLoad = 12000;
    float slabThickness = 15;
    int concreteGrade = 2;
    bool general10 = true;
    bool species = true;
    bool cutShort = false;              // ends inside :GENERAL3
    std::string comment = "a comment";  // each line of :COMMENT
    std::string name = "山田邸";        // the project's name

    std::string Text() const {
        std::vector<std::string> l = {header, version, "ProgVer 8.14 r01", ":COMMENT"};
        // The comment, then from "Version 5.116" three and from "Version 5.221" four more texts.
        const int comments = version >= "Version 5.221" ? 8 : version >= "Version 5.116" ? 4 : 1;
        l.insert(l.end(), comments, comment);
        l.insert(l.end(), {":GENERAL1", name, "東京都", "山田　一郎", "",
                           " " + std::to_string(foundationKind) + " ", " 50  .3 ", " .5  1  .2 ",
                           " 0  " + std::to_string(heavySnow) + "  0  30 "});
        if (cutShort) {
            l.insert(l.end(), {":GENERAL3", " .5  2.9 "});
            return subtest::Lines(l);
        }
        l.insert(l.end(), {":GENERAL3", " .5  2.9  2.8  0  6.2  7.8  0 ", " 0  1 "});
        // The special-load text counts its characters; its second line begins with a colon.
        l.insert(l.end(), {":GENERAL6", " 10 ", "特殊荷重", "：ab", " -1 -1 ",
                           " 89.18  1  40.131 " + Num(slabWeight) + " " + Num(wallWeight) +
                               "  .3  304995.6 "});
        if (version > "Version 4.862a")
            l.push_back(" " + Num(firstFloor) + " " + Num(liveLoad) + "  0  0  0  0  0  0  0  0 ");
        if (general10) {
            l.insert(l.end(), {":GENERAL10", " " + std::to_string(terrain) + "  34  4.5 ",
                               " 0  0  0  0  0  0  0  0 ", " 0  0  0  0 "});
            const bool eight = version >= "Version 5.312";
            for (const char* g : {" 200  2  150  4 ", " 250  2.5  150  4 ", " 300  3  160  5 "})
                l.push_back(std::string(g) + (eight ? " 1  1  1  1 " : ""));
            l.push_back(" 1.8  0  0  250  0 ");
        }
        l.insert(l.end(), {":GENERAL11", " " + gradeMode + "  1  " + windGrade + "  1  0  0 "});
        l.push_back(":GENERAL14");
        for (int k = 0; k < 10; ++k) l.insert(l.end(), {k == 2 ? "金物" : "", " 0  0  0 "});
        l.insert(l.end(),
                 {" .35  0  1  0  0  .045  .04  0  0  0 ",
                  " 132.496  66.248  0  0  0  " + std::to_string(concreteGrade) + "  0  1  0  0 "});
        l.push_back(":GENERAL18");
        for (int row = 0; row < 20; ++row) {
            std::string line;
            for (int k = 0; k < 20; ++k)
                line += " " + (row * 20 + k == 61 ? Num(slabThickness) : std::string("0")) + " ";
            l.push_back(line);
        }
        if (species) {
            l.push_back(":ORYOKUDO");
            const int count = version < "Version 5.11" ? 6 : 12;
            const int columns = version < "Version 5.94" ? 6 : 9;
            const bool extra = version >= "Version 8.10";
            for (int s = 1; s <= count; ++s) {
                l.push_back(s <= 2 ? (s == 1 ? "米松(無等級)" : "杉(無等級)") : "");
                std::string line;
                for (int c = 0; c < columns; ++c)
                    line += " " + (s <= 2 ? std::to_string(1000 * s + 10 * c) : "0") + " ";
                if (extra) line += " 0  0 ";
                l.push_back(line);
            }
        }
        l.insert(l.end(), {":SUBFILE", "*", "*", "*", "Reserved."});
        return core::Utf8ToCp932(subtest::Lines(l));
    }
    static std::string Num(float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
};

// A calculation output: the data file it was calculated from (CP932, as on disk), "::", then
// results with the given ":EXT1" lines.
std::string OutputText(const std::string& ext1, const std::string& data) {
    return data + core::Utf8ToCp932(subtest::Lines({"::", ":HARI1", " 0 ", ":EXT1"}) + ext1 +
                                    subtest::Lines({":PAGEREF", " 0 "}));
}

class SubImport : public subtest::SubFixture {
  protected:
    void SetUp() override {
        SubFixture::SetUp();
        core::app().WorkFolder = folder.path().string() + "/";
        core::app().DataModified = 0;
    }
    void TearDown() override {
        sub::subImportHooks() = {};
        sub::subInputHooks() = {};
        core::app().GeneralItemsWindowOpen = 0;
        SubFixture::TearDown();
    }
    std::string Put(const std::string& name, const std::string& bytes) {
        PutFile(folder.path() / name, bytes);
        return folder / name;
    }
    // The dialog on `text` with OK pressed; the boxes it showed.
    std::vector<std::string> Import(const std::string& text) {
        sub::ImportDialog dialog;
        dialog.Activate();
        dialog.SetPathText(text);
        ClearBoxes();
        dialog.Accept();
        return Boxes();
    }
    // The main program's own open of the file at `path`, with no box shown before it.
    int16_t OpenInMainProgram(const std::string& path) {
        datafile::ResetDataFileState();
        if (core::plan().MaxGrid == 0) core::AllocateDataModel();
        ClearBoxes();
        return datafile::ResetAndReadDataFile(path);
    }
    subtest::TempDir folder{"sub_import"};
};

TEST_F(SubImport, VersionsAndHeadersDecideWhatIsRead) {
    const std::string badFormat = "ファイルの書式が不正です。";
    const struct {
        const char* header;
        const char* version;
        const char* box;   // the first box, or "" when read
        const char* read;  // the version as read
    } cases[] = {
        {"Z02I100SD3", "Version 4.83e", "", "Version 4.833e"},
        {"Z02I100SD3", "Version 4.83a", "ファイルの書式が不正です。", "Version 4.833a"},
        {"Z02I100SD3", "Version 4.831", "ファイルの書式が不正です。", "Version 4.831"},
        {"Z02I100SD3", "Version 4.83", "", "Version 4.83"},
        {"Z02I100SD3", "Version 4.82", "Ver4.83 以前のファイルはインポート出来ません。",
         "Version 4.82"},
        {"Z02I100SD3", "Version 4.862a", "ファイルの書式が不正です。", "Version 4.862a"},
        {"Z02I100SD3", "Version 4.862b", "", "Version 4.862b"},
        {"Z02I100SD3", "Version 5.30", "", "Version 5.30"},
        {"Z02I100SD3", "Version 9.99", "", "Version 9.99"},
        {"Z02I100SD3", "Version 4.855", "ファイルの書式が不正です。", "Version 4.855"},
        // The seventh character of the header must be 0 or 1; a file without it is refused.
        {"Z02I102SD3", "Version 8.12", "ファイルの書式が不正です。", ""},
        {"", "Version 8.12", "ファイルの書式が不正です。", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " / " + c.version);
        MainFile file;
        file.header = c.header;
        file.version = c.version;
        std::string text = file.Text();
        if (std::string(c.header).empty()) text = text.substr(2);  // the empty first line goes
        const std::string path = Put("house.Jdt", text);
        ClearBoxes();
        const int16_t result = sub::ReadMainDataFile(path);
        EXPECT_EQ(result, std::string(c.box).empty() ? 0 : -1);
        const auto boxes = Boxes();
        if (std::string(c.box).empty()) {
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            EXPECT_TRUE(sub::importedMainValues().General1Read);
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].substr(0, std::string(c.box).size()), c.box);
            if (std::string(c.box) == badFormat) {
                EXPECT_NE(boxes[0].find(path), std::string::npos);
            }
        }
        if (*c.read) {
            EXPECT_EQ(sub::importedMainValues().VersionText, c.read);
        }
    }
}

TEST_F(SubImport, MissingOrEmptyFilesAreToldWithTheirPathAndFail) {
    EXPECT_EQ(sub::ReadMainDataFile(folder / "none.Jdt"), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "ファイルが見つかりません。: " + (folder / "none.Jdt"));
    ClearBoxes();
    EXPECT_EQ(sub::ReadMainDataFile(Put("empty.Jdt", "")), -1);
    EXPECT_EQ(Boxes().size(), 1u);
}

// The project and the output file beside it are read through the bounded reader: a FIFO, a
// folder, /dev/zero or a file beyond the bound is refused at once, having read next to no bytes
// of it and waited on no FIFO, with a box naming it and the reason, and the data keeps its
// items. A missing output file is the ordinary case (no box).
TEST_F(SubImport, SpecialOrOversizedFilesAreRefusedAtOnceNamedWithTheReason) {
    sub::subData().EavesHeight = 4.25f;
    sub::subData().BuildingWeight = 77;
    const std::vector<subtest::RefusedFile> projects =
        subtest::MakeRefusedFiles(folder.path() / "project", "house.Jdt");
    const platformtest::FifoRelease projectFifo(projects[0].path);  // lets a reader that waits go
    for (const subtest::RefusedFile& f : projects) {
        SCOPED_TRACE(f.what);
        const std::uint64_t before = platformtest::BytesReadSoFar();
        EXPECT_EQ(Import(f.path.string()),
                  (std::vector<std::string>{f.reason + ": " + f.path.string(),
                                            "インポートに失敗しました。"}));
        EXPECT_LT(platformtest::BytesReadSoFar() - before, platformtest::kRefusalReadBytes);
        EXPECT_EQ(projectFifo.ReadersLetGo(), 0) << "the FIFO was opened to be read";
        EXPECT_FLOAT_EQ(sub::subData().EavesHeight, 4.25f);
    }
    const std::vector<subtest::RefusedFile> outputs =
        subtest::MakeRefusedFiles(folder.path() / "output", "house.Jdo");
    const platformtest::FifoRelease outputFifo(outputs[0].path);
    for (const subtest::RefusedFile& f : outputs) {
        SCOPED_TRACE(f.what);
        const std::string project = (f.path.parent_path() / "house.Jdt").string();
        PutFile(project, MainFile().Text());
        std::vector<std::string> boxes;
        if (std::string(f.what) != "missing") boxes.push_back(f.reason + ": " + f.path.string());
        boxes.push_back("インポートに成功しました。(入力)");
        EXPECT_EQ(Import(project), boxes);
        EXPECT_EQ(outputFifo.ReadersLetGo(), 0) << "the FIFO was opened to be read";
        EXPECT_FLOAT_EQ(sub::subData().EavesHeight, 6.2f);
        EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 77);
    }
}

TEST_F(SubImport, EveryMappedItemComesFromItsSection) {
    MainFile file;
    file.foundationKind = 2;
    file.heavySnow = -1;
    file.windGrade = "0";  // 0 or less is grade 1
    file.terrain = 7;      // outside 1..4 is category 1
    ASSERT_EQ(sub::ReadMainDataFile(Put("mat.Jdt", file.Text())), 0);
    ASSERT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
    sub::MapImportedItems();
    const sub::SubData& d = sub::subData();
    EXPECT_EQ(d.TerrainCategory, 1);
    EXPECT_EQ(d.BaseWindSpeed, 34);
    EXPECT_EQ(d.HeavySnowArea, -1);
    EXPECT_FLOAT_EQ(d.EavesHeight, 6.2f);
    EXPECT_FLOAT_EQ(d.MaxHeight, 7.8f);
    EXPECT_EQ(d.ShowWindGrade, 1);
    EXPECT_EQ(d.WindGrade, 1);
    EXPECT_FLOAT_EQ(d.SoilBearingCapacity, 50);
    EXPECT_EQ(d.FoundationKind, 2);
    EXPECT_FLOAT_EQ(d.StripEmbedment, 30);
    EXPECT_FLOAT_EQ(d.StripTotalLength, 89.18f);
    EXPECT_FLOAT_EQ(d.MatSlabArea, 40.131f);
    EXPECT_FLOAT_EQ(d.MatSlabWeight, 25);
    EXPECT_FLOAT_EQ(d.MatRiserWeight, 160.524f);
    EXPECT_FLOAT_EQ(d.MatFirstFloorWeight, 98);
    EXPECT_FLOAT_EQ(d.MatLiveLoad, 12);
    EXPECT_FLOAT_EQ(d.SlabThickness, 15);
    EXPECT_EQ(d.ConcreteGrade, 2);
    EXPECT_FLOAT_EQ(d.CreepFactor, 1.8f);
    EXPECT_EQ(d.DeflectionRatioLong, (std::array<float, 3>{200, 250, 300}));
    EXPECT_EQ(d.DeflectionLimitLong, (std::array<float, 3>{2, 2.5f, 3}));
    EXPECT_EQ(d.DeflectionRatioShort, (std::array<float, 3>{150, 150, 160}));
    EXPECT_EQ(d.DeflectionLimitShort, (std::array<float, 3>{4, 4, 5}));
    EXPECT_EQ(d.SpeciesNames[1], "米松(無等級)");
    EXPECT_EQ(d.SpeciesNames[2], "杉(無等級)");
    EXPECT_EQ(d.SpeciesNames[3], "");
    EXPECT_FLOAT_EQ(d.SpeciesValues[2][8], 20.8f);
    EXPECT_FLOAT_EQ(d.SpeciesValues[3][0], 0);
    EXPECT_EQ(core::app().DataModified, -1);
    // Not imported: the weights and snow loads of the output file, the riser, the members.
    EXPECT_FLOAT_EQ(d.BuildingWeight, 0);
    EXPECT_FLOAT_EQ(d.StripRiserHeight, 0);
    EXPECT_EQ(d.MemberCount[0], 0);
}

// A main project's heavy-snow flag of any non-zero value is imported as -1, the value the
// sub program's readers test for.
// A wind grade above the table has no factor: the import refuses the file as the main program
// does, naming the section and the line, and takes nothing of it.
TEST_F(SubImport, AWindGradeAboveTheTableIsRefusedWithItsLine) {
    MainFile file;
    file.windGrade = "3";
    const std::string text = file.Text();
    const std::string path = Put("grade3.Jdt", text);
    const auto at = text.find(":GENERAL11\r\n");
    const auto line = 2 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    sub::subData().WindGrade = 2;
    EXPECT_EQ(Import(path),
              (std::vector<std::string>{"ファイルの書式が不正です。\r\n(" + path +
                                            ")\r\nセクション :GENERAL11（" + std::to_string(line) +
                                            " 行目）：耐風等級 3 は読めません（1 から 2 "
                                            "のどれかです）。",
                                        "インポートに失敗しました。"}));
    EXPECT_EQ(sub::subData().WindGrade, 2);
    EXPECT_FALSE(sub::importedMainValues().General1Read);
}

// A second file written after the first one's end (its header or its version line where no
// text holds it) is refused as the main program refuses it, naming the section, the line and
// the line found, and nothing is taken; a text of the project that reads as a version line
// is a text.
TEST_F(SubImport, ASecondFileAfterTheFirstIsRefusedWithItsLine) {
    MainFile file;
    const std::string first = file.Text();
    const auto lines = std::count(first.begin(), first.end(), '\n');
    MainFile second;
    second.header = "Z02I100SD2";
    const struct {
        const char* what;
        std::string text;
        std::string said;
    } cases[] = {
        {"a whole file appended", first + second.Text(),
         "セクション :SUBFILE（" + std::to_string(lines + 1) +
             " 行目）：2 つ目のファイルの見出しかバージョンの行「Z02I100SD2」があります"},
        {"a version line appended", first + core::Utf8ToCp932("Version 8.12\r\n"),
         "セクション :SUBFILE（" + std::to_string(lines + 1) +
             " 行目）：2 つ目のファイルの見出しかバージョンの行「Version 8.12」があります"},
        {"a second version line after the first",
         core::Utf8ToCp932("Z02I100SD3\r\nVersion 8.12\r\nVersion 8.12\r\n") +
             first.substr(first.find("ProgVer")),
         "（3 行目）：2 つ目のファイルの見出しかバージョンの行「Version 8.12」があります"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sub::ResetSubData();
        sub::subData().EavesHeight = 5;
        const std::string path = Put("twice.Jdt", c.text);
        const std::vector<std::string> boxes = Import(path);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].rfind("ファイルの書式が不正です。\r\n(" + path + ")\r\n", 0), 0u)
            << boxes[0];
        EXPECT_NE(boxes[0].find(c.said), std::string::npos) << boxes[0];
        EXPECT_EQ(boxes[1], "インポートに失敗しました。");
        EXPECT_FALSE(sub::importedMainValues().General1Read);
        EXPECT_FLOAT_EQ(sub::subData().EavesHeight, 5);
    }
    // The project's name and comment are texts whatever they hold.
    MainFile named;
    named.name = "Version 8.12";
    named.comment = "Z02I100SD3";
    EXPECT_EQ(Import(Put("named.Jdt", named.Text())).back().rfind("インポートに成功しました", 0),
              0u);
    EXPECT_TRUE(sub::importedMainValues().General1Read);
}

// Check boxes of the main project come in as the one value the sub program's readers test,
// whatever non-zero value the file holds: "等級を表示" as 1 (the wind report prints the grade
// for 1 only), the heavy-snow area as -1.
TEST_F(SubImport, AnyNonZeroBoxIsImportedAsTheValueItsReadersTest) {
    for (const int written : {-1, 2, 1, 0}) {
        sub::ResetSubData();
        MainFile file;
        file.gradeMode = std::to_string(written);
        file.heavySnow = written;
        ASSERT_EQ(sub::ReadMainDataFile(Put("boxes.Jdt", file.Text())), 0) << written;
        sub::MapImportedItems();
        EXPECT_EQ(sub::subData().ShowWindGrade, written != 0 ? 1 : 0) << written;
        EXPECT_EQ(sub::subData().HeavySnowArea, written != 0 ? -1 : 0) << written;
    }
}

// The base-slab thickness typed here stays unless the main project gives one: a strip footing
// has none there (its ":GENERAL18" value belongs to a mat slab), nor has a mat foundation
// without it. A strip footing's slab weight counts as 0.
TEST_F(SubImport, TheTypedSlabThicknessStaysUnlessTheMainProjectGivesOne) {
    const struct {
        int foundationKind;
        float mainThickness, typed, expected;
    } cases[] = {{1, 15, 12, 12}, {1, 0, 12, 12}, {2, 15, 12, 15}, {2, 0, 12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.foundationKind << ", main " << c.mainThickness);
        MainFile file;  // a slab weight written all the same
        file.foundationKind = c.foundationKind;
        file.slabThickness = c.mainThickness;
        sub::subData().SlabThickness = c.typed;
        sub::subData().MatSlabWeight = 9;
        ASSERT_EQ(sub::ReadMainDataFile(Put("main.Jdt", file.Text())), 0);
        sub::MapImportedItems();
        EXPECT_FLOAT_EQ(sub::subData().SlabThickness, c.expected);
        EXPECT_FLOAT_EQ(sub::subData().MatSlabWeight, c.foundationKind == 1 ? 0 : 25);
        EXPECT_FLOAT_EQ(sub::subData().MatRiserWeight, 160.524f);
    }
}

TEST_F(SubImport, OlderVersionsReadTheirOwnLayout) {
    // 4.85: six species of six long-term columns (x 3), no floor weights, four deflection
    // values per group, a mat foundation without riser weight.
    MainFile file;
    file.version = "Version 4.85";
    file.foundationKind = 2;
    sub::subData().MatFirstFloorWeight = 7;
    ASSERT_EQ(sub::ReadMainDataFile(Put("old.Jdt", file.Text())), 0)
        << ::testing::PrintToString(Boxes());
    sub::MapImportedItems();
    const sub::SubData& d = sub::subData();
    EXPECT_FLOAT_EQ(d.MatRiserWeight, 0);
    EXPECT_FLOAT_EQ(d.MatFirstFloorWeight, 7);  // the file has none: the data set's stays
    EXPECT_FLOAT_EQ(d.MatSlabWeight, 25);
    EXPECT_EQ(d.DeflectionRatioLong, (std::array<float, 3>{200, 250, 300}));
    EXPECT_FLOAT_EQ(d.CreepFactor, 1.8f);
    EXPECT_FLOAT_EQ(d.SpeciesValues[1][0], 30);     // 1000 x 3 / 100
    EXPECT_FLOAT_EQ(d.SpeciesValues[1][4], 31.2f);  // 1040 x 3 / 100
    EXPECT_FLOAT_EQ(d.SpeciesValues[1][5], 10.5f);  // column 5 is not tripled
    EXPECT_FLOAT_EQ(d.SpeciesValues[1][6], 0);      // no columns 6-8

    // 5.30: eight values per group are only read from 5.312 on; twelve species, six columns.
    file.version = "Version 5.30";
    ASSERT_EQ(sub::ReadMainDataFile(Put("old.Jdt", file.Text())), 0);
    sub::MapImportedItems();
    EXPECT_EQ(d.DeflectionLimitShort, (std::array<float, 3>{4, 4, 5}));
    EXPECT_FLOAT_EQ(d.SpeciesValues[2][0], 20);
}

TEST_F(SubImport, AMissingSectionKeepsTheDataSetsValuesNotAnEarlierImports) {
    MainFile first;
    first.terrain = 2;
    ASSERT_EQ(sub::ReadMainDataFile(Put("a.Jdt", first.Text())), 0);
    sub::MapImportedItems();
    ASSERT_EQ(sub::subData().TerrainCategory, 2);
    ASSERT_EQ(sub::subData().SpeciesNames[1], "米松(無等級)");

    // A new data set, then a file without :GENERAL10 and without :ORYOKUDO.
    sub::ResetSubData();
    const sub::SubData defaults = sub::subData();
    MainFile second;
    second.general10 = false;
    second.species = false;
    ASSERT_EQ(sub::ReadMainDataFile(Put("b.Jdt", second.Text())), 0);
    sub::MapImportedItems();
    const sub::SubData& d = sub::subData();
    EXPECT_EQ(d.TerrainCategory, defaults.TerrainCategory);
    EXPECT_EQ(d.BaseWindSpeed, defaults.BaseWindSpeed);
    EXPECT_EQ(d.DeflectionRatioLong, defaults.DeflectionRatioLong);
    EXPECT_FLOAT_EQ(d.CreepFactor, defaults.CreepFactor);
    EXPECT_EQ(d.SpeciesNames, defaults.SpeciesNames);
    EXPECT_EQ(d.SpeciesValues, defaults.SpeciesValues);
    EXPECT_NE(d.SpeciesValues[1][0], 0);
    EXPECT_FLOAT_EQ(d.EavesHeight, 6.2f);  // the sections it has are taken
}

TEST_F(SubImport, AFileCutShortIsRefusedWithNothingTaken) {
    MainFile file;
    file.cutShort = true;
    sub::subData().EavesHeight = 5;
    const std::string path = Put("short.Jdt", file.Text());
    const std::vector<std::string> boxes = Import(path);
    ASSERT_EQ(boxes.size(), 2u);
    // The file, and where and why its reading stopped.
    EXPECT_EQ(boxes[0],
              "ファイルの書式が不正です。\r\n(" + path +
                  ")\r\nセクション :GENERAL3：ファイルの終わりを越えて読み込もうとしました。");
    EXPECT_EQ(boxes[1], "インポートに失敗しました。");
    EXPECT_FALSE(sub::importedMainValues().General1Read);
    EXPECT_FLOAT_EQ(sub::subData().EavesHeight, 5);
    EXPECT_EQ(sub::subData().FoundationKind, 1);
}

// A foundation kind the main program does not know: its number stays in the box, which names the
// file, the line and what was done (read as the main program reads such a file, a strip
// footing), and the import tells it in its one closing box. A fault of the file is no internal
// error.
TEST_F(SubImport, AnUnknownFoundationKindIsToldWithTheFileAndReadAsAStripFooting) {
    MainFile file;
    file.foundationKind = 3;
    const std::string path = Put("kind3.Jdt", file.Text());
    const std::string told =
        path + "\r\n18 行目：基礎の種類 3 は分かりません。布基礎として読み込みました。";
    ASSERT_EQ(sub::ReadMainDataFile(path), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{told});

    sub::subData().FoundationKind = 2;
    sub::subData().MatSlabWeight = 9;
    EXPECT_EQ(Import(path),
              std::vector<std::string>{"インポートに成功しました。(入力)\r\n\r\n" + told});
    EXPECT_EQ(sub::subData().FoundationKind, 1);
    EXPECT_FLOAT_EQ(sub::subData().MatSlabWeight, 0);
}

TEST_F(SubImport, OutputFileGivesWeightsAndSnowLoads) {
    MainFile file;
    file.foundationKind = 2;
    const std::string jdt = Put("house.Jdt", file.Text());
    // No output file: "(入力)", the weights and snow loads stay, the first-floor weight is
    // the data file's.
    sub::subData().BuildingWeight = 11;
    sub::subData().SnowLoadLong = 22;
    EXPECT_EQ(Import("house"), (std::vector<std::string>{"インポートに成功しました。(入力)"}));
    EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 11);
    EXPECT_FLOAT_EQ(sub::subData().SnowLoadLong, 22);
    EXPECT_FLOAT_EQ(sub::subData().MatFirstFloorWeight, 98);
    EXPECT_EQ(sub::subData().ImportedMainFile, jdt.substr(0, jdt.size() - 4) + ".JDT");

    // An output file without :EXT1 is no output file either.
    Put("house.Jdo", file.Text() + core::Utf8ToCp932(subtest::Lines({"::", ":HARI1", " 0 "})));
    EXPECT_EQ(Import("house.Jdt"), (std::vector<std::string>{"インポートに成功しました。(入力)"}));

    Put("house.Jdo", OutputText(subtest::Lines({" 317270.7 ", " 115934 ", " 600 ", " 210 ", " 420 ",
                                                " 630 ", " 0 ", " 0 ", " 0 ", " 0 "}),
                                file.Text()));
    EXPECT_EQ(Import("house.Jdt"),
              (std::vector<std::string>{"インポートに成功しました。(入出力)"}));
    const sub::SubData& d = sub::subData();
    EXPECT_FLOAT_EQ(d.BuildingWeight, 317.2707f);
    EXPECT_FLOAT_EQ(d.MatFirstFloorWeight, 115.934f);
    EXPECT_FLOAT_EQ(d.SnowLoadLong, 420);
    EXPECT_FLOAT_EQ(d.SnowLoadShort, 600);

    // :EXT1 cut short gives nothing.
    sub::subData().BuildingWeight = 11;
    Put("house.Jdo", OutputText(subtest::Lines({" 317270.7 ", " 115934 "}), file.Text()));
    EXPECT_EQ(sub::ReadMainOutputFile(folder / "house.Jdo"), -1);
}

// An imported value the sub program's file reader would refuse (a first-floor weight or a snow
// load below 0) is not taken: the data set keeps what it had, one box names each value with
// what its box takes, the rest is imported, and what is then saved reads back.
TEST_F(SubImport, AnImportedValueTheReaderWouldRefuseIsNamedAndNotTaken) {
    MainFile file;
    file.foundationKind = 2;
    Put("house.Jdt", file.Text());
    Put("house.Jdo", OutputText(subtest::Lines({" 317270.7 ", " -12000 ", " 600 ", " 210 ",
                                                " -420 ", " 630 ", " 0 ", " 0 ", " 0 ", " 0 "}),
                                file.Text()));
    sub::SubData& d = sub::subData();
    d.SnowLoadLong = 22;
    const std::vector<std::string> boxes = Import("house.Jdt");
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_EQ(boxes[0],
              "取り込めない値があります。一般事項の値はそのままです。\r\n"
              "　１階床重量 (kN) -12 は読めません（0 以上の数です）。\r\n"
              "　長期積雪荷重 lWs(N/m2) -420 は読めません（0 以上の数です）。");
    EXPECT_EQ(boxes[1], "インポートに成功しました。(入出力)");
    EXPECT_FLOAT_EQ(d.MatFirstFloorWeight, 98) << "the data file's, which the import took first";
    EXPECT_FLOAT_EQ(d.SnowLoadLong, 22);
    EXPECT_FLOAT_EQ(d.SnowLoadShort, 600);
    EXPECT_FLOAT_EQ(d.BuildingWeight, 317.2707f);
    auto out = datafile::FileChannel::ForWritingText();
    sub::WriteSubDataFile(*out);
    ClearBoxes();
    EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(out->TakeText()), "again.J2d"), 0)
        << ::testing::PrintToString(Boxes());
}

// A counted text of the main project holds whatever was typed: its lines "::", ":GENERAL1" or
// ":EXT1" are no sections, in the data file or in the output file, whose data part then still
// matches the data file.
TEST_F(SubImport, LinesOfTheProjectsTextsAreNoSections) {
    MainFile file;
    file.foundationKind = 2;
    std::string data = file.Text();
    const std::string at = core::Utf8ToCp932(":COMMENT\r\n");
    ASSERT_NE(data.find(at), std::string::npos);
    data.insert(data.find(at),
                core::Utf8ToCp932(subtest::Lines({":GAIYOU01060", " 9 ", "::", ":GENERAL1", "x",
                                                  " 3 ", ":EXT1", " 1 ", " 2 ", " 3 ", " 4 "})));
    Put("house.Jdt", data);
    Put("house.Jdo", OutputText(subtest::Lines({" 317270.7 ", " 115934 ", " 600 ", " 210 ", " 420 ",
                                                " 630 ", " 0 ", " 0 ", " 0 ", " 0 "}),
                                data));
    EXPECT_EQ(Import("house.Jdt"),
              (std::vector<std::string>{"インポートに成功しました。(入出力)"}));
    const sub::SubData& d = sub::subData();
    EXPECT_FLOAT_EQ(d.BuildingWeight, 317.2707f);
    EXPECT_FLOAT_EQ(d.SnowLoadLong, 420);
    EXPECT_FLOAT_EQ(d.SnowLoadShort, 600);
    EXPECT_EQ(sub::importedMainValues().FoundationKind, 2);
}

// The project's name and comment are lines as typed: a name or comment "::", ":EXT1" or
// ":GENERAL1" is no section, and the output file's data part still matches the data file.
TEST_F(SubImport, OneLineTextsOfTheProjectAreNoSections) {
    for (const char* typed : {"::", ":EXT1", ":GENERAL1", ":GENERAL3", ":COMMENT", ":"}) {
        SCOPED_TRACE(typed);
        MainFile file;
        file.foundationKind = 2;
        file.comment = typed;
        file.name = typed;
        const std::string data = file.Text();
        Put("house.Jdt", data);
        Put("house.Jdo", OutputText(subtest::Lines({" 317270.7 ", " 115934 ", " 600 ", " 210 ",
                                                    " 420 ", " 630 ", " 0 ", " 0 ", " 0 ", " 0 "}),
                                    data));
        sub::SubData& d = sub::subData();
        d.BuildingWeight = d.MatFirstFloorWeight = d.SnowLoadLong = d.SnowLoadShort = 0;
        d.FoundationKind = 1;
        EXPECT_EQ(Import("house.Jdt"),
                  (std::vector<std::string>{"インポートに成功しました。(入出力)"}));
        EXPECT_FLOAT_EQ(d.BuildingWeight, 317.2707f);
        EXPECT_FLOAT_EQ(d.MatFirstFloorWeight, 115.934f);
        EXPECT_FLOAT_EQ(d.SnowLoadLong, 420);
        EXPECT_FLOAT_EQ(d.SnowLoadShort, 600);
        EXPECT_EQ(sub::importedMainValues().FoundationKind, 2);
    }
}

// A project saved by the main program whose names, notes and table cells are typed as a
// section's name (one the import reads, or "::"): the import reads the same values as for any
// other text, whichever section holds the text.
TEST_F(SubImport, TextsOfTheProjectsSectionsAreNoSections) {
    using Set = std::function<void(const std::string&)>;
    auto& g = core::general();
    auto& plan = core::plan();
    const struct {
        const char* what;
        Set set;
    } kinds[] = {
        {"special-load text", [&](const std::string& t) { g.SpecialLoadText = t + "\r\n" + t; }},
        {"tie-down hardware names",
         [&](const std::string& t) {
             for (auto& h : g.TieDownHardwareKinds) h.Name = t;
         }},
        {"live-load names",
         [&](const std::string& t) {
             for (auto& n : g.UserLiveLoadNames) n = t;
         }},
        {"added weight names",
         [&](const std::string& t) {
             for (auto& n : g.AddedWeightNames) n = t;
         }},
        {"material cells",
         [&](const std::string& t) {
             for (auto& row : g.MaterialTable)
                 for (auto& cell : row) cell = t;
         }},
        {"timber kind names",
         [&](const std::string& t) {
             for (auto& k : g.TimberStrengthTable) k.Name = t;
         }},
        {"beam exchange texts",
         [&](const std::string& t) {
             for (int level = 0; level <= 8; ++level)
                 for (int16_t k = 0; k < plan.BeamCount[level]; ++k)
                     plan.BeamTable[level][k].ExchangeRef = t;
         }},
    };
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    const std::string path = folder / "texts.Jdt";
    // What the import read, or why it read nothing.
    auto imported = [&](const Set& set, const std::string& text) {
        datafile::ResetDataFileState();
        if (core::plan().MaxGrid == 0) core::AllocateDataModel();
        if (datafile::ResetAndReadDataFile(sample) != 0) return std::string("sample not read");
        set(text);
        std::string saved = path;
        datafile::SaveDataToPath(saved, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        if (datafile::projectFile().SaveSucceeded != -1) return std::string("not saved");
        if (sub::ReadMainDataFile(path, false) != 0) return std::string("not imported");
        const sub::MainProjectValues& v = sub::importedMainValues();
        std::string out = std::to_string(v.FoundationKind) + " " + std::to_string(v.EaveHeight) +
                          " " + std::to_string(v.SlabWeight) + " " +
                          std::to_string(v.TerrainCategory) + " " + std::to_string(v.WindGrade) +
                          " " + std::to_string(v.ConcreteGrade) + " " +
                          std::to_string(v.SlabThickness) + " " + std::to_string(v.General14Read) +
                          std::to_string(v.SpeciesRead);
        for (size_t k = 1; k < v.SpeciesValues.size(); ++k)
            for (float x : v.SpeciesValues[k]) out += " " + std::to_string(x);
        return out;
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string plain = imported(kind.set, "text");
        ASSERT_EQ(plain.find("not"), std::string::npos) << plain;
        for (const char* typed : {":GENERAL14", ":GENERAL18", ":ORYOKUDO", ":GENERAL1", "::"}) {
            SCOPED_TRACE(typed);
            EXPECT_EQ(imported(kind.set, typed), plain);
        }
    }
}

// The output's weights and snow loads come from its result section ":EXT1", after the data
// part: a line ":EXT1" among the data part's texts (a hardware name, the comment) is not it.
TEST_F(SubImport, OnlyTheResultPartsExt1GivesTheWeights) {
    const std::string hardware = core::Utf8ToCp932("金物");
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"a hardware name",
         [&] {
             std::string data = MainFile().Text();
             return data.replace(data.find(hardware), hardware.size(), ":EXT1");
         }()},
        {"the comment",
         [] {
             MainFile file;
             file.comment = ":EXT1";
             return file.Text();
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("house.Jdt", c.data);
        Put("house.Jdo", OutputText(subtest::Lines({" 317270.7 ", " 115934 ", " 600 ", " 210 ",
                                                    " 420 ", " 630 ", " 0 ", " 0 ", " 0 ", " 0 "}),
                                    c.data));
        sub::subData().BuildingWeight = sub::subData().SnowLoadShort = 0;
        EXPECT_EQ(Import("house.Jdt"),
                  (std::vector<std::string>{"インポートに成功しました。(入出力)"}));
        EXPECT_FLOAT_EQ(sub::subData().BuildingWeight, 317.2707f);
        EXPECT_FLOAT_EQ(sub::subData().SnowLoadShort, 600);
    }
}

// The project's data file was changed and saved after its calculation: the output beside it
// was calculated from other data. One box names both files and what to do; Yes imports as
// before (the output's weights and snow loads with the data file's items), No imports nothing
// and changes nothing.
TEST_F(SubImport, OutputCalculatedFromOtherDataIsToldAndTheUserMayStop) {
    MainFile calculated;
    MainFile saved = calculated;
    saved.heavySnow = -1;  // changed and saved after the calculation
    const std::string output =
        OutputText(subtest::Lines({" 317270.7 ", " 115934 ", " 538.5 ", " 210 ", " 323.1 ", " 630 ",
                                   " 0 ", " 0 ", " 0 ", " 0 "}),
                   calculated.Text());
    const std::string told =
        "計算結果 " + folder / "house.JDO" + "\r\n" + "は、データファイル " + folder / "house.Jdt" +
        "\r\n" +
        "に今保管されているデータとは違うデータから計算されています。\r\n"
        "主プログラムでこのデータファイルを開いて計算し直し、保管してください。\r\n"
        "建物重量と積雪荷重はこの計算結果から取り込まれます。\r\n\r\n"
        "このままインポートしますか?\r\n"
        "はい: この計算結果のままインポートします。\r\n"
        "いいえ: インポートを中止します（何も変わりません）。";
    using A = platform::BoxAnswer;
    struct Case {
        const char* what;
        const MainFile* data;
        std::vector<A> answers;
        std::vector<std::string> shown;
        bool imported;
    };
    const Case cases[] = {
        {"the data as calculated", &calculated, {}, {"インポートに成功しました。(入出力)"}, true},
        {"changed, imported as it is",
         &saved,
         {A::Yes},
         {told, "インポートに成功しました。(入出力)"},
         true},
        {"changed, stopped", &saved, {A::No}, {told}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sub::ResetSubData();
        sub::subData().ImportedMainFile = folder / "before.Jdt";
        sub::subData().SnowLoadLong = 22;
        core::app().DataModified = 0;
        const std::string before = subtest::Dump(sub::subData());
        Put("house.Jdt", c.data->Text());
        Put("house.JDO", output);
        sub::ImportDialog dialog;
        dialog.Activate();
        dialog.SetPathText("house.Jdt");
        ClearBoxes();
        for (A a : c.answers) platform::headless()->QueueAnswer(a);
        EXPECT_EQ(dialog.Accept(), c.imported);
        EXPECT_EQ(Boxes(), c.shown);
        if (!c.answers.empty()) {
            EXPECT_EQ(platform::headless()->Shown().front().buttons, platform::BoxButtons::YesNo);
        }
        if (c.imported) {
            EXPECT_FLOAT_EQ(sub::subData().SnowLoadLong, 323.1f);
            EXPECT_EQ(sub::subData().HeavySnowArea, c.data->heavySnow);
            EXPECT_EQ(sub::subData().ImportedMainFile, folder / "house.Jdt");
            EXPECT_EQ(core::app().DataModified, -1);
        } else {
            EXPECT_EQ(subtest::Dump(sub::subData()), before);
            EXPECT_EQ(core::app().DataModified, 0);
        }
    }
}

// A session over both programs: in tml the project is opened, the print dialog applied with its
// file boxes as they stand (the sub program's parts named, as the project names them), the
// project calculated and left without a save; tmlsub's import then finds the output calculated
// from the data the file holds, and says nothing of other data.
TEST_F(SubImport, AProjectPrintedAndCalculatedUnsavedGivesItsOutputWithoutAWord) {
    auto sample = [](const std::string& name) {
        return subtest::ReadAll(std::string(TML_SOURCE_DIR) + "/samples/" + name);
    };
    const std::string jdt = Put("two_storey_house.Jdt", sample("two_storey_house.Jdt"));
    Put("two_storey_house.J2d", sample("two_storey_house.J2d"));
    const std::string saved = sample("two_storey_house.Jdt");
    ASSERT_NE(saved.find("\r\ntwo_storey_house.J2d\r\n"), std::string::npos);

    // tml: open, print, calculate, quit without a save question.
    ASSERT_EQ(datafile::ResetAndReadDataFile(jdt), 0);
    print::ResetPrintForm();
    print::PrintForm& form = print::printForm();
    form.Load();
    form.Activate();
    EXPECT_EQ(form.FileBoxes[0], "two_storey_house.J2d");
    form.ApplySubFileBoxes();
    EXPECT_EQ(datafile::sections().SubProgramFiles[0], folder / "two_storey_house.J2O");
    EXPECT_EQ(core::app().DataModified, 0) << "nothing to save";
    core::SortAllMemberTables();
    ASSERT_TRUE(datafile::WriteResultData(folder / "two_storey_house.JDO"));
    print::ResetPrintForm();
    EXPECT_EQ(subtest::ReadAll(jdt), saved);

    // The output's data part names the sub program's file as the folder has it.
    const std::string output = core::Cp932ToUtf8(subtest::ReadAll(folder / "two_storey_house.JDO"));
    EXPECT_NE(output.find(":SUBFILE\r\ntwo_storey_house.J2d\r\ntwo_storey_house.J2d\r\n"),
              std::string::npos);

    // tmlsub, which holds none of the main program's project.
    datafile::ResetDataFileState();
    core::plan() = core::Plan{};
    core::general() = core::GeneralItems{};
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const std::vector<std::string> shown = Import(jdt);
        ASSERT_FALSE(shown.empty());
        for (const std::string& box : shown)
            EXPECT_EQ(box.find("違うデータから計算されています"), std::string::npos) << box;
        EXPECT_EQ(shown.back().rfind("インポートに成功しました。", 0), 0u) << shown.back();
    }
}

TEST_F(SubImport, ThePathBoxShowsAndTakesPathsInTheWorkFolder) {
    const std::string work = core::app().WorkFolder;
    EXPECT_EQ(sub::ShowImportPath("*"), "");
    EXPECT_EQ(sub::ShowImportPath(work + "a/house.Jdt"), "a/house.Jdt");
    EXPECT_EQ(sub::ShowImportPath("/elsewhere/house.Jdt"), "/elsewhere/house.Jdt");
    const struct {
        const char* typed;
        std::string taken;
    } cases[] = {
        {"", ""},
        {"house", work + "house.JDT"},
        {"sub/house.Jdt", work + "sub/house.Jdt"},
        {"sub\\house.Jdt", work + "sub/house.Jdt"},  // as a file written on Windows holds it
        {"/data/house", "/data/house.JDT"},
        {"C:\\data\\house.Jdt", "C:\\data\\house.Jdt"},
        {"ho\r\nuse.Jdt", work + "house.Jdt"},
    };
    for (const auto& c : cases) EXPECT_EQ(sub::ImportPathFromText(c.typed), c.taken) << c.typed;
}

TEST_F(SubImport, AnEditedPathMarksTheDataChangedEvenWhenTheImportFails) {
    sub::subData().ImportedMainFile = folder / "old.Jdt";
    {
        sub::ImportDialog dialog;
        dialog.Activate();
        EXPECT_EQ(dialog.PathText(), "old.Jdt");
        dialog.Accept();  // unchanged path, missing file
        EXPECT_EQ(core::app().DataModified, 0);
        EXPECT_EQ(Boxes().back(), "インポートに失敗しました。");
    }
    {
        sub::ImportDialog dialog;
        dialog.Activate();
        dialog.SetPathText("other.Jdt");
        dialog.Accept();
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_EQ(sub::subData().ImportedMainFile, folder / "other.Jdt");  // kept after the failure
    }
}

TEST_F(SubImport, BrowsingRefusesBackupsAndShowsTheChosenFile) {
    std::string chosen;
    std::string askedFolder;
    sub::subImportHooks().chooseFile = [&](const std::string& f) {
        askedFolder = f;
        return chosen;
    };
    sub::ImportDialog dialog;
    dialog.Activate();
    dialog.SetPathText("typed.Jdt");
    dialog.Browse();  // cancelled
    EXPECT_EQ(dialog.PathText(), "typed.Jdt");
    EXPECT_EQ(askedFolder, core::app().WorkFolder);
    chosen = folder / "house.bak";
    dialog.Browse();
    EXPECT_EQ(dialog.PathText(), "typed.Jdt");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"拡張子 .BAK は使用できません"}));
    chosen = folder / "house.Jdt";
    dialog.Browse();
    EXPECT_EQ(dialog.PathText(), "house.Jdt");
}

// A data set opened from its own folder, the program's work folder elsewhere: the relative
// ":TMLFILE" path is the data file's neighbour. The dialog offers it, browsing starts in that
// folder, OK imports it; the path is saved relative to the data file's folder again. A missing
// file is told with its path.
TEST_F(SubImport, TheRememberedPathBelongsToTheDataFilesFolder) {
    const fs::path project = folder.path() / "project", program = folder.path() / "program";
    fs::create_directories(project);
    fs::create_directories(program);
    core::app().WorkFolder = program.string() + "/";
    sub::subData().ImportedMainFile = "house.Jdt";
    std::string saved = (project / "house.J2d").string();
    ASSERT_TRUE(sub::SaveSubDataFile(saved));
    PutFile(project / "house.Jdt", MainFile().Text());
    sub::ResetSubData();
    sub::subData().ImportedMainFile = "*";
    ASSERT_EQ(sub::ReadSubDataFile(saved), 0);
    core::app().CurrentDataPath = saved;

    std::string askedFolder;
    sub::subImportHooks().chooseFile = [&](const std::string& f) {
        askedFolder = f;
        return std::string();
    };
    sub::ImportDialog dialog;
    dialog.Activate();
    EXPECT_EQ(dialog.PathText(), "house.Jdt");
    dialog.Browse();
    EXPECT_EQ(askedFolder, project.string() + "/");
    ClearBoxes();
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"インポートに成功しました。(入力)"}));
    EXPECT_EQ(sub::subData().ImportedMainFile, (project / "house.Jdt").string());
    EXPECT_FLOAT_EQ(sub::subData().StripTotalLength, 89.18f);

    // Saved, it is the neighbour's name again; a copy elsewhere keeps the whole path.
    ASSERT_TRUE(sub::SaveSubDataFile(saved));
    EXPECT_NE(FileText(saved).find(":TMLFILE\r\nhouse.Jdt\r\n"), std::string::npos);
    std::string copy = (program / "copy.J2d").string();
    ASSERT_TRUE(sub::SaveSubDataFile(copy));
    EXPECT_NE(FileText(copy).find(":TMLFILE\r\n" + (project / "house.Jdt").string() + "\r\n"),
              std::string::npos);

    // Gone: the box names it.
    core::app().CurrentDataPath = saved;
    fs::remove(project / "house.Jdt");
    ClearBoxes();
    sub::ImportDialog again;
    again.Activate();
    EXPECT_FALSE(again.Accept());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "ファイルが見つかりません。: " + (project / "house.Jdt").string(),
                           "インポートに失敗しました。"}));
}

TEST_F(SubImport, OpenInputWindowsAreUnloadedFirst) {
    std::vector<std::string> calls;
    sub::subImportHooks().unloadGeneralItems = [&] { calls.push_back("general"); };
    sub::subImportHooks().unloadMembers = [&] { calls.push_back("members"); };
    sub::subInputHooks().markChanged = [&] { calls.push_back("changed"); };
    Put("house.Jdt", MainFile().Text());
    Import("house.Jdt");
    EXPECT_EQ(calls, (std::vector<std::string>{"changed"}));
    calls.clear();
    core::app().GeneralItemsWindowOpen = -1;
    sub::subShell().MemberWindowOpen = -1;
    Import("house.Jdt");
    EXPECT_EQ(calls, (std::vector<std::string>{"general", "members", "changed"}));
}

// The shipped two-storey project, calculated (its output file beside it), imported into a new
// data set where the footing's base thickness has been typed (the main project has none for a
// strip footing): the items the import maps, the snow load of the output file and the species
// equal the shipped sub-program sample's, and the typed thickness stays.
TEST_F(SubImport, TheShippedSampleImportsIntoTheShippedSubSample) {
    const fs::path source(TML_SOURCE_DIR);
    fs::copy_file(source / "samples" / "two_storey_house.Jdt",
                  folder.path() / "two_storey_house.Jdt");
    fs::copy_file(source / "testdata" / "houses" / "expected" / "two_storey_house.JDO",
                  folder.path() / "two_storey_house.JDO");
    ASSERT_EQ(sub::ReadSubDataFile((source / "samples" / "two_storey_house.J2d").string()), 0);
    const sub::SubData shipped = sub::subData();

    sub::ResetSubData();
    sub::subData().SlabThickness = shipped.SlabThickness;
    EXPECT_EQ(Import("two_storey_house.Jdt"),
              (std::vector<std::string>{"インポートに成功しました。(入出力)"}));
    const sub::SubData& d = sub::subData();
#define TML_SUB_ITEM(field)                                                        \
    {                                                                              \
#field, [](const sub::SubData& x) { return static_cast<double>(x.field); } \
    }
    const struct {
        const char* name;
        double (*of)(const sub::SubData&);
    } items[] = {
        TML_SUB_ITEM(TerrainCategory),
        TML_SUB_ITEM(BaseWindSpeed),
        TML_SUB_ITEM(HeavySnowArea),
        TML_SUB_ITEM(EavesHeight),
        TML_SUB_ITEM(MaxHeight),
        TML_SUB_ITEM(ShowWindGrade),
        TML_SUB_ITEM(WindGrade),
        TML_SUB_ITEM(SoilBearingCapacity),
        TML_SUB_ITEM(FoundationKind),
        TML_SUB_ITEM(StripEmbedment),
        TML_SUB_ITEM(StripTotalLength),
        TML_SUB_ITEM(MatSlabArea),
        TML_SUB_ITEM(MatSlabWeight),
        TML_SUB_ITEM(MatRiserWeight),
        TML_SUB_ITEM(MatFirstFloorWeight),
        TML_SUB_ITEM(MatLiveLoad),
        TML_SUB_ITEM(SlabThickness),
        TML_SUB_ITEM(ConcreteGrade),
        TML_SUB_ITEM(CreepFactor),
        TML_SUB_ITEM(BuildingWeight),
        TML_SUB_ITEM(SnowLoadLong),
        TML_SUB_ITEM(SnowLoadShort),
        TML_SUB_ITEM(DeflectionRatioLong[0]),
        TML_SUB_ITEM(DeflectionLimitLong[0]),
        TML_SUB_ITEM(DeflectionRatioShort[0]),
        TML_SUB_ITEM(DeflectionLimitShort[0]),
        TML_SUB_ITEM(DeflectionRatioLong[1]),
        TML_SUB_ITEM(DeflectionLimitLong[1]),
        TML_SUB_ITEM(DeflectionRatioShort[1]),
        TML_SUB_ITEM(DeflectionLimitShort[1]),
        TML_SUB_ITEM(DeflectionRatioLong[2]),
        TML_SUB_ITEM(DeflectionLimitLong[2]),
        TML_SUB_ITEM(DeflectionRatioShort[2]),
        TML_SUB_ITEM(DeflectionLimitShort[2]),
    };
#undef TML_SUB_ITEM
    for (const auto& item : items)
        EXPECT_FLOAT_EQ(static_cast<float>(item.of(d)), static_cast<float>(item.of(shipped)))
            << item.name;
    EXPECT_GT(shipped.SlabThickness, 0);
    EXPECT_GT(d.SnowLoadShort, 0);
    EXPECT_EQ(d.SpeciesNames, shipped.SpeciesNames);
    for (size_t s = 1; s <= sub::kSpeciesCount; ++s)
        for (size_t c = 0; c < sub::kSpeciesColumns; ++c)
            EXPECT_FLOAT_EQ(d.SpeciesValues[s][c], shipped.SpeciesValues[s][c]) << s << "/" << c;
    EXPECT_EQ(fs::path(d.ImportedMainFile).filename(), "two_storey_house.Jdt");
}

// A main file whose sections do not hold their counts, or that holds a second version line
// where a section's records end, is refused as the main program's open refuses it, with the
// same box naming the line; nothing of it is taken and the data set stays as it was. Each case
// is the shipped sample with one slip.
TEST_F(SubImport, SectionsAreHeldToTheirCountsAsTheMainProgramHoldsThem) {
    const std::string sample =
        subtest::ReadAll(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt");
    // The sample with `from` (first found after `after`) replaced by `to`.
    auto slipped = [&](const std::string& after, const std::string& from, const std::string& to) {
        std::string text = sample;
        const std::size_t at = text.find(from, text.find(after));
        return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
    };
    // The line (from 1) that begins at byte `at`.
    auto lineAt = [](const std::string& text, std::size_t at) {
        return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    };
    const std::string record = " 3  1  5  1  0  0  0  0 \r\n\r\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a count one short", slipped(":KABE1\r\n", " 14 \r\n", " 13 \r\n")},
        {"a count one over", slipped(":KABE1\r\n", " 14 \r\n", " 15 \r\n")},
        {"a record where a header is due",
         slipped(":KABE1\r\n", ":KABE2\r\n", record + ":KABE2\r\n")},
        {"a second version line",
         slipped(":KABE1\r\n", ":KABE2\r\n", "Version 8.12\r\n:KABE2\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        const std::string path = Put("slip.Jdt", c.text);
        // The main program's own open of the file: its box.
        ASSERT_EQ(OpenInMainProgram(path), -1);
        const std::vector<std::string> opened = Boxes();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_NE(opened[0].find(" 行目を読み込めません。"), std::string::npos) << opened[0];

        sub::ResetSubData();
        sub::subData().EavesHeight = 12.5f;
        ClearBoxes();
        EXPECT_EQ(Import(path),
                  (std::vector<std::string>{opened[0], "インポートに失敗しました。"}));
        EXPECT_FALSE(sub::importedMainValues().General1Read);
        EXPECT_FALSE(sub::importedMainValues().SpeciesRead);
        EXPECT_EQ(sub::subData().EavesHeight, 12.5f);
    }
    // The line named is the one that holds the slip: the record after the thirteenth of a
    // count of 13.
    {
        const std::string text = cases[0].text;
        const std::size_t kabe2 = text.find(":KABE2\r\n", text.find(":KABE1\r\n"));
        // The fourteenth record is the two lines before ":KABE2".
        const long line = lineAt(text, kabe2) - 2;
        Put("slip.Jdt", text);
        ClearBoxes();
        ASSERT_EQ(sub::ReadMainDataFile(folder / "slip.Jdt"), -1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find(std::to_string(line) + " 行目を読み込めません。"),
                  std::string::npos)
            << Boxes()[0];
    }
    // The sample itself still imports.
    Put("slip.Jdt", sample);
    ClearBoxes();
    EXPECT_EQ(sub::ReadMainDataFile(folder / "slip.Jdt"), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(sub::importedMainValues().General1Read);
}

// What the main program's readers keep with a word (a member on a level the house does not
// have, a floor cell outside the grid) the import tells in its closing box, each with its line,
// as the main program's open logs it; the sound parts of the file are taken as from the sample
// itself. The shipped samples import with nothing to tell.
TEST_F(SubImport, MembersTheMainProgramKeepsWithAWordAreToldWithTheirLines) {
    const std::string sample = core::Cp932ToUtf8(
        subtest::ReadAll(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt"));
    // The sample with the first `from` replaced by `to`, as the main program writes it (CP932).
    auto slipped = [&](const std::string& from, const std::string& to) {
        std::string text = sample;
        const std::size_t at = text.find(from);
        return at == std::string::npos ? std::string()
                                       : core::Utf8ToCp932(text.replace(at, from.size(), to));
    };
    // The line (from 1) on which `header` stands in the sample.
    auto lineOf = [&](const std::string& header) {
        const std::size_t at = sample.find("\r\n" + header + "\r\n");
        return at == std::string::npos
                   ? 0L
                   : 2 + std::count(sample.begin(), sample.begin() + static_cast<long>(at), '\n');
    };
    const std::string takes = "（2 階建てのこの建物の階の番号 0, 1, 2, 11, 12 のどれかです）。";
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> told;
    } cases[] = {
        {"a line load on level 4",
         slipped(" 1  3  1  7  1  1200 ", " 4  3  1  7  1  1200 "),
         {std::to_string(lineOf(":SHARI") + 2) + " 行目の線荷重（1 件）は、階の番号 4 がこの建物" +
          "にない階のため、計算に使われません" + takes}},
        {"outline segments on level number 10",
         slipped(" 2  1  1  11  1 \r\n 2  11  1  11  9 ",
                 " 10  1  1  11  1 \r\n 10  11  1  11  9 "),
         {std::to_string(lineOf(":GAISYUU") + 6) + " 行目の床面外周（2 件）は、階の番号 10 が" +
          "この建物にない階のため、計算に使われません" + takes}},
        {"a beam on the third floor",
         slipped(":HARI3\r\n 0 \r\n",
                 ":HARI3\r\n 1 \r\n 1  1  1  4  1  0  0  0  0  0 "
                 "-1 -1  0  0  0  0  1  0 \r\n\r\n"),
         {std::to_string(lineOf(":HARI3") + 1) + " 行目の梁（1 件）は、階の番号 3 がこの建物" +
          "にない階のため、計算に使われません" + takes}},
        {"a floor cell index past the grid",
         slipped(":NEDA_DIRECTION0\r\n 80 \r\n 1  1  1024 ",
                 ":NEDA_DIRECTION0\r\n 80 \r\n 181  1  1024 "),
         {std::to_string(lineOf(":NEDA_DIRECTION0") + 2) + " 行目の床の区画（181, 1）は、" +
          "この建物の通りの外（区画の番号は 1 から 179 まで）のため読み込みません。"}},
    };

    // The sample itself: nothing to tell; what it gives is what each slipped file must give.
    const std::string samplePath = Put("sample.Jdt", core::Utf8ToCp932(sample));
    sub::ResetSubData();
    EXPECT_EQ(Import(samplePath), (std::vector<std::string>{"インポートに成功しました。(入力)"}));
    EXPECT_TRUE(sub::importedMainValues().Notice.empty()) << sub::importedMainValues().Notice;
    const sub::SubData taken = sub::subData();
    ASSERT_GT(taken.EavesHeight, 0);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.text.empty());
        const std::string path = Put("slip.Jdt", c.text);
        // The main program's own open of the file keeps the member and says so.
        ASSERT_EQ(OpenInMainProgram(path), 0);
        EXPECT_EQ(datafile::sections().ReadWarnings, c.told);

        sub::ResetSubData();
        std::string notice = path;
        for (const std::string& line : c.told) notice += "\r\n" + line;
        EXPECT_EQ(Import(path),
                  (std::vector<std::string>{"インポートに成功しました。(入力)\r\n\r\n" + notice}));
        EXPECT_EQ(sub::importedMainValues().Notice, notice);
        const sub::SubData& d = sub::subData();
        EXPECT_EQ(d.EavesHeight, taken.EavesHeight);
        EXPECT_EQ(d.SoilBearingCapacity, taken.SoilBearingCapacity);
        EXPECT_EQ(d.MatRiserWeight, taken.MatRiserWeight);
        EXPECT_EQ(d.DeflectionLimitLong, taken.DeflectionLimitLong);
        EXPECT_EQ(d.SpeciesNames, taken.SpeciesNames);
        EXPECT_EQ(d.SpeciesValues, taken.SpeciesValues);
    }

    // Read without the closing box, the findings come in a box of their own.
    ClearBoxes();
    ASSERT_EQ(sub::ReadMainDataFile(folder / "slip.Jdt"), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{sub::importedMainValues().Notice}));

    // The other shipped sample and the test houses have nothing to tell.
    for (const char* file :
         {"samples/three_storey_penthouse.Jdt", "testdata/houses/l_shaped.Jdt",
          "testdata/houses/one_storey.Jdt", "testdata/houses/stepped.Jdt",
          "testdata/houses/three_storey_heavy_snow.Jdt", "testdata/houses/two_storey_lofts.Jdt",
          "testdata/houses/two_storey_penthouse.Jdt", "testdata/houses/wide.Jdt"}) {
        SCOPED_TRACE(file);
        const std::string path =
            Put("house.Jdt", subtest::ReadAll(std::string(TML_SOURCE_DIR) + "/" + file));
        ClearBoxes();
        EXPECT_EQ(sub::ReadMainDataFile(path), 0);
        EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
        EXPECT_TRUE(sub::importedMainValues().Notice.empty());
    }
}

}  // namespace
