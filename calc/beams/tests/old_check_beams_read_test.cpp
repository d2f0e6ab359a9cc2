// A whole old file through the data-file reader with the beam design's conversion installed,
// as the program runs it.
#include <gtest/gtest.h>

#include "calc/beams/old_check_beams.h"
#include "core/cp932.h"
#include "core/plan.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"

namespace {

class OldCheckBeamsRead : public ::testing::Test {
  protected:
    void SetUp() override {
        datafile::beamDesignHooks().convertOldCheckBeams = calc::ConvertReadCheckBeams;
    }
    void TearDown() override { datafile::ResetBeamDesignHooks(); }
    filetest::ModelFixture fixture;
};

// Sections in cm and loads in engineering units arrive in the current list in SI.
TEST_F(OldCheckBeamsRead, RegistrationsOfAnOldFileArriveInTheCurrentList) {
    const std::string text =
        "Z02I100KD3\r\nVersion 4.3\r\nProgVer 8.14 r01\r\n"
        ":CHARI\r\n 1 \r\n 1  1  1  1  3  1  10.5  24  0  0  1  150  2000  1 \r\n";
    ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(text), "C:\\data\\house.Jdt"), 0)
        << ::testing::PrintToString(filetest::BoxTexts());
    const auto& plan = core::plan();
    ASSERT_EQ(plan.CheckBeamCount, 1);
    const core::CheckBeamRecord& r = plan.CheckBeamList[0];
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(r.StartX, 1);
    EXPECT_EQ(r.EndX, 3);
    EXPECT_EQ(r.AddedLineLoad, 1500.0f);
    EXPECT_EQ(r.AddedPointLoad, 20000.0f);
    EXPECT_EQ(r.DetailedCheck, 1);
}

}  // namespace
