/*
 * Checks how storey drifts and inverse drift angles are prepared, from three sources: the seismic
 * shear ratio, a given first-storey displacement, and line shears over line stiffnesses. Every
 * test writes its inputs into the shared global state, runs PrepareStoreyDrifts once and reads the
 * results back from loads(). The fixture supplies the stiffness factor and the beam-top heights
 * that the expected numbers rest on.
 */
#include "calc/driver/storey_drifts.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "calc/horizontal/torsion.h"
#include "core/numbers.h"

namespace {

using calc::DriftIndex;
using calc::loads;
using calc::StoreyDir4;

class DriftPrep : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        core::general().WallStiffnessFactor = 150;
        core::general().SeismicGrade = 1;
        calc::driver().BeamTopHeights[1] = 2.8f;
        calc::driver().BeamTopHeights[2] = 2.8f;
    }
};

TEST_F(DriftPrep, DriftAndInverseAngleFromTheShearRatio) {
    loads().SeismicShearRatio[StoreyDir4(1, 0)] = 0.5f;
    calc::PrepareStoreyDrifts();
    const auto& l = loads();
    EXPECT_EQ(l.DriftStoreyHeights[1], 2.8f);
    // Height times shear ratio over the stiffness factor: 2.8 x 0.5 / 150 = 0.009333, and 2.8 /
    // 0.009333 gives the 300 below.
    EXPECT_EQ(core::FormatSingleFixed(l.StoreyDrifts[DriftIndex(0, 1, 0, 0)], 6), "0.009333");
    EXPECT_EQ(l.InverseDriftAngles[DriftIndex(1, 1, 0, 0)], 300.0f);
    // No shear: no drift, and the angle's inverse is the largest number.
    EXPECT_EQ(l.StoreyDrifts[DriftIndex(0, 2, 1, 2)], 0.0f);
    EXPECT_EQ(l.InverseDriftAngles[DriftIndex(0, 2, 1, 2)], 1e30f);
}

TEST_F(DriftPrep, MixedStructureKeepsTheGivenFirstStoreyDrift) {
    SetStoreys(2, 2);
    auto& g = core::general();
    g.SeismicDisplacement = {0.004f, 0.006f};
    g.FirstStoreyHeight = 3.2f;
    calc::PrepareStoreyDrifts();
    const auto& l = loads();
    // The third index picks the displacement: 0 reads 0.004, 1 reads 0.006.
    EXPECT_EQ(l.StoreyDrifts[DriftIndex(1, 1, 0, 2)], 0.004f);
    EXPECT_EQ(l.StoreyDrifts[DriftIndex(0, 1, 1, 0)], 0.006f);
    EXPECT_EQ(l.DriftStoreyHeights[1], 3.2f);
}

TEST_F(DriftPrep, LineDriftsFromTheLineShearsAndStiffnesses) {
    AddBearingWall(1, 2, 1, 2, 3);
    calc::UpdateStoreyExtents();
    calc::DimensionHorizontalTables();
    auto& h = calc::horizontal();
    h.LineShearForces(1, 1, 2, 0, 1) = 3000;
    h.LineStiffnessDi(1, 0, 0, 2, 0, 1) = 1.0e6f;
    calc::PrepareStoreyDrifts();
    const auto& l = loads();
    // Shear over stiffness, 3000 / 1.0e6 = 0.003; the inverse angle is then 2.8 / 0.003, about
    // 933.3.
    EXPECT_EQ(l.LineDrifts(1, 1, 2, 0, 1), 0.003f);
    EXPECT_NEAR(l.LineInverseDriftAngles(1, 1, 1, 2, 0, 1), 2.8 / 0.003, 0.01);
}

}  // namespace
