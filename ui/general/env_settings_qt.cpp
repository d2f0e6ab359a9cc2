/*
 * Builds the environment-settings dialog in Qt and binds its input controls to the fields of the
 * EnvSettingsForm it owns. The constructor loads that form first and builds the three pages from
 * its values; from then on widget signals carry edits into the form, and they reach the program
 * through Apply or UseAsDefault. Named enters widgets in one map under their control names, and
 * the number-box guard, ShowRules and TabSet find them there, so these come after the pages. "了解"
 * has to pass the guard and then Apply before the dialog closes, while "取消" just rejects.
 */
#include "ui/general/env_settings_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/typed_numbers.h"
#include "core/app_state.h"
#include "ui/common/number_box_qt.h"
#include "ui/common/window_support_qt.h"
#include "platform/qt_backends.h"

namespace uigeneral {

namespace envsettingsqt {

// The bytes are read as UTF-8, so the plain char literals passed through here have to be UTF-8 in
// the program as well, or the Japanese captions come out garbled.
QString EnvQ(const std::string& s) {
    return QString::fromStdString(s);
}

// Builds the key of one element of a control array: "HScroll1" and 2 give "HScroll1(2)".
// Registration and lookup have to spell it the same way, which is why both go through here.
std::string EnvIndexed(const char* name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

}  // namespace envsettingsqt

using envsettingsqt::EnvIndexed;
using envsettingsqt::EnvQ;

// Registers the widget twice under one name, as Qt object name and as key in controls_, and hands
// the same pointer back so that creation and registration fit in one expression. The map does not
// own the widget; its Qt parent does. A second widget under the same name would take the first
// one's place in the map.
template <class T>
T* EnvSettingsDialog::Named(T* widget, const std::string& name) {
    widget->setObjectName(EnvQ(name));
    controls_[name] = widget;
    return widget;
}

// An unknown name gives null, and find adds no empty entry to the map as operator[] would.
// ShowRules uses the result unchecked, so the names it asks for must stay registered.
QWidget* EnvSettingsDialog::Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// The form is loaded before the pages are built because the builders read its fields for the
// initial states of their widgets.
EnvSettingsDialog::EnvSettingsDialog(QWidget* parent)
    : QDialog(parent, platform::DialogWindowFlags()) {
    setObjectName(QStringLiteral("OptForm"));
    setWindowTitle(QStringLiteral("環境の設定"));
    form_.Load();
    auto* layout = new QVBoxLayout(this);
    tabs_ = Named(new QTabWidget(this), "TabStrip1");
    layout->addWidget(tabs_);
    // The list is evaluated from left to right, so k ties a page to its "Picture1" name and to its
    // caption. The pages are created without a parent and pass to the tab widget in addTab.
    QWidget* pages[] = {BuildScreenPage(), BuildPrinterPage(), BuildGeneralPage()};
    for (int k = 0; k < 3; ++k)
        tabs_->addTab(Named(pages[k], EnvIndexed("Picture1", k)),
                      EnvQ(EnvSettingsTabs()[static_cast<size_t>(k)]));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = Named(new QPushButton(QStringLiteral("了解"), this), "OkButton");
    auto* cancel = Named(new QPushButton(QStringLiteral("取消"), this), "CanselButton");
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The number boxes in use: a text that is no number shows so, and leaving the box or
    // "了解" is refused with the box and the focus there.
    auto* numberBoxes = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    // The guard receives a question, not an answer: the form is asked when the check takes place
    // and so judges the text held then. i is captured by value because the loop is long over by
    // that time.
    for (int i = 0; i < 3; ++i)
        numberBoxes->Watch(Control(EnvIndexed("fsizeCombo", i)),
                           [this, i] { return form_.FontSizeRefused(i); });
    numberBoxes->Watch(
        Control("Text0"), [this] { return form_.FirstPageRefused(); },
        [] { return core::FirstPageNumberRule(); });
    // The short circuit keeps the order: a wrong box stops here before Apply runs, and a false
    // from Apply leaves the dialog open with its entries.
    connect(ok, &QPushButton::clicked, this, [this, numberBoxes] {
        if (numberBoxes->RefuseWrong() || !form_.Apply()) return;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The initial states were set before the handlers were connected, so no handler has applied
    // the rules yet; this does it once for the loaded values.
    ShowRules();
    TabSet();
}

QWidget* EnvSettingsDialog::BuildScreenPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* mode = Named(new QGroupBox(QStringLiteral("伏図入力表示モード"), page), "Frame1");
    auto* modeRow = new QHBoxLayout(mode);
    // Option1 counts from 1, so the button's index is the value held in gridModeOption. The other
    // radio groups of the dialog count from 0.
    for (int i : {1, 2}) {
        auto* option =
            Named(new QRadioButton(i == 1 ? QStringLiteral("固定") : QStringLiteral("可変"), mode),
                  EnvIndexed("Option1", i));
        option->setChecked(form_.gridModeOption == i);
        // A change of choice fires twice, for the button going off and for the one going on. Going
        // from 1 to 2, the signal of Option1(1) is ignored and that of Option1(2) stores 2.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) form_.gridModeOption = i;
        });
        modeRow->addWidget(option);
    }
    modeRow->addStretch(1);
    layout->addWidget(mode);

    auto* pitches = Named(new QGroupBox(QStringLiteral("グリッド表示間隔"), page), "Frame2");
    auto* grid = new QGridLayout(pitches);
    auto* grey = Named(new QGroupBox(QStringLiteral("ｊｗｗ下絵グレースケール"), page), "Frame3");
    auto* greyRow = new QGridLayout(grey);
    const char* const names[] = {"伏図(固定)", "伏図(可変)", "応力図", "分配図"};
    // One index serves the form's array, the control names and the grid rows: 0 to 3 are the
    // pitches in Frame2, 4 is the grey level in Frame3.
    for (int k = 0; k < 5; ++k) {
        QWidget* frame = k < 4 ? static_cast<QWidget*>(pitches) : grey;
        auto* bar = Named(new QScrollBar(Qt::Horizontal, frame), EnvIndexed("HScroll1", k));
        // A Qt scroll bar takes no focus by default; without this the tab key would pass it by.
        bar->setFocusPolicy(Qt::StrongFocus);
        bar->setMinimumWidth(200);
        if (k < 4) {
            bar->setRange(kPitchMin, kPitchMax);
            bar->setSingleStep(kPitchSmallStep);
            bar->setPageStep(kPitchLargeStep);
        } else {
            bar->setRange(kGreyMin, kGreyMax);
            bar->setPageStep(kGreyLargeStep);
        }
        // The range must be set before the value, because setValue clamps to it: under Qt's
        // default of 0 to 99 a pitch of 1000 would be cut to 99.
        bar->setValue(form_.bars[static_cast<size_t>(k)]);
        auto* value = Named(new QLabel(EnvQ(form_.BarLabel(k)), frame), EnvIndexed("Label1", k));
        value->setMinimumWidth(48);
        // The form is written first, since BarLabel reads form_.bars; the other way round the
        // label would lag one movement behind.
        connect(bar, &QScrollBar::valueChanged, this, [this, k, value](int v) {
            form_.bars[static_cast<size_t>(k)] = v;
            value->setText(EnvQ(form_.BarLabel(k)));
        });
        if (k < 4) {
            grid->addWidget(Named(new QLabel(EnvQ(names[k]), frame), EnvIndexed("Label2", k)), k,
                            0);
            grid->addWidget(bar, k, 1);
            grid->addWidget(value, k, 2);
        } else {
            greyRow->addWidget(bar, 0, 0);
            greyRow->addWidget(value, 0, 1);
        }
    }
    layout->addWidget(pitches);
    layout->addWidget(grey);
    auto* defaults =
        Named(new QPushButton(QStringLiteral("既定値として使用"), page), "defSetButton");
    // Takes effect at once and leaves the dialog open; "取消" afterwards does not take it back.
    connect(defaults, &QPushButton::clicked, this, [this] { form_.UseAsDefault(); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(defaults);
    layout->addLayout(row);
    layout->addStretch(1);
    return page;
}

// Controls that are not shown are still created, named and bound. ShowRules and the number-box
// guard go through all three fsizeCombo boxes by name and rely on that.
QWidget* EnvSettingsDialog::BuildPrinterPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const char* const frames[] = {"応力図", "略伏図・軸力図", "梁算定図"};
    const QStringList lines = {QStringLiteral("実線"), QStringLiteral("破線"),
                               QStringLiteral("一点鎖線")};
    for (int i = 0; i < 3; ++i) {
        auto* frame = Named(new QGroupBox(EnvQ(frames[i]), page), "Frame" + std::to_string(4 + i));
        auto* grid = new QGridLayout(frame);
        auto* automatic =
            Named(new QCheckBox(QStringLiteral("自動"), frame), EnvIndexed("AutoCheck", i));
        auto* size = Named(new QComboBox(frame), EnvIndexed("fsizeCombo", i));
        // The list offers 3 to 8, yet another text can be typed. NoInsert keeps a typed text from
        // joining the list on Enter.
        size->setEditable(true);
        size->setInsertPolicy(QComboBox::NoInsert);
        for (int s = 3; s <= 8; ++s) size->addItem(QString::number(s));
        // Has to follow addItem: the first item added to an empty combo becomes the current one
        // and would put "3" over the loaded text.
        size->setEditText(EnvQ(form_.fontSize[static_cast<size_t>(i)]));
        automatic->setChecked(form_.autoFont[static_cast<size_t>(i)] != 0);
        connect(size, &QComboBox::editTextChanged, this, [this, i](const QString& t) {
            form_.fontSize[static_cast<size_t>(i)] = t.toStdString();
        });
        // The field is set before ShowRules reads it. A tick stores 1 and hides the size box;
        // clearing it stores 0 and brings the box back with its text.
        connect(automatic, &QCheckBox::toggled, this, [this, i](bool on) {
            form_.autoFont[static_cast<size_t>(i)] = on ? 1 : 0;
            ShowRules();
        });
        grid->addWidget(automatic, 0, 0);
        grid->addWidget(new QLabel(QStringLiteral("フォントサイズ"), frame), 0, 1);
        grid->addWidget(size, 0, 2);
        if (i == 1) {
            for (int k = 0; k < 2; ++k) {
                auto* label = Named(new QLabel(k == 0 ? QStringLiteral("床分配線の線種")
                                                      : QStringLiteral("耐力壁線の線種"),
                                               frame),
                                    EnvIndexed("LineLabel", k));
                auto* combo = Named(new QComboBox(frame), EnvIndexed("lineCombo", k));
                combo->addItems(lines);
                // Set explicitly because addItems has already selected the first entry; a lineKind
                // of -1 clears that again and leaves the combo empty.
                combo->setCurrentIndex(form_.lineKind[static_cast<size_t>(k)]);
                connect(combo, &QComboBox::currentIndexChanged, this,
                        [this, k](int index) { form_.lineKind[static_cast<size_t>(k)] = index; });
                grid->addWidget(label, 1 + k, 1);
                grid->addWidget(combo, 1 + k, 2);
                // The floor-division line kind is kept but not shown.
                label->setVisible(k == 1);
                combo->setVisible(k == 1);
            }
            auto* joists =
                Named(new QCheckBox(QStringLiteral("略伏図に根太向を印刷"), frame), "PnetaCheck");
            joists->setChecked(form_.joists != 0);
            connect(joists, &QCheckBox::toggled, this,
                    [this](bool on) { form_.joists = on ? 1 : 0; });
            grid->addWidget(joists, 3, 0, 1, 3);
        }
        grid->setColumnStretch(3, 1);
        layout->addWidget(frame);
        // The beam figures' frame is kept but not shown.
        frame->setVisible(i != 2);
    }
    auto* numbering = Named(new QGroupBox(QStringLiteral("ページ印刷の設定"), page), "Frame7");
    auto* numberingGrid = new QGridLayout(numbering);
    const char* const numberings[] = {"なし", "Ｐのみ", "Ｐとページ"};
    for (int i = 0; i < 3; ++i) {
        auto* option =
            Named(new QRadioButton(EnvQ(numberings[i]), numbering), EnvIndexed("Option4", i));
        option->setChecked(form_.pageNumbering == i);
        // The page numbering governs other controls, so the rules are applied again: 0 disables
        // the page position, 1 enables it without the first page number, and 2 enables both.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on) return;
            form_.pageNumbering = i;
            ShowRules();
        });
        numberingGrid->addWidget(option, 0, i);
    }
    numberingGrid->addWidget(
        Named(new QLabel(QStringLiteral("先頭ページ番号"), numbering), "Label3"), 1, 0);
    auto* first = Named(new QLineEdit(EnvQ(form_.firstPage), numbering), "Text0");
    first->setMaxLength(10);
    connect(first, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.firstPage = t.toStdString(); });
    numberingGrid->addWidget(first, 1, 1);
    layout->addWidget(numbering);
    auto* position = Named(new QGroupBox(QStringLiteral("ページ印刷位置"), page), "Frame8");
    auto* positionRow = new QHBoxLayout(position);
    for (int i = 0; i < 2; ++i) {
        auto* option = Named(
            new QRadioButton(i == 0 ? QStringLiteral("右上") : QStringLiteral("中央下"), position),
            EnvIndexed("OptionPP", i));
        // A pagePosition of -1 matches neither index, so both buttons stay off until the user
        // picks one. OptionK and Option2 on the general page work the same way.
        option->setChecked(form_.pagePosition == i);
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) form_.pagePosition = i;
        });
        positionRow->addWidget(option);
    }
    positionRow->addStretch(1);
    layout->addWidget(position);
    layout->addStretch(1);
    return page;
}

// No control on this page governs another, so its handlers just write their field and do not call
// ShowRules.
QWidget* EnvSettingsDialog::BuildGeneralPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const char* const checks[] = {"ファイル読み込み時に [一般事項の入力]を開く。",
                                  "ファイル読み込み時に [略伏図の入力]を開く。",
                                  "ウィンドウサイズを記憶する。"};
    for (int i = 0; i < 3; ++i) {
        auto* box = Named(new QCheckBox(EnvQ(checks[i]), page), EnvIndexed("GeneralCheck", i));
        box->setChecked(form_.general[static_cast<size_t>(i)] != 0);
        connect(box, &QCheckBox::toggled, this,
                [this, i](bool on) { form_.general[static_cast<size_t>(i)] = on ? 1 : 0; });
        layout->addWidget(box);
    }
    auto* walls = Named(new QGroupBox(QStringLiteral("耐力壁の種別"), page), "Frame9");
    auto* wallRow = new QHBoxLayout(walls);
    for (int i = 0; i < 2; ++i) {
        auto* option = Named(new QRadioButton(i == 0 ? QStringLiteral("一般のスジカイ")
                                                     : QStringLiteral("マルボ ゼファルトブレース"),
                                              walls),
                             EnvIndexed("OptionK", i));
        option->setChecked(form_.bearingWall == i);
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) form_.bearingWall = i;
        });
        wallRow->addWidget(option);
    }
    wallRow->addStretch(1);
    layout->addWidget(walls);
    auto* right =
        Named(new QGroupBox(QStringLiteral("[略伏図の入力]での右クリック動作"), page), "Frame10");
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->addWidget(
        Named(new QLabel(QStringLiteral("（選択部材および選択範囲が無い時）"), right), "Label4"));
    for (int i = 0; i < 2; ++i) {
        auto* option =
            Named(new QRadioButton(i == 0 ? QStringLiteral("部材を選択して、メニューを表示")
                                          : QStringLiteral("部材を削除"),
                                   right),
                  EnvIndexed("Option2", i));
        option->setChecked(form_.mouseRight == i);
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) form_.mouseRight = i;
        });
        rightColumn->addWidget(option);
    }
    layout->addWidget(right);
    layout->addStretch(1);
    return page;
}

// Carries the form's rules over to the widgets of the printer page. It reads the form and not the
// widgets, so a handler must update its field before calling it.
void EnvSettingsDialog::ShowRules() {
    for (int i = 0; i < 3; ++i)
        Control(EnvIndexed("fsizeCombo", i))->setVisible(form_.FontSizeVisible(i));
    Control("Text0")->setEnabled(form_.FirstPageEnabled());
    Control("Label3")->setEnabled(form_.FirstPageEnabled());
    Control("Frame8")->setEnabled(form_.PagePositionEnabled());
    // Named one by one although Frame8 holds them: a widget disabled explicitly stays disabled
    // when its parent is enabled again, so both directions have to be set here.
    for (int i = 0; i < 2; ++i)
        Control(EnvIndexed("OptionPP", i))->setEnabled(form_.PagePositionEnabled());
}

// Turns the names of the tab order into widgets through Control, which requires the pages and both
// buttons to be registered already.
void EnvSettingsDialog::TabSet() {
    SetTabOrderOf(EnvSettingsTabOrder(), [this](const std::string& name) { return Control(name); });
}

}  // namespace uigeneral
