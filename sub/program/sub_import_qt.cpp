/*
 * Shows the import form as a modal dialog and hands the work to it. The edit box and the form each
 * hold the path: both slots first copy the box into the form and then let the form act, and
 * OnBrowse copies the form's path back into the box. The import itself runs in the form's Accept,
 * whose result becomes the dialog's result code and, through RunImportDialog, the caller's bool.
 */
#include "sub/program/sub_import_qt.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/file_commands.h"
#include "shell/file_dialogs_qt.h"
#include "core/app_state.h"
#include "sub/program/sub_file.h"

namespace sub {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The system's file-open dialog as the import asks for it.
std::string ChooseMainFile(QWidget* parent, const std::string& folder) {
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    app::FileDialogRequest request;
    request.title = ImportDialog::kFileDialogTitle;
    request.filter = ImportDialog::kFileFilter;
    request.defaultExtension = "JDT";
    request.initialFolder = folder;
    // The last argument is the save flag; false asks for a dialog that opens a file.
    app::ConfigureFileDialog(dialog, request, false);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return {};
    return QDir::cleanPath(chosen.first()).toStdString();
}

}  // namespace

ImportDialogQt::ImportDialogQt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InportForm"));
    setWindowTitle(Utf8(ImportDialog::kTitle));
    setModal(true);

    auto* caption = new QLabel(Utf8(ImportDialog::kPathCaption), this);
    caption->setObjectName(QStringLiteral("Label1"));
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("Text1"));
    path_->setMinimumWidth(360);
    browse_ = new QPushButton(Utf8(ImportDialog::kBrowseText), this);
    browse_->setObjectName(QStringLiteral("BrowseButton"));
    // Push buttons in a QDialog are auto-default. That is turned off here and for Cancel, so
    // neither takes the default role from OK when it gets the focus.
    browse_->setAutoDefault(false);
    ok_ = new QPushButton(Utf8(ImportDialog::kOkText), this);
    ok_->setObjectName(QStringLiteral("OK_Button"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(Utf8(ImportDialog::kCancelText), this);
    cancel_->setObjectName(QStringLiteral("Cansel_Button"));
    cancel_->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(caption, 0, 0, 1, 2);
    grid->addWidget(path_, 1, 0);
    grid->addWidget(browse_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    QWidget::setTabOrder(path_, browse_);
    QWidget::setTabOrder(browse_, ok_);
    QWidget::setTabOrder(ok_, cancel_);

    connect(browse_, &QPushButton::clicked, this, &ImportDialogQt::OnBrowse);
    connect(ok_, &QPushButton::clicked, this, &ImportDialogQt::OnOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Activation comes before the path is read, so the box starts with the path the form holds
    // afterwards.
    form_.Activate();
    path_->setText(Utf8(form_.PathText()));
    path_->setFocus();
}

void ImportDialogQt::OnBrowse() {
    // The user may have typed since the form last got the path, so the box goes in first. A
    // cancelled Qt dialog reaches TakeChosenFile as an empty string.
    form_.SetPathText(path_->text().toStdString());
    if (subImportHooks().chooseFile)
        form_.Browse();
    else
        form_.TakeChosenFile(ChooseMainFile(this, DataFolder()));
    path_->setText(Utf8(form_.PathText()));
}

void ImportDialogQt::OnOk() {
    form_.SetPathText(path_->text().toStdString());
    const bool imported = form_.Accept();
    // The dialog closes either way; only the result code tells an import from a failure.
    done(imported ? QDialog::Accepted : QDialog::Rejected);
}

bool RunImportDialog(QWidget* parent) {
    ImportDialogQt dialog(parent);
    if (parent) {
        // The size must be final before centring. A 400x150 dialog over an 800x600 parent at (100,
        // 100) goes to (499 - 199, 399 - 74), that is (300, 325).
        dialog.adjustSize();
        dialog.move(parent->geometry().center() - dialog.rect().center());
    }
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace sub
