// The framing-plan check on the shipped sample houses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/grid_positions.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/storey_extents.h"
#include "calc/driver/tests/plan_fixture.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"

namespace {

class SamplePlanCheck : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;

    static void Load(const std::string& file) {
        filetest::ResetModel();
        calc::driver() = calc::DriverState{};
        calc::ResetBeamDesign();
        calc::ResetPlanCheckState();
        ASSERT_EQ(datafile::ReadDataFile(std::string(TML_SOURCE_DIR) + "/samples/" + file), 0);
    }
    static std::vector<std::string> Check() {
        core::SortHardwareTables();
        // As the preparation sets it on the allowable-stress route.
        calc::driver().WallLoadHeightMode = 3;
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        core::ClearCalcMessages();
        calc::RunPlanCheckWithMap(-1);
        return plantest::LogLines();
    }
};

TEST_F(SamplePlanCheck, BothSamplesPass) {
    for (const char* file : {"two_storey_house.Jdt", "three_storey_penthouse.Jdt"}) {
        SCOPED_TRACE(file);
        Load(file);
        const auto lines = Check();
        for (const auto& line : lines)
            EXPECT_EQ(line.rfind("    Error!", 0), std::string::npos) << line;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "    ＯＫ！");
    }
}

// The corner column of the first storey of the two-storey house taken out: the two bearing
// walls that end there and the two girders that rest on it lose their support, and so does
// the through column of the second storey above it. Nothing else depends on that node alone:
// the joist beams framing into the girder along X1 rest on its bearing wall, which crosses them.
TEST_F(SamplePlanCheck, RemovingACornerColumnReportsWhatItCarried) {
    Load("two_storey_house.Jdt");
    auto& plan = core::plan();
    auto& columns = plan.ColumnTable[1];
    int16_t& count = plan.ColumnCount[1];
    int16_t found = -1;
    for (int16_t k = 0; k < count; ++k)
        if (columns[k].X == 1 && columns[k].Y == 1) found = k;
    ASSERT_GE(found, 0);
    for (int16_t k = found; k + 1 < count; ++k) columns[k] = columns[k + 1];
    --count;
    const auto lines = Check();
    std::vector<std::string> errors;
    for (const auto& line : lines)
        if (line.rfind("    Error!", 0) == 0 || line.rfind("    Warning!", 0) == 0)
            errors.push_back(line);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "    Error!    １階    Y1通り    X1 -    X3 の壁を支える柱が有りません。 "
                  "追加して下さい。",
                  "    Error!    １階    X1通り    Y1 -    Y3 の壁を支える柱が有りません。 "
                  "追加して下さい。",
                  "    Error!    １階    Y1通り    X1 -    X3 の梁を支える部材が有りません。 "
                  "追加して下さい。",
                  "    Error!    １階    X1通り    Y1 -    Y3 の梁を支える部材が有りません。 "
                  "追加して下さい。",
                  "    Error!    ２階    X1,   Y1 の柱を支える部材が下の階に有りません。 "
                  "追加して下さい。",
                  "    Warning!  ２階    X1,   Y1 の柱は通し柱属性ですが、下の階に柱が有りません。",
              }));
    EXPECT_NE(lines.back(), "    ＯＫ！");
    EXPECT_EQ(calc::driver().CalcAbort, 5);
}

}  // namespace

namespace {

// What the file may give a member that no house has stops the check with an error naming the
// member: a wall, bearing wall or beam whose ends are one point, a floor cell or polygon floor
// of a negative shear strength (or none at all); the -1 that takes the strength from the floor
// kind, and 0, are strengths the floor may have.
TEST_F(SamplePlanCheck, MembersNoHouseHasStopTheCheckNamed) {
    struct Case {
        const char* what;
        void (*change)();
        const char* error;  // "" when the check passes
    };
    const Case cases[] = {
        {"a bearing wall of no length",
         [] {
             auto& w = core::plan().BearingWallTable[1][0];
             w.X2 = w.X1;
             w.Y2 = w.Y1;
         },
         "の耐力壁は長さがありません（両端が同じ点です）。"},
        {"a wall of no length",
         [] {
             auto& w = core::plan().WallTable[2][0];
             w.X2 = w.X1;
             w.Y2 = w.Y1;
         },
         "の壁は長さがありません（両端が同じ点です）。"},
        {"a beam of no length",
         [] {
             auto& b = core::plan().BeamTable[1][0];
             b.EndX = b.StartX;
             b.EndY = b.StartY;
         },
         "の梁は長さがありません（両端が同じ点です）。"},
        {"a floor cell of shear strength -0.5",
         [] { core::plan().JoistPanelGrid(1, 2, 2).ShearStrength = -0.5f; },
         "の床のせん断耐力 -0.5 kN/m は使えません（0 以上、床の種類から求めるときは -1）。"},
        {"a floor cell of shear strength NaN",
         [] { core::plan().JoistPanelGrid(2, 2, 2).ShearStrength = std::nanf(""); },
         "の床のせん断耐力 nan kN/m は使えません（0 以上、床の種類から求めるときは -1）。"},
        {"a floor cell of shear strength 0",
         [] { core::plan().JoistPanelGrid(1, 2, 2).ShearStrength = 0; }, ""},
        // Far from the cells the house uses: on a level of no storey, at the last grid place.
        {"a floor cell of shear strength -0.5 at the grid's last place",
         [] {
             auto& plan = core::plan();
             auto& c = plan.JoistPanelGrid(8, plan.JoistPanelGrid.Extent(1) - 1,
                                           plan.JoistPanelGrid.Extent(2) - 1);
             c.FloorCode = core::floor_kind::kFloor;
             c.ShearStrength = -0.5f;
         },
         "の床のせん断耐力 -0.5 kN/m は使えません（0 以上、床の種類から求めるときは -1）。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("two_storey_house.Jdt");
        ASSERT_NE(core::plan().JoistPanelGrid(1, 2, 2).FloorCode, 0);
        c.change();
        core::ClearFloatState();
        const auto lines = Check();
        // The check reads a strength that is not a number quietly: the run's next float
        // check finds no flag of it.
        EXPECT_NO_THROW(core::CheckFloatState());
        std::vector<std::string> errors;
        for (const auto& line : lines)
            if (line.rfind("    Error!", 0) == 0) errors.push_back(line);
        if (*c.error == 0) {
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_EQ(calc::driver().CalcAbort, 0);
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_NE(calc::driver().CalcAbort, 0);
        EXPECT_NE(lines.back(), "    ＯＫ！");
    }
}

}  // namespace
