/*
 * Tests the eccentricity step of the horizontal calculation in two ways. The first test writes the
 * largest ratios straight into the shared state and checks the torsion modes derived from them.
 * The others place node loads and walls on a small grid, run the centre and ratio steps, and
 * compare the line items, centres and stiffness values with sums worked out in the test. Results
 * are read back from calc::horizontal(), which a later run overwrites, so a test comparing two
 * runs has to copy the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "calc/horizontal/eccentricity.h"
#include "calc/horizontal/tests/horizontal_fixture.h"
#include "calc/loads/load_takedown.h"

namespace {

using horizontaltest::HorizontalFixture;

// ---- Torsion-correction modes from the largest ratios ----

TEST(EccentricityFlags, ModesFollowTheLargestRatios) {
    // One row: the two switches and the ratios going in, then the mode expected for each axis and
    // the over-limit flag, where -1 means set. With the same ratios, a factorFloor of 1 gives mode
    // 2 and 0 gives mode 1.
    struct Case {
        int16_t checkOn;
        int16_t factorFloor;
        float rex, rey;
        int16_t axis0, axis1, overLimit;
    };
    const Case cases[] = {
        {-1, 1, 0.10f, 0.20f, 2, 0, -1},  // Rey over the limit: the walls resisting Y (axis 0)
        {-1, 0, 0.10f, 0.20f, 1, 0, -1},  // factors may fall below 1.0
        {-1, 1, 0.20f, 0.10f, 0, 2, -1},
        {-1, 1, 0.15f, 0.15f, 0, 0, 0},  // at the limit is not over it
        {0, 1, 0.30f, 0.30f, 0, 0, 0},   // check off
    };
    for (const Case& c : cases) {
        calc::ResetHorizontalState();
        core::general().Routes.TorsionCorrectionSwitch = c.checkOn;
        core::general().Routes.TorsionFactorFloor = c.factorFloor;
        auto& h = calc::horizontal();
        // The ratios act crosswise: the second value decides the mode of axis 0 and the first that
        // of axis 1. With 0.10 and 0.20 only axis 0 gets a mode.
        h.MaxEccentricityRatio = {c.rex, c.rey};
        // Starts from 5, a value no row expects, so the zeros checked below prove that the call
        // writes all four entries even when the check is off.
        h.TorsionCorrectionModes = {{{5, 5}, {5, 5}}};
        calc::FlagEccentricityOver015();
        EXPECT_EQ(h.TorsionCorrectionModes[0][1], c.axis0) << c.rex << " " << c.rey;
        EXPECT_EQ(h.TorsionCorrectionModes[1][1], c.axis1) << c.rex << " " << c.rey;
        EXPECT_EQ(h.TorsionCorrectionModes[0][0], 0);
        EXPECT_EQ(h.TorsionCorrectionModes[1][0], 0);
        EXPECT_EQ(h.EccentricityOverLimit, c.overLimit) << c.rex << " " << c.rey;
    }
}

// ---- Centres and ratios on a small building ----

class Eccentricity : public HorizontalFixture {
  protected:
    // (case, level, x, y) -> load, N.
    std::map<std::tuple<int, int, int, int>, float> loads_;
    // Case 0 decides whether a node counts as loaded and case 4 gives its weight, so a test has to
    // set both.
    void Load(int level, int x, int y, float case0, float case4) {
        loads_[{0, level, x, y}] = case0;
        loads_[{4, level, x, y}] = case4;
    }
    // A node that was never entered reads as 0 and so counts as unloaded. The lambda holds this
    // fixture's pointer and must not outlive it.
    calc::NodeLoadReader Reader() {
        return [this](int16_t c, int16_t level, int16_t x, int16_t y) {
            const auto it = loads_.find({c, level, x, y});
            return it == loads_.end() ? 0.0f : it->second;
        };
    }
    static void Wall(int storey, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float alpha) {
        AddBearingWall(storey, x1, y1, x2, y2).WallMultiplier = alpha;
    }
    // The ratios come last because they rest on both centres.
    void Compute() {
        calc::ComputeCentreOfGravityFrom(Reader());
        calc::ComputeCentreOfRigidity();
        calc::ComputeEccentricityRatios();
    }
    // Grid points are stored in 1/100000 m; the centres are in metres.
    static float X(int i, int j) { return core::plan().GridPoints(i, j).x / 100000.0f; }
    static float Y(int i, int j) { return core::plan().GridPoints(i, j).y / 100000.0f; }
};

TEST_F(Eccentricity, NodesOfOneLineAndCoordinateFormOneGravityItem) {
    Load(2, 3, 1, 10, 1000);
    Load(2, 3, 4, 10, 500);
    Load(2, 4, 2, 0.0001f, 9999);  // not a loaded node, whatever its weight
    calc::ComputeCentreOfGravityFrom(Reader());
    const auto& items = calc::horizontal().GravityLineItems;
    // Storey 2: axis 1 first (lines Y1 and Y4), then axis 0 (line X3 once).
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Axis, 1);
    EXPECT_EQ(items[0].Line, 1);
    EXPECT_EQ(items[1].Line, 4);
    EXPECT_EQ(items[2].Axis, 0);
    EXPECT_EQ(items[2].Line, 3);
    EXPECT_EQ(items[2].Weight, 1500.0f);
    EXPECT_FLOAT_EQ(items[2].Moment, 1500.0f * X(3, 1));
    EXPECT_FLOAT_EQ(calc::horizontal().CentreOfGravity[2][0], X(3, 1));
    EXPECT_FLOAT_EQ(calc::horizontal().CentreOfGravity[2][1],
                    (1000 * Y(3, 1) + 500 * Y(3, 4)) / 1500);
}

// Goes through the takedown's own table instead of the fixture's reader. The total of 4000 shows
// that the 50000 stayed out, and storey 2, which has no loads, keeps a centre of 0.
TEST_F(Eccentricity, CentreOfGravityReadsTheTakedownsNodeLoads) {
    auto& table = calc::takedown().NodeLoadTable;
    const int16_t g = core::plan().GridCapacity;
    table.Dimension(5, 8, g, g);
    // Case 0 marks the loaded nodes, case 4 weighs them.
    table(0, 1, 2, 2) = 5;
    table(4, 1, 2, 2) = 3000;
    table(0, 1, 5, 4) = 5;
    table(4, 1, 5, 4) = 1000;
    table(4, 1, 7, 7) = 50000;  // no case-0 load: not a loaded node
    calc::ComputeCentreOfGravity();
    const auto& h = calc::horizontal();
    EXPECT_FLOAT_EQ(h.CentreOfGravity[1][0], (3000 * X(2, 2) + 1000 * X(5, 4)) / 4000);
    EXPECT_FLOAT_EQ(h.CentreOfGravity[1][1], (3000 * Y(2, 2) + 1000 * Y(5, 4)) / 4000);
    EXPECT_EQ(h.GravityWeightTotals[1][0], 4000.0f);
    EXPECT_EQ(h.CentreOfGravity[2][0], 0.0f);
}

// Items are keyed by line and coordinate together: the nodes at Y1 and Y6 merge into 100 + 300 =
// 400 although Y4 lies between them, and the shifted node's 200 comes first for its smaller
// coordinate.
TEST_F(Eccentricity, BentLineSplitsIntoItemsInAscendingCoordinate) {
    // X line 3 bent: its node at Y4 lies 0.2 m further left than the others.
    core::plan().GridPoints(3, 4).x -= 20000;
    Load(1, 3, 1, 10, 100);
    Load(1, 3, 4, 10, 200);
    Load(1, 3, 6, 10, 300);
    calc::ComputeCentreOfGravityFrom(Reader());
    std::vector<calc::GravityLineItem> line3;
    for (const auto& it : calc::horizontal().GravityLineItems)
        if (it.Axis == 0 && it.Line == 3) line3.push_back(it);
    ASSERT_EQ(line3.size(), 2u);
    EXPECT_LT(line3[0].Coordinate, line3[1].Coordinate);
    EXPECT_EQ(line3[0].Weight, 200.0f);
    EXPECT_EQ(line3[1].Weight, 400.0f);
}

TEST_F(Eccentricity, WallsOfOneLineAndMidpointFormOneRigidityItem) {
    Wall(1, 2, 3, 5, 3, 2.0f);
    Wall(1, 2, 3, 5, 3, 1.5f);
    Wall(1, 3, 1, 4, 2, 9.0f);  // diagonal: never taken
    calc::ComputeCentreOfRigidity();
    const auto& items = calc::horizontal().RigidityLineItems;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Axis, 1);
    EXPECT_EQ(items[0].Line, 3);
    EXPECT_EQ(items[0].Coordinate, core::plan().GridPoints(2, 3).y);
    const float length = X(5, 3) - X(2, 3);
    // Multipliers on the same stretch add up before the length is applied: 2.0 + 1.5 = 3.5.
    EXPECT_NEAR(items[0].WallStiffness, 3.5f * length, 1e-5);
    EXPECT_FLOAT_EQ(calc::horizontal().CentreOfRigidity[1][1], Y(2, 3));
}

// Walls exist here but their multiplier is 0, so there is no stiffness to divide by. The centre
// and radius stay 0 and the ratio becomes 1e30, which reads as far over the limit.
TEST_F(Eccentricity, StoreyWithoutWallStiffnessHasHugeRatios) {
    Wall(1, 1, 1, 1, 4, 0);
    Wall(1, 1, 1, 4, 1, 0);
    Load(1, 3, 3, 10, 100);
    Compute();
    const auto& h = calc::horizontal();
    EXPECT_EQ(h.RigidityTotals[1][0], 0.0f);
    EXPECT_EQ(h.CentreOfRigidity[1][0], 0.0f);
    EXPECT_EQ(h.TorsionalStiffness[1], 0.0f);
    EXPECT_EQ(h.ElasticRadius[1][0], 0.0f);
    EXPECT_EQ(h.EccentricityRatio[1][0], 1e30f);
    EXPECT_EQ(h.EccentricityRatio[1][1], 1e30f);
}

// Moving the whole plan by 1 m must move both centres by 1 m and leave distances, radii, ratios
// and torsional stiffness alone.
TEST_F(Eccentricity, ShiftingTheGridMovesOnlyTheCentres) {
    // Storey 1: an L of strong walls on the left and front, weak ones opposite.
    Wall(1, 1, 1, 5, 1, 2.0f);
    Wall(1, 1, 5, 3, 5, 1.0f);
    Wall(1, 1, 1, 1, 5, 2.5f);
    Wall(1, 5, 2, 5, 4, 1.0f);
    Wall(1, 3, 1, 3, 3, 3.0f);
    // Storey 2.
    Wall(2, 1, 1, 4, 1, 2.0f);
    Wall(2, 2, 4, 4, 4, 1.5f);
    Wall(2, 1, 1, 1, 4, 1.0f);
    Wall(2, 4, 1, 4, 4, 3.0f);
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y) {
            // Weights grow towards the far corner, from 1290 at (1,1) to 3250 at (5,5), which
            // pulls the centre of gravity away from the stiff walls at the left and front.
            Load(1, x, y, 10, 1000.0f + 250.0f * x + 40.0f * y * y);
            if (x <= 4 && y <= 4) Load(2, x, y, 10, 800.0f + 120.0f * x * y);
        }
    Compute();
    // A copy, not a reference, since the second run writes into the same state. That state is not
    // reset in between, so weights left over from the first run would hold the centres back from
    // the full 1 m.
    const calc::HorizontalState before = calc::horizontal();

    auto& plan = core::plan();
    for (int i = 0; i <= plan.GridCapacity; ++i)
        for (int j = 0; j <= plan.GridCapacity; ++j) {
            plan.GridPoints(i, j).x += 100000;
            plan.GridPoints(i, j).y += 100000;
        }
    Compute();
    const calc::HorizontalState& after = calc::horizontal();

    // The tiny lower bound on the divisor avoids dividing by zero when the first value is 0.
    auto relative = [](double a, double b) {
        return std::fabs(a - b) / std::max(std::fabs(a), 1e-30);
    };
    for (int s = 1; s <= 2; ++s) {
        for (std::size_t a = 0; a <= 1; ++a) {
            EXPECT_NEAR(after.CentreOfGravity[s][a], before.CentreOfGravity[s][a] + 1, 1e-4)
                << s << a;
            EXPECT_NEAR(after.CentreOfRigidity[s][a], before.CentreOfRigidity[s][a] + 1, 1e-4)
                << s << a;
            // A relative comparison means little near zero, so the test first requires an arm of
            // more than 1 cm.
            ASSERT_GT(std::fabs(before.EccentricDistance[s][a]), 0.01) << s << a;
            EXPECT_LT(relative(before.EccentricDistance[s][a], after.EccentricDistance[s][a]), 1e-4)
                << s << a;
            EXPECT_LT(relative(before.ElasticRadius[s][a], after.ElasticRadius[s][a]), 1e-4)
                << s << a;
            EXPECT_LT(relative(before.EccentricityRatio[s][a], after.EccentricityRatio[s][a]), 1e-4)
                << s << a;
        }
        EXPECT_LT(relative(before.TorsionalStiffness[s], after.TorsionalStiffness[s]), 1e-4) << s;
    }
    // The torsional stiffness by its definition: sum of alpha l (L - K)^2 over both axes.
    double j = 0;
    // The list holds the items of both storeys and both axes; each is measured from the centre on
    // its own axis, after conversion to metres.
    for (const auto& it : before.RigidityLineItems) {
        if (it.Storey != 1) continue;
        const double k = before.CentreOfRigidity[1][static_cast<std::size_t>(it.Axis)];
        j += it.WallStiffness * std::pow(it.Coordinate / 100000.0 - k, 2);
    }
    EXPECT_LT(relative(j, before.TorsionalStiffness[1]), 1e-4);
    // The indices cross on purpose: a force along X turns the storey through the arm measured in
    // Y.
    EXPECT_FLOAT_EQ(before.EccentricityRatio[1][0],
                    std::fabs(before.EccentricDistance[1][1]) / before.ElasticRadius[1][0]);
}

}  // namespace
