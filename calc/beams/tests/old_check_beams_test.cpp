/*
 * Feeds hand-made old check-beam lists to ConvertOldCheckBeamList and checks what it leaves in the
 * plan. Each entry becomes a registration in CheckBeamList, and its section goes to the plan beam
 * with the same level and ends. Where no such beam exists, one is added if a wall lies on that
 * line and the level and table allow it. The tests build the plan with AddBeam, AddBearingWall and
 * AddWall, collect entries in old_ through Add, convert once and then compare the tables. The last
 * ones cover empty, negative, growing and excessive counts.
 */
#include "calc/beams/old_check_beams.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

using calc::ConvertOldCheckBeamList;
using calc::OldCheckBeamList;
using calc::OldCheckBeamRecord;

// The old list is a member, so each test starts with a new one, while the plan is global and has
// to be set up again in SetUp.
class OldCheckBeams : public ::testing::Test {
  protected:
    void SetUp() override {
        calc::ResetCalcState();
        core::AllocateDataModel();
    }

    // The section 120 x 240, grade 3, differs from that of AddBeam (105 x 150, grade 1) in all
    // three values, so a test can tell which side a beam's section came from.
    static OldCheckBeamRecord Entry(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        OldCheckBeamRecord e;
        e.Level = level;
        e.Kind = core::beam_kind::kGeneral;
        e.StartX = x1;
        e.StartY = y1;
        e.EndX = x2;
        e.EndY = y2;
        e.Width = 120;
        e.Depth = 240;
        e.Grade = 3;
        return e;
    }
    void Add(const OldCheckBeamRecord& e) { old_.Entries[old_.Count++] = e; }

    // Returns the row of the new beam. Kind, hardware and deflection kind get values that differ
    // from those of a converted entry or a newly added beam where a test needs to see them kept.
    static int16_t AddBeam(int level, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        auto& plan = core::plan();
        const int16_t i = plan.BeamCount[level]++;
        auto& b = plan.BeamTable[level][i];
        b.StartX = x0;
        b.StartY = y0;
        b.EndX = x1;
        b.EndY = y1;
        b.Kind = core::beam_kind::kSecondary;
        b.Width = 105;
        b.Depth = 150;
        b.Grade = 1;
        b.StartHardware = 4;
        b.EndHardware = -1;
        b.DeflectionKind = 2;
        return i;
    }
    // The wall table is indexed by storey but its count by storey - 1: a wall of storey 2 goes
    // into BearingWallTable[2] and raises BearingWallCount[1]. AddWall follows the same rule.
    static void AddBearingWall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& w = plan.BearingWallTable[storey][plan.BearingWallCount[storey - 1]++];
        w.X1 = x1;
        w.Y1 = y1;
        w.X2 = x2;
        w.Y2 = y2;
    }
    static void AddWall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        auto& w = plan.WallTable[storey][plan.WallCount[storey - 1]++];
        w.X1 = x1;
        w.Y1 = y1;
        w.X2 = x2;
        w.Y2 = y2;
    }

    OldCheckBeamList old_;
};

TEST_F(OldCheckBeams, RegistrationsTakeTheOldValuesAndNotches) {
    auto& plan = core::plan();
    OldCheckBeamRecord plain = Entry(2, 1, 3, 4, 3);
    // Old kind 0 has to come out as kind 3 with NotchSpecified 0, and the height of 30 given here
    // has to be dropped to 0. The second entry, with kind 2, keeps its kind and its height of 45.
    plain.NotchKind = 0;
    plain.NotchHeight = 30;
    plain.AddedLineLoad = 1500;
    plain.AddedPointLoad = 2000;
    plain.DetailedCheck = 1;
    OldCheckBeamRecord notched = Entry(6, 2, 1, 2, 5);
    notched.NotchKind = 2;
    notched.NotchHeight = 45;
    Add(plain);
    Add(notched);
    // Hanger-hardware numbers of the list are not the conversion's to change.
    plan.CheckBeamList[1].StartHangerHardware = 7;
    // Set before the conversion, so the checks at the end show that the row is updated field by
    // field and not replaced by a blank record.
    plan.CheckBeamList[1].EndHangerHardware = 8;

    ConvertOldCheckBeamList(old_);

    ASSERT_EQ(plan.CheckBeamCount, 2);
    const core::CheckBeamRecord& a = plan.CheckBeamList[0];
    EXPECT_EQ(a.Level, 2);
    EXPECT_EQ(a.StartX, 1);
    EXPECT_EQ(a.StartY, 3);
    EXPECT_EQ(a.EndX, 4);
    EXPECT_EQ(a.EndY, 3);
    EXPECT_EQ(a.SpanNotchKind, 3);
    EXPECT_EQ(a.SpanNotchHeight, 0);
    EXPECT_EQ(a.NotchSpecified, 0);
    EXPECT_FLOAT_EQ(a.AddedLineLoad, 1500);
    EXPECT_FLOAT_EQ(a.AddedPointLoad, 2000);
    EXPECT_EQ(a.DetailedCheck, 1);
    const core::CheckBeamRecord& b = plan.CheckBeamList[1];
    EXPECT_EQ(b.Level, 6);
    EXPECT_EQ(b.SpanNotchKind, 2);
    EXPECT_EQ(b.SpanNotchHeight, 45);
    EXPECT_EQ(b.NotchSpecified, 1);
    EXPECT_EQ(b.StartHangerHardware, 7);
    EXPECT_EQ(b.EndHangerHardware, 8);
    // These values do not come from the entries: both registrations get them, whether a notch was
    // given or not.
    for (const auto* r : {&a, &b}) {
        EXPECT_EQ(r->OutputResults, 1);
        EXPECT_EQ(r->EndNotchKind, 3);
        EXPECT_FLOAT_EQ(r->EndNotchNetArea, 0);
    }
}

TEST_F(OldCheckBeams, AMatchingBeamTakesOnlyTheSection) {
    auto& plan = core::plan();
    AddBeam(3, 1, 1, 4, 1);
    // The beam added before it lies on another line of the same level. Its width must still be 105
    // afterwards, which shows that the match goes by the ends and not just by the level.
    const int16_t target = AddBeam(3, 2, 2, 2, 6);
    // A copy, not a reference: the conversion writes to this very row, and a reference would
    // compare the row with itself.
    const core::BeamRecord before = plan.BeamTable[3][target];
    Add(Entry(3, 2, 2, 2, 6));

    ConvertOldCheckBeamList(old_);

    EXPECT_EQ(plan.BeamCount[3], 2);
    const core::BeamRecord& beam = plan.BeamTable[3][target];
    EXPECT_EQ(beam.Width, 120);
    EXPECT_EQ(beam.Depth, 240);
    EXPECT_EQ(beam.Grade, 3);
    EXPECT_EQ(beam.Kind, before.Kind);
    EXPECT_EQ(beam.StartHardware, before.StartHardware);
    EXPECT_EQ(beam.EndHardware, before.EndHardware);
    EXPECT_EQ(beam.DeflectionKind, before.DeflectionKind);
    EXPECT_EQ(plan.BeamTable[3][0].Width, 105);
}

TEST_F(OldCheckBeams, ABeamIsAddedOnceOnTheLineOfAWall) {
    auto& plan = core::plan();
    AddBearingWall(2, 1, 4, 3, 4);
    AddWall(3, 5, 1, 5, 3);
    Add(Entry(2, 1, 4, 3, 4));
    Add(Entry(2, 1, 4, 3, 4));  // the second finds the beam the first added
    // An ordinary wall serves as well as a bearing wall. Entries of level 2 and 3 find the walls
    // of storey 2 and 3, so level and storey numbers agree here.
    Add(Entry(3, 5, 1, 5, 3));
    Add(Entry(3, 5, 3, 5, 1));  // ends the other way round: no wall has them

    ConvertOldCheckBeamList(old_);

    // All four entries are registered, though they lead to just two new beams, one on each level.
    EXPECT_EQ(plan.CheckBeamCount, 4);
    ASSERT_EQ(plan.BeamCount[2], 1);
    const core::BeamRecord& beam = plan.BeamTable[2][0];
    EXPECT_EQ(beam.StartX, 1);
    EXPECT_EQ(beam.StartY, 4);
    EXPECT_EQ(beam.EndX, 3);
    EXPECT_EQ(beam.EndY, 4);
    EXPECT_EQ(beam.Kind, core::beam_kind::kGeneral);
    EXPECT_EQ(beam.LoadPathHead, -1);
    EXPECT_EQ(beam.Width, 120);
    EXPECT_EQ(beam.Depth, 240);
    EXPECT_EQ(beam.Grade, 3);
    // Like every beam of a file of that age, its end hardware is chosen by the calculation.
    EXPECT_EQ(beam.StartHardware, -1);
    EXPECT_EQ(beam.EndHardware, -1);
    EXPECT_EQ(beam.Deleted, 0);
    ASSERT_EQ(plan.BeamCount[3], 1);
    // A start at Y 1 shows that the beam came from the entry running 1 to 3, not from the reversed
    // one.
    EXPECT_EQ(plan.BeamTable[3][0].StartY, 1);
}

TEST_F(OldCheckBeams, AnObliqueWallLineGetsABeamWithoutEndHardware) {
    AddBearingWall(1, 1, 1, 3, 2);
    Add(Entry(1, 1, 1, 3, 2));
    ConvertOldCheckBeamList(old_);
    ASSERT_EQ(core::plan().BeamCount[1], 1);
    // The line runs from (1, 1) to (3, 2), so both coordinates change. Both ends then get -2,
    // where a beam along a grid line gets -1.
    EXPECT_EQ(core::plan().BeamTable[1][0].StartHardware, -2);
    EXPECT_EQ(core::plan().BeamTable[1][0].EndHardware, -2);
}

TEST_F(OldCheckBeams, LevelsWithoutWallsAddNoBeam) {
    auto& plan = core::plan();
    // Each storey from 1 to 4 has a wall on the very line of the entries, so it is the level of an
    // entry alone that keeps a beam from being added.
    for (int storey = 1; storey <= 4; ++storey) AddBearingWall(storey, 1, 4, 3, 4);
    for (int16_t level : {0, 5, 6, 7, 8, -1, 40}) Add(Entry(level, 1, 4, 3, 4));

    ConvertOldCheckBeamList(old_);

    EXPECT_EQ(plan.CheckBeamCount, 7);
    EXPECT_EQ(plan.CheckBeamList[6].Level, 40);  // kept, without a plan beam
    for (int level = 0; level <= 8; ++level) EXPECT_EQ(plan.BeamCount[level], 0) << level;
}

TEST_F(OldCheckBeams, AFullBeamTableKeepsTheRegistrationWithoutABeam) {
    auto& plan = core::plan();
    AddBearingWall(2, 1, 4, 3, 4);
    // Raising the count to the limit makes the table full without filling its rows. The wall would
    // otherwise call for a new beam, as in the tests above.
    plan.BeamCount[2] = static_cast<int16_t>(plan.CapacityLimits[0]);
    Add(Entry(2, 1, 4, 3, 4));

    ConvertOldCheckBeamList(old_);

    EXPECT_EQ(plan.BeamCount[2], plan.CapacityLimits[0]);
    EXPECT_EQ(plan.CheckBeamCount, 1);
}

TEST_F(OldCheckBeams, ListSizes) {
    auto& plan = core::plan();
    ConvertOldCheckBeamList(old_);
    EXPECT_EQ(plan.CheckBeamCount, 0);

    // More entries than the list holds: it grows in steps of 30, keeping its contents.
    plan.CheckBeamList[5].StartHangerHardware = 3;
    // StartY runs from 1 to 45, so row 44 must hold 45. The 45 entries do not fit in 30 rows, and
    // the next step gives a capacity of 60.
    for (int i = 0; i < 45; ++i) Add(Entry(2, 1, static_cast<int16_t>(i + 1), 2, 1));
    ConvertOldCheckBeamList(old_);
    EXPECT_EQ(plan.CheckBeamCount, 45);
    EXPECT_EQ(plan.CheckBeamCapacity, 60);
    EXPECT_EQ(plan.CheckBeamList[44].StartY, 45);
    EXPECT_EQ(plan.CheckBeamList[5].StartHangerHardware, 3);

    // A negative count is taken as an empty list: the 45 registrations of the last conversion are
    // gone and no error is raised.
    old_.Count = -4;
    ConvertOldCheckBeamList(old_);
    EXPECT_EQ(plan.CheckBeamCount, 0);
}

TEST_F(OldCheckBeams, ACountPastTheOldListIsRefusedBeforeAnythingChanges) {
    auto& plan = core::plan();
    // A count other than 0 is set first, so that a list cleared or refilled before the error would
    // show in the check after the catch.
    plan.CheckBeamCount = 2;
    old_.Count = calc::kOldCheckBeamLimit + 1;
    try {
        ConvertOldCheckBeamList(old_);
        FAIL() << "no error";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kSubscriptOutOfRange);
    }
    EXPECT_EQ(plan.CheckBeamCount, 2);

    // The limit itself is still accepted, so the refusal begins at exactly one entry more.
    old_.Count = calc::kOldCheckBeamLimit;
    ConvertOldCheckBeamList(old_);
    EXPECT_EQ(plan.CheckBeamCount, calc::kOldCheckBeamLimit);
}

}  // namespace
