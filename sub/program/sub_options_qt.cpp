/*
 * Builds the modal options dialog, fills its widgets once from a SubOptions copy of the settings
 * in memory, and writes them back when the OK button is clicked. Button ids and checkbox indexes
 * carry the option values, so the widgets hold the edited state until Values() gathers it into a
 * new SubOptions. That struct also decides which controls are enabled and whether the first page
 * text is refused. Cancelling only rejects the dialog, since no widget writes to the settings
 * directly.
 */
#include "sub/program/sub_options_qt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/typed_numbers.h"
#include "core/app_services.h"
#include "core/run_error.h"
#include "platform/ui.h"
#include "ui/common/number_box_qt.h"
#include "sub/program/sub_data.h"

namespace sub {

SubOptionsDialog::SubOptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OptForm"));
    setWindowTitle(QStringLiteral("環境の設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    setModal(true);
    const SubOptions values = LoadSubOptions();

    // Every widget gets a Qt parent here or through its layout or tab, so the raw pointer members
    // need no delete.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));

    auto* printer = new QWidget(tabs_);
    printer->setObjectName(QStringLiteral("Picture1_0"));
    auto* marks = new QGroupBox(QStringLiteral("ページ印刷の設定"), printer);
    marks->setObjectName(QStringLiteral("Frame2_3"));
    pageMode_ = new QButtonGroup(this);
    auto* marksLayout = new QVBoxLayout(marks);
    const char* modes[] = {"なし", "Ｐのみ", "Ｐとページ"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(modes[i]), marks);
        b->setObjectName(QStringLiteral("Option4_%1").arg(i));
        // The id is the PageMode value itself, so the order of the texts in modes must match 0, 1,
        // 2.
        pageMode_->addButton(b, i);
        marksLayout->addWidget(b);
    }
    auto* firstRow = new QHBoxLayout;
    firstPageLabel_ = new QLabel(QStringLiteral("先頭ページ番号"), marks);
    firstPageLabel_->setObjectName(QStringLiteral("Label3"));
    firstPage_ = new QLineEdit(marks);
    firstPage_->setObjectName(QStringLiteral("Text0"));
    firstPage_->setMaxLength(10);
    firstRow->addWidget(firstPageLabel_);
    firstRow->addWidget(firstPage_);
    marksLayout->addLayout(firstRow);
    positionFrame_ = new QGroupBox(QStringLiteral("ページ印刷位置"), printer);
    positionFrame_->setObjectName(QStringLiteral("Frame2_4"));
    position_ = new QButtonGroup(this);
    auto* positionLayout = new QVBoxLayout(positionFrame_);
    const char* places[] = {"右上", "中央下"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(places[i]), positionFrame_);
        b->setObjectName(QStringLiteral("OptionPP_%1").arg(i));
        position_->addButton(b, i);
        positionLayout->addWidget(b);
    }
    auto* printerLayout = new QHBoxLayout(printer);
    printerLayout->addWidget(marks);
    printerLayout->addWidget(positionFrame_);
    tabs_->addTab(printer, QStringLiteral("プリンタ"));

    auto* general = new QWidget(tabs_);
    general->setObjectName(QStringLiteral("Picture1_1"));
    auto* generalLayout = new QVBoxLayout(general);
    // The order is fixed by index: 0 is OpenGeneralItems, 1 OpenMembers, 2 RememberSizes, both
    // when filling the boxes and in Values().
    const char* checks[] = {"ファイル読み込み時に [一般事項の入力]を開く。",
                            "ファイル読み込み時に [略伏図の入力]を開く。",
                            "ウィンドウサイズを記憶する。"};
    for (int i = 0; i < 3; ++i) {
        checks_[i] = new QCheckBox(QString::fromUtf8(checks[i]), general);
        checks_[i]->setObjectName(QStringLiteral("GeneralCheck_%1").arg(i));
        generalLayout->addWidget(checks_[i]);
    }
    generalLayout->addStretch(1);
    tabs_->addTab(general, QStringLiteral("全般"));

    auto* ok = new QPushButton(QStringLiteral("了解"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("CanselButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    checks_[0]->setChecked(values.OpenGeneralItems != 0);
    checks_[1]->setChecked(values.OpenMembers != 0);
    checks_[2]->setChecked(values.RememberSizes != 0);
    firstPage_->setText(QString::fromStdString(values.FirstPage));
    // Any stored position other than 1 selects button 0, so a value of 5 shows as top right and is
    // stored as 0 on OK.
    if (QAbstractButton* b = position_->button(values.PagePosition == 1 ? 1 : 0))
        b->setChecked(true);
    if (QAbstractButton* b = pageMode_->button(values.PageMode)) b->setChecked(true);
    // setChecked does not emit idClicked, so the enabled states for the loaded mode must be set by
    // hand once.
    ShowPageMode(values.PageMode);
    connect(pageMode_, &QButtonGroup::idClicked, this, [this](int id) { ShowPageMode(id); });
    // A first page that is no number shows so; leaving the box or "了解" is refused.
    numberBoxes_ = new uicommon::NumberBoxGuard(this, kProgramTitle);
    // The test goes through Values(), so it sees the mode selected at that moment: text that is no
    // number is refused in mode 2 but passes in modes 0 and 1, where the box is disabled.
    numberBoxes_->Watch(
        firstPage_, [this] { return Values().FirstPageRefused(); },
        [] { return core::FirstPageNumberRule(); });
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(firstPage_, positionFrame_);
}

// Asks a temporary SubOptions so that the enabling rules stay in one place. Mode 0 disables both
// the first page box and the position frame, 1 enables only the frame, 2 enables both.
void SubOptionsDialog::ShowPageMode(int mode) {
    SubOptions o;
    o.PageMode = static_cast<int16_t>(mode);
    firstPage_->setEnabled(o.FirstPageEnabled());
    firstPageLabel_->setEnabled(o.FirstPageEnabled());
    positionFrame_->setEnabled(o.PositionEnabled());
}

// Reads disabled widgets too, so a position or first page typed earlier survives a switch to mode
// 0. The page number stays raw text; ApplySubOptions converts it.
SubOptions SubOptionsDialog::Values() const {
    SubOptions o;
    o.OpenGeneralItems = checks_[0]->isChecked() ? 1 : 0;
    o.OpenMembers = checks_[1]->isChecked() ? 1 : 0;
    o.RememberSizes = checks_[2]->isChecked() ? 1 : 0;
    // checkedId() is -1 when no button is checked; max turns that into 0.
    o.PageMode = static_cast<int16_t>(std::max(0, pageMode_->checkedId()));
    o.PagePosition = static_cast<int16_t>(std::max(0, position_->checkedId()));
    o.FirstPage = firstPage_->text().toStdString();
    return o;
}

// Accepts only after the values have been applied; each earlier return leaves the dialog open with
// the entries intact.
void SubOptionsDialog::Ok() {
    if (numberBoxes_->RefuseWrong()) return;
    try {
        // Declared inside the try block so that it is destroyed before the handler shows its
        // message box.
        const core::BusyScope busy;
        if (!ApplySubOptions(Values())) return;
    } catch (const core::RunError& e) {
        // A first page number beyond 16 bits: the box, and the dialog stays open.
        platform::ui().MessageBox(e.text, kProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
        return;
    }
    accept();
}

}  // namespace sub
