/*
 * Keeps the single general-items window and links it to its menu command, the save and exit steps,
 * work-window unloading and project opening. ShowGeneralItemsWindow makes the window when the
 * QPointer is null and otherwise brings up the existing one. The hooks find it through the same
 * pointer, so they do nothing to a window that is gone.
 */
#include "app/general_items_link_qt.h"

#include <QPointer>

#include "shell/file_commands.h"
#include "app/main_form_qt.h"
#include "app/work_window_link_qt.h"
#include "shell/shell_hooks.h"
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
    // Read before the pointer is filled, since BringUpWorkWindow has to be told whether the window
    // was just made.
    const bool isNew = !window;
    if (isNew) {
        window = new uigeneral::GeneralItemsWindow(KeyMapOf(form), &form);
        // The zoning files are chosen in the main window's open-file dialog.
        MainForm* formPtr = &form;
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
    }
    BringUpWorkWindow(form, window, isNew);
    return window.data();
}

void RegisterGeneralItemsWindow(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("TextInputItem", [formPtr](int) { ShowGeneralItemsWindow(*formPtr); });
    // MainForm::MayClose calls this ahead of the save question. Both the pointer and the open flag
    // must be set before zUnload runs.
    inputWindowHooks().closeGeneralItemsWindow = [] {
        if (auto* window = GeneralItemsWindow(); window && core::app().GeneralItemsWindowOpen != 0)
            window->zUnload();
    };
    auto& windows = core::workWindowHooks();
    // input0 ends here even without an open window; other windows go to the previous handler.
    windows.UnloadWindow = [others = windows.UnloadWindow](core::WorkWindow which) {
        if (which == core::WorkWindow::input0) {
            if (auto* window = GeneralItemsWindow()) window->close();
            return;
        }
        if (others) others(which);
    };
    auto& data = datafile::dataFileHooks();
    // The general-items request is passed on as false, so that (true, true) reaches the previous
    // handler as (false, true).
    data.openInputWindows = [formPtr, others = data.openInputWindows](bool generalItems,
                                                                      bool framingPlan) {
        if (generalItems) ShowGeneralItemsWindow(*formPtr);
        if (others) others(false, framingPlan);
    };
}

}  // namespace app
