/*
 * Keeps at most one result viewer and ties it to the main form's commands and closing hooks. A
 * QPointer watches the window, so once it is destroyed the pointer reads null and the next request
 * builds a new one. The installer wraps hooks that are already set, so it has to run after them.
 */
#include "app/result_viewer_qt.h"

#include <QPointer>

#include "app/main_form_qt.h"
#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "ui/results/out_text_qt.h"

namespace app {

namespace {
QPointer<ui::results::OutTextWindow>& viewer() {
    static QPointer<ui::results::OutTextWindow> window;
    return window;
}
}  // namespace

ui::results::OutTextWindow* ResultViewer() {
    return viewer().data();
}

ui::results::OutTextWindow* ShowResultViewer(MainForm& form) {
    core::BusyScope busy;
    if (!viewer()) {
        // The key callback keeps this address, so the form must outlive the window.
        MainForm* formPtr = &form;
        viewer() = new ui::results::OutTextWindow(
            [formPtr](QKeyEvent* key) {
                return formPtr->ShortCutKey(KeyCodeOf(key->key()), ShiftStateOf(key->modifiers()));
            },
            &form);
        form.RegisterWorkWindow(viewer());
    }
    ui::results::OutTextWindow* w = viewer();
    // show() alone would leave a minimized window minimized.
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void InstallResultViewer(MainForm& form, CommandTable& table) {
    MainForm* formPtr = &form;
    table.Register("AnsTextItem", [formPtr](int) { ShowResultViewer(*formPtr); });
    auto& windows = core::workWindowHooks();
    // The earlier hook is kept inside the new one and gets the other windows, and OutText too when
    // no viewer is open.
    windows.UnloadWindow = [others = windows.UnloadWindow](core::WorkWindow window) {
        if (window == core::WorkWindow::OutText && viewer()) {
            viewer()->close();
            return;
        }
        if (others) others(window);
    };
    // At the program's end the viewer goes before the settings are saved, so that its
    // placement is among them.
    auto& input = inputWindowHooks();
    input.closeWorkWindows = [others = input.closeWorkWindows] {
        if (others) others();
        if (viewer()) viewer()->close();
    };
}

}  // namespace app
