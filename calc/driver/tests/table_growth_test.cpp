/*
 * Checks the growth of three plan tables and the removal of check-beam registrations. A table
 * grows in steps of 30 up to the requested index, keeps its entries and does not shrink. A
 * capacity that does not fit sixteen bits raises an overflow error and leaves the table as it was.
 * Removal works on the counted part of the list and closes the gap.
 */
#include "calc/driver/table_growth.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "core/plan.h"
#include "core/run_error.h"

namespace {

class TableGrowth : public ::testing::Test {
  protected:
    void SetUp() override {
        calc::ResetCalcState();
        core::AllocateDataModel();
    }
};

TEST_F(TableGrowth, GrowsInStepsOfThirtyKeepingEntries) {
    auto& plan = core::plan();
    ASSERT_EQ(plan.LineLoadCapacity, 30);
    // The capacity is the highest usable index, so entry 30 exists before any growth.
    plan.LineLoadTable[30].Name = "kept";
    calc::GrowTableA(30);
    EXPECT_EQ(plan.LineLoadCapacity, 30);
    calc::GrowTableA(31);
    EXPECT_EQ(plan.LineLoadCapacity, 60);
    EXPECT_EQ(plan.LineLoadTable[30].Name, "kept");
    EXPECT_NO_THROW(plan.LineLoadTable[60].Load = 1);
    calc::GrowTableA(5);
    EXPECT_EQ(plan.LineLoadCapacity, 60);

    calc::GrowTableB(95);
    // 95 is rounded up to the next multiple of 30, which is 120.
    EXPECT_EQ(plan.FloorSegmentCapacity, 120);
    EXPECT_NO_THROW(plan.FloorSegmentTable[120].X1 = 1);

    plan.CheckBeamList[3].Level = 4;
    calc::GrowTableC(61);
    EXPECT_EQ(plan.CheckBeamCapacity, 90);
    EXPECT_EQ(plan.CheckBeamList[3].Level, 4);
}

TEST_F(TableGrowth, CapacityBeyondSixteenBitsIsAnOverflow) {
    auto& plan = core::plan();
    // 32760 is 1092 x 30 and still fits. 32767 would round up to 32790, beyond the sixteen-bit
    // limit of 32767.
    calc::GrowTableA(32760);
    EXPECT_EQ(plan.LineLoadCapacity, 32760);
    try {
        calc::GrowTableA(32767);
        FAIL() << "no overflow";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kOverflow);
    }
    EXPECT_EQ(plan.LineLoadCapacity, 32760);
}

TEST_F(TableGrowth, RemovingARegistrationTakesTheFirstMatchOnly) {
    auto& plan = core::plan();
    // The record lists both X values before both Y values, whereas RemoveCheckRegistration takes
    // the start point and then the end point. This beam is therefore removed with 1, 4, 3, 4.
    const core::CheckBeamRecord a{2, 1, 3, 4, 4};
    const core::CheckBeamRecord b{2, 5, 5, 1, 3};
    plan.CheckBeamList[0] = a;
    plan.CheckBeamList[1] = b;
    plan.CheckBeamList[2] = a;
    plan.CheckBeamList[2].SpanNotchKind = 3;
    plan.CheckBeamCount = 3;

    calc::RemoveCheckRegistration(2, 1, 4, 3, 4);
    ASSERT_EQ(plan.CheckBeamCount, 2);
    EXPECT_EQ(plan.CheckBeamList[0].StartX, 5);
    // The marked duplicate is the one that remains, which shows that the first match was taken and
    // the later entries moved down.
    EXPECT_EQ(plan.CheckBeamList[1].SpanNotchKind, 3);

    calc::RemoveCheckRegistration(3, 1, 4, 3, 4);  // other level: no match
    calc::RemoveCheckRegistration(2, 1, 3, 4, 4);  // ends in the wrong order: no match
    EXPECT_EQ(plan.CheckBeamCount, 2);

    calc::RemoveCheckRegistration(2, 5, 1, 5, 3);
    calc::RemoveCheckRegistration(2, 1, 4, 3, 4);
    EXPECT_EQ(plan.CheckBeamCount, 0);
    calc::RemoveCheckRegistration(2, 1, 4, 3, 4);
    EXPECT_EQ(plan.CheckBeamCount, 0);
}

}  // namespace
