/*
 * Binds the summary form's table of controls to Qt widgets on seven tab pages. The constructor
 * builds the pages and registers the widgets by name in controls_, where layout, tab order and
 * refill look them up later. An edit travels from a widget's signal into form_, which stores it;
 * when the window is activated the data travels the other way, through the form's Fill into the
 * widgets. Pages 1, 2, 4 and 5 have no Qt layout and are placed by LayoutPages, which works in
 * twips and converts to pixels at the end.
 */
#include "ui/summary/summary_window_qt.h"

#include "ui/common/number_box_qt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "core/settings_store.h"
#include "platform/qt_backends.h"
#include "ui/common/window_support_qt.h"
#include "ui/summary/sample_viewer_qt.h"

namespace uisummary {

namespace summaryqt {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Rounds to the nearest pixel: 100 twips at 15 twips a pixel are 6.67 and give 7, where a plain
// cast would give 6.
int Pixels(double twips, double tpp) {
    return static_cast<int>(std::lround(twips / tpp));
}

// Top of the material heads and of the first row, and the row pitch, twips.
constexpr double kHeadTop = 600;
constexpr double kFirstRowTop = 900;
// Row n starts at 900 + (n - 1) * 360 twips, so row 15 starts at 5940.
constexpr double kRowPitch = 360;

}  // namespace summaryqt

using summaryqt::Q;

// The order of the steps matters: the number-box guard comes before the pages, whose boxes
// register with it, and placement, tab order and event filters come after them, because they need
// the finished widgets.
SummaryWindow::SummaryWindow(KeyHandler shortCutKey, QWidget* parent)
    : QWidget(parent, Qt::Window), shortCutKey_(std::move(shortCutKey)) {
    core::app().SummaryWindowOpen = -1;
    setWindowTitle(QStringLiteral("概要書の入力"));
    setObjectName(QStringLiteral("inputG"));
    setFont(::platform::ScreenFont("ＭＳ 明朝", 12));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window can be made as small as the user likes; the pages then show what fits.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    controls_["TabStrip1"] = tabs_;
    numberBoxes_ = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    layout->addWidget(tabs_);
    const auto& captions = SummaryTabCaptions();
    // The position in this array is the page number used by the form's entries, by the headings
    // and by the names Picture1(0) to Picture1(6).
    QWidget* pages[] = {
        BuildSizePage(),       BuildTextPage(1, 0, {0, 1}), BuildTextPage(2, 1, {10, 11}),
        BuildPolicyKindPage(), BuildMaterialPage(),         BuildTextPage(5, 2, {}),
        BuildOtherPage()};
    for (int k = 0; k < 7; ++k) {
        pages[k]->setObjectName(QStringLiteral("Picture1(%1)").arg(k));
        controls_[pages[k]->objectName().toStdString()] = pages[k];
        tabs_->addTab(pages[k], Q(captions[static_cast<std::size_t>(k)]));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { raise(); });
    // Placement from slot 7; when none is saved, the designed 12600 x 7800 twips grown to the
    // largest page and the material table's columns, as far as the screen allows.
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    uigeneral::RestorePlacementSized(
        *this, 7, QSize(static_cast<int>(12600 / tpp), static_cast<int>(7800 / tpp)),
        FirstUseHint());
    uigeneral::SetTabOrderOf(SummaryTabOrder(),
                             [this](const std::string& name) { return Control(name); });
    // The filter reaches the children that exist now, at any depth; a widget made later would need
    // its own installEventFilter call.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // From here on LayoutPages does its work. Run earlier, it would look up names not yet
    // registered and dereference null.
    loading_ = false;
    LayoutPages();
}

// Clears the flag also when the window is destroyed without a close event.
SummaryWindow::~SummaryWindow() {
    core::app().SummaryWindowOpen = 0;
}

// Null for an unknown name. LayoutPages and other callers use the result without a test, so a
// renamed or dropped control must be changed there as well.
QWidget* SummaryWindow::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// Makes the label and registers it. Ownership goes to `parent`, so a caller that places it by name
// later may ignore the result. Null when the table has no such heading.
QLabel* SummaryWindow::Heading(const std::string& control, QWidget* parent) {
    for (const SummaryHeading& h : SummaryHeadings()) {
        if (h.control != control) continue;
        auto* label = new QLabel(Q(h.text), parent);
        label->setObjectName(Q(control));
        label->adjustSize();
        controls_[control] = label;
        return label;
    }
    return nullptr;
}

// The check keeps the control's name and looks the entry up each time, so it sees the present
// `wrong` mark and holds no reference into the form's table.
void SummaryWindow::WatchNumberBox(const SummaryControl& c, QWidget* box) {
    const std::string control = c.control;
    numberBoxes_->Watch(box, [this, control] {
        const SummaryControl* s = form_.FindControl(control);
        return s != nullptr && s->wrong;
    });
}

// Creates the widget that fits the entry's kind, connects its change signal to the form by code
// and index, registers it and gives it the entry's present value. PushControl casts by the same
// kind, so the widget classes chosen here and there must agree.
QWidget* SummaryWindow::MakeControl(SummaryControl& c, QWidget* parent) {
    QWidget* widget = nullptr;
    const int code = c.code, index = c.index;
    switch (c.kind) {
        case SummaryKind::Text: {
            auto* edit = new QLineEdit(parent);
            if (c.maxLength > 0) edit->setMaxLength(c.maxLength);
            // textChanged also fires when the program sets the text. That is why refills run under
            // the form's guard and other program changes block the signals.
            connect(edit, &QLineEdit::textChanged, this, [this, code, index](const QString& t) {
                form_.Type(code, index, t.toStdString());
            });
            WatchNumberBox(c, edit);
            widget = edit;
            break;
        }
        case SummaryKind::MultiLineText: {
            auto* edit = new QPlainTextEdit(parent);
            const int maxLength = c.maxLength;
            connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, code, index, maxLength] {
                // The box takes no character past its maximum length.
                if (uigeneral::KeepWithinLength(edit, maxLength)) return;
                form_.Type(code, index, uigeneral::ToDataText(edit->toPlainText()));
            });
            widget = edit;
            break;
        }
        case SummaryKind::EditCombo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            // Enter adds nothing to the list by itself; new items come through AddComboText, which
            // keeps this list in step with the entry's choices.
            combo->setInsertPolicy(QComboBox::NoInsert);
            for (const auto& choice : c.choices) combo->addItem(Q(choice));
            // Qt selects the first item added to an empty combo. This undoes that before the
            // signal is connected, so the first choice is not taken for an entry.
            combo->setCurrentIndex(-1);
            combo->setFont(::platform::ScreenFont("ＭＳ 明朝", 9.75));
            connect(combo, &QComboBox::editTextChanged, this,
                    [this, code, index](const QString& t) {
                        form_.Type(code, index, t.toStdString());
                    });
            WatchNumberBox(c, combo);
            combo->lineEdit()->installEventFilter(this);
            widget = combo;
            break;
        }
        case SummaryKind::Option: {
            auto* option = new QRadioButton(Q(c.label), parent);
            if (c.code == 30010) option->setFont(::platform::ScreenFont("ＭＳ Ｐ明朝", 12));
            connect(option, &QRadioButton::toggled, this, [this, code, index](bool on) {
                // A change of option fires twice, once for the option going off and once for the
                // one going on. Storing writes the option's own index, so just the second may
                // pass.
                if (on) form_.Choose(code, index);
            });
            widget = option;
            break;
        }
        case SummaryKind::Check: {
            auto* box = new QCheckBox(Q(c.label), parent);
            connect(box, &QCheckBox::toggled, this,
                    [this, code, index](bool on) { form_.Tick(code, index, on); });
            widget = box;
            break;
        }
    }
    widget->setObjectName(Q(c.control));
    // The entry must be in the map before PushControl below, which finds its widget by name.
    controls_[c.control] = widget;
    if (c.hidden) widget->hide();
    {
        // What the control starts with is no edit.
        const QSignalBlocker block(widget);
        PushControl(c);
    }
    return widget;
}

// The options stand one below the other in the order of the form's table; the frame's name links
// them to the box.
QWidget* SummaryWindow::BuildFrame(const SummaryFrame& frame, QWidget* parent) {
    auto* box = new QGroupBox(Q(frame.caption), parent);
    box->setObjectName(Q(frame.name));
    controls_[frame.name] = box;
    auto* layout = new QVBoxLayout(box);
    for (SummaryControl& c : form_.Controls())
        if (c.frame == frame.name) layout->addWidget(MakeControl(c, box));
    return box;
}

QWidget* SummaryWindow::BuildSizePage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Heading("KHlbl0(5)", page), 0, 0, 1, 4);
    int row = 1;
    // Rows 1 to 5 hold the boxes of code 30000. Hidden ones use up a row number too, and their
    // labels are hidden with them.
    for (SummaryControl& c : form_.Controls()) {
        if (c.code != 30000) continue;
        auto* label = new QLabel(Q(c.label), page);
        QWidget* edit = MakeControl(c, page);
        label->setVisible(!c.hidden);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    // Both frames share the row after the boxes, Frame1 in columns 0 and 1, Frame2 in columns 2
    // and 3. The stretch beyond them takes up the spare space, so the controls stay at the top
    // left.
    for (const SummaryFrame& frame : SummaryFrames())
        if (frame.page == 0)
            grid->addWidget(BuildFrame(frame, page), row, frame.name == "Frame1" ? 0 : 2, 1, 2);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(4, 1);
    return page;
}

// Serves the three free-text pages: `textIndex` selects the TextM0 box, and `buttons` lists
// control indexes of sample buttons, empty for page 5. The widgets need no further handling here,
// as the page owns them and controls_ finds them.
QWidget* SummaryWindow::BuildTextPage(int page, int textIndex, const std::vector<int>& buttons) {
    // Placed by LayoutPages.
    auto* content = new QWidget;
    for (const SummaryHeading& h : SummaryHeadings())
        if (h.page == page) Heading(h.control, content);
    for (int index : buttons) {
        for (const SampleButtonEntry& entry : SampleButtons()) {
            if (entry.index != index) continue;
            auto* button = new QPushButton(Q(entry.caption), content);
            const std::string name = "Command1(" + std::to_string(index) + ")";
            button->setObjectName(Q(name));
            button->adjustSize();
            controls_[name] = button;
            connect(button, &QPushButton::clicked, this,
                    [this, index] { PressSampleButton(index); });
        }
    }
    MakeControl(form_.At(30030, textIndex), content);
    return content;
}

QWidget* SummaryWindow::BuildPolicyKindPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading("KHlbl0(2)", page));
    for (const SummaryFrame& frame : SummaryFrames())
        if (frame.page == 3) layout->addWidget(BuildFrame(frame, page));
    layout->addStretch(1);
    return page;
}

QWidget* SummaryWindow::BuildMaterialPage() {
    // Placed by LayoutPages: the heads and the fifteen rows in the columns of the page's width.
    auto* page = new QWidget;
    Heading("KHlbl0(4)", page);
    const auto& heads = MaterialHeads();
    for (std::size_t k = 0; k < heads.size(); ++k) {
        auto* head = new QLabel(Q(heads[k]), page);
        const std::string name = "gzLabel(" + std::to_string(k) + ")";
        head->setObjectName(Q(name));
        head->setFont(::platform::ScreenFont("ＭＳ 明朝", 9.75));
        head->adjustSize();
        controls_[name] = head;
    }
    for (SummaryControl& c : form_.Controls()) {
        if (c.page != 4) continue;
        QWidget* w = MakeControl(c, page);
        // The combos got this smaller font in MakeControl already; the text boxes of the table get
        // it here, because MakeControl builds such boxes for the first page as well.
        if (c.kind == SummaryKind::Text) w->setFont(::platform::ScreenFont("ＭＳ 明朝", 9.75));
    }
    return page;
}

// Takes the frames by their position in SummaryFrames(): 5 is Frame5, 6 to 8 are Frame6 to Frame8,
// and 9 is Frame9. Each heading stands directly above the frames it covers.
QWidget* SummaryWindow::BuildOtherPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Heading("KHlbl0(6)", page));
    layout->addWidget(BuildFrame(SummaryFrames()[5], page));
    layout->addWidget(Heading("KHlbl0(7)", page));
    for (std::size_t k = 6; k <= 8; ++k) layout->addWidget(BuildFrame(SummaryFrames()[k], page));
    layout->addWidget(Heading("KHlbl0(8)", page));
    layout->addWidget(BuildFrame(SummaryFrames()[9], page));
    layout->addStretch(1);
    return page;
}

void SummaryWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutPages();
}

// Places the controls of the pages without a Qt layout. It can run at any time after construction
// and as often as needed, since each position is worked out from the present sizes.
void SummaryWindow::LayoutPages() {
    if (loading_) return;
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    auto px = [tpp](double twips) { return summaryqt::Pixels(twips, tpp); };
    // Headings and buttons placed by hand take the size of their text in the window's font.
    for (const SummaryHeading& hd : SummaryHeadings()) Control(hd.control)->adjustSize();
    for (int index : {0, 1, 10, 11})
        Control("Command1(" + std::to_string(index) + ")")->adjustSize();
    // The pages take the tab strip's client area; the free texts share one rectangle.
    QWidget* page1 = Control("Picture1(1)");
    QWidget* heading = Control("KHlbl0(1)");
    QWidget* button = Control("Command1(0)");
    // Heading, button and size of page 1 stand for pages 1, 2 and 5, which gives their text boxes
    // the same rectangle.
    const double h = std::floor(heading->height() * tpp);
    const double b = button->height() * tpp;
    const TwipsRect r = FreeTextRect(h, b, page1->width() * tpp, page1->height() * tpp);
    for (int i = 0; i < 3; ++i) {
        Control("TextM0(" + std::to_string(i) + ")")
            ->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    }
    // Measured from the top, the heading starts at 0.5h, the buttons at 1.5h and the text at 2.5h
    // + b, which leaves one h free between buttons and text.
    for (const SummaryHeading& hd : SummaryHeadings())
        if (hd.page == 1 || hd.page == 2 || hd.page == 5)
            Control(hd.control)->move(px(2 * h), px(0.5 * h));
    for (int pair : {0, 10}) {
        QWidget* first = Control("Command1(" + std::to_string(pair) + ")");
        QWidget* second = Control("Command1(" + std::to_string(pair + 1) + ")");
        first->move(px(2 * h), px(1.5 * h));
        // Set from the first button's actual right edge, so the gap holds whatever the caption's
        // width.
        second->move(first->x() + first->width() + px(100), px(1.5 * h));
    }
    // The material table: columns of the page's width, at least 1000 twips apart, each as wide
    // as its longest text.
    QWidget* page4 = Control("Picture1(4)");
    materialPitch_ = MaterialColumnPitch(page4->width() * tpp);
    const auto columns = MaterialColumns(page4->width() * tpp, MaterialTextWidths());
    Control("KHlbl0(4)")->move(px(120), px(100));
    const int comboHeight = Control("gzCombo1(1)")->sizeHint().height();
    // A text box is 8 twips lower than a combo: a combo of 24 pixels at 15 twips a pixel gives 352
    // twips, hence 23 pixels. It never falls below one pixel.
    const int textHeight = std::max(1, px(std::floor(comboHeight * tpp - 8)));
    for (int k = 0; k < 6; ++k) {
        const int left = px(columns[static_cast<std::size_t>(k)].left);
        const int width = std::max(0, px(columns[static_cast<std::size_t>(k)].width));
        Control("gzLabel(" + std::to_string(k) + ")")
            ->setGeometry(left, px(summaryqt::kHeadTop), width, Control("gzLabel(0)")->height());
        for (int row = 1; row <= 15; ++row) {
            const int top = px(summaryqt::kFirstRowTop + (row - 1) * summaryqt::kRowPitch);
            // Columns 0 and 1 hold combos, the other four text boxes.
            MaterialCell(k, row)->setGeometry(left, top, width, k < 2 ? comboHeight : textHeight);
        }
    }
    // The tick boxes and their head stand in the 500 twips left of the first column and are not
    // part of the column calculation.
    Control("gzLabel(6)")->move(px(60), px(summaryqt::kHeadTop));
    for (int row = 1; row <= 15; ++row) {
        QWidget* used = Control("gCheck2(" + std::to_string(row) + ")");
        used->adjustSize();
        used->move(px(150), px(summaryqt::kFirstRowTop + (row - 1) * summaryqt::kRowPitch));
    }
}

// `column` must be 0 to 5 and `row` 1 to 15; the column is not tested before it is used as an
// array index.
QWidget* SummaryWindow::MaterialCell(int column, int row) const {
    static const char* const kColumns[] = {"gzCombo1", "gzCombo2", "gzText1",
                                           "gzText2",  "gzText3",  "gzText4"};
    return Control(std::string(kColumns[column]) + "(" + std::to_string(row) + ")");
}

// Gives, in twips, the width each column needs for its longest text, to be passed to
// MaterialColumns as `needed`.
std::array<double, 6> SummaryWindow::MaterialTextWidths() const {
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    std::array<double, 6> widths{};
    for (int k = 0; k < 6; ++k) {
        QStringList texts;
        // What the data holds, also before the first fill, and what the cells show.
        for (const SummaryControl& c : form_.Controls()) {
            if (c.page != 4 || c.code != 30200 + 10 * k || !c.show) continue;
            // show() overwrites the entry's text, so it works on a copy; what the form holds,
            // including a text not stored, stays as it is.
            SummaryControl shown = c;
            shown.show(shown);
            texts << Q(shown.text);
        }
        for (int row = 1; row <= 15; ++row) {
            QWidget* cell = MaterialCell(k, row);
            if (auto* combo = qobject_cast<QComboBox*>(cell)) {
                texts << combo->currentText();
                // The items of the drop-down list count too, so a column is also wide enough for
                // choices nobody has picked yet.
                for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
            } else if (auto* edit = qobject_cast<QLineEdit*>(cell)) {
                texts << edit->text();
            }
        }
        // The cell of row 1 stands for its whole column when the texts are measured.
        const int cell = uigeneral::TextCellWidth(*MaterialCell(k, 1), texts);
        const QWidget* head = Control("gzLabel(" + std::to_string(k) + ")");
        // The head's caption may be wider than all the texts below it. Both widths are in pixels;
        // the factor tpp turns the larger into twips.
        widths[static_cast<std::size_t>(k)] =
            std::max(cell, head->fontMetrics().horizontalAdvance(
                               static_cast<const QLabel*>(head)->text())) *
            tpp;
    }
    return widths;
}

// Takes the larger width and the larger height separately, so neither the tab pages nor the
// material table is cut short.
QSize SummaryWindow::FirstUseHint() const {
    return uigeneral::TabWindowSizeHint(*this, *tabs_).expandedTo(MaterialTableSize());
}

QSize SummaryWindow::MaterialTableSize() const {
    const double tpp = uigeneral::TwipsPerPixelOf(this);
    // A page width of 0 leaves nothing to share out, which gives the smallest table that still
    // shows its texts. With short texts the last column starts at 5500 and is 980 wide, so the
    // right edge with its margin is at 6600 twips.
    const auto columns = MaterialColumns(0, MaterialTextWidths());
    const double right = columns.back().left + columns.back().width + 120;
    const double bottom = summaryqt::kFirstRowTop + 15 * summaryqt::kRowPitch + 120;
    // The page sits in the tab strip below its tabs.
    const int strip = tabs_->tabBar()->sizeHint().height() + 8;
    return {summaryqt::Pixels(right, tpp) + 8, summaryqt::Pixels(bottom, tpp) + strip};
}

// The widgets are set from inside Fill, while the guard is up: their change signals reach the
// form, but StoreSummaryItem returns at once, so a refill neither writes data nor invalidates
// results.
void SummaryWindow::ValueG_Load() {
    form_.Fill([this] { PushValues(); });
    numberBoxes_->Refresh();
    Control("Picture1(0)")->setVisible(true);
    // The material columns follow the texts they now hold.
    LayoutPages();
}

void SummaryWindow::PushValues() {
    for (const SummaryControl& c : form_.Controls()) PushControl(c);
}

// Moves one entry's value into its widget. Text widgets are set only when they differ, so a refill
// does not disturb the cursor in a box whose text is unchanged. It does not block signals itself;
// that is left to the caller.
void SummaryWindow::PushControl(const SummaryControl& c) {
    QWidget* widget = Control(c.control);
    if (widget == nullptr) return;
    switch (c.kind) {
        case SummaryKind::Text: {
            auto* edit = static_cast<QLineEdit*>(widget);
            if (edit->text() != Q(c.text)) edit->setText(Q(c.text));
            break;
        }
        case SummaryKind::MultiLineText: {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            const QString text = uigeneral::FromDataText(c.text);
            if (edit->toPlainText() != text) edit->setPlainText(text);
            break;
        }
        case SummaryKind::EditCombo: {
            auto* combo = static_cast<QComboBox*>(widget);
            if (combo->currentText() == Q(c.text)) break;
            combo->setEditText(Q(c.text));
            // Nothing selected, the start of a long text in view.
            combo->lineEdit()->setCursorPosition(0);
            break;
        }
        case SummaryKind::Option: {
            // A group may show no option at all: the group lets go of its exclusive hold while
            // its options are set.
            auto* option = static_cast<QRadioButton*>(widget);
            if (option->isChecked() == (c.checked != 0)) break;
            option->setAutoExclusive(false);
            option->setChecked(c.checked != 0);
            option->setAutoExclusive(true);
            break;
        }
        case SummaryKind::Check:
            static_cast<QCheckBox*>(widget)->setChecked(c.checked != 0);
            break;
    }
}

// exec() returns after the viewer has closed, so the state is settled when the form goes on and
// types the sample.
void SummaryWindow::PressSampleButton(int index) {
    form_.SampleButton(index, core::app().AppFolder, [this](SampleTextState& state) {
        SampleTextViewer viewer(state, this);
        viewer.exec();
    });
    // The text box shows what the sample put into its text; the store has been made.
    for (int i = 0; i < 3; ++i) {
        const SummaryControl& c = form_.At(30030, i);
        QWidget* widget = Control(c.control);
        // The form has stored the text already. With signals on, setting the box would type it a
        // second time and invalidate the results again.
        const QSignalBlocker block(widget);
        PushControl(c);
    }
}

// Puts the combo's present text at the top of its list when the form finds it new, first in the
// entry's choices and then in the widget.
void SummaryWindow::AddComboText(QWidget* widget) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (combo == nullptr) return;
    SummaryControl* c = form_.FindControl(combo->objectName().toStdString());
    if (c == nullptr || !form_.AddTextToList(c->code, c->index)) return;
    // Inserting an item may change what the edit line shows, so the text is kept and put back,
    // with signals blocked because nothing was edited.
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->insertItem(0, Q(c->choices.front()));
    combo->setEditText(text);
}

// Watches the window and its children for four things: a combo getting the focus, a page being
// resized, shortcut keys, and Ctrl+A in the free texts. Returning true ends the event here;
// otherwise the widget handles it as usual.
bool SummaryWindow::eventFilter(QObject* watched, QEvent* e) {
    auto* target = qobject_cast<QWidget*>(watched);
    // An editable combo's own text box stands for the combo.
    QWidget* combo = target && qobject_cast<QComboBox*>(target->parentWidget())
                         ? target->parentWidget()
                     : qobject_cast<QComboBox*>(target) ? target
                                                        : nullptr;
    if (e->type() == QEvent::FocusIn && combo) AddComboText(combo);
    // A page gets its size when its tab shows it.
    if (e->type() == QEvent::Resize && target &&
        target->objectName().startsWith(QStringLiteral("Picture1(")))
        LayoutPages();
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // A key press that a child ignores goes on to its parent, which carries this filter too. A
        // press that is not new skips the shortcut handler and the combo lists.
        if (!keys_.IsNew(watched, key)) return QWidget::eventFilter(watched, e);
        // The handler given to the constructor comes first and may be empty; a key it takes
        // reaches neither the combo lists nor the widget.
        if (shortCutKey_ && shortCutKey_(key)) return true;
        if (combo && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) AddComboText(combo);
        // Ctrl+A (Ctrl alone) in a free text selects the whole text and types nothing.
        auto* text = qobject_cast<QPlainTextEdit*>(watched);
        if (text && uigeneral::IsCtrlA(key)) {
            text->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Reads the data again whenever the window becomes active, so changes made elsewhere in the
// meantime appear. Boxes marked wrong keep their text.
bool SummaryWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) ValueG_Load();
    return QWidget::event(e);
}

// Slot 7 must be the one the constructor restores from.
void SummaryWindow::zUnload() {
    uigeneral::SavePlacement(*this, 7);
}

void SummaryWindow::closeEvent(QCloseEvent* e) {
    // A box holding a text that was not stored is not closed away.
    if (numberBoxes_->RefuseWrong()) {
        e->ignore();
        return;
    }
    zUnload();
    // Cleared here and not just in the destructor, because a closed window object may live on. The
    // closed() signal goes last, when the flag already tells the new state.
    core::app().SummaryWindowOpen = 0;
    QWidget::closeEvent(e);
    emit closed();
}

}  // namespace uisummary
