/*
 * Keeps at most one summary window, reached through a single static QPointer shared by the menu
 * command and the unload hook.
 */
#include "app/summary_link_qt.h"

#include <QPointer>

#include "app/main_form_qt.h"
#include "app/work_window_link_qt.h"
#include "core/app_state.h"
#include "ui/summary/summary_window_qt.h"

namespace app {

namespace {

QPointer<uisummary::SummaryWindow>& OpenSummaryWindow() {
    // Becomes null by itself when the window is destroyed, so the next show creates a new one.
    static QPointer<uisummary::SummaryWindow> window;
    return window;
}

}  // namespace

uisummary::SummaryWindow* SummaryWindow() {
    return OpenSummaryWindow().data();
}

uisummary::SummaryWindow* ShowSummaryWindow(MainForm& form) {
    auto& window = OpenSummaryWindow();
    // Read before the assignment below, after which the pointer is no longer null.
    const bool isNew = !window;
    if (isNew) window = new uisummary::SummaryWindow(KeyMapOf(form), &form);
    BringUpWorkWindow(form, window, isNew);
    return window.data();
}

void RegisterSummaryWindow(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("GaiInputItem", [formPtr](int) { ShowSummaryWindow(*formPtr); });
    auto& windows = core::workWindowHooks();
    // The capture copies the earlier hook before it is replaced; every value but inputG is passed
    // on to it.
    windows.UnloadWindow = [others = windows.UnloadWindow](core::WorkWindow which) {
        if (which == core::WorkWindow::inputG) {
            if (auto* window = SummaryWindow()) window->close();
            return;
        }
        if (others) others(which);
    };
}

}  // namespace app
