#pragma once
// What the result viewers' windows share: the canvas widget that shows the image a viewer draws
// on, and the wiring of a viewer's callbacks to its window's canvas and bars.
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "platform/qt_backends.h"

namespace ui::results {

// Shows the surface's image; a click calls `clicked`; `afterPaint`, when set, runs after each
// paint, never inside it (a box may open there).
class ViewerCanvasWidget : public QWidget {
  public:
    ViewerCanvasWidget(const platform::QtImageSurface& surface, std::function<void()> afterPaint,
                       std::function<void()> clicked, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

  private:
    const platform::QtImageSurface& surface_;
    std::function<void()> afterPaint_, clicked_;
};

// The viewer's canvas takes the size it asks for, a change repaints the canvas and then `sync`
// brings the other widgets up to date, and the viewer moves the focus to a bar.
template <class View>
void ConnectViewerWidgets(View& view, platform::QtImageSurface& surface, QWidget* canvas,
                          QScrollBar* vbar, QScrollBar* hbar, std::function<void()> sync) {
    view.ResizeCanvas = [&surface](int w, int h) {
        if (surface.WidthPixels() != w || surface.HeightPixels() != h) surface.Resize(w, h);
    };
    view.CanvasChanged = [canvas, sync = std::move(sync)] {
        canvas->update();
        sync();
    };
    view.FocusVerticalBar = [vbar] { vbar->setFocus(); };
    view.FocusHorizontalBar = [hbar] { hbar->setFocus(); };
}

// Undoes ConnectViewerWidgets before the widgets go.
template <class View>
void DisconnectViewerWidgets(View& view) {
    view.CanvasChanged = nullptr;
    view.ResizeCanvas = nullptr;
    view.FocusVerticalBar = nullptr;
    view.FocusHorizontalBar = nullptr;
}

}  // namespace ui::results
