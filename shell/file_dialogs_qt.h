#pragma once
// The file-command host of the window program: the project and its file through the shell
// hooks, the open and save dialogs as Qt file dialogs.
#include <QFileDialog>
#include <QStringList>

#include "shell/shell_hooks.h"

namespace app {

// Qt name filters of a filter text "description|pattern|description|pattern|...". Each
// pattern also matches its extension in lower and upper case (Linux file names keep their
// case); "*.*" matches every file.
QStringList QtNameFilters(const std::string& filter);

// Sets a dialog up as `request` says: title, filters (the first selected), default suffix,
// initial folder and file name, open (the file must exist) or save (overwrite prompt).
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool save);

class QtFileCommandHost : public HookedFileCommandHost {
  public:
    explicit QtFileCommandHost(QWidget* dialogParent = nullptr) : parent_(dialogParent) {}
    void SetDialogParent(QWidget* parent) { parent_ = parent; }
    std::optional<std::string> ShowSaveDialog(const FileDialogRequest& request) override;
    std::optional<std::string> ShowOpenDialog(const FileDialogRequest& request) override;

  private:
    std::optional<std::string> Run(const FileDialogRequest& request, bool save);
    QWidget* parent_;
};

}  // namespace app
