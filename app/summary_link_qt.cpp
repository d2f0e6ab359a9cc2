#include "app/summary_link_qt.h"

#include <QKeyEvent>
#include <QPointer>

#include "app/main_form_qt.h"
#include "app/qt_support_qt.h"
#include "core/app_state.h"
#include "ui/summary/summary_window_qt.h"

namespace app {

namespace {

QPointer<uisummary::SummaryWindow>& OpenSummaryWindow() {
    static QPointer<uisummary::SummaryWindow> window;
    return window;
}

}  // namespace

uisummary::SummaryWindow* SummaryWindow() {
    return OpenSummaryWindow().data();
}

uisummary::SummaryWindow* ShowSummaryWindow(MainForm& form) {
    auto& window = OpenSummaryWindow();
    if (!window) {
        MainForm* formPtr = &form;
        window = new uisummary::SummaryWindow(
            [formPtr](QKeyEvent* key) {
                const int16_t code = KeyCodeOf(key->key());
                return code != 0 && formPtr->ShortCutKey(code, ShiftStateOf(key->modifiers()));
            },
            &form);
        window->setAttribute(Qt::WA_DeleteOnClose);
        form.RegisterWorkWindow(window);
    }
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    return window.data();
}

void RegisterSummaryWindow(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("GaiInputItem", [formPtr](int) { ShowSummaryWindow(*formPtr); });
    auto& windows = core::workWindowHooks();
    windows.UnloadWindow = [others = windows.UnloadWindow](core::WorkWindow which) {
        if (which == core::WorkWindow::inputG) {
            if (auto* window = SummaryWindow()) window->close();
            return;
        }
        if (others) others(which);
    };
}

}  // namespace app
