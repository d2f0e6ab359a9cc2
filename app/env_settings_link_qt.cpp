/*
 * Registers the command that shows the environment settings as a centred modal dialog.
 */
#include "app/env_settings_link_qt.h"

#include "app/main_form_qt.h"
#include "shell/qt_support_qt.h"
#include "core/report_text.h"
#include "ui/general/env_settings_qt.h"

namespace app {

void RegisterEnvSettingsDialog(CommandTable& table, MainForm& form) {
    MainForm* formPtr = &form;
    table.Register("EnvItem", [formPtr](int) {
        uigeneral::EnvSettingsDialog dialog(formPtr);
        dialog.adjustSize();
        // CenterForm reckons in twips, so the size is converted before and the position after it:
        // at 15 twips per pixel, 400 pixels go in as 6000.
        const double tpp = TwipsPerPixel(&dialog);
        core::WindowGeometry g;
        g.Width = static_cast<float>(dialog.width() * tpp);
        g.Height = static_cast<float>(dialog.height() * tpp);
        core::CenterForm(g);
        dialog.move(static_cast<int>(g.Left / tpp), static_cast<int>(g.Top / tpp));
        dialog.exec();
    });
}

}  // namespace app
