// The plan drawn into images on the screen back end: the two-storey sample, saved as PNG
// files in the test's temporary folder to be looked at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/app_state.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/plan.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "platform/qt_backends.h"
#include "platform/ui.h"
#include "ui/planview/beam_drawing.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace {

// Creates the one application object on first use and returns it afterwards. Qt keeps referring to
// argc and argv for as long as the application lives, so they are static too.
QGuiApplication& PlanViewApp() {
    static int argc = 1;
    static char name[] = "ui_planview_tests";
    static char* argv[] = {name, nullptr};
    // Must be set before the application is constructed, which is when Qt picks its platform. A
    // value already in the environment wins, so the tests can also be run on a real display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: tearing Qt down during static destruction is not safe.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

std::filesystem::path PngPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / name;
}

// Loads the sample house anew for each test and attaches image surfaces for the plan and both
// rulers, at 15 twips to the pixel. The plan's background is black, which lets the tests count any
// non-black pixel as drawn.
class PlanViewQt : public ::testing::Test {
  protected:
    static constexpr int kWidth = 900, kHeight = 700;

    void SetUp() override {
        PlanViewApp();
        platform::SetUi(nullptr);
        datafile::ResetToDefaults();
        const std::string path = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
        // If reading fails, this ends SetUp and the test body is skipped, so the surfaces not yet
        // created are not touched; TearDown still runs.
        ASSERT_EQ(datafile::ReadDataFile(path), 0);
        core::SetStoreyNames(false);
        core::plan().GridMode = 2;
        plan_ = std::make_unique<platform::QtImageSurface>(kWidth, kHeight, 15, 15, 0x000000);
        xRuler_ = std::make_unique<platform::QtImageSurface>(kWidth, 20, 15, 15, 0x404040);
        yRuler_ = std::make_unique<platform::QtImageSurface>(40, kHeight, 15, 15, 0x404040);
        ui::ResetPlanViewState();
        // The view gets plain pointers while the fixture keeps ownership. TearDown resets the view
        // before the members are destroyed, so the surfaces outlive their use.
        ui::AttachPlanPictures(plan_.get(), xRuler_.get(), yRuler_.get());
        ui::ResetPlanWindow();
        auto& w = ui::planWindow();
        // 1200 twips a metre (80 pixels), line 1 at pixel (60, 640).
        w.PlanScale = 1200;
        w.PlanOffsetX = 60 * 15;
        w.PlanOffsetY = 640 * 15;
        w.CurrentLevel = 2;
    }
    void TearDown() override { ui::ResetPlanViewState(); }

    const QImage& Image() { return plan_->Image(); }
    platform::QtImageSurface& Plan() { return *plan_; }

  private:
    // Declared before the surfaces, so it is destroyed after them.
    core::HookGuard<core::ScreenHooks> screen_{core::screenHooks()};
    std::unique_ptr<platform::QtImageSurface> plan_, xRuler_, yRuler_;
};

// Distance of pixel (x, y) from the segment (ax, ay)-(bx, by).
double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular as a fraction of the segment; a segment of no length uses
    // its start point.
    double t = len2 == 0 ? 0 : ((x - ax) * dx + (y - ay) * dy) / len2;
    // Limiting t to 0..1 measures to the nearer end when the foot lies outside. For (13, 4) and
    // the segment (0, 0)-(10, 0), t is 1.3, becomes 1, and the distance is 5.
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

TEST_F(PlanViewQt, StoreyTwoOfTheSample) {
    ui::redraw();
    const QImage& image = Image();
    int lit = 0;
    // The mask drops the alpha byte, which is set in opaque black as well and would make each
    // pixel count as lit.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
    EXPECT_GT(lit, 2000);
}

TEST_F(PlanViewQt, BeamsStayBetweenTheirGridPoints) {
    // This test draws beams without a full redraw, so the grid's pixel positions have to be
    // prepared here before they are used.
    ui::Grid2ScaleSet();
    Plan().Clear();
    const auto& plan = core::plan();
    const auto& w = ui::planWindow();
    const int16_t level = w.CurrentLevel;
    // Makes sure the loops below have beams to look at, and stops the test if they do not.
    ASSERT_GT(plan.BeamCount[level], 10);
    ui::DrawHariAll(0, plan.BeamCount[level] - 1, 1);
    const QImage& image = Image();
    const QRgb red = qRgb(255, 0, 0);

    struct Seg {
        double ax, ay, bx, by;
    };
    std::vector<Seg> segments;
    for (int i = 0; i < plan.BeamCount[level]; ++i) {
        const core::BeamRecord& b = plan.BeamTable[level][i];
        // A deleted beam adds no segment, so if it were drawn away from the others its red pixels
        // would count as stray.
        if (b.Deleted != 0) continue;
        const double ax = w.GridPixelX[static_cast<size_t>(b.StartX)];
        const double ay = w.GridPixelY[static_cast<size_t>(b.StartY)];
        const double bx = w.GridPixelX[static_cast<size_t>(b.EndX)];
        const double by = w.GridPixelY[static_cast<size_t>(b.EndY)];
        segments.push_back({ax, ay, bx, by});
        // An oblique beam is left out of the colour check but is already in the list, so its
        // pixels are still accepted below.
        if (b.StartX != b.EndX && b.StartY != b.EndY) continue;
        // Some of the beam's colour near the middle of its span.
        bool coloured = false;
        const double mx = (ax + bx) / 2, my = (ay + by) / 2;
        // Searches 10 pixels to each side of the middle, as a beam need not be coloured exactly on
        // its axis. The colour must match exactly.
        for (int y = static_cast<int>(my) - 10; y <= my + 10 && !coloured; ++y)
            for (int x = static_cast<int>(mx) - 10; x <= mx + 10 && !coloured; ++x)
                coloured = image.valid(x, y) && image.pixel(x, y) == red &&
                           SegmentDistance(x, y, ax, ay, bx, by) <= 10;
        EXPECT_TRUE(coloured) << "beam " << i;
    }
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != red) continue;
            bool near = false;
            // A red pixel may belong to any beam, so one segment within 10 pixels is enough and
            // the search stops there.
            for (const Seg& s : segments)
                if (SegmentDistance(x, y, s.ax, s.ay, s.bx, s.by) <= 10) {
                    near = true;
                    break;
                }
            if (!near) ++stray;
        }
    EXPECT_EQ(stray, 0);
}

TEST_F(PlanViewQt, CrosshairLeavesThePlanAsItWas) {
    ui::redraw();
    // A deep copy is needed because Image() refers to the surface's own picture, which the
    // following calls change.
    const QImage before = Image().copy();
    auto& w = ui::planWindow();
    w.CrosshairMode = 3;
    w.InputMode = ui::input_mode::kColumns;
    w.LastMouseX = 3000;
    w.LastMouseY = 4000;
    ui::DrawHLC(0);
    EXPECT_NE(Image(), before);
    w.LastMouseX = 5000;
    w.LastMouseY = 2500;
    // Moving takes off the old crosshair and draws the new one, and the hide after it takes that
    // off too. With exclusive or, the second drawing restores the pixels only if it repeats the
    // first exactly, so a wrong remembered position would leave traces.
    ui::DrawHLC(0);
    ui::DrawHLC(1);
    EXPECT_TRUE(Image() == before);
}

// Storey 1 with every layer and a label of each kind.
TEST_F(PlanViewQt, StoreyOneWithAllLayers) {
    auto& w = ui::planWindow();
    w.CurrentLevel = 1;
    w.HashiraDrawCheck[1].Value = true;
    w.HariDrawCheck[2].Value = true;
    w.TkabeDrawCheck.Value = true;
    w.NetaDirDrawCheck[0].Value = true;
    w.skhDrawCheck.Value = true;
    ui::redraw();
    // Each kind is recognised by its exact colour: columns green, walls cyan, labels white. The
    // comparisons add 1 for a match and 0 otherwise.
    const QImage& image = Image();
    int columns = 0, walls = 0, labels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            columns += p == qRgb(0, 255, 0);
            walls += p == qRgb(0, 255, 255);
            labels += p == qRgb(255, 255, 255);
        }
    EXPECT_GT(columns, 500);
    EXPECT_GT(walls, 500);
    EXPECT_GT(labels, 500);
}

// Everything of storey 1 drawn on a cleared picture, then erased in the same ranges: the
// picture is all background again.
TEST_F(PlanViewQt, ErasingStoreyOneLeavesTheBackground) {
    auto& w = ui::planWindow();
    w.CurrentLevel = 1;
    w.HashiraDrawCheck[3].Value = true;
    w.HariDrawCheck[3].Value = true;
    w.TkabeDrawCheck.Value = true;
    w.NetaDirDrawCheck[1].Value = true;
    w.skhDrawCheck.Value = true;
    w.IsDrawCheck[ui::layer::kFloorOutline].Value = true;
    const auto& plan = core::plan();
    ui::Grid2ScaleSet();
    Plan().Clear();
    const int16_t level = 1;
    // Runs the same calls over the same ranges for both commands, 1 to draw and 2 to erase, so any
    // difference comes from the drawing routines. Ranges include their last index, hence the count
    // - 1. Walls use count 0 for storey 1, while beams and columns are counted by level, and floor
    // panels and line loads have one count for the building.
    const auto all = [&](int16_t cmd) {
        ui::DrawPnetaAll(3, 0, plan.FloorPanelCount - 1, cmd);
        for (int16_t x = 1; x <= plan.GridCount[0]; ++x)
            for (int16_t y = 1; y <= plan.GridCount[1]; ++y)
                if (plan.JoistPanelGrid(level, x, y).FloorCode != 0)
                    ui::DrawJoistPanelCell(cmd, x, y, 3);
        ui::DrawTKabeAll(3, 0, plan.BearingWallCount[0] - 1, cmd);
        ui::DrawHariAll(0, plan.BeamCount[level] - 1, cmd);
        ui::DrawKabeAll(0, plan.WallCount[0] - 1, cmd);
        ui::DrawHashiraAll(3, 0, plan.ColumnCount[level] - 1, cmd);
        ui::DrawLineLoads(3, 0, plan.LineLoadCount - 1, cmd);
    };
    all(1);
    int lit = 0;
    const QImage& drawn = Image();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) lit += (drawn.pixel(x, y) & 0xFFFFFF) != 0;
    // Without this, drawing nothing at all would pass the erase check that follows.
    EXPECT_GT(lit, 5000);
    all(2);
    const QImage& erased = Image();
    int left = 0;
    for (int y = 0; y < erased.height(); ++y)
        for (int x = 0; x < erased.width(); ++x) left += (erased.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_EQ(left, 0);
    // The picture is written to the temporary folder just when pixels remain, to show where they
    // are.
    if (left != 0) erased.save(QString::fromStdString(PngPath("plan_level1_erased.png").string()));
}

TEST_F(PlanViewQt, BearingWallOutlinesEndInsideTheirGridPoints) {
    auto& w = ui::planWindow();
    w.CurrentLevel = 1;
    ui::Grid2ScaleSet();
    const auto& plan = core::plan();
    // The outline stands 66 twips in from the grid point; 66 / 15 is 4.4, so c is 4 pixels.
    const int c = ui::Nearest(66 / 15.0);
    const QRgb cyan = qRgb(0, 255, 255);
    int checked = 0;
    for (int i = 0; i < plan.BearingWallCount[0]; ++i) {
        const core::BearingWallRecord& r = plan.BearingWallTable[1][i];
        // Skips deleted walls and oblique ones, since the stepping below follows a single axis.
        if (r.Deleted != 0 || (r.X1 != r.X2 && r.Y1 != r.Y2)) continue;
        // Each wall is drawn alone on a cleared picture, so cyan from a neighbour at the same grid
        // point cannot disturb the check.
        Plan().Clear();
        ui::DrawTKabeAll(1, i, i, 1);
        const QImage& image = Image();
        const int x1 = w.GridPixelX[static_cast<size_t>(r.X1)],
                  y1 = w.GridPixelY[static_cast<size_t>(r.Y1)];
        const int x2 = w.GridPixelX[static_cast<size_t>(r.X2)],
                  y2 = w.GridPixelY[static_cast<size_t>(r.Y2)];
        // Step along the axis from each end inwards: background until c, then the outline's
        // end edge.
        const int sx = r.Y1 == r.Y2 ? 1 : 0, sy = r.Y1 == r.Y2 ? 0 : -1;  // from end 1 to end 2
        // For a wall along X starting at pixel 60, pixels 60 to 63 must not be cyan, 64 is the end
        // edge, and 65 is inside again, which shows the edge is one pixel wide.
        for (int k = 0; k < c; ++k) {
            EXPECT_NE(image.pixel(x1 + sx * k, y1 + sy * k), cyan) << "wall " << i << " at " << k;
            EXPECT_NE(image.pixel(x2 - sx * k, y2 - sy * k), cyan) << "wall " << i << " at " << k;
        }
        EXPECT_EQ(image.pixel(x1 + sx * c, y1 + sy * c), cyan) << "wall " << i;
        EXPECT_EQ(image.pixel(x2 - sx * c, y2 - sy * c), cyan) << "wall " << i;
        EXPECT_NE(image.pixel(x1 + sx * (c + 1), y1 + sy * (c + 1)), cyan) << "wall " << i;
        ++checked;
    }
    // Guards against a sample in which nearly all walls were skipped and the loop proved nothing.
    EXPECT_GT(checked, 5);
}

}  // namespace
