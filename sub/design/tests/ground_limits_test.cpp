// The ground side's checks at their exact limits: a bar area equal to the required one and a
// shear ratio of 1.0 pass, a torsion ratio of 0.4 fails while an interaction of 1.0 passes, and
// the sill's minimum depth is rounded up to the millimetre only above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sub/design/ground_design.h"
#include "sub/design/report_driver.h"
#include "sub/design/tests/design_test_util.h"

namespace {

using LimitLines = std::vector<std::string>;

class SubGroundLimits : public designtest::DesignFixture {
  protected:
    void SetUp() override {
        DesignFixture::SetUp();
        ValidGeneralItems();
    }
    static bool Has(const LimitLines& lines, const std::string& text) {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SubGroundLimits, BarAreaEqualToTheRequiredOneAndShearRatioOfOnePass) {
    sub::GroundBeamState& s = sub::groundBeamState();
    s = {};
    s.Kind = 22;
    s.Name = "G1";
    s.TopBars = 313;  // 3-D13
    s.BottomBars = 313;
    s.TopArea = s.BottomArea = sub::RebarArea(3, 13);
    s.AtLong = s.TopArea;
    s.ShearRatioLong = 1.0f;
    const LimitLines lines = WriteToFile([] {
        sub::WriteGroundBeamReport();
        sub::OutputReportPage();
    });
    EXPECT_TRUE(Has(lines, "  ≦ 3.81 [")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, " ≦ 1.0 OK"));
    EXPECT_FALSE(Has(lines, "NG"));
}

TEST_F(SubGroundLimits, TorsionRatioOfExactlyTheLimitFailsAnInteractionOfOnePasses) {
    sub::StripFootingState& s = sub::stripFootingState();
    s = {};
    s.Kind = 16;
    s.Name = "E1";
    s.Width = 60;
    s.Interaction = 1.0f;
    s.TorsionRatio = 0.4f;
    const LimitLines lines = WriteToFile([] {
        sub::WriteStripFootingReport();
        sub::OutputReportPage();
    });
    EXPECT_TRUE(Has(lines, "(T/T0)~A2~B + (Q/Q0)~A2~B             = 1.00 ≦ 1.0 OK")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "T/M ≧ 0.4/(1+0)                           ~RNG !!!!!~S"));
    s.TorsionRatio = 0.39999998f;  // the float just below
    const LimitLines below = WriteToFile([] {
        sub::WriteStripFootingReport();
        sub::OutputReportPage();
    });
    EXPECT_TRUE(Has(below, "T/M ＜ 0.4/(1+0)                           OK"));
}

TEST_F(SubGroundLimits, SillDepthRoundsUpToTheMillimetreOnlyAboveIt) {
    const struct {
        float cm, depth;
    } cases[] = {{12.0f, 12.0f}, {12.01f, 12.1f}, {0.0f, 0.0f}, {1e30f, 3276.7f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(sub::DepthUpToMillimetres(c.cm), c.depth) << c.cm;
}

}  // namespace
