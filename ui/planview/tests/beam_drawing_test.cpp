/*
 * Checks the beam symbols of the framing plan by drawing into a recording picture and comparing
 * the recorded commands as text. A poly-polyline reads as the point count of each figure, a bar,
 * then the x y pairs in pixels. The tests add beams to a level's table, call DrawHariAll over an
 * index range and look at shapes, pen colours, level rules and the number of calls.
 */
#include <gtest/gtest.h>

#include "ui/planview/beam_drawing.h"
#include "ui/planview/tests/plan_fixture.h"

namespace {

using planview_test::PlanViewTest;
namespace kind = core::beam_kind;

class BeamDrawing : public PlanViewTest {
  protected:
    // The poly-polyline calls of drawing entry i alone.
    std::vector<std::string> DrawOne(int i, int cmd = 1) {
        // Commands accumulate on the picture, so earlier drawing has to be dropped for the result
        // to hold this entry alone.
        Plan().ClearCommands();
        ui::DrawHariAll(i, i, cmd);
        return Args(Plan(), "polypolyline");
    }
};

// The six sizes are pixels in the order h, d, p, m, n, k used by the comments below. Fewer twips
// per pixel make the same symbol cover more pixels.
TEST_F(BeamDrawing, SymbolSizesFollowTheTwipsPerPixel) {
    EXPECT_EQ(ui::BeamSizes(), (ui::BeamSymbolSizes{4, 3, 6, 8, 9, 6}));
    UseTwipsPerPixel(12);
    EXPECT_EQ(ui::BeamSizes(), (ui::BeamSymbolSizes{6, 4, 8, 10, 11, 7}));
}

// Lines 1..3 lie at pixel x 100, 200, 300 and pixel y 360, 260, 160. Along X the beam runs
// from (100, 360) to (300, 360); along Y from (100, 360) up to (100, 160).
TEST_F(BeamDrawing, ShapeOfEveryKindAlongXAndAlongY) {
    // With h = 4 and p = 6 the general beam runs from 100 + 4 to 300 - 4, and its second edge lies
    // 6 higher at 354, drawn in by 6 more at each end (110 and 290). A free end goes past its grid
    // point by k = 6, to 306, while a cantilever's fixed end stops n = 9 short with a cross tick
    // of 9 to each side. The log's apex uses the full span: 100 + 200 / 3 rounds to 167, where the
    // shortened span would give 168.
    const struct {
        int16_t kind;
        const char* alongX;
        const char* alongY;
    } cases[] = {
        {kind::kGeneral, "5 | 104 360 296 360 290 354 110 354 104 360",
         "5 | 100 356 100 164 94 170 94 350 100 356"},
        {kind::kSecondary, "2 | 104 360 296 360", "2 | 100 356 100 164"},
        // The log's apex a third of the span from the start, m = 8 above or left.
        {kind::kLog, "4 | 104 360 296 360 167 352 104 360", "4 | 100 356 100 164 92 293 100 356"},
        {kind::kDummyRoof,
         "2 2 2 2 | 104 356 296 356 104 364 296 364 104 356 104 364 296 356 296 364",
         "2 2 2 2 | 96 356 96 164 104 356 104 164 96 356 104 356 96 164 104 164"},
        {kind::kProjectingFreeEnd, "4 | 104 360 306 360 104 354 104 360",
         "4 | 100 356 100 154 94 356 100 356"},
        {kind::kProjectingFreeStart, "4 | 94 360 296 360 296 354 94 360",
         "4 | 100 366 100 164 94 164 100 366"},
        {kind::kCantileverFreeEnd, "2 2 | 109 360 306 360 109 351 109 369",
         "2 2 | 100 351 100 154 91 351 109 351"},
        {kind::kCantileverFreeStart, "2 2 | 94 360 291 360 291 351 291 369",
         "2 2 | 100 366 100 169 91 169 109 169"},
    };
    for (const auto& c : cases) {
        // Emptying the table keeps the beams of the previous kind from piling up on the same grid
        // lines.
        core::plan().BeamCount[1] = 0;
        const int x = AddBeam(1, 1, 1, 3, 1, c.kind);
        const int y = AddBeam(1, 1, 1, 1, 3, c.kind);
        EXPECT_EQ(DrawOne(x), std::vector<std::string>{c.alongX}) << c.kind;
        EXPECT_EQ(DrawOne(y), std::vector<std::string>{c.alongY}) << c.kind;
    }
}

TEST_F(BeamDrawing, ShapesAtTwelveTwipsPerPixel) {
    UseTwipsPerPixel(12);  // h 6, p 8, n 11, k 7
    const int general = AddBeam(1, 1, 1, 3, 1, kind::kGeneral);
    const int cantilever = AddBeam(1, 1, 1, 1, 3, kind::kCantileverFreeEnd);
    // 100 + 6 = 106 and 300 - 6 = 294 along the grid line; the upper edge is 360 - 8 = 352, from
    // 294 - 8 = 286 to 106 + 8 = 114.
    EXPECT_EQ(DrawOne(general),
              std::vector<std::string>{"5 | 106 360 294 360 286 352 114 352 106 360"});
    // The fixed end stops at 360 - 11 = 349 with its tick from 89 to 111, and the free end reaches
    // 160 - 7 = 153.
    EXPECT_EQ(DrawOne(cantilever),
              std::vector<std::string>{"2 2 | 100 349 100 153 89 349 111 349"});
}

TEST_F(BeamDrawing, UnknownKindsOnAGridLineDrawNothingObliqueBeamsStayLines) {
    for (int16_t code : {4, 256}) {
        core::plan().BeamCount[1] = 0;
        const int straight = AddBeam(1, 1, 1, 3, 1, code);
        const int up = AddBeam(1, 1, 1, 3, 2, code);
        const int down = AddBeam(1, 1, 2, 3, 1, code);
        EXPECT_TRUE(DrawOne(straight).empty()) << code;
        // Shortened by d = 3 along each axis at both ends.
        EXPECT_EQ(DrawOne(up), std::vector<std::string>{"2 | 103 357 297 263"}) << code;
        // This beam runs down the picture, so the y shift changes sign: 260 + 3 and 360 - 3.
        EXPECT_EQ(DrawOne(down), std::vector<std::string>{"2 | 103 263 297 357"}) << code;
    }
}

TEST_F(BeamDrawing, SelectionIsWhiteOnlyWhileBeamsAreInputAndErasingCoversIt) {
    const int i = AddBeam(1, 1, 1, 3, 1, kind::kSecondary);
    auto& w = ui::planWindow();
    w.SetSelected(i, true);
    // Returns the last pen set before the poly-polyline, which is the one in force when the beam
    // is drawn. Colours are recorded in decimal: 16777215 is white, 255 the beam colour and
    // 16711935 the second beam colour.
    const auto penBefore = [&](int16_t cmd) {
        Plan().ClearCommands();
        ui::DrawHariAll(i, i, cmd);
        const int at = IndexOf(Plan(), "polypolyline", true);
        std::string pen;
        for (int k = 0; k < at; ++k)
            if (Plan().Commands()[static_cast<size_t>(k)].rfind("pen ", 0) == 0)
                pen = Plan().Commands()[static_cast<size_t>(k)];
        return pen;
    };
    w.InputMode = ui::input_mode::kBeams;
    EXPECT_EQ(penBefore(1), "pen 1 16777215 0");  // white
    EXPECT_EQ(penBefore(2), "pen 1 0 0");         // erased in the background, white or not
    // The entry stays selected; only the mode changes, so the colour difference comes from the
    // mode alone.
    w.InputMode = ui::input_mode::kColumns;
    EXPECT_EQ(penBefore(1), "pen 1 255 0");  // the beam colour
    // A selected sill in another mode keeps its magenta.
    core::plan().BeamTable[1][i].Kind = kind::kSill;
    EXPECT_EQ(penBefore(1), "pen 1 16711935 0");
}

// The same three beams are drawn twice, with only LowestStorey changed in between. At 2 the
// general beam and the oblique sill vanish and the straight sill remains as four lines, 4 pixels
// to either side of x = 100.
TEST_F(BeamDrawing, LowestStoreyTwoDrawsOnlySillsOnLevelZero) {
    core::plan().LowestStorey = 2;
    auto& w = ui::planWindow();
    w.CurrentLevel = 0;
    AddBeam(0, 1, 1, 3, 1, kind::kGeneral);
    AddBeam(0, 1, 1, 1, 3, kind::kSill);
    AddBeam(0, 1, 1, 3, 3, kind::kSill);  // oblique sill: a pass-1 line, not drawn here
    Plan().ClearCommands();
    ui::DrawHariAll(0, 2, 1);
    EXPECT_EQ(Args(Plan(), "polypolyline"),
              std::vector<std::string>{
                  "2 2 2 2 | 96 356 96 164 104 356 104 164 96 356 104 356 96 164 104 164"});
    // Timber from the foundation up: the oblique sill is a red line of pass 1.
    core::plan().LowestStorey = 1;
    Plan().ClearCommands();
    ui::DrawHariAll(0, 2, 1);
    const auto calls = Args(Plan(), "polypolyline");
    // Must stop the test on a mismatch, since calls[0] is read next.
    ASSERT_EQ(calls.size(), 2u);
    // Both figures share one call: five points for the general beam, then two for the oblique
    // sill, shortened by 3 on each axis from (100, 360) and (300, 160).
    EXPECT_EQ(calls[0], "5 2 | 104 360 296 360 290 354 110 354 104 360 103 357 297 163");
}

// Adds 40 * 40 * 2 = 3200 beams of seven kinds with a mixed selection. The bound of four calls
// does not depend on that number, so it fails if beams are sent one by one instead of in batches.
TEST_F(BeamDrawing, AWholeLevelIsAtMostFourPolyPolylines) {
    const int16_t kinds[] = {kind::kGeneral,
                             kind::kSecondary,
                             kind::kLog,
                             kind::kDummyRoof,
                             kind::kSill,
                             kind::kProjectingFreeEnd,
                             kind::kCantileverFreeStart};
    int n = 0;
    for (int16_t x = 1; x <= 40; ++x)
        for (int16_t y = 1; y <= 40; ++y) {
            // n is both the entry index for the selection and the picker of the kind, so it
            // advances once per added beam, in the SetSelected call.
            AddBeam(1, x, y, static_cast<int16_t>(x + 1), y, kinds[n % 7]);
            ui::planWindow().SetSelected(n++, (x + y) % 3 == 0);
            AddBeam(1, x, y, x, static_cast<int16_t>(y + 1), kinds[n % 7]);
            ui::planWindow().SetSelected(n++, (x + y) % 5 == 0);
        }
    ui::planWindow().InputMode = ui::input_mode::kBeams;
    Plan().ClearCommands();
    ui::DrawHariAll(0, core::plan().BeamCount[1] - 1, 1);
    EXPECT_LE(Plan().Commands("polypolyline").size(), 4u);
    // The lower bound keeps the test from passing when little or nothing is drawn.
    EXPECT_GE(Plan().Commands("polypolyline").size(), 3u);
    EXPECT_TRUE(Plan().Commands("line").empty());
}

TEST_F(BeamDrawing, DeletedEntriesAndAnEmptyRangeDrawNothing) {
    const int i = AddBeam(1, 1, 1, 3, 1, kind::kGeneral);
    core::plan().BeamTable[1][i].Deleted = -1;
    EXPECT_TRUE(DrawOne(i).empty());
    Plan().ClearCommands();
    // A first index above the last is what an empty level produces, as its range is 0 to BeamCount
    // - 1 = -1.
    ui::DrawHariAll(1, 0, 1);
    EXPECT_TRUE(Plan().Commands("polypolyline").empty());
}

}  // namespace
