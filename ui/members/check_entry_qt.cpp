/*
 * Builds three fixed-size modal dialogs by hand-set coordinates and moves their state between Qt
 * controls and Qt-free model objects. The column dialog passes its two actions straight to the
 * model. The beam dialog runs a loop: a user's change is read back into the model, flagged as
 * edited there, and the whole model is shown again, so grey looks and enabled states follow the
 * model. Its opening order matters: controls are read back, the model loads the selection, the
 * result is shown, and a copy is kept for cancelling. The copy dialog hands its ticks to the model
 * when OK is pressed.
 */
#include "ui/members/check_entry_qt.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/typed_numbers.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "ui/common/window_support_qt.h"
#include "platform/qt_backends.h"

namespace ui::members {

namespace {

// The model's std::string texts are taken as UTF-8, which is what QString::fromStdString expects.
QString EntryQ(const std::string& s) {
    return QString::fromStdString(s);
}

// A close box that cancels, no minimise or maximise button.
const Qt::WindowFlags kEntryFlags = platform::DialogWindowFlags();

// The parent owns the label and deletes it, as with the other controls made here, so the raw
// pointers kept by the dialogs need no delete.
QLabel* EntryLabel(const char* text, QWidget* parent, int x, int y, int w) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 22);
    return l;
}

// A display-only label with the grey look.
QLabel* EntryValueLabel(QWidget* parent, int x, int y, int w) {
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, w, 22);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background: #c0c0c0; color: black"));
    return l;
}

QPushButton* EntryButton(const char* text, QWidget* parent, int x, int y) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setGeometry(x, y, 80, 28);
    // With auto-default off, a focused button does not become the dialog's default in place of the
    // one the constructor names with setDefault.
    b->setAutoDefault(false);
    return b;
}

// Maps the model's tick to Qt's: 2 is mixed, 1 is on, and any other value counts as off.
Qt::CheckState EntryTick(int16_t v) {
    return v == 2 ? Qt::PartiallyChecked : v == 1 ? Qt::Checked : Qt::Unchecked;
}
// Inverse of EntryTick for 0 to 2, so a mixed box that nobody clicked goes back into the model as
// 2 and not as a plain on or off.
int16_t EntryTickValue(const QCheckBox* c) {
    const Qt::CheckState s = c->checkState();
    return s == Qt::PartiallyChecked ? 2 : s == Qt::Checked ? 1 : 0;
}

void EntrySetTick(QCheckBox* c, int16_t v) {
    // Setting a plain on or off state does not end tristate in Qt, so it is switched off here;
    // otherwise a box that was once mixed would keep stepping through the mixed state on later
    // clicks.
    c->setTristate(v == 2);
    c->setCheckState(EntryTick(v));
}

// Selects option `side` (1-3) of the group, none for any other value.
void EntrySetSide(QButtonGroup* g, const std::array<QRadioButton*, 3>& options, int16_t side) {
    // An exclusive group will not let its checked button be unchecked, so exclusiveness is lifted
    // while the options are set. Side 2 checks options[1] alone; side 0 leaves all three clear,
    // which is how an unchosen side is shown.
    g->setExclusive(false);
    for (int i = 0; i < 3; ++i) options[static_cast<std::size_t>(i)]->setChecked(side == i + 1);
    g->setExclusive(true);
}
// Gives the option's position plus one, the same numbering EntrySetSide takes, or 0 when no option
// is checked.
int16_t EntrySide(const std::array<QRadioButton*, 3>& options) {
    for (int i = 0; i < 3; ++i)
        if (options[static_cast<std::size_t>(i)]->isChecked()) return static_cast<int16_t>(i + 1);
    return 0;
}

void EntryGrey(QLineEdit* e, bool grey) {
    // An empty style sheet removes the grey background and gives the box its ordinary look again.
    e->setStyleSheet(grey ? QStringLiteral("background: #c0c0c0") : QString());
}

}  // namespace

// -------------------------------------------------------------------------------- columns

ColumnEntryWindow::ColumnEntryWindow(MemberCheckView& view, QWidget* parent)
    : QDialog(parent, kEntryFlags), model_(view) {
    setWindowTitle(QStringLiteral("算定を行う柱の追加"));
    setModal(true);
    setFixedSize(300, 130);
    info_[0] = EntryLabel("", this, 16, 12, 268);
    info_[1] = EntryLabel("", this, 16, 40, 268);
    add_ = EntryButton("追加", this, 14, 86);
    del_ = EntryButton("削除", this, 110, 86);
    cancel_ = EntryButton("取消", this, 206, 86);
    add_->setDefault(true);
    setTabOrder(add_, del_);
    setTabOrder(del_, cancel_);
    // The model acts before accept() ends the modal loop, so the work is done by the time Run
    // returns.
    connect(add_, &QPushButton::clicked, this, [this] {
        model_.Add();
        accept();
    });
    connect(del_, &QPushButton::clicked, this, [this] {
        model_.Del();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ColumnEntryWindow::Run() {
    // Activate composes the texts, so it must come before the labels are filled.
    model_.Activate();
    info_[0]->setText(EntryQ(model_.Info[0]));
    info_[1]->setText(EntryQ(model_.Info[1]));
    // The dialog object is reused, so focus is put on the add button anew instead of staying where
    // the last showing left it.
    add_->setFocus();
    exec();
}

// -------------------------------------------------------------------------------- beams

BeamEntryWindow::BeamEntryWindow(MemberCheckView& view, QWidget* parent)
    : QDialog(parent, kEntryFlags), model_(view) {
    setWindowTitle(QStringLiteral("算定を行う梁の追加"));
    setModal(true);
    setFixedSize(470, 470);
    info_[0] = EntryLabel("", this, 16, 10, 430);
    info_[1] = EntryLabel("", this, 16, 34, 430);
    EntryLabel("寸法", this, 16, 64, 80);
    section_[0] = EntryValueLabel(this, 110, 64, 70);
    EntryLabel("x", this, 186, 64, 12);
    section_[1] = EntryValueLabel(this, 200, 64, 70);
    EntryLabel("材種", this, 16, 92, 80);
    section_[2] = EntryValueLabel(this, 110, 92, 160);
    EntryLabel("左端梁受け金物番号", this, 16, 120, 160);
    hanger_[0] = EntryValueLabel(this, 190, 120, 80);
    EntryLabel("右端梁受け金物番号", this, 16, 148, 160);
    hanger_[1] = EntryValueLabel(this, 190, 148, 80);

    EntryLabel("追加等分布荷重(N/m)", this, 16, 182, 170);
    uniform_ = new QLineEdit(QStringLiteral("0"), this);
    uniform_->setGeometry(190, 182, 100, 22);
    // The length limit applies to setText as well as to typing, so a model text must fit in eight
    // characters to come through Show and ReadBack unchanged.
    uniform_->setMaxLength(8);
    pointLabel_ = EntryLabel("追加集中荷重    (N)", this, 16, 208, 170);
    point_ = new QLineEdit(QStringLiteral("0"), this);
    point_->setGeometry(190, 208, 100, 22);
    point_->setMaxLength(8);
    detailed_ = new QCheckBox(QStringLiteral("詳細に計算する"), this);
    detailed_->setGeometry(310, 182, 150, 22);
    output_ = new QCheckBox(QStringLiteral("計算結果を出力"), this);
    output_->setGeometry(310, 208, 150, 22);
    notch_ = new QCheckBox(QStringLiteral("切り欠きを指定する"), this);
    notch_->setGeometry(16, 240, 200, 22);

    // Builds one of the two notch frames and hands its option buttons, group, label and text box
    // back through the reference parameters. The label and text box are children of the frame, so
    // disabling the frame disables them too.
    auto frame = [this](const char* title, int x, std::array<QRadioButton*, 3>& options,
                        QButtonGroup*& group, QLabel*& label, const char* labelText,
                        QLineEdit*& text) {
        auto* f = new QGroupBox(QString::fromUtf8(title), this);
        f->setGeometry(x, 268, 214, 140);
        group = new QButtonGroup(this);
        const char* captions[3] = {"圧縮側", "引張り側", "なし"};
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(captions[i]), f);
            r->setGeometry(10, 22 + 22 * i, 120, 22);
            // The ids 1 to 3 match the side values of the model and of EntrySide.
            group->addButton(r, i + 1);
            options[static_cast<std::size_t>(i)] = r;
        }
        options[0]->setChecked(true);
        label = EntryLabel(labelText, f, 10, 108, 120);
        text = new QLineEdit(QStringLiteral("0.0"), f);
        text->setGeometry(134, 108, 70, 22);
        text->setMaxLength(8);
        return f;
    };
    midFrame_ =
        frame("スパン中間部", 16, mid_, midGroup_, heightLabel_, "切り欠き高さ (cm)", height_);
    endFrame_ = frame("端部", 240, end_, endGroup_, netAreaLabel_, "正味面積    (cm2)", netArea_);

    add_ = EntryButton("追加", this, 110, 424);
    del_ = EntryButton("削除", this, 200, 424);
    cancel_ = EntryButton("取消", this, 290, 424);
    add_->setDefault(true);
    // Follows the layout from top to bottom, with the middle frame before the end frame;
    // setTabOrder works on pairs, so each control is linked to the one before it.
    QWidget* order[] = {uniform_, point_,  detailed_, output_, notch_,   mid_[0], mid_[1], mid_[2],
                        height_,  end_[0], end_[1],   end_[2], netArea_, add_,    del_,    cancel_};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The numbers passed to Edited are the model's field numbers. buttonClicked and textEdited
    // come from user actions and not from setChecked or setText, so filling the controls in Show
    // does not mark fields as edited.
    connect(midGroup_, &QButtonGroup::buttonClicked, this, [this] { Edited(4); });
    connect(endGroup_, &QButtonGroup::buttonClicked, this, [this] { Edited(12); });
    connect(height_, &QLineEdit::textEdited, this, [this] { Edited(5); });
    connect(uniform_, &QLineEdit::textEdited, this, [this] { Edited(6); });
    connect(point_, &QLineEdit::textEdited, this, [this] { Edited(7); });
    connect(netArea_, &QLineEdit::textEdited, this, [this] { Edited(13); });
    // The four texts take numbers: one that is no number shows so and is refused on leaving.
    auto* numberBoxes = new uicommon::NumberBoxGuard(this, windowTitle().toStdString());
    for (QLineEdit* box : {uniform_, point_, height_, netArea_}) numberBoxes->Watch(box);
    numberBoxes->LeavesFreely(cancel_);
    // A mixed box becomes an ordinary one at the user's first click.
    for (auto [box, field] :
         {std::pair{detailed_, 8}, std::pair{output_, 9}, std::pair{notch_, 14}}) {
        // Qt has already changed the box when clicked arrives. A mixed box thus ends up on after
        // the first click, and with tristate off the next click turns it off.
        connect(box, &QCheckBox::clicked, this, [this, box, field] {
            if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
            box->setTristate(false);
            // UpdateNotchControls needs the new notch tick, so the controls are read back first.
            // Edited then reads them again before it shows the model, so texts, ticks and sides
            // come from the controls, while enabled states and grey looks set by the model reach
            // the screen.
            if (field == 14) {
                ReadBack();
                model_.UpdateNotchControls();
            }
            Edited(field);
        });
    }
    connect(add_, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(del_, &QPushButton::clicked, this, [this] {
        model_.Del();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Show();  // the model's defaults into the controls
}

// Takes over just what the user can change, with texts copied unchecked; captions, section,
// hardware, grey looks and enabled states belong to the model and stay as they are.
void BeamEntryWindow::ReadBack() {
    auto& c = model_.C;
    c.UniformLoad = uniform_->text().toStdString();
    c.PointLoad = point_->text().toStdString();
    c.NotchHeight = height_->text().toStdString();
    c.NetArea = netArea_->text().toStdString();
    c.Detailed = EntryTickValue(detailed_);
    c.Output = EntryTickValue(output_);
    c.Notch = EntryTickValue(notch_);
    c.MidSide = EntrySide(mid_);
    c.EndSide = EntrySide(end_);
}

void BeamEntryWindow::Show() {
    // While this is set, Edited returns at once, so a signal raised halfway through the filling
    // cannot read partly filled controls back into the model.
    showing_ = true;
    const auto& c = model_.C;
    for (int i = 0; i < 2; ++i)
        info_[static_cast<std::size_t>(i)]->setText(EntryQ(c.Info[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 3; ++i)
        section_[static_cast<std::size_t>(i)]->setText(
            EntryQ(c.Section[static_cast<std::size_t>(i)]));
    for (int i = 0; i < 2; ++i)
        hanger_[static_cast<std::size_t>(i)]->setText(
            EntryQ(c.Hanger[static_cast<std::size_t>(i)]));
    uniform_->setText(EntryQ(c.UniformLoad));
    point_->setText(EntryQ(c.PointLoad));
    height_->setText(EntryQ(c.NotchHeight));
    netArea_->setText(EntryQ(c.NetArea));
    EntryGrey(uniform_, c.Grey[0]);
    EntryGrey(point_, c.Grey[1]);
    EntryGrey(height_, c.Grey[2]);
    EntryGrey(netArea_, c.Grey[3]);
    EntrySetTick(detailed_, c.Detailed);
    EntrySetTick(output_, c.Output);
    EntrySetTick(notch_, c.Notch);
    EntrySetSide(midGroup_, mid_, c.MidSide);
    EntrySetSide(endGroup_, end_, c.EndSide);
    pointLabel_->setEnabled(c.PointLoadEnabled);
    point_->setEnabled(c.PointLoadEnabled);
    notch_->setEnabled(c.NotchEnabled);
    // The height box lies inside the middle frame and the net area box inside the end frame, so
    // each is usable only when SidesEnabled and its own flag are both true.
    midFrame_->setEnabled(c.SidesEnabled);
    endFrame_->setEnabled(c.SidesEnabled);
    for (int i = 0; i < 3; ++i) {
        mid_[static_cast<std::size_t>(i)]->setEnabled(c.SidesEnabled);
        end_[static_cast<std::size_t>(i)]->setEnabled(c.SidesEnabled);
    }
    heightLabel_->setEnabled(c.HeightEnabled);
    height_->setEnabled(c.HeightEnabled);
    netAreaLabel_->setEnabled(c.NetAreaEnabled);
    netArea_->setEnabled(c.NetAreaEnabled);
    showing_ = false;
}

// Reads all controls, not just the changed one, so the model is current when it is told which
// field the user touched; showing it again brings out whatever MarkEdited altered.
void BeamEntryWindow::Edited(int field) {
    if (showing_) return;
    ReadBack();
    model_.MarkEdited(field);
    Show();
}

void BeamEntryWindow::OnAdd() {
    // The model validates its own copy of the texts, so that copy must be brought up to date
    // first.
    ReadBack();
    if (!model_.Add()) {
        // A refused text is told as every refusal is, once for the click.
        if (model_.Message == core::kInvalidValueText)
            core::ShowInvalidValue(windowTitle().toStdString());
        else
            platform::ui().MessageBox(model_.Message, windowTitle().toStdString(),
                                      platform::BoxButtons::Ok, platform::BoxIcon::None);
        // The order must match the numbering of RefusedText: 2, for instance, picks the notch
        // height box. A negative value means no text is to blame, and focus is left alone.
        const std::array<QLineEdit*, 4> texts = {uniform_, point_, height_, netArea_};
        if (model_.RefusedText >= 0) {
            QLineEdit* box = texts[static_cast<std::size_t>(model_.RefusedText)];
            box->setFocus(Qt::OtherFocusReason);
            // With the whole text selected, the next typing replaces the refused entry.
            box->selectAll();
        }
        // The dialog stays open with its entries, so the user can correct them and try again.
        return;
    }
    accept();
}

void BeamEntryWindow::Run() {
    ReadBack();  // the controls as they were left are where an unregistered selection starts
    model_.Activate();
    Show();
    // Copied after Activate, so cancelling returns to what this opening showed, including values
    // loaded from the selection.
    opened_ = model_.C;
    uniform_->setFocus();
    exec();
}

// Closing by the title bar also arrives here, since QDialog's close handling calls reject. If the
// box opened with 0 and the user typed 500, the 0 is put back in model and control, and the
// ReadBack at the next Run starts from 0. Adding and deleting end through accept and skip this.
void BeamEntryWindow::reject() {
    model_.C = opened_;
    Show();
    QDialog::reject();
}

// -------------------------------------------------------------------------------- copy

CopyResultsWindow::CopyResultsWindow(QWidget* parent) : QDialog(parent, kEntryFlags) {
    setWindowTitle(QStringLiteral("算定結果のコピー"));
    setModal(true);
    setFixedSize(440, 150);
    beams_ = new QCheckBox(QStringLiteral("梁の算定結果を梁の部材情報にコピーする。"), this);
    beams_->setGeometry(16, 12, 410, 22);
    walls_ = new QCheckBox(QStringLiteral("壁上の梁が省略されている場合作成する。"), this);
    walls_->setGeometry(40, 38, 386, 22);
    hardware_ =
        new QCheckBox(QStringLiteral("引き寄せ金物の算定結果を柱の部材情報にコピーする。"), this);
    hardware_->setGeometry(16, 64, 410, 22);
    // The ticks start from the model's defaults. Copying beams starts on, so the wall option can
    // start enabled without a call here.
    beams_->setChecked(model_.CopyBeams);
    walls_->setChecked(model_.CreateOnWalls);
    hardware_->setChecked(model_.CopyHardware);
    ok_ = EntryButton("OK", this, 240, 106);
    auto* cancel = EntryButton("ｷｬﾝｾﾙ", this, 340, 106);
    ok_->setDefault(true);
    QWidget* order[] = {beams_, walls_, hardware_, ok_, cancel};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // The wall option is tied to copying beams: clearing the beam tick disables it but leaves its
    // own tick in place, so it returns unchanged when beams are ticked again.
    connect(beams_, &QCheckBox::clicked, this, [this] {
        model_.CopyBeams = beams_->isChecked();
        walls_->setEnabled(model_.CreateOnWallsEnabled());
    });
    // All three ticks are read before Ok runs, since the wall and hardware boxes have no handler
    // of their own. A disabled wall box still reports its tick, so CreateOnWalls can be true while
    // CopyBeams is false.
    connect(ok_, &QPushButton::clicked, this, [this] {
        model_.CopyBeams = beams_->isChecked();
        model_.CreateOnWalls = walls_->isChecked();
        model_.CopyHardware = hardware_->isChecked();
        model_.Ok();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace ui::members
