#pragma once
// The member-check registration window ("計算を行う柱、梁の登録") around the Qt-free
// MemberCheckView: the mode, level and force frames at the left, the canvas with its two
// rulers and scroll bars. Every key reaches the window first (the main window's shortcut keys,
// then Esc and the zoom keys); the wheel anywhere over the window zooms. A right click asks the
// main window for the registration menu.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "platform/qt_backends.h"
#include "ui/common/zoom_canvas_qt.h"
#include "ui/members/member_check.h"

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QRadioButton;
class QScrollBar;

namespace ui::members {

class ColumnEntryWindow;
class BeamEntryWindow;

class MemberCheckWindow : public DrawingWindow {
  public:
    // `shortCutKey` gets every key first and says whether it used it up; `showMenu` pops the
    // registration menu up at a screen point and returns when its item has run.
    MemberCheckWindow(std::function<bool(QKeyEvent*)> shortCutKey,
                      std::function<void(const QPoint&)> showMenu, QWidget* parent = nullptr);
    ~MemberCheckWindow() override;

    MemberCheckView& View() { return *view_; }
    ZoomCanvasWidget* Canvas() const { return canvas_; }
    QRadioButton* ModeButton(int i) const { return modes_.at(static_cast<std::size_t>(i & 1)); }
    QRadioButton* LevelButton(int level) const {
        return levels_.at(static_cast<std::size_t>(level));
    }
    QCheckBox* ForceBox(int i) const { return forces_.at(static_cast<std::size_t>(i)); }
    QScrollBar* HorizontalBar() const { return hbar_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    const QImage& CanvasImage() const { return surface_->Image(); }
    // The whole client area as it shows.
    QImage Snapshot();
    // The entry dialogs once shown (nullptr before).
    ColumnEntryWindow* ColumnEntry() const { return columnEntry_; }
    BeamEntryWindow* BeamEntry() const { return beamEntry_; }
    // Redraw after a change made from outside (the menu's items).
    void RedrawView() { view_->Redraw(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void MakeView();
    void BuildPanel();
    void BuildCanvas();
    void ConnectControls();
    void Sync();
    void PlaceTip();
    void RunGuarded(const std::function<void()>& f);

    std::unique_ptr<platform::QtImageSurface> surface_, tipSurface_, xSurface_, ySurface_;
    std::unique_ptr<MemberCheckView> view_;
    std::function<void(const QPoint&)> showMenu_;
    ZoomCanvasWidget* canvas_ = nullptr;
    ZoomTipWidget* tip_ = nullptr;
    QWidget* xRuler_ = nullptr;
    QWidget* yRuler_ = nullptr;
    QWidget* corner_ = nullptr;
    QGroupBox* modeFrame_ = nullptr;
    QGroupBox* levelFrame_ = nullptr;
    QGroupBox* forceFrame_ = nullptr;
    std::array<QRadioButton*, 2> modes_{};
    std::array<QRadioButton*, 11> levels_{};
    std::array<QCheckBox*, 10> forces_{};
    QScrollBar* hbar_ = nullptr;
    ColumnEntryWindow* columnEntry_ = nullptr;
    BeamEntryWindow* beamEntry_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    int16_t releaseButton_ = 1, releaseShift_ = 0;
    bool loaded_ = false;
    bool syncing_ = false;
    int32_t sizedWidth_ = 0, sizedHeight_ = 0;  // the canvas the surfaces were sized for
};

}  // namespace ui::members
