/*
 * Builds one Qt dialog for whichever PropDialogModel it is given and runs it modally. Build
 * creates the widgets from the model's Controls() and registers them by name; Refresh finds them
 * again under the same names and shows the fields in them. A user action writes its value into the
 * field, calls Edit and then refreshes the whole dialog, because one edit may change other fields.
 * The refreshing_ flag keeps signals raised by that refresh from counting as edits. The Show
 * functions at the end choose the model, and the place where a dialog closed is kept for its next
 * opening.
 */
#include "ui/members/prop_dialog_qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "calc/beams/beam_lookups.h"
#include "core/app_state.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "ui/common/window_support_qt.h"
#include "ui/members/prop_beam.h"
#include "ui/members/prop_bearing_wall.h"
#include "ui/members/prop_column.h"
#include "ui/members/prop_floor.h"
#include "platform/qt_backends.h"

namespace ui::members {

namespace propdialogqt {

QString PropQ(const std::string& s) {
    return QString::fromStdString(s);
}

// Build and Refresh both form names here, and these are the keys Control looks up, so a change to
// the pattern must reach both.
std::string PropIndexed(const std::string& name, int index) {
    return name + "(" + std::to_string(index) + ")";
}

// Where each dialog was last closed (its client area's corner), by its caption, for the rest of
// the run.
std::map<std::string, QPoint>& PropPlaces() {
    // Dialogs with the same caption share one place.
    static std::map<std::string, QPoint> places;
    return places;
}

// An empty style sheet brings back the normal look. The grey 208 is 0xD0, the same as
// kMixedBackColour in the model's header, so the two should change together.
void PropLook(QWidget* w, bool mixed) {
    w->setStyleSheet(mixed ? QStringLiteral("background-color: rgb(208, 208, 208);") : QString());
}

// Height (pixels) the lines of one column may take: with the dialog's frame, its two
// information lines and its buttons the dialog then stands on a 768-pixel screen.
constexpr int kLinesHeightLimit = 560;

// A control's line: a caption and its box, or one widget (caption null) across both columns.
struct PropLine {
    QWidget* caption;
    QWidget* widget;
};

// Puts the lines into the grid in their order: all in columns 0-1 when their heights add up to
// no more than `limit`, otherwise the first half (by height) there and the rest in columns 2-3.
void PlaceLines(QGridLayout& grid, const std::vector<PropLine>& lines, int limit) {
    // Qt may report -1 when the style has no single spacing value, which would make the lines
    // count as too low.
    const int spacing = std::max(0, grid.verticalSpacing());
    std::vector<int> heights;
    int total = 0;
    for (const PropLine& line : lines) {
        // A row is as high as the taller of its caption and its box.
        int h = line.widget->sizeHint().height();
        if (line.caption) h = std::max(h, line.caption->sizeHint().height());
        heights.push_back(h + spacing);
        total += h + spacing;
    }
    // A split at the end means that no line goes to the second column.
    std::size_t split = lines.size();
    if (total > limit) {
        int sum = 0;
        // A line stays in the first column while its middle lies above half the total height.
        // Heights 100, 100, 100 and 300 add up to 600: the first three have their middles at 50,
        // 150 and 250, the last at 450, so the split is 3 and both columns are 300 high.
        for (split = 0; split < lines.size() && sum + heights[split] / 2 < total / 2; ++split)
            sum += heights[split];
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool second = i >= split;
        const int row = static_cast<int>(second ? i - split : i), column = second ? 2 : 0;
        const PropLine& line = lines[i];
        if (line.caption) {
            grid.addWidget(line.caption, row, column);
            grid.addWidget(line.widget, row, column + 1);
        } else {
            grid.addWidget(line.widget, row, column, 1, 2);
        }
    }
    if (split < lines.size()) {
        // A gap between the two columns, and the shorter column's lines kept at the top.
        grid.setColumnMinimumWidth(2, 0);
        grid.setHorizontalSpacing(std::max(12, grid.horizontalSpacing()));
        // The longer column fills rows 0 to max - 1, so this index is the first empty row. It
        // takes the spare height instead of the lines spreading out.
        grid.setRowStretch(static_cast<int>(std::max(split, lines.size() - split)), 1);
    }
}

}  // namespace propdialogqt

using propdialogqt::PropIndexed;
using propdialogqt::PropQ;

// Registers the widget under its name and hands it back with its own type, so creation and
// registration fit in one expression. A second widget of the same name would replace the first in
// the map.
template <class T>
T* PropDialog::Named(T* widget, const std::string& name) {
    widget->setObjectName(PropQ(name));
    controls_[name] = widget;
    return widget;
}

// Returns null for an unknown name. Refresh counts on this, as option groups and check boxes have
// no "Label" widget.
QWidget* PropDialog::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// The title is read from model_ because the parameter is empty after the move. Build must come
// before Refresh, which looks the widgets up, and Activate must fill the fields before they are
// shown. The fixed size constraint makes the window follow its contents when fields appear or
// vanish.
PropDialog::PropDialog(std::unique_ptr<PropDialogModel> model, QWidget* parent)
    : QDialog(parent, platform::DialogWindowFlags()), model_(std::move(model)) {
    setWindowTitle(PropQ(model_->Caption()));
    Build();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    model_->Activate();
    Refresh();
    // Back where it was closed, by its client area: a dialog whose size its fields change
    // once it is shown (the bearing-wall dialog) is resized by its client area, so a place
    // given by the frame came back a title bar higher at each opening.
    const auto& places = propdialogqt::PropPlaces();
    const auto it = places.find(model_->Caption());
    if (it != places.end()) {
        // The layout is settled first so that size() is the final size and not the one from before
        // the layout ran.
        layout()->activate();
        setGeometry(QRect(it->second, size()));
    }
}

PropDialog::~PropDialog() {
    // The widgets outlive the model by a moment: an editable list that loses the focus as they
    // go would report an edit to a model already gone.
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

// Accepting, cancelling and closing the window all end in done, so each of them stores the place.
// geometry() leaves out the window frame, matching the setGeometry call in the constructor.
void PropDialog::done(int result) {
    propdialogqt::PropPlaces()[model_->Caption()] = geometry().topLeft();
    QDialog::done(result);
}

// Creates the information labels, one line per control and the buttons. The tab order follows the
// order of creation. The number box guard comes first because the loop already hands boxes to it.
void PropDialog::Build() {
    numberBoxes_ = new uicommon::NumberBoxGuard(this, core::app().ProgramTitle);
    auto* layout = new QVBoxLayout(this);
    for (int k = 0; k < 2; ++k)
        layout->addWidget(Named(new QLabel(this), PropIndexed("InfLabel", k)));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    std::vector<propdialogqt::PropLine> lines;
    for (const DialogControl& entry : model_->Controls()) {
        const int code = entry.Code;
        // Shared last step of the edit handlers, which write the new value into the field before
        // calling it, as Edit expects to find it there. The code is captured by value because the
        // handler outlives the loop.
        auto edited = [this, code] {
            if (refreshing_) return;
            model_->Edit(code);
            Refresh();
        };
        switch (entry.Kind) {
            case ControlKind::Text: {
                auto* caption = Named(new QLabel(PropQ(entry.Caption), this), entry.Name + "Label");
                auto* box = Named(new QLineEdit(this), entry.Name);
                // A MaxLength of 0 leaves Qt's own limit in place.
                if (entry.MaxLength > 0) box->setMaxLength(entry.MaxLength);
                // textEdited reports typing but not setText, so a refresh does not come back as an
                // edit.
                connect(box, &QLineEdit::textEdited, this, [this, code, edited](const QString& t) {
                    model_->Field(code).Text = t.toStdString();
                    edited();
                });
                lines.push_back({caption, box});
                // Names and numbers share these boxes: a name's box takes the breaks out, as
                // its store does; a number's refuses them ("12⏎5" is no 125).
                numberBoxes_->Watch(
                    box, [this, code] { return model_->Refused(code); },
                    [this, code] { return model_->FieldRule(code); },
                    model_->TakesName(code) ? uicommon::NumberBoxGuard::LineBreaks::TakenOut
                                            : uicommon::NumberBoxGuard::LineBreaks::Refused);
                break;
            }
            case ControlKind::EditableList:
            case ControlKind::List: {
                auto* caption = Named(new QLabel(PropQ(entry.Caption), this), entry.Name + "Label");
                auto* combo = Named(new QComboBox(this), entry.Name);
                for (const std::string& item : entry.Items) combo->addItem(PropQ(item));
                // An editable list stores what it shows in Text, a plain list stores the chosen
                // position in Index. Refresh makes the same distinction.
                const bool editable = entry.Kind == ControlKind::EditableList;
                combo->setEditable(editable);
                if (editable) {
                    // Without this, pressing Enter would add the typed text to the list as a new
                    // item.
                    combo->setInsertPolicy(QComboBox::NoInsert);
                    // The line edit exists only once the combo box is editable, so the connection
                    // has to follow setEditable.
                    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                            [this, code, edited](const QString& t) {
                                model_->Field(code).Text = t.toStdString();
                                edited();
                            });
                }
                // activated reports a choice by the user, even of the item already shown, and is
                // not raised by the setCurrentIndex in Refresh.
                connect(combo, &QComboBox::activated, this,
                        [this, code, editable, combo, edited](int index) {
                            if (editable)
                                model_->Field(code).Text = combo->itemText(index).toStdString();
                            else
                                model_->Field(code).Index = index;
                            edited();
                        });
                lines.push_back({caption, combo});
                // A plain list has no typed text to judge, so it is not watched.
                if (editable)
                    numberBoxes_->Watch(
                        combo, [this, code] { return model_->Refused(code); },
                        [this, code] { return model_->FieldRule(code); });
                break;
            }
            case ControlKind::Options: {
                auto* frame =
                    Named(new QGroupBox(PropQ(entry.Caption), this), entry.Name + "Frame");
                auto* options = new QGridLayout(frame);
                auto* group = new QButtonGroup(frame);
                // An exclusive group would not let Refresh clear its last checked button, which an
                // Index of -1 needs. A click on a checked option may clear it for a moment, and
                // the refresh that follows checks it again from the field.
                group->setExclusive(false);
                // At most seven options stand in a row: 12 items make rows of 7 and 5. With no
                // items this is 0, but the loop that divides by it does not run then.
                const int perRow =
                    entry.Items.size() > 7 ? 7 : static_cast<int>(entry.Items.size());
                for (size_t i = 0; i < entry.Items.size(); ++i) {
                    // The button's id is the option value and not its position: with FirstOption 1
                    // the third item has the value 3 and a name ending in "(3)". Refresh must
                    // compute it the same way.
                    const int value = entry.FirstOption + static_cast<int>(i);
                    auto* option = Named(new QRadioButton(PropQ(entry.Items[i]), frame),
                                         PropIndexed(entry.Name, value));
                    group->addButton(option, value);
                    options->addWidget(option, static_cast<int>(i) / perRow,
                                       static_cast<int>(i) % perRow);
                }
                connect(group, &QButtonGroup::idClicked, this, [this, code, edited](int value) {
                    model_->Field(code).Index = value;
                    edited();
                });
                lines.push_back({nullptr, frame});
                break;
            }
            case ControlKind::Check: {
                auto* box = Named(new QCheckBox(PropQ(entry.Caption), this), entry.Name);
                // Needed to show the grey state. Qt's own click would step through all three
                // states, so the handler works out the next state from the field and Refresh then
                // sets the box to it.
                box->setTristate(true);
                connect(box, &QCheckBox::clicked, this, [this, code, edited] {
                    // A click ticks a clear box and clears a ticked or grey one.
                    int& state = model_->Field(code).Index;
                    state = state == 0 ? 1 : 0;
                    edited();
                });
                lines.push_back({nullptr, box});
                break;
            }
        }
    }
    // One column of lines while the dialog fits a 1024 x 768 screen, else two side by side.
    propdialogqt::PlaceLines(*grid, lines, propdialogqt::kLinesHeightLimit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = Named(new QPushButton(QStringLiteral("了解"), this), "OkButton");
    auto* cancel = Named(new QPushButton(QStringLiteral("取消"), this), "CanselButton");
    // Enter in the dialog presses this button.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // Refresh looks these two buttons up under the same condition and uses them without a null
    // check, so HasCopyPaste must not change while the dialog lives.
    if (model_->HasCopyPaste()) {
        auto* copy = Named(new QPushButton(QStringLiteral("コピー"), this), "CPbutton(0)");
        auto* paste = Named(new QPushButton(QStringLiteral("貼り付け"), this), "CPbutton(1)");
        buttons->addWidget(copy);
        buttons->addWidget(paste);
        connect(copy, &QPushButton::clicked, this, [this] {
            if (!model_->CopyFields()) FocusRefusedField();
            Refresh();
        });
        connect(paste, &QPushButton::clicked, this, [this] {
            model_->Paste();
            Refresh();
        });
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Accept is also false when Ok itself declines. RefuseField has then left RefusedField at
        // -1, and the focus stays where it is unless Ok has set the field.
        if (model_->Accept()) {
            accept();
            return;
        }
        FocusRefusedField();
        Refresh();
    });
    // 取消 always cancels: leaving a wrong box for it refuses nothing.
    numberBoxes_->LeavesFreely(cancel);
    // Closes without calling Ok, so the model is not asked to write its fields.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Moves the focus to the box of the refused field and selects its text, so that typing replaces
// it. For an editable list this is the line edit inside the combo box. An option group is
// registered under a "Frame" name, so the lookup gives null and the focus does not move.
void PropDialog::FocusRefusedField() {
    for (const DialogControl& entry : model_->Controls()) {
        if (entry.Code != model_->RefusedField) continue;
        QWidget* box = Control(entry.Name);
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
            box = combo->lineEdit();
        if (box == nullptr) return;
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        return;
    }
}

// Shows the whole model again, whatever has changed. The refreshing_ flag must be cleared on every
// way out, since the edit handlers drop their work while it is set; an early return added here
// would leave the dialog deaf to edits.
void PropDialog::Refresh() {
    refreshing_ = true;
    PropDialogModel& m = *model_;
    auto* info0 = static_cast<QLabel*>(Control("InfLabel(0)"));
    info0->setText(PropQ(m.InfoLine0));
    info0->setVisible(m.InfoLine0Visible);
    static_cast<QLabel*>(Control("InfLabel(1)"))->setText(PropQ(m.InfoLine1));
    for (const DialogControl& entry : m.Controls()) {
        const PropField& f = m.Field(entry.Code);
        QWidget* label = Control(entry.Name + "Label");
        if (label) {
            label->setVisible(f.Visible);
            label->setEnabled(f.Enabled);
        }
        switch (entry.Kind) {
            case ControlKind::Text: {
                auto* box = static_cast<QLineEdit*>(Control(entry.Name));
                // Setting a text moves the cursor to its end, so an equal text is left alone;
                // otherwise typing in the middle of a number would throw the cursor out after each
                // key.
                if (box->text().toStdString() != f.Text) box->setText(PropQ(f.Text));
                propdialogqt::PropLook(box, f.Mixed);
                box->setEnabled(f.Enabled);
                box->setVisible(f.Visible);
                break;
            }
            case ControlKind::EditableList:
            case ControlKind::List: {
                auto* combo = static_cast<QComboBox*>(Control(entry.Name));
                if (entry.Kind == ControlKind::EditableList) {
                    // Guarded for the cursor's sake, like the text box above.
                    if (combo->currentText().toStdString() != f.Text)
                        combo->setEditText(PropQ(f.Text));
                } else {
                    // An Index of -1 leaves the list showing no item.
                    combo->setCurrentIndex(f.Index);
                }
                propdialogqt::PropLook(combo, f.Mixed);
                combo->setEnabled(f.Enabled);
                combo->setVisible(f.Visible);
                break;
            }
            case ControlKind::Options: {
                QWidget* frame = Control(entry.Name + "Frame");
                frame->setEnabled(f.Enabled);
                frame->setVisible(f.Visible);
                for (size_t i = 0; i < entry.Items.size(); ++i) {
                    const int value = entry.FirstOption + static_cast<int>(i);
                    auto* option =
                        static_cast<QRadioButton*>(Control(PropIndexed(entry.Name, value)));
                    option->setChecked(f.Index == value);
                    // An empty ItemEnabled enables every option, while a shorter list disables
                    // those past its end: with three options and {true, false}, just the first can
                    // be chosen.
                    option->setEnabled(f.ItemEnabled.empty() ||
                                       (i < f.ItemEnabled.size() && f.ItemEnabled[i]));
                }
                break;
            }
            case ControlKind::Check: {
                auto* box = static_cast<QCheckBox*>(Control(entry.Name));
                // Any index other than 1 or 2, -1 included, shows a clear box.
                box->setCheckState(f.Index == 1
                                       ? Qt::Checked
                                       : (f.Index == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
                box->setEnabled(f.Enabled);
                box->setVisible(f.Visible);
                break;
            }
        }
    }
    if (m.HasCopyPaste()) {
        Control("CPbutton(0)")->setEnabled(m.CopyEnabled);
        Control("CPbutton(1)")->setEnabled(m.PasteEnabled);
        Control("CPbutton(0)")->setVisible(m.CopyPasteVisible);
        Control("CPbutton(1)")->setVisible(m.CopyPasteVisible);
    }
    // Runs while refreshing_ is still set, so a signal it may cause in a box is not taken for an
    // edit.
    numberBoxes_->Refresh();
    refreshing_ = false;
}

namespace propdialogqt {
// The dialog lives on the stack and owns the model, so both are gone when exec returns with the
// dialog's result.
int PropRun(std::unique_ptr<PropDialogModel> model, QWidget* parent) {
    PropDialog dialog(std::move(model), parent);
    return dialog.exec();
}
}  // namespace propdialogqt

// The six Show functions differ in the model they build from the selection; the window code is the
// same for all of them.
int ShowColumnProperties(const PropSelection& selection, QWidget* parent) {
    return propdialogqt::PropRun(std::make_unique<ColumnPropModel>(selection), parent);
}

int ShowBearingWallProperties(const PropSelection& selection, QWidget* parent) {
    return propdialogqt::PropRun(std::make_unique<BearingWallPropModel>(selection), parent);
}

int ShowFloorProperties(const PropSelection& selection, QWidget* parent) {
    return propdialogqt::PropRun(std::make_unique<FloorPropModel>(selection), parent);
}

int ShowBeamProperties(const PropSelection& selection, QWidget* parent) {
    return propdialogqt::PropRun(std::make_unique<BeamPropModel>(selection), parent);
}

int ShowLineLoadProperties(const PropSelection& selection, QWidget* parent) {
    return propdialogqt::PropRun(std::make_unique<LineLoadPropModel>(selection), parent);
}

int ShowStrutProperties(const PropSelection& selection, QWidget* parent) {
    return propdialogqt::PropRun(std::make_unique<StrutPropModel>(selection), parent);
}

// Opens the beam dialog on a selection made up for one beam: entry 7 grows the flags to 8 and sets
// the count to 1. When no beam is found, BeamOfMessage has already told the user, and the result
// is the same Rejected as a cancelled dialog.
int OpenBeamOfMessage(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      QWidget* parent) {
    const int16_t entry = BeamOfMessage(level, x1, y1, x2, y2);
    if (entry < 0) return QDialog::Rejected;
    PropSelection selection;
    selection.Level = level;
    selection.Select(entry);
    return ShowBeamProperties(selection, parent);
}

}  // namespace ui::members
