#include "calc/nvalue/column_end_tension.h"

#include <gtest/gtest.h>

#include "calc/members/tie_down_hardware.h"
#include "calc/nvalue/tests/nvalue_fixture.h"

namespace {

using nvaluetest::NValueFixture;

class ColumnEndTension : public NValueFixture {};

TEST_F(ColumnEndTension, TensionFollowsTheTableOrTheStoreyHeight) {
    struct Case {
        int16_t allHeights;
        float height;
        float n;
        float tension;
    };
    const Case cases[] = {
        {0, 0, -1.0f, 0},         {0, 0, 0, 0},
        {0, 0, 0.0001f, 0},       {0, 0, 0.0002f, 3400},
        {0, 0, 0.6501f, 3400},    {0, 0, 0.6502f, 5100},
        {0, 0, 1.8001f, 10000},   {0, 0, 5.6001f, 30000},
        {0, 0, 6.0f, 31800},      {-1, 2.8f, 1.0f, 5488},
        {-1, 2.8f, -0.5f, -2744},
    };
    Storeys(1);
    Prepare();
    for (const Case& c : cases) {
        T().AllHeightsGiven = c.allHeights;
        T().Settings.StoreyHeights[1] = c.height;
        EXPECT_FLOAT_EQ(calc::TensionFromNValue(1, c.n), c.tension)
            << "N " << c.n << " h " << c.height;
    }
}

TEST_F(ColumnEndTension, CoefficientLByStoreysCarriedAndCorner) {
    struct Case {
        int16_t storeys;
        int16_t corner;
        float l;
    };
    const Case cases[] = {{1, 0, 0.6f}, {1, -1, 0.4f}, {2, 0, 1.6f}, {2, -1, 1.0f},
                          {3, 0, 2.6f}, {3, -1, 1.6f}, {4, 0, 0},    {0, -1, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(calc::LookUpCoefficientL(c.storeys, c.corner), c.l)
            << c.storeys << " " << c.corner;
    EXPECT_EQ(calc::DefaultCoefficientB(0), 50);
    EXPECT_EQ(calc::DefaultCoefficientB(-1), 80);
}

// One storey, a wall of multiplier 2.5 from X1 to X3 on line Y1: the column where it starts
// pulls in the positive sense, the one where it ends in the negative sense.
TEST_F(ColumnEndTension, SingleStoreyColumnPlainAndAtACorner) {
    struct Case {
        int16_t externalCorner;  // the column's setting
        int16_t b;
        float l;
        float n0;
        float tension0;
    };
    const Case cases[] = {{2, 50, 0.6f, 0.65f, 3400}, {1, 80, 0.4f, 1.6f, 8500}};
    for (const Case& c : cases) {
        SetUp();
        Storeys(1);
        Post(1, 1, 1).ExternalCorner = c.externalCorner;
        Post(1, 3, 1).ExternalCorner = 2;
        Wall(1, 1, 1, 3, 1, 2.5f, 2.5f);
        ComputeAll();
        const auto& start = R(1, 1, 1, 1);
        EXPECT_FLOAT_EQ(start.MultiplierDifference[0], 2.5f);
        EXPECT_FLOAT_EQ(start.MultiplierDifference[1], 0);
        EXPECT_EQ(start.CoefficientB, c.b);
        EXPECT_EQ(start.StoreysCarried, 1);
        EXPECT_FLOAT_EQ(start.CoefficientL, c.l);
        EXPECT_FLOAT_EQ(start.NValue[0], c.n0);
        EXPECT_FLOAT_EQ(start.NValue[1], -c.l);
        EXPECT_FLOAT_EQ(start.Tension[0], c.tension0);
        EXPECT_FLOAT_EQ(start.Tension[1], 0);
        EXPECT_FLOAT_EQ(start.MaxTotalTension, c.tension0);
        // The far end, not a corner: the wall ends there.
        const auto& end = R(1, 1, 1, 3);
        EXPECT_FLOAT_EQ(end.MultiplierDifference[0], 0);
        EXPECT_FLOAT_EQ(end.MultiplierDifference[1], 2.5f);
        EXPECT_FLOAT_EQ(end.Tension[0], 0);
        EXPECT_FLOAT_EQ(end.Tension[1], 3400);
    }
}

// Equal walls either side of a column cancel: A = 0 and N = -L.
TEST_F(ColumnEndTension, EqualWallsEitherSideGiveMinusL) {
    Storeys(1);
    for (int16_t x : {1, 3, 5}) Post(1, x, 1).ExternalCorner = 2;
    Wall(1, 1, 1, 3, 1, 2, 2);
    Wall(1, 3, 1, 5, 1, 2, 2);
    ComputeAll();
    const auto& mid = R(1, 1, 1, 3);
    EXPECT_FLOAT_EQ(mid.MultiplierDifference[0], 0);
    EXPECT_FLOAT_EQ(mid.MultiplierDifference[1], 0);
    EXPECT_FLOAT_EQ(mid.NValue[0], -0.6f);
    EXPECT_FLOAT_EQ(mid.NValue[1], -0.6f);
    EXPECT_FLOAT_EQ(mid.Tension[0], 0);
}

// The lower column of two storeys: N = A1 B1 + A2 B2 - L, with L of its own storey; a column's
// own B beats the automatic one, BetaX on a line of constant Y.
TEST_F(ColumnEndTension, LowerStoreySumsBTimesAFromAbove) {
    Post(1, 1, 1).BetaX = 60;
    Post(2, 1, 1);
    Post(1, 4, 1);
    Post(2, 4, 1);
    Wall(1, 1, 1, 4, 1, 2.0f, 1.0f);
    Wall(2, 1, 1, 4, 1, 1.5f, 1.5f);
    ComputeAll();
    const auto& upper = R(1, 1, 2, 1);
    const auto& lower = R(1, 1, 1, 1);
    EXPECT_EQ(upper.CoefficientB, 50);
    EXPECT_EQ(lower.CoefficientB, 60);
    EXPECT_EQ(lower.StoreysCarried, 2);
    EXPECT_FLOAT_EQ(lower.NValue[0], 0.6f * 2.0f + 0.5f * 1.5f - 1.6f);
    EXPECT_FLOAT_EQ(upper.NValue[0], 0.5f * 1.5f - 0.6f);
    EXPECT_FLOAT_EQ(lower.NValue[1], -1.6f);
}

TEST_F(ColumnEndTension, StoreysCarriedInBuildingMode) {
    Storeys(4);
    core::plan().StoreyCount = 4;
    Prepare();
    struct Case {
        int16_t storey;
        int16_t count;
    };
    const Case cases[] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(calc::CountStoreysCarried(c.storey, 0, 2, 3), c.count) << c.storey;
    // The lowest storey of four carries four storeys and gets L = 0.
    EXPECT_FLOAT_EQ(calc::LookUpCoefficientL(calc::CountStoreysCarried(1, 0, 2, 3), 0), 0);
    // Storey 3 lies outside the building at all four neighbours of X2/Y3: storey 1 counts
    // itself and storey 2 only; with three outside it counts on.
    for (int dx : {2, -2})
        for (int dy : {2, -2}) Cell(3, 8 + dx, 12 + dy) = core::cell_bit::kOutside;
    EXPECT_EQ(calc::CountStoreysCarried(1, 0, 2, 3), 2);
    EXPECT_EQ(calc::CountStoreysCarried(1, 1, 3, 2), 2);  // the same node seen from the Y line
    Cell(3, 6, 10) = 0;
    EXPECT_EQ(calc::CountStoreysCarried(1, 0, 2, 3), 4);
}

// Members mode counts the storeys above whose columns on the line reach over the position.
TEST_F(ColumnEndTension, StoreysCarriedInMembersMode) {
    Storeys(3);
    core::plan().StoreyCount = 3;
    calc::driver().CalcMode = calc::calc_mode::kNValueMembers;
    Post(2, 2, 1);
    Post(2, 5, 1);
    Post(3, 3, 1);
    Post(3, 4, 1);
    Wall(1, 1, 1, 6, 1, 1, 1);
    Prepare();
    calc::GatherFrameLine(1, 1);
    struct Case {
        int16_t position;
        int16_t count;
    };
    // Storey 2 spans 2..5, storey 3 spans 3..4; left of a span a storey is passed over, right
    // of it the count stops.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 2}, {6, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(calc::CountStoreysCarried(1, 1, 1, c.position), c.count) << c.position;
    EXPECT_EQ(calc::CountStoreysCarried(3, 1, 1, 3), 1);
}

// A storey-2 column standing on a beam that two storey-1 columns carry hands its whole Tn
// down; the two columns below share it by the lever rule and its own carried tension is 0.
TEST_F(ColumnEndTension, PullOutOfAColumnOnABeamReachesTheColumnsBelow) {
    ColumnOnABeam();
    ComputeAll();
    const auto& onBeam = R(1, 1, 2, 3);
    ASSERT_FLOAT_EQ(onBeam.Tension[0], 3400);
    EXPECT_EQ(T().PullOutCarried, -1);
    EXPECT_FLOAT_EQ(onBeam.CarriedTension[0], 0);
    EXPECT_FLOAT_EQ(onBeam.TotalTension[0], 3400);
    const float left = R(1, 1, 1, 1).CarriedTension[0];
    const float right = R(1, 1, 1, 5).CarriedTension[0];
    EXPECT_NEAR(left + right, 3400, 0.1f);
    EXPECT_NEAR(left, 1700, 0.1f);
    EXPECT_NEAR(R(1, 1, 1, 1).TotalTension[0], 1700, 0.1f);
    // The column across the line carries nothing of it.
    EXPECT_FLOAT_EQ(R(0, 1, 1, 1).CarriedTension[0], 0);
    // Nothing in the negative sense reaches the beam's columns from the beam.
    EXPECT_NEAR(R(1, 1, 1, 1).CarriedTension[1], 0, 0.01f);
    // The column at X5 stands on a column: its N value reaches the column below through the
    // sum of B x A, not as carried pull-out.
    EXPECT_FLOAT_EQ(R(1, 1, 2, 5).Tension[1], 3400);
    EXPECT_EQ(R(1, 1, 1, 5).NValueFlag, -1);
    EXPECT_NEAR(R(1, 1, 1, 5).CarriedTension[0], 1700, 0.1f);
    EXPECT_NEAR(R(1, 1, 1, 5).CarriedTension[1], 0, 0.01f);
}

// A flagged wall end without a column never reads a column record: it takes the automatic B.
TEST_F(ColumnEndTension, WallEndWithoutAColumnTakesTheAutomaticB) {
    Storeys(1);
    Post(1, 1, 1).ExternalCorner = 2;
    Wall(1, 1, 1, 3, 1, 2.5f, 2.5f);
    ComputeAll();
    const auto& bare = R(1, 1, 1, 3);
    EXPECT_EQ(bare.ColumnIndex, -1);
    EXPECT_EQ(bare.NValueFlag, -1);
    EXPECT_EQ(bare.CoefficientB, 50);
    EXPECT_FLOAT_EQ(bare.NValue[1], 0.65f);
}

class NValueHardware : public NValueFixture {
  protected:
    void SetUp() override {
        NValueFixture::SetUp();
        auto& g = core::general();
        g.ShowHardwareInUpliftTable = 1;
        g.ShowHardwareOnPlan = 0;
        g.MatchStackedColumnHardware = 0;
        auto& kinds = g.TieDownHardwareKinds;
        for (std::size_t k = 1; k < kinds.size(); ++k) kinds[k] = {};
        kinds[1] = {3400, "HD-A", 1};
        kinds[2] = {5100, "HD-B", 1};
        core::SortHardwareTables();
    }
};

// The uplift of a column end is the larger total of its two records, the Y grid line's on a
// tie; a table Tn gets 0.1 N of slack so that a kind of exactly that tension covers it.
TEST_F(NValueHardware, UpliftPerColumnEnd) {
    Storeys(1);
    Prepare();
    struct Case {
        const char* what;
        float xLine;  // MaxTotalTension of the record on the X grid line (direction 0)
        float yLine;  // and on the Y grid line (direction 1)
        float nXLine, nYLine;
        int16_t allHeights;
        float force;
    };
    const Case cases[] = {
        {"X grid line larger", 3400, 1000, 0.6f, 0, 0, -3399.9f},
        {"a tie takes the Y grid line's record", 3400, 3400, 6.0f, 0.6f, 0, -3399.9f},
        {"Y grid line larger", 1000, 3400, 0.6f, 6.0f, 0, -3400},
        {"above the table", 31800, 0, 6.0f, 0, 0, -31800},
        {"by formula", 5488, 0, 1.0f, 0, -1, -5488},
        {"no uplift", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        R(0, 2, 1, 3).MaxTotalTension = c.xLine;
        R(0, 2, 1, 3).MaxNValue = c.nXLine;
        R(1, 3, 1, 2).MaxTotalTension = c.yLine;
        R(1, 3, 1, 2).MaxNValue = c.nYLine;
        T().AllHeightsGiven = c.allHeights;
        calc::FillHardwareForces();
        for (int e = 0; e <= 1; ++e)
            for (int k = 0; k <= 1; ++k)
                EXPECT_FLOAT_EQ(calc::tieDown().HardwareForceTable(e, k, 1, 2, 3), c.force)
                    << c.what;
    }
}

TEST_F(NValueHardware, ChosenKindsAreReadIntoBothRecords) {
    Storeys(1);
    Post(1, 1, 1).ExternalCorner = 2;
    Post(1, 3, 1).ExternalCorner = 2;
    Post(1, 6, 1).Through = -1;
    Post(1, 6, 3).BaseHardware = -2;  // none
    Post(1, 1, 3).BaseHardware = 0;   // kind 0 fixed by the user
    Post(1, 5, 5);
    Wall(1, 1, 1, 3, 1, 2.5f, 2.5f);  // 3400 N at X1, exactly kind 0
    Wall(1, 1, 3, 6, 3, 3.0f, 3.0f);  // N = 0.9: 5100 N at X1/Y3 (kind 0 fixed) and at X6/Y3 (none)
    ComputeAll();
    calc::ChooseColumnEndHardware();
    struct Case {
        const char* what;
        int x, y;
        int16_t base;
        int16_t status;
        const char* name;
    };
    const Case cases[] = {
        {"exactly covered", 1, 1, 0, 0, "HD-A"},
        {"wall end, exactly covered", 3, 1, 0, 0, "HD-A"},
        {"nothing to tie down", 5, 5, 999, 0, ""},
        {"through column", 6, 1, -1, 0, "通し柱"},
        {"fixed kind too weak", 1, 3, 0, 1, "HD-A"},
        {"none with uplift", 6, 3, -3, 1, ""},
    };
    for (const Case& c : cases) {
        for (const calc::ColumnEndRecord* r : {&R(0, c.x, 1, c.y), &R(1, c.y, 1, c.x)}) {
            EXPECT_EQ(r->HardwareCode[1], c.base) << c.what;
            EXPECT_EQ(r->HardwareStatus[1], c.status) << c.what;
            EXPECT_EQ(r->HardwareName[1], c.name) << c.what;
            // Every code from -1 up lists the column end.
            EXPECT_EQ(r->ListFlag, c.base >= -1 ? -1 : r->NValueFlag) << c.what;
        }
    }
}

}  // namespace
