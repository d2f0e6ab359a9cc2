/*
 * Shows the form's cells in a table with a class combo beside each row, and passes edits back as
 * they happen. ShowCells copies form to widgets with filling_ set, so that the change handlers do
 * not write the same values back; user edits travel the other way through itemChanged and the
 * combos. Tab keys reach the form's walk from two places, the delegate while an editor is open and
 * the dialog's event filter otherwise, and FocusTo then carries out the answer. Table rows count
 * from 0 and form rows from 1, so each crossing shifts by one.
 */
#include "ui/general/allowable_stress_qt.h"

#include "ui/common/window_support_qt.h"
#include "platform/qt_backends.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace uigeneral {

namespace stressqt {

// The frame a window manager adds around the client area: title bar and borders.
constexpr int kFrameWidth = 12, kFrameHeight = 36;

// The cell editor: one line of at most ten characters. Tab and Shift+Tab in it go to `walk`
// (the dialog's own walk through the cells) before the view's editing sees them.
class CellDelegate : public QStyledItemDelegate {
  public:
    // walk returns true when it has dealt with the key, which then goes no further.
    CellDelegate(std::function<bool(QKeyEvent*)> walk, QObject* parent)
        : QStyledItemDelegate(parent), walk_(std::move(walk)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            // The same limit as SetCell, so the editor stops the typing where the form would cut
            // the text.
            line->setMaxLength(AllowableStressForm::kMaxCellChars);
            // EditCurrentCell finds the open editor by this name.
            line->setObjectName(QStringLiteral("Text1"));
        }
        return editor;
    }

  protected:
    bool eventFilter(QObject* editor, QEvent* e) override {
        // The base filter would treat Tab as commit and edit the next item, so walk has to be
        // asked first. The type test also makes the cast to QKeyEvent valid.
        if (e->type() == QEvent::KeyPress && walk_(static_cast<QKeyEvent*>(e))) return true;
        return QStyledItemDelegate::eventFilter(editor, e);
    }

  private:
    std::function<bool(QKeyEvent*)> walk_;
};

// In grid column order, the same order that StrengthOfColumn expects.
const char* const kHeaders[12] = {"材種名称",   "圧縮",         "引張り",     "曲げ",
                                  "曲げ幅",     "せん断",       "せん断幅",   "めり込み",
                                  "ヤング係数", "ヤング係数幅", "梁せい最小", "梁せい最大"};

}  // namespace stressqt

AllowableStressDialog::AllowableStressDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("許容応力度の設定"));
    setObjectName(QStringLiteral("FxSetForm"));
    setWindowFlags(platform::DialogWindowFlags());
    auto* layout = new QVBoxLayout(this);
    auto* heading =
        new QLabel(QStringLiteral("基準強度 (N/mm2) ／ ヤング係数 (N/mm2) ／ 梁せい (cm)"), this);
    layout->addWidget(heading);
    auto* body = new QHBoxLayout;
    grid_ = new QTableWidget(AllowableStressForm::kRows, AllowableStressForm::kColumns, this);
    grid_->setObjectName(QStringLiteral("Picture3"));
    // A view does not take ownership of its delegate; passing grid_ as parent gets it deleted with
    // the table. The callback uses ok_, which is created further down but before any editor can
    // open.
    grid_->setItemDelegate(new stressqt::CellDelegate(
        [this](QKeyEvent* key) {
            const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held, so both forms are
            // tested.
            const bool backTab =
                key->key() == Qt::Key_Backtab ||
                (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter accepts the dialog with the typed text already in its cell.
                ok_->click();
                return true;
            }
            if (!tab && !backTab) return false;
            grid_->setFocus();  // closes the editor, which hands its text to the cell
            // The walk starts from the form's cursor, which currentCellChanged keeps on the edited
            // cell.
            FocusTo(tab ? form_.TabFromEditor() : form_.BackTabFromEditor());
            return true;
        },
        grid_));
    QStringList headers;
    for (const char* h : stressqt::kHeaders) headers << QString::fromUtf8(h);
    grid_->setHorizontalHeaderLabels(headers);
    QStringList rows;
    for (int r = 1; r <= AllowableStressForm::kRows; ++r)
        rows << QString::fromStdString(AllowableStressForm::RowLabel(r));
    grid_->setVerticalHeaderLabels(rows);
    // These triggers include a change of the current cell, on which EditCurrentCell relies to open
    // the editor.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab must not move the table's current cell by itself, since the form's walk decides where it
    // goes.
    grid_->setTabKeyNavigation(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid_->installEventFilter(this);
    body->addWidget(grid_, 1);
    // Each class combo stands level with its row: the rows are as tall as a combo and the
    // column holds them without gaps, below the header and the table's frame.
    auto* classColumn = new QVBoxLayout;
    classColumn->setSpacing(0);
    classColumn->addSpacing(grid_->horizontalHeader()->sizeHint().height() + grid_->frameWidth());
    // A temporary combo gives the height used for both the rows and the real combos; the fixed
    // mode below stops the user from dragging a row out of line.
    const int rowHeight = QComboBox().sizeHint().height();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int r = 1; r <= AllowableStressForm::kRows; ++r) {
        auto* combo = new QComboBox(this);
        combo->setFixedHeight(rowHeight);
        combo->setObjectName(QStringLiteral("ComboSS(%1)").arg(r));
        for (const auto& name : AllowableStressForm::ClassNames())
            combo->addItem(QString::fromStdString(name));
        // Connected after the items are added: the first addItem moves the index from -1 to 0, and
        // that signal would store class 0 in the form before ShowCells has read the loaded class.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, r](int i) {
            if (!filling_) form_.SetClass(r, i);
        });
        classes_[static_cast<std::size_t>(r)] = combo;
        classColumn->addWidget(combo);
    }
    classColumn->addStretch(1);
    body->addLayout(classColumn);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("了解"), this);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    defaults_ = new QPushButton(QStringLiteral("初期化"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    cancel_->setObjectName(QStringLiteral("Command2"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(defaults_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Tab order: the class combos, the buttons, then the grid (its cells are walked by Tab).
    QWidget* previous = classes_[1];
    for (int r = 2; r <= AllowableStressForm::kRows; ++r) {
        setTabOrder(previous, classes_[static_cast<std::size_t>(r)]);
        previous = classes_[static_cast<std::size_t>(r)];
    }
    setTabOrder(previous, ok_);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, defaults_);
    setTabOrder(defaults_, grid_);
    // The button and the first combo are the grid's neighbours in the walk, so Tab on one and
    // Shift+Tab on the other must enter at a chosen cell.
    defaults_->installEventFilter(this);
    classes_[1]->installEventFilter(this);
    // The form stores the text even when it is wrong; it is merely coloured here, and Accept does
    // the refusing.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (filling_) return;
        form_.SetCell(item->row() + 1, item->column(), item->text().toStdString());
        ShowWrongCell(item);
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Keeps the form's cursor in step with mouse and arrow keys. The table reports -1 when it
        // has no current cell, which must not reach the form.
        if (row >= 0 && column >= 0) form_.SetCurrent(row + 1, column + 1);
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // An open editor hands its text over first.
        if (QWidget* editor = QApplication::focusWidget(); editor && grid_->isAncestorOf(editor))
            grid_->setFocus();
        // On a refusal the form's cursor is already on the wrong cell, so the dialog stays open
        // with that cell in edit.
        if (!form_.Accept()) {
            EditCurrentCell();
            return;
        }
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults_, &QPushButton::clicked, this, [this] {
        // Changes the form's cells alone, so cancelling afterwards still leaves the project's
        // table as it was.
        form_.Defaults();
        ShowCells();
    });
    ShowCells();
    // As large as the table with every column whole, within the screen: the dialog is centred
    // on it, so its frame stands out beyond the client area on every side.
    grid_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    const QSize free = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    // The frame is taken off the free area first: with the fallback of 1024 x 768 the limit is
    // 1012 x 732.
    resize(FirstUseSize(minimumSizeHint(), sizeHint(),
                        free - QSize(stressqt::kFrameWidth, stressqt::kFrameHeight)));
}

void AllowableStressDialog::ShowWrongCell(QTableWidgetItem* item) {
    // A cell that is no number shows red on pale red until it is mended.
    const bool wrong = AllowableStressForm::IsWrongCell(item->column(), item->text().toStdString());
    // Setting a colour also raises itemChanged, which would call this method again from its
    // handler. The table still repaints, because its model's own signals are not blocked.
    const QSignalBlocker block(grid_);
    item->setForeground(wrong ? QBrush(QColor(0xc0, 0, 0)) : QBrush());
    item->setBackground(wrong ? QBrush(QColor(0xff, 0xe0, 0xe0)) : QBrush());
}

void AllowableStressDialog::ShowCells() {
    // Without this flag the handlers would write back what is being shown, and SetCell would cut a
    // loaded name longer than ten characters.
    filling_ = true;
    for (int r = 1; r <= AllowableStressForm::kRows; ++r) {
        for (int c = 0; c < AllowableStressForm::kColumns; ++c) {
            const QString text = QString::fromStdString(form_.Cell(r, c));
            // The first call creates the items, which the table then owns; later calls reuse them.
            if (QTableWidgetItem* item = grid_->item(r - 1, c)) {
                item->setText(text);
            } else {
                grid_->setItem(r - 1, c, new QTableWidgetItem(text));
            }
        }
        const int cls = form_.Class(r);
        // A class outside 0..2 shows as an empty combo. The form keeps the odd number, and Accept
        // writes it back unless the user picks a class.
        classes_[static_cast<std::size_t>(r)]->setCurrentIndex(cls >= 0 && cls <= 2 ? cls : -1);
    }
    filling_ = false;
}

void AllowableStressDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ok_->setFocus();
}

void AllowableStressDialog::EditCurrentCell() {
    // Both values are read before the focus moves: a table without a current cell may pick one on
    // receiving focus, and currentCellChanged would then overwrite the form's cursor.
    const int row = form_.CurrentRow() - 1;
    const int column = form_.CurrentColumn() - 1;
    grid_->setFocus();
    // A change of the current cell opens the editor by itself; the same cell needs asking.
    const bool same = grid_->currentRow() == row && grid_->currentColumn() == column;
    grid_->setCurrentCell(row, column);
    if (same) grid_->editItem(grid_->item(row, column));
    // Selecting the text lets the next typed character replace the old value.
    if (auto* editor = grid_->findChild<QLineEdit*>(QStringLiteral("Text1"))) editor->selectAll();
}

// Call it after the form's walk, which has already moved the cursor; for the two targets outside
// the grid the cursor stays where it was.
void AllowableStressDialog::FocusTo(AllowableStressForm::Focus focus) {
    switch (focus) {
        case AllowableStressForm::Focus::Editor:
            EditCurrentCell();
            break;
        case AllowableStressForm::Focus::FirstClass:
            classes_[1]->setFocus(Qt::TabFocusReason);
            break;
        case AllowableStressForm::Focus::DefaultsButton:
            defaults_->setFocus(Qt::BacktabFocusReason);
            break;
    }
}

// Handles Tab keys on the three watched widgets. Returning true matters, as Qt would otherwise
// move the focus a second time by its own tab order.
bool AllowableStressDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    const bool tab = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    const bool backTab = key->key() == Qt::Key_Backtab ||
                         (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!tab && !backTab) return QDialog::eventFilter(watched, e);
    // Forward from this button enters at the first cell; Shift+Tab here falls through to the
    // normal order and goes to the cancel button.
    if (watched == defaults_ && tab) {
        form_.EnterFromStart();
        EditCurrentCell();
        return true;
    }
    // Backward from the first combo enters at the last cell, the reverse of the step that
    // FirstClass makes.
    if (watched == classes_[1] && backTab) {
        form_.EnterFromEnd();
        EditCurrentCell();
        return true;
    }
    // Reached when the table itself has the focus with no editor open; the walk goes on from the
    // form's cursor.
    if (watched == grid_) {
        FocusTo(tab ? form_.TabFromEditor() : form_.BackTabFromEditor());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace uigeneral
