#pragma once
// The sample-text viewer "inputGtext": the sample printed on the window itself, broken to its
// width, with "このテキストに置換" (Enter) and "キャンセル" (Esc). Modal; it confirms or cancels
// the sample state it is given.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "ui/summary/summary_form.h"

class QPushButton;

namespace platform {
class QtImageSurface;
}

namespace uisummary {

class SampleTextViewer : public QDialog {
    Q_OBJECT
  public:
    SampleTextViewer(SampleTextState& state, QWidget* parent = nullptr);
    ~SampleTextViewer() override;

    QPushButton* ConfirmButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The lines of the last printing, top to bottom.
    const std::vector<std::string>& PrintedLines() const { return lines_; }

    void reject() override;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

  private:
    void Reprint();

    SampleTextState& state_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::unique_ptr<platform::QtImageSurface> surface_;
    std::vector<std::string> lines_;
};

}  // namespace uisummary
