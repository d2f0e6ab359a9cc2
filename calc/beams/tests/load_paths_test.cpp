/*
 * Adds load path records one at a time through AddLoadPathRecord and checks the linked lists they
 * form. All records share one list; a column or beam row keeps the index of its first record in
 * LoadPathHead, and Next leads from record to record until -1. The fixture sets up a small plan
 * with known heads, Add appends, and Chain walks from a head to read the order back. The later
 * tests fill the shared list to see when its capacity rises and that a beam's head can hold a
 * large index.
 */
#include "calc/beams/load_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/plan.h"

namespace {

class LoadPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        core::AllocateDataModel();
        calc::ResetLoadPathList();
        auto& plan = core::plan();
        plan.ColumnCount[1] = 2;
        plan.BeamCount[1] = 1;
        plan.ColumnCount[2] = 1;
        plan.ColumnTable[1][0].LoadPathHead = -1;
        plan.ColumnTable[1][1].LoadPathHead = 0;  // left over from an earlier list
        plan.BeamTable[1][0].LoadPathHead = -1;
        plan.ColumnTable[2][0].LoadPathHead = -1;
    }
    static void Add(int16_t level, int32_t receiver, int16_t source) {
        calc::AddLoadPathRecord(level, receiver, 0, source, 0, 0, {}, {}, "");
    }
    // Head -1 gives an empty vector. Otherwise the source codes come in link order, so a
    // comparison checks the order of the records as well as which ones are there.
    static std::vector<int16_t> Chain(int32_t head) {
        std::vector<int16_t> sources;
        for (int32_t i = head; i != -1; i = calc::loadPaths().LoadPathList[i].Next)
            sources.push_back(calc::loadPaths().LoadPathList[i].SourceCode);
        return sources;
    }
};

TEST_F(LoadPaths, RecordsChainToTheirReceivers) {
    Add(1, 0, 6);
    Add(1, 13000, 9);  // beam 0 of level 1
    Add(1, 0, 7);
    Add(6, 26000, 3);  // column 0 of level 2, under roof level 6
    const auto& plan = core::plan();
    EXPECT_EQ(Chain(plan.ColumnTable[1][0].LoadPathHead), (std::vector<int16_t>{6, 7}));
    EXPECT_EQ(Chain(plan.BeamTable[1][0].LoadPathHead), (std::vector<int16_t>{9}));
    EXPECT_EQ(Chain(plan.ColumnTable[2][0].LoadPathHead), (std::vector<int16_t>{3}));
    EXPECT_EQ(calc::loadPaths().LoadPathCount, 4);
}

TEST_F(LoadPaths, AStaleHeadStartsANewChain) {
    // The leftover head 0 is also the index this first record gets, so the head alone cannot tell
    // whether the column already has a chain.
    Add(1, 1, 6);
    Add(1, 1, 7);
    EXPECT_EQ(Chain(core::plan().ColumnTable[1][1].LoadPathHead), (std::vector<int16_t>{6, 7}));
}

TEST_F(LoadPaths, ListGrowsInSteps) {
    // The closed bound adds one record more than a step: 10001 records with a step of 10000.
    for (int i = 0; i <= calc::kLoadPathStep; ++i) Add(1, 0, 6);
    EXPECT_EQ(calc::loadPaths().LoadPathCapacity, 2 * calc::kLoadPathStep);
    EXPECT_EQ(Chain(core::plan().ColumnTable[1][0].LoadPathHead).size(),
              static_cast<std::size_t>(calc::kLoadPathStep + 1));
}

TEST_F(LoadPaths, TheRecordThatFillsTheListRaisesTheCapacityAtOnce) {
    for (int i = 0; i + 1 < calc::kLoadPathStep; ++i) Add(1, 0, 6);
    EXPECT_EQ(calc::loadPaths().LoadPathCapacity, calc::kLoadPathStep);
    Add(1, 0, 7);  // index 9999
    EXPECT_EQ(calc::loadPaths().LoadPathCount, calc::kLoadPathStep);
    EXPECT_EQ(calc::loadPaths().LoadPathCapacity, 2 * calc::kLoadPathStep);
    EXPECT_EQ(calc::loadPaths().LoadPathList[calc::kLoadPathStep - 1].SourceCode, 7);
}

// A beam whose first record lies beyond 16-bit indices still finds its chain.
TEST_F(LoadPaths, BeamChainsStartBeyondSixteenBitIndices) {
    auto& plan = core::plan();
    const int32_t columns = std::min<int32_t>(plan.ColumnCapacity, 2000);
    plan.ColumnCount[1] = static_cast<int16_t>(columns);
    for (int32_t k = 0; k < columns; ++k) plan.ColumnTable[1][k].LoadPathHead = -1;
    // With 2000 columns each one gets 20 records, and the receivers stay below 13000, the number
    // of the beam. The beam's first record then has index 40000, past the 16-bit maximum of 32767.
    for (int32_t i = 0; i < 40000; ++i) Add(1, i % columns, 6);
    Add(1, 13000, 9);
    Add(1, 13000, 12);
    EXPECT_EQ(plan.BeamTable[1][0].LoadPathHead, 40000);
    EXPECT_EQ(Chain(plan.BeamTable[1][0].LoadPathHead), (std::vector<int16_t>{9, 12}));
}

}  // namespace
