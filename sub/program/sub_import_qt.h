#pragma once
// The import dialog "ファイルのインポート" on the screen: the path box, "参照...", "了解" and
// "取消" bound to a sub::ImportDialog.
#include <QDialog>
#include <string>

#include "sub/program/sub_import.h"

class QLineEdit;
class QPushButton;

namespace sub {

class ImportDialogQt : public QDialog {
    Q_OBJECT
  public:
    // Shows the remembered import path. The browse button opens a Qt file dialog unless
    // subImportHooks().chooseFile is set.
    explicit ImportDialogQt(QWidget* parent = nullptr);

    ImportDialog& Form() { return form_; }
    QLineEdit* PathBox() const { return path_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    void OnBrowse();
    void OnOk();

    ImportDialog form_;
    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The main window's "インポート(&I)..." command: the dialog, modal and centred over `parent`.
// True when a main file was imported.
bool RunImportDialog(QWidget* parent);

}  // namespace sub
