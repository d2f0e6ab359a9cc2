/*
 * Keeps at most one floor Q, stress elevation, framing-plan and member-check window each and
 * connects them to the menu commands and the program's hooks. Each window sits in a static
 * QPointer that turns null when the window is destroyed, so a null pointer means that the next
 * Show call makes a new one. A Show function creates and registers the window if needed, then
 * restores and raises it. InstallDrawingWindows wraps most of the hooks it touches: the new
 * handler keeps the previous one and passes on what it does not deal with itself. Handlers that
 * are to stay reachable must therefore be installed before it runs.
 */
#include "app/drawing_windows_qt.h"

#include <QMenu>
#include <QPointer>
#include <functional>

#include "app/main_form_qt.h"
#include "app/plan_menu_link_qt.h"
#include "shell/qt_support_qt.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/project_file_state.h"
#include "exchange/jww_link.h"
#include "ui/planedit/plan_editor_qt.h"
#include "ui/members/check_entry_qt.h"
#include "ui/members/member_check_qt.h"
#include "ui/results/floor_q_qt.h"
#include "ui/results/stress_elevation_qt.h"

namespace app {

namespace {
QPointer<ui::results::FloorQWindow>& floorQ() {
    static QPointer<ui::results::FloorQWindow> window;
    return window;
}
QPointer<ui::results::StressElevationWindow>& elevation() {
    static QPointer<ui::results::StressElevationWindow> window;
    return window;
}
QPointer<ui::planedit::PlanEditorWindow>& planEditor() {
    static QPointer<ui::planedit::PlanEditorWindow> window;
    return window;
}
void ClosePlanEditorWindow() {
    if (planEditor()) planEditor()->close();
}
QPointer<ui::members::MemberCheckWindow>& memberCheck() {
    static QPointer<ui::members::MemberCheckWindow> window;
    return window;
}

// The main window's shortcut keys, which see every key of a work window first.
std::function<bool(QKeyEvent*)> ShortCutKeysOf(MainForm& form) {
    // The returned function keeps the form's address, so the form must outlive every window
    // holding it. A true result means that the main window has run a command for the key.
    MainForm* formPtr = &form;
    return [formPtr](QKeyEvent* key) {
        return formPtr->ShortCutKey(KeyCodeOf(key->key()), ShiftStateOf(key->modifiers()));
    };
}

// A minimised window is restored first, because show() alone would leave it minimised.
template <class Window>
Window* Raise(Window* w) {
    if (w->isMinimized()) w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Makes the window once (a work window of the main window) and shows it.
template <class Window>
Window* ShowDrawingWindow(QPointer<Window>& window, MainForm& form) {
    // The busy count stays up while the window is built and shown, so a file handed over meanwhile
    // waits in HandedFiles.
    core::BusyScope busy;
    if (!window) {
        window = new Window(ShortCutKeysOf(form), &form);
        // Registered only on creation: the main window walks its list to minimise, restore and
        // close work windows, and a second entry would make it handle the same window twice.
        form.RegisterWorkWindow(window);
    }
    return Raise(window.data());
}
}  // namespace

ui::results::FloorQWindow* FloorQWindowOpen() {
    return floorQ().data();
}

ui::results::FloorQWindow* ShowFloorQWindow(MainForm& form) {
    return ShowDrawingWindow(floorQ(), form);
}

ui::results::StressElevationWindow* StressElevationWindowOpen() {
    return elevation().data();
}

ui::results::StressElevationWindow* ShowStressElevationWindow(MainForm& form) {
    return ShowDrawingWindow(elevation(), form);
}

ui::planedit::PlanEditorWindow* PlanEditorWindowOpen() {
    return planEditor().data();
}

ui::planedit::PlanEditorWindow* ShowPlanEditorWindow(MainForm& form) {
    // Has to be read before ShowDrawingWindow fills the pointer; afterwards a new window looks
    // like an old one. The menu is attached once for each window made, not each time it is raised.
    const bool made = !planEditor();
    ui::planedit::PlanEditorWindow* w = ShowDrawingWindow(planEditor(), form);
    if (made) AttachPlanEditorMenu(*w, form);
    return w;
}

ui::members::MemberCheckWindow* MemberCheckWindowOpen() {
    return memberCheck().data();
}

// Takes the same steps as ShowDrawingWindow, written out here because this window's constructor
// also wants the function that shows its context menu.
ui::members::MemberCheckWindow* ShowMemberCheckWindow(MainForm& form) {
    core::BusyScope busy;
    if (!memberCheck()) {
        MainForm* formPtr = &form;
        // The registration menu "分配図" at the pointer; "登録追加" only in column mode.
        auto showMenu = [formPtr](const QPoint& at) {
            QMenu* menu = formPtr->Menu("OutDivMenu");
            if (menu == nullptr || !memberCheck()) return;
            const bool add = memberCheck()->View().RegAddEnabled();
            // Both the shell's item state and the visible action are set. The menus follow the
            // shell's state, so an action changed alone would be overwritten the next time that
            // state is applied.
            shell().menus.Item({"RegAddItem", -1}).enabled = add;
            if (QAction* a = formPtr->Action({"RegAddItem", -1})) a->setEnabled(add);
            menu->exec(at);
        };
        memberCheck() = new ui::members::MemberCheckWindow(ShortCutKeysOf(form), showMenu, &form);
        form.RegisterWorkWindow(memberCheck());
    }
    return Raise(memberCheck().data());
}

void ShowCopyResultsDialog(QWidget* parent) {
    ui::members::CopyResultsWindow dialog(parent);
    dialog.exec();
}

void InstallDrawingWindows(MainForm& form, CommandTable& table) {
    MainForm* formPtr = &form;
    table.Register("GraphInputItem", [formPtr](int) { ShowPlanEditorWindow(*formPtr); });
    table.Register("CopyHairStItem", [formPtr](int) { ShowCopyResultsDialog(formPtr); });
    table.Register("AnsAreaItem", [formPtr](int) { ShowMemberCheckWindow(*formPtr); });
    // The registration commands work on the open window and do nothing without one. RegAdd and
    // RegDel change the view's registrations, so the window is redrawn after them.
    table.Register("RegAddItem", [](int) {
        if (!memberCheck()) return;
        memberCheck()->View().RegAdd();
        memberCheck()->RedrawView();
    });
    table.Register("RegDelItem", [](int) {
        if (!memberCheck()) return;
        memberCheck()->View().RegDel();
        memberCheck()->RedrawView();
    });
    table.Register("odSelCanselItem", [](int) {
        if (memberCheck()) memberCheck()->View().SelCansel();
    });
    table.Register("propDivItem", [](int) {
        if (memberCheck()) memberCheck()->View().PropShow(false);
    });
    table.Register("AnsQmItem", [formPtr](int) { ShowFloorQWindow(*formPtr); });
    InstallPlanEditorMenu(form, table);
    table.Register("AnsNsItem", [formPtr](int) { ShowStressElevationWindow(*formPtr); });
    auto& drawing = core::drawingWindowHooks();
    // The capture copies the old handler before the assignment replaces it. A view is handled here
    // only while its window is open: kFloorShear without a floor Q window falls through to the
    // previous handler.
    drawing.RedrawView = [others = drawing.RedrawView](int16_t view) {
        if (view == core::views::kFloorShear && floorQ()) {
            floorQ()->View().OdgSet();
            return;
        }
        if (view == core::views::kMemberCheck && memberCheck()) {
            memberCheck()->View().OdgSet();
            return;
        }
        if (view == core::views::kStressDiagram && elevation()) {
            elevation()->View().OdgSet();
            return;
        }
        if (others) others(view);
    };
    auto& windows = core::workWindowHooks();
    windows.UnloadWindow = [others = windows.UnloadWindow](core::WorkWindow window) {
        if (window == core::WorkWindow::OutQmForm && floorQ()) {
            floorQ()->close();
            return;
        }
        if (window == core::WorkWindow::OutDivForm && memberCheck()) {
            memberCheck()->close();
            return;
        }
        if (window == core::WorkWindow::OutNlForm && elevation()) {
            elevation()->close();
            return;
        }
        // Unlike the three cases above, input1 ends here even when no framing-plan window is open,
        // so the previous handler is not asked about it.
        if (window == core::WorkWindow::input1) {
            ClosePlanEditorWindow();
            return;
        }
        if (others) others(window);
    };
    // At the program's end the windows go before the settings are saved, so that their
    // placements are among them.
    auto& input = inputWindowHooks();
    input.closeWorkWindows = [others = input.closeWorkWindows] {
        if (others) others();
        if (floorQ()) floorQ()->close();
        if (elevation()) elevation()->close();
        ClosePlanEditorWindow();
        if (memberCheck()) memberCheck()->close();
    };
    // Before another project comes in (Open, New, a recent file, a file handed over) the three
    // input windows go, each storing what was typed, ahead of the save question: none of them
    // may go on showing the project that is being replaced.
    input.unloadInputWindows = [others = input.unloadInputWindows] {
        if (others) others();
        core::UnloadInputWindows();
    };
    // The level options follow the storeys: a change of them closes the window.
    auto& plan = core::planHooks();
    // The member-check window closes along with the framing plan when the level windows have to
    // go; the floor Q and stress elevation windows stay open.
    plan.closeLevelWindows = [others = plan.closeLevelWindows] {
        if (others) others();
        ClosePlanEditorWindow();
        if (memberCheck()) memberCheck()->close();
    };
    // A JW_CAD link import ends in the framing-plan window.
    exchange::jwwLinkHooks().showPlanWindow = [formPtr] { ShowPlanEditorWindow(*formPtr); };
    // The two false arguments mean that a newly made window takes its text from the message log in
    // memory instead of the message file, and that the focus is not given to it.
    exchange::jwwLinkHooks().showMessageWindow = [formPtr] {
        formPtr->ShowMessageWindow(false, false);
    };
    auto& data = datafile::dataFileHooks();
    // The framing-plan request is used up here and handed on as false, so no earlier handler opens
    // the window again. A call with (true, true) shows the plan window and goes on as (true,
    // false), which leaves the general items to the handler that knows them.
    data.openInputWindows = [formPtr, others = data.openInputWindows](bool generalItems,
                                                                      bool framingPlan) {
        if (framingPlan) ShowPlanEditorWindow(*formPtr);
        if (others) others(generalItems, false);
    };
}

}  // namespace app
