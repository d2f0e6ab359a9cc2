// The sample projects of samples/ are built here. With TML_REGENERATE_SAMPLES set the test
// writes them into samples/; otherwise it checks that the shipped files are what the program
// writes today, byte for byte, and that they survive reading and saving in every format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/cp932.h"
#include "edit/occupancy.h"
#include "datafile/open_save.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"

namespace {

struct Sample {
    const char* file;
    std::function<void()> build;
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> s = {
        {"two_storey_house.Jdt", samples::BuildTwoStoreyHouse},
        {"three_storey_penthouse.Jdt", samples::BuildThreeStoreyHouse}};
    return s;
}

std::string SamplePath(const char* file) {
    return std::string(TML_SOURCE_DIR) + "/samples/" + file;
}

using filetest::ReadAll;

class SampleFiles : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
};

TEST_F(SampleFiles, ShippedFilesAreWhatTheProgramWrites) {
    const bool regenerate = std::getenv("TML_REGENERATE_SAMPLES") != nullptr;
    filetest::TempFolder folder("samples");
    core::app().WorkFolder = folder / "";
    for (const auto& sample : Samples()) {
        SCOPED_TRACE(sample.file);
        filetest::ResetModel();
        sample.build();
        std::string path = folder / sample.file;
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        ASSERT_EQ(datafile::projectFile().SaveSucceeded, -1);
        const std::string written = ReadAll(path);
        if (regenerate) {
            std::ofstream(SamplePath(sample.file), std::ios::binary) << written;
            continue;
        }
        const std::string shipped = ReadAll(SamplePath(sample.file));
        ASSERT_FALSE(shipped.empty()) << "missing " << SamplePath(sample.file);
        EXPECT_EQ(filetest::FirstDifference(core::Cp932ToUtf8(shipped), core::Cp932ToUtf8(written)),
                  "");
        EXPECT_TRUE(shipped == written);
    }
}

// Everything the add operations placed stands where the rebuild of the occupancy map accepts
// it: rebuilding removes nothing, shows nothing and leaves the map as the operations kept it.
TEST_F(SampleFiles, BuiltMembersSurviveTheOccupancyRebuild) {
    for (const auto& sample : Samples()) {
        SCOPED_TRACE(sample.file);
        filetest::ResetModel();
        platform::headless()->Clear();
        sample.build();
        ASSERT_TRUE(filetest::BoxTexts().empty()) << ::testing::PrintToString(filetest::BoxTexts());
        auto& plan = core::plan();
        // Member counts of levels 0-8 and of storeys 1-4, then every word of the map.
        auto snapshot = [&plan] {
            std::vector<int32_t> all;
            for (int level = 0; level <= core::kLastLevel; ++level) {
                all.push_back(plan.ColumnCount[level]);
                all.push_back(plan.BeamCount[level]);
            }
            for (int storey = 0; storey <= 3; ++storey) {
                all.push_back(plan.WallCount[storey]);
                all.push_back(plan.BearingWallCount[storey]);
            }
            for (int level = 0; level <= core::kLastLevel; ++level)
                for (int qx = 0; qx <= plan.QuarterMapCapacity; ++qx)
                    for (int qy = 0; qy <= plan.QuarterMapCapacity; ++qy)
                        all.push_back(plan.OccupancyMap(level, qx, qy));
            return all;
        };
        const std::vector<int32_t> before = snapshot();
        core::RebuildOccupancyMap();
        EXPECT_TRUE(filetest::BoxTexts().empty()) << ::testing::PrintToString(filetest::BoxTexts());
        EXPECT_TRUE(snapshot() == before);
    }
}

TEST_F(SampleFiles, ReadingAndSavingAgainReproducesTheFile) {
    for (const auto& sample : Samples()) {
        SCOPED_TRACE(sample.file);
        filetest::ResetModel();
        const std::string shipped = ReadAll(SamplePath(sample.file));
        ASSERT_EQ(datafile::ReadDataBytes(shipped, sample.file), 0)
            << ::testing::PrintToString(filetest::BoxTexts());
        const std::string again = core::Utf8ToCp932(
            datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0));
        EXPECT_EQ(filetest::FirstDifference(core::Cp932ToUtf8(shipped), core::Cp932ToUtf8(again)),
                  "");
        EXPECT_TRUE(shipped == again);
        EXPECT_TRUE(filetest::BoxTexts().empty()) << ::testing::PrintToString(filetest::BoxTexts());
    }
}

// Each sample in each format: what is written reads back and is written again unchanged, so
// every field the format holds survived.
TEST_F(SampleFiles, EveryFormatReadsBackUnchanged) {
    for (const auto& sample : Samples()) {
        for (const auto& format : datafile::WriteFormats()) {
            SCOPED_TRACE(std::string(sample.file) + " as " + format.versionText + " / " +
                         std::to_string(format.gridLimit));
            filetest::ResetModel();
            ASSERT_EQ(datafile::ReadDataBytes(ReadAll(SamplePath(sample.file)), sample.file), 0);
            const std::string first =
                datafile::DataFileText(datafile::kDataKind, format.versionText, format.gridLimit);
            filetest::ResetModel();
            platform::headless()->Clear();
            ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(first), "older.Jdt"), 0)
                << ::testing::PrintToString(filetest::BoxTexts());
            const std::string second =
                datafile::DataFileText(datafile::kDataKind, format.versionText, format.gridLimit);
            EXPECT_EQ(filetest::FirstDifference(first, second), "");
        }
    }
}

// What an older format drops, checked against the warning the save command shows first.
struct Loss {
    const char* warning;         // a line of the warning
    std::function<void()> set;   // puts the item into the model
    std::function<bool()> kept;  // whether it is still there after reading back
};

std::vector<Loss> Losses() {
    auto beam = [] { return std::ref(core::plan().BeamTable[1][0]); };
    auto column = [] { return std::ref(core::plan().ColumnTable[1][0]); };
    return {
        {"間仕切り壁は全て削除されます", [] {},
         [] {
             for (int k = 0; k < core::plan().WallCount[0]; ++k)
                 if (core::plan().WallTable[1][k].PartitionFlag == 1) return true;
             return false;
         }},
        {"柱の出隅情報は削除されます", [=] { column().get().ExternalCorner = 1; },
         [=] { return column().get().ExternalCorner == 1; }},
        {"柱の追加荷重のＧ以外は削除されます", [=] { column().get().AddLoadP = 2500; },
         [=] { return column().get().AddLoadP == 2500; }},
        {"耐風梁の情報は削除されます", [=] { beam().get().WindBeam = -1; },
         [=] { return beam().get().WindBeam == -1; }},
        {"耐風梁の鉛直等分布荷重情報は削除されます",
         [=] {
             beam().get().WindBeam = -1;
             beam().get().WindVerticalLoad = 12.5f;
         },
         [=] { return beam().get().WindVerticalLoad == 12.5f; }},
        {"通りのデータとして保存します",
         [] {
             // Reading a file leaves the occupancy map alone; the editor builds it before adding.
             core::RebuildOccupancyMap();
             samples::AddBayBeam(1, 140, 1, 150, 1, core::given_beam_kind::kGeneral, 105, 240);
         },
         [] {
             for (int k = 0; k < core::plan().BeamCount[1]; ++k)
                 if (core::plan().BeamTable[1][k].EndX == 150) return true;
             return false;
         }},
    };
}

TEST_F(SampleFiles, OlderFormatsDropWhatTheirWarningSays) {
    const std::string sample = ReadAll(SamplePath(Samples()[0].file));
    for (const auto& loss : Losses()) {
        for (const auto& format : datafile::WriteFormats()) {
            SCOPED_TRACE(std::string(loss.warning) + " / " + format.versionText + " / " +
                         std::to_string(format.gridLimit));
            filetest::ResetModel();
            ASSERT_EQ(datafile::ReadDataBytes(sample, "sample.Jdt"), 0);
            loss.set();
            ASSERT_TRUE(loss.kept());
            const int16_t limit = format.gridLimit;
            const std::string text =
                datafile::DataFileText(datafile::kDataKind, format.versionText, limit);
            filetest::ResetModel();
            ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(text), "older.Jdt"), 0);
            const std::string warning =
                format.gridLimit == 0
                    ? std::string()
                    : datafile::OlderFormatLossText(
                          format.versionText, format.gridLimit, datafile::kMaxGrid,
                          core::general().SlabRebarChoice, core::general().FoundationKind);
            const bool warned = warning.find(loss.warning) != std::string::npos;
            EXPECT_EQ(loss.kept(), !warned);
        }
    }
}

}  // namespace
