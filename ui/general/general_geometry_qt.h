#pragma once
// The general-items window's size rules applied to its widgets. The pages keep their Qt
// layouts; after each layout pass the rules place the controls they name, and win.
#include <QWidget>
#include <functional>
#include <vector>

class QGridLayout;
class QLabel;
class QScrollBar;

namespace uigeneral {


// A page whose `rule` runs after every layout pass and resize of the page.
class RuledPage : public QWidget {
  public:
    std::function<void()> rule;

  protected:
    bool event(QEvent* e) override;
};

// A table of the hardware page inside the page's grid: its first data row, the grid column of
// its names (the value columns follow), its cells row by row (name, then values) and its
// headings (name, then values).
struct HardwareTableCells {
    QGridLayout* grid = nullptr;
    int firstRow = 0;
    int nameColumn = 1;
    std::vector<std::vector<QWidget*>> rows;
    std::vector<QLabel*> headings;
};
// Right-aligns the value columns of `table` on `page` (one or four of them) and stretches
// its names up to them.
void PlaceHardwareTable(QWidget* page, const HardwareTableCells& table);

// The dead-load page: the strip of rows `strip` scrolled by whole rows with `bar` at its
// right; the row pitch is the distance between the tops of `firstRow` and `secondRow`.
class StripPage : public QWidget {
  public:
    StripPage(QWidget* strip, QWidget* firstRow, QWidget* secondRow);
    QScrollBar* Bar() const { return bar_; }
    QWidget* Strip() const { return strip_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    QWidget* strip_;
    QWidget* firstRow_;
    QWidget* secondRow_;
    QScrollBar* bar_;
    int pitch_ = 0;  // pixels
};

}  // namespace uigeneral
