#include "sub/program/sub_placement_qt.h"

#include <QWidget>

#include "shell/qt_support_qt.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "sub/program/sub_settings.h"
#include "ui/common/window_placement_qt.h"

namespace sub {

namespace {

core::WindowGeometry SubGeometryOf(const QWidget& w) {
    // The frame's corner and the client area's size, as PlaceSubWorkWindow places them.
    const app::WindowRect r = app::ToTwips(ui::FramePlacement(w), app::TwipsPerPixel(&w));
    core::WindowGeometry g;
    g.Left = static_cast<float>(r.left);
    g.Top = static_cast<float>(r.top);
    g.Width = static_cast<float>(r.width);
    g.Height = static_cast<float>(r.height);
    g.State = w.isMinimized() ? 1 : w.isMaximized() ? 2 : 0;
    return g;
}

}  // namespace

void PlaceSubWorkWindow(QWidget& window, int index, int defaultWidthTwips, int defaultHeightTwips,
                        bool keepHeight) {
    core::WindowGeometry g = SubGeometryOf(window);
    RestoreChildPlacement(g, static_cast<int16_t>(index), 0, defaultWidthTwips, defaultHeightTwips);
    const QRect pixels = app::ToPixels(
        app::WindowRect{static_cast<int32_t>(g.Left), static_cast<int32_t>(g.Top),
                        static_cast<int32_t>(g.Width), static_cast<int32_t>(g.Height)},
        app::TwipsPerPixel(&window));
    // A top-level widget's position is its frame's: the title bar stays where it can be taken hold
    // of.
    window.resize(pixels.size());
    const auto& placements = core::app().WindowPlacements;
    const bool saved = index >= 0 && index < static_cast<int>(placements.size()) &&
                       placements[static_cast<std::size_t>(index)].Width != 0 &&
                       placements[static_cast<std::size_t>(index)].Height != 0;
    if (core::app().RememberWindowSizes == 0 || !saved) {
        // The slot gives no place: the program's own, below the main window, in sight of the
        // others and on the screen.
        ui::PlaceFirstUse(window, keepHeight ? window.height() : 0);
        return;
    }
    window.move(ui::CornerOnScreen(pixels.topLeft()));
}

void RecordSubWorkWindow(const QWidget& window, int index) {
    core::SaveWindowPlacement(SubGeometryOf(window), static_cast<int16_t>(index));
}

}  // namespace sub
