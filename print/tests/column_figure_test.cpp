/*
 * Draws the column figure onto a recording surface and checks what was recorded: the number of
 * strokes of each kind, the labels, the column's place and the print position left behind. The
 * helper resets the shared figure state and marks the print run as active before it draws, because
 * a run flag of 0 makes the figure throw kPrintCancelled. The last test prepares that state
 * itself, since it needs the flag at 0.
 */
#include "print/column_figure.h"

#include <gtest/gtest.h>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/run_error.h"
#include "platform/printer_surface.h"
#include "print/figures_state.h"

namespace {

constexpr float kCharWidth = 90;
constexpr float kLineHeight = 180;

struct Drawn {
    std::vector<std::string> lines, polylines, arcs, texts;
    float x = 0, y = 0;
};

// The start position has fractions so that the rounding shows: afterwards 1000.4 must read 1000
// and 5000.6 must read 5001.
Drawn Draw(int16_t kind, int16_t linesUp) {
    print::ResetFigureState();
    core::app().PrintRunActive = -1;
    platform::RecordingSurface surface;
    surface.CurrentX = 1000.4f;
    surface.CurrentY = 5000.6f;
    print::DrawColumnFigure(surface, kind, linesUp, kCharWidth, kLineHeight);
    return {surface.Commands("line"), surface.Commands("polyline"),
            surface.Commands("arc"),  surface.Commands("text"),
            surface.CurrentX,         surface.CurrentY};
}

TEST(ColumnFigure, AxialOnlyHasNoSupportsNorWind) {
    const Drawn d = Draw(print::kColumnFigureAxial, 0);
    EXPECT_EQ(d.lines.size(), 5u);      // column, dimension line, two extension lines, shaft
    EXPECT_EQ(d.polylines.size(), 1u);  // arrow head
    EXPECT_TRUE(d.arcs.empty());
    ASSERT_EQ(d.texts.size(), 2u);
    EXPECT_NE(d.texts[0].find("Lk"), std::string::npos);
    EXPECT_NE(d.texts[1].find("N"), std::string::npos);
}

TEST(ColumnFigure, WindAddsSupportsTenHalfCirclesAndOmega) {
    const Drawn d = Draw(print::kColumnFigureAxialWind, 0);
    EXPECT_EQ(d.polylines.size(), 3u);  // two support triangles and the arrow head
    EXPECT_EQ(d.arcs.size(), 10u);
    ASSERT_EQ(d.texts.size(), 3u);
    EXPECT_NE(d.texts[2].find("ω"), std::string::npos);
}

TEST(ColumnFigure, ColumnStandsBelowTheAnchorAndPositionIsRestored) {
    // With no lines up the column's top is 3.2 lines and its bottom 8 lines below the print
    // position; each line up moves the whole figure one line up.
    for (int16_t up : {0, 3}) {
        // With 0 lines up the column runs from 5000.6 + 576 = 5576.6 to 5000.6 + 1440 = 6440.6;
        // with 3 up both ends are 540 less. Its x is 1260 + 432 = 1692, whatever CurrentX was.
        const Drawn d = Draw(print::kColumnFigureAxial, up);
        const float y0 = 5000.6f - up * kLineHeight;
        const float xa = 14 * kCharWidth + 0.2f * 24 * kCharWidth;
        const std::string column = "line " + platform::FormatRecorded(xa) + " " +
                                   platform::FormatRecorded(y0 + 3.2f * kLineHeight) + " " +
                                   platform::FormatRecorded(xa) + " " +
                                   platform::FormatRecorded(y0 + 8 * kLineHeight);
        // The column has to be the first line drawn, as it is looked up by index.
        EXPECT_EQ(d.lines[0], column) << "lines up " << up;
        EXPECT_EQ(d.x, 1000.0f);
        EXPECT_EQ(d.y, 5001.0f);
    }
}

TEST(ColumnFigure, StoppedPrintRunEndsTheFigure) {
    print::ResetFigureState();
    core::app().PrintRunActive = 0;
    platform::RecordingSurface surface;
    try {
        print::DrawColumnFigure(surface, print::kColumnFigureAxial, 0, kCharWidth, kLineHeight);
        FAIL() << "a stopped run must end the figure";
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kPrintCancelled);
    }
}

}  // namespace
