/*
 * Shows the beam-material form as a grid of labelled combos with two buttons. Building the dialog
 * creates the form member, which reads the stored kinds; the combos are filled from it and
 * afterwards report each change back to it. Stored data is touched only through the form's Accept,
 * when "了解" is clicked.
 */
#include "ui/general/beam_material_qt.h"

#include "ui/common/window_support_qt.h"
#include "platform/qt_backends.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace uigeneral {

BeamMaterialDialog::BeamMaterialDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("梁材種の設定"));
    setObjectName(QStringLiteral("HariZaiForm"));
    setWindowFlags(platform::DialogWindowFlags());
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    QWidget* previous = nullptr;
    for (int row = 0; row < BeamMaterialForm::kRows; ++row) {
        auto* label = new QLabel(QString::fromStdString(BeamMaterialForm::Label(row)), this);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setObjectName(QStringLiteral("label1(%1)").arg(row));
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("Combo1(%1)").arg(row));
        // Filling comes before connecting: the first item added to an empty combo becomes current,
        // and a connected handler would then write index 0 over the form's loaded selection before
        // it is read below.
        for (const auto& choice : BeamMaterialForm::Choices(row))
            combo->addItem(QString::fromStdString(choice));
        combo->setCurrentIndex(form_.Selected(row));
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, row](int i) { form_.Select(row, i); });
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        combos_[static_cast<std::size_t>(row)] = combo;
        // Chains each combo to the one before it. After the loop, previous is the last combo, from
        // which the chain goes on to the buttons.
        if (previous) QWidget::setTabOrder(previous, combo);
        previous = combo;
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("了解"), this);
    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    cancel_->setObjectName(QStringLiteral("CanselButton"));
    ok_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    QWidget::setTabOrder(previous, ok_);
    QWidget::setTabOrder(ok_, cancel_);
    // The form is written before accept() closes the dialog, so a caller that sees the accepted
    // result finds the new kinds in place.
    connect(ok_, &QPushButton::clicked, this, [this] {
        form_.Accept();
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void BeamMaterialDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Focus starts on "了解" although the tab chain begins at the first combo, so Enter straight
    // after opening accepts.
    ok_->setFocus();
}

}  // namespace uigeneral
