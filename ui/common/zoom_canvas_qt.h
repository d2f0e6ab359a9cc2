#pragma once
// The Qt side of the zooming drawing windows: a canvas widget that shows the image of its
// screen surface and reports the mouse in twips of the canvas (every press and release of the
// left or right button first, a double click as a press, then the window's down, move and up),
// and the widget of the zoom tip.
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/qt_backends.h"

namespace ui {

class ZoomCanvasWidget : public QWidget {
  public:
    struct Handlers {
        std::function<void()> press, release;
        std::function<void(int32_t x, int32_t y)> down, move;
        std::function<void()> up;
    };
    ZoomCanvasWidget(platform::QtImageSurface& surface, Handlers handlers, QWidget* parent);
    platform::QtImageSurface& Surface() { return surface_; }
    // Canvas twips of a widget point, by the surface's scale.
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

// Shows the image of the tip's surface.
class ZoomTipWidget : public QWidget {
  public:
    ZoomTipWidget(platform::QtImageSurface& surface, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    platform::QtImageSurface& surface_;
};

// The program's key code of a Qt key the zoom acts on (Page Up, Page Down, Home); 0 otherwise.
int16_t ZoomKeyCode(int qtKey);

// A surface for a canvas `width` x `height` twips: the image gets the pixels that many twips
// cover on the screen, and the scale is the twips.
void SizeSurfaceInTwips(platform::QtImageSurface& surface, int32_t width, int32_t height);

}  // namespace ui
