#pragma once
// The grid page's editor drawn as five columns (numbers, X names, X spacings, Y names, Y
// spacings; the spacing rows half a row lower, between the lines they separate) with one
// in-place line edit over the cell being edited and a vertical scroll bar. Bound to
// GridEditor.
#include <QWidget>
#include <functional>

#include "ui/general/grid_editor.h"

class QLineEdit;
class QScrollBar;

namespace uicommon {
class NumberBoxGuard;
}

namespace uigeneral {

class GridEditorView : public QWidget {
  public:
    // `leaveBackward` and `leaveForward` take the focus when Shift+Tab leaves the first cell
    // and Tab leaves the last.
    GridEditorView(GridEditor& editor, std::function<void()> leaveBackward,
                   std::function<void()> leaveForward, QWidget* parent = nullptr);

    QLineEdit* CellBox() const { return box_; }
    QScrollBar* ScrollBar() const { return scroll_; }
    // Opens the in-place box on the column's current row (a move's target).
    void Go(const GridEditor::Move& move);
    // The cells changed elsewhere (a fill, a reset): the box, if open, shows its cell again.
    void Reload();
    // The window's number boxes: the cell box joins them; a spacing that is no number is not
    // left for another cell.
    void SetNumberBoxes(uicommon::NumberBoxGuard* guard);
    bool CurrentCellWrong() const;
    // The column under x and the row under y, as a click would pick them (column 0 the numbers).
    int ColumnAt(int x) const;
    int RowAt(int column, int y) const;
    int VisibleRows() const;
    QRect CellRect(int column, int row) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QSize sizeHint() const override;

  private:
    // The box of a spacing that is no number: the refusal; true when it refused.
    bool RefuseCurrentCell();
    void Open(int column);
    void PlaceBox();
    int ColumnLeft(int column) const;
    int ColumnWidth(int column) const;
    int RowHeight() const;
    int HeaderHeight() const;

    GridEditor& editor_;
    std::function<void()> leaveBackward_, leaveForward_;
    QLineEdit* box_ = nullptr;
    uicommon::NumberBoxGuard* numberBoxes_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    int column_ = 0;  // the column the box edits; 0 none
    bool loading_ = false;
};

}  // namespace uigeneral
