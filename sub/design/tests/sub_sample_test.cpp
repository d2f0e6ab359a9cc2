// The sub program's sample data file samples/two_storey_house.J2d is built here. With
// TML_REGENERATE_SAMPLES set the test writes it into samples/; otherwise it checks that the
// shipped file is what the program writes today, byte for byte, and that it calculates to its
// end with every section.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/cp932.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "print/sub_results.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_steps.h"
#include "sub/design/tests/design_test_util.h"
#include "sub/program/sub_file.h"

namespace {

using designtest::DesignFixture;
using Lines = std::vector<std::string>;

std::string SampleJ2dPath() {
    return std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The roof snow load (N/m2) of the two-storey project's output file, ":EXT1" (its third value).
constexpr float kSampleSnowLoad = 538.4973f;

class SubSampleFile : public DesignFixture {
  protected:
    // The ground side and secondary members of the two-storey sample house on a strip
    // footing, sized as the house is drawn: rafters 45 x 105 at 455 mm spanning the 910 mm
    // between purlins on the 4.5/10 roof, a second-storey post, a floor beam over two bays,
    // the strip footing of an outer X line and the eccentric one of the Y boundary line with its
    // cross footings 1820 mm apart, a long-term ground beam under a two-bay opening and a
    // short-term one at a hold-down, corner and general sills; some members of 杉 (species 4),
    // which the main program's own members do not use. The general items and species are those
    // the import takes from samples/two_storey_house.Jdt and the output file of its calculation
    // (weights there in N, the roof snow load from its ":EXT1"); the riser, the footing's base
    // thickness (which the main project does not have for a strip footing), the ground survey and
    // the footing safety factor are typed. Every member passes.
    void BuildTwoStoreySub() {
        sub::SubData& d = sub::subData();
        d.ImportedMainFile = "two_storey_house.Jdt";
        d.TerrainCategory = 3;
        d.BaseWindSpeed = 34;
        d.HeavySnowArea = 0;
        d.MaxHeight = 7.8f;
        d.EavesHeight = 6.2f;
        d.ShowWindGrade = 0;
        d.WindGrade = 1;
        d.BuildingWeight = 317270.7f / 1000;
        d.SnowLoadLong = 0;  // no heavy-snow area: no long-term snow
        d.SnowLoadShort = kSampleSnowLoad;
        d.SoilBearingCapacity = 50;
        d.FoundationKind = 1;
        d.StripTotalLength = 89.18f;
        d.StripEmbedment = 30;
        d.MatSlabArea = 40.131f;
        d.MatSlabWeight = 0;
        d.MatRiserWeight = 160524.0f / 1000;
        d.MatFirstFloorWeight = 115934.0f / 1000;
        d.MatLiveLoad = 0;
        d.ConcreteGrade = 2;
        d.DeflectionRatioLong = {200, 250, 300};
        d.DeflectionLimitLong = {2, 2, 2};
        d.DeflectionRatioShort = {150, 150, 150};
        d.DeflectionLimitShort = {4, 4, 4};
        d.CreepFactor = 2;
        const struct {
            const char* name;
            std::array<int, sub::kSpeciesColumns> stored;  // x 100, as the main file holds them
        } species[] = {
            {"米松(無等級)", {2220, 1770, 2820, 240, 900, 1000000, 0, 0, 0}},
            {"桧(無等級)", {2070, 1620, 2670, 210, 780, 900000, 0, 0, 0}},
            {"栂(無等級)", {1920, 1470, 2520, 210, 600, 800000, 0, 0, 0}},
            {"杉(無等級)", {1770, 1350, 2220, 180, 600, 700000, 0, 0, 0}},
            {"E95-F315", {2600, 2270, 3150, 300, 600, 950000, 0, 0, 0}},
            {"E105-F300", {2320, 2020, 3000, 300, 600, 1050000, 2160, 240, 950000}},
            {"E120-F330", {2590, 2240, 3300, 360, 900, 1200000, 2400, 300, 1100000}},
        };
        d.SpeciesNames = {};
        d.SpeciesValues = {};
        for (size_t s = 1; s <= std::size(species); ++s) {
            d.SpeciesNames[s] = species[s - 1].name;
            for (size_t c = 0; c < sub::kSpeciesColumns; ++c)
                d.SpeciesValues[s][c] = static_cast<float>(species[s - 1].stored[c]) / 100.0f;
        }
        d.StripRiserHeight = 40;
        d.StripRiserWidth = 15;
        d.SlabThickness = 15;
        d.FootingSafetyFactor = 1;
        d.GroundSurveyChecks[5] = 1;
        AddMember(1, "垂木 R1", 4, {4.5f, 10.5f, 91, 45.5f, 600, 0, -1, 1, 0, 4.5f});
        AddMember(9, "柱 C1", 1, {10.5f, 10.5f, 280, 91, 10000, 12000, 1, 500, 100, 0});
        AddMember(10, "梁 B1", 4, {12, 24, 364, 91, 600, 1800, 1000, 2000, 120, 0});
        // The concrete members use no species; they keep species 1, as a read of the file gives
        // them, so that the file saves back unchanged.
        AddMember(15, "布基礎 X1", 1, {0, 0, 0, 45, 9.1f, 0, 5});
        AddMember(16, "偏心布基礎 Y1", 1, {0, 0, 0, 36, 7.28f, 1.82f, 5});
        AddMember(22, "地中梁 G1", 1, {0.5f, 60, 15, 3.64f, 0, 0, 6, 413, 213, 10200});
        AddMember(23, "地中梁 G2", 1, {0.5f, 60, 15, 1.82f, 1.82f, 20, 6, 313, 316, 10200});
        AddMember(24, "土台 D1", 4, {10, 10.5f, 0, 20, 0});
        AddMember(25, "土台 D2", 4, {10, 10.5f, 0, 40, 40});
    }
};

TEST_F(SubSampleFile, ShippedFileIsWhatTheProgramWrites) {
    BuildTwoStoreySub();
    std::string path = Work() + "two_storey_house.J2d";
    ASSERT_TRUE(sub::SaveSubDataFile(path));
    const std::string written = ReadBytes(path);
    if (std::getenv("TML_REGENERATE_SAMPLES") != nullptr) {
        std::ofstream(SampleJ2dPath(), std::ios::binary) << written;
        return;
    }
    const std::string shipped = ReadBytes(SampleJ2dPath());
    ASSERT_FALSE(shipped.empty()) << "missing " << SampleJ2dPath();
    EXPECT_EQ(core::Cp932ToUtf8(shipped), core::Cp932ToUtf8(written));
}

TEST_F(SubSampleFile, TheSampleCalculatesEverySectionInOrder) {
    services_.steps = sub::ProgramDesignSteps();
    const std::string path = Work() + "two_storey_house.J2d";
    std::filesystem::copy_file(SampleJ2dPath(), path);
    ASSERT_EQ(sub::ReadSubDataFile(path), 0);
    core::app().CurrentDataPath = path;
    run_ = sub::CalculateCurrentData(services_);
    EXPECT_EQ(MessageLines().back(), "終了しました。");
    const Lines report = FileLines(Work() + "two_storey_house.J2O");
    Lines starts;
    for (const std::string& l : report)
        if (l.rfind(";Tstart-", 0) == 0) starts.push_back(l);
    EXPECT_EQ(starts, (Lines{";Tstart-部材", ";Tstart-基礎", ";Tstart-地中梁", ";Tstart-土台"}));
    // Every member passes, as the sample's description says.
    int verdicts = 0;
    for (const std::string& m : MessageLines()) {
        EXPECT_EQ(m.find("Error!"), std::string::npos) << m;
        EXPECT_EQ(m.find("Warning!"), std::string::npos) << m;
        EXPECT_EQ(m.find("NG!!!!"), std::string::npos) << m;
        if (m.size() > 4 && m.compare(m.size() - 4, 4, "  OK") == 0) ++verdicts;
    }
    EXPECT_EQ(verdicts, 7);
}

// The rafter's snow case carries the roof snow load that the two-storey project's output file
// gives in ":EXT1" (as the program writes it: testdata/houses/expected, checked byte for byte),
// which the import takes over: ω = (ωg + S) × w.
TEST_F(SubSampleFile, TheRaftersSnowCaseCarriesTheProjectsSnowLoad) {
    const std::string jdo = core::Cp932ToUtf8(
        ReadBytes(std::string(TML_SOURCE_DIR) + "/testdata/houses/expected/two_storey_house.JDO"));
    const size_t ext = jdo.find("\r\n:EXT1\r\n");
    ASSERT_NE(ext, std::string::npos);
    size_t at = ext + 9;
    for (int k = 0; k < 2; ++k) at = jdo.find("\r\n", at) + 2;
    const float snow = std::stof(jdo.substr(at, jdo.find("\r\n", at) - at));
    EXPECT_GT(snow, 0);

    services_.steps = sub::ProgramDesignSteps();
    const std::string path = Work() + "two_storey_house.J2d";
    std::filesystem::copy_file(SampleJ2dPath(), path);
    ASSERT_EQ(sub::ReadSubDataFile(path), 0);
    EXPECT_FLOAT_EQ(sub::subData().SnowLoadShort, snow);
    core::app().CurrentDataPath = path;
    run_ = sub::CalculateCurrentData(services_);
    const Lines report = FileLines(Work() + "two_storey_house.J2O");
    const auto rafter = std::find_if(report.begin(), report.end(), [](const std::string& l) {
        return core::Trim(l) == "垂木 R1";
    });
    ASSERT_NE(rafter, report.end());
    const auto snowCase = std::find_if(rafter, report.end(), [](const std::string& l) {
        return l.find("設計荷重ω = ωg + ωp + sωs = ") != std::string::npos;
    });
    ASSERT_NE(snowCase, report.end());
    EXPECT_NE(snowCase->find("= " + core::FormatFixedDecimals((600 + snow) * 45.5f / 10000, 2) +
                             " (N/cm)"),
              std::string::npos)
        << *snowCase;
}

// The shipped two-storey project with the sub sample's report beside it: printing the linked
// results of each kind prints the report's lines of its sections in order, less their first
// character, and draws each figure line of them once.
TEST_F(SubSampleFile, TheTwoStoreyProjectPrintsTheSubSamplesReportInOrder) {
    services_.steps = sub::ProgramDesignSteps();
    const std::string source = std::string(TML_SOURCE_DIR) + "/samples/";
    std::filesystem::copy_file(SampleJ2dPath(), Work() + "two_storey_house.J2d");
    std::filesystem::copy_file(source + "two_storey_house.Jdt", Work() + "two_storey_house.Jdt");
    ASSERT_EQ(sub::ReadSubDataFile(Work() + "two_storey_house.J2d"), 0);
    core::app().CurrentDataPath = Work() + "two_storey_house.J2d";
    run_ = sub::CalculateCurrentData(services_);
    const Lines report = FileLines(Work() + "two_storey_house.J2O");

    datafile::ResetToDefaults();
    core::app().CurrentDataPath = Work() + "two_storey_house.Jdt";
    ASSERT_EQ(datafile::ReadDataFile(core::app().CurrentDataPath), 0);
    ASSERT_EQ(datafile::sections().SubProgramFiles[0], "two_storey_house.J2d");
    ASSERT_EQ(datafile::sections().SubProgramFiles[1], "two_storey_house.J2d");

    const struct {
        int16_t kind;
        std::vector<std::string> sections;
    } kinds[] = {{1, {"部材"}}, {2, {"基礎", "地中梁", "土台"}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        size_t figureLines = 0;
        const Lines expected = designtest::PrintedSectionLines(report, k.sections, figureLines);
        ASSERT_GT(expected.size(), 20u);
        ASSERT_GT(figureLines, 0u);
        size_t figures = 0;
        auto& f = print::subResultFigures();
        f.Rafter = [&figures](int16_t, float, float, float, int16_t) { ++figures; };
        f.Purlin = f.Post = [&figures](int16_t, float, float, int16_t, int16_t) { ++figures; };
        f.StripFooting = f.Sill = f.GroundBeam = [&figures](int16_t, int16_t) { ++figures; };
        f.MatSlab = [&figures](int16_t, int16_t) { ++figures; };
        const Lines printed = designtest::MainProgramPrint(k.kind);
        print::ResetSubResultFigures();
        // The report's lines appear in the printed texts in the report's order.
        size_t at = 0;
        for (const std::string& line : expected) {
            while (at < printed.size() && printed[at] != line) ++at;
            ASSERT_LT(at, printed.size()) << "not printed in order: " << line;
            ++at;
        }
        EXPECT_EQ(figures, figureLines);
    }
}

}  // namespace
