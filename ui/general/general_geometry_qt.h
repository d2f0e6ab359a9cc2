#pragma once
// The general-items window's size rules applied to its widgets. The pages keep their Qt
// layouts; after each layout pass the rules place the controls they name, and win.
#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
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

// The margin m of the stretching boxes from the materials page's heading.
int16_t MarginOf(const QWidget* heading);
// The materials text on its page, by the margin.
void PlaceMaterialsText(QWidget* page, QWidget* text, int16_t margin);
// A note box, kept at its corner, reaching to the margin short of its page's edges.
void StretchNoteBox(QWidget* page, QWidget* box, int16_t margin);
// The grid editor's picture reaching to the margin short of its page's bottom edge.
void StretchGridPicture(QWidget* page, QWidget* picture, int16_t margin);
// The build-up combos of a page `pageWidth` pixels wide whose first combo stands at
// `first`'s left: the dead-load rows less the bar `barWidth` pixels wide, the penthouse row
// (`penthouse`) without. A combo whose width changes loses its text selection.
void FitBuildUpCombos(int pageWidth, const QWidget* first, const std::vector<QComboBox*>& combos,
                      int barWidth, int16_t margin, bool penthouse);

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
