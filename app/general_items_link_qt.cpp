#include "app/general_items_link_qt.h"

#include <QKeyEvent>
#include <QPointer>

#include "app/file_commands.h"
#include "app/main_form_qt.h"
#include "app/qt_support_qt.h"
#include "app/shell_hooks.h"
#include "core/app_state.h"
#include "datafile/project_file_state.h"
#include "ui/general/general_window_qt.h"

namespace app {

namespace {

QPointer<uigeneral::GeneralItemsWindow>& OpenGeneralWindow() {
    static QPointer<uigeneral::GeneralItemsWindow> window;
    return window;
}

}  // namespace

uigeneral::GeneralItemsWindow* GeneralItemsWindow() {
    return OpenGeneralWindow().data();
}

uigeneral::GeneralItemsWindow* ShowGeneralItemsWindow(MainForm& form) {
    auto& window = OpenGeneralWindow();
    if (!window) {
        MainForm* formPtr = &form;
        window = new uigeneral::GeneralItemsWindow(
            [formPtr](QKeyEvent* key) {
                const int16_t code = KeyCodeOf(key->key());
                return code != 0 && formPtr->ShortCutKey(code, ShiftStateOf(key->modifiers()));
            },
            &form);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The zoning files are chosen in the main window's open-file dialog.
        window->SetZoneFileChooser([formPtr](const uigeneral::ZoneFileRequest& zone) {
            FileDialogRequest request;
            request.title = zone.title;
            request.filter = zone.filter;
            request.defaultExtension = zone.defaultExtension;
            request.initialFolder = zone.initialFolder;
            request.flags = zone.flags;
            request.filterIndex = zone.filterIndex;
            return formPtr->Files().ShowOpenDialog(request);
        });
        form.RegisterWorkWindow(window);
    }
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return window.data();
}

void RegisterGeneralItemsWindow(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("TextInputItem", [formPtr](int) { ShowGeneralItemsWindow(*formPtr); });
    inputWindowHooks().closeGeneralItemsWindow = [] {
        if (auto* window = GeneralItemsWindow(); window && core::app().GeneralItemsWindowOpen != 0)
            window->zUnload();
    };
    auto& windows = core::workWindowHooks();
    windows.UnloadWindow = [others = windows.UnloadWindow](core::WorkWindow which) {
        if (which == core::WorkWindow::input0) {
            if (auto* window = GeneralItemsWindow()) window->close();
            return;
        }
        if (others) others(which);
    };
    auto& data = datafile::dataFileHooks();
    data.openInputWindows = [formPtr, others = data.openInputWindows](bool generalItems, bool framingPlan) {
        if (generalItems) ShowGeneralItemsWindow(*formPtr);
        if (others) others(false, framingPlan);
    };
}

}  // namespace app
