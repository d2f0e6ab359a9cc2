/*
 * Checks the wind part of the load calculation, from velocity pressure through height factors and
 * roof coefficients to storey forces and shears. The tests write inputs into core::general() and
 * loads(), call one calculation step or ComputeWindForces, and read the results back from loads().
 * All of that state is global, so each test builds on the baseline that SetUp writes again.
 * Expected values are recomputed from the formula in the test or given as areas times coefficients
 * times the pressure.
 */
#include "calc/driver/wind_forces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/numbers.h"

namespace {

using calc::loads;
using calc::StoreyDir4;

class Wind : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        auto& g = core::general();
        // Category 3 with a mean height of (6 + 8) / 2 = 7 m is the baseline; a test that needs
        // another height or category overwrites these fields before it calculates.
        g.TerrainRoughness = 3;
        g.BaseWindSpeed = 34;
        g.WindGrade = 1;
        g.EaveHeight = 6;
        g.MaxHeight = 8;  // H = 7 m
        loads().BuildingHeight = 7;
    }
};

TEST_F(Wind, VelocityPressureOfCategoryThree) {
    const float q = calc::ComputeVelocityPressure();
    const auto& l = loads();
    EXPECT_EQ(l.GustFactor, 2.5f);
    EXPECT_EQ(l.WindHeightUsed, 7.0f);
    // Er is about 0.739 here, so the pressure is 0.6 × 0.5466 × 2.5 × 1156, about 948. Wind grade
    // 2 then multiplies the whole pressure by 1.2 and leaves the rest of the formula alone.
    const double er = 1.7 * std::pow(7.0 / 450.0, 0.2);
    EXPECT_NEAR(l.WindEr, er, 1e-6);
    EXPECT_NEAR(q, 0.6 * er * er * 2.5 * 34 * 34, 1e-2);
    core::general().WindGrade = 2;
    EXPECT_NEAR(calc::ComputeVelocityPressure(), 0.6 * er * er * 2.5 * 34 * 34 * 1.2, 1e-2);
}

TEST_F(Wind, GustFactorBetweenTenAndFortyMetres) {
    auto& g = core::general();
    g.TerrainRoughness = 1;
    g.EaveHeight = 20;
    g.MaxHeight = 30;  // 25 m
    calc::ComputeVelocityPressure();
    // 25 m is halfway between 10 and 40 m, so with linear interpolation 1.9 is the mean of the two
    // end values.
    EXPECT_NEAR(loads().GustFactor, 1.9, 1e-6);
    g.TerrainRoughness = 4;
    g.EaveHeight = g.MaxHeight = 6;  // below Zb = 10: Z is Zb
    calc::ComputeVelocityPressure();
    EXPECT_EQ(loads().WindHeightUsed, 10.0f);
}

TEST_F(Wind, HeightFactorIsOneWhenTheBuildingIsNotAboveZb) {
    auto& d = calc::driver();
    d.StoreyMidHeights[1] = 1.5f;
    d.StoreyMidHeights[2] = 4.5f;
    d.StoreyMidHeights[3] = 6.5f;
    calc::ComputeVelocityPressure();
    // The height is replaced after the pressure call, so only the height factors see it. 4.5 is
    // below the Zb of 5 for category 3, which gives 1 for each part whatever its own height.
    loads().BuildingHeight = 4.5f;
    calc::ComputeWindHeightFactors();
    for (int part = 1; part <= 3; ++part) EXPECT_EQ(loads().StoreyKz[part], 1.0f);
    loads().BuildingHeight = 12.0f;
    calc::ComputeWindHeightFactors();
    // Storey 1 has its middle at 1.5, below Zb, so 5 replaces it: (5/12)^0.4 is about 0.705. Part
    // 3 at 6.5 uses its own height and gets about 0.783.
    EXPECT_NEAR(loads().StoreyKz[1], std::pow(5.0 / 12.0, 0.4), 1e-6);  // below Zb: Zb
    EXPECT_NEAR(loads().StoreyKz[3], std::pow(6.5 / 12.0, 0.4), 1e-6);
}

TEST_F(Wind, RoofCoefficientsWithTheirFormulas) {
    auto& g = core::general();
    // A slope is the rise per 10 of run: atan(5/10) is 26.565 degrees. The interpolation gives 0.2
    // × 16.565 / 20 = 0.16565, and subtracting -0.5 makes 0.66565.
    g.RoofSlopes = {5, 0};
    loads().BuildingHeight = 4;  // Kz = 1
    calc::ComputeVelocityPressure();
    calc::ComputeWindHeightFactors();
    const std::string interpolation = "(0.2-0.0)/(30-10)×(26.565-10)";
    struct Case {
        int16_t shape, direction;
        float cf;
        std::string text;
    };
    const Case cases[] = {
        {1, 0, 0.665651f, interpolation + "-(-0.5)"},
        {1, 1, 1.2f, "0.8Ｋz-(-0.4)"},
        {0, 0, 1.2f, "0.8Ｋz-(-0.4)"},
        {2, 1, 0.5f, "(0.0-0.0)/(10-0)×(0.0-0)-(-0.5)"},
        {3, 0, 1.3f, "Max[{0.8Ｋz-(-0.5)} , {" + interpolation + "-(-0.4)}]"},
        {4, 1, 1.2f, "0.8Ｋz-(-0.4)"},
    };
    for (const Case& c : cases) {
        g.RoofShape = c.shape;
        const calc::WindCoefficient cf = calc::RoofWindCoefficient(0, c.direction);
        EXPECT_NEAR(cf.value, c.cf, 2e-6) << c.shape << "/" << c.direction;
        EXPECT_EQ(cf.text, c.text) << c.shape << "/" << c.direction;
    }
    g.RoofShape = 2;
    g.RoofSlopes = {8, 0};  // 38.66 degrees: between 30 and 45
    EXPECT_EQ(calc::RoofWindCoefficient(0, 0).text, "0.2+(0.4-0.2)/(45-30)×(38.66-30)-(-0.5)");
}

TEST_F(Wind, UserCoefficientsAndStoreyForces) {
    auto& g = core::general();
    g.RoofShape = 0;
    loads().BuildingHeight = 4;
    // An input this close to zero counts as not given, so the coefficient is calculated and its
    // formula text is kept; a given coefficient leaves the text empty.
    g.WindCoefficientInputs[1] = 0.00005f;  // storey 1 X: automatic
    g.WindCoefficientInputs[2] = 1.2f;      // storey 2 X: given
    g.WindCoefficientInputs[0] = 1.0f;      // roof X
    SetSideArea(0, 1, 0, 0, 10);            // storey 1 upper half
    SetSideArea(0, 2, 1, 0, 12);            // storey 2 lower half
    SetSideArea(0, 2, 0, 0, 8);             // storey 2 upper half
    SetSideArea(0, 3, 1, 0, 5);             // roof
    calc::ComputeWindForces(0);
    const auto& l = loads();
    const float q = l.VelocityPressure;
    EXPECT_EQ(l.WindForceCoefficients[1], 1.2f);
    EXPECT_EQ(l.WindForceCoefficientTexts[1], "0.8Ｋz-(-0.4)");
    EXPECT_EQ(l.WindForceCoefficients[2], 1.2f);
    EXPECT_EQ(l.WindForceCoefficientTexts[2], "");
    // A storey's force gathers the upper half of that storey and the lower half of the part above:
    // 5 × 1.0 + 8 × 1.2 = 14.6 times q for storey 2. The shear of storey 1 adds its own 26.4 to
    // that, 41.0 in all.
    EXPECT_NEAR(l.StoreyWindForce[StoreyDir4(2, 0)], q * (5 * 1.0 + 8 * 1.2), 0.05);
    EXPECT_NEAR(l.StoreyWindForce[StoreyDir4(1, 0)], q * (12 * 1.2 + 10 * 1.2), 0.05);
    EXPECT_NEAR(l.StoreyWindShear[StoreyDir4(1, 0)], q * (5 + 8 * 1.2 + 22 * 1.2), 0.1);
}

TEST_F(Wind, PenthouseForcesReachTheTopStoreys) {
    SetStoreys(2, 1, -1);
    auto& g = core::general();
    // With each coefficient in use set to 1, a force is simply the sum of its areas times q.
    g.WindCoefficientInputs = {1, 1, 1, 0, 1, 1, 1, 0};
    g.PenthouseWindCoefficientInputs = {1, 1, 1, 1};
    const auto penthouse = [&](int part, int half, float area) {
        g.PenthouseSideAreas[static_cast<std::size_t>(part + 2 * half)] = area;
    };
    penthouse(0, 0, 2);  // penthouse storey upper half
    penthouse(0, 1, 3);  // penthouse storey lower half
    penthouse(1, 0, 7);  // penthouse roof upper half: not used
    penthouse(1, 1, 4);  // penthouse roof lower half
    SetSideArea(0, 2, 0, 0, 8);
    SetSideArea(0, 3, 1, 0, 5);
    calc::ComputeWindForces(0);
    const auto& l = loads();
    const float q = l.VelocityPressure;
    // The penthouse counts as storey 3, which takes 2 + 4 = 6. Its lower half goes to storey 2
    // with the main roof and the upper half there, 3 + 5 + 8 = 16, so the shear below is 22.
    EXPECT_NEAR(l.StoreyWindForce[StoreyDir4(3, 0)], q * (2 + 4), 0.05);
    EXPECT_NEAR(l.StoreyWindForce[StoreyDir4(2, 0)], q * (3 + 5 + 8), 0.05);
    EXPECT_NEAR(l.StoreyWindShear[StoreyDir4(2, 0)], q * 22, 0.1);
}

TEST_F(Wind, TerrainCategoryOutsideTheTableIsAnInputError) {
    core::general().TerrainRoughness = 5;
    EXPECT_EQ(calc::CheckWindInputs(), 1);
    ASSERT_EQ(MessageLines().size(), 1u);
    EXPECT_EQ(MessageLines()[0], "    Error!    地表面粗度区分の値が不正です。");
    // Reached all the same, the pressure is 0 and nothing divides by zero.
    EXPECT_EQ(calc::ComputeVelocityPressure(), 0.0f);
    EXPECT_NO_THROW(core::CheckFloatState());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"致命的エラー F770"});
    core::general().TerrainRoughness = 4;
    EXPECT_EQ(calc::CheckWindInputs(), 0);
}

TEST_F(Wind, FourthStoreyHasACoefficientOfItsOwn) {
    SetStoreys(4);
    auto& g = core::general();
    // The inputs hold four slots per direction, so slot 4 is already the Y roof and storey 4 needs
    // a separate pair. The results hold six per direction, which puts the Y values at index + 6.
    g.WindCoefficientInputs[4] = 0.9f;  // roof, Y
    g.Storey4WindCoefficientInputs = {1.7f, 0};
    loads().BuildingHeight = 4;
    calc::ComputeWindForces(0);
    const auto& l = loads();
    EXPECT_EQ(l.WindForceCoefficients[4], 1.7f);
    EXPECT_EQ(l.WindForceCoefficients[5 + 6], 0.9f);
    EXPECT_EQ(l.WindForceCoefficients[4 + 6], 1.2f);  // automatic, not the roof's value
}

TEST_F(Wind, StoreyBelowTheTimberStoreysTakesTheAutomaticCoefficient) {
    SetStoreys(2, 2);
    auto& g = core::general();
    // The 3 entered for storey 1 must be ignored, as the timber storeys start at 2: the force is
    // 10 × 1.2 = 12 times q, not 30.
    g.WindCoefficientInputs = {1, 3, 1, 0, 1, 3, 1, 0};
    loads().BuildingHeight = 4;
    SetSideArea(0, 1, 0, 0, 10);
    calc::ComputeWindForces(0);
    const auto& l = loads();
    EXPECT_EQ(l.WindForceCoefficients[1], 1.2f);
    EXPECT_EQ(l.WindForceCoefficientTexts[1], "0.8Ｋz-(-0.4)");
    EXPECT_NEAR(l.WindPartForce[1], 10 * l.VelocityPressure * 1.2, 0.05);
}

}  // namespace
