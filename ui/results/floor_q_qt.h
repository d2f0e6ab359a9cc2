#pragma once
// The floor Q diagram window ("床Ｑ図") around the Qt-free FloorQView: the level, direction and
// curve options at the left, four canvases and the horizontal scroll bar. Every key reaches the
// window first: the main window's shortcut keys (passed in), then the zoom keys, which still go
// on to the control that has the focus. The wheel anywhere over the window zooms.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/qt_backends.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/results/floor_q.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QRadioButton;
class QScrollBar;

namespace ui::results {

class FloorQWindow : public DrawingWindow {
  public:
    // `shortCutKey` gets every key first and says whether it used it up.
    explicit FloorQWindow(std::function<bool(QKeyEvent*)> shortCutKey, QWidget* parent = nullptr);
    ~FloorQWindow() override;

    FloorQView& View() { return *view_; }
    const QImage& CanvasImage(int i) const;
    ZoomCanvasWidget* Canvas(int i) const { return canvases_.at(static_cast<std::size_t>(i)); }
    QRadioButton* StageButton(int stage) const {
        return stages_.at(static_cast<std::size_t>(stage));
    }
    QRadioButton* DirectionButton(int d) const {
        return directions_.at(static_cast<std::size_t>(d & 1));
    }
    QCheckBox* CurveCheck(int i) const { return checks_.at(static_cast<std::size_t>(i)); }
    QScrollBar* ScrollBar() const { return hbar_; }
    QWidget* TipWidget() const;
    // The whole client area as it shows, canvases included.
    QImage Snapshot();

  private:
    void Sync();
    void PlaceTip();

    std::array<std::unique_ptr<platform::QtImageSurface>, 4> surfaces_;
    std::unique_ptr<platform::QtImageSurface> tipSurface_;
    std::unique_ptr<FloorQView> view_;
    std::array<ZoomCanvasWidget*, 4> canvases_{};
    ZoomTipWidget* tip_ = nullptr;
    QGroupBox* stageFrame_ = nullptr;
    QGroupBox* directionFrame_ = nullptr;
    QGroupBox* checkFrame_ = nullptr;
    std::array<QRadioButton*, 5> stages_{};
    std::array<QRadioButton*, 2> directions_{};
    std::array<QCheckBox*, 3> checks_{};
    QScrollBar* hbar_ = nullptr;
    bool loaded_ = false;
    bool syncing_ = false;
};

}  // namespace ui::results
