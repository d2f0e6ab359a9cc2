#include "sub/program/sub_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "datafile/open_save.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/write_file.h"
#include "platform/replacing_write.h"
#include "platform/tests/heap_peak.h"
#include "platform/tests/read_bounds.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

namespace fs = std::filesystem;
using subtest::Lines;

// A data file of the given version, in the layout that version wrote. Species k, column c is
// stored as k * 100 + c * 10. The members carry the values the conversions look at.
std::string VersionFile(const std::string& version, const std::string& firstLine = "ZS00000") {
    std::vector<std::string> l;
    if (!firstLine.empty()) l.push_back(firstLine);
    l.push_back(version);
    l.push_back("ProgVer x");
    l.insert(l.end(), {":GENERAL1", " 2  34 ", " -1  600  300 ", " 123.5  8.5  6  1  2  0 "});
    l.insert(l.end(), {":GENERAL2", " 1  0  1  0  0  0  0  0  0  1 ", " 50  0  0  0  0 "});
    l.insert(l.end(), {":GENERAL3", " 2 ", " 1  2  3  4  5  6  7  7  1.5  10  11  12 "});
    l.insert(l.end(), {":GENERAL4", " 2  150  230  190  290  210  340 ",
                       " 3  .5  .8  .6  .9  .7  1  .75  1.1 ", " 9.9  8.8  0  0 "});
    l.insert(l.end(), {":GENERAL5", " 1 ", " 300  2  150  4 ", " 250  2  150  4 ",
                       " 300  2  150  4 ", " 1.5  10  20  30 "});
    l.insert(l.end(), {":TMLFILE", "sub\\house.Jdt", "Reserved.", "Reserved."});
    l.push_back(":ORYOKUDO");
    const int species = version >= "Version 5.10" ? 12 : 6;
    int columns = 6;
    if (species == 12 && version >= "Version 5.31") columns = 7;
    if (species == 12 && version >= "Version 5.33") columns = 9;
    for (int k = 1; k <= species; ++k) {
        l.push_back("樹種" + std::to_string(k));
        std::string values;
        for (int c = 0; c < columns; ++c) values += " " + std::to_string(k * 100 + c * 10) + " ";
        l.push_back(values);
    }
    l.insert(l.end(),
             {":BUZAIX", " 4 ", "垂木", " 101  3  1  2  3  4  5  6  7  8  9  10  0  0  0  0  0 ",
              "床版", " 303  2  3  4  7  0  0  0  6  0  0  4  0  0  0  0  0 ", "布基礎",
              " 301  1  0  0  0  50  10  0  6  0  0  0  0  0  0  0  0 ", "地中梁",
              " 308  1  5  60  30  3  0  0  6  316  316  13200  2  0  0  0  0 "});
    return Lines(l);
}

struct VersionCase {
    const char* version;
    const char* firstLine;  // "" for a file that begins with its version
    int16_t result;
    const char* box;  // the one box expected after the file's path, "" for none
};

constexpr const char* kConverted =
    "このファイルは以前の書式です。\r\n保管時には新しい形式に変更します。";
constexpr const char* kBadFormat = "ファイルの書式が不正です";

using SubFileTest = subtest::SubFixture;

TEST_F(SubFileTest, EveryVersionReadsWithItsConversions) {
    const VersionCase cases[] = {
        {"Version 3.5", "ZS00000", -1,
         "このファイルは以前の書式です。（Version 3.5）\r\nこのプログラムでは使用できません。"},
        {"Version 1.0", "ZS00000", -1,
         "このファイルは以前の書式です。（Version 1.0）\r\nこのプログラムでは使用できません。"},
        {"Version 3.51", "ZS00000", 0, kConverted},
        {"Version 4.0", "ZS00000", 0, kConverted},
        {"Version 4.01", "ZS00000", 0, kConverted},
        {"Version 4.1", "ZS00000", 0, kConverted},
        {"Version 5.00", "ZS00000", 0, kConverted},
        {"Version 5.10", "ZS00000", 0, kConverted},
        {"Version 5.11", "ZS00000", 0, kConverted},
        {"Version 5.30", "ZS00000", 0, kConverted},
        {"Version 5.31", "ZS00000", 0, kConverted},
        {"Version 5.32", "ZS00000", 0, kConverted},
        {"Version 5.33", "", 0, kConverted},
        {"Version 5.90", "ZS00000", 0, kConverted},
        {"Version 5.91", "", 0, kConverted},
        {"Version 6.01", "ZS00000", 0, kConverted},
        {"Version 6.10", "ZS00000", 0, ""},
        {"Version 6.10", "", -1, "ファイルの書式が不正です\r\n1 行目が「ZS0」で始まっていません。"},
        {"Version 6.10", "XS00000", -1,
         "ファイルの書式が不正です\r\n1 行目が「ZS0」で始まっていません。"},
        {"Version 5.5", "ZS00000", -1,
         "ファイルの書式が不正です\r\n2 行目：バージョン「Version 5.5」のファイルは読めません。"},
        {"Data 6.10", "ZS00000", -1,
         "ファイルの書式が不正です\r\n2 行目：バージョンの行がありません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " / " + c.firstLine);
        sub::ResetSubData();
        const std::string resetDump = subtest::Dump(sub::subData());
        ClearBoxes();
        const std::string v = c.version;
        const int16_t result =
            sub::ReadSubDataBytes(core::Utf8ToCp932(VersionFile(v, c.firstLine)), "/data/a.J2d");
        EXPECT_EQ(result, c.result);
        std::vector<std::string> boxes;
        if (*c.box) boxes.push_back(std::string("/data/a.J2d\r\n") + c.box);
        const std::string expectedVersion = v.rfind("Ver", 0) == 0 ? v : "";
        EXPECT_EQ(sub::subShell().LoadedVersionText, expectedVersion);
        if (c.result != 0) {
            EXPECT_EQ(Boxes(), boxes);
            EXPECT_EQ(subtest::Dump(sub::subData()), resetDump);
            EXPECT_EQ(core::app().CurrentDataPath, "無題");
            continue;
        }
        // Fatal error 361 for the second mat-slab kind never comes up here; the boxes are the
        // version's alone.
        EXPECT_EQ(Boxes(), boxes);
        EXPECT_EQ(core::app().CurrentDataPath, "/data/a.J2d");
        EXPECT_EQ(sub::IsOldFormatLoaded(), v == "Version 6.10" ? 0 : -1);
        const auto& d = sub::subData();
        const auto& t = sub::subTables();
        EXPECT_EQ(d.TerrainCategory, 2);
        EXPECT_EQ(d.BuildingWeight, 123.5f);
        EXPECT_EQ(d.WindGrade, 2);
        EXPECT_EQ(d.SlabCoverDepth, 7.0f);
        EXPECT_EQ(d.ImportedMainFile, "sub\\house.Jdt");
        EXPECT_EQ(d.SectionReductionI, 30);

        // Fc 30 of files up to 5.31 takes the defaults.
        EXPECT_EQ(d.ConcreteShearLong[4], v <= "Version 5.31" ? 0.79f : 9.9f);
        EXPECT_EQ(d.ConcreteShearShort[4], v <= "Version 5.31" ? 1.185f : 8.8f);

        // Species: six (x 3, undivided) before 5.10, twelve from then on; divided after 5.10.
        const bool twelve = v >= "Version 5.10";
        const bool divided = v > "Version 5.10";
        auto stored = [](int k, int c) { return static_cast<float>(k * 100 + c * 10); };
        auto expect = [&](int k, int c) {
            if (divided) return stored(k, c) / 100.0f;
            return c <= 4 ? stored(k, c) * 3.0f : stored(k, c);
        };
        EXPECT_EQ(d.SpeciesNames[1], "樹種1");
        EXPECT_EQ(d.SpeciesValues[1][0], expect(1, 0));
        EXPECT_EQ(d.SpeciesValues[1][5], expect(1, 5));
        EXPECT_EQ(d.SpeciesValues[6][4], expect(6, 4));
        if (twelve) {
            EXPECT_EQ(d.SpeciesNames[7], "樹種7");
            EXPECT_EQ(d.SpeciesValues[7][0], expect(7, 0));
        } else {
            EXPECT_EQ(d.SpeciesNames[7], t.DefaultSpeciesNames[7]);
            EXPECT_EQ(d.SpeciesValues[7][0], t.DefaultSpeciesValues[7][0]);
        }
        EXPECT_EQ(d.SpeciesValues[6][6], twelve && v >= "Version 5.31" ? expect(6, 6) : 0.0f);
        EXPECT_EQ(d.SpeciesValues[6][7],
                  twelve && v >= "Version 5.33" ? expect(6, 7) : t.DefaultSpeciesValues[6][7]);
        EXPECT_EQ(d.SpeciesValues[6][8],
                  twelve && v >= "Version 5.33" ? expect(6, 8) : t.DefaultSpeciesValues[6][8]);

        // Members and the conversions of the versions up to the one named.
        ASSERT_EQ(d.MemberCount[0], 4);
        EXPECT_EQ(d.MemberCount[1], 200);
        const auto& rafter = d.Members[0];
        const auto& slab = d.Members[1];
        const auto& strip = d.Members[2];
        const auto& ground = d.Members[3];
        EXPECT_EQ(rafter.Kind, 1);
        EXPECT_EQ(rafter.Species, 3);
        EXPECT_EQ(rafter.Values[7], v <= "Version 4.0" ? 1.15f : 8.0f);
        EXPECT_EQ(slab.Kind, 17);
        EXPECT_EQ(slab.Values[2], 0.0f);  // a bar choice outside 0..3
        EXPECT_EQ(slab.Values[9], v <= "Version 4.01" ? 0.0f : 4.0f);
        EXPECT_EQ(slab.Values[6], v <= "Version 5.33" ? 7.0f : 6.0f);
        EXPECT_EQ(strip.Kind, 15);
        EXPECT_EQ(strip.Values[6], v <= "Version 5.33" ? 7.0f : 6.0f);
        EXPECT_EQ(ground.Kind, 23);
        EXPECT_EQ(ground.Values[0], v <= "Version 5.90" ? 0.0f : 5.0f);
        EXPECT_EQ(ground.Values[6], v <= "Version 5.33" ? 7.0f : 6.0f);
        EXPECT_EQ(ground.Values[7], 316.0f);
        EXPECT_EQ(ground.Values[9], 13200.0f);
        EXPECT_EQ(ground.GroundBeamType, 2);
    }
}

// Some readers of the heavy-snow flag test for -1, others for non-zero: any non-zero value
// read is a heavy-snow area and is kept as -1.
TEST_F(SubFileTest, HeavySnowAreaIsReadAsMinusOneOrZero) {
    const std::pair<const char*, int16_t> cases[] = {
        {" 1  600  300 ", -1}, {" -1  600  300 ", -1}, {" 2  600  300 ", -1}, {" 0  600  300 ", 0}};
    for (const auto& [line, expected] : cases) {
        sub::ResetSubData();
        std::string text = VersionFile("Version 6.10");
        text.replace(text.find(" -1  600  300 "), 14, line);
        ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "/data/a.J2d"), 0) << line;
        EXPECT_EQ(sub::subData().HeavySnowArea, expected) << line;
        EXPECT_FLOAT_EQ(sub::subData().SnowLoadLong, 600) << line;
    }
}

TEST_F(SubFileTest, NewerVersionNamesTheFileAndTheVersion) {
    EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(VersionFile("Version 7.00")), "/data/新.J2d"),
              -1);
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    const auto& box = platform::headless()->Shown()[0];
    EXPECT_EQ(box.text,
              "/data/新.J2d\r\nは Version 7.00 の "
              "TMLSUBで作成されたものです。\r\n本プログラムでは使用できません。");
    EXPECT_EQ(box.icon, platform::BoxIcon::Critical);
    EXPECT_EQ(box.title, "TML-sub");
    EXPECT_EQ(sub::subShell().LoadedVersionText, "Version 7.00");
    // A text above the current version that has no version's form is a broken version line.
    for (const char* broken : {"Version 6/10", "Versioo 6.10", "Version 6.10 x"}) {
        platform::headless()->Clear();
        EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(VersionFile(broken)), "/data/a.J2d"), -1);
        ASSERT_EQ(platform::headless()->Shown().size(), 1u) << broken;
        EXPECT_NE(platform::headless()->Shown()[0].text.find("2 行目："), std::string::npos)
            << platform::headless()->Shown()[0].text;
    }
}

// A first line that ends in a run of line ends of two forms (CR CR LF, LF CR) moves the version
// off its line: the box names the line and why.
TEST_F(SubFileTest, AMixedFirstLineEndIsNamedWithItsLine) {
    for (const char* end : {"\r\r\n", "\n\r"}) {
        std::string text = VersionFile("Version 6.10");
        text.replace(text.find("\r\n"), 2, end);
        ClearBoxes();
        EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "/data/a.J2d"), -1);
        const std::string run = std::string(end) == "\n\r" ? "LF CR" : "CR CR LF";
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].rfind(std::string("/data/a.J2d\r\n") + kBadFormat + "\r\n2 行目：", 0),
                  0u)
            << Boxes()[0];
        EXPECT_NE(Boxes()[0].find("1 行目の行末が " + run + " です"), std::string::npos)
            << Boxes()[0];
    }
}

// A member whose kind code the program does not know is kept as kind 0 and one box names the
// file, the reason and the members; one of the second mat-slab kind, a kind the member window
// offers, is sound data of its file: it is kept as it is without a word.
TEST_F(SubFileTest, UnknownKindCodeIsReportedAndTheSecondMatSlabKindKept) {
    std::string text = VersionFile("Version 6.10");
    text.replace(text.find(" 101  3"), 7, " 999  3");
    text.replace(text.find(" 303  2"), 7, " 304  2");
    EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "/data/a.J2d"), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "/data/a.J2d\r\n"
                           "種類コードの分からない部材があります。"
                           "これらの部材は計算しません。\r\n　垂木（種類コード 999）"}));
    const auto& d = sub::subData();
    ASSERT_EQ(d.MemberCount[0], 4);
    EXPECT_EQ(d.Members[0].Kind, 0);
    EXPECT_EQ(d.Members[1].Kind, 18);
    EXPECT_EQ(d.Members[1].Values[2], 0.0f);
}

// A member name longer than its box holds is read to what the box holds; whatever a file read
// finds to tell (its old format, a name cut) comes in one box that names the file, and the
// second mat-slab member this program saved opens again without any box and reads back the
// same.
TEST_F(SubFileTest, OneBoxTellsWhatAReadFoundAndALongNameIsReadToItsBox) {
    const std::string longName(40000, '\xB1');  // half-width katakana "ｱ" in CP932
    std::string text = VersionFile("Version 6.01");
    text.replace(text.find(" 303  2"), 7, " 304  2");
    std::string bytes = core::Utf8ToCp932(text);
    bytes.replace(bytes.find(core::Utf8ToCp932("垂木\r\n")), 4, longName);
    ASSERT_EQ(sub::ReadSubDataBytes(bytes, "/data/old.J2d"), 0);
    const auto& d = sub::subData();
    ASSERT_EQ(d.MemberCount[0], 4);
    EXPECT_EQ(core::CharCount(d.Members[0].Name), sub::kMemberNameChars);
    EXPECT_EQ(d.Members[0].Name, core::Cp932ToUtf8(longName.substr(0, sub::kMemberNameChars)));
    const std::string shown = core::Cp932ToUtf8(longName.substr(0, 40)) + "…";
    const std::string told = "/data/old.J2d\r\n" + std::string(kConverted) +
                             "\r\n部材名が長すぎるため、初めの 32767 文字を読み込みました。\r\n　" +
                             shown;
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, told);
    EXPECT_EQ(platform::headless()->Shown()[0].icon, platform::BoxIcon::Warning);

    // Saved and opened again: no box, the member kept.
    subtest::TempDir dir("second-mat-slab");
    core::app().WorkFolder = dir.path().string() + "/";
    std::string path = (dir.path() / "saved.J2d").string();
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    ClearBoxes();
    sub::OpenSubDataFile(path, false);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(sub::subData().Members[1].Kind, 18);
    EXPECT_EQ(core::app().CurrentDataPath, path);
}

// Values the reading rules map: a terrain outside 1..4, a foundation kind other than 1 or 2, a
// wind grade of 0 or less, and the species of a member that uses none (a footing).
// A quantity the calculation does not check and no member or house can have (a negative weight
// or load, a deflection limit of l/-150 or of l/1e-320) is refused with its line, its field, the
// value as written and what the box of the field takes. Values the calculation's input check
// holds (a wind speed, a span) are read as they are: that check names them.
TEST_F(SubFileTest, AQuantityNoHouseCanHaveIsRefusedWithItsLineFieldAndRange) {
    const std::string member = " 101  3  1  2  3  4  5  6  7  8  9  10  0  0  0  0  0 ";
    const struct {
        const char* what;
        std::string from, to, said;
    } cases[] = {
        {"a first-floor weight of -12 kN", " 1  2  3  4  5  6  7  7  1.5  10  11  12 ",
         " 1  2  3  4  5  6  7  7  1.5  10  11 -12 ",
         "13 行目（セクション :GENERAL3）：１階床重量 (kN) -12 は読めません（0 以上の数です）。"},
        {"a deflection limit of l/-150", " 300  2  150  4 ", "-150  2  150  4 ",
         "20 行目（セクション :GENERAL5）：たわみ制限 たる木、母屋 長期 1/ -150 "
         "は読めません（1 以上の数（0 は未入力）です）。"},
        {"a deflection limit of l/1e-320", " 300  2  150  4 ", " 1e-320  2  150  4 ",
         "20 行目（セクション :GENERAL5）：たわみ制限 たる木、母屋 長期 1/ 1e-320 は読めません"},
        {"a stud's vertical load of -10000 N", member,
         " 107  3  1  2  3  4 -10000  6  7  8  9  10  0  0  0  0  0 ",
         "の 1 番目の部材）：鉛直荷重 Ｎ(N) -10000 は読めません（0 以上の数です）。"},
        // Past a single's range the refusal names the field by its box's caption too.
        {"a first-floor weight of 1e309 kN", " 1  2  3  4  5  6  7  7  1.5  10  11  12 ",
         " 1  2  3  4  5  6  7  7  1.5  10  11  1e309 ",
         "13 行目（セクション :GENERAL3）：１階床重量 (kN) 1e309 は読み込める範囲を超えています"
         "（絶対値が 3.402823E+38 までの数です）。"},
        {"a stud's vertical load of -1e309 N", member,
         " 107  3  1  2  3  4 -1e309  6  7  8  9  10  0  0  0  0  0 ",
         "の 1 番目の部材）：鉛直荷重 Ｎ(N) -1e309 は読み込める範囲を超えています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sub::ResetSubData();
        platform::headless()->Clear();
        std::string text = VersionFile("Version 6.10");
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "/data/a.J2d"), -1);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].rfind(std::string("/data/a.J2d\r\n") + kBadFormat, 0), 0u);
        EXPECT_NE(Boxes()[0].find(c.said), std::string::npos) << Boxes()[0];
        EXPECT_EQ(sub::subData().MemberCount[0], 0) << "nothing of the file is read";
    }
    // Checked by the calculation: a wind speed of 20 m/s and a rafter of a span of 1 cm read.
    sub::ResetSubData();
    platform::headless()->Clear();
    std::string text = VersionFile("Version 6.10");
    text.replace(text.find(" 2  34 "), 7, " 2  20 ");
    text.replace(text.find(member), member.size(),
                 " 101  3  1  2  1  4  5  6  7  8  9  10  0  0  0  0  0 ");
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "/data/a.J2d"), 0);
    EXPECT_EQ(sub::subData().BaseWindSpeed, 20);
    EXPECT_FLOAT_EQ(sub::subData().Members[0].Values[2], 1);
}

TEST_F(SubFileTest, OutOfRangeIndexesAreMappedOnReading) {
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {" 123.5  8.5  6  1  2  0 ", " 123.5  8.5  6  1  0  0 "},  // wind grade 0
        {" 123.5  8.5  6  1  2  0 ", " 123.5  8.5  6  1 -1  0 "},  // wind grade -1
        {" 301  1  0", " 301  13  0"},                             // species 13
        {" 2  34 ", " 9  34 "},                                    // terrain 9
        {":GENERAL3\r\n 2 ", ":GENERAL3\r\n 7 "},                  // foundation kind 7
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        sub::ResetSubData();
        std::string text = VersionFile("Version 6.10");
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
        const auto& d = sub::subData();
        EXPECT_TRUE(d.WindGrade == 1 || d.WindGrade == 2);
        EXPECT_TRUE(d.TerrainCategory >= 1 && d.TerrainCategory <= 4);
        EXPECT_TRUE(d.FoundationKind == 1 || d.FoundationKind == 2);
        for (int i = 0; i < d.MemberCount[0]; ++i)
            EXPECT_TRUE(d.Members[i].Species >= 1 && d.Members[i].Species <= 12) << i;
    }
    // The mapped values are the defaults (grade 1, species 1).
    std::string text = VersionFile("Version 6.10");
    text.replace(text.find(" 123.5  8.5  6  1  2  0 "), 24, " 123.5  8.5  6  1  0  0 ");
    text.replace(text.find(" 301  1  0"), 10, " 301  13  0");
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
    EXPECT_EQ(sub::subData().WindGrade, 1);
    EXPECT_EQ(sub::subData().Members[2].Species, 1);
    // A ground-survey box of any non-zero value is ticked, as the report prints it.
    text = VersionFile("Version 6.10");
    text.replace(text.find(" 1  0  1  0 "), 12, "-1  0  2  0 ");
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
    EXPECT_EQ(sub::subData().GroundSurveyChecks[0], 1);
    EXPECT_EQ(sub::subData().GroundSurveyChecks[1], 0);
    EXPECT_EQ(sub::subData().GroundSurveyChecks[2], 1);
}

// The refusal after the line it names ("12 行目（…" gives "（…"); empty when it names none.
std::string AfterLineNumber(const std::string& text) {
    std::size_t k = 0;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    const std::string mark = " 行目";
    if (k == 0 || text.compare(k, mark.size(), mark) != 0) return {};
    return text.substr(k + mark.size());
}

// The line (from 1) of `text` on which `part` begins.
std::size_t LineOfPart(const std::string& text, const std::string& part) {
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + text.find(part), '\n'));
}

// A file cut short, a field that is no number, a number past the largest or a member list too
// large: the format box naming the file, the line, the section (and member) where the reading
// stopped and why, -1, and nothing of the file kept.
TEST_F(SubFileTest, MalformedFilesLeaveTheDataReset) {
    const std::string good = VersionFile("Version 6.10");
    const std::string pastEnd = "ファイルの終わりを越えて読み込もうとしました。";
    struct Case {
        std::string name, text, where;
        std::size_t line = 0;  // the line named, when the case says it
    };
    std::vector<Case> cases;
    cases.push_back({"cut inside :GENERAL4", good.substr(0, good.find(" 9.9  8.8")),
                     "（セクション :GENERAL4）：" + pastEnd});
    cases.push_back({"cut inside a member", good.substr(0, good.find("地中梁")),
                     "（セクション :BUZAIX の 4 番目の部材）：" + pastEnd});
    cases.push_back({"cut after a section key", good.substr(0, good.find(":TMLFILE") + 10),
                     "（セクション :TMLFILE）：" + pastEnd});
    std::string word = good;
    word.replace(word.find(" 150  230"), 5, " abc ");
    cases.push_back({"a word for a number", word,
                     "（セクション :GENERAL4）：型が一致しません。: abc",
                     LineOfPart(good, " 150  230")});
    for (const char* huge : {"3.5e38", "1e309", "-1e309"}) {
        std::string past = good;
        past.replace(past.find(" 150  230"), 5, std::string(" ") + huge + " ");
        cases.push_back({std::string("a number past the largest: ") + huge, past,
                         std::string("（セクション :GENERAL4）：長期引張応力度(N/mm2) SR235 ") +
                             huge +
                             " は読み込める範囲を超えています（絶対値が 3.402823E+38 までの数"
                             "です）。",
                         LineOfPart(good, " 150  230")});
    }
    // Codes outside their tables: the grades that index the stress and factor tables, a ground
    // beam's support, a timber member's species.
    struct Coded {
        const char* what;
        const char* from;
        const char* to;
        std::string said;  // after the line number
    };
    const std::string general1 = "（セクション :GENERAL1）：",
                      general4 = "（セクション :GENERAL4）：";
    const std::string rafter = "（セクション :BUZAIX の 1 番目の部材）：部材の樹種 ";
    const std::string ground = "（セクション :BUZAIX の 4 番目の部材）：地中梁の種別 ";
    const Coded coded[] = {
        {"wind grade 3", " 6  1  2  0 ", " 6  1  3  0 ",
         general1 + "耐風等級 3 は読めません（1 から 2"},
        {"rebar grade 5", " 2  150  230", " 5  150  230",
         general4 + "鉄筋の種類 5 は読めません（0 から 2"},
        {"rebar grade -1", " 2  150  230", " -1  150  230", general4 + "鉄筋の種類 -1"},
        {"concrete grade 5", " 3  .5  .8", " 5  .5  .8",
         general4 + "コンクリートの強度 5 は読めません（0 から 4"},
        {"concrete grade -1", " 3  .5  .8", " -1  .5  .8", general4 + "コンクリートの強度 -1"},
        {"a ground beam's support 3", " 13200  2 ", " 13200  3 ",
         ground + "3 は読めません（0 から 2 のどれかです）。"},
        {"a ground beam's support -1", " 13200  2 ", " 13200 -1 ", ground + "-1"},
        {"a rafter of species 0", " 101  3 ", " 101  0 ",
         rafter + "0 は読めません（1 から 12 のどれかです）。"},
        {"a rafter of species 13", " 101  3 ", " 101  13 ", rafter + "13"},
    };
    for (const Coded& c : coded) {
        std::string text = good;
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        cases.push_back({c.what, text, c.said, LineOfPart(good, c.from)});
    }
    std::string big = good;
    big.replace(big.find(":BUZAIX\r\n 4 "), 12, ":BUZAIX\r\n 32758 ");
    cases.push_back({"count past 16 bits with its table", big,
                     "（セクション :BUZAIX）：部材数 32758 は扱えません。"});
    std::string negative = good;
    negative.replace(negative.find(":BUZAIX\r\n 4 "), 12, ":BUZAIX\r\n -1 ");
    cases.push_back(
        {"negative count", negative, "（セクション :BUZAIX）：部材数 -1 は扱えません。"});
    // A count one short leaves the last member's lines after the list; a second file after the
    // first has its header where a section's key belongs.
    std::string short1 = good;
    short1.replace(short1.find(":BUZAIX\r\n 4 "), 12, ":BUZAIX\r\n 3 ");
    cases.push_back(
        {"a member count one short", short1, "（セクション :BUZAIX）：部材数 3 の部材の後に行「"});
    const std::size_t lines = static_cast<std::size_t>(std::count(good.begin(), good.end(), '\n'));
    cases.push_back({"a second file after the first", good + good,
                     "（セクション :BUZAIX）：2 つ目のファイルの見出しかバージョンの行「ZS00000」",
                     lines + 1});
    std::string overflow = good;
    overflow.replace(overflow.find(" 2  34 "), 7, " 2  99999 ");
    cases.push_back({"integer out of range", overflow, "（セクション :GENERAL1）：",
                     LineOfPart(good, " 2  34 ")});

    sub::subData().ImportedMainFile = "kept.Jdt";
    const std::string resetDump = subtest::Dump(sub::subData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        sub::ResetSubData();
        EXPECT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(c.text), "/data/a.J2d"), -1);
        const std::string head = std::string("/data/a.J2d\r\n") + kBadFormat + "\r\n";
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].substr(0, head.size()), head) << Boxes()[0];
        const std::string said = Boxes()[0].substr(std::min(head.size(), Boxes()[0].size()));
        EXPECT_EQ(AfterLineNumber(said).substr(0, c.where.size()), c.where) << Boxes()[0];
        if (c.line > 0) {
            EXPECT_EQ(said.rfind(std::to_string(c.line) + " 行目（", 0), 0u) << Boxes()[0];
        }
        EXPECT_EQ(subtest::Dump(sub::subData()), resetDump);
        EXPECT_EQ(core::app().CurrentDataPath, "無題");
    }
}

// A field of megabytes where a number belongs is refused without being copied: the box shows
// its first characters, and the read costs about the file's size once more, not many times it
// (every half-width katakana is one byte in the file and three as UTF-8).
TEST_F(SubFileTest, AHugeFieldIsRefusedWithoutCopyingIt) {
    std::string text = VersionFile("Version 6.10");
    std::string kana;
    for (int k = 0; k < 40; ++k) kana += "ｱ";
    text.replace(text.find(" 150  230"), 5, " " + kana + " ");
    std::string bytes = core::Utf8ToCp932(text);
    const std::size_t at = bytes.find(core::Utf8ToCp932(kana));
    ASSERT_NE(at, std::string::npos);
    bytes.insert(at, std::string(8 << 20, static_cast<char>(0xB1)));  // "ｱ" in CP932
    const auto rise =
        heaptest::PeakRise([&] { EXPECT_EQ(sub::ReadSubDataBytes(bytes, "/data/a.J2d"), -1); });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("セクション :GENERAL4）：型が一致しません。: ｱｱｱ"), std::string::npos)
        << Boxes()[0].substr(0, 400);
    EXPECT_LT(Boxes()[0].size(), 400u);
    // The read holds the bytes once more, and nothing of the field's size beside them.
    if (rise) {
        EXPECT_LT(*rise, 2 * bytes.size()) << "of a file of " << bytes.size() << " bytes";
    }
}

TEST_F(SubFileTest, UnreadableAndEmptyFilesAreRefused) {
    subtest::TempDir dir("unreadable");
    EXPECT_EQ(sub::ReadSubDataFile((dir.path() / "none.J2d").string()), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    ClearBoxes();
    subtest::PutFile(dir.path() / "empty.J2d", "");
    EXPECT_EQ(sub::ReadSubDataFile((dir.path() / "empty.J2d").string()), -1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{(dir.path() / "empty.J2d").string() +
                                                "\r\nファイルの終わりを越えて読み込もうとしました。"
                                                "（ファイルが空です）"});
    EXPECT_EQ(sub::subShell().LoadedVersionText, "");
    ClearBoxes();
    subtest::PutFile(dir.path() / "one.J2d", core::Utf8ToCp932(VersionFile("Version 6.10")));
    EXPECT_EQ(sub::ReadSubDataFile((dir.path() / "one.J2d").string()), 0);
    EXPECT_TRUE(Boxes().empty());
}

std::string WrittenText() {
    auto out = datafile::FileChannel::ForWritingText();
    sub::WriteSubDataFile(*out);
    return out->TakeText();
}

// Data that uses every part of the file.
void FillSample() {
    auto& d = sub::subData();
    d.TerrainCategory = 3;
    d.BaseWindSpeed = 38;
    d.HeavySnowArea = -1;
    d.SnowLoadLong = 1234.5f;
    d.SnowLoadShort = 0.1f;
    d.BuildingWeight = 1.0f / 3.0f;
    d.WindGrade = 2;
    d.GroundSurveyChecks[4] = 1;
    d.SoilBearingCapacity = 30;
    d.FoundationKind = 2;
    d.SlabCoverDepth = 7.5f;
    d.MatFirstFloorWeight = 2.25f;
    d.RebarGrade = 0;
    d.RebarTensionLong[1] = 196.7f;
    d.ConcreteGrade = 4;
    d.ConcreteShearShort[4] = 1.2f;
    d.DesignReservedFactor = 1.1f;
    d.DeflectionLimitShort[2] = 3.3f;
    d.CreepFactor = 2.5f;
    d.SectionReductionZ = 15;
    d.ImportedMainFile = "/else/where/house.Jdt";
    d.SpeciesNames[10] = "自作樹種";
    d.SpeciesValues[10] = {12.3f, 4.5f, 6.78f, 0.9f, 1.2f, 8500, 0.01f, 3.14159f, 7777};
    const struct {
        int16_t kind;
        const char* name;
    } members[] = {{1, "垂木 Ａ"}, {23, "地中梁"}, {10, "梁"}, {17, "スラブ"}, {25, "土台"}};
    for (const auto& m : members) {
        const int16_t at = sub::AddMember();
        auto& r = d.Members[at];
        r.Kind = m.kind;
        r.Name = m.name;
        r.Species = static_cast<int16_t>(at % 12 + 1);
        for (int f = 0; f < 10; ++f) r.Values[f] = static_cast<float>(at * 10 + f) / 7.0f;
    }
    d.Members[1].GroundBeamType = 2;
    d.Members[3].Values[2] = 3;
}

TEST_F(SubFileTest, WriteReadWriteGivesTheSameBytes) {
    FillSample();
    const std::string first = WrittenText();
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(first), "a.J2d"), 0);
    EXPECT_EQ(WrittenText(), first);
    // The reset data as well.
    sub::ResetSubData();
    const std::string reset = WrittenText();
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(reset), "a.J2d"), 0);
    EXPECT_EQ(WrittenText(), reset);
}

TEST_F(SubFileTest, SpeciesDefaultsEqualTheirFileRoundTrip) {
    const std::string text = WrittenText();
    EXPECT_NE(text.find("米松(無等級)\r\n 2220  1770  2820  240  900  1000000  0  0  0 \r\n"),
              std::string::npos);
    for (auto& row : sub::subData().SpeciesValues) row.fill(-1);
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
    const auto& t = sub::subTables();
    for (int s = 1; s <= sub::kSpeciesCount; ++s)
        for (int c = 0; c < sub::kSpeciesColumns; ++c)
            EXPECT_EQ(sub::subData().SpeciesValues[s][c], t.DefaultSpeciesValues[s][c])
                << s << "," << c;
}

// Species strengths are stored x 100 and divided by 100 on reading, both in single precision.
// Every strength that a file can give (a stored number divided by 100) must come back from a
// save unchanged, and any strength must write the same digits after one round trip.
TEST_F(SubFileTest, StoredStrengthsReadBackAsTheValuesInMemory) {
    auto& values = sub::subData().SpeciesValues;
    for (int round = 0; round < 20; ++round) {
        for (int s = 1; s <= sub::kSpeciesCount; ++s)
            for (int c = 0; c < sub::kSpeciesColumns; ++c) {
                const int k = round * 1000 + s * 61 + c * 7;
                values[s][c] = static_cast<float>(k * 37 % 1000003) / 100.0f;  // what a file gives
            }
        values[1][0] = 8.1f / 1.0f;
        values[1][1] = 810.0f / 100.0f;
        const auto before = values;
        const std::string text = WrittenText();
        ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
        for (int s = 1; s <= sub::kSpeciesCount; ++s)
            for (int c = 0; c < sub::kSpeciesColumns; ++c)
                ASSERT_EQ(values[s][c], before[s][c]) << round << " " << s << "," << c;
    }
    // Typed values with many digits: the second save writes what the first did.
    const float typed[] = {3.14159f, 1.0f / 3.0f, 12345.67f, 0.001f,
                           9.87654f, -2.5f,       1e-7f,     7777.777f};
    int at = 0;
    for (int s = 1; s <= sub::kSpeciesCount; ++s)
        for (int c = 0; c < sub::kSpeciesColumns; ++c)
            values[s][c] = typed[at++ % 8] * static_cast<float>(s);
    const std::string first = WrittenText();
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(first), "a.J2d"), 0);
    EXPECT_EQ(WrittenText(), first);
}

// A file of `version` holding one member of stored kind `code` with `species`, the values
// 1, 2, 5, 4, 5, 6, 6, 8, 9, 10 and `support`.
std::string OneMemberFile(const std::string& version, int code, int species, int support) {
    std::string text = VersionFile(version);
    text.erase(text.find(":BUZAIX"));
    return text + Lines({":BUZAIX", " 1 ", "部材",
                         " " + std::to_string(code) + "  " + std::to_string(species) +
                             "  1  2  5  4  5  6  6  8  9  10  " + std::to_string(support) +
                             "  0  0  0  0 "});
}

// The numbers of the first member's line as the data is written: code, species, the ten values,
// the support and four reserved.
std::vector<double> WrittenMemberNumbers() {
    const std::string text = WrittenText();
    const std::size_t name = text.find("部材\r\n");
    std::istringstream line(text.substr(name + std::string("部材\r\n").size()));
    std::vector<double> numbers;
    for (double x = 0; numbers.size() < 17 && line >> x;) numbers.push_back(x);
    return numbers;
}

bool OneOf(int kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// Every kind a file can name, in every version that converts something: what the reading holds
// its species and support to and which of its values an older version's conversion replaces.
TEST_F(SubFileTest, EveryKindReadsWithItsOwnConversions) {
    constexpr float kRead[] = {1, 2, 5, 4, 5, 6, 6, 8, 9, 10};
    for (int kind = 0; kind <= 30; ++kind) {
        const int code = sub::memberKind(kind).code;
        if (code == 0) continue;
        SCOPED_TRACE("kind " + std::to_string(kind));
        const bool timber = (kind >= 1 && kind <= 13) || kind == 24 || kind == 25;
        const bool support = kind == 23;
        for (const char* version :
             {"Version 4.0", "Version 4.01", "Version 5.33", "Version 5.90", "Version 6.10"}) {
            SCOPED_TRACE(version);
            const std::string v = version;
            sub::ResetSubData();
            ASSERT_EQ(
                sub::ReadSubDataBytes(core::Utf8ToCp932(OneMemberFile(v, code, 3, 2)), "a.J2d"), 0);
            const sub::SubData& d = sub::subData();
            ASSERT_EQ(d.MemberCount[0], 1);
            const sub::MemberRecord& m = d.Members[0];
            EXPECT_EQ(m.Kind, kind);
            EXPECT_EQ(m.Species, 3);
            EXPECT_EQ(m.GroundBeamType, 2);
            for (int f = 0; f < sub::kFieldCount; ++f) {
                float expected = kRead[f];
                // A mat slab's bar choice outside 0..3 reads as the first.
                if (f == 2 && OneOf(kind, {17, 18})) expected = 0;
                if (f == 7 && v <= "Version 4.0" && OneOf(kind, {1, 2, 6})) expected = 1.15f;
                if (f == 9 && v <= "Version 4.01" && kind == 17) expected = 0;
                if (f == 6 && v <= "Version 5.33" && OneOf(kind, {15, 16, 17, 18, 22, 23}))
                    expected = d.SlabCoverDepth;
                if (f == 0 && v <= "Version 5.90" && OneOf(kind, {22, 23})) expected = 0;
                EXPECT_EQ(m.Values[static_cast<size_t>(f)], expected) << "value " << f;
            }
            // Only a ground beam of the short term writes its support.
            EXPECT_EQ(WrittenMemberNumbers().at(12), support ? 2.0 : 0.0);
        }
        // A species outside the table is a broken file for a timber member; the other kinds
        // do not use it and read it as species 1. A support outside 0..2 is one for the
        // short-term ground beam only.
        sub::ResetSubData();
        EXPECT_EQ(sub::ReadSubDataBytes(
                      core::Utf8ToCp932(OneMemberFile("Version 6.10", code, 13, 0)), "a.J2d"),
                  timber ? -1 : 0);
        if (!timber) {
            EXPECT_EQ(sub::subData().Members[0].Species, 1);
        }
        sub::ResetSubData();
        EXPECT_EQ(sub::ReadSubDataBytes(
                      core::Utf8ToCp932(OneMemberFile("Version 6.10", code, 3, 3)), "a.J2d"),
                  support ? -1 : 0);
        if (!support) {
            EXPECT_EQ(sub::subData().Members[0].GroundBeamType, 3);
        }
    }
}

TEST_F(SubFileTest, GroundBeamTypeIsWrittenForKind23Only) {
    FillSample();
    sub::subData().Members[2].GroundBeamType = 1;  // a kind-10 member after the kind-23 one
    const std::string text = WrittenText();
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
    EXPECT_EQ(sub::subData().Members[1].GroundBeamType, 2);
    EXPECT_EQ(sub::subData().Members[2].GroundBeamType, 0);
}

TEST_F(SubFileTest, ImportedPathIsWrittenRelativeToTheWorkFolder) {
    core::app().WorkFolder = "/home/user/Work/";
    struct Case {
        const char* imported;
        const char* written;
    };
    const Case cases[] = {
        {"/HOME/USER/work/sub/house.Jdt", "sub/house.Jdt"},
        {"/home/user/Work/house.Jdt", "house.Jdt"},
        {"/other/house.Jdt", "/other/house.Jdt"},
        {"", "*"},
        {"/other/two\r\nlines.Jdt", "/other/twolines.Jdt"},
    };
    for (const auto& c : cases) {
        sub::subData().ImportedMainFile = c.imported;
        const std::string text = WrittenText();
        EXPECT_NE(
            text.find(std::string(":TMLFILE\r\n") + c.written + "\r\nReserved.\r\nReserved.\r\n"),
            std::string::npos)
            << c.imported;
    }
}

// A name that begins with ":" would read as a section key, and "::" ends the data part of a
// result file for the readers of the main program.
TEST_F(SubFileTest, LeadingColonOfANameIsWrittenFullWidth) {
    auto& d = sub::subData();
    d.SpeciesNames[11] = ":USEBUZAI";
    for (const char* name : {":x", "::y", "a:b"}) {
        const int16_t at = sub::AddMember();
        d.Members[at].Kind = 10;
        d.Members[at].Species = 1;
        d.Members[at].Name = name;
    }
    const std::string text = WrittenText();
    for (const std::string bad : {"\n::", "\n:x", "\n:USEBUZAI"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad;
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(text), "a.J2d"), 0);
    EXPECT_EQ(d.SpeciesNames[11], "：USEBUZAI");
    ASSERT_EQ(d.MemberCount[0], 3);
    EXPECT_EQ(d.Members[0].Name, "：x");
    EXPECT_EQ(d.Members[1].Name, "：:y");
    EXPECT_EQ(d.Members[2].Name, "a:b");
}

TEST_F(SubFileTest, LargeMemberListGetsRoomForTenMore) {
    std::string text = Lines({"ZS00000", "Version 6.10", "ProgVer 6.10 r03", ":BUZAIX", " 250 "});
    for (int i = 0; i < 250; ++i)
        text += Lines(
            {"m" + std::to_string(i), " 202  1  1  2  3  4  5  6  7  8  9  10  0  0  0  0  0 "});
    ASSERT_EQ(sub::ReadSubDataBytes(text, "a.J2d"), 0);
    EXPECT_EQ(sub::subData().MemberCount[0], 250);
    EXPECT_EQ(sub::subData().MemberCount[1], 260);
    EXPECT_EQ(sub::subData().Members.Capacity(), 260);
    EXPECT_EQ(sub::subData().Members[249].Name, "m249");
}

TEST_F(SubFileTest, SavingTwiceKeepsOneBackup) {
    subtest::TempDir dir("twice");
    core::app().WorkFolder = dir.path().string() + "/";
    std::string path = dir.path().string() + "/data";
    FillSample();
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    // ".J2d" is added only to a path with no "." at all: a temporary folder whose name holds
    // one (as a checkout's may) keeps the bare name.
    const bool dottedFolder = dir.path().string().find('.') != std::string::npos;
    EXPECT_EQ(path, dir.path().string() + (dottedFolder ? "/data" : "/data.J2d"));
    const std::string first = subtest::ReadAll(path);
    sub::subData().WindGrade = 1;
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    sub::subData().WindGrade = 2;
    const std::string second = subtest::ReadAll(path);
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    // The backup keeps the file's whole name ("data.J2d.BAK"; "data.BAK" for the bare name).
    EXPECT_EQ(subtest::ReadAll(path + ".BAK"), second);
    EXPECT_EQ(subtest::ReadAll(path), first);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 3);  // data.J2d, data.J2d.BAK, LASTDIRs.TDF
    EXPECT_EQ(subtest::ReadAll(dir.path() / "LASTDIRs.TDF"), dir.path().string() + "/\r\n\r\n");
    EXPECT_EQ(core::app().CurrentDataPath, path);
    EXPECT_EQ(core::app().DataModified, 0);
}

// A project's two files usually share one name. Each program's save keeps the previous file of
// its own as the backup and leaves the other program's backup as it was, in either order.
TEST_F(SubFileTest, BothProgramsFilesOfOneNameKeepABackupEach) {
    subtest::TempDir dir("one_name");
    filetest::ModelFixture model;  // the main program's project, a new one
    core::app().WorkFolder = dir.path().string() + "/";
    const std::string mainFile = (dir.path() / "house.Jdt").string();
    const std::string subFile = (dir.path() / "house.J2d").string();
    subtest::PutFile(mainFile, "main, first");
    subtest::PutFile(subFile, "sub, first");
    auto saveMain = [&] {
        std::string p = mainFile;
        datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        ASSERT_EQ(datafile::projectFile().SaveSucceeded, -1);
    };
    auto saveSub = [&] {
        std::string p = subFile;
        ASSERT_TRUE(sub::SaveSubDataFile(p));
    };
    FillSample();
    saveMain();
    saveSub();
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.BAK"), "main, first");
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.J2d.BAK"), "sub, first");
    // Again, the other way round: each backup is now its own program's previous save.
    const std::string mainSaved = subtest::ReadAll(mainFile);
    const std::string subSaved = subtest::ReadAll(subFile);
    subtest::PutFile(mainFile, "main, second");
    subtest::PutFile(subFile, "sub, second");
    saveSub();
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.J2d.BAK"), "sub, second");
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.BAK"), "main, first");
    saveMain();
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.BAK"), "main, second");
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.J2d.BAK"), "sub, second");
    EXPECT_EQ(subtest::ReadAll(mainFile), mainSaved);
    EXPECT_EQ(subtest::ReadAll(subFile), subSaved);
}

// A "." in a folder name is no extension: the backup stays beside the file.
TEST_F(SubFileTest, DottedFolderKeepsItsBackupBesideTheFile) {
    subtest::TempDir dir("dotted");
    fs::create_directories(dir.path() / "a.b");
    subtest::PutFile(dir.path() / "a.BAK", "someone else's file");
    std::string path = (dir.path() / "a.b" / "file").string();
    subtest::PutFile(path, "old");
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    EXPECT_EQ(path, (dir.path() / "a.b" / "file").string());
    EXPECT_EQ(subtest::ReadAll(dir.path() / "a.b" / "file.BAK"), "old");
    EXPECT_EQ(subtest::ReadAll(dir.path() / "a.BAK"), "someone else's file");
    EXPECT_EQ(subtest::ReadAll(path).rfind("ZS00000\r\nVersion 6.10\r\n", 0), 0u);
}

TEST_F(SubFileTest, FailedSaveKeepsTheOldFile) {
    subtest::TempDir dir("failed");
    std::string path = (dir.path() / "x.J2d").string();
    subtest::PutFile(path, "old");
    core::app().CurrentDataPath = "before";
    core::app().DataModified = -1;
    // The backup cannot be made (a folder stands in its place); the user cancels.
    fs::create_directories(dir.path() / "x.J2d.BAK" / "inside");
    platform::headless()->QueueAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(sub::SaveSubDataFile(path));
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].buttons, platform::BoxButtons::RetryCancel);
    EXPECT_EQ(subtest::ReadAll(path), "old");
    EXPECT_EQ(core::app().CurrentDataPath, "before");
    EXPECT_EQ(core::app().DataModified, -1);
    // The file itself cannot be written: a warning, nothing else changes.
    ClearBoxes();
    std::string missing = (dir.path() / "no" / "y.J2d").string();
    EXPECT_FALSE(sub::SaveSubDataFile(missing));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(core::app().CurrentDataPath, "before");
    EXPECT_FALSE(fs::exists(dir.path() / "no"));
}

// A save that fails at any step of the new file or of the backup copy keeps the old file under
// its name and the backup whole (never an empty one: the previous backup, or once the copy is
// done, the copy of the file the name still holds); the box names the file that could not be
// written and the reason; no temporary file is left.
TEST_F(SubFileTest, AWriteThatFailsAtAnyStepKeepsTheFileAndTheBackup) {
    using Step = platform::ReplaceStep;
    subtest::TempDir dir("failing_step");
    const std::string path = (dir.path() / "x.J2d").string();
    const std::string backup = (dir.path() / "x.J2d.BAK").string();
    for (const std::string& failing : {path, backup}) {
        for (Step failingStep : {Step::Create, Step::Write, Step::Flush, Step::Rename}) {
            SCOPED_TRACE(failing + " step " + std::to_string(static_cast<int>(failingStep)));
            subtest::PutFile(path, "old");
            subtest::PutFile(backup, "older backup");
            ClearBoxes();
            platform::replaceFaultHook() = [&](Step step, const std::string& target) {
                return target == failing && step == failingStep ? ENOSPC : 0;
            };
            std::string p = path;
            EXPECT_FALSE(sub::SaveSubDataFile(p));
            platform::replaceFaultHook() = nullptr;
            EXPECT_EQ(subtest::ReadAll(path), "old");
            // The new file is flushed and renamed after the old one was copied to the backup.
            const bool copied =
                failing == path && (failingStep == Step::Flush || failingStep == Step::Rename);
            EXPECT_EQ(subtest::ReadAll(backup), copied ? "old" : "older backup");
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path());
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, (std::vector<std::string>{path, backup}));
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0], datafile::NamedReason(std::strerror(ENOSPC), failing));
        }
    }
}

// A folder or FIFO of the file's name is refused with its name and the reason; nothing moves.
TEST_F(SubFileTest, SavingOverAFolderOrAFifoIsRefused) {
    subtest::TempDir dir("not_regular");
    fs::create_directories(dir.path() / "folder.J2d" / "inside");
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.J2d").c_str(), 0600), 0);
    struct Case {
        std::string name, reason;
    };
    for (const Case& c :
         {Case{"folder.J2d", std::strerror(EISDIR)}, Case{"fifo.J2d", "Not a regular file"}}) {
        ClearBoxes();
        std::string p = (dir.path() / c.name).string();
        EXPECT_FALSE(sub::SaveSubDataFile(p));
        EXPECT_EQ(Boxes(), std::vector<std::string>{datafile::NamedReason(c.reason, p)});
    }
    EXPECT_TRUE(fs::exists(dir.path() / "folder.J2d" / "inside"));
    EXPECT_FALSE(fs::exists(dir.path() / "folder.J2d.BAK"));
    EXPECT_FALSE(fs::exists(dir.path() / "fifo.J2d.BAK"));
}

// A file of an older version, read and saved, reads back as the current version with every
// value the first read gave.
TEST_F(SubFileTest, OldFileSavedReadsBackEqual) {
    subtest::TempDir dir("resave");
    ASSERT_EQ(sub::ReadSubDataBytes(core::Utf8ToCp932(VersionFile("Version 5.30")), "old.SUB"), 0);
    const std::string firstRead = subtest::Dump(sub::subData());
    EXPECT_EQ(sub::IsOldFormatLoaded(), -1);
    std::string path = (dir.path() / "old.J2d").string();
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    EXPECT_EQ(sub::IsOldFormatLoaded(), 0);
    sub::ResetSubData();
    ClearBoxes();
    ASSERT_EQ(sub::ReadSubDataFile(path), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(sub::subShell().LoadedVersionText, "Version 6.10");
    EXPECT_EQ(subtest::Dump(sub::subData()), firstRead);
}

TEST_F(SubFileTest, OpenReadsRemembersTheFolderAndAsksForTheWindows) {
    subtest::TempDir dir("open");
    core::app().WorkFolder = dir.path().string() + "/";
    core::app().AutoOpenFlags = {0, 0, 1};
    const std::string path = (dir.path() / "o.J2d").string();
    subtest::PutFile(path, core::Utf8ToCp932(VersionFile("Version 6.10")));
    int captions = 0;
    std::pair<bool, bool> opened{true, false};
    sub::subWindowHooks().updateCaption = [&] { ++captions; };
    sub::subWindowHooks().openInputWindows = [&](bool g, bool m) { opened = {g, m}; };
    sub::OpenSubDataFile(path, true);
    EXPECT_EQ(core::app().CurrentDataPath, path);
    EXPECT_EQ(sub::subData().MemberCount[0], 4);
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(opened, std::make_pair(false, true));
    EXPECT_EQ(subtest::ReadAll(dir.path() / "LASTDIRs.TDF"), dir.path().string() + "/\r\n\r\n");
}

// Open, a recent file, a drop and the start all come to OpenSubDataFile. A file that cannot be
// read (a FIFO, a folder, /dev/zero, one beyond the bound, none at all) is refused at once,
// having read next to no bytes of it and waited on no FIFO, with one box naming it and the
// reason; a file whose content is refused gets its own box. Either
// way the open data, its name and its changed mark stay as they were.
TEST_F(SubFileTest, ARefusedFileLeavesTheOpenDataAndSaysWhichFileAndWhy) {
    subtest::TempDir dir("refused");
    core::app().WorkFolder = dir.path().string() + "/";
    const std::string open = (dir.path() / "open.J2d").string();
    subtest::PutFile(open, core::Utf8ToCp932(VersionFile("Version 6.10")));
    sub::OpenSubDataFile(open, false);
    ASSERT_EQ(sub::subData().MemberCount[0], 4);
    sub::subData().BaseWindSpeed = 40;  // a change not yet saved
    core::app().DataModified = -1;
    const std::string before = subtest::Dump(sub::subData());

    std::vector<subtest::RefusedFile> files = subtest::MakeRefusedFiles(dir.path(), "x.J2d");
    const platformtest::FifoRelease fifo(files[0].path);  // lets a reader that waits go
    const std::string damaged = (dir.path() / "damaged.J2d").string();
    const std::string whole = VersionFile("Version 6.10");
    // Cut short inside the member list: the first member's name, then nothing.
    subtest::PutFile(damaged, core::Utf8ToCp932(whole.substr(0, whole.find("垂木\r\n") + 8)));
    files.push_back({"damaged", damaged, ""});
    // Named by the line of the name the member's numbers were due after.
    const std::size_t cutLine = LineOfPart(whole, "垂木\r\n");
    for (const subtest::RefusedFile& f : files) {
        SCOPED_TRACE(f.what);
        ClearBoxes();
        const std::uint64_t readBefore = platformtest::BytesReadSoFar();
        sub::OpenSubDataFile(f.path.string(), false);
        if (!f.reason.empty()) {
            EXPECT_LT(platformtest::BytesReadSoFar() - readBefore, platformtest::kRefusalReadBytes);
        }
        EXPECT_EQ(fifo.ReadersLetGo(), 0) << "the FIFO was opened to be read";
        const std::string box = f.reason.empty()
                                    ? f.path.string() + "\r\nファイルの書式が不正です\r\n" +
                                          std::to_string(cutLine) +
                                          " 行目（セクション :BUZAIX の 1 番目の部材）："
                                          "ファイルの終わりを越えて読み込もうとしました。"
                                    : f.reason + ": " + f.path.string();
        EXPECT_EQ(Boxes(), std::vector<std::string>{box});
        EXPECT_EQ(subtest::Dump(sub::subData()), before);
        EXPECT_EQ(core::app().CurrentDataPath, open);
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_EQ(sub::subShell().LoadedVersionText, "Version 6.10");
    }
}

}  // namespace
