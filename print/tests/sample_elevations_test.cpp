// The frame elevations of the two-storey sample house after its calculation has traced the
// wall-end forces: every grid line that carries a bearing wall gets one figure per loading
// sense, every other line none, and the storey scale stands on the first figure of each load
// case only.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/driver/loads_state.h"
#include "calc/driver/tests/sample_fixture.h"
#include "calc/horizontal/tests/sample_torsion_run.h"
#include "core/plan.h"
#include "platform/printer_surface.h"
#include "print/frame_elevation.h"
#include "print/tests/printed_figure_fixture.h"

namespace {

class SampleElevations : public loadstest::SampleSequence {
  protected:
    // The line engine still points at the recording surface, a local of the test body that is gone
    // by now, so the engine is reset first, before the base class takes down the calculation's
    // state.
    void TearDown() override {
        report::engine::ResetLineEngine();
        core::app().PrintMode = 0;
        SampleSequence::TearDown();
    }
};

// Grid lines (direction, line) that hold a bearing wall in some storey.
std::set<std::pair<int16_t, int16_t>> SampleWallLines() {
    const auto& plan = core::plan();
    std::set<std::pair<int16_t, int16_t>> lines;
    // Storeys count from 1: the wall table is indexed by the storey itself, the count array by
    // storey - 1.
    for (int16_t s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int16_t n = 0; n < plan.BearingWallCount[s - 1]; ++n) {
            const auto& w = plan.BearingWallTable[s][n];
            // Equal X ends mean the wall lies on that X line, direction 0; equal Y ends give
            // direction 1. A skew wall adds no line, and the set merges lines that carry walls in
            // several storeys.
            if (w.X1 == w.X2) lines.insert({int16_t{0}, w.X1});
            if (w.Y1 == w.Y2) lines.insert({int16_t{1}, w.Y1});
        }
    return lines;
}

TEST_F(SampleElevations, OneElevationForEachLineWithForce) {
    ASSERT_TRUE(horizontaltest::RunSampleToFirstDiaphragmLoads("two_storey_house.Jdt", true))
        << ::testing::PrintToString(MessageLines());
    platform::RecordingSurface surface;
    figuretest::StartFigurePrinter(surface);
    const auto& plan = core::plan();
    const auto wallLines = SampleWallLines();
    // Keeps the comparison below from passing on an almost empty plan.
    ASSERT_GE(wallLines.size(), 4u);
    const int16_t senses = calc::loads().DirectionalMultipliersUsed != 0 ? 2 : 1;

    for (int16_t loadCase : {0, 1, 4}) {
        SCOPED_TRACE(loadCase);
        // Starts at -1 for each load case and is handed to every call; the call that draws the
        // storey scale turns it to 0, so later figures go without one.
        int16_t first = -1;
        int scales = 0;
        for (int16_t d = 0; d <= 1; ++d) {
            for (int16_t line = 1; line <= plan.UsedGridExtent[static_cast<size_t>(d)]; ++line) {
                for (int16_t sense = 0; sense < senses; ++sense) {
                    // The surface gathers the commands of all figures, so this mark separates what
                    // the next call adds. No added command at all means no figure.
                    const size_t before = surface.Commands().size();
                    print::DrawFrameElevation(loadCase, d, line, first, sense);
                    std::vector<std::string> texts;
                    for (size_t i = before; i < surface.Commands().size(); ++i)
                        if (surface.Commands()[i].compare(0, 5, "text ") == 0)
                            texts.push_back(surface.Commands()[i]);
                    const bool drawn = surface.Commands().size() > before;
                    EXPECT_EQ(drawn, wallLines.count({d, line}) == 1)
                        << "direction " << d << " line " << line;
                    if (!drawn) continue;
                    int headings = 0;
                    for (const std::string& t : texts) {
                        if (t.find(plan.GridLabels(d, line) + "通り") != std::string::npos)
                            ++headings;
                        // The roof storey's label stands once in a storey scale, so counting it
                        // over all lines and senses counts the scales of this load case.
                        if (t.find("Ｒ階") != std::string::npos) ++scales;
                    }
                    EXPECT_EQ(headings, 1) << "direction " << d << " line " << line;
                }
            }
        }
        EXPECT_EQ(scales, 1);
        EXPECT_EQ(first, 0);
    }
}

}  // namespace
