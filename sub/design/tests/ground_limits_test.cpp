// The ground side's checks at their exact limits: a bar area equal to the required one and a
// shear ratio of 1.0 pass, a torsion ratio of 0.4 fails while an interaction of 1.0 passes, and
// the sill's minimum depth is rounded up to the millimetre only above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datafile/file_channel.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_steps.h"
#include "sub/design/ground_design.h"
#include "sub/design/report_lines.h"
#include "sub/program/sub_file.h"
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
    sub::GroundBeamState s;
    s.Kind = 22;
    s.Name = "G1";
    s.TopBars = 313;  // 3-D13
    s.BottomBars = 313;
    s.TopArea = s.BottomArea = sub::RebarArea(3, 13);
    s.AtLong = s.TopArea;
    s.ShearRatioLong = 1.0f;
    const LimitLines lines = WriteToFile([this, &s] {
        sub::WriteGroundBeamReport(*run_, s);
        sub::OutputReportPage(*run_);
    });
    EXPECT_TRUE(Has(lines, "  ≦ 3.81 [")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, " ≦ 1.0 OK"));
    EXPECT_FALSE(Has(lines, "NG"));
}

TEST_F(SubGroundLimits, TorsionRatioOfExactlyTheLimitFailsAnInteractionOfOnePasses) {
    const sub::StripFootingGeneral g = sub::StripFootingGeneralOf(sub::subData());
    sub::StripFootingState s;
    s.Kind = 16;
    s.Name = "E1";
    s.Width = 60;
    s.Interaction = 1.0f;
    s.TorsionRatio = 0.4f;
    const LimitLines lines = WriteToFile([&] {
        sub::WriteStripFootingReport(*run_, g, s);
        sub::OutputReportPage(*run_);
    });
    EXPECT_TRUE(Has(lines, "(T/T0)~A2~B + (Q/Q0)~A2~B             = 1.00 ≦ 1.0 OK"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "T/M ≧ 0.4/(1+0)                           ~RNG !!!!!~S"));
    s.TorsionRatio = 0.39999998f;  // the float just below
    const LimitLines below = WriteToFile([&] {
        sub::WriteStripFootingReport(*run_, g, s);
        sub::OutputReportPage(*run_);
    });
    EXPECT_TRUE(Has(below, "T/M ＜ 0.4/(1+0)                           OK"));
}

TEST_F(SubGroundLimits, SillDepthRoundsUpToTheMillimetreOnlyAboveIt) {
    const struct {
        float cm, depth;
    } cases[] = {{12.0f, 12.0f}, {12.01f, 12.1f}, {0.0f, 0.0f}, {1e30f, 3276.7f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(sub::DepthUpToMillimetres(c.cm), c.depth) << c.cm;
}

// A run that designs sills only: the data part as the data file writes it, "::", the sill
// section (its start marker, a page marker, the heading and a blank line, each block followed
// by its figure marker, the end marker), then the species trailer.
TEST_F(SubGroundLimits, ASillsOnlyReportIsTheDataPartTheSillSectionAndTheTrailer) {
    services_.steps = sub::ProgramDesignSteps();
    AddMember(24, "C", 1, {10, 10.5f, 0, 20, 0});
    AddMember(25, "G", 1, {10, 10.5f, 0, 40, 40});
    core::app().CurrentDataPath = Work() + "sills.J2d";
    run_ = sub::CalculateCurrentData(services_);
    const LimitLines lines = FileLines(Work() + "sills.J2O");

    auto data = datafile::FileChannel::ForWritingText();
    sub::WriteSubDataFile(*data);
    LimitLines expected;
    const std::string text = data->TakeText();
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        expected.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    expected.push_back("::");
    expected.insert(expected.end(), {";Tstart-土台", sub::kPageMarker, " 3.6.4. 土台の設計", " "});
    ASSERT_GT(lines.size(), expected.size());
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), lines.begin()));

    // The blocks: each ends at its figure marker, the first member's (kind 24) then the second's;
    // a block that opens a new output of the page buffer has a page marker before it.
    size_t at = expected.size();
    std::vector<std::string> markers;
    for (; at < lines.size() && lines[at] != ";Tend-土台"; ++at) {
        if (lines[at].rfind(";", 0) != 0) continue;
        if (lines[at] == sub::kPageMarker) continue;
        markers.push_back(lines[at]);
        EXPECT_NE(lines[at - 1].rfind(";", 0), 0u) << "a marker without its block before it";
    }
    EXPECT_EQ(markers, (std::vector<std::string>{";F-Dodai 0 14 ", ";F-Dodai 1 14 "}));
    ASSERT_LT(at, lines.size());
    std::string flags = "-1 ";
    for (int k = 0; k < 11; ++k) flags += " 0 ";
    EXPECT_EQ(LimitLines(lines.begin() + static_cast<long>(at) + 1, lines.end()),
              (LimitLines{":USEBUZAI", flags, "", "", ""}));
    EXPECT_EQ(MessageLines().back(), "終了しました。");
}

}  // namespace
