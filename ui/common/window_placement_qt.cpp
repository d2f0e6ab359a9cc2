#include "ui/common/window_placement_qt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QStyle>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "core/app_state.h"
#include "core/settings_store.h"

namespace ui {

namespace {

// Pixels of a frame that must stay inside a screen's right and bottom edges: enough of the
// title bar to take hold of.
constexpr int kReachable = 40;

// The part of a screen's usable area where a frame corner leaves the title bar reachable.
QRect CornerArea(const QScreen& screen) {
    const QRect a = screen.availableGeometry();
    return a.adjusted(0, 0, -std::min(kReachable, a.width() - 1),
                      -std::min(kReachable, a.height() - 1));
}

// The height of a title bar: what the frame of `parent` adds above its client area, else the
// style's own; never less than a line of text with some room.
int TitleBarHeight(const QWidget* parent) {
    int h = parent != nullptr && parent->isVisible()
                ? parent->geometry().top() - parent->frameGeometry().top()
                : 0;
    if (h <= 0) h = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return std::max(h, QFontMetrics(QApplication::font()).height() + 6);
}

int64_t DistanceSquared(QPoint p, const QRect& r) {
    const int64_t dx = p.x() < r.left()    ? r.left() - p.x()
                       : p.x() > r.right() ? p.x() - r.right()
                                           : 0;
    const int64_t dy = p.y() < r.top()      ? r.top() - p.y()
                       : p.y() > r.bottom() ? p.y() - r.bottom()
                                            : 0;
    return dx * dx + dy * dy;
}

// The least height a window may be given: its own minimum, and the least its layout needs
// unless the layout lets the window be made as small as the user likes (its pages then show
// what fits).
int LeastHeightOf(const QWidget& window) {
    int least = window.minimumHeight();
    const QLayout* layout = window.layout();
    if (layout == nullptr || layout->sizeConstraint() != QLayout::SetNoConstraint)
        least = std::max(least, window.minimumSizeHint().height());
    return least;
}

// A frame at `frame` stands over the title bar of another shown window: a strip `titleBar`
// high along the top of that window's frame.
bool CoversTitleBar(const QRect& frame, const QWidget& window, int titleBar) {
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || other->isMinimized()) continue;
        const Qt::WindowType type = other->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip) continue;
        const QRect strip = other->frameGeometry();
        if (frame.intersects(QRect(strip.left(), strip.top(), strip.width(), titleBar)))
            return true;
    }
    return false;
}

// A window the program places at `corner`, below the main bar: shorter where the screen below
// the bar cannot hold it, down to a third of the screen (and never below its own least
// height); only where that leaves too little, below a tall main window, it goes up. Then the
// whole window on the screen where it fits. The corner it gets.
QPoint FitBelowBar(QWidget& window, QPoint corner, QSize frameExtra, int minHeight) {
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        const int room = area.top() + area.height() - corner.y() - frameExtra.height();
        const int least = std::max(
            {minHeight, LeastHeightOf(window), std::min(window.height(), area.height() / 3)});
        if (window.height() > room && room >= least) window.resize(window.width(), room);
    }
    return CornerFittingScreen(corner, window.size() + frameExtra);
}

}  // namespace

QPoint FirstWorkWindowCorner(const QWidget* parent) {
    if (parent != nullptr && parent->isVisible()) {
        const QRect frame = parent->frameGeometry();
        return CornerOnScreen(QPoint(frame.left(), frame.bottom() + 1));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry().topLeft() : QPoint(0, 0);
}

QPoint CascadedCorner(QPoint corner, const QWidget& window, int step) {
    if (step <= 0) return corner;
    const QWidgetList others = QApplication::topLevelWidgets();
    const auto hides = [&](QPoint at) {
        for (const QWidget* other : others) {
            if (other == &window || !other->isVisible() || other->isMinimized()) continue;
            const QPoint c = other->frameGeometry().topLeft();
            if (std::abs(c.x() - at.x()) < step && std::abs(c.y() - at.y()) < step) return true;
        }
        return false;
    };
    // As many steps as there are windows: one more always finds a free corner.
    for (qsizetype k = 0; k <= others.size() && hides(corner); ++k) corner += QPoint(step, step);
    return corner;
}

QPoint CornerOnScreen(QPoint corner) {
    const QScreen* nearest = nullptr;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = CornerArea(*screen);
        if (area.contains(corner)) return corner;
        const int64_t d = DistanceSquared(corner, screen->geometry());
        if (d < best) {
            best = d;
            nearest = screen;
        }
    }
    if (nearest == nullptr) return corner;
    const QRect area = CornerArea(*nearest);
    return {std::clamp(corner.x(), area.left(), area.right()),
            std::clamp(corner.y(), area.top(), area.bottom())};
}

QPoint CornerFittingScreen(QPoint corner, QSize frameSize) {
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return corner;
    const QRect area = screen->availableGeometry();
    const int x =
        std::max(area.left(), std::min(corner.x(), area.left() + area.width() - frameSize.width()));
    const int y =
        std::max(area.top(), std::min(corner.y(), area.top() + area.height() - frameSize.height()));
    return {x, y};
}

void PlaceFirstUse(QWidget& window, int minHeight) {
    const QWidget* parent =
        window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    QPoint corner = FirstWorkWindowCorner(parent);
    // The window is not decorated yet; its parent's frame tells what the frame adds.
    const QSize frameExtra =
        parent != nullptr ? parent->frameGeometry().size() - parent->size() : QSize(0, 0);
    const int step = TitleBarHeight(parent);
    const QSize wanted = window.size();
    // A corner moved back onto the screen may meet another window's again: one step more. Where
    // no corner is free, the first one fitted, which lies wholly on the screen.
    std::optional<std::pair<QPoint, QSize>> first;
    for (qsizetype k = 0; k <= QApplication::topLevelWidgets().size(); ++k) {
        const QPoint cascaded = CascadedCorner(corner, window, step);
        window.resize(wanted);
        const QPoint fitted = FitBelowBar(window, cascaded, frameExtra, minHeight);
        if (!first) first.emplace(fitted, window.size());
        // Free when no other corner is near and, where the screen pushed the window back up,
        // it stands over no title bar it would hide.
        if (CascadedCorner(fitted, window, step) == fitted &&
            (fitted.y() >= cascaded.y() ||
             !CoversTitleBar(QRect(fitted, window.size() + frameExtra), window, step))) {
            window.move(CornerOnScreen(fitted));
            return;
        }
        corner = cascaded + QPoint(step, step);
    }
    window.resize(first->second);
    window.move(CornerOnScreen(first->first));
}

void RestoreWorkWindowPlacement(QWidget& window, int16_t slot, int32_t defaultWidth,
                                int32_t defaultHeight, int minWidth, int minHeight) {
    const auto& screen = core::screenHooks();
    const float tppX = screen.ScreenTwipsPerPixelX(), tppY = screen.ScreenTwipsPerPixelY();
    const QWidget* parent =
        window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    const QPoint first = FirstWorkWindowCorner(parent);
    core::WindowGeometry g;
    g.Left = static_cast<float>(first.x()) * tppX;
    g.Top = static_cast<float>(first.y()) * tppY;
    const float firstLeft = g.Left, firstTop = g.Top;
    core::RestoreWindowPlacement(g, slot, 0, 0, 0, defaultWidth, defaultHeight);
    window.resize(std::max(minWidth, static_cast<int>(std::lround(g.Width / tppX))),
                  std::max(minHeight, static_cast<int>(std::lround(g.Height / tppY))));
    // A top-level widget's position is its frame's: the title bar goes where the slot says.
    QPoint corner(static_cast<int>(std::lround(g.Left / tppX)),
                  static_cast<int>(std::lround(g.Top / tppY)));
    if (g.Left == firstLeft && g.Top == firstTop) {
        PlaceFirstUse(window, minHeight);
        return;
    }
    window.move(CornerOnScreen(corner));
}

QRect FramePlacement(const QWidget& window) {
    const QPoint frameOffset = window.geometry().topLeft() - window.pos();
    const QRect normal = window.normalGeometry();
    const bool useNormal = (window.isMaximized() || window.isMinimized()) && normal.isValid();
    const QPoint corner = useNormal ? normal.topLeft() - frameOffset : window.pos();
    const QSize size = useNormal ? normal.size() : window.size();
    return {corner, size};
}

void SaveWorkWindowPlacement(const QWidget& window, int16_t slot) {
    const auto& screen = core::screenHooks();
    const float tppX = screen.ScreenTwipsPerPixelX(), tppY = screen.ScreenTwipsPerPixelY();
    const QRect placed = FramePlacement(window);
    core::WindowGeometry g;
    g.Left = static_cast<float>(placed.x()) * tppX;
    g.Top = static_cast<float>(placed.y()) * tppY;
    g.Width = static_cast<float>(placed.width()) * tppX;
    g.Height = static_cast<float>(placed.height()) * tppY;
    g.State = window.isMinimized() ? 1 : window.isMaximized() ? 2 : 0;
    core::SaveWindowPlacement(g, slot);
}

}  // namespace ui
