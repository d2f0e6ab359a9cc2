#include "app/cedxm_link_qt.h"

#include <QPointer>

#include "app/file_commands.h"
#include "app/main_form_qt.h"
#include "exchange/cedxm_write_dialog_qt.h"

namespace app {

namespace {

QPointer<exchange::CedxmWriteDialog>& WriteDialog() {
    static QPointer<exchange::CedxmWriteDialog> dialog;
    return dialog;
}

}  // namespace

exchange::CedxmWriteDialog* OpenCedxmWriteDialog() {
    return WriteDialog().data();
}

int ShowCedxmWriteDialog(MainForm& form) {
    FileCommandHost* files = &form.Files();
    exchange::CedxmWriteServices services;
    services.ChooseSaveFile = [files](const exchange::CedxmSaveRequest& r) {
        FileDialogRequest request;
        request.title = r.title;
        request.filter = r.filter;
        request.defaultExtension = r.defaultExtension;
        request.initialFolder = r.initialFolder;
        request.fileName = r.fileName;
        request.flags = 7;  // overwrite prompt; no read-only box
        return files->ShowSaveDialog(request);
    };
    exchange::CedxmWriteDialog dialog(std::move(services), &form);
    WriteDialog() = &dialog;
    const int result = dialog.exec();
    WriteDialog() = nullptr;
    return result;
}

void RegisterCedxmCommands(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("CedxmWriteItem", [formPtr](int) { ShowCedxmWriteDialog(*formPtr); });
}

}  // namespace app
