#pragma once
// The stress elevation window ("応力図") around the Qt-free StressElevationView: the frames
// "通り方向", "種別", "加力方向" and "通り番号" (a button per grid line with its bar) at the left,
// the canvas and the horizontal scroll bar. Every key reaches the window first: the main
// window's shortcut keys (passed in), then the zoom keys, which still go on to the control that
// has the focus. The wheel anywhere over the window zooms.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt_backends.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/results/stress_elevation.h"

class QGroupBox;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ui::results {

class StressElevationWindow : public DrawingWindow {
  public:
    explicit StressElevationWindow(std::function<bool(QKeyEvent*)> shortCutKey,
                                   QWidget* parent = nullptr);
    ~StressElevationWindow() override;

    StressElevationView& View() { return *view_; }
    const QImage& CanvasImage() const { return surface_->Image(); }
    ZoomCanvasWidget* Canvas() const { return canvas_; }
    QRadioButton* DirectionButton(int d) const {
        return directions_.at(static_cast<std::size_t>(d & 1));
    }
    QRadioButton* KindButton(int k) const { return kinds_.at(static_cast<std::size_t>(k)); }
    QRadioButton* SenseButton(int s) const { return senses_.at(static_cast<std::size_t>(s & 1)); }
    // The button of grid line i (1..), nullptr beyond the last.
    QPushButton* GridButtonWidget(int i) const;
    QScrollBar* ScrollBar() const { return hbar_; }
    QScrollBar* ButtonScrollBar() const { return vbar_; }
    QWidget* TipWidget() const;
    QImage Snapshot();

  protected:
    // The bar of the grid-line buttons keeps its own wheel.
    bool KeepsOwnWheel(const QObject* watched) const override;

  private:
    void Sync();
    void PlaceTip();

    std::unique_ptr<platform::QtImageSurface> surface_;
    std::unique_ptr<platform::QtImageSurface> tipSurface_;
    std::unique_ptr<StressElevationView> view_;
    ZoomCanvasWidget* canvas_ = nullptr;
    ZoomTipWidget* tip_ = nullptr;
    QGroupBox* directionFrame_ = nullptr;
    QGroupBox* kindFrame_ = nullptr;
    QGroupBox* senseFrame_ = nullptr;
    QGroupBox* gridFrame_ = nullptr;
    std::array<QRadioButton*, 2> directions_{};
    std::array<QRadioButton*, StressElevationView::kKindCount> kinds_{};
    std::array<QRadioButton*, 2> senses_{};
    std::vector<QPushButton*> gridButtons_;  // entry 0 unused
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    bool loaded_ = false;
    bool syncing_ = false;
};

}  // namespace ui::results
