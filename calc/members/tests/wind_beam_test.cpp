/*
 * Runs calc::DesignWindBeam on one beam at a time and compares the block it fills with spans,
 * moments, shears, stress ratios and deflections worked by hand. The fixture writes the inputs
 * into the shared plan, general, driver and loads state, and a test then changes some of them and
 * designs again. The result block lives for the whole test, so a later call starts from what the
 * earlier one left in it. Besides the plain case, the tests cover a bent grid line, signs,
 * reduction factors, missing or negative strengths and beams that get no examination.
 */
#include "calc/members/wind_beam.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/tests/loads_fixture.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

namespace {

// A wind-resisting beam 120 x 240 mm along X on level 1 from grid 1 to 4 of a 1 m grid, loaded
// over 200 cm of wall at q = 1000 N/m2 with c = 1.0; Fb 2800, Fs 240, E 1e6 N/cm2 and no
// width-direction values.
class WindBeam : public loadstest::LoadsFixture {
  protected:
    void SetUp() override {
        LoadsFixture::SetUp();
        SetSpacing(100000);
        core::plan().LevelUsed[1] = -1;
        auto& g = core::general();
        g.TimberStrengthTable[3].Strengths = {2000, 0, 2800, 240, 600, 1000000, 0, 0, 0};
        // Entry 4 of both tables is the one that comes back as DeflectionLimit 2.0 and
        // DeflectionRatio 150.
        g.DeflectionLimits[4] = 2.0f;
        g.DeflectionRatios[4] = 150;
        // An allowable stress is the strength / 3 times a factor, so a factor of 2.0 gives 2800 /
        // 3 x 2 = 1866.7 N/cm2 in case 1.
        calc::driver().CaseStressFactors = {1.0f, 1.1f, 1.0f, 2.0f, 1.0f, 1.1f, 0.8f, 2.0f};
        calc::loads().VelocityPressure = 1000;
        Span(1, 1, 4, 1);
    }
    // The beam record and its one span record, entry 0 of level 1.
    static core::BeamRecord& Span(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        auto& plan = core::plan();
        // Back to 0, so that a second call in the same test refills entry 0, which Beam() and the
        // design calls use, instead of appending entry 1.
        plan.BeamCount[1] = 0;
        auto& b = AddBeam(1, x1, y1, x2, y2, core::beam_kind::kGeneral);
        b.WindBeam = -1;
        b.WindHeight = 200;
        b.WindForceCoefficient = 1.0f;
        auto& d = calc::beamDesign();
        d.BeamSpanCount[1] = 1;
        d.BeamSpanTable[1].Redimension(0);
        // The leading 3 matches the strength row filled in SetUp, the row that the strength tests
        // change.
        d.BeamSpanTable[1][0] = calc::BeamSpanRecord{3, 120, 240, 0, calc::span_source::kBeam};
        return b;
    }
    static core::BeamRecord& Beam() { return core::plan().BeamTable[1][0]; }
    const calc::WindBeamBlock& Block() const { return block_; }
    calc::WindBeamBlock block_;
};

// Wind bends the beam across its width, index 1: modulus 24 x 12 x 12 / 6 = 576 cm3, inertia 24 x
// 12 x 12 x 12 / 12 = 3456 cm4. With 20 N/cm over 300 cm, Ms = 20 x 300 x 300 / 8 = 225000 N cm
// and the shear is 20 x 300 / 2 = 3000 N.
TEST_F(WindBeam, ShortTermValuesByHand) {
    calc::DesignWindBeam(block_, 1, 0);
    const auto& w = Block();
    EXPECT_EQ(w.Direction, 0);
    EXPECT_EQ(w.LineIndex, 1);
    EXPECT_FLOAT_EQ(w.Span, 300);
    EXPECT_FLOAT_EQ(w.WindLoad, 20);  // 1000 x 1.0 x 200 / 10000 N/cm
    EXPECT_FLOAT_EQ(w.Ms, 225000);
    EXPECT_FLOAT_EQ(w.Mmax, 0);
    EXPECT_FLOAT_EQ(w.Shear, 3000);
    // No width-direction strength: the strong-axis values serve, and E for the width.
    EXPECT_FLOAT_EQ(w.AllowableBending[1][1], 2800.0f / 3 * 2);
    EXPECT_FLOAT_EQ(w.AllowableShear[1][1], 240.0f / 3 * 2);
    EXPECT_FLOAT_EQ(w.Young[1], 1000000);
    EXPECT_NEAR(w.BendingRatios[1], 225000 / (2800.0 / 3 * 2 * 576), 1e-5);
    EXPECT_NEAR(w.ShearRatios[1], 1.5 * 3000 / (160.0 * 288), 1e-5);
    // 8.1e11 / 1.327e12 gives about 0.61 cm, hence a span ratio of about 491.5.
    EXPECT_NEAR(w.Deflections[1], 5.0 * 20 * 300.0 * 300 * 300 * 300 / (384.0 * 1e6 * 3456), 1e-5);
    EXPECT_NEAR(w.SpanDeflectionRatios[1], 300 / w.Deflections[1], 1e-2);
    EXPECT_FLOAT_EQ(w.DeflectionLimit, 2.0f);
    EXPECT_FLOAT_EQ(w.DeflectionRatio, 150);
    // The cases differ in their allowable stresses only.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.Deflections[i], w.Deflections[1]);
    EXPECT_GT(w.BendingRatios[0], w.BendingRatios[1]);
}

TEST_F(WindBeam, SpanOfZeroIsThePlanDistanceAcrossABend) {
    auto& plan = core::plan();
    plan.GridBends[0] = core::GridBendRecord{2, 5, 4, 5, -100000};  // Y line 5 bent from X 2 to 4
    plan.GridBendCount = 1;
    SetSpacing(100000);
    Span(2, 5, 4, 5);
    const float distance = core::GridPointDistance(2, 5, 4, 5) * 100;
    // Two straight 1 m bays measure 200 cm. Without a real difference the next check could not
    // tell the plan distance from a count of bays.
    ASSERT_GT(std::fabs(distance - 200), 1.0f);  // the bend lengthens the beam
    calc::DesignWindBeam(block_, 1, 0);
    EXPECT_FLOAT_EQ(Block().Span, distance);
    // A span given on the beam wins over the plan distance.
    Beam().WindSpan = 250;
    calc::DesignWindBeam(block_, 1, 0);
    EXPECT_FLOAT_EQ(Block().Span, 250);
}

TEST_F(WindBeam, NegativeInputsActAsTheirMagnitudes) {
    Beam().WindVerticalLoad = 5;
    calc::DesignWindBeam(block_, 1, 0);
    // A copy, because the next design call overwrites the block.
    const calc::WindBeamBlock positive = Block();
    EXPECT_FLOAT_EQ(positive.Mmax, 5 * 300.0f * 300 / 8);
    Beam().WindVerticalLoad = -5;
    Beam().WindForceCoefficient = -1;
    calc::DesignWindBeam(block_, 1, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Block().BendingRatios[i], positive.BendingRatios[i]);
        EXPECT_FLOAT_EQ(Block().ShearRatios[i], positive.ShearRatios[i]);
        EXPECT_FLOAT_EQ(Block().Deflections[i], positive.Deflections[i]);
    }
}

TEST_F(WindBeam, ReductionsLeaveTheGrossValues) {
    auto& d = calc::driver();
    d.ZReductionFactor = 0.8f;
    d.IReductionFactor = 0.7f;
    d.AReductionFactor = 0.6f;
    // The width modulus drops from 576 to 460.8 and the area from 288 to 172.8, while the gross
    // fields must keep the unreduced figures.
    calc::DesignWindBeam(block_, 1, 0);
    const auto& w = Block();
    EXPECT_FLOAT_EQ(w.GrossArea, 288);
    EXPECT_FLOAT_EQ(w.GrossModulus[0], 12 * 24 * 24 / 6.0f);
    EXPECT_FLOAT_EQ(w.GrossModulus[1], 576);
    EXPECT_FLOAT_EQ(w.GrossInertia[1], 3456);
    EXPECT_FLOAT_EQ(w.Area, 0.6f * 288);
    EXPECT_FLOAT_EQ(w.Modulus[1], 0.8f * 576);
    EXPECT_FLOAT_EQ(w.Inertia[0], 0.7f * 12 * 24 * 24 * 24 / 12.0f);
}

TEST_F(WindBeam, WidthDirectionStrengthsAreUsedWhenGiven) {
    core::general().TimberStrengthTable[3].Strengths[6] = 1500;
    core::general().TimberStrengthTable[3].Strengths[7] = 90;
    core::general().TimberStrengthTable[3].Strengths[8] = 500000;
    calc::DesignWindBeam(block_, 1, 0);
    EXPECT_FLOAT_EQ(Block().AllowableBending[1][1], 1500.0f / 3 * 2);
    EXPECT_FLOAT_EQ(Block().AllowableShear[1][1], 90.0f / 3 * 2);
    EXPECT_FLOAT_EQ(Block().YoungByCase[2][1], 500000);
}

// A strength below 0 is no capacity: the short-term wind bending and shear fail with 1e30
// instead of passing with a negative ratio, and an E below 0 deflects without bound.
TEST_F(WindBeam, AStrengthBelowZeroFailsItsCheck) {
    const struct {
        int column;
        bool bending, shear, deflection;
    } cases[] = {{2, true, false, false}, {3, false, true, false}, {5, false, false, true}};
    for (const auto& c : cases) {
        auto& f = core::general().TimberStrengthTable[3].Strengths;
        // Restored on each pass, so that just one strength is negative at a time.
        f = {2000, 0, 2800, 240, 600, 1000000, 0, 0, 0};
        f[static_cast<size_t>(c.column)] = -f[static_cast<size_t>(c.column)];
        calc::DesignWindBeam(block_, 1, 0);
        // Comparing two booleans checks both ways: the affected result must be 1e30 and the others
        // must not.
        EXPECT_EQ(Block().BendingRatios[1] == 1e30f, c.bending) << c.column;
        EXPECT_EQ(Block().ShearRatios[1] == 1e30f, c.shear) << c.column;
        EXPECT_EQ(Block().Deflections[1] == 1e30f, c.deflection) << c.column;
        EXPECT_GT(Block().BendingRatios[1], 0) << c.column;
        EXPECT_GT(Block().ShearRatios[1], 0) << c.column;
    }
}

TEST_F(WindBeam, BeamsThatAreNotExamined) {
    // A normal design comes first, so the block holds a known width for the oblique beam to leave
    // alone.
    calc::DesignWindBeam(block_, 1, 0);
    const float width = Block().Width;
    {
        SCOPED_TRACE("oblique");
        Span(1, 1, 4, 3);
        Beam().WindVerticalLoad = 7;
        calc::DesignWindBeam(block_, 1, 0);
        // Direction 2 marks a beam that is not examined. Its load and end node are still taken
        // over, its section is not.
        EXPECT_EQ(Block().Direction, 2);
        EXPECT_FLOAT_EQ(Block().VerticalLoad, 7);
        EXPECT_EQ(Block().EndY, 3);
        EXPECT_FLOAT_EQ(Block().Width, width);  // the previous beam's
    }
    {
        SCOPED_TRACE("not marked");
        Span(1, 1, 1, 4);
        Beam().WindBeam = 0;
        calc::DesignWindBeam(block_, 1, 0);
        EXPECT_EQ(Block().Direction, 2);
        EXPECT_FLOAT_EQ(Block().VerticalLoad, 0);
    }
    {
        SCOPED_TRACE("zero span");
        Span(2, 2, 2, 2);
        Beam().WindSpan = 0;
        calc::DesignWindBeam(block_, 1, 0);
        EXPECT_FLOAT_EQ(Block().Span, 0);
        EXPECT_FLOAT_EQ(Block().Deflections[1], 0);
        // The ratio is expected as 0 here, not as the undefined 0 / 0.
        EXPECT_FLOAT_EQ(Block().SpanDeflectionRatios[1], 0);
    }
}

}  // namespace
