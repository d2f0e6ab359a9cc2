/*
 * Presents one kind of member at a time as a toolbar of kinds, a list of members and an editor,
 * and passes what the user does to `form_`, which holds the state. Operations that add, delete,
 * copy, move or change the kind first ask `numberBoxes_->RefuseWrong()`, then call `form_`, then
 * copy the form back into the widgets through `AfterListChange` and `Refresh`. Plain typing and
 * option clicks go straight to `form_`. Controls are found again by object name through `Control`,
 * so names given while building must match those used in the refreshes. Free functions at the end
 * keep one shared window and open, record or close it.
 */
#include "sub/program/sub_member_input_qt.h"

#include "ui/common/number_box_qt.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "sub/program/member_kinds.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_general_items_qt.h"
#include "sub/program/sub_input_widgets_qt.h"
#include "ui/common/wheel_scroll_qt.h"
#include "ui/common/window_support_qt.h"

namespace sub {

namespace memberqt {

// The colour of the corner that marks a kind holding members.
const QColor kHeldKindMark(0, 96, 192);

// A kind button's picture: the kind name in two short lines (its first two characters, then
// the words in parentheses or its last two), small enough that the whole toolbar fits the
// window's default width. A kind that holds members has its upper right corner filled.
QIcon KindIcon(const std::string& name, bool holdsMembers) {
    const QString text = QString::fromStdString(name);
    QString first = text.left(2), second;
    // A name "ABCD(EF)" gives "AB" above "EF": the parentheses stand at 4 and 7, so `mid` takes 7
    // - 4 - 1 = 2 characters from 5. Without parentheses "ABCD" gives "AB" and "CD", and "ABC"
    // gives "AB" and "BC", sharing the middle character. A name of one or two characters leaves
    // `second` empty and is centred in the whole picture.
    const auto open = text.indexOf(QChar(u'('));
    if (open >= 0)
        second = text.mid(open + 1, text.indexOf(QChar(u')')) - open - 1);
    else if (text.size() > 2)
        second = text.right(2);
    QPixmap pixmap(22, 24);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    // A one pixel outline covers one pixel more than the given width and height, so 21 by 23
    // reaches the last column and row of the 22 by 24 pixmap.
    p.drawRect(0, 0, 21, 23);
    if (second.isEmpty()) {
        p.drawText(QRect(1, 1, 20, 22), Qt::AlignCenter, first);
    } else {
        p.drawText(QRect(1, 1, 20, 11), Qt::AlignCenter, first);
        p.drawText(QRect(1, 12, 20, 11), Qt::AlignCenter, second);
    }
    // Drawn after the text and the frame, so the mark lies over both where they meet. The pen is
    // off so that the triangle gets no black outline.
    if (holdsMembers) {
        p.setPen(Qt::NoPen);
        p.setBrush(kHeldKindMark);
        p.drawPolygon(QPolygon({QPoint(16, 1), QPoint(21, 1), QPoint(21, 6)}));
    }
    return QIcon(pixmap);
}

// Indexed by option number less one: option 9 shows "9" and option 10 shows "A". It needs at least
// `kSpeciesCount` entries, since `BuildOptionFrames` reads one for each option.
const char* const kSpeciesCaptions[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C"};

}  // namespace memberqt

// Builds the parts in the order they depend on each other, then opens the form and shows it.
// Nothing may call `Refresh` before the toolbar, list and editor exist, because it writes to all
// three.
MemberInputWindow::MemberInputWindow(QWidget* parent) : InputWindowBase(2, parent) {
    setWindowTitle(QStringLiteral("部材の入力"));
    setObjectName(QStringLiteral("INP_Bz"));
    // The whole default height, so that the value fields open in sight, not below the fold.
    RestoreSubWindowPlacement(*this, 2, 11160, 7200, true);
    // Created before any control: `BuildValueControls` registers its boxes with it at once, and
    // the click handlers call it later.
    numberBoxes_ = new uicommon::NumberBoxGuard(this, kProgramTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolbar();
    layout->addWidget(toolbar_);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("LabelM"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(7);
    listSide_ = BuildListSide();
    editorArea_ = BuildEditor();
    // The editor of some kinds is taller than the window: it scrolls inside the window, which
    // keeps its size, rather than growing the window past the screen's bottom.
    editorScroll_ = Named("PictureScroll", new QScrollArea(this));
    editorScroll_->setWidgetResizable(true);
    editorScroll_->setFrameShape(QFrame::NoFrame);
    editorScroll_->setWidget(editorArea_);
    // A wheel over the editor scrolls it: it never changes a value it passes over.
    uicommon::WheelScrollsPage(editorScroll_);
    splitter_->addWidget(listSide_);
    splitter_->addWidget(editorScroll_);
    // The sizes are kept in twips and divided down to pixels. At 15 twips to a pixel, 500 becomes
    // 33, 450 becomes 30 and the list's starting width of 3500 becomes 233.
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    // The splitter is accepted from 500 twips to the window width less 500.
    listSide_->setMinimumWidth(static_cast<int>(500 / tpp));
    editorScroll_->setMinimumWidth(static_cast<int>(450 / tpp));
    splitter_->setSizes({static_cast<int>(3500 / tpp), static_cast<int>(width() - 3500 / tpp)});
    layout->addWidget(splitter_, 1);
    // Comes after both sides are built, since the tab order looks its controls up by name.
    SetMemberTabOrder();
    // The form is opened before the first `Refresh`, which reads the kind, rows and fields from
    // it. While the kind is 0 that `Refresh` leaves just the toolbar in sight.
    form_.Open();
    Refresh();
}

void MemberInputWindow::SetMemberTabOrder() {
    std::vector<std::string> names = {"Text1"};
    for (int i = 1; i <= kSpeciesCount; ++i) names.push_back(ControlName("ZaisyuSelect", i));
    for (int i = 0; i <= 2; ++i) names.push_back(ControlName("CcuSelect", i));
    // There is no option 3: `BuildOptionFrames` creates these same four numbers, and the list here
    // must follow it.
    for (int i : {0, 1, 2, 4}) names.push_back(ControlName("StypeSelect", i));
    for (int f = 0; f < kFieldCount; ++f) names.push_back(ControlName("Text10", f));
    // The indexed names are spelled out here and must equal what `ControlName` makes when the
    // controls are built, such as "ComboK(0)" for index 0.
    for (const char* name : {"Combo1", "Combo2", "ComboK(0)", "ComboK(1)", "ComboK(2)", "Command1",
                             "Command3", "Command5", "Command4(0)", "Command4(1)"})
        names.push_back(name);
    uigeneral::SetTabOrderOf(names, [this](const std::string& name) { return Control(name); });
}

MemberInputWindow::~MemberInputWindow() = default;

// Fills `kindActions_` and `kindButtons_`, both indexed by kind number. Slot 0 stays null, because
// kind 0 means that no kind is chosen.
void MemberInputWindow::BuildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("ToolbarBz"));
    toolbar_->setIconSize(QSize(22, 24));
    kinds_ = new QActionGroup(this);
    kinds_->setExclusive(true);
    for (int kind = 1; kind < kKindCount; ++kind) {
        const std::string name(memberKind(kind).name);
        // A kind without a name is a gap in the toolbar. Its slots in both arrays stay null, which
        // is why the other loops over the kinds test the pointer first.
        if (name.empty()) {
            toolbar_->addSeparator();
            continue;
        }
        // The picture starts unmarked, in step with `marked_`, which starts at 0; `Refresh`
        // redraws it once the kind is found to hold members.
        QAction* action = toolbar_->addAction(memberqt::KindIcon(name, false), ToQString(name));
        action->setToolTip(ToQString(name));
        action->setCheckable(true);
        kinds_->addAction(action);
        kindActions_[static_cast<size_t>(kind)] = action;
        // The kinds are one stop of the Tab order, walked with the arrows and chosen with
        // Space or Enter, as a group of options is.
        QWidget* button = toolbar_->widgetForAction(action);
        button->setObjectName(QString::fromStdString(ControlName("KindButton", kind)));
        button->installEventFilter(this);
        kindButtons_[static_cast<size_t>(kind)] = button;
        connect(action, &QAction::triggered, this, [this, kind] {
            // Qt has already checked the clicked button when `triggered` arrives. On a refusal
            // `Refresh` therefore moves the check back to the kind the form still has. Setting the
            // check from code does not emit `triggered`, so this handler is not entered again.
            if (numberBoxes_->RefuseWrong()) {
                Refresh();
                return;
            }
            form_.ChooseKind(static_cast<int16_t>(kind));
            SetKindTabStop(kind);
            AfterListChange();
            // With no member shown the list takes the keys: Enter on "新規" adds one.
            if (!form_.EditorVisible()) list_->setFocus(Qt::OtherFocusReason);
        });
    }
    // Until a kind is chosen or `FocusKinds` runs, Tab reaches the toolbar at the first kind.
    SetKindTabStop(1);
    // The toolbar's style draws no focus: the button the keys are on is framed.
    toolbar_->setStyleSheet(QStringLiteral("QToolButton:focus { border: 2px solid #2a5db0; }"));
}

// Gives one button `StrongFocus`, which includes Tab, and the rest `ClickFocus`, which takes the
// mouse but not Tab. Every button is set on each call, so the former stop is cleared without
// having to be remembered.
void MemberInputWindow::SetKindTabStop(int kind) {
    for (size_t k = 0; k < kindButtons_.size(); ++k)
        if (kindButtons_[k])
            kindButtons_[k]->setFocusPolicy(static_cast<int>(k) == kind ? Qt::StrongFocus
                                                                        : Qt::ClickFocus);
}

// Called from `eventFilter` for a key pressed on a kind button. The arrows move the focus without
// choosing a kind; the kind changes on Space, Return or Enter.
bool MemberInputWindow::KindButtonKey(int kind, const QKeyEvent& key) {
    const auto step = [this, kind](int direction) {
        // Steps over the null slots of separators: with a separator at 8, Right from 7 skips 8 and
        // stops at 9. There is no wrap, so at either end the loop runs out and the focus stays,
        // yet the key still counts as taken.
        for (int k = kind + direction; k > 0 && k < kKindCount; k += direction) {
            if (!kindButtons_[static_cast<size_t>(k)]) continue;
            // The Tab stop moves along with the focus, so that leaving the toolbar and coming back
            // by Tab returns to the same button.
            SetKindTabStop(k);
            kindButtons_[static_cast<size_t>(k)]->setFocus(Qt::TabFocusReason);
            return;
        }
    };
    switch (key.key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            step(-1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            step(1);
            return true;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Goes through the action, so a key press runs the same refusal check and refresh as a
            // mouse click.
            kindActions_[static_cast<size_t>(kind)]->trigger();
            return true;
        default:
            return false;
    }
}

// Builds the arrows and the list and sets `list_`. The rows are filled later by `RefreshList`.
QWidget* MemberInputWindow::BuildListSide() {
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    auto* arrows = Named("Picture1", new QWidget(side));
    auto* h = new QHBoxLayout(arrows);
    h->setContentsMargins(2, 2, 2, 2);
    for (int direction = 0; direction < 2; ++direction) {
        auto* arrow = Named(ControlName("Picture11", direction), new QToolButton(arrows));
        arrow->setArrowType(direction == 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setToolTip(direction == 0 ? QStringLiteral("上へ") : QStringLiteral("下へ"));
        // `direction` is handed to `MoveMember` as it stands: 0 for the upper arrow, 1 for the
        // lower.
        connect(arrow, &QToolButton::clicked, this, [this, direction] {
            if (numberBoxes_->RefuseWrong()) return;
            form_.MoveMember(static_cast<int16_t>(direction));
            AfterListChange();
        });
        h->addWidget(arrow);
    }
    h->addStretch();
    v->addWidget(arrows);
    list_ = Named("ListView1", new QTreeWidget(side));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setColumnWidth(0, static_cast<int>(1500 / uigeneral::TwipsPerPixelOf(this)));
    list_->installEventFilter(this);
    // A row chosen by the mouse or any key of the list shows its member.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item) return;
        // While a box holds a wrong text the form is not told of the new row. The work is put off
        // to the event loop because the current item cannot usefully be reset in the middle of its
        // own change signal. `Refresh` then selects `form_.SelectedRow()` again, with the list's
        // signals blocked so that this handler does not run once more.
        if (form_.HasWrongBox()) {
            // The member shown stays, and so does its row: put back once the list has handled
            // the click that chose another (a box left by the click was refused already).
            QTimer::singleShot(0, this, [this] {
                QWidget* focus = QApplication::focusWidget();
                if (focus == nullptr || !numberBoxes_->IsWrong(focus)) numberBoxes_->RefuseWrong();
                Refresh();
            });
            return;
        }
        // Rows of the form count from 1 and items of the list from 0, so the first item is row 1.
        form_.ClickRow(static_cast<int16_t>(list_->indexOfTopLevelItem(item) + 1));
        RefreshEditor();
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The last row stands for a new member, not an existing one. With five rows it is item 4,
        // and 4 + 1 equals `RowCount()`. A double click on another row does nothing beyond the
        // selection its first click made.
        if (list_->indexOfTopLevelItem(item) + 1 == form_.RowCount()) {
            if (numberBoxes_->RefuseWrong()) return;
            form_.NewMember();
            AfterListChange();
        }
    });
    v->addWidget(list_, 1);
    return side;
}

// Lays the panel out in grid rows: heading, title, option frames, then values beside the figure.
// The operation buttons lie outside `editorPanel_`, so they can stay when the panel is hidden.
QWidget* MemberInputWindow::BuildEditor() {
    auto* area = Named("Picture0", new QWidget(this));
    auto* v = new QVBoxLayout(area);
    BuildEditorButtons(area, v);
    editorPanel_ = Named("PictureA", new QWidget(area));
    auto* panel = new QGridLayout(editorPanel_);
    panel->addWidget(Named("Label0", new QLabel(editorPanel_)), 0, 0, 1, 2);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Named("Label10", new QLabel(QStringLiteral("タイトル"), editorPanel_)));
    auto* title = Named("Text1", new InputBox(kMemberNameChars, editorPanel_));
    // `textEdited` comes from the user's typing and not from `setText`, so filling the box in
    // `RefreshEditor` does not write back to the form. The list is refreshed because its second
    // column shows the title.
    connect(title, &QLineEdit::textEdited, this, [this](const QString& text) {
        form_.TypeTitle(text.toStdString());
        RefreshList();
    });
    titleRow->addWidget(title, 1);
    panel->addLayout(titleRow, 1, 0, 1, 2);
    panel->addLayout(BuildOptionFrames(), 2, 0, 1, 2);
    // Must come before the next line: it creates the `values_` layout that is added there.
    BuildValueControls();
    panel->addLayout(values_, 3, 0);
    figure_ = Named("MetaPic", new FigureBox(editorPanel_));
    figure_->setFixedSize(200, 200);
    panel->addWidget(figure_, 3, 1, Qt::AlignTop);
    // The empty row 4 and column 2 take up the spare room, so the controls keep together at the
    // top left.
    panel->setRowStretch(4, 1);
    panel->setColumnStretch(2, 1);
    v->addWidget(editorPanel_, 1);
    // With no member shown the buttons stay at the top; the room below stays empty.
    v->addStretch(0);
    return area;
}

void MemberInputWindow::BuildEditorButtons(QWidget* area, QVBoxLayout* v) {
    auto* buttons = new QHBoxLayout;
    struct ButtonDef {
        const char* name;
        const char* caption;
        void (MemberInputForm::*operation)();
    };
    // The table lives only as long as this method. Each click handler below keeps its own copy of
    // the member function pointer and applies it to `form_`.
    const ButtonDef defs[] = {
        {"Command1", "新規", &MemberInputForm::NewMember},
        {"Command3", "このデータをコピーして新規", &MemberInputForm::CopyMember},
        {"Command5", "削除", &MemberInputForm::DeleteSelectedMember},
        {"Command4(0)", "前データ", &MemberInputForm::PreviousMember},
        {"Command4(1)", "次データ", &MemberInputForm::NextMember}};
    // The list operations on one line, previous and next on the next, so that the captions
    // fit beside a list of the default width.
    auto* steps = new QHBoxLayout;
    // The name decides the line: names beginning with "Command4" go to `steps`, the others to
    // `buttons`.
    for (const ButtonDef& def : defs) {
        auto* button = Named(def.name, new QPushButton(QString::fromUtf8(def.caption), area));
        (std::string(def.name).rfind("Command4", 0) == 0 ? steps : buttons)->addWidget(button);
        // Each operation refuses to start while a number box holds a text that is no number.
        connect(button, &QPushButton::clicked, this, [this, operation = def.operation] {
            if (numberBoxes_->RefuseWrong()) return;
            (form_.*operation)();
            AfterListChange();
        });
    }
    buttons->addStretch();
    steps->addStretch();
    v->addLayout(buttons);
    v->addLayout(steps);
}

// Each frame is the parent of its own radio buttons, and Qt makes radio buttons with the same
// parent exclusive, so a choice in one frame leaves the other two alone. The handlers use
// `clicked`, which `setChecked` does not emit, so a refresh does not come back as a choice.
QVBoxLayout* MemberInputWindow::BuildOptionFrames() {
    // The three frames share one place; at most one shows.
    auto* frames = new QVBoxLayout;
    auto* species = Named("Frame2", new QGroupBox(QStringLiteral("材種"), editorPanel_));
    auto* sg = new QGridLayout(species);
    for (int16_t i = 1; i <= kSpeciesCount; ++i) {
        auto* option =
            Named(ControlName("ZaisyuSelect", i),
                  new QRadioButton(QString::fromUtf8(memberqt::kSpeciesCaptions[i - 1]), species));
        connect(option, &QRadioButton::clicked, this, [this, i] { form_.ClickSpecies(i); });
        // Six options to a row: option 6 lands in row 0, column 5, and option 7 in row 1, column
        // 0.
        sg->addWidget(option, (i - 1) / 6, (i - 1) % 6);
    }
    frames->addWidget(species);
    auto* fixity = Named("Frame1", new QGroupBox(QStringLiteral("種別"), editorPanel_));
    auto* fg = new QHBoxLayout(fixity);
    // The number is both part of the control's name and the value passed to `ClickFixity`, so the
    // jump from 2 to 4 must be kept in step with the tab order and with `RefreshEditor`.
    const std::pair<int16_t, const char*> fixities[] = {
        {0, "4辺固定"}, {1, "3辺固定"}, {2, "2辺固定"}, {4, "0辺固定"}};
    for (const auto& [index, caption] : fixities) {
        auto* option = Named(ControlName("StypeSelect", index),
                             new QRadioButton(QString::fromUtf8(caption), fixity));
        // The named copy of `index` is needed because C++17 does not let a lambda capture a
        // structured binding directly.
        connect(option, &QRadioButton::clicked, this, [this, index = index] {
            form_.ClickFixity(index);
            RefreshEditor();
        });
        fg->addWidget(option);
    }
    frames->addWidget(fixity);
    auto* support = Named("FrameCCU", new QGroupBox(QStringLiteral("種別"), editorPanel_));
    auto* cg = new QHBoxLayout(support);
    const char* supports[] = {"連続梁", "単純梁", "片持ち梁"};
    for (int16_t i = 0; i < 3; ++i) {
        auto* option = Named(ControlName("CcuSelect", i),
                             new QRadioButton(QString::fromUtf8(supports[i]), support));
        connect(option, &QRadioButton::clicked, this, [this, i] {
            form_.ClickSupport(i);
            RefreshEditor();
        });
        cg->addWidget(option);
    }
    frames->addWidget(support);
    return frames;
}

// Creates the controls as children of `editorPanel_` but puts none into `values_`: which of them
// show, and in which row, depends on the form and is settled in `RefreshEditor`.
void MemberInputWindow::BuildValueControls() {
    values_ = new QGridLayout;
    for (int16_t f = 0; f < kFieldCount; ++f) {
        // The captions pad with blanks so that their units line up.
        auto* caption = Named(ControlName("Label11", f), new QLabel(editorPanel_));
        caption->setFont(uigeneral::FixedPitchFontOf(*caption));
        auto* box = Named(ControlName("Text10", f),
                          new InputBox(f == 9 ? kSlopeBoxChars : kInputBoxChars, editorPanel_));
        connect(box, &QLineEdit::textEdited, this,
                [this, f](const QString& text) { form_.TypeField(f, text.toStdString()); });
        // The guard gets functions rather than values, because whether a box is wrong changes with
        // typing and its rule changes with the form's current kind.
        numberBoxes_->Watch(
            box, [this, f] { return form_.Fields()[static_cast<size_t>(f)].wrong; },
            [this, f] { return MemberFieldRule(form_.Kind(), f); });
    }
    // Belongs to field 9, the one box with its own length limit; `RefreshEditor` puts it to the
    // right of that box.
    Named("Label1", new QLabel(QStringLiteral("/10"), editorPanel_));
    Named("LabelCombo1", new QLabel(QStringLiteral("配筋"), editorPanel_));
    auto* slab = Named("Combo1", new QComboBox(editorPanel_));
    for (const std::string& item : MemberInputForm::SlabBarItems()) slab->addItem(ToQString(item));
    // `activated` reports a choice by the user and is not emitted by `setCurrentIndex`, so
    // `RefreshEditor` can set the list without changing the form.
    connect(slab, &QComboBox::activated, this,
            [this](int i) { form_.ChooseSlabBars(static_cast<int16_t>(i)); });
    Named("LabelCombo2", new QLabel(QStringLiteral("Fb 割増係数"), editorPanel_));
    auto* factor = Named("Combo2", new QComboBox(editorPanel_));
    factor->setEditable(true);
    // Typed text is not added as an item, so the positions given to `ChooseFactor` keep matching
    // `FactorItems()`. Typing and choosing reach the form by separate ways, `TypeFactor` and
    // `ChooseFactor`.
    factor->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& item : MemberInputForm::FactorItems()) factor->addItem(ToQString(item));
    connect(factor->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.TypeFactor(text.toStdString()); });
    numberBoxes_->Watch(
        factor, [this] { return form_.FactorWrong(); }, [] { return FactorRule(); });
    connect(factor, &QComboBox::activated, this,
            [this](int i) { form_.ChooseFactor(static_cast<int16_t>(i)); });
    const char* barCaptions[] = {"上部主筋", "下部主筋", "ＳＴ"};
    for (int16_t k = 0; k < 3; ++k) {
        Named(ControlName("LabelComboK", k),
              new QLabel(QString::fromUtf8(barCaptions[k]), editorPanel_));
        auto* bars = Named(ControlName("ComboK", k), new QComboBox(editorPanel_));
        // The first two lists share the main bar items; the third, k = 2, has the stirrup items.
        for (const std::string& item :
             k == 2 ? MemberInputForm::StirrupItems() : MemberInputForm::MainBarItems())
            bars->addItem(ToQString(item));
        connect(bars, &QComboBox::activated, this,
                [this, k](int i) { form_.ChooseBars(k, static_cast<int16_t>(i)); });
    }
}

void MemberInputWindow::RefreshList() {
    // Without the block, selecting the row below would emit `currentItemChanged` and be taken for
    // a click by the user.
    const QSignalBlocker block(list_);
    const auto& rows = form_.Rows();
    // The items are made anew when their number has changed; otherwise the present ones are kept
    // and just get new texts.
    if (list_->topLevelItemCount() != static_cast<int>(rows.size())) {
        list_->clear();
        for (size_t i = 0; i < rows.size(); ++i) list_->addTopLevelItem(new QTreeWidgetItem(list_));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(i));
        item->setText(0, ToQString(rows[i].label));
        item->setText(1, ToQString(rows[i].title));
    }
    // A row from 1 to `RowCount()` selects the item one lower, so row 3 is item 2. A row outside
    // that range, such as 0, leaves the list without a current item.
    const int16_t selected = form_.SelectedRow();
    if (selected >= 1 && selected <= form_.RowCount()) {
        QTreeWidgetItem* item = list_->topLevelItem(selected - 1);
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    } else {
        list_->setCurrentItem(nullptr);
    }
}

// Copies the form's state into the editor. It can run again and again, since it sets each visible
// part from the form and relies on nothing left by the last call.
void MemberInputWindow::RefreshEditor() {
    const bool shown = form_.EditorVisible();
    editorPanel_->setVisible(shown);
    // "Command1" is not in this list: it must stay in reach when no member is shown, so that a
    // first one can be added.
    for (const char* name : {"Command3", "Command5", "Command4(0)", "Command4(1)"})
        Control(name)->setVisible(shown);
    Control("Command4(0)")->setEnabled(form_.PreviousEnabled());
    Control("Command4(1)")->setEnabled(form_.NextEnabled());
    // With no member shown the hidden controls keep their old contents; they are filled again the
    // next time the panel shows.
    if (!shown) return;
    static_cast<QLabel*>(Control("Label0"))->setText(ToQString(form_.Heading()));
    auto* title = static_cast<QLineEdit*>(Control("Text1"));
    // `setText` moves the cursor to the end, so an equal text is left alone and the user's place
    // in it is kept. The value boxes and the factor below do the same.
    if (title->text() != ToQString(form_.Title())) title->setText(ToQString(form_.Title()));
    Control("Frame2")->setVisible(form_.SpeciesFrameVisible());
    Control("Frame1")->setVisible(form_.FixityFrameVisible());
    Control("FrameCCU")->setVisible(form_.SupportFrameVisible());
    RefreshSpeciesTips();
    auto check = [&](const std::string& group, const std::vector<int>& indexes, int chosen) {
        // Exclusive buttons cannot all be cleared one by one; the group's exclusivity is lifted for
        // it.
        std::vector<QRadioButton*> buttons;
        for (int i : indexes)
            buttons.push_back(static_cast<QRadioButton*>(Control(ControlName(group, i))));
        for (QRadioButton* b : buttons) b->setAutoExclusive(false);
        // `chosen` is an option number, not a position: for {0, 1, 2, 4} and 4, the button at k =
        // 3 is checked. A number that is not among `indexes` leaves the whole group clear.
        for (size_t k = 0; k < buttons.size(); ++k) buttons[k]->setChecked(indexes[k] == chosen);
        for (QRadioButton* b : buttons) b->setAutoExclusive(true);
    };
    check("ZaisyuSelect", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, form_.SpeciesOption());
    check("StypeSelect", {0, 1, 2, 4}, form_.FixityOption());
    check("CcuSelect", {0, 1, 2}, form_.SupportOption());

    // The value lines close up in field order; the extra lists follow the last field.
    while (values_->count() > 0) delete values_->takeAt(0);
    // Emptying the layout deleted its entries but not the widgets, which belong to `editorPanel_`.
    // All of them are gathered and hidden here, and those the form wants are then placed and shown
    // again. A new control for this grid has to be added to this list, or it would stay in sight
    // for kinds that do not use it.
    std::vector<QWidget*> all;
    for (int16_t f = 0; f < kFieldCount; ++f) {
        all.push_back(Control(ControlName("Label11", f)));
        all.push_back(Control(ControlName("Text10", f)));
    }
    for (const char* name :
         {"Label1", "LabelCombo1", "Combo1", "LabelCombo2", "Combo2", "LabelComboK(0)", "ComboK(0)",
          "LabelComboK(1)", "ComboK(1)", "LabelComboK(2)", "ComboK(2)"})
        all.push_back(Control(name));
    for (QWidget* w : all) w->hide();
    const auto& fields = form_.Fields();
    for (int16_t f = 0; f < kFieldCount; ++f) {
        const auto& field = fields[static_cast<size_t>(f)];
        if (!field.visible) continue;
        auto* label = static_cast<QLabel*>(Control(ControlName("Label11", f)));
        auto* box = static_cast<QLineEdit*>(Control(ControlName("Text10", f)));
        label->setText(ToQString(field.caption));
        if (box->text() != ToQString(field.text)) box->setText(ToQString(field.text));
        label->setEnabled(field.enabled);
        box->setEnabled(field.enabled);
        // `slot` is the grid row and comes from the form, so it can differ from the field number
        // `f`.
        values_->addWidget(label, field.slot, 0);
        values_->addWidget(box, field.slot, 1);
        label->show();
        box->show();
        if (f == 9) {
            values_->addWidget(Control("Label1"), field.slot, 2);
            Control("Label1")->show();
        }
    }
    auto place = [&](const std::string& caption, const std::string& widget, int slot) {
        // A negative slot means that the current kind does not use this list; it stays hidden as
        // set above.
        if (slot < 0) return;
        values_->addWidget(Control(caption), slot, 0);
        values_->addWidget(Control(widget), slot, 1);
        Control(caption)->show();
        Control(widget)->show();
    };
    place("LabelCombo1", "Combo1", form_.SlabBarsSlot());
    // Set even when the list is hidden, which does no harm to the form because `activated` is not
    // emitted.
    static_cast<QComboBox*>(Control("Combo1"))->setCurrentIndex(form_.SlabBarsIndex());
    place("LabelCombo2", "Combo2", form_.FactorSlot());
    auto* factor = static_cast<QComboBox*>(Control("Combo2"));
    if (factor->currentText() != ToQString(form_.FactorText()))
        factor->setEditText(ToQString(form_.FactorText()));
    for (int k = 0; k < 3; ++k) {
        place(ControlName("LabelComboK", k), ControlName("ComboK", k), form_.BarsSlot(k));
        static_cast<QComboBox*>(Control(ControlName("ComboK", k)))
            ->setCurrentIndex(form_.BarsIndex(k));
    }
    figure_->setVisible(!form_.FigureName().empty());
    // The figure is loaded again only when its name differs from the one shown, so a refresh after
    // an option click does not redraw the same one.
    if (figure_->TemplateName() != form_.FigureName()) figure_->ShowTemplate(form_.FigureName());
}

// Brings the whole window into line with the form: the toolbar for every kind, then the list and
// editor if a kind is chosen. Kind 0 hides both sides.
void MemberInputWindow::Refresh() {
    const bool chosen = form_.Kind() != 0;
    listSide_->setVisible(chosen);
    editorScroll_->setVisible(chosen);
    for (int kind = 1; kind < kKindCount; ++kind) {
        const size_t k = static_cast<size_t>(kind);
        if (!kindActions_[k]) continue;
        kindActions_[k]->setChecked(kind == form_.Kind());
        // Counted anew for each kind on every refresh, since adding or deleting a member can
        // change it. The icon is drawn again only when the mark changes, for instance when the
        // first member of a kind is added.
        const int8_t held = MemberInputForm::MembersOfKind(static_cast<int16_t>(kind)) > 0;
        if (marked_[k] != held) {
            kindActions_[k]->setIcon(
                memberqt::KindIcon(std::string(memberKind(kind).name), held != 0));
            marked_[k] = held;
        }
    }
    if (!chosen) return;
    RefreshList();
    RefreshEditor();
}

// Moves the focus without choosing a kind. A result of 0 or less from `FirstKindWithMembers` falls
// back to kind 1.
void MemberInputWindow::FocusKinds() {
    const int16_t first = MemberInputForm::FirstKindWithMembers();
    const int kind = first > 0 ? first : 1;
    SetKindTabStop(kind);
    KindButton(kind)->setFocus(Qt::OtherFocusReason);
}

void MemberInputWindow::AfterListChange() {
    // The refresh comes first because the title box may still be hidden, and a hidden box cannot
    // take the focus at once. With no editor in sight the focus is left to the caller.
    Refresh();
    if (form_.EditorVisible()) Control("Text1")->setFocus(Qt::OtherFocusReason);
}

// Sees the keys of the kind buttons and the list before they do. Returning true keeps a key from
// the widget, and this is done also when the operation was refused, so that the list does not act
// on it.
bool MemberInputWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        for (size_t k = 0; k < kindButtons_.size(); ++k)
            if (kindButtons_[k] && watched == kindButtons_[k] &&
                KindButtonKey(static_cast<int>(k), *static_cast<QKeyEvent*>(e)))
                return true;
    }
    if (watched == list_ && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Counted from 1 like the form's rows. With no current item the index is -1, which gives
        // row 0.
        const int row = list_->indexOfTopLevelItem(list_->currentItem()) + 1;
        if (key->key() == Qt::Key_Delete) {
            if (numberBoxes_->RefuseWrong()) return true;
            form_.DeleteSelectedMember();
            AfterListChange();
            return true;
        }
        // `Key_Return` is the main key and `Key_Enter` the one on the keypad. On other rows both
        // pass on to the list, as do the arrows, whose row change then arrives through
        // `currentItemChanged`.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            row == form_.RowCount()) {
            if (numberBoxes_->RefuseWrong()) return true;
            form_.NewMember();
            AfterListChange();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// The options' captions are single characters, so the tips carry the names. `SpeciesNames` is read
// from 1 to `kSpeciesCount` and must reach that last index.
void MemberInputWindow::RefreshSpeciesTips() {
    for (int16_t i = 1; i <= kSpeciesCount; ++i) {
        auto* option = static_cast<QRadioButton*>(Control(ControlName("ZaisyuSelect", i)));
        option->setToolTip(ToQString(subData().SpeciesNames[static_cast<size_t>(i)]));
    }
}

void MemberInputWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Qt sends this event on losing activation as well as on gaining it, so the test limits the
    // work to gaining it. The names may have been edited in another window in the meantime.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) RefreshSpeciesTips();
}

// The counterpart of `form_.Open()` in the constructor.
void MemberInputWindow::Unloaded() {
    form_.Close();
}

namespace memberqt {

// A `QPointer` turns null by itself when the window is destroyed, so callers can test it without
// the window having to report its end. The reference lets `OpenMemberInputWindow` store a new
// window in it.
QPointer<MemberInputWindow>& OpenWindow() {
    static QPointer<MemberInputWindow> window;
    return window;
}

}  // namespace memberqt

MemberInputWindow* OpenMemberInputWindow(QWidget* owner) {
    QPointer<MemberInputWindow>& window = memberqt::OpenWindow();
    // Noted before the pointer is filled, as the answer is needed again at the end: a window that
    // already existed keeps its focus where the user left it. `owner` counts only when the window
    // is created.
    const bool created = !window;
    if (created) window = new MemberInputWindow(owner);
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    // Opened with only the kinds to choose: the keys go to them.
    if (created) window->FocusKinds();
    return window;
}

MemberInputWindow* OpenedMemberInputWindow() {
    return memberqt::OpenWindow();
}

void RecordSubInputWindows() {
    if (GeneralItemsWindow* g = OpenedGeneralItemsWindow()) g->zUnload();
    if (MemberInputWindow* m = OpenedMemberInputWindow()) m->zUnload();
}

// Each window is closed first, so that its close handling runs while the object is still whole,
// and then deleted at once rather than later by the event loop. On return the member window's
// shared pointer is null, and the next opening builds a new window on the data of that time.
void CloseSubInputWindows() {
    if (GeneralItemsWindow* g = OpenedGeneralItemsWindow()) {
        g->close();
        delete g;
    }
    if (MemberInputWindow* m = OpenedMemberInputWindow()) {
        m->close();
        delete m;
    }
}

}  // namespace sub
