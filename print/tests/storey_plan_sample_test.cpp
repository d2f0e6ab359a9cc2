// The framing plans of the shipped two-storey house, one per member plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/beams/span_assembly.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/plan_check.h"
#include "calc/driver/storey_extents.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "print/tests/storey_plan_fixture.h"

namespace plantest {

namespace {

// Projects the point on the line and clamps the foot to the segment. For (0,0) to (10,0), the
// point (13,4) gives t = 1.3, clamped to 1, and the distance 5. A segment of no length counts as
// its start point.
double PlanSampleDistanceToSegment(double px, double py, double x0, double y0, double x1,
                                   double y1) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

class StoreyPlanSample : public StoreyPlanFixture {
  protected:
    // Replaces the hand-built plan with the sample file's model. The calculation state is cleared
    // before reading, and the extents and point map are prepared before the plan check that runs
    // on them.
    void SetUp() override {
        StoreyPlanFixture::SetUp();
        filetest::ResetModel();
        calc::driver() = calc::DriverState{};
        calc::ResetBeamDesign();
        calc::ResetPlanCheckState();
        // A fatal failure in SetUp keeps the test body from running on a model that was not read.
        ASSERT_EQ(
            datafile::ReadDataFile(std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt"),
            0);
        core::SortHardwareTables();
        calc::driver().WallLoadHeightMode = 3;
        calc::UpdateStoreyExtents();
        calc::ResetPointMap();
        core::ClearCalcMessages();
        calc::RunPlanCheckWithMap(-1);
        // Set again so that the drawings go to the printer whatever the reading and checking did
        // to these two.
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
    }
};

TEST_F(StoreyPlanSample, FramingPlanOfEveryMemberPlane) {
    const auto& plan = core::plan();
    const auto& design = calc::beamDesign();
    ASSERT_GT(plan.UsedGridExtent[0], 1);
    int planes = 0, beamsChecked = 0;
    for (int16_t level = 0; level <= 8; ++level) {
        if (plan.ColumnCount[level] == 0 && plan.BeamCount[level] == 0 &&
            design.DesignBeamCount[level] == 0)
            continue;
        SCOPED_TRACE("level " + std::to_string(level));
        ++planes;
        Draw(level, print::kPlanFraming);

        // One open circle of radius 40 on each column's node.
        const auto circles = Circles();
        // Fatal on a mismatch, because the loop below indexes the circles by column number and so
        // also expects them in table order.
        ASSERT_EQ(circles.size(), static_cast<size_t>(plan.ColumnCount[level]));
        for (int16_t e = 0; e < plan.ColumnCount[level]; ++e) {
            const auto& c = plan.ColumnTable[level][e];
            EXPECT_FLOAT_EQ(circles[e].r, 40);
            EXPECT_NEAR(circles[e].cx, print::GridNodePaperX(-1, c.X, c.Y), 0.5);
            EXPECT_NEAR(circles[e].cy, print::GridNodePaperY(-1, c.X, c.Y), 0.5);
            EXPECT_FALSE(circles[e].filled);
        }

        // Each design beam on a grid line and off the walls has an outline along it.
        const auto lines = Lines();
        for (int16_t e = 0; e < design.DesignBeamCount[level]; ++e) {
            const auto& d = design.DesignBeamTable[level][e];
            // Beams with a wall along them and diagonal beams are left out, as the expectation
            // does not cover them.
            if (d.WallAlongBeam == 1 || (d.StartX != d.EndX && d.StartY != d.EndY)) continue;
            const double x0 = print::GridNodePaperX(-1, d.StartX, d.StartY);
            const double y0 = print::GridNodePaperY(-1, d.StartX, d.StartY);
            const double x1 = print::GridNodePaperX(-1, d.EndX, d.EndY);
            const double y1 = print::GridNodePaperY(-1, d.EndX, d.EndY);
            // Both ends of a line must lie within 60 twips of the beam's axis, so a long line that
            // merely crosses the beam does not count, and the minimum length of 100 keeps out
            // short marks. The extra 0.01 absorbs float rounding.
            int near = 0;
            for (const auto& l : lines)
                if (PlanSampleDistanceToSegment(l.x1, l.y1, x0, y0, x1, y1) <= 60.01 &&
                    PlanSampleDistanceToSegment(l.x2, l.y2, x0, y0, x1, y1) <= 60.01 &&
                    std::hypot(l.x2 - l.x1, l.y2 - l.y1) > 100)
                    ++near;
            EXPECT_GE(near, 1) << "design beam " << e;
            ++beamsChecked;
        }

        // Nothing off the page.
        const float w = surface->PageWidthTwips(), h = surface->PageHeightTwips();
        for (const auto& l : lines)
            for (float v : {l.x1, l.x2}) EXPECT_TRUE(v >= 0 && v <= w) << v;
        for (const auto& l : lines)
            for (float v : {l.y1, l.y2}) EXPECT_TRUE(v >= 0 && v <= h) << v;
        // Only the point where a text starts is tested, not how far it extends to the right.
        for (const auto& t : Texts()) {
            EXPECT_TRUE(t.x >= 0 && t.x <= w) << t.text;
            EXPECT_TRUE(t.y >= 0 && t.y <= h) << t.text;
        }
    }
    // Levels without members are skipped and some beams passed over, so these minimums keep the
    // test from succeeding with next to nothing compared.
    EXPECT_GE(planes, 3);
    EXPECT_GT(beamsChecked, 10);
}

}  // namespace

}  // namespace plantest
