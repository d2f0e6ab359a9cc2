/*
 * Updates the shared AppState and passes the effect on to the windows, reaching them through the
 * hook structs and the platform UI. The busy pointer, active view, zoom and invalidation work on
 * fields of app(), while the combo-box and input-field helpers touch only the object handed to
 * them. ActiveView links several functions: SetActiveView records it, ShowEditorHint picks its
 * hint by it and ZoomActiveView picks the pitch to scale. The closing functions go by the open
 * flags, which a window clears as it is unloaded.
 */
#include "core/app_services.h"

#include <algorithm>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "platform/ui.h"

namespace core {

// Nested operations add up: the pointer stays busy until the count is back at exactly 0, so each
// +1 needs its own -1.
void AdjustBusy(int16_t delta) {
    auto& a = app();
    a.BusyCount = ToShort(static_cast<int32_t>(a.BusyCount) + delta);
    platform::ui().SetBusyPointer(a.BusyCount != 0);
}

void SetStatusText(const std::string& text) {
    mainWindowHooks().SetStatusText(text);
}

void ShowEditorHint() {
    auto& a = app();
    if (a.ActiveView != views::kPlan)
        SetStatusText("");
    else if (planEditorHooks().UndoKind() != 0)
        SetStatusText(kUndoDeleteHint);
    else
        SetStatusText(a.MouseRightMode == 1 ? kRightDeleteHint : kAltDeleteHint);
}

// A code of 0 or more becomes the active view; a negative one withdraws the view of that number,
// but only while it is still active. With view 4 active, -4 leaves kNone and -5 changes nothing,
// so a window that closes late does not deactivate its successor.
void SetActiveView(int16_t code) {
    auto& a = app();
    if (code >= 0) {
        a.ActiveView = code;
    } else if (a.ActiveView == -static_cast<int32_t>(code)) {
        a.ActiveView = views::kNone;
    }
}

namespace {
// The pitch slot of a drawing window, or -1 when the active window does not zoom.
int SlotOfView(int16_t view) {
    switch (view) {
        case views::kPlan:
            return plan().GridMode == 1 ? 0 : 1;
        case views::kStressDiagram:
            return 2;
        case views::kMemberCheck:
            return 3;
        case views::kFloorShear:
            return 4;
        default:
            return -1;
    }
}
}  // namespace

void ZoomActiveView(float factor) {
    auto& a = app();
    if (a.PlanWindowOpen) planEditorHooks().ErasePlanCrosshair();
    if (a.ActiveView == views::kPlan && planEditorHooks().GridNameEditVisible()) return;
    int slot = SlotOfView(a.ActiveView);
    if (slot < 0) return;
    // Limit before the conversion so that an absurd factor cannot overflow.
    double pitch = static_cast<double>(factor) * a.GridDisplayPitch[slot];
    pitch = std::clamp(pitch, 0.0, 1.0e6);
    // The stored pitch stays within 60 to 8000: from 500, a factor of 1.25 gives 625, while 0.1
    // gives 50, which is raised to 60.
    a.GridDisplayPitch[slot] = std::clamp(ToLong(pitch), int32_t{60}, int32_t{8000});
    drawingWindowHooks().RedrawView(a.ActiveView);
}

void InvalidateResults(int16_t keepWindows) {
    auto& a = app();
    // While GeneralFormLoading is set, changes do not count as edits and the results stay valid.
    if (a.GeneralFormLoading != 0) return;
    a.DataModified = -1;
    printDialogHooks().EnablePrintItems(0);
    mainWindowHooks().SetResultCommandsEnabled(false);
    // A non-zero keepWindows has still marked the data modified and disabled the commands; it only
    // skips the wall normalisation and the closing of result windows.
    if (keepWindows != 0) return;
    diagonalWallHooks().NormaliseDiagonalWalls();
    if (a.DivisionWindowOpen) workWindowHooks().UnloadWindow(WorkWindow::OutDivForm);
    if (a.NValueWindowOpen) workWindowHooks().UnloadWindow(WorkWindow::OutNlForm);
    if (a.FloorShearWindowOpen) workWindowHooks().UnloadWindow(WorkWindow::OutQmForm);
}

void UnloadInputWindows() {
    workWindowHooks().UnloadWindow(WorkWindow::input0);
    workWindowHooks().UnloadWindow(WorkWindow::input1);
    workWindowHooks().UnloadWindow(WorkWindow::inputG);
}

void CloseWorkWindows() {
    auto& a = app();
    // The flags are held by pointer, so each is read when its turn comes and a window that an
    // earlier unload already closed is skipped.
    const std::pair<int16_t*, WorkWindow> order[] = {
        {&a.MessageWindowOpen, WorkWindow::MessageForm},
        {&a.DivisionWindowOpen, WorkWindow::OutDivForm},
        {&a.NValueWindowOpen, WorkWindow::OutNlForm},
        {&a.FloorShearWindowOpen, WorkWindow::OutQmForm},
        {&a.ResultTextWindowOpen, WorkWindow::OutText},
        {&a.GeneralItemsWindowOpen, WorkWindow::input0},
        {&a.PlanWindowOpen, WorkWindow::input1},
        {&a.SummaryWindowOpen, WorkWindow::inputG},
    };
    for (auto& [flag, window] : order)
        if (*flag) workWindowHooks().UnloadWindow(window);
}

void FillSectionCombo(int16_t list, ChoiceBox& box, int16_t withAuto, int16_t selectFirst) {
    // Section widths and depths in cm.
    static const char* const kWidths[] = {"10.5", "12.0", "13.0", "13.5", "15.0", "17.0"};
    static const char* const kDepths[] = {"10.5", "12.0", "13.0", "13.5", "15.0", "18.0",
                                          "21.0", "24.0", "27.0", "30.0", "33.0", "36.0",
                                          "39.0", "42.0", "45.0", "51.0", "60.0"};
    // "A" goes first and shifts the sizes by one: in a box that starts empty, 12.0 has index 2
    // with it and 1 without.
    if (withAuto != 0) box.AddItem("A");
    if (list == 0)
        for (const char* w : kWidths) box.AddItem(w);
    else if (list == 1)
        for (const char* d : kDepths) box.AddItem(d);
    if (selectFirst != 0) box.SetListIndex(0);
}

int32_t ComboDropHeight(int32_t clientHeight, int32_t itemHeight, int16_t rows) {
    return clientHeight + rows * itemHeight + 2;
}

void SetComboIndex(ChoiceBox& box, int16_t index) {
    box.SetListIndex(index >= 0 && index < box.ListCount() ? index : 0);
}

void SetInputLook(InputControl& control, int16_t locked, int16_t kind) {
    // Unlocking restores only the colour; content that locking cleared does not come back.
    if (locked == 0) {
        control.SetBackColor(kSystemWindowBackground);
        return;
    }
    switch (kind) {
        case 0:
            control.ClearText();
            break;
        case 1:
            control.ClearSelection();
            break;
        case 3:
            control.ClearCaption();
            break;
        case -1:
            break;
        default:
            ShowFatalError(213);
            break;
    }
    control.SetBackColor(kLockedBackColor);
}

int16_t FindUseIndex(const std::string& name, const std::vector<std::string>& useNames,
                     int16_t lower) {
    if (name.empty()) return 0;
    // A negative lower is raised to 0 before it turns into an unsigned index, and the cap of 32767
    // keeps the result within int16_t. The first of several equal names wins.
    for (size_t i = std::max<int16_t>(lower, 0); i < useNames.size() && i <= 32767; ++i)
        if (useNames[i] == name) return static_cast<int16_t>(i);
    return 0;
}

void InitProductNameAndFonts() {
    auto& a = app();
    a.ReportFontGothic = "ＭＳ ゴシック";
    a.ReportFontMincho = "ＭＳ 明朝";
    // ProgramTitle is cut from ProductName, so this assignment has to come first.
    a.ProductName = "TARMELIN";
    a.ProgramTitle = TextBefore(a.ProductName, " ");
}

}  // namespace core
