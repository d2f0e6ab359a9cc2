/*
 * Builds the export dialog's widgets around a CedxmWriteForm, which holds the values and makes the
 * decisions. The constructor loads the form, fills the widgets from it and connects signals that
 * hand each edit back. OK asks the form, and the outcome decides between accepting, rejecting and
 * staying open. The dialog does not start the export itself: after an accept the form holds the
 * chosen path, and its RunExport does the writing.
 */
#include "exchange/cedxm_write_dialog_qt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_backends.h"

namespace exchange {

CedxmWriteDialog::CedxmWriteDialog(CedxmWriteServices services, QWidget* parent) : QDialog(parent) {
    form_.Services = std::move(services);
    // The widgets below take their first texts and states from the form, so it has to be loaded
    // before they are made.
    form_.Load();
    setWindowTitle(QStringLiteral("CEDXM ファイルの書き込み"));
    setObjectName(QStringLiteral("cdxWriteF"));
    setWindowFlags(platform::DialogWindowFlags());
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(QStringLiteral("座標原点の設定"), this);
    heading->setObjectName(QStringLiteral("Label0(0)"));
    layout->addWidget(heading);
    auto* origin = new QGridLayout;
    auto* nameHead = new QLabel(QStringLiteral("名称"), this);
    auto* posHead = new QLabel(QStringLiteral("位置(mm)"), this);
    origin->addWidget(nameHead, 0, 1);
    origin->addWidget(posHead, 0, 2);
    origin->addWidget(new QLabel(QStringLiteral("Ｘ"), this), 1, 0);
    origin->addWidget(new QLabel(QStringLiteral("Ｙ"), this), 2, 0);
    for (int i = 0; i < 4; ++i) {
        auto* box =
            new QLineEdit(QString::fromStdString(form_.Text1[static_cast<size_t>(i)]), this);
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setMaxLength(CedxmWriteForm::kMaxBoxChars);
        // Only what the user types changes the project; filling the boxes above does not.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (!filling_) form_.EditOrigin(i, text.toStdString());
        });
        text1_[static_cast<size_t>(i)] = box;
        // Boxes run in pairs of name and position: box 3 lands in row 1 + 3 / 2 = 2 and column 1 +
        // 3 % 2 = 2, the Y position.
        origin->addWidget(box, 1 + i / 2, 1 + i % 2);
    }
    layout->addLayout(origin);

    check1_ = new QCheckBox(QStringLiteral("土台、束も出力する"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setChecked(form_.Check1);
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
        // The form must have the new state first, because ShowEnabling reads it back from there.
        form_.ClickCheck1(on);
        ShowEnabling();
    });
    layout->addWidget(check1_);
    auto* options = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(
            QString::fromUtf8(CedxmWriteForm::kOptionCaptions[static_cast<size_t>(i)]), this);
        label->setObjectName(QStringLiteral("LabelA(%1)").arg(i));
        auto* box =
            new QLineEdit(QString::fromStdString(form_.Text2[static_cast<size_t>(i)]), this);
        box->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        box->setMaxLength(CedxmWriteForm::kMaxBoxChars);
        // Unlike the origin boxes this listens to textChanged, so a text set by code reaches the
        // form as well. The first text was given before the connection and causes no call.
        connect(box, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { form_.EditOption(i, text.toStdString()); });
        labelA_[static_cast<size_t>(i)] = label;
        text2_[static_cast<size_t>(i)] = box;
        options->addWidget(label, i, 0);
        options->addWidget(box, i, 1);
    }
    layout->addLayout(options);

    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(
            QString::fromStdString(i == 0 ? form_.WarningText : form_.WarningDetail), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        if (i == 0) label->setStyleSheet(QStringLiteral("color: #FF0000;"));
        // Settled once, at construction; a hidden label takes no room in the layout.
        label->setVisible(form_.WarningVisible);
        warning_[static_cast<size_t>(i)] = label;
        layout->addWidget(label);
    }

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK_Button"));
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel_->setObjectName(QStringLiteral("Cansel_Button"));
    ok_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The window keeps the size its layout asks for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes from the four origin boxes straight to OK and Cancel. The check box and the option
    // boxes, created between them, come after Cancel in the chain.
    setTabOrder(text1_[0], text1_[1]);
    setTabOrder(text1_[1], text1_[2]);
    setTabOrder(text1_[2], text1_[3]);
    setTabOrder(text1_[3], ok_);
    setTabOrder(ok_, cancel_);

    connect(ok_, &QPushButton::clicked, this, [this] {
        const CedxmWriteOutcome outcome = form_.ClickOk();
        // Stays matches neither branch, so the dialog remains open with its texts for the user to
        // correct. Closed also covers a cancelled save dialog, which therefore closes this one
        // too.
        if (outcome == CedxmWriteOutcome::Chosen) {
            accept();
        } else if (outcome == CedxmWriteOutcome::Closed) {
            reject();
        }
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    ShowEnabling();
}

// Greys the option boxes and their labels to match the check box; the texts are kept and come back
// into use when it is checked again.
void CedxmWriteDialog::ShowEnabling() {
    const bool on = form_.OptionsEnabled();
    for (int i = 0; i < 5; ++i) {
        labelA_[static_cast<size_t>(i)]->setEnabled(on);
        text2_[static_cast<size_t>(i)]->setEnabled(on);
    }
}

void CedxmWriteDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Without this the focus would start in a box; on OK, the Enter key confirms the offered
    // values at once.
    ok_->setFocus();
}

}  // namespace exchange
