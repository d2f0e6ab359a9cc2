/*
 * Joins Qt's events to drawing code that reckons in twips. ZoomCanvasWidget paints a surface's
 * image and reports the mouse through its handlers; DrawingWindow passes activation, keys, wheel,
 * size changes and closing to the view given to Attach. Until Attach is called, the window behaves
 * as a plain QWidget, apart from saving its placement on closing. The window holds the view by
 * pointer, so the view must outlive the events sent to it. Attach belongs after the child widgets
 * are made, since it watches those it finds.
 */
#include "ui/common/zoom_canvas_qt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "ui/common/window_placement_qt.h"
#include "ui/common/zoom_view.h"

namespace ui {

namespace {

// Other buttons, such as the middle one, reach no press, double-click or release handler.
bool ChordButton(Qt::MouseButton b) {
    return b == Qt::LeftButton || b == Qt::RightButton;
}

}  // namespace

ZoomCanvasWidget::ZoomCanvasWidget(platform::QtImageSurface& surface, Handlers handlers,
                                   QWidget* parent)
    : QWidget(parent), surface_(surface), handlers_(std::move(handlers)) {
    // Qt no longer clears the background for this widget, so paintEvent must cover its whole area;
    // the black fill does so where the image is smaller.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keeps the right button's events coming here instead of opening a menu, the parent's
    // included.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

// A canvas twip is the screen's twip, whatever user scale the picture was last drawn in: the
// scale a drawing routine leaves behind says nothing about where the mouse is.
int32_t ZoomCanvasWidget::TwipsX(double x) const {
    // Qt gives fractional positions; at 15 twips a pixel, 10.5 becomes 157.5 and rounds to 158.
    return static_cast<int32_t>(std::lround(x * surface_.TwipsPerPixelX()));
}

int32_t ZoomCanvasWidget::TwipsY(double y) const {
    return static_cast<int32_t>(std::lround(y * surface_.TwipsPerPixelY()));
}

int ZoomCanvasWidget::PixelsX(int32_t twips) const {
    return static_cast<int>(std::lround(twips / surface_.TwipsPerPixelX()));
}

int ZoomCanvasWidget::PixelsY(int32_t twips) const {
    return static_cast<int>(std::lround(twips / surface_.TwipsPerPixelY()));
}

void ZoomCanvasWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, surface_.Image());
}

void ZoomCanvasWidget::mousePressEvent(QMouseEvent* e) {
    if (!ChordButton(e->button())) return;
    // `press` comes before `down`, so a handler of `down` finds the button already noted by
    // `press`.
    if (handlers_.press) handlers_.press();
    if (handlers_.down) handlers_.down(TwipsX(e->position().x()), TwipsY(e->position().y()));
}

void ZoomCanvasWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends a double click in place of the second press, so the press is run here; without it
    // the second release would have no press before it.
    mousePressEvent(e);
    if (ChordButton(e->button()) && handlers_.doubleClick) handlers_.doubleClick();
}

void ZoomCanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (!ChordButton(e->button())) return;
    if (handlers_.release) handlers_.release();
    if (handlers_.up) handlers_.up();
    if (handlers_.buttonUp) {
        const auto m = e->modifiers();
        // A bit mask: Shift 1, Ctrl 2, Alt 4, so Ctrl with Alt gives 6.
        const int16_t shift = static_cast<int16_t>(((m & Qt::ShiftModifier) ? 1 : 0) |
                                                   ((m & Qt::ControlModifier) ? 2 : 0) |
                                                   ((m & Qt::AltModifier) ? 4 : 0));
        const int16_t button = e->button() == Qt::RightButton ? 2 : 1;
        handlers_.buttonUp(button, shift, TwipsX(e->position().x()), TwipsY(e->position().y()));
    }
}

void ZoomCanvasWidget::mouseMoveEvent(QMouseEvent* e) {
    if (handlers_.move) handlers_.move(TwipsX(e->position().x()), TwipsY(e->position().y()));
}

DrawingWindow::DrawingWindow(std::function<bool(QKeyEvent*)> shortCutKey, int16_t placementSlot,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      shortCutKey_(std::move(shortCutKey)),
      placementSlot_(placementSlot) {
    // Qt deletes the window once a close is accepted, so a plain pointer to it must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto& screen = core::screenHooks();
    // The same hooks that saving and restoring a placement use, so the window and its slot measure
    // alike.
    tppX_ = screen.ScreenTwipsPerPixelX();
    tppY_ = screen.ScreenTwipsPerPixelY();
}

void DrawingWindow::RestorePlacement(int32_t defaultWidth, int32_t defaultHeight, int minWidth,
                                     int minHeight) {
    RestoreWorkWindowPlacement(*this, placementSlot_, defaultWidth, defaultHeight, minWidth,
                               minHeight);
}

void DrawingWindow::Attach(DrawingWindowView& view) {
    view_ = &view;
    installEventFilter(this);
    // Children added later are not watched. Attaching again changes the view without doubling the
    // filters, as Qt keeps one entry for a filter on an object.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

int32_t DrawingWindow::ToTwipsX(int px) const {
    return static_cast<int32_t>(std::lround(px * tppX_));
}

int32_t DrawingWindow::ToTwipsY(int px) const {
    return static_cast<int32_t>(std::lround(px * tppY_));
}

int DrawingWindow::ToPixelsX(int32_t twips) const {
    return static_cast<int>(std::lround(twips / tppX_));
}

int DrawingWindow::ToPixelsY(int32_t twips) const {
    return static_cast<int>(std::lround(twips / tppY_));
}

bool DrawingWindow::event(QEvent* e) {
    // Events can arrive before Attach, when there is no view to tell.
    if (view_ != nullptr) {
        if (e->type() == QEvent::WindowActivate) view_->Activate();
        if (e->type() == QEvent::WindowDeactivate) view_->Deactivate();
    }
    return QWidget::event(e);
}

bool DrawingWindow::eventFilter(QObject* watched, QEvent* e) {
    if (view_ == nullptr) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::KeyPress:
            return FilterDrawingWindowKey(*this, watched, *static_cast<QKeyEvent*>(e), shortCutKey_,
                                          [this](int16_t code) { view_->KeyDown(code); });
        case QEvent::Wheel: {
            if (KeepsOwnWheel(watched)) break;
            auto* wheel = static_cast<QWheelEvent*>(e);
            // The wheel may have been sent to a child, whose local position would be of no use;
            // the global one is brought into the window's client area. Returning true below keeps
            // the wheel from the child and its parents.
            const QPoint p = mapFromGlobal(wheel->globalPosition().toPoint());
            view_->Wheel(wheel->angleDelta().y(), rect().contains(p), ToTwipsX(p.x()),
                         ToTwipsY(p.y()));
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, e);
}

void DrawingWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A size set before Attach is not reported to the view, and Attach does not report it either.
    if (view_ != nullptr) view_->Resize(ToTwipsX(width()), ToTwipsY(height()));
}

void DrawingWindow::closeEvent(QCloseEvent* e) {
    // Saved before Unload, so nothing the view does there can alter the recorded place.
    SaveWorkWindowPlacement(*this, placementSlot_);
    if (view_ != nullptr) view_->Unload();
    QWidget::closeEvent(e);
}

ZoomTipWidget::ZoomTipWidget(platform::QtImageSurface& surface, QWidget* parent)
    : QWidget(parent), surface_(surface) {
    // The tip lies over the canvas; the mouse must pass through it, or the canvas would lose the
    // moves made under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(surface_.WidthPixels(), surface_.HeightPixels());
}

void ZoomTipWidget::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, surface_.Image());
}

void PlaceZoomTip(QWidget& tip, const ZoomCanvasWidget& canvas, const ZoomTip& t) {
    if (!t.Visible) {
        tip.hide();
        return;
    }
    // The tip's position is in canvas coordinates, so the canvas must be its parent. setParent
    // hides a widget, and show() below brings it back.
    if (tip.parentWidget() != &canvas) tip.setParent(const_cast<ZoomCanvasWidget*>(&canvas));
    tip.setGeometry(canvas.PixelsX(t.Left), canvas.PixelsY(t.Top), tip.width(), tip.height());
    tip.show();
    tip.raise();
    // A tip already shown at the same place would not be repainted by the calls above, though its
    // picture may have changed.
    tip.update();
}

bool FilterDrawingWindowKey(const QWidget& window, const QObject* watched, QKeyEvent& key,
                            const std::function<bool(QKeyEvent*)>& shortCutKey,
                            const std::function<void(int16_t)>& zoomKey) {
    const QWidget* focus = QApplication::focusWidget();
    // A key left unused travels from the focus widget up through its parents, and the filter meets
    // it again at each watched one. Acting at the focus widget alone (at the window when nothing
    // has the focus) handles it once.
    if (watched != (focus != nullptr ? static_cast<const QObject*>(focus) : &window)) return false;
    if (shortCutKey && shortCutKey(&key)) return true;
    // A zoom key is reported but not taken: the answer stays false, so Home still moves the caret
    // in a focused text box. A short cut, tried first, does take the key and keeps it from the
    // zoom.
    if (const int16_t code = ZoomKeyCode(key.key()); code != 0 && zoomKey) zoomKey(code);
    return false;
}

int16_t ZoomKeyCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_PageUp:
            return zoom_keys::kPageUp;
        case Qt::Key_PageDown:
            return zoom_keys::kPageDown;
        case Qt::Key_Home:
            return zoom_keys::kHome;
        default:
            return 0;
    }
}

void SizeSurfaceInTwips(platform::QtImageSurface& surface, int32_t width, int32_t height) {
    // At least one pixel, so that a width or height of 0 twips still gives an image.
    const int w = std::max(1, static_cast<int>(std::lround(width / surface.TwipsPerPixelX())));
    const int h = std::max(1, static_cast<int>(std::lround(height / surface.TwipsPerPixelY())));
    if (surface.WidthPixels() != w || surface.HeightPixels() != h) surface.Resize(w, h);
    // Set even when the pixels did not change, since different sizes in twips can round to the
    // same pixels: at 15 twips a pixel, 1500 and 1505 both give 100.
    surface.SetScale(0, 0, static_cast<float>(width), static_cast<float>(height));
}

}  // namespace ui
