#include "app/cedxm_link_qt.h"

#include "app/box_watch.h"

#include <QPointer>

#include "shell/file_commands.h"
#include "app/main_form_qt.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_read_dialog_qt.h"
#include "exchange/cedxm_settings.h"
#include "exchange/cedxm_write_dialog_qt.h"

namespace app {

namespace {

QPointer<exchange::CedxmWriteDialog>& WriteDialog() {
    static QPointer<exchange::CedxmWriteDialog> dialog;
    return dialog;
}

FileDialogRequest DialogRequest(const exchange::CedxmFileRequest& r, int32_t flags) {
    FileDialogRequest request;
    request.title = r.title;
    request.filter = r.filter;
    request.defaultExtension = r.defaultExtension;
    request.initialFolder = r.initialFolder;
    request.fileName = r.fileName;
    request.flags = flags;
    return request;
}

QPointer<exchange::CedxmReadDialog>& ReadDialog() {
    static QPointer<exchange::CedxmReadDialog> dialog;
    return dialog;
}

}  // namespace

exchange::CedxmWriteDialog* OpenCedxmWriteDialog() {
    return WriteDialog().data();
}

exchange::CedxmReadDialog* OpenCedxmReadDialog() {
    return ReadDialog().data();
}

bool ShowCedxmReadDialog(MainForm& form, exchange::CedxmReadChoice& choice) {
    FileCommandHost* files = &form.Files();
    exchange::CedxmReadServices services;
    services.ChooseOpenFile = [files](const exchange::CedxmFileRequest& r) {
        return files->ShowOpenDialog(
            DialogRequest(r, 4101));  // the file must exist; no read-only box
    };
    exchange::CedxmReadDialog dialog(std::move(services), &form);
    ReadDialog() = &dialog;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ReadDialog() = nullptr;
    if (accepted) choice = dialog.Choice();
    return accepted;
}

void CedxmReadCommand(MainForm& form) {
    FileCommandHost& files = form.Files();
    // The import replaces the plan: a changed project is offered for saving first.
    if (AskSaveChanges(files)) return;
    exchange::ReadCedxmSettings();
    exchange::CedxmReadChoice choice;
    if (!ShowCedxmReadDialog(form, choice) || choice.InputPath.empty()) return;
    const bool emptyKinds = !choice.KeepTimberKinds;
    if (!choice.ReferencePath.empty()) {
        // The import will be made over the reference project: the file is judged by the
        // reference's timber kinds, read without opening it. The reference takes the place of
        // the open project only for a file it takes; one it refuses leaves the open project
        // as it was, and so does a reference that cannot be read (its open says why).
        const auto reference = exchange::ProjectFileFacts(choice.ReferencePath);
        if (!reference) {
            std::string why;
            {
                const BoxWatch watch;
                files.OpenDataFile(choice.ReferencePath, false);
                why = watch.LastFailure();
            }
            // The import's log and message window say so too, as for a file it refuses.
            form.ShowMessageWindow(false, true);
            exchange::ReportCedxmReferenceRefusal(choice.InputPath, choice.ReferencePath, why);
            form.RefreshMessageWindow();
            return;
        }
        if (!exchange::CedxmFileAccepted(choice.InputPath, emptyKinds, &*reference)) {
            form.ShowMessageWindow(false, true);
            exchange::ReportCedxmRefusal(choice.InputPath, emptyKinds, *reference);
            form.RefreshMessageWindow();
            return;
        }
        files.OpenDataFile(choice.ReferencePath, false);
    }
    form.ShowMessageWindow(false, true);
    // The timber kinds are emptied only once the import has accepted the file.
    exchange::ImportCedxm(choice.InputPath, emptyKinds);
    // The import emptied the message log and wrote its own lines into it.
    form.RefreshMessageWindow();
}

int ShowCedxmWriteDialog(MainForm& form) {
    exchange::ReadCedxmSettings();
    FileCommandHost* files = &form.Files();
    exchange::CedxmWriteServices services;
    services.ChooseSaveFile = [files](const exchange::CedxmFileRequest& r) {
        return files->ShowSaveDialog(DialogRequest(r, 7));  // overwrite prompt; no read-only box
    };
    exchange::CedxmWriteDialog dialog(std::move(services), &form);
    WriteDialog() = &dialog;
    const int result = dialog.exec();
    WriteDialog() = nullptr;
    // The export runs once the dialog has closed.
    if (result == QDialog::Accepted) dialog.Form().RunExport();
    return result;
}

void RegisterCedxmCommands(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("CedxmWriteItem", [formPtr](int) { ShowCedxmWriteDialog(*formPtr); });
    table.Register("CedxmReadItem", [formPtr](int) { CedxmReadCommand(*formPtr); });
}

}  // namespace app
