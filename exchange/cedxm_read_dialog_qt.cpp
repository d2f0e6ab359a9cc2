/*
 * Builds the widgets of the import dialog and keeps them in step with form_, which holds the
 * actual state. A widget's signal calls a method of form_, and where other widgets may be affected
 * Show() copies the form back to the screen. While it does so showing_ is set, so that its own
 * changes are not taken for clicks. OK stores the result in choice_ and accepts; Cancel rejects
 * and leaves choice_ as it was.
 */
#include "exchange/cedxm_read_dialog_qt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_backends.h"

namespace exchange {

CedxmReadDialog::CedxmReadDialog(CedxmReadServices services, QWidget* parent) : QDialog(parent) {
    form_.Services = std::move(services);
    // Loaded before any widget exists; the Show() at the end of the constructor brings the values
    // to the screen.
    form_.Load();
    setWindowTitle(QStringLiteral("CEDXM ファイルの読み込み"));
    setObjectName(QStringLiteral("cdxOpen"));
    setWindowFlags(platform::DialogWindowFlags());
    auto* layout = new QVBoxLayout(this);
    // Makes the button and box of path `i` and records them for Show(). The signal handlers copy
    // `i`, because they outlive this call; the returned row gets its owner from addLayout.
    auto pathRow = [&](int i, const char* caption) {
        auto* row = new QHBoxLayout;
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QStringLiteral("BrowseButton(%1)").arg(i));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->setMinimumWidth(360);
        connect(button, &QPushButton::clicked, this, [this, i] {
            form_.Browse(i);
            // After a cancelled choice the form is unchanged and this has no visible effect.
            Show();
        });
        // textEdited fires for typing but not for setText, so this handler needs no showing_ test.
        connect(box, &QLineEdit::textEdited, this,
                [this, i](const QString& text) { form_.EditPath(i, text.toStdString()); });
        row->addWidget(button);
        row->addWidget(box, 1);
        browse_[static_cast<size_t>(i)] = button;
        text1_[static_cast<size_t>(i)] = box;
        return row;
    };
    layout->addLayout(pathRow(0, "入力ファイル..."));
    template_ = new QCheckBox(QStringLiteral("参照ファイルをテンプレートとして利用する"), this);
    template_->setObjectName(QStringLiteral("tmplCheck"));
    connect(template_, &QCheckBox::toggled, this, [this](bool on) {
        // toggled fires for setChecked as well as for clicks, so without this test Show() would
        // call itself through the handler.
        if (showing_) return;
        form_.ClickTemplate(on);
        Show();
    });
    layout->addWidget(template_);
    layout->addLayout(pathRow(1, "参照ファイル..."));
    for (int i = 0; i < 5; ++i) {
        auto* read = new QCheckBox(
            QString::fromUtf8(CedxmReadForm::kReadCaptions[static_cast<size_t>(i)]), this);
        read->setObjectName(QStringLiteral("inputMode0(%1)").arg(i));
        connect(read, &QCheckBox::toggled, this, [this, i](bool on) {
            if (showing_) return;
            form_.ClickRead(i, on);
            // The grid box of the same group is enabled by this check, so the screen has to be
            // refreshed.
            Show();
        });
        read_[static_cast<size_t>(i)] = read;
        layout->addWidget(read);
        // The fifth group has no grid box; going on would read past the four grid captions.
        if (i == 4) break;
        auto* grid = new QCheckBox(
            QString::fromUtf8(CedxmReadForm::kGridCaptions[static_cast<size_t>(i)]), this);
        grid->setObjectName(QStringLiteral("inputModeG(%1)").arg(i));
        connect(grid, &QCheckBox::toggled, this, [this, i](bool on) {
            if (showing_) return;
            form_.ClickGrid(i, on);
            Show();
        });
        grid_[static_cast<size_t>(i)] = grid;
        auto* indented = new QHBoxLayout;
        indented->addSpacing(24);
        indented->addWidget(grid);
        layout->addLayout(indented);
    }
    auto* frame = new QGroupBox(QStringLiteral("材種情報"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    species_[1] = new QCheckBox(
        QStringLiteral("参照ファイルからも読み込む（参照なしの時は現データ）"), frame);
    species_[1]->setObjectName(QStringLiteral("zaiCheck(1)"));
    species_[0] = new QCheckBox(QStringLiteral("入力ファイルから読み込む"), frame);
    species_[0]->setObjectName(QStringLiteral("zaiCheck(0)"));
    // Hidden and left out of the layout, but still created, because Show() and the loop below use
    // both species boxes.
    species_[0]->setVisible(false);
    frameLayout->addWidget(species_[1]);
    for (int i = 0; i < 2; ++i)
        connect(species_[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            // No Show() follows, since no other widget depends on the species checks.
            if (!showing_) form_.ClickSpecies(i, on);
        });
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK_Button"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel_->setObjectName(QStringLiteral("Cansel_Button"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Holds the window at the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Stored before accept(), so that Choice() is complete when the caller learns of the
        // acceptance.
        choice_ = form_.ClickOk();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Must come last: it dereferences every widget pointer except those of the OK and Cancel
    // buttons.
    Show();
}

// Copies the whole form to the widgets, whatever changed, so handlers need not know which widgets
// depend on them.
void CedxmReadDialog::Show() {
    showing_ = true;
    for (int i = 0; i < 2; ++i) {
        const QString text = QString::fromStdString(form_.Text1[static_cast<size_t>(i)]);
        // Setting an equal text again would needlessly reset the cursor and the undo history of
        // the box.
        if (text1_[static_cast<size_t>(i)]->text() != text)
            text1_[static_cast<size_t>(i)]->setText(text);
    }
    template_->setChecked(form_.TemplateCheck);
    browse_[1]->setEnabled(form_.ReferenceEnabled());
    text1_[1]->setEnabled(form_.ReferenceEnabled());
    for (int i = 0; i < 5; ++i)
        read_[static_cast<size_t>(i)]->setChecked(form_.ReadChecks[static_cast<size_t>(i)]);
    for (int i = 0; i < 4; ++i) {
        // A grid box keeps its tick while disabled, so it reappears as it was when reading is
        // switched on again.
        grid_[static_cast<size_t>(i)]->setChecked(form_.GridChecks[static_cast<size_t>(i)]);
        grid_[static_cast<size_t>(i)]->setEnabled(form_.GridEnabled(i));
    }
    for (int i = 0; i < 2; ++i)
        species_[static_cast<size_t>(i)]->setChecked(form_.SpeciesChecks[static_cast<size_t>(i)]);
    showing_ = false;
}

void CedxmReadDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Puts the focus on OK at each showing instead of on the first browse button.
    ok_->setFocus();
}

}  // namespace exchange
