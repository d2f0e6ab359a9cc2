#include "datafile/read_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/section_state.h"
#include "datafile/text_clean.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"

namespace {

using datafile::ReadDataBytes;

class ReadFile : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
    int16_t Read(const std::string& utf8, const std::string& path = "C:\\data\\house.Jdt") {
        platform::headless()->Clear();
        return ReadDataBytes(core::Utf8ToCp932(utf8), path);
    }
    bool Shown(const std::string& part) {
        for (const auto& t : filetest::BoxTexts())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
};

constexpr const char* kOldNotice = "は以前の書式です。";
constexpr const char* kEngineering = "このファイルは工学単位系で作成されたものです。";
constexpr const char* kBadFormat = "ファイルの書式が不正です。";
constexpr const char* kNewer = "で作成されたものです。\r\n本プログラムでは使用できません。";

std::string File(const std::string& header, const std::string& version,
                 const std::string& body = "") {
    std::string t;
    if (!header.empty()) t += header + "\r\n";
    return t + version + "\r\nProgVer 8.14 r01\r\n" + body;
}

std::string WithColumnThenBadBeams() {
    filetest::ResetModel();
    auto& plan = core::plan();
    plan.ColumnTable[1][0].X = 3;
    plan.ColumnTable[1][0].Y = 4;
    plan.ColumnTable[1][0].Size = 105;
    plan.ColumnCount[1] = 1;
    std::string text = datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    const std::string beams = ":HARI1\r\n 0 \r\n";
    text.replace(text.find(beams), beams.size(), ":HARI1\r\n 99999999 \r\n");
    return text;
}

// The current file of the reset model with an unknown section put in before ":GENERAL3".
std::string WithUnknownSection(const char* version, int16_t limit) {
    filetest::ResetModel();
    std::string text = datafile::DataFileText(datafile::kDataKind, version, limit);
    text.insert(text.find(":GENERAL3\r\n"), ":MYSECTION\r\nline one\r\n\r\nline three\r\n");
    return text;
}

TEST_F(ReadFile, EveryAcceptedVersionReads) {
    ASSERT_EQ(datafile::AcceptedVersionTexts().size(), 88u);
    for (const auto& v : datafile::AcceptedVersionTexts()) {
        SCOPED_TRACE(v);
        filetest::ResetModel();
        EXPECT_EQ(Read(File("Z02I100SD3", v)), 0);
        EXPECT_EQ(datafile::state().LoadedVersionText, v);
        const bool notice = datafile::ClassOfVersion(v) != datafile::VersionClass::Current;
        EXPECT_EQ(Shown(kOldNotice), notice);
    }
}

// One minimal file per class of version, with what the reader converts: engineering units
// convert the timber strengths and the soil bearing and scale the loads by 10; SI files of
// "Version 4.8" and earlier scale the loads only.
struct UnitCase {
    const char* header;
    const char* version;
    bool engineering;  // conversion of the strengths
    bool scaled;       // loads times 10
};

TEST_F(ReadFile, EachClassConvertsToSi) {
    const UnitCase cases[] = {
        {"", "Version 3.5", true, true},             // no header line: always engineering units
        {"Z02I100KD3", "Version 3.9", true, true},   // before 4.6 the letter is not read
        {"Z02I100SD3", "Version 4.6", false, true},  // SI, early: loads scaled
        {"Z02I100KD3", "Version 4.6", true, true},
        {"Z02I100SD3", "Version 4.8", false, true},
        {"Z02I100SD3", "Version 4.81", false, false},
        {"Z02I100KD3", "Version 4.81", true, true},
        {"Z02I100SD3", "Version 4.84a", false, false},
        {"Z02I100SD3", "Version 8.12", false, false},
        {"Z02I100KD3", "Version 8.12", true, true},
    };
    filetest::ResetModel();
    const core::GeneralItems reset = core::general();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.version);
        filetest::ResetModel();
        auto& g = core::general();
        ASSERT_EQ(Read(File(c.header, c.version)), 0);
        EXPECT_EQ(Shown(kEngineering), c.engineering);
        const float soil =
            c.engineering ? static_cast<float>(std::nearbyint(reset.SoilBearingCapacity * 9.80665))
                          : reset.SoilBearingCapacity;
        EXPECT_EQ(g.SoilBearingCapacity, soil);
        EXPECT_EQ(g.SillTimberFc, c.engineering ? reset.SillTimberFc / 10.0f : reset.SillTimberFc);
        EXPECT_EQ(g.TieDownHardwareKinds[3].Tension,
                  c.scaled ? reset.TieDownHardwareKinds[3].Tension * 10.0f
                           : reset.TieDownHardwareKinds[3].Tension);
        const std::string roof = c.scaled
                                     ? datafile::ScaleNumbersInText(reset.RoofDeadLoad.Text, 10)
                                     : reset.RoofDeadLoad.Text;
        EXPECT_EQ(g.RoofDeadLoad.Text, roof);
    }
}

TEST_F(ReadFile, TimberUnitsConvertColumnByColumn) {
    auto& g = core::general();
    g.SoilBearingCapacity = 5;
    g.TimberStrengthTable[1].Strengths = {135, 105, 170, 18, 60, 100000, 7, 8, 9};
    g.AnchorBoltSteelF = 2400;
    datafile::ConvertUnits(false, false);
    EXPECT_EQ(g.SoilBearingCapacity, 49.0f);
    const std::array<float, 9> expected = {1324, 1030, 1667, 177, 588, 981000, 7, 8, 9};
    EXPECT_EQ(g.TimberStrengthTable[1].Strengths, expected);
    EXPECT_EQ(g.AnchorBoltSteelF, 240.0f);
}

TEST_F(ReadFile, RefusedFilesShowTheirMessageAndLeaveTheResetModel) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {File("Z02I100SD3", "Version 9.00"), kNewer},
        {File("Z02I100SD3", "Version 8.2"), kNewer},
        {File("Z02I100SD3", "Version 8.05"), kBadFormat},
        {File("Z02I100SD3", "Version 8.115"), kBadFormat},
        {File("Z02I100SD3", "Version 10.00"), kBadFormat},
        // Above the current version in comparison order but no version's form: a broken
        // version line, named with its line, not a newer program's file.
        {File("Z02I100SD3", "Version 8/12"), "2 行目を読み込めません。"},
        {File("Z02I100SD3", "Versioo 8.12"), "バージョン「Versioo 8.12」"},
        {File("Z02I100SD3", "Version 8.12 x"), kBadFormat},
        {File("Z02I100SD3", "Version 9."), kBadFormat},
        {File("", "Version 3.8"), kBadFormat},  // needs its header line
        {File("", "Version 8.12"), kBadFormat},
        {File("Z02I100SD4", "Version 8.12"), kBadFormat},  // format digit above 3
        {File("Z02I100XD3", "Version 8.12"), kBadFormat},  // neither SI nor engineering units
        {File("Z02J100SD3", "Version 8.12"),
         "通りのデータです。\r\n本プログラムでは使用出来ません。"},
        {"Z02I100SD3\r\nNo version\r\n", kBadFormat},
        {"Z02I100SD3\r\n", "ファイルの終わり"},
        {"", "ファイルの終わり"},
        // A section that does not hold what it promises refuses the whole file, also when the
        // sections before it had already filled tables; a count beyond the table names it.
        {WithColumnThenBadBeams(), "梁の数が多すぎます。\r\n:HARI1 の 梁 99999999 は"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        filetest::ResetModel();
        EXPECT_EQ(Read(c.text), -1);
        EXPECT_TRUE(Shown(c.message)) << ::testing::PrintToString(filetest::BoxTexts());
        EXPECT_EQ(core::plan().ColumnCount[1], 0);
        EXPECT_EQ(core::plan().BeamCount[1], 0);
        EXPECT_EQ(core::general().SillTimberFc, 20.7f);
    }
    // A header cut short names the file and what is missing.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"Z02I100SD3\r\n",
              "ファイルの終わりを越えて読み込もうとしました。（バージョンの行がありません）"},
             {"", "ファイルの終わりを越えて読み込もうとしました。（ファイルが空です）"}}) {
        filetest::ResetModel();
        platform::headless()->Clear();
        Read(text);
        EXPECT_EQ(filetest::BoxTexts(),
                  std::vector<std::string>{message + "\r\n(C:\\data\\house.Jdt)"});
    }
    filetest::ResetModel();
    platform::headless()->Clear();
    Read(File("Z02I100SD3", "Version 9.00"));
    EXPECT_EQ(filetest::BoxTexts().at(0),
              "C:\\data\\house.Jdt\r\nは Version 9.00 の "
              "TARMELINで作成されたものです。\r\n本プログラムでは使用できません。");
    EXPECT_EQ(platform::headless()->Shown().at(0).icon, platform::BoxIcon::Critical);
}

TEST_F(ReadFile, HeaderFields) {
    datafile::FileHeader h;
    std::string error;
    ASSERT_EQ(datafile::ParseFileHeader("Z02I100SD3\r\nVersion 8.12\r\n", "house.Jdt", h, error),
              0);
    EXPECT_EQ(h.gridCount, 181);
    EXPECT_EQ(h.braceFlag, 0);
    EXPECT_EQ(h.templateFlag, 0);
    ASSERT_EQ(datafile::ParseFileHeader("Z029101KT3\r\nVersion 4.83e  \r\n", "house.Jdt", h, error),
              0);
    EXPECT_EQ(h.gridCount, 91);
    EXPECT_EQ(h.braceFlag, -1);
    EXPECT_EQ(h.templateFlag, 1);
    EXPECT_EQ(h.versionText, "Version 4.833e");
    ASSERT_EQ(datafile::ParseFileHeader("Version 3.5\r\n", "house.Jdt", h, error), 0);
    EXPECT_EQ(h.gridCount, 31);
    EXPECT_EQ(h.headerText, std::string(10, ' '));
    EXPECT_EQ(datafile::NormaliseVersionText("Version 4.83i"), "Version 4.833i");
    EXPECT_EQ(datafile::NormaliseVersionText("Version 4.831"), "Version 4.831");
    EXPECT_EQ(datafile::NormaliseVersionText("Version 4.84"), "Version 4.84");
}

TEST_F(ReadFile, OldFormatNoticeSuppressedForOneReadOnly) {
    core::app().AltaOptionFlags[core::kOldFormatNoticeSwitch] = 0;
    ASSERT_EQ(Read(File("Z02I100SD3", "Version 8.10")), 0);
    EXPECT_FALSE(Shown(kOldNotice));
    filetest::ResetModel();
    ASSERT_EQ(Read(File("Z02I100SD3", "Version 8.10")), 0);
    EXPECT_TRUE(Shown(kOldNotice));
}

TEST_F(ReadFile, SectionOrderOfOldAndNewFiles) {
    // An unknown section is kept where it stood in a current file and dropped from an old one.
    ASSERT_EQ(Read(WithUnknownSection(datafile::kCurrentVersion, 0)), 0);
    const std::string saved =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    EXPECT_NE(saved.find(":GENERAL2\r\n"), std::string::npos);
    EXPECT_NE(saved.find(":MYSECTION\r\nline one\r\n\r\nline three\r\n:GENERAL3\r\n"),
              std::string::npos);

    ASSERT_EQ(Read(WithUnknownSection("Version 6.50", 91)), 0);
    const std::string old =
        datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    EXPECT_EQ(old.find(":MYSECTION"), std::string::npos);
    EXPECT_NE(old.find(":GENERAL27\r\n"), std::string::npos);
}

TEST_F(ReadFile, TorsionRuleOutsideItsChoicesBecomesZero) {
    for (int16_t t : {0, 1, 2, 256, 5, -1}) {
        core::general().TorsionMethod = t;
        datafile::CheckTorsionRule();
        EXPECT_EQ(core::general().TorsionMethod, (t == 5 || t == -1) ? 0 : t);
    }
}

TEST_F(ReadFile, PathsAndStateAfterReading) {
    ASSERT_EQ(Read(File("Z02I100SD3", "Version 8.12"), "C:\\data\\a.Jdt"), 0);
    EXPECT_EQ(core::app().CurrentDataPath, "C:\\data\\a.Jdt");
    EXPECT_FALSE(datafile::IsOlderDataVersion());
    filetest::ResetModel();
    ASSERT_EQ(Read(File("Z02I100ST3", "Version 8.10"), "C:\\t\\a.Jtl"), 0);
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
    EXPECT_TRUE(datafile::IsOlderDataVersion());
}

// A registration of a beam for the member check in the old layout (sections in cm, loads in
// engineering units) goes to the beam design's conversion in SI, once the file is read.
TEST_F(ReadFile, OldCheckedBeamsGoToTheConversionAfterReading) {
    std::vector<core::OldCheckBeamRecord> handed;
    int calls = 0;
    datafile::beamDesignHooks().convertOldCheckBeams =
        [&](const std::vector<core::OldCheckBeamRecord>& entries) {
            handed = entries;
            ++calls;
        };
    const std::string body =
        ":CHARI\r\n 1 \r\n 1  1  1  1  3  1  10.5  24  0  0  1  150  2000  1 \r\n";
    ASSERT_EQ(Read(File("Z02I100KD3", "Version 4.3", body)), 0)
        << ::testing::PrintToString(filetest::BoxTexts());
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].Level, 1);
    EXPECT_EQ(handed[0].StartX, 1);
    EXPECT_EQ(handed[0].EndX, 3);
    EXPECT_EQ(handed[0].AddedLineLoad, 1500.0f);
    EXPECT_EQ(handed[0].AddedPointLoad, 20000.0f);
    EXPECT_EQ(handed[0].DetailedCheck, 1);

    // A current file has no old registrations to convert.
    filetest::ResetModel();
    ASSERT_EQ(Read(File("Z02I100SD3", datafile::kCurrentVersion)), 0);
    EXPECT_EQ(calls, 1);
}

// Without the beam design, a file whose old registrations would be lost is refused.
TEST_F(ReadFile, OldCheckedBeamsWithoutTheBeamDesignRefuseTheFile) {
    const std::string body =
        ":CHARI\r\n 1 \r\n 1  1  1  1  3  1  10.5  24  0  0  1  150  2000  1 \r\n";
    EXPECT_EQ(Read(File("Z02I100KD3", "Version 4.3", body)), -1);
    EXPECT_TRUE(Shown(kBadFormat));
    filetest::ResetModel();
    EXPECT_EQ(Read(File("Z02I100KD3", "Version 4.3")), 0);
}

// The codes of a check-beam entry that go into the beams are held against their tables in
// every layout; the detailed-check box is read as the window shows it, ticked for any value
// but 0, so the beam design does what the window shows.
TEST_F(ReadFile, CheckBeamCodesOfEveryLayoutAreCheckedWhereRead) {
    datafile::beamDesignHooks().convertOldCheckBeams = [](const auto&) {};
    // An old entry with its notch kind, timber kind and detailed-check flag as given (line 6).
    auto old = [](const char* notch, const char* grade, const char* detailed) {
        return File("Z02I100KD3", "Version 4.3",
                    std::string(":CHARI\r\n 1 \r\n 1  1  1  1  3  1  10.5  24  ") + notch +
                        "  0  " + grade + "  150  2000  " + detailed + " \r\n");
    };
    // A current entry with its detailed-check flag and hanger hardware as given.
    auto current = [](const char* version, const char* detailed, const char* hanger) {
        return File("Z02I100SD3", version,
                    std::string(":CHARI\r\n 1 \r\n 1  0  1  1  3  1  0  0  1  0  0  0  0 ") +
                        detailed + "  1 " + hanger + "  0  1  0  1  0 \r\n");
    };
    struct Refused {
        const char* what;
        std::string text;
        std::vector<std::string> said;
    };
    const std::vector<Refused> refused = {
        {"an old notch kind 4", old("4", "1", "0"), {"6 行目", "旧形式の検定梁の切り欠き 4"}},
        {"an old notch kind -1", old("-1", "1", "0"), {"6 行目", "切り欠き -1", "0 から 3"}},
        {"an old timber kind 13", old("0", "13", "0"), {"6 行目", "旧形式の検定梁の材種 13"}},
        {"a hanger handed to a beam outside the table",
         current("Version 4.862c", "0", " 30 "),
         {"6 行目", "検定梁の梁受け金物 30", "-2 から 29"}},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        filetest::ResetModel();
        EXPECT_EQ(Read(c.text), -1);
        // An old file's notices come first; the refusal is the last box.
        const auto boxes = filetest::BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes.back().find(kBadFormat), std::string::npos) << boxes.back();
        for (const auto& part : c.said)
            EXPECT_NE(boxes.back().find(part), std::string::npos) << boxes.back();
    }
    // Later files hold 0 in the hanger places and hand nothing on: what they hold is not read.
    filetest::ResetModel();
    EXPECT_EQ(Read(current("Version 5.05", "0", " 30 ")), 0);

    struct Detailed {
        const char* flag;
        int16_t read;
    };
    for (const Detailed d :
         {Detailed{"0", 0}, Detailed{"1", 1}, Detailed{"-1", 1}, Detailed{"2", 1}}) {
        SCOPED_TRACE(d.flag);
        filetest::ResetModel();
        ASSERT_EQ(Read(current(datafile::kCurrentVersion, d.flag, " 0 ")), 0);
        ASSERT_EQ(core::plan().CheckBeamCount, 1);
        EXPECT_EQ(core::plan().CheckBeamList[0].DetailedCheck, d.read);
        filetest::ResetModel();
        ASSERT_EQ(Read(old("0", "1", d.flag)), 0);
        ASSERT_EQ(datafile::sections().OldCheckBeamCount, 1);
        EXPECT_EQ(datafile::sections().OldCheckBeamList[0].DetailedCheck, d.read);
    }
}

TEST_F(ReadFile, UnreadableFileShowsTheError) {
    EXPECT_EQ(datafile::ReadDataFile("/nonexistent/folder/house.Jdt"), -1);
    EXPECT_EQ(filetest::BoxTexts().size(), 1u);
}

}  // namespace
