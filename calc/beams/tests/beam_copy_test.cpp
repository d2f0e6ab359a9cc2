#include "calc/beams/beam_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/app_state.h"
#include "edit/occupancy.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace {

// Level 1 (storey 1's walls) holds an Auto beam on Y1 from X1 to X4, a bearing wall on Y3 and a
// wall on X2 that had no beam above them, a deleted wall and a partition; their span records carry
// the sections the calculation decided. The result commands are watched.
class BeamCopy : public loadstest::LoadsFixture {
  protected:
    std::vector<bool> resultCommands;

    void SetUp() override {
        LoadsFixture::SetUp();
        calc::SetBeamLevelNames();
        calc::ResetBeamDesign();
        core::ClearCalcMessages();
        core::ResetHooks();
        core::mainWindowHooks().SetResultCommandsEnabled = [this](bool on) {
            resultCommands.push_back(on);
        };
        core::app().DataModified = 0;
        AddBeam(1, 1, 1, 4, 1, core::beam_kind::kGeneral);  // Auto section
        AddBearingWall(1, 1, 3, 4, 3);
        AddWall(1, 2, 1, 2, 3);
        AddWall(1, 4, 1, 4, 3).Deleted = -1;
        AddWall(1, 3, 1, 3, 3).PartitionFlag = 1;  // a partition has no span record
        Span(1, calc::span_source::kBeam, 0, 3, 105, 270);
        Span(1, calc::span_source::kBearingWall, 0, 2, 120, 300);
        Span(1, calc::span_source::kWall, 0, 1, 105, 240);
        Span(1, calc::span_source::kWall, 1, 1, 105, 210);
    }
    void TearDown() override { core::ResetHooks(); }

    static void Span(int16_t level, int16_t source, int16_t index, int16_t kind, int16_t width,
                     int16_t depth) {
        const int16_t k = calc::AppendSpanRecord(level);
        ASSERT_GE(k, 0);
        auto& s = calc::beamDesign().BeamSpanTable[level][k];
        s.SourceTable = source;
        s.SourceIndex = index;
        s.TimberKind = kind;
        s.Width = width;
        s.Depth = depth;
    }
    static const core::BeamRecord& BeamAt(int16_t level, int16_t k) {
        return core::plan().BeamTable[level][k];
    }
    void ExpectResultsInvalid() {
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_EQ(resultCommands, std::vector<bool>{false});
    }
};

TEST_F(BeamCopy, SectionsOnlyLeaveTheWallsAlone) {
    calc::CopyBeamProperties(0);
    const auto& b = BeamAt(1, 0);
    EXPECT_EQ(b.Grade, 3);
    EXPECT_EQ(b.Width, 105);
    EXPECT_EQ(b.Depth, 270);
    EXPECT_EQ(core::plan().BeamCount[1], 1);
    ExpectResultsInvalid();
}

TEST_F(BeamCopy, LiveWallsWithoutABeamGetAGeneralBeamWithAutoEnds) {
    calc::CopyBeamProperties(1);
    const auto& plan = core::plan();
    ASSERT_EQ(plan.BeamCount[1], 3);  // neither the deleted wall nor the partition
    EXPECT_EQ(BeamAt(1, 0).Depth, 270);
    struct Added {
        int16_t x1, y1, x2, y2, grade, width, depth;
    };
    const Added expected[] = {{1, 3, 4, 3, 2, 120, 300}, {2, 1, 2, 3, 1, 105, 240}};
    for (int16_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& b = BeamAt(1, static_cast<int16_t>(i + 1));
        const Added& e = expected[i];
        EXPECT_EQ((std::vector<int16_t>{b.StartX, b.StartY, b.EndX, b.EndY}),
                  (std::vector<int16_t>{e.x1, e.y1, e.x2, e.y2}));
        EXPECT_EQ(b.Kind, core::beam_kind::kGeneral);
        EXPECT_EQ(b.LoadPathHead, -1);
        EXPECT_EQ((std::vector<int16_t>{b.Grade, b.Width, b.Depth}),
                  (std::vector<int16_t>{e.grade, e.width, e.depth}));
        EXPECT_EQ(b.StartHardware, core::beam_hardware::kAuto);
        EXPECT_EQ(b.EndHardware, core::beam_hardware::kAuto);
        EXPECT_EQ(b.Deleted, 0);
    }
    // The editor sees the new beams: the quarter point between X1 and X2 on Y3.
    EXPECT_NE(plan.OccupancyMap(1, 6, 12) & core::occ::kBeamX, 0);
    EXPECT_NE(plan.OccupancyMap(1, 8, 6) & core::occ::kBeamY, 0);
    ExpectResultsInvalid();
}

// A level whose walls would overfill its beam table gets none of their beams and an Error line;
// its sections are still copied.
TEST_F(BeamCopy, FullBeamTableTakesNoWallBeams) {
    auto& plan = core::plan();
    plan.CapacityLimits[0] = 2;  // room for one more beam, two walls wait
    calc::CopyBeamProperties(1);
    EXPECT_EQ(plan.BeamCount[1], 1);
    EXPECT_EQ(BeamAt(1, 0).Depth, 270);
    EXPECT_EQ(MessageLines(),
              std::vector<std::string>{
                  "    Error!    ２階梁 梁の数が多すぎるため、壁上の梁を作成できません。"});
    ExpectResultsInvalid();

    plan.CapacityLimits[0] = 3;  // exactly enough
    calc::CopyBeamProperties(1);
    EXPECT_EQ(plan.BeamCount[1], 3);
}

}  // namespace
