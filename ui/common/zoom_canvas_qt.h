#pragma once
// The Qt side of the zooming drawing windows: a canvas widget that shows the image of its
// screen surface and reports the mouse in twips of the canvas (every press and release of the
// left or right button first, a double click as a press, then the window's down, move and up),
// and the widget of the zoom tip.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/qt_backends.h"
#include "ui/common/drawing_window_view.h"

class QKeyEvent;

namespace ui {

class ZoomCanvasWidget : public QWidget {
  public:
    struct Handlers {
        std::function<void()> press, release;
        std::function<void(int32_t x, int32_t y)> down, move;
        std::function<void()> up;
        // After `release`: the button (1 left, 2 right), the modifier bits (1 Shift, 2 Ctrl,
        // 4 Alt) and the point in canvas twips.
        std::function<void(int16_t button, int16_t shift, int32_t x, int32_t y)> buttonUp;
        // After the press and down of a double click.
        std::function<void()> doubleClick;
    };
    ZoomCanvasWidget(platform::QtImageSurface& surface, Handlers handlers, QWidget* parent);
    platform::QtImageSurface& Surface() { return surface_; }
    // Canvas twips of a widget point: the screen's twips per pixel, never the user scale the
    // picture was last drawn in.
    int32_t TwipsX(double x) const;
    int32_t TwipsY(double y) const;
    // Widget pixels of canvas twips.
    int PixelsX(int32_t twips) const;
    int PixelsY(int32_t twips) const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    platform::QtImageSurface& surface_;
    Handlers handlers_;
};

// The top-level window of a drawing window around its view: placement in a slot (restored by
// the window's constructor with RestorePlacement, saved when it closes), activation, size,
// keys (the main window's shortcut keys first, `shortCutKey`) and the wheel over the whole
// window go to the view once the window has attached it.
class DrawingWindow : public QWidget {
  public:
    DrawingWindow(std::function<bool(QKeyEvent*)> shortCutKey, int16_t placementSlot,
                  QWidget* parent);

  protected:
    // Places the window from its slot by its frame (default size in twips; window_placement_qt.h).
    void RestorePlacement(int32_t defaultWidth, int32_t defaultHeight, int minWidth, int minHeight);
    // From here on the view gets the events; the window watches every child made so far.
    void Attach(DrawingWindowView& view);
    // No more events to the view (a window going away calls it before its view goes).
    void Detach() { view_ = nullptr; }
    // A child that keeps its own wheel (a scroll bar of the controls).
    virtual bool KeepsOwnWheel(const QObject*) const { return false; }
    int32_t ToTwipsX(int px) const;
    int32_t ToTwipsY(int px) const;
    int ToPixelsX(int32_t twips) const;
    int ToPixelsY(int32_t twips) const;

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    float tppX_ = 15, tppY_ = 15;

  private:
    std::function<bool(QKeyEvent*)> shortCutKey_;
    int16_t placementSlot_;
    DrawingWindowView* view_ = nullptr;
};

// Shows the image of the tip's surface.
class ZoomTipWidget : public QWidget {
  public:
    ZoomTipWidget(platform::QtImageSurface& surface, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    platform::QtImageSurface& surface_;
};

struct ZoomTip;

// Shows the tip on `canvas` where the controller places it (twips of the canvas), or hides it.
void PlaceZoomTip(QWidget& tip, const ZoomCanvasWidget& canvas, const ZoomTip& t);

// A key that reached a drawing window's filter from `watched`: the window's once (from the
// widget it was sent to; an ignored key comes back through the parents), first to the main
// window's shortcut keys, whose key is used up (true); then the zoom keys go to `zoomKey` and on
// to the focused control as well.
bool FilterDrawingWindowKey(const QWidget& window, const QObject* watched, QKeyEvent& key,
                            const std::function<bool(QKeyEvent*)>& shortCutKey,
                            const std::function<void(int16_t)>& zoomKey);

// The program's key code of a Qt key the zoom acts on (Page Up, Page Down, Home); 0 otherwise.
int16_t ZoomKeyCode(int qtKey);

// A surface for a canvas `width` x `height` twips: the image gets the pixels that many twips
// cover on the screen, and the scale is the twips.
void SizeSurfaceInTwips(platform::QtImageSurface& surface, int32_t width, int32_t height);

}  // namespace ui
