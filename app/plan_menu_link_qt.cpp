/*
 * Connects the member popup menu of the plan window to its editor in two steps.
 * InstallPlanEditorMenu registers the handlers once in the command table, and each finds the open
 * window when it runs. AttachPlanEditorMenu works on one given window and sets the callback by
 * which its editor shows the menu.
 */
#include "app/plan_menu_link_qt.h"

#include <QCursor>
#include <QMenu>

#include "app/drawing_windows_qt.h"
#include "app/main_form_qt.h"
#include "shell/shell_state.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_editor_qt.h"

namespace app {

namespace {

// Runs `f` on the open plan window's editor; nothing without one.
template <class F>
void OnPlanEditor(F&& f) {
    if (ui::planedit::PlanEditorWindow* w = PlanEditorWindowOpen()) f(w->Editor());
}

}  // namespace

void InstallPlanEditorMenu(MainForm&, CommandTable& table) {
    using ui::planedit::PlanEditor;
    table.Register("DelAllItem", [](int) {
        OnPlanEditor([](PlanEditor& e) {
            const auto answer = platform::ui().MessageBox(
                "選択範囲の全部材を削除します", "TARMELIN", platform::BoxButtons::OkCancel,
                platform::BoxIcon::Warning);
            // Only Ok deletes; any other answer leaves the members as they are.
            if (answer == platform::BoxAnswer::Ok) e.PropDelAll();
        });
    });
    table.Register("DelItem", [](int) { OnPlanEditor([](PlanEditor& e) { e.PropDel(); }); });
    table.Register("Kabe2TkabeItem",
                   [](int) { OnPlanEditor([](PlanEditor& e) { e.Kabe2Tkabe(); }); });
    table.Register("Tkabe2KabeItem",
                   [](int) { OnPlanEditor([](PlanEditor& e) { e.Tkabe2Kabe(); }); });
    table.Register("SelCanselItem",
                   [](int) { OnPlanEditor([](PlanEditor& e) { e.SelCansel(); }); });
    table.Register("xOnlyItem", [](int) { OnPlanEditor([](PlanEditor& e) { e.HariSelXonly(); }); });
    table.Register("yOnlyItem", [](int) { OnPlanEditor([](PlanEditor& e) { e.HariSelYonly(); }); });
    table.Register("PropItem", [](int) { OnPlanEditor([](PlanEditor& e) { e.PropShow(false); }); });
}

void AttachPlanEditorMenu(ui::planedit::PlanEditorWindow& window, MainForm& form) {
    MainForm* formPtr = &form;
    // The callback holds a plain pointer to the form, which must therefore outlive the editor's
    // use of it.
    window.Editor().ShowPopupMenu = [formPtr](const ui::planedit::EditorMenu& items) {
        QMenu* menu = formPtr->Menu("Inp1Menu");
        if (menu == nullptr) return;
        MenuState& s = shell().menus;
        for (const auto& i : items) {
            ItemState& item = s.Item({i.Name, -1});
            // An empty caption means "keep": the item shows the text it already has, which may
            // come from an earlier popup.
            if (!i.Caption.empty()) item.caption = i.Caption;
            item.visible = i.Visible;
            item.enabled = i.Enabled;
        }
        // The loop changed only the shell's menu state, so it is applied to the form before the
        // menu opens.
        formPtr->ApplyMenuState();
        menu->exec(QCursor::pos());
    };
}

}  // namespace app
