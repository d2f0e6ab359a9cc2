#include <gtest/gtest.h>

#include "calc/driver/loads_state.h"
#include "calc/horizontal/line_wind.h"
#include "calc/horizontal/tests/line_forces_fixture.h"
#include "core/general_items.h"

namespace {

using horizontaltest::LineForcesFixture;

class LineWind : public LineForcesFixture {
  protected:
    // One storey walled on X lines 1 and 5 and Y lines 1 and 5 (3.64 m square), with a roof
    // section along x of four pieces: in front of X line 1, two over the bay of X line 1 and
    // one beyond X line 5.
    void SetUp() override {
        LineForcesFixture::SetUp();
        SetStoreys(1);
        AddBearingWall(1, 1, 1, 1, 5);
        AddBearingWall(1, 5, 1, 5, 5);
        AddBearingWall(1, 1, 1, 5, 1);
        AddBearingWall(1, 1, 5, 5, 5);
        horizontaltest::BuildLineTables();
        calc::PrepareTorsionTables();
        auto& h = calc::horizontal();
        h.RoofProfilePositions[0] = {-1000, -455, 1820, 3640, 4500};
        h.RoofProfileHeights[0] = {0, 300, 1000, 400, 0};
        h.RoofProfileCount[0] = 5;
        auto& l = calc::loads();
        l.VelocityPressure = 1000;
        for (int d = 0; d <= 1; ++d) {
            l.WindForceCoefficients[1 + 6 * d] = 1.2f;
            l.WindForceCoefficients[2 + 6 * d] = 0.9f;
            SetSideArea(0, 1, 0, d, 5);
            SetSideArea(0, 1, 1, d, 4);
        }
    }
    static float RoofArea(int line, int side) {
        return calc::horizontal().LineWindAreas(2, 0, line, 1, 1, side);
    }
};

// The roof pieces (areas 0.08175, 1.47875, 1.274, 0.172 m2, total 3.0065) scaled to a roof side
// area of 6.013 (factor 2): the piece in front of the first wall line ends on it as side 0,
// those over its bay as side 1, the one beyond the last wall line on that line as side 0.
TEST_F(LineWind, RoofPiecesGoToTheirWallLines) {
    SetSideArea(0, 2, 1, 1, 6.013f);
    calc::ComputeWindAreas();
    calc::ComputeLineWindPressures();
    EXPECT_NEAR(RoofArea(1, 0), 2 * 0.08175, 1e-5);
    EXPECT_NEAR(RoofArea(1, 1), 2 * (1.47875 + 1.274), 1e-5);
    EXPECT_NEAR(RoofArea(5, 0), 2 * 0.172, 1e-5);
    EXPECT_EQ(RoofArea(5, 1), 0);
    const auto& h = calc::horizontal();
    EXPECT_FLOAT_EQ(h.LineWindForces(2, 0, 1, 1, 1, 1), RoofArea(1, 1) * 1000 * 0.9f);
    // The storey's line force: its upper wall halves and the roof; no lower halves below it.
    for (int line = 0; line <= 12; ++line)
        for (int side = 0; side <= 1; ++side) {
            EXPECT_EQ(h.LineWindAreas(1, 0, line, 1, 0, side), 0);
            const double expected = static_cast<double>(h.LineWindForces(1, 0, line, 0, 0, side) +
                                                        h.LineWindForces(2, 0, line, 1, 0, side)) +
                                    (h.LineWindForces(1, 0, line, 0, 1, side) +
                                     h.LineWindForces(2, 0, line, 1, 1, side));
            EXPECT_NEAR(h.GridLineTotals(1, 0, line, side, 0), expected, 1e-6 * (1 + expected))
                << line << side;
        }
    // The upper halves of the walls: the spans 1..4 across X lines 1..5 hold the face, scaled
    // to the side area 5 of the Y direction; two equal halves per span.
    double upper = 0;
    for (int line = 0; line <= 12; ++line)
        upper += h.LineWindAreas(1, 0, line, 0, 0, 0) + h.LineWindAreas(1, 0, line, 0, 0, 1);
    EXPECT_NEAR(upper, 5, 1e-5);
}

// A roof side area of 0 gives no roof force at all; a family without walled spans in the
// storey gets no wall force whatever side area was entered.
TEST_F(LineWind, NoRoofAreaAndNoWalledSpans) {
    SetSideArea(0, 2, 1, 1, 0);
    calc::horizontal().WallSpanFlags.Fill(0);
    calc::ComputeWindAreas();
    calc::ComputeLineWindPressures();
    const auto& h = calc::horizontal();
    for (int line = 0; line <= 12; ++line)
        for (int side = 0; side <= 1; ++side)
            EXPECT_EQ(h.GridLineTotals(1, 0, line, side, 0), 0) << line;
}

}  // namespace
