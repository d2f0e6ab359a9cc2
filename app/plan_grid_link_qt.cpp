/*
 * Joins the grid commands and popup menus of the main window to the editor of the framing-plan
 * window. A menu choice runs a handler from the command table, and most handlers look up the open
 * editor at that moment and do nothing without one. In the other direction the editor's side calls
 * hooks set here to show a menu or ask for a file. Both directions share the state in gridEdit(),
 * which holds the menu flags, the edit kind and the picked line.
 */
#include "app/plan_grid_link_qt.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "app/drawing_windows_qt.h"
#include "shell/file_commands.h"
#include "app/main_form_qt.h"
#include "shell/menus.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "core/app_services.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/grid_edit.h"
#include "plan_geometry/grid_positions.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_editor_qt.h"

namespace app {

namespace {

// The editor of the open framing-plan window, nullptr when none is open.
ui::planedit::PlanEditor* OpenPlanEditor() {
    // A window whose editor has not loaded counts as none, so the commands below never reach an
    // editor without its data.
    auto* window = PlanEditorWindowOpen();
    return window != nullptr && window->Editor().Loaded() ? &window->Editor() : nullptr;
}

// Shows a hidden popup menu of the main window at the pointer with the items enabled as given.
void PopupAtPointer(MainForm& form, const char* menuName,
                    const std::vector<std::pair<ItemId, bool>>& items) {
    for (const auto& [id, enabled] : items) {
        // The enabled flag goes both into the shell's menu state and onto the Qt action, so that
        // the two agree while the menu is open. An item without an action changes the state alone.
        shell().menus.Item(id).enabled = enabled;
        if (QAction* a = form.Action(id)) a->setEnabled(enabled);
    }
    if (QMenu* menu = form.Menu(menuName)) menu->exec(QCursor::pos());
}

}  // namespace

void RegisterPlanGridCommands(CommandTable& table, MainForm& form) {
    using ui::planedit::gridEdit;
    // Wraps a function on the editor as a table handler. The editor is looked up at each run and
    // not kept, because the window may be closed or opened again after registration.
    const auto withEditor = [](auto f) {
        return [f](int index) {
            if (auto* editor = OpenPlanEditor()) f(*editor, index);
        };
    };
    const auto show = withEditor([](ui::planedit::PlanEditor& e, int) { e.GridChangeShow(); });
    table.Register("GridLngChangeItem", show);
    table.Register("GridNameChangeItem", show);
    const auto insertOrDelete =
        withEditor([](ui::planedit::PlanEditor& e, int) { e.CkInsDelGrid(); });
    table.Register("GridAddItem", insertOrDelete);
    table.Register("GridDelItem", insertOrDelete);
    table.Register("GridDelUnuseItem", withEditor([](ui::planedit::PlanEditor& e, int) {
                       // Set before the call: CkInsDelGrid gets no argument, and the add and
                       // delete items use the same call without setting a kind here.
                       gridEdit().Kind = ui::planedit::grid_item::kPurge;
                       e.CkInsDelGrid();
                   }));
    // One name serves two menu items: index 0 starts the setting of a bend, and the other index, 1
    // in the popup below, clears the bends.
    table.Register("GridBendItem", withEditor([](ui::planedit::PlanEditor& e, int index) {
                       if (index == 0) {
                           // The undo hook may be unset, so it is tested before the call.
                           if (auto& clear = core::editorUndoHooks().clearUndoBuffer) clear();
                           e.Command3Click();
                           core::SetStatusText("軸折れの始点を指定して下さい。");
                           e.SetInputMode(true);
                           return;
                       }
                       // The count must be zero before the positions are built, and results are
                       // invalidated last, once the grid has changed.
                       core::plan().GridBendCount = 0;
                       // The straight grid points before the plan is drawn on them.
                       geometry::BuildGridPositions();
                       e.Command3Click();
                       core::InvalidateResults(0);
                   }));
    table.Register("jwXgridItem", [](int) { core::AddGridAtPick(0, gridEdit().PickedJwLinePos); });
    table.Register("jwYgridItem", [](int) { core::AddGridAtPick(1, gridEdit().PickedJwLinePos); });
    table.Register("jwSetOrgItem", [](int) { gridEdit().JwSetOriginPending = -1; });
    table.Register(kCopyFData.name,
                   withEditor([](ui::planedit::PlanEditor& e, int) { e.CopyFData(); }));

    auto& input = inputWindowHooks();
    // The earlier hook is copied into the new one before the assignment, so it still runs, and
    // runs first. Calling the hook by its own name inside would recurse without end.
    input.commitPendingGridEdit = [others = input.commitPendingGridEdit] {
        if (others) others();
        if (auto* editor = OpenPlanEditor()) editor->GridChangeSave();
    };
    // The hooks keep plain pointers to the form and its file host, so they must not be called
    // after the form is gone.
    MainForm* formPtr = &form;
    auto& hooks = ui::planedit::planGridHooks();
    hooks.popupGridMenu = [formPtr] {
        const auto& m = gridEdit().GridMenu;
        PopupAtPointer(*formPtr, "Inp1MenuG",
                       {{{"GridLngChangeItem", -1}, m.LengthChange},
                        {{"GridNameChangeItem", -1}, m.NameChange},
                        {{"GridAddItem", -1}, m.Add},
                        {{"GridDelItem", -1}, m.Delete},
                        {{"GridDelUnuseItem", -1}, m.DeleteUnused},
                        {{"GridBendItem", 0}, m.BendSet},
                        {{"GridBendItem", 1}, m.BendClear}});
    };
    hooks.popupJwMenu = [formPtr] {
        const auto& m = gridEdit().JwMenu;
        PopupAtPointer(*formPtr, "jwMenu",
                       {{{"jwXgridItem", -1}, m.XGrid},
                        {{"jwYgridItem", -1}, m.YGrid},
                        {{"jwSetOrgItem", -1}, m.SetOrigin}});
    };
    FileCommandHost* files = &form.Files();
    hooks.chooseOpenFile = [files](const ui::planedit::JwwFileRequest& r) {
        FileDialogRequest request;
        request.title = r.title;
        request.filter = r.filter;
        request.defaultExtension = r.defaultExtension;
        request.initialFolder = r.initialFolder;
        request.flags = r.flags;
        request.filterIndex = 1;
        return files->ShowOpenDialog(request);
    };
}

}  // namespace app
