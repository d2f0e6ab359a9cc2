/*
 * Builds the live-load dialog around a LiveLoadForm that holds the texts and does the checking.
 * Each box starts with its text from the form and copies every change back, so the form is up to
 * date when Accept runs. The form reports a refused load by its box name, and boxes_ turns that
 * name into the widget to focus. Cancelling only closes the dialog, since the project is written
 * by the form's Accept alone.
 */
#include "ui/general/live_load_qt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "ui/common/number_box_qt.h"
#include "ui/general/page_support.h"
#include "ui/common/window_support_qt.h"
#include "platform/qt_backends.h"

namespace uigeneral {

LiveLoadDialog::LiveLoadDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("積載荷重の設定"));
    setObjectName(QStringLiteral("LLSetForm"));
    setWindowFlags(platform::DialogWindowFlags());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("積載荷重 (N/m2)"), this));
    auto* grid = new QGridLayout;
    const char* const headings[] = {"番号", "名  称", "床 用", "柱・梁 用", "地 震 用"};
    for (int c = 0; c < 5; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), this), 0, c);
    auto* numberBoxes = new uicommon::NumberBoxGuard(this, core::app().ProductName);
    QWidget* previous = nullptr;
    // Links each widget to the one before it, so the order of the calls is the Tab order: name and
    // three loads row by row, then the two buttons. The first call has no predecessor and only
    // remembers its widget.
    auto chain = [&previous](QWidget* w) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    };
    for (int u = 1; u <= LiveLoadForm::kUses; ++u) {
        grid->addWidget(new QLabel(QString::fromStdString("積載荷重" + FullWidthNumber(u)), this),
                        u, 0);
        // The text is set in the constructor, before the signal is connected, so filling the box
        // does not write back to the form.
        auto* name = new QLineEdit(QString::fromStdString(form_.Name(u)), this);
        name->setMaxLength(LiveLoadForm::kMaxNameChars);
        name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 20);
        name->setObjectName(QString::fromStdString(LiveLoadForm::NameBox(u)));
        connect(name, &QLineEdit::textChanged, this,
                [this, u](const QString& t) { form_.Name(u) = t.toStdString(); });
        grid->addWidget(name, u, 1);
        // Filed under the same name the form returns from Accept; a different key would leave a
        // refused box without the focus.
        boxes_[LiveLoadForm::NameBox(u)] = name;
        chain(name);
        for (int j = 0; j < LiveLoadForm::kKinds; ++j) {
            auto* load = new QLineEdit(QString::fromStdString(form_.Load(j, u)), this);
            load->setMaxLength(LiveLoadForm::kMaxLoadChars);
            load->setMaximumWidth(load->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10);
            load->setObjectName(QString::fromStdString(LiveLoadForm::LoadBox(j, u)));
            connect(load, &QLineEdit::textChanged, this,
                    [this, j, u](const QString& t) { form_.Load(j, u) = t.toStdString(); });
            grid->addWidget(load, u, 2 + j);
            numberBoxes->Watch(load);
            boxes_[LiveLoadForm::LoadBox(j, u)] = load;
            chain(load);
        }
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("了解"), this);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    cancel_->setObjectName(QStringLiteral("Command2"));
    // Makes Enter in a box press this button, so it runs the same check as a click.
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    chain(ok_);
    chain(cancel_);
    connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
    // Esc rejects as "取消" does.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// An unknown name gives a null pointer, which the caller has to test.
QLineEdit* LiveLoadDialog::Box(const std::string& name) const {
    const auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

// Differs from QDialog::accept only in the capital letter: this one checks and stores first, and
// closes the dialog through accept() only when nothing was refused. Connecting the button straight
// to accept() would close it without storing.
void LiveLoadDialog::Accept() {
    if (const auto refused = form_.Accept()) {
        if (QLineEdit* box = Box(*refused)) box->setFocus();
        return;
    }
    accept();
}

}  // namespace uigeneral
