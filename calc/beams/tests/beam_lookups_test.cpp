#include "calc/beams/beam_lookups.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "core/plan.h"

namespace {

using calc::FindBeamByEnds;
using calc::FindBeamForMessage;
using calc::FindColumnAtNode;
using calc::FindMemberByEnds;
using calc::JointKindText;
using calc::NormaliseBeamEndHardware;
using calc::TraceMemberLineExtent;

class BeamLookups : public ::testing::Test {
  protected:
    void SetUp() override {
        // Plan and design tables are global, so each test starts from a reset state with a newly
        // allocated plan.
        calc::ResetCalcState();
        core::AllocateDataModel();
    }

    static int16_t AddBeam(int level, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                           int16_t kind = core::beam_kind::kGeneral) {
        auto& plan = core::plan();
        // The old count is the new beam's index and the function's result, so a test can refer to
        // a beam by it.
        const int16_t i = plan.BeamCount[level]++;
        auto& b = plan.BeamTable[level][i];
        b.StartX = x0;
        b.StartY = y0;
        b.EndX = x1;
        b.EndY = y1;
        b.Kind = kind;
        b.StartHardware = b.EndHardware = -1;
        return i;
    }
};

TEST(JointKindTextTest, EveryCodeRangeHasItsLabel) {
    struct Case {
        int16_t code;
        bool longForm;
        std::string text;
    };
    // Codes 1 to 10 are beam-to-beam joints, 11 to 19 column-to-beam and 20 to 29 splices, each
    // numbered within its own group. Code 24 is the fifth splice, hence Ｅ, and 30 would be the
    // eleventh, 30 - 19, for which there is no letter.
    const Case cases[] = {
        {-2, false, "-"},
        {-2, true, "-"},
        {-1, true, "Auto"},
        {-1, false, "A"},
        {0, false, "なし"},
        {1, false, "梁梁１"},
        {9, false, "梁梁９"},
        {10, false, "梁梁１０"},
        {11, false, "柱梁あ"},
        {19, true, "柱梁け"},
        {20, false, "継手Ａ"},
        {24, false, "継手Ｅ"},
        {29, false, "継手Ｊ"},
        // Past the label tables: no label to show, so the kind number or the code itself.
        {30, false, "継手11"},
        {-3, false, "-3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JointKindText(c.code, c.longForm), c.text) << "code " << c.code;
}

TEST_F(BeamLookups, FindMemberByEndsIsExactAndDirected) {
    AddBeam(2, 1, 1, 2, 1);
    const int16_t beam = AddBeam(2, 3, 1, 3, 4);
    AddBeam(2, 3, 1, 3, 4);  // a duplicate: the first is found
    EXPECT_EQ(FindMemberByEnds(2, 3, 1, 3, 4, calc::member_code::kBeam), beam);
    // The same beam with its ends swapped does not match, and neither does the same pair of ends
    // on another level.
    EXPECT_EQ(FindMemberByEnds(2, 3, 4, 3, 1, calc::member_code::kBeam), -1);
    EXPECT_EQ(FindMemberByEnds(3, 3, 1, 3, 4, calc::member_code::kBeam), -1);
    // Only the low 16 bits of the member code count.
    EXPECT_EQ(FindMemberByEnds(2, 3, 1, 3, 4, 0x10000 + calc::member_code::kBeam), beam);
    // Any other code finds nothing.
    EXPECT_EQ(FindMemberByEnds(2, 3, 1, 3, 4, 2), -1);
}

TEST_F(BeamLookups, FindMemberByEndsSearchesWallsOfTheStorey) {
    auto& plan = core::plan();
    plan.BearingWallTable[2][0] = {};
    plan.BearingWallTable[2][1].X1 = 2;
    plan.BearingWallTable[2][1].Y1 = 3;
    plan.BearingWallTable[2][1].X2 = 5;
    plan.BearingWallTable[2][1].Y2 = 3;
    // Wall counts are kept one index below their tables: the walls in BearingWallTable[2] are
    // counted in BearingWallCount[1], and likewise for WallTable[3] and WallCount[2]. Mixing the
    // two up would search the wrong number of entries.
    plan.BearingWallCount[1] = 2;
    plan.WallTable[3][0].X1 = 4;
    plan.WallTable[3][0].Y1 = 1;
    plan.WallTable[3][0].X2 = 4;
    plan.WallTable[3][0].Y2 = 6;
    plan.WallCount[2] = 1;

    EXPECT_EQ(FindMemberByEnds(2, 2, 3, 5, 3, calc::member_code::kBearingWall), 1);
    EXPECT_EQ(FindMemberByEnds(2, 2, 3, 5, 3, calc::member_code::kWall), -1);
    EXPECT_EQ(FindMemberByEnds(3, 4, 1, 4, 6, calc::member_code::kWall), 0);
    EXPECT_EQ(FindMemberByEnds(3, 4, 6, 4, 1, calc::member_code::kWall), -1);
    // An entry beyond the count is not in use.
    plan.BearingWallCount[1] = 1;
    EXPECT_EQ(FindMemberByEnds(2, 2, 3, 5, 3, calc::member_code::kBearingWall), -1);
}

TEST_F(BeamLookups, LevelsAndStoreysOutsideTheTablesMatchNothing) {
    EXPECT_EQ(FindMemberByEnds(-1, 1, 1, 2, 1, calc::member_code::kBeam), -1);
    EXPECT_EQ(FindMemberByEnds(9, 1, 1, 2, 1, calc::member_code::kBeam), -1);
    // Storeys 0 and 5 lie outside the wall tables, and because the count sits one index lower,
    // storey 0 would otherwise read a count at index -1.
    EXPECT_EQ(FindMemberByEnds(0, 1, 1, 2, 1, calc::member_code::kWall), -1);
    EXPECT_EQ(FindMemberByEnds(5, 1, 1, 2, 1, calc::member_code::kBearingWall), -1);
    EXPECT_EQ(FindBeamByEnds(9, 1, 1, 2, 1), -1);
    EXPECT_EQ(FindColumnAtNode(-1, 1, 1), -1);
    int16_t x0 = 7, y0 = 7, x1 = 7, y1 = 7;
    EXPECT_EQ(TraceMemberLineExtent(9, 13, 12, x0, y0, x1, y1, true), 0);
}

class DesignLookups : public BeamLookups {
  protected:
    // Design record (x0, y0)-(x1, y1) on level 1 cut from span `span`.
    static void AddDesign(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t span) {
        auto& d = calc::beamDesign();
        // The table is extended to the index about to be written before the count goes up, so the
        // new record has room.
        d.DesignBeamTable[1].Redimension(d.DesignBeamCount[1]);
        auto& r = d.DesignBeamTable[1][d.DesignBeamCount[1]++];
        r.StartX = x0;
        r.StartY = y0;
        r.EndX = x1;
        r.EndY = y1;
        r.SpanIndex = span;
    }
    static void AddSpan(int16_t sourceTable, int16_t sourceIndex) {
        auto& d = calc::beamDesign();
        d.BeamSpanTable[1].Redimension(d.BeamSpanCount[1]);
        auto& s = d.BeamSpanTable[1][d.BeamSpanCount[1]++];
        s.SourceTable = sourceTable;
        s.SourceIndex = sourceIndex;
    }
};

TEST_F(DesignLookups, FindBeamForMessageLeadsToThePlanBeamOnly) {
    // The search runs from design record to span to plan beam. Records 0 and 1 are both cut from
    // span 0, so the ends (3,2)-(5,2) give design index 1 in one lookup and plan beam 7 in the
    // other.
    AddSpan(calc::span_source::kBeam, 7);
    AddSpan(calc::span_source::kBearingWall, 3);
    AddDesign(1, 2, 3, 2, 0);
    AddDesign(3, 2, 5, 2, 0);
    AddDesign(1, 4, 5, 4, 1);
    AddDesign(6, 1, 6, 3, -1);
    AddDesign(7, 1, 7, 3, 5);  // a span index past the level's spans

    EXPECT_EQ(FindBeamByEnds(1, 3, 2, 5, 2), 1);
    EXPECT_EQ(FindBeamByEnds(1, 5, 2, 3, 2), -1);
    EXPECT_EQ(FindBeamForMessage(1, 3, 2, 5, 2), 7);
    EXPECT_EQ(FindBeamForMessage(1, 1, 4, 5, 4), -1);  // the span lies on a bearing wall
    // A record may have no span, -1, or an index past the two spans of this level; both must end
    // the search with -1 and not read a span.
    EXPECT_EQ(FindBeamForMessage(1, 6, 1, 6, 3), -1);
    EXPECT_EQ(FindBeamForMessage(1, 7, 1, 7, 3), -1);
    EXPECT_EQ(FindBeamForMessage(1, 9, 9, 9, 10), -1);
    EXPECT_EQ(FindBeamForMessage(2, 3, 2, 5, 2), -1);
}

TEST_F(BeamLookups, FindColumnAtNodeAsksTheMapFirst) {
    auto& plan = core::plan();
    plan.ColumnTable[1][0].X = 2;
    plan.ColumnTable[1][0].Y = 2;
    plan.ColumnTable[1][1].X = 3;
    plan.ColumnTable[1][1].Y = 5;
    plan.ColumnCount[1] = 2;

    // A record without the map's column mark is not found.
    EXPECT_EQ(FindColumnAtNode(1, 3, 5), -1);
    // Grid node (3, 5) is map point (4 x 3, 4 x 5) = (12, 20). Once the column mark is there, the
    // table search runs and finds record 1.
    plan.OccupancyMap(1, 12, 20) = 0x10;
    EXPECT_EQ(FindColumnAtNode(1, 3, 5), 1);
    // Only the low 16 bits of the indices count.
    EXPECT_EQ(FindColumnAtNode(1, 0x10000 + 3, 0x20000 + 5), 1);
    // A mark without a record, and a node outside the map.
    plan.OccupancyMap(1, 16, 16) = 0x10;
    EXPECT_EQ(FindColumnAtNode(1, 4, 4), -1);
    EXPECT_EQ(FindColumnAtNode(1, 500, 3), -1);
    EXPECT_EQ(FindColumnAtNode(1, -3, 5), -1);
}

class LineTrace : public BeamLookups {
  protected:
    // Wall marks of a wall from X grid 2 to 5 on Y line 3 of level 1: quarter points 9..19 of
    // row 12.
    void SetUp() override {
        BeamLookups::SetUp();
        // The wall's own end points, 8 and 20, stay unmarked. The trace relies on this, as it
        // takes the ends of a run from the unmarked points where it stops.
        for (int q = 9; q <= 19; ++q) core::plan().OccupancyMap(1, q, 12) |= 0x8;
    }
};

TEST_F(LineTrace, FindsTheWallLineThroughAPoint) {
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(TraceMemberLineExtent(1, 13, 12, x0, y0, x1, y1, true), -1);
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y0, 3);
    EXPECT_EQ(y1, 3);
}

TEST_F(LineTrace, WallsContinuingEachOtherMakeOneRun) {
    auto& map = core::plan().OccupancyMap;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A second wall from X grid 5 to 7 (quarter points 21..27); grid point 20 carries no mark.
    for (int q = 21; q <= 27; ++q) map(1, q, 12) |= 0x8;
    EXPECT_EQ(TraceMemberLineExtent(1, 13, 12, x0, y0, x1, y1, true), -1);
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(x1, 7);
    EXPECT_EQ(TraceMemberLineExtent(1, 26, 12, x0, y0, x1, y1, true), -1);
    EXPECT_EQ(x0, 2);
    EXPECT_EQ(x1, 7);
    // With a bay between them (wall 8 to 9) the runs stay apart.
    for (int q = 33; q <= 35; ++q) map(1, q, 12) |= 0x8;
    EXPECT_EQ(TraceMemberLineExtent(1, 34, 12, x0, y0, x1, y1, true), -1);
    EXPECT_EQ(x0, 8);
    EXPECT_EQ(x1, 9);
    // The same along Y, below the start: walls from Y grid 1 to 2 and 2 to 4 on X line 6.
    for (int q = 5; q <= 7; ++q) map(1, 24, q) |= 0x4;
    for (int q = 9; q <= 15; ++q) map(1, 24, q) |= 0x4;
    EXPECT_EQ(TraceMemberLineExtent(1, 24, 14, x0, y0, x1, y1, true), -1);
    EXPECT_EQ(y0, 1);
    EXPECT_EQ(y1, 4);
    EXPECT_EQ(x0, 6);
}

TEST_F(LineTrace, BeamLinesDoNotSeeWallMarks) {
    int16_t x0 = 7, y0 = 7, x1 = 7, y1 = 7;
    // The last argument selects walls when true and beams when false. With no beam marks on the
    // line the result is 0, and the four outputs keep the values they came in with.
    EXPECT_EQ(TraceMemberLineExtent(1, 13, 12, x0, y0, x1, y1, false), 0);
    EXPECT_EQ(x0, 7);
    EXPECT_EQ(y0, 7);
    EXPECT_EQ(x1, 7);
    EXPECT_EQ(y1, 7);
}

TEST_F(LineTrace, TriesTheXLineFirstThenY) {
    auto& map = core::plan().OccupancyMap;
    // A general beam along Y on X line 3 from Y grid 1 to 4 (quarter rows 5..15 of column 12),
    // crossing a secondary beam along X at (12, 12).
    for (int q = 5; q <= 15; ++q) map(1, 12, q) |= 0x10000000;
    // The secondary beam covers only points 11 to 13, so its ends fall between grid lines. The
    // stops at 10 and 14 are cut down by integer division to 2 and 3.
    map(1, 11, 12) |= 0x20000;
    map(1, 12, 12) |= 0x20000;
    map(1, 13, 12) |= 0x20000;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(TraceMemberLineExtent(1, 12, 12, x0, y0, x1, y1, false), -1);
    EXPECT_EQ(x0, 2);  // quarter 10 / 4
    EXPECT_EQ(x1, 3);  // quarter 14 / 4
    EXPECT_EQ(y0, 3);
    EXPECT_EQ(y1, 3);
    // Row 9 is not on a grid line, so only the line along Y can match here; its marks in rows 5 to
    // 15 give 1 and 4.
    EXPECT_EQ(TraceMemberLineExtent(1, 12, 9, x0, y0, x1, y1, false), -1);
    EXPECT_EQ(y0, 1);
    EXPECT_EQ(y1, 4);
    EXPECT_EQ(x0, 3);
    EXPECT_EQ(x1, 3);
}

TEST_F(LineTrace, PointsOffTheUsableGridLinesGiveNothing) {
    auto& plan = core::plan();
    const int16_t last = static_cast<int16_t>(4 * plan.MaxGrid);
    // The points are marked on purpose, so that a result of 0 can only come from their position
    // and not from a missing mark.
    plan.OccupancyMap(1, 2, 12) |= 0x8;
    plan.OccupancyMap(1, last, 12) |= 0x8;
    plan.OccupancyMap(1, 13, 2) |= 0x4;
    int16_t x0 = 7, y0 = 7, x1 = 7, y1 = 7;
    EXPECT_EQ(TraceMemberLineExtent(1, 2, 12, x0, y0, x1, y1, true), 0);     // grid line 0
    EXPECT_EQ(TraceMemberLineExtent(1, last, 12, x0, y0, x1, y1, true), 0);  // line MaxGrid
    EXPECT_EQ(TraceMemberLineExtent(1, 13, 2, x0, y0, x1, y1, true), 0);
    EXPECT_EQ(TraceMemberLineExtent(1, -13, 12, x0, y0, x1, y1, true), 0);
    EXPECT_EQ(x0, 7);
}

TEST_F(LineTrace, AWalkStopsAtTheEdgeOfTheMap) {
    auto& plan = core::plan();
    const int32_t edge = plan.QuarterMapCapacity;
    // The marks run up to the last map index, so there is no unmarked point to stop the walk
    // upwards and it has to end by itself one step past the map. Downwards it stops at 599, and
    // 599 / 4 = 149.
    for (int q = 600; q <= edge; ++q) plan.OccupancyMap(1, q, 40) |= 0x8;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    EXPECT_EQ(TraceMemberLineExtent(1, 640, 40, x0, y0, x1, y1, true), -1);
    EXPECT_EQ(x0, 149);
    EXPECT_EQ(x1, (edge + 1) / 4);
}

TEST_F(BeamLookups, NormaliseSetsOnlyEndsWithoutHardware) {
    struct Case {
        int16_t kind;
        int16_t x0, y0, x1, y1;
        int16_t start, end;
    };
    using namespace core::beam_kind;
    // Both ends start with hardware, 4 and 12. A free end is set to -2, which JointKindText shows
    // as a dash, and an oblique beam such as (2,3)-(5,6) loses both whatever its kind. Other ends
    // must keep their codes.
    const Case cases[] = {
        {kCantileverFreeEnd, 2, 3, 5, 3, 4, -2},
        {kProjectingFreeEnd, 2, 3, 2, 5, 4, -2},
        {kCantileverFreeStart, 2, 3, 5, 3, -2, 12},
        {kProjectingFreeStart, 2, 3, 2, 5, -2, 12},
        {kGeneral, 2, 3, 5, 3, 4, 12},
        {kSill, 2, 3, 2, 5, 4, 12},
        {kGeneral, 2, 3, 5, 6, -2, -2},
        {kCantileverFreeEnd, 2, 3, 5, 6, -2, -2},
    };
    for (const Case& c : cases) {
        const int16_t i = AddBeam(4, c.x0, c.y0, c.x1, c.y1, c.kind);
        auto& beam = core::plan().BeamTable[4][i];
        beam.StartHardware = 4;
        beam.EndHardware = 12;
        // The width is there only to show that clearing the hardware leaves the rest of the record
        // alone.
        beam.Width = 120;
        NormaliseBeamEndHardware(4, i);
        EXPECT_EQ(beam.StartHardware, c.start) << "kind " << c.kind;
        EXPECT_EQ(beam.EndHardware, c.end) << "kind " << c.kind;
        EXPECT_EQ(beam.Width, 120);
    }
}

}  // namespace
