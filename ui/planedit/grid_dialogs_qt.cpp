/*
 * Builds the Qt widgets of five modal dialogs from controllers that hold no Qt types. A
 * constructor sets the frame, creates the controls at the controller's places or at fixed ones,
 * chains the tab order by object name and connects change signals that copy edits into the
 * controller. OK and Cancel then call the controller, which works on its own fields rather than on
 * the widgets. The dialogs keep a reference or pointer to the controller, so it has to outlive
 * them, and its fields have to be filled before the dialog is constructed.
 */
#include "ui/planedit/grid_dialogs_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <type_traits>

#include "core/app_state.h"
#include "ui/common/number_box_qt.h"

#include "platform/qt_backends.h"
#include "ui/common/window_support_qt.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/plan_underlay.h"
#include "ui/planedit/storey_copy.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

QString GridQ(const std::string& s) {
    return QString::fromStdString(s);
}

// Twips to pixels, rounded to nearest for sizes of 0 or more. When the screen reports no usable
// factor, 15 twips per pixel (96 dpi) are taken: 1095 gives 73, and 100 gives 6.67, rounded to 7.
int Px(int32_t twips, bool vertical = false) {
    const float tpp = vertical ? ui::ScreenTwipsPerPixelY() : ui::ScreenTwipsPerPixelX();
    return static_cast<int>(twips / (tpp > 0 ? tpp : 15.0f) + 0.5f);
}

// A width or height of 0 becomes one pixel. Visibility is set explicitly here because ChainTabs
// and the choice of the first focus read it later.
void PlaceItem(QWidget* w, const DialogItem& item) {
    w->setGeometry(Px(item.Left), Px(item.Top, true), std::max(1, Px(item.Width)),
                   std::max(1, Px(item.Height, true)));
    w->setVisible(item.Visible);
}

// A fixed dialog without a control box.
void FixDialog(QDialog* d, const char* name, const std::string& caption, int32_t width,
               int32_t height) {
    d->setObjectName(QString::fromUtf8(name));
    d->setWindowTitle(GridQ(caption));
    d->setWindowFlags(platform::DialogWindowFlags());
    d->setFixedSize(Px(width), Px(height, true));
    d->setModal(true);
}

// Push buttons in a QDialog are auto-default unless told otherwise; switching this off for Cancel
// keeps Enter on the OK button.
QPushButton* DialogButton(QDialog* d, const char* name, const DialogItem& item, bool isDefault) {
    auto* b = new QPushButton(GridQ(item.Text), d);
    b->setObjectName(QString::fromUtf8(name));
    b->setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 9));
    b->setDefault(isDefault);
    b->setAutoDefault(isDefault);
    PlaceItem(b, item);
    return b;
}

QLabel* DialogLabel(QDialog* d, const char* name, const DialogItem& item, bool boxed = false) {
    auto* l = new QLabel(GridQ(item.Text), d);
    l->setObjectName(QString::fromUtf8(name));
    if (boxed) {
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
    }
    PlaceItem(l, item);
    return l;
}

QLineEdit* DialogEdit(QDialog* d, const char* name, const DialogItem& item, int maxLength) {
    auto* e = new QLineEdit(GridQ(item.Text), d);
    e->setObjectName(QString::fromUtf8(name));
    e->setMaxLength(maxLength);
    PlaceItem(e, item);
    return e;
}

// Links the named controls in the given order and passes over names that are absent or hidden. For
// bay 0, where Text2_0 is hidden, the chain runs from Text1 straight to Text2_1.
void ChainTabs(QDialog* d, const std::vector<std::string>& names) {
    QWidget* previous = nullptr;
    for (const auto& n : names) {
        QWidget* w = d->findChild<QWidget*>(GridQ(n));
        // isVisibleTo asks whether the control would show once the dialog does; isVisible would be
        // false for all of them, because the dialog is not shown yet.
        if (w == nullptr || !w->isVisibleTo(d)) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// OK runs the controller's Ok and closes the dialog; Cancel its Cancel. A number box that
// holds no number is refused first (the box, the focus there) and the dialog stays, as it does
// when the controller's Ok refuses.
template <class Form>
void WireOkCancel(QDialog* d, QPushButton* ok, QPushButton* cancel, Form* f,
                  uicommon::NumberBoxGuard* numberBoxes = nullptr) {
    QObject::connect(ok, &QPushButton::clicked, d, [d, f, numberBoxes] {
        if (numberBoxes != nullptr && numberBoxes->RefuseWrong()) return;
        // A controller may return void from Ok, so the test for a refusal is compiled just for
        // those that return bool.
        if constexpr (std::is_same_v<decltype(f->Ok()), bool>) {
            if (!f->Ok()) return;
        } else {
            f->Ok();
        }
        d->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, d, [d, f] {
        f->Cancel();
        d->reject();
    });
}

}  // namespace

// The same dialog serves insertion and deletion: all controls are created, and those the form
// marks invisible stay hidden.
AddGridDialog::AddGridDialog(AddGridForm& form, QWidget* parent) : QDialog(parent), form_(form) {
    FixDialog(this, "AddGridFrm", form.Caption, form.Width, form.Height);
    setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 12));
    DialogLabel(this, "Label0", form.Label0);
    DialogLabel(this, "Label1_0", form.Label1[0]);
    DialogLabel(this, "Label1_1", form.Label1[1]);
    DialogLabel(this, "Label3_0", form.Label3[0], true);
    DialogLabel(this, "Label3_1", form.Label3[1], true);
    auto* text1 = DialogEdit(this, "Text1", form.Text1, 30);
    auto* a = DialogEdit(this, "Text2_0", form.Text2[0], 7);
    auto* b = DialogEdit(this, "Text2_1", form.Text2[1], 7);
    QLabel* rule = DialogLabel(this, "Label4", form.Label4);
    rule->setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 11.25));
    rule->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    rule->setWordWrap(true);
    QLabel* rest = DialogLabel(this, "Label2", form.Label2);
    if (form.Label2Warning) rest->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    QPushButton* ok = DialogButton(this, "OkButton", form.OkButton, true);
    QPushButton* cancel = DialogButton(this, "CancelButton", form.CancelButton, false);
    ChainTabs(this, form.TabOrder);
    // Connected after the boxes were filled, so the presets are not sent back. The text reaches
    // form_ as typed, and its parsing waits until OK.
    connect(text1, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.Text1.Text = t.toStdString(); });
    connect(a, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.Text2[0].Text = t.toStdString(); });
    connect(b, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.Text2[1].Text = t.toStdString(); });
    auto* numberBoxes = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    // The name box is not watched because its text is not read as a number.
    numberBoxes->Watch(a);
    numberBoxes->Watch(b);
    WireOkCancel(this, ok, cancel, &form_, numberBoxes);
    // The deletion layout hides the name box, and the focus is then left to Qt.
    if (text1->isVisibleTo(this)) text1->setFocus();
}

// AddGrid2Form carries just the text, so the places are fixed here in twips.
AddGrid2Dialog::AddGrid2Dialog(AddGrid2Form& form, QWidget* parent) : QDialog(parent) {
    FixDialog(this, "AddGrid2Frm", "グリッドの追加", 4000, 1900);
    setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 12));
    DialogLabel(this, "Label1", {"グリッド名称", 240, 240, 1500, 300});
    auto* text = DialogEdit(this, "Text1", {form.Text1, 1800, 220, 1900, 330}, 30);
    QPushButton* ok = DialogButton(this, "OkButton", {"OK", 600, 1000, 1095, 375}, true);
    QPushButton* cancel =
        DialogButton(this, "CancelButton", {"ｷｬﾝｾﾙ", 2200, 1000, 1095, 375}, false);
    ChainTabs(this, {"Text1", "OkButton", "CancelButton"});
    AddGrid2Form* f = &form;
    connect(text, &QLineEdit::textChanged, this,
            [f](const QString& t) { f->Text1 = t.toStdString(); });
    WireOkCancel(this, ok, cancel, f);
    text->setFocus();
}

BendDialog::BendDialog(BendForm& form, QWidget* parent) : QDialog(parent) {
    FixDialog(this, "gBendForm", "軸折れの設定", 4600, 2600);
    setFont(platform::ScreenFont("ＭＳ 明朝", 12));
    DialogLabel(this, "Label1", {"移動距離を入力して下さい。", 240, 180, 4200, 300});
    DialogLabel(this, "Label2", {"   （＋：右、上  ,  －：左、下）", 240, 540, 4200, 300});
    DialogLabel(this, "Label3", {"移動距離 (mm)", 240, 1060, 1800, 300});
    auto* text = DialogEdit(this, "Text1", {form.Text1, 2160, 1040, 1500, 330}, 10);
    QPushButton* ok = DialogButton(this, "OkButton", {"了解", 960, 1800, 1095, 375}, true);
    QPushButton* cancel =
        DialogButton(this, "CanselButton", {"取消", 2520, 1800, 1095, 375}, false);
    // The names in this list have to match the object names letter for letter, CanselButton
    // included, or the control drops out of the chain.
    ChainTabs(this, {"Text1", "OkButton", "CanselButton"});
    BendForm* f = &form;
    connect(text, &QLineEdit::textChanged, this,
            [f](const QString& t) { f->Text1 = t.toStdString(); });
    auto* numberBoxes = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    // A number that passes this guard can still be refused by the controller's range check, and
    // the dialog then stays open as well.
    numberBoxes->Watch(text);
    WireOkCancel(this, ok, cancel, f, numberBoxes);
    text->setFocus();
    // Selecting the preset 0 lets the first typed digit replace it.
    text->selectAll();
}

StoreyCopyDialog::StoreyCopyDialog(StoreyCopyForm& form, QWidget* parent) : QDialog(parent) {
    FixDialog(this, "FlrCpyFrm", "階のコピー", 5400, 5200);
    setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 12));
    StoreyCopyForm* f = &form;
    const char* const comboNames[2] = {"Combo1_0", "Combo1_1"};
    const char* const captions[2] = {"を", "にコピーする。"};
    for (int i = 0; i < 2; ++i) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(comboNames[i]));
        for (const auto& n : form.LevelNames) c->addItem(GridQ(n));
        // The index is set before the signal is connected. Adding the first item makes Qt select
        // index 0, and a connection made earlier would overwrite form.Source or form.Target with
        // it.
        c->setCurrentIndex(i == 0 ? form.Source : form.Target);
        PlaceItem(c, {"", 240, 240 + 480 * i, 1500, 360});
        DialogLabel(this, i == 0 ? "Label1_0" : "Label1_1",
                    {captions[i], 1860, 270 + 480 * i, 2000, 300});
        connect(c, &QComboBox::currentIndexChanged, this,
                [f, i](int index) { (i == 0 ? f->Source : f->Target) = index; });
    }
    auto* ky = new QCheckBox(QStringLiteral("小屋組みもコピーする。"), this);
    ky->setObjectName(QStringLiteral("CheckKY"));
    PlaceItem(ky, {"", 240, 1260, 4000, 300});
    connect(ky, &QCheckBox::toggled, this, [f](bool on) { f->CheckKY = on; });
    auto* frame = new QGroupBox(QStringLiteral("コピーする部材"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    PlaceItem(frame, {"", 240, 1680, 4920, 1800});
    // The position in this list is the index into form.Check1 and the number in the control name,
    // so Check1_3 is 梁; reordering the texts alone would make a box stand for another kind than
    // its label says.
    const char* const kinds[copy_kind::kCount] = {"柱", "壁",     "耐力壁",  "梁",
                                                  "床", "線荷重", "床面外周"};
    std::vector<std::string> tabs{"Combo1_0", "Combo1_1", "CheckKY"};
    for (int i = 0; i < copy_kind::kCount; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kinds[i]), frame);
        const std::string name = "Check1_" + std::to_string(i);
        c->setObjectName(GridQ(name));
        c->setChecked(form.Check1[static_cast<std::size_t>(i)]);
        // Three boxes to a row, placed relative to the frame: i = 4 is column 1, row 1, so Left is
        // 1760 and Top 800.
        PlaceItem(c, {"", 200 + 1560 * (i % 3), 360 + 440 * (i / 3), 1500, 300});
        connect(c, &QCheckBox::toggled, this,
                [f, i](bool on) { f->Check1[static_cast<std::size_t>(i)] = on; });
        tabs.push_back(name);
    }
    DialogLabel(this, "Label2", {"※コピー先階のデータは全て削除されます。", 240, 3660, 4920, 300});
    QPushButton* ok = DialogButton(this, "OkButton", {"OK", 1200, 4320, 1095, 375}, true);
    QPushButton* cancel =
        DialogButton(this, "CancelButton", {"ｷｬﾝｾﾙ", 2880, 4320, 1095, 375}, false);
    tabs.insert(tabs.end(), {"OkButton", "CancelButton"});
    // The name search also goes into the frame, so its check boxes can be chained with the
    // dialog's own controls.
    ChainTabs(this, tabs);
    connect(ok, &QPushButton::clicked, this, [this, f] {
        if (f->Ok()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this, f] {
        f->Cancel();
        reject();
    });
}

JwwOpenDialog::JwwOpenDialog(JwwOpenForm& form, QWidget* parent) : QDialog(parent) {
    FixDialog(this, "jwwOpen", "ｊｗｗファイルの読み込み", form.Width, form.Height);
    setFont(platform::ScreenFont("ＭＳ Ｐゴシック", 9));
    JwwOpenForm* f = &form;
    auto* browse = new QPushButton(GridQ(form.BrowseButton.Text), this);
    browse->setObjectName(QStringLiteral("BrowseButton"));
    PlaceItem(browse, form.BrowseButton);
    auto* text = DialogEdit(this, "Text1", form.TextBox, 260);
    // The path comes from form.Text1, while form.TextBox gives the place; this replaces whatever
    // text the item itself held.
    text->setText(GridQ(form.Text1));
    auto* dims = new QCheckBox(GridQ(form.Check0.Text), this);
    dims->setObjectName(QStringLiteral("inputMode0_0"));
    dims->setChecked(form.ReadDimensions);
    PlaceItem(dims, form.Check0);
    auto* blocks = new QCheckBox(GridQ(form.Check1.Text), this);
    blocks->setObjectName(QStringLiteral("inputMode0_1"));
    blocks->setChecked(form.ReadBlocks);
    PlaceItem(blocks, form.Check1);
    QPushButton* ok = DialogButton(this, "OK_Button", form.OkButton, true);
    QPushButton* cancel = DialogButton(this, "Cansel_Button", form.CancelButton, false);
    ChainTabs(this, form.TabOrder);
    connect(text, &QLineEdit::textChanged, this,
            [f](const QString& t) { f->Text1 = t.toStdString(); });
    connect(dims, &QCheckBox::toggled, this, [f](bool on) { f->ReadDimensions = on; });
    connect(blocks, &QCheckBox::toggled, this, [f](bool on) { f->ReadBlocks = on; });
    // Browse works on f->Text1, and the box is refreshed from it afterwards. The box passes a
    // change back through textChanged, so a path over 260 characters is cut in the controller too.
    connect(browse, &QPushButton::clicked, this, [f, text] {
        f->Browse();
        text->setText(GridQ(f->Text1));
    });
    WireOkCancel(this, ok, cancel, f);
    // The focus starts on OK, so Enter accepts a path that is already filled in.
    ok->setFocus();
}

}  // namespace ui::planedit
