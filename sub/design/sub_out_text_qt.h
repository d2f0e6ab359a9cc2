#pragma once
// The result viewer's window ("計算結果") around sub::SubOutTextView: the heading list with
// its label, the line under it, the canvas (an image the view draws on), the two scroll bars
// and the size grip. The window gets every key before its controls.
#include <QWidget>
#include <memory>

#include "platform/qt_backends.h"
#include "sub/design/sub_out_text.h"

class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;

namespace sub {

class SubOutTextWindow : public QWidget {
  public:
    explicit SubOutTextWindow(QWidget* parent = nullptr, SubOutTextView::RunSource run = {});
    ~SubOutTextWindow() override;

    SubOutTextView& View() { return *view_; }
    const QImage& CanvasImage() const { return surface_->Image(); }
    QWidget* Canvas() const { return canvas_; }
    QComboBox* HeadingList() const { return combo_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    QScrollBar* HorizontalBar() const { return hbar_; }

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void Layout();
    void SyncWidgets();

    std::unique_ptr<platform::QtImageSurface> surface_;
    std::unique_ptr<SubOutTextView> view_;
    QLabel* label_ = nullptr;
    QComboBox* combo_ = nullptr;
    QFrame* line_ = nullptr;
    QWidget* canvas_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QWidget* grip_ = nullptr;
    bool syncing_ = false;
};

// A new viewer window of the main window `owner` (the results command), showing the run `run`
// gives.
QWidget* MakeSubOutTextWindow(QWidget* owner, SubOutTextView::RunSource run);

}  // namespace sub
