/*
 * Paints the cells by hand and floats one line edit over the cell being edited. Clicks and Tab
 * moves first call GridEditor::Click, which settles the row and the scroll position, and then
 * Open, which reads both back to fill and place the box. Typing goes through GridEditor::Type at
 * each change of the text. column_ tells which column the box serves, and loading_ marks text set
 * by the view itself so that it does not count as typing.
 */
#include "ui/general/grid_editor_qt.h"

#include "ui/common/number_box_qt.h"
#include "ui/common/wheel_scroll_qt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

namespace uigeneral {

namespace gridqt {

const char* const kHeadings[] = {"番号", "Ｘ方向 名称", "寸法", "Ｙ方向 名称", "寸法"};
const int kWidths[] = {44, 120, 90, 120, 90};

}  // namespace gridqt

GridEditorView::GridEditorView(GridEditor& editor, std::function<void()> leaveBackward,
                               std::function<void()> leaveForward, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      leaveBackward_(std::move(leaveBackward)),
      leaveForward_(std::move(leaveForward)) {
    setObjectName(QStringLiteral("GiPic0"));
    // The wheel scrolls the spacings, not the page the grid stands on.
    uicommon::KeepsOwnWheel(this);
    // Neither the view nor its scroll bar takes the focus: a click on them would otherwise send
    // the box a FocusOut and close it before the click is handled.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("GiText1"));
    box_->hide();
    box_->installEventFilter(this);
    connect(box_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (loading_ || column_ == 0) return;
        editor_.Type(column_, text.toStdString());
        update();
    });
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("GiVScroll"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setPageStep(5);
    // Runs for the wheel and for the bar itself; the open box has to move along with its row. Open
    // blocks this signal because there the editor already holds the new first row.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
        editor_.SetFirstRow(v);
        PlaceBox();
        update();
    });
}

QSize GridEditorView::sizeHint() const {
    int w = 0;
    for (int width : gridqt::kWidths) w += width;
    return {w + scroll_->sizeHint().width() + 2, HeaderHeight() + 16 * RowHeight()};
}

int GridEditorView::RowHeight() const {
    return fontMetrics().height() + 8;
}

int GridEditorView::HeaderHeight() const {
    return RowHeight();
}

int GridEditorView::ColumnLeft(int column) const {
    int x = 0;
    for (int c = 0; c < column; ++c) x += gridqt::kWidths[c];
    return x;
}

int GridEditorView::ColumnWidth(int column) const {
    return gridqt::kWidths[column];
}

// Counts whole rows only, and at least one even when the view is lower than its heading. With rows
// of 24 px and a height of 408 px: (408 - 24) / 24 = 16.
int GridEditorView::VisibleRows() const {
    return std::max(1, (height() - HeaderHeight()) / RowHeight());
}

// The left edge belongs to the column and the right edge to the next one, so x = 44 is column 1.
// Right of the last column the result is -1.
int GridEditorView::ColumnAt(int x) const {
    for (int c = 0; c <= GridEditor::kColumns; ++c)
        if (x >= ColumnLeft(c) && x < ColumnLeft(c) + ColumnWidth(c)) return c;
    return -1;
}

// Inverse of CellRect. With rows of 24 px and first row 1, y = 50 gives row 2 in a name column (26
// / 24 + 1) but row 1 in a spacing column (14 / 24 + 1).
int GridEditorView::RowAt(int column, int y) const {
    const int offset = GridEditor::IsSpacing(column) ? RowHeight() / 2 : 0;
    const int inside = y - HeaderHeight() - offset;
    // Must be tested before the division: a small negative value would truncate to 0 and pass for
    // the first row in view. 0 means no row.
    if (inside < 0) return 0;
    return inside / RowHeight() + editor_.FirstRow();
}

QRect GridEditorView::CellRect(int column, int row) const {
    const int offset = GridEditor::IsSpacing(column) ? RowHeight() / 2 : 0;
    return {ColumnLeft(column), HeaderHeight() + offset + (row - editor_.FirstRow()) * RowHeight(),
            ColumnWidth(column), RowHeight()};
}

void GridEditorView::resizeEvent(QResizeEvent*) {
    const int w = scroll_->sizeHint().width();
    scroll_->setGeometry(ColumnLeft(GridEditor::kColumns + 1), 0, w, height());
    scroll_->setRange(1, std::max(1, GridEditor::RowCount(2)));
    PlaceBox();
}

void GridEditorView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor rule(Qt::black);
    for (int c = 0; c <= GridEditor::kColumns; ++c) {
        const QRect head(ColumnLeft(c), 0, ColumnWidth(c), HeaderHeight());
        p.fillRect(head, palette().color(QPalette::Button));
        p.drawText(head, Qt::AlignCenter, QString::fromUtf8(gridqt::kHeadings[c]));
    }
    // Set only after the headings are drawn. The row above the first one in view is painted too,
    // and without the clip it would run over them.
    p.setClipRect(0, HeaderHeight(), ColumnLeft(GridEditor::kColumns + 1),
                  height() - HeaderHeight());
    const int first = editor_.FirstRow();
    for (int c = 0; c <= GridEditor::kColumns; ++c) {
        p.fillRect(ColumnLeft(c), HeaderHeight(), ColumnWidth(c) - 1, height(),
                   c == 0 ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
        const int rows = c == 0 ? GridEditor::RowCount(1) : GridEditor::RowCount(c);
        // Starts one row early because the lower half of the previous spacing shows at the top,
        // and ends late to fill a partly visible row at the bottom. First row 5 with 16 visible
        // rows paints rows 4 to 22.
        for (int r = std::max(1, first - 1); r <= rows && r <= first + VisibleRows() + 1; ++r) {
            const QRect cell = CellRect(c, r);
            p.setPen(rule);
            p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            const QString text =
                c == 0 ? QString::number(r) : QString::fromStdString(GridEditor::Cell(c, r));
            p.drawText(cell.adjusted(c == 0 ? 0 : 4, 0, -2, 0),
                       (c == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter), text);
        }
        p.drawLine(ColumnLeft(c) + ColumnWidth(c) - 1, HeaderHeight(),
                   ColumnLeft(c) + ColumnWidth(c) - 1, height());
    }
}

void GridEditorView::SetNumberBoxes(uicommon::NumberBoxGuard* guard) {
    numberBoxes_ = guard;
    // The check asks the editor's record of wrong spacings, not the text, so the same box accepts
    // anything while it stands on a name.
    guard->Watch(box_, [this] { return CurrentCellWrong(); });
}

bool GridEditorView::CurrentCellWrong() const {
    return column_ != 0 && editor_.WrongCell(column_, editor_.CurrentRow(column_));
}

// With no guard set this refuses nothing, even on a wrong cell.
bool GridEditorView::RefuseCurrentCell() {
    if (!CurrentCellWrong() || numberBoxes_ == nullptr) return false;
    numberBoxes_->RefuseBox(box_);
    return true;
}

void GridEditorView::mouseReleaseEvent(QMouseEvent* e) {
    if (RefuseCurrentCell()) return;
    const int column = ColumnAt(e->position().toPoint().x());
    if (column < 1) return;  // the numbers take no clicks
    const int row = RowAt(column, e->position().toPoint().y());
    if (row < 1) return;
    editor_.Click(column, row, VisibleRows());
    Open(column);
}

void GridEditorView::wheelEvent(QWheelEvent* e) {
    // A usual wheel notch is 120 units, so it moves three rows; turning away from the user goes
    // up. The scroll bar keeps the value within its range.
    scroll_->setValue(scroll_->value() - e->angleDelta().y() / 40);
}

void GridEditorView::Go(const GridEditor::Move& move) {
    // Must come before Open, which takes the row and the first row in view from the editor.
    editor_.Click(move.column, move.row, VisibleRows());
    Open(move.column);
}

void GridEditorView::Open(int column) {
    // Has to precede setText, while the box still holds the old column's text.
    if (column_ != 0 && column_ != column) editor_.Leave(column_, box_->text().toStdString());
    column_ = column;
    // setText emits textChanged at once; without the flag, merely opening a cell would count as a
    // keystroke and invalidate the results.
    loading_ = true;
    box_->setText(QString::fromStdString(GridEditor::Cell(column, editor_.CurrentRow(column))));
    loading_ = false;
    {
        const QSignalBlocker block(scroll_);
        scroll_->setValue(editor_.FirstRow());
    }
    PlaceBox();
    box_->show();
    box_->selectAll();
    box_->setFocus();
    update();
}

// Does nothing while no box is open, as the painted cells are read afresh at each repaint.
void GridEditorView::Reload() {
    if (column_ == 0 || !box_->isVisible()) return;
    loading_ = true;
    box_->setText(QString::fromStdString(GridEditor::Cell(column_, editor_.CurrentRow(column_))));
    loading_ = false;
    update();
}

void GridEditorView::PlaceBox() {
    if (column_ == 0) return;
    box_->setGeometry(CellRect(column_, editor_.CurrentRow(column_)));
}

// Handles Tab before the line edit sees it; returning true keeps Qt from moving the focus along
// its own chain as well.
bool GridEditorView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == box_ && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const bool back = key->key() == Qt::Key_Backtab ||
                          (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() == Qt::Key_Tab || back) {
            // A spacing that is no number is not left.
            if (RefuseCurrentCell()) return true;
            const GridEditor::Move move =
                back ? editor_.BackTabFrom(column_) : editor_.TabFrom(column_);
            if (move.stop == GridEditor::Stop::Cell) {
                Go(move);
            } else {
                editor_.Leave(column_, box_->text().toStdString());
                // Cleared before hide(), because hiding the focused box sends a FocusOut back
                // through this filter, and column 0 makes the branch below skip it.
                column_ = 0;
                box_->hide();
                (move.stop == GridEditor::Stop::BaseSpacing ? leaveBackward_ : leaveForward_)();
            }
            return true;
        }
    }
    // A popup, such as the box's own context menu, borrows the focus only for a while, so it does
    // not close the box.
    if (watched == box_ && e->type() == QEvent::FocusOut && column_ != 0) {
        // Leaving the box for anything but another cell: it keeps its text and hides.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // A spacing that is no number keeps its box: the focus comes back to it.
        if (reason != Qt::PopupFocusReason && !CurrentCellWrong()) {
            editor_.Leave(column_, box_->text().toStdString());
            column_ = 0;
            box_->hide();
            update();
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace uigeneral
