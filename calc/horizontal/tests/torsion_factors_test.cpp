#include <gtest/gtest.h>

#include <cmath>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/eccentricity.h"
#include "calc/horizontal/line_shears.h"
#include "calc/horizontal/tests/horizontal_fixture.h"
#include "calc/horizontal/torsion.h"
#include "calc/horizontal/torsion_factors.h"
#include "core/general_items.h"
#include "core/levels.h"

namespace {

using calc::StoreyDir4;
using horizontaltest::HorizontalFixture;

constexpr float kHeightSquared = 7.84f;  // walls of one height: D = Di x 2.8 m squared

class TorsionFactors : public HorizontalFixture {
  protected:
    void SetUp() override {
        HorizontalFixture::SetUp();
        auto& h = calc::horizontal();
        const int16_t g = core::plan().MaxGrid;
        h.LineStiffness.Dimension(4, 1, g, 1);
        h.LineRotStiffness.Dimension(4, 1, g, 1);
        auto& routes = core::general().Routes;
        routes.TorsionCorrectionSwitch = 1;
        routes.TorsionFactorFloor = 0;
    }
    // Walls of storey 1 on a line: family 0 (X grid lines) has wall direction 1.
    static void LineWalls(int family, int line, float di0, float di1, int storey = 1) {
        auto& h = calc::horizontal();
        const int dir = family ^ 1;
        h.LineStiffness(storey, dir, line, 0) = di0;
        h.LineStiffness(storey, dir, line, 1) = di1;
        h.LineRotStiffness(storey, dir, line, 0) = static_cast<double>(di0) * kHeightSquared;
        h.LineRotStiffness(storey, dir, line, 1) = static_cast<double>(di1) * kHeightSquared;
    }
    // A storey 1 eccentric for loading in Y: X lines 1 and 5 (0 and 3.64 m) with 2000 and 1000,
    // Y lines 1 and 5 with 1500 each, the centre of gravity at (1.82, 1.82).
    static void EccentricStorey() {
        LineWalls(0, 1, 2000, 2000);
        LineWalls(0, 5, 1000, 1000);
        LineWalls(1, 1, 1500, 1500);
        LineWalls(1, 5, 1500, 1500);
        calc::horizontal().CentreOfGravity[1] = {1.82f, 1.82f};
        auto& l = calc::loads();
        l.SeismicDesignShear[StoreyDir4(1, 1)] = 10000;
        l.SeismicDesignShear[StoreyDir4(1, 0)] = 8000;
        l.StoreyWindShear[StoreyDir4(1, 1)] = 6000;
        l.StoreyWindShear[StoreyDir4(1, 0)] = 5000;
    }
    static void Run() {
        calc::PrepareTorsionTables();
        calc::SetTorsionLoadCentres();
        calc::ComputeAllLineStiffness();
        calc::ComputeTorsionEccentricity();
        calc::ComputeTorsionFactors();
        calc::ComputeLineShears();
    }
    static float Alpha(int s, int a, int line, int c, int b) {
        return calc::horizontal().TorsionCorrectionFactor(s, a, line, c, b);
    }
    static float LineShareSum(int s, int f, int c, int b) {
        float sum = 0;
        for (int k = 1; k <= core::plan().UsedGridExtent[static_cast<std::size_t>(f ^ 1)]; ++k)
            sum += calc::horizontal().LineShearForces(s, f, k, c, b);
        return sum;
    }
};

// The eccentric storey by hand: centre of rigidity 1.2133 m, e = 0.6067 m, J = 147158.9 N m/rad
// (x 1000 / 1000), re = 2.5014 m, Re = 0.2425; alpha = 1 - SumD e (1.2133 - x) / J.
TEST_F(TorsionFactors, EccentricStoreyByHand) {
    EccentricStorey();
    Run();
    const auto& h = calc::horizontal();
    for (int b = 0; b <= 1; ++b) {
        SCOPED_TRACE(b);
        const auto at = static_cast<std::size_t>(calc::TorsionStoreyIndex(1, 0, 1, b));
        EXPECT_NEAR(
            h.TorsionRigidityCentre[static_cast<std::size_t>(calc::TorsionSumIndex(1, 0, 0, 1, b))],
            1.213333f, 1e-5);
        EXPECT_NEAR(h.TorsionStiffnessJ[at], 147158.89f, 0.5f);
        EXPECT_NEAR(h.TorsionElasticRadius[at], 2.501351f, 1e-5);
        EXPECT_NEAR(h.TorsionEccentricityRatio[at], 0.2425356f, 1e-6);
        // "［令第４６条２項］": the far-side line keeps its factor below 1.0.
        EXPECT_NEAR(Alpha(1, 0, 1, 1, b), 0.8823529f, 1e-5);
        EXPECT_NEAR(Alpha(1, 0, 5, 1, b), 1.2352941f, 1e-5);
        // Loading in X is symmetric: no correction.
        EXPECT_EQ(Alpha(1, 1, 1, 1, b), 1.0f);
    }
    EXPECT_NEAR(h.MaxEccentricityRatio[1], 0.2425356f, 1e-6);
    EXPECT_EQ(h.MaxEccentricityRatio[0], 0.0f);
}

// The wind case never corrects; its shares are the storey wind shear by stiffness alone. The
// earthquake shares still add up to the storey shear with factors below 1.0, because the
// factors balance about the centre of rigidity when the walls have one height.
TEST_F(TorsionFactors, LineSharesAddUpToTheStoreyShears) {
    EccentricStorey();
    Run();
    const auto& h = calc::horizontal();
    const auto& l = calc::loads();
    for (int b = 0; b <= 1; ++b) {
        for (int a = 0; a <= 1; ++a)
            for (int line = 0; line <= 12; ++line)
                EXPECT_EQ(Alpha(1, a, line, 0, b), 1.0f) << a << " " << line;
        EXPECT_NEAR(h.LineShearForces(1, 1, 1, 0, b), 4000, 1e-2);
        EXPECT_NEAR(h.LineShearForces(1, 1, 5, 0, b), 2000, 1e-2);
        for (int f = 0; f <= 1; ++f)
            for (int c = 0; c <= 1; ++c) {
                const float storey = c == 0 ? l.StoreyWindShear[StoreyDir4(1, f)]
                                            : l.SeismicDesignShear[StoreyDir4(1, f)];
                EXPECT_NEAR(LineShareSum(1, f, c, b), storey, 1e-5 * storey) << f << c << b;
                EXPECT_EQ(h.StoreyLineShearTotals[static_cast<std::size_t>(
                              calc::TorsionStoreyIndex(1, f, c, b))],
                          LineShareSum(1, f, c, b));
            }
    }
    // Q / Pa against the line's strength of that sense.
    calc::driver().LineAllowableStrengths(1, 1, 5, 1) = 4000;
    calc::ComputeLineShears();
    EXPECT_NEAR(h.LineCheckRatio(1, 1, 5, 1, 1), 10000 * 1.2352941f / 3 / 4000, 1e-5);
    EXPECT_FLOAT_EQ(h.LineCheckRatio(1, 1, 5, 1, 0), 1e30f);  // no strength: SafeDivide
}

// The factor by ratio and torsion option: at Re exactly 0.15 none; above it the far side keeps
// its factor below 1.0 unless the option keeps every factor at 1.0 or more.
TEST_F(TorsionFactors, RatioLimitAndTorsionOption) {
    EccentricStorey();
    Run();
    struct Case {
        float ratio;
        int16_t floor;
        float far, near;
    };
    const Case cases[] = {
        {0.15f, 0, 1.0f, 1.0f},
        {0.1501f, 0, 0.8823529f, 1.2352941f},
        {0.1501f, 1, 1.0f, 1.2352941f},
    };
    auto& h = calc::horizontal();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " floor " << c.floor);
        core::general().Routes.TorsionFactorFloor = c.floor;
        calc::FlagEccentricityOver015();
        for (int b = 0; b <= 1; ++b)
            h.TorsionEccentricityRatio[static_cast<std::size_t>(
                calc::TorsionStoreyIndex(1, 0, 1, b))] = c.ratio;
        calc::ComputeTorsionFactors();
        EXPECT_NEAR(Alpha(1, 0, 1, 1, 0), c.far, 1e-5);
        EXPECT_NEAR(Alpha(1, 0, 5, 1, 1), c.near, 1e-5);
    }
}

// A penthouse without its own eccentricity keeps every factor at 1.0, but its ratio still
// counts for the largest ratio of the building.
TEST_F(TorsionFactors, PenthouseWithoutEccentricity) {
    SetStoreys(1, 1, 1);
    ASSERT_EQ(core::plan().TopStorey, 2);
    LineWalls(0, 1, 2000, 2000, 2);
    LineWalls(0, 5, 1000, 1000, 2);
    LineWalls(1, 1, 1500, 1500, 2);
    LineWalls(1, 5, 1500, 1500, 2);
    calc::horizontal().CentreOfGravity[2] = {1.82f, 1.82f};
    for (int16_t flat : {0, 1}) {
        core::general().PenthouseNoEccentricity = flat;
        Run();
        EXPECT_NEAR(calc::horizontal().MaxEccentricityRatio[1], 0.2425356f, 1e-6);
        EXPECT_NEAR(Alpha(2, 0, 1, 1, 0), flat != 0 ? 1.0f : 0.8823529f, 1e-5) << flat;
    }
}

// The crossing walls' centre that keeps moving: each pass puts the reference at the last
// centre and the lines at or beyond it take the other sense; after the fifth pass its results
// stand. Stiffness only in sense 1 (4, 1, 1, 1 on Y lines 1..4 at 0, 0.91, 1.82, 2.73 m) and the
// first reference at 3.0 m give the centres 0, 0.78, 1.82, 2.275, 2.73.
TEST_F(TorsionFactors, CrossingCentreStopsAfterFivePasses) {
    calc::driver().UsedGridExtentMax = 4;
    const float d1[] = {4, 1, 1, 1};
    for (int j = 1; j <= 4; ++j) LineWalls(1, j, 0, d1[j - 1]);
    calc::PrepareTorsionTables();
    auto& h = calc::horizontal();
    h.TorsionLoadCentre[static_cast<std::size_t>(calc::TorsionCentreIndex(1, 1, 1))] = 3.0f;
    EXPECT_EQ(calc::ComputeTorsionLineStiffness(1, 0, 1, 1, 0), 5);
    const auto at = static_cast<std::size_t>(calc::TorsionSumIndex(1, 0, 1, 1, 0));
    EXPECT_NEAR(h.TorsionRigidityCentre[at], 2.73f, 1e-5);
    // The fifth pass used the reference 2.275: only line 4 lies beyond it.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(h.TorsionLineSense(1, 0, 1, j, 1, 0), 0) << j;
    EXPECT_EQ(h.TorsionLineSense(1, 0, 1, 4, 1, 0), 1);
    EXPECT_FLOAT_EQ(h.TorsionSumD[at], 1 * kHeightSquared);

    // Stiffness alike in both senses: the second pass finds the same centre and stops.
    for (int j = 1; j <= 4; ++j) LineWalls(1, j, d1[j - 1], d1[j - 1]);
    EXPECT_EQ(calc::ComputeTorsionLineStiffness(1, 0, 1, 1, 0), 2);
    EXPECT_NEAR(h.TorsionRigidityCentre[at], (0.91f + 1.82f + 2.73f) / 7, 1e-5);
    // A line exactly at the reference takes the flipped sense (the only stiffness here), so the
    // centre lands on the reference and the first pass settles.
    LineWalls(1, 2, 0, 5);
    h.TorsionLoadCentre[static_cast<std::size_t>(calc::TorsionCentreIndex(1, 1, 1))] =
        core::GridPosition(1, 2);
    LineWalls(1, 1, 0, 0);
    LineWalls(1, 3, 0, 0);
    LineWalls(1, 4, 0, 0);
    EXPECT_EQ(calc::ComputeTorsionLineStiffness(1, 0, 1, 1, 0), 1);
    EXPECT_EQ(h.TorsionLineSense(1, 0, 1, 2, 1, 0), 1);
    EXPECT_NEAR(h.TorsionRigidityCentre[at], core::GridPosition(1, 2), 1e-6);
}

}  // namespace
