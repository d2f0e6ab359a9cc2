/*
 * Ties work windows to the main form, for shortcut keys and for showing them.
 */
#include "app/work_window_link_qt.h"

#include <QKeyEvent>
#include <QWidget>

#include "app/main_form_qt.h"
#include "shell/qt_support_qt.h"

namespace app {

std::function<bool(QKeyEvent*)> KeyMapOf(MainForm& form) {
    MainForm* formPtr = &form;
    // The form is held by pointer, so it must outlive this function. A key without a code counts
    // as unused.
    return [formPtr](QKeyEvent* key) {
        const int16_t code = KeyCodeOf(key->key());
        return code != 0 && formPtr->ShortCutKey(code, ShiftStateOf(key->modifiers()));
    };
}

void BringUpWorkWindow(MainForm& form, QWidget* window, bool isNew) {
    // Needed once per window, before it is shown.
    if (isNew) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        form.RegisterWorkWindow(window);
    }
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace app
