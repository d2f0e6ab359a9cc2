/*
 * Paints the surface's image unscaled at the widget's top left corner and passes clicks on.
 */
#include "ui/results/viewer_canvas_qt.h"

#include <QPainter>
#include <QTimer>

namespace ui::results {

ViewerCanvasWidget::ViewerCanvasWidget(const platform::QtImageSurface& surface,
                                       std::function<void()> afterPaint,
                                       std::function<void()> clicked, QWidget* parent)
    : QWidget(parent),
      surface_(surface),
      afterPaint_(std::move(afterPaint)),
      clicked_(std::move(clicked)) {
    // Qt no longer clears the background, so the image has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ViewerCanvasWidget::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, surface_.Image());
    // With the widget as context, the call lapses if the widget is destroyed first.
    if (afterPaint_) QTimer::singleShot(0, this, afterPaint_);
}

void ViewerCanvasWidget::mousePressEvent(QMouseEvent*) {
    clicked_();
}

}  // namespace ui::results
