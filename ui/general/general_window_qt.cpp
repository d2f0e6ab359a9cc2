/*
 * Builds the general-items window and carries values between its widgets and form_, the model
 * behind the pages. BindRow connects a row's widget so that a user's change goes to form_;
 * ApplyVisibility pushes changed values back and updates visibility and captions, with pushing_
 * keeping those writes from being stored again. Widgets are found by control name in maps that the
 * page builders fill, so tab order, label heights and key watching come after BuildPages. Refill
 * loads the values when the window is activated, and closeEvent refuses to close while a number
 * box holds a wrong text.
 */
#include "ui/general/general_window_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "core/typed_numbers.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/report_text.h"
#include "core/settings_store.h"
#include "ui/common/number_box_qt.h"
#include "ui/general/allowable_stress_qt.h"
#include "ui/common/wheel_scroll_qt.h"
#include "ui/common/window_support_qt.h"
#include "ui/general/beam_material_qt.h"
#include "ui/general/general_geometry.h"
#include "ui/general/general_geometry_qt.h"
#include "ui/general/grid_editor_qt.h"
#include "ui/general/live_load_qt.h"

namespace uigeneral {

namespace windowqt {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace windowqt

using windowqt::Q;

// The steps depend on each other: numberBoxes_ must exist before BuildPages, as BindRow registers
// boxes with it; tab order and label heights look up the finished widgets; WatchKeys comes last
// because it reaches the children present at that moment. The values are not loaded here but at
// the first activation.
GeneralItemsWindow::GeneralItemsWindow(KeyHandler shortCutKey, QWidget* parent)
    : QWidget(parent, Qt::Window), shortCutKey_(std::move(shortCutKey)) {
    // -1 marks the window as open and 0 as closed; closeEvent and the destructor both reset it.
    core::app().GeneralItemsWindowOpen = -1;
    setWindowTitle(QStringLiteral("一般事項の入力"));
    setObjectName(QStringLiteral("input0"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    layout->addWidget(tabs_);
    numberBoxes_ = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    BuildPages();
    SetGeneralTabOrder();
    AlignRowLabelHeights();
    // Placement from slot 1; when none is saved, the designed 12600 x 8700 twips grown so that
    // every tab and the largest page show without scrolling, as far as the screen allows.
    const double tpp = TwipsPerPixelOf(this);
    // Twips are divided by the twips per pixel: at 15 the designed size is 840 by 580 pixels. Slot
    // 1 is also the one zUnload saves to.
    RestorePlacementSized(*this, 1,
                          QSize(static_cast<int>(12600 / tpp), static_cast<int>(8700 / tpp)),
                          TabWindowSizeHint(*this, *tabs_));
    WatchKeys(this);
}

GeneralItemsWindow::~GeneralItemsWindow() {
    core::app().GeneralItemsWindowOpen = 0;
}

QWidget* GeneralItemsWindow::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// Chains the widgets page by page, starting at the tab bar. A name without a widget is skipped and
// the chain goes on from the last one found. GiText1 stands for the cell box inside the grid
// picture, which is fetched from the view and not from controls_.
void GeneralItemsWindow::SetGeneralTabOrder() {
    QWidget* previous = tabs_->tabBar();
    for (const auto& page : GeneralTabOrder()) {
        for (const auto& name : page) {
            QWidget* widget = name == "GiText1" && gridView_ ? gridView_->CellBox() : Control(name);
            if (widget == nullptr) continue;
            QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
}

// The box's preferred height goes to twips for RowLabelHeight and back to pixels. Combo11 stands
// for the ordinary rows and FixWeightCombo(0) for the dead-load ones; if such a box is missing the
// height is -1 and the labels keep their own.
void GeneralItemsWindow::AlignRowLabelHeights() {
    const double tpp = TwipsPerPixelOf(this);
    auto labelHeight = [&](const char* box) {
        const QWidget* w = Control(box);
        return w == nullptr ? -1
                            : static_cast<int>(
                                  std::lround(RowLabelHeight(w->sizeHint().height() * tpp) / tpp));
    };
    const int rowHeight = labelHeight("Combo11");
    const int deadLoadHeight = labelHeight("FixWeightCombo(0)");
    for (const ItemRow& row : form_.Rows()) {
        if (row.kind != ControlKind::Text && row.kind != ControlKind::EditCombo &&
            row.kind != ControlKind::ListCombo)
            continue;
        // The dead-load page's last rows keep their labels' own height.
        if (row.page == 4 && row.index > 21) continue;
        const auto it = labels_.find(row.control);
        if (it == labels_.end() || it->second->text().isEmpty() ||
            it->second->text().contains(QLatin1Char('\n')))
            continue;
        const int height = row.page == 4 ? deadLoadHeight : rowHeight;
        if (height > 0) it->second->setFixedHeight(height);
    }
}

// Asked for each time a rule runs, not once at building: the heading comes from BuildRowPage, and
// the grid page at index 2 is built before row page 5.
int16_t GeneralItemsWindow::Margin() const {
    return MarginOf(materialsHeading_);
}

// The index in TabCaptions() is the page number that the rows carry, so captions and branches must
// keep the same order.
void GeneralItemsWindow::BuildPages() {
    const auto& captions = TabCaptions();
    for (int page = 0; page < static_cast<int>(captions.size()); ++page) {
        const auto& caption = captions[static_cast<std::size_t>(page)];
        QWidget* content = nullptr;
        if (page == 0 || page == 5) {
            content = BuildRowPage(page);
        } else if (page == 1) {
            content = BuildBuildingPage();
        } else if (page == 3) {
            content = BuildBasicDataPage();
        } else if (page == 4) {
            content = BuildDeadLoadPage();
        } else if (page == 6) {
            content = BuildFoundationPage();
        } else if (page == 10) {
            content = BuildPenthousePage();
        } else if (page == 2) {
            content = BuildGridPage();
        } else if (page == 7) {
            content = BuildPolicyPage();
        } else if (page == 8) {
            content = BuildGradesPage();
        } else if (page == 9) {
            content = BuildHardwarePage();
        } else if (page == 11) {
            content = BuildBasicSettingsPage();
        } else {  // page 12, the last of the thirteen
            content = BuildSpecialSettingsPage();
        }
        // Must follow BuildDeadLoadPage, which creates the two combos whose distance gives the
        // strip its row pitch.
        if (page == 4) {
            // The dead-load rows scroll by whole rows with their own bar.
            auto* strips =
                new StripPage(content, Control("FixWeightCombo(0)"), Control("FixWeightCombo(1)"));
            strips->setObjectName(QStringLiteral("Picture1(4)"));
            std::vector<QComboBox*> combos;
            for (int i = 0; i <= 27; ++i)
                if (auto* c = qobject_cast<QComboBox*>(
                        Control("FixWeightCombo(" + std::to_string(i) + ")")))
                    combos.push_back(c);
            // The build-ups pad their names with blanks so that the loads line up.
            for (QComboBox* c : combos) c->setFont(FixedPitchFontOf(*c));
            // BuildDeadLoadPage returns a RuledPage behind a QWidget pointer, so the static cast
            // holds. The width is measured on the strip page, not on the content.
            static_cast<RuledPage*>(content)->rule = [this, strips, combos] {
                FitBuildUpCombos(strips->width(), Control("FixWeightCombo(0)"), combos,
                                 strips->Bar()->width(), Margin(), false);
            };
            // A wheel over the rows scrolls them; it turns no build-up it passes over.
            uicommon::WheelScrollsPage(strips, strips->Bar());
            tabs_->addTab(strips, Q(caption));
            // Skips the scroll area below, which would put a second scroll bar around the strip.
            continue;
        }
        auto* scroll = new QScrollArea;
        // Resizable content follows the viewport's width, so the page is resized with the window
        // and its rule runs.
        scroll->setWidgetResizable(true);
        scroll->setWidget(content);
        scroll->setObjectName(QStringLiteral("Picture1(%1)").arg(page));
        uicommon::WheelScrollsPage(scroll);
        tabs_->addTab(scroll, Q(caption));
    }
}

// Works in two passes: site texts are placed at once across the top and counted in `top`; the
// remaining rows are collected and laid out once their number is known.
QWidget* GeneralItemsWindow::BuildRowPage(int page) {
    auto* content = new RuledPage;
    auto* grid = new QGridLayout(content);
    std::vector<ItemRow*> rows;
    std::vector<QWidget*> siteTexts;
    int top = 0;
    for (ItemRow& r : form_.Rows()) {
        if (r.page != page) continue;
        if (r.code == 1010 && !r.hidden) {
            // The site texts stand above the other rows, across the page, and follow its width.
            auto* label = new QLabel(Q(r.label), content);
            QWidget* widget = MakeControl(r, content);
            widget->setMinimumWidth(
                static_cast<int>(std::ceil(kSiteTextMinWidth / TwipsPerPixelOf(content))));
            grid->addWidget(label, top, 0);
            grid->addWidget(widget, top, 1, 1, 3);
            labels_[r.control] = label;
            siteTexts.push_back(widget);
            ++top;
            continue;
        }
        // Rows marked hidden are collected as well and take a grid cell; ApplyVisibility hides
        // their widgets.
        rows.push_back(&r);
    }
    if (!siteTexts.empty()) {
        // Widths are worked out in twips and turned back into pixels. The layout has already set
        // each text's left edge when the rule runs, so x() can be read here.
        content->rule = [content, siteTexts] {
            const double tpp = TwipsPerPixelOf(content);
            const auto pageWidth = static_cast<int32_t>(std::lround(content->width() * tpp));
            for (QWidget* text : siteTexts) {
                const auto left = static_cast<int32_t>(std::lround(text->x() * tpp));
                text->resize(static_cast<int>(std::lround(SiteTextWidth(pageWidth, left) / tpp)),
                             text->height());
            }
        };
    }
    // Two columns of label and control when the page is long.
    const int perColumn =
        rows.size() > 14 ? static_cast<int>((rows.size() + 1) / 2) : static_cast<int>(rows.size());
    // With 15 rows perColumn is 8: for n = 8, 8 % 8 = 0 and 8 / 8 = 1, so that row starts the
    // second pair at grid column 2. Up to 14 rows stay in one pair. With no rows perColumn is 0,
    // but then the loop never divides by it.
    int n = 0;
    for (ItemRow* row : rows) {
        const int gridRow = top + n % perColumn;
        const int gridColumn = (n / perColumn) * 2;
        ++n;
        if (row->kind == ControlKind::MultiLineText) {
            // The materials text fills its page below its heading, by the margin the heading's
            // height gives; the size rule places it, not the layout.
            auto* label = new QLabel(Q(row->label), content);
            label->setObjectName(QStringLiteral("Label60"));
            label->setFixedHeight(label->sizeHint().height());
            materialsHeading_ = label;
            // Made here rather than by MakeControl and not added to the grid: the layout would
            // otherwise move the box that the rule places.
            auto* widget = new QPlainTextEdit(content);
            widget->setTabChangesFocus(true);
            grid->addWidget(label, 0, 0);
            labels_[row->control] = label;
            BindRow(*row, widget);
            content->rule = [this, content, widget] {
                PlaceMaterialsText(content, widget, Margin());
            };
        } else {
            PlaceRow(*row, grid, gridRow, gridColumn);
        }
    }
    grid->setRowStretch(page == 5 ? 1 : top + perColumn, 1);
    return content;
}

QWidget* GeneralItemsWindow::BuildFoundationPage() {
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->addWidget(new QLabel(QStringLiteral("材種・許容応力度"), content), 0, 0);
    fxSetButton_ = new QPushButton(QStringLiteral("設定..."), content);
    fxSetButton_->setObjectName(QStringLiteral("FxSetButton"));
    controls_["FxSetButton"] = fxSetButton_;
    connect(fxSetButton_, &QPushButton::clicked, this, [this] { OpenAllowableStressDialog(); });
    grid->addWidget(fxSetButton_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("基礎"), content), 1, 0);
    // The left column holds the kind and the foundation rows, the right one the concrete and
    // the overturning frame, as on the form; the secondary design follows below.
    std::vector<ItemRow*> left, right, below;
    for (ItemRow& r : form_.Rows()) {
        if (r.page != 6) continue;
        // Code 7081 goes to the right-hand list although it is above 7030. Two codes are split by
        // index: 7022 goes right up to index 1, 7020 from index 7 on, so 7020 with index 6 stays
        // left.
        if (r.code >= 7030 && r.code != 7081) {
            below.push_back(&r);
        } else if (r.code == 7023 || (r.code == 7022 && r.index <= 1) ||
                   (r.code == 7020 && r.index >= 7) || r.code == 7081) {
            right.push_back(&r);
        } else {
            left.push_back(&r);
        }
    }
    auto place = [&](ItemRow* row, int gridRow, int gridColumn) {
        PlaceRow(*row, grid, gridRow, gridColumn);
    };
    // Rows 0 and 1 hold the button line and the heading, so both columns start at 2. With 5 rows
    // left and 8 right, r ends at 7 and rr at 10, and the lower block starts at 10.
    int r = 2;
    for (ItemRow* row : left) place(row, r++, 0);
    int rr = 2;
    for (ItemRow* row : right) place(row, rr++, 2);
    r = std::max(r, rr);
    concreteNote_ = new QLabel(QStringLiteral("（告示第593号四/一級・二級建築士）"), content);
    concreteNote_->setObjectName(QStringLiteral("Label2jiRC"));
    for (ItemRow* row : below) {
        place(row, r, 0);
        if (row->code == 7030) grid->addWidget(concreteNote_, r, 2, 1, 2);
        ++r;
    }
    grid->setRowStretch(r, 1);
    return content;
}

// Takes two grid columns: label, then control, with a prefix sharing the control's cell. The
// grid's page becomes the parent. A tick box gets an empty label, as it shows its caption itself.
// Label and prefix are stored by control name so that ApplyVisibility can hide them along with the
// control.
void GeneralItemsWindow::PlaceRow(ItemRow& row, QGridLayout* grid, int gridRow, int gridColumn) {
    QWidget* content = grid->parentWidget();
    auto* label = new QLabel(row.kind == ControlKind::Check ? QString() : Q(row.label), content);
    QWidget* widget = MakeControl(row, content);
    grid->addWidget(label, gridRow, gridColumn);
    if (row.prefix.empty()) {
        grid->addWidget(widget, gridRow, gridColumn + 1);
    } else {
        auto* cell = new QHBoxLayout;
        auto* prefix = new QLabel(Q(row.prefix), content);
        cell->addWidget(prefix);
        cell->addWidget(widget, 1);
        grid->addLayout(cell, gridRow, gridColumn + 1);
        prefixes_[row.control] = prefix;
    }
    labels_[row.control] = label;
}

// Places the bare control without label or prefix, for tables whose captions are laid by hand. An
// unknown name throws, so a mistyped one stops the building of the window instead of leaving a
// hole.
QWidget* GeneralItemsWindow::PlaceControl(const std::string& control, QGridLayout* grid,
                                          int gridRow, int gridColumn) {
    ItemRow* row = form_.FindControl(control);
    if (row == nullptr) throw std::logic_error("no row for the control " + control);
    QWidget* widget = MakeControl(*row, grid->parentWidget());
    grid->addWidget(widget, gridRow, gridColumn);
    return widget;
}

// Hides each widget explicitly, as a child left alone would appear with its page. ApplyVisibility
// keeps it hidden later, because row.hidden rules out showing it.
void GeneralItemsWindow::MakeHiddenControls(int page, QWidget* content) {
    for (ItemRow& row : form_.Rows())
        if (row.page == page && row.hidden) MakeControl(row, content)->hide();
}

QWidget* GeneralItemsWindow::MakeControl(ItemRow& row, QWidget* parent) {
    QWidget* widget = nullptr;
    if (row.kind == ControlKind::Check) {
        widget = new QCheckBox(Q(row.label), parent);
    } else if (row.kind == ControlKind::Option) {
        auto* option = new QRadioButton(Q(row.label), parent);
        // The form keeps the group exclusive: a group may show none ticked.
        option->setAutoExclusive(false);
        widget = option;
    } else if (row.kind == ControlKind::MultiLineText) {
        auto* text = new QPlainTextEdit(parent);
        text->setTabChangesFocus(true);  // Tab leaves the box as in every other control
        widget = text;
    } else if (row.kind == ControlKind::Text) {
        widget = new QLineEdit(parent);
    } else {
        widget = new QComboBox(parent);
    }
    BindRow(row, widget);
    return widget;
}

// Handlers keep code and index and ask the form anew rather than holding the row. They return at
// once while pushing_ is set, so values written by ApplyVisibility are not stored as typing. Where
// ApplyVisibility follows a stored change, it is because the value may show, hide or alter other
// rows.
void GeneralItemsWindow::BindRow(ItemRow& row, QWidget* widget) {
    widget->setObjectName(Q(row.control));
    controls_[row.control] = widget;
    const int code = row.code;
    const int index = row.index;
    switch (row.kind) {
        case ControlKind::Text: {
            auto* edit = static_cast<QLineEdit*>(widget);
            if (row.maxLength > 0) edit->setMaxLength(row.maxLength);
            connect(edit, &QLineEdit::textChanged, this, [this, code, index](const QString& t) {
                if (pushing_) return;
                form_.Type(code, index, t.toStdString());
                ApplyVisibility();
            });
            WatchNumberBox(row, edit);
            break;
        }
        case ControlKind::MultiLineText: {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            const int maxLength = row.maxLength;
            // QPlainTextEdit has no length limit of its own, so the limit is applied after the
            // change. When KeepWithinLength returns true, this call stores nothing.
            connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, code, index, maxLength] {
                if (pushing_) return;
                // The box takes no character past its maximum length.
                if (KeepWithinLength(edit, maxLength)) return;
                form_.Type(code, index, ToDataText(edit->toPlainText()));
            });
            break;
        }
        case ControlKind::EditCombo:
        case ControlKind::ListCombo: {
            auto* combo = static_cast<QComboBox*>(widget);
            // Comes before the settings below, because lineEdit() is null on a combo that is not
            // editable.
            combo->setEditable(row.kind == ControlKind::EditCombo);
            for (const auto& choice : row.choices) combo->addItem(Q(choice));
            // Filling an empty combo selects its first entry; the index is taken back to none. No
            // handler is connected yet, so nothing is stored.
            combo->setCurrentIndex(-1);
            if (row.kind == ControlKind::EditCombo) {
                // The text stays as typed: no completion from the list, and Enter adds no entry.
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setCompleter(nullptr);
                if (row.maxLength > 0) combo->lineEdit()->setMaxLength(row.maxLength);
                connect(combo, &QComboBox::editTextChanged, this,
                        [this, code, index](const QString& t) {
                            if (pushing_) return;
                            form_.Type(code, index, t.toStdString());
                            ApplyVisibility();
                        });
                WatchNumberBox(row, combo);
                // An editable combo hands focus and keys to its line edit, so both are watched;
                // eventFilter steps from the line edit back to the combo.
                if (code == 5010 || code == 11070) {
                    combo->installEventFilter(this);
                    combo->lineEdit()->installEventFilter(this);
                }
            } else {
                connect(combo, &QComboBox::currentIndexChanged, this, [this, code, index](int i) {
                    if (pushing_) return;
                    // Qt follows a user's new choice with its activation at once; a change
                    // made by the program has none, so the mark lasts to the next event only.
                    indexJustChanged_ = true;
                    QTimer::singleShot(0, this, [this] { indexJustChanged_ = false; });
                    form_.Choose(code, index, i);
                    ApplyVisibility();
                });
                // Picking the entry already chosen is a choice too.
                connect(combo, &QComboBox::activated, this, [this, code, index](int i) {
                    // Picking another entry fires currentIndexChanged, which stores it and sets
                    // the mark, and then activated, which clears the mark and stops here. Picking
                    // the same entry fires activated alone, so it is stored below.
                    if (indexJustChanged_) {
                        indexJustChanged_ = false;
                        return;
                    }
                    form_.Choose(code, index, i);
                    ApplyVisibility();
                });
            }
            break;
        }
        case ControlKind::Option: {
            auto* option = static_cast<QRadioButton*>(widget);
            connect(option, &QRadioButton::toggled, this, [this, option, code, index](bool on) {
                if (pushing_) return;
                if (!on) {
                    // Only a tick stores; a ticked button stays ticked until another is.
                    if (const ItemRow* r = form_.Find(code, index); r && r->state.checked) {
                        // With automatic exclusion off, a click on a ticked button clears it.
                        // Signals are blocked while the tick is put back so that this handler does
                        // not run again.
                        const QSignalBlocker block(option);
                        option->setChecked(true);
                    }
                    return;
                }
                form_.Tick(code, index, true);
                ApplyVisibility();
            });
            break;
        }
        case ControlKind::Check: {
            auto* box = static_cast<QCheckBox*>(widget);
            connect(box, &QCheckBox::toggled, this, [this, code, index](bool on) {
                if (pushing_) return;
                form_.Tick(code, index, on);
                ApplyVisibility();
            });
            break;
        }
    }
}

// Called by eventFilter before the combo acts on focus or an arrow key. When the form reports that
// its list grew, the combo must get the same entry at index 0, or its indices and the form's would
// differ by one.
void GeneralItemsWindow::KeepOwnText(QComboBox* combo, int code, int index) {
    if (!form_.KeepOwnText(code, index)) return;
    const ItemRow* row = form_.Find(code, index);
    // The list grew at its top: the same entry goes into the combo, its text unchanged.
    const QString text = combo->currentText();
    const QSignalBlocker block(combo);
    combo->insertItem(0, Q(row->choices.front()));
    if (combo->currentText() != text) combo->setEditText(text);
}

// Visibility is applied after the values, on which it depends. The grid picture is not among the
// rows and is reloaded on its own.
void GeneralItemsWindow::Refill() {
    form_.Fill([this] { PushValues(); });
    ApplyVisibility();
    if (gridView_) gridView_->Reload();
}

void GeneralItemsWindow::PushValues() {
    // The widgets' change events run with the guard up: they store nothing.
    for (const ItemRow& row : form_.Rows()) {
        QWidget* widget = Control(row.control);
        if (widget == nullptr) continue;
        const ControlState& s = row.state;
        switch (row.kind) {
            case ControlKind::Text: {
                auto* edit = static_cast<QLineEdit*>(widget);
                // Writing an unchanged text would still move the cursor to the end and drop the
                // selection and undo steps, which would disturb typing when the push follows a key
                // stroke.
                if (edit->text() != Q(s.text)) edit->setText(Q(s.text));
                break;
            }
            case ControlKind::MultiLineText: {
                auto* edit = static_cast<QPlainTextEdit*>(widget);
                const QString text = FromDataText(s.text);
                if (edit->toPlainText() != text) edit->setPlainText(text);
                break;
            }
            case ControlKind::EditCombo: {
                auto* combo = static_cast<QComboBox*>(widget);
                if (combo->currentText() != Q(s.text)) combo->setEditText(Q(s.text));
                break;
            }
            case ControlKind::ListCombo:
                static_cast<QComboBox*>(widget)->setCurrentIndex(s.listIndex);
                break;
            case ControlKind::Check:
                static_cast<QCheckBox*>(widget)->setChecked(s.checked != 0);
                break;
            case ControlKind::Option:
                static_cast<QRadioButton*>(widget)->setChecked(s.checked != 0);
                break;
        }
    }
}

void GeneralItemsWindow::WatchNumberBox(const ItemRow& row, QWidget* box) {
    // The rows stay where they are for the window's life. A row the page's rules hide (the
    // snow rows without heavy snow, the other foundation's rows) holds an item not in use and
    // cannot be mended where it is: it is not refused.
    const auto at = static_cast<std::size_t>(&row - form_.Rows().data());
    // `at` is the row's position in Rows(), so the argument must be a reference into that
    // container and not a copy. Both callbacks read the row when called: the first tells whether
    // the box is to be refused, the second supplies caption, length and range for the refusal.
    numberBoxes_->Watch(
        box,
        [this, at] {
            const ItemRow& r = form_.Rows()[at];
            return r.state.wrong && r.state.visible && !r.hidden;
        },
        [this, at] {
            // The refusal names the row by its caption (its label as the page shows it now).
            const ItemRow& r = form_.Rows()[at];
            const core::BoxRule rule{r.label, {}, {}, false, false, r.maxLength};
            return r.quantity ? core::WithRange(rule, r.quantity->Range()) : rule;
        },
        row.text ? uicommon::NumberBoxGuard::LineBreaks::TakenOut
                 : uicommon::NumberBoxGuard::LineBreaks::Refused);
}

// Order matters: values first with pushing_ raised, then the number boxes, then visibility and
// captions. Without the guard, a written value would run its handler, which stores it and calls
// this method again.
void GeneralItemsWindow::ApplyVisibility() {
    if (form_.TakeShownChanges()) {
        pushing_ = true;
        PushValues();
        pushing_ = false;
    }
    numberBoxes_->Refresh();
    for (const ItemRow& row : form_.Rows()) {
        const bool shown = row.state.visible && !row.hidden;
        if (QWidget* widget = Control(row.control)) widget->setVisible(shown);
        if (auto it = prefixes_.find(row.control); it != prefixes_.end())
            it->second->setVisible(shown);
        if (auto it = labels_.find(row.control); it != labels_.end()) {
            it->second->setVisible(shown);
            if (row.kind != ControlKind::Check) it->second->setText(Q(row.label));
        }
        if (row.kind == ControlKind::Check)
            if (auto* box = qobject_cast<QCheckBox*>(Control(row.control)))
                box->setText(Q(row.label));
    }
    if (concreteNote_) concreteNote_->setVisible(form_.ConcreteNoteVisible());
    if (sideAreaButton_) {
        sideAreaButton_->setVisible(form_.SideAreaButtonVisible());
        sideAreaButton_->setText(Q(form_.SideAreaButtonCaption()));
    }
    // The row labels of the side areas are yellow while the second set is shown.
    for (QLabel* label : sideAreaLabels_) {
        // A label paints its Window colour when autofill is on, so fill and colour are switched
        // together.
        label->setAutoFillBackground(form_.SideAreaSet() == 1);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, form_.SideAreaSet() == 1
                                               ? QColor(Qt::yellow)
                                               : QApplication::palette().color(QPalette::Button));
        label->setPalette(palette);
    }
}

// findChildren searches the whole tree below the widget. Children made afterwards, such as the
// dialogs, are not watched.
void GeneralItemsWindow::WatchKeys(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

// Runs before the watched widget sees the event, and returning true keeps the event from it. A key
// press is tried in order: own text of the build-up combos, the shortcut handler, Tab into the
// grid picture, then Ctrl+A in the text boxes.
bool GeneralItemsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::KeyPress) {
        // The dead-load combos keep their own text before focus and before Up and Down.
        QWidget* w = qobject_cast<QWidget*>(watched);
        auto* combo = qobject_cast<QComboBox*>(w);
        if (combo == nullptr && w != nullptr) combo = qobject_cast<QComboBox*>(w->parentWidget());
        const ItemRow* row = combo ? form_.FindControl(combo->objectName().toStdString()) : nullptr;
        if (row && (row->code == 5010 || row->code == 11070)) {
            const auto* key = e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e) : nullptr;
            const bool arrow = key && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down);
            if (e->type() == QEvent::FocusIn || arrow) KeepOwnText(combo, row->code, row->index);
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // The key map sees a key once, not again on its way up to the parents.
        if (!keys_.IsNew(watched, key)) return QWidget::eventFilter(watched, e);
        if (shortCutKey_ && shortCutKey_(key)) return true;
        auto* target = qobject_cast<QWidget*>(watched);
        if (gridView_ && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Shift+Tab may arrive as Key_Backtab or as Key_Tab with Shift, so both forms count as
            // going back.
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            QWidget* base = Control("Combo30");
            // Combo30 may have the focus in a child such as its line edit, which isAncestorOf
            // accepts. BuildGridPage makes Combo30 along with gridView_, so base exists here.
            const bool fromBase = target && (target == base || base->isAncestorOf(target));
            if (!back && fromBase) {
                gridView_->Go(form_.Grid().TabFrom(0));
                return true;
            }
            if (back && target == resetNamesButton_) {
                gridView_->Go(form_.Grid().BackTabFrom(GridEditor::kColumns + 1));
                return true;
            }
        }
        // Ctrl+A (Ctrl alone) in the materials text or a note box selects the whole text and
        // types nothing.
        const bool noteBox = watched == Control("Text60") || watched == Control("BookText(0)") ||
                             watched == Control("BookText(1)");
        if (noteBox && IsCtrlA(key)) {
            static_cast<QPlainTextEdit*>(watched)->selectAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// An activation refills the pages, so the first showing and the return from another window both
// show the current data.
bool GeneralItemsWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Refill();
    return QWidget::event(e);
}

void GeneralItemsWindow::zUnload() {
    SavePlacement(*this, 1);
}

// The order counts: refuse first, leaving the window open and the flag untouched; then save the
// placement, clear the flag and emit closed() last, so that a listener finds these steps done.
void GeneralItemsWindow::closeEvent(QCloseEvent* e) {
    // A box holding a text that was not stored is not closed away.
    if (numberBoxes_->RefuseWrong()) {
        e->ignore();
        return;
    }
    zUnload();
    core::app().GeneralItemsWindowOpen = 0;
    QWidget::closeEvent(e);
    emit closed();
}

void GeneralItemsWindow::SwitchSideAreaSet() {
    form_.SwitchSideAreaSet();
    ApplyVisibility();
}

// Loads a dialog under the busy pointer, centred on the screen, shows it modally and
// discards it.
template <class Dialog>
void RunCentredDialog(QWidget* owner) {
    // Declared outside the block so that BusyScope ends before exec(): the busy pointer covers the
    // loading, not the dialog's use.
    Dialog* dialog = nullptr;
    {
        const core::BusyScope busy;
        dialog = new Dialog(owner);
        core::WindowGeometry g;
        const double tpp = TwipsPerPixelOf(owner);
        // WA_Resized tells whether the dialog was given a size explicitly. If not, size() before
        // the first show is a default, and the size hint is used.
        const QSize size = dialog->size().isValid() && dialog->testAttribute(Qt::WA_Resized)
                               ? dialog->size()
                               : dialog->sizeHint();
        // CenterForm works in twips: a width of 400 pixels at 15 twips per pixel is passed as
        // 6000, and the resulting Left and Top are divided back.
        g.Width = static_cast<float>(size.width() * tpp);
        g.Height = static_cast<float>(size.height() * tpp);
        core::CenterForm(g);
        dialog->move(static_cast<int>(g.Left / tpp), static_cast<int>(g.Top / tpp));
    }
    dialog->exec();
    delete dialog;
}

void GeneralItemsWindow::OpenLiveLoadDialog() {
    RunCentredDialog<LiveLoadDialog>(this);
    // The window is active again: its pages show what the dialog stored.
    Refill();
}

void GeneralItemsWindow::OpenBeamMaterialDialog() {
    RunCentredDialog<BeamMaterialDialog>(this);
    Refill();
}

void GeneralItemsWindow::OpenAllowableStressDialog() {
    RunCentredDialog<AllowableStressDialog>(this);
}

}  // namespace uigeneral
