#pragma once
// The result viewer's window: the canvas (an image the viewer draws on), the 32-bit vertical
// bar, the horizontal bar, the jump list with its label, the two view options and the size
// grip, around the Qt-free OutTextView. Every key reaches the window first: the main
// window's shortcut keys (passed in), then the viewer's own keys.
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/qt_backends.h"
#include "ui/results/out_text.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QRadioButton;

namespace ui::results {

// The inner 16-bit bar of a UserControl1: a vertical QScrollBar, 0..30000, steps 1 and 2,
// reporting a drag when it is released.
class ScrollBar32Widget : public QScrollBar {
  public:
    ScrollBar32Widget(UserControl1& control, QWidget* parent = nullptr);

  private:
    UserControl1& control_;
};

class OutTextWindow : public QWidget {
  public:
    // `shortCutKey` gets every key first and says whether it used it up.
    explicit OutTextWindow(std::function<bool(QKeyEvent*)> shortCutKey, QWidget* parent = nullptr);
    ~OutTextWindow() override;

    OutTextView& View() { return *view_; }
    const QImage& CanvasImage() const { return surface_->Image(); }
    QWidget* Canvas() const { return canvas_; }
    QComboBox* JumpList() const { return combo_; }
    QRadioButton* OptionButton(int i) const { return options_[i & 1]; }
    QGroupBox* OptionFrame() const { return frame_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    QScrollBar* HorizontalBar() const { return hbar_; }
    QLabel* JumpLabel() const { return label_; }

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void ApplyLayout();
    void SyncWidgets();
    void WatchChildren();

    std::function<bool(QKeyEvent*)> shortCutKey_;
    std::unique_ptr<platform::QtImageSurface> surface_;
    std::unique_ptr<OutTextView> view_;
    QWidget* canvas_ = nullptr;
    ScrollBar32Widget* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* label_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QRadioButton* options_[2] = {nullptr, nullptr};
    QFrame* line_ = nullptr;
    QWidget* grip_ = nullptr;
    bool loaded_ = false;
    bool syncing_ = false;
};

}  // namespace ui::results
