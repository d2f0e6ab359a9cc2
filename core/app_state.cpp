/*
 * Owns the one AppState and the sets of service hooks, each a function-local static that is built
 * on first use and handed out by reference. The hooks start with defaults that do nothing, return
 * a neutral value or record the call in AppState, so the core services run without any window;
 * only the report line defaults call NotImplemented. The program replaces them through the same
 * accessors. The reset functions build on one another: ResetCoreState calls ResetAppState, which
 * calls ResetHooks.
 */
#include "core/app_state.h"

#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/summary_data.h"

namespace core {

namespace {

// Each member gets a callable even where there is nothing to do, because calling an empty
// std::function throws. UndoKind 0 and a hidden name edit let ShowEditorHint fall through to the
// delete hints and ZoomActiveView carry on.
PlanEditorHooks DefaultPlanEditorHooks() {
    PlanEditorHooks h;
    h.UndoKind = [] { return int16_t{0}; };
    h.GridNameEditVisible = [] { return false; };
    h.ErasePlanCrosshair = [] {};
    h.TimberKindName = [](int) { return std::string(); };
    h.SetToolTip = [](const std::string&, int, const std::string&) {};
    return h;
}

DiagonalWallHooks DefaultDiagonalWallHooks() {
    return {.NormaliseDiagonalWalls = [] {}};
}

DrawingWindowHooks DefaultDrawingWindowHooks() {
    DrawingWindowHooks h;
    h.RedrawView = [](int16_t) {};
    return h;
}

ScreenHooks DefaultScreenHooks() {
    ScreenHooks h;
    h.HasVirtualScreen = [] { return false; };
    // A 1024 x 768 screen at 15 twips per pixel.
    h.ScreenWidthTwips = [] { return int32_t{15360}; };
    h.ScreenHeightTwips = [] { return int32_t{11520}; };
    h.ScreenTwipsPerPixelX = [] { return 15.0f; };
    h.ScreenTwipsPerPixelY = [] { return 15.0f; };
    h.ScrollBarPixels = [](bool) { return int32_t{17}; };
    // 0 reports that the system's wheel setting could not be asked.
    h.SystemWheelScrollLines = [] { return int32_t{0}; };
    return h;
}

MainWindowHooks DefaultMainWindowHooks() {
    MainWindowHooks h;
    // The lambdas capture nothing and call app() each time they run, so they record into the
    // current state, also after a reset.
    h.SetStatusText = [](const std::string& text) { app().StatusText = text; };
    h.SetMainCaption = [](const std::string& text) { app().MainCaption = text; };
    h.SetResultCommandsEnabled = [](bool enabled) { app().ResultCommandsEnabled = enabled; };
    h.ResetResultCommands = [] { app().ResultCommandsEnabled = false; };
    h.CalculationStarted = [] {};
    h.CalculationEnded = [] {};
    h.SetRecentMenuItem = [](int n, const std::string& caption, bool visible) {
        // The menu arrays have five elements, so a number outside 0 to 4 is dropped before it is
        // used as an index.
        if (n < 0 || n > 4) return;
        app().RecentMenuCaptions[n] = caption;
        app().RecentMenuVisible[n] = visible;
    };
    return h;
}

PrintDialogHooks DefaultPrintDialogHooks() {
    PrintDialogHooks h;
    h.EnablePrintItems = [](int16_t) {};
    return h;
}

WorkWindowHooks DefaultWorkWindowHooks() {
    WorkWindowHooks h;
    // Without the window itself, unloading is what the window does when it goes: it
    // clears its open flag.
    h.UnloadWindow = [](WorkWindow w) {
        auto& a = app();
        // Clearing the flag matters to the callers: InvalidateResults and CloseWorkWindows test
        // it, and would unload the same window again on their next call if it stayed set. A new
        // WorkWindow value needs its own case, since there is no default branch.
        switch (w) {
            case WorkWindow::MessageForm:
                a.MessageWindowOpen = 0;
                break;
            case WorkWindow::OutDivForm:
                a.DivisionWindowOpen = 0;
                break;
            case WorkWindow::OutNlForm:
                a.NValueWindowOpen = 0;
                break;
            case WorkWindow::OutQmForm:
                a.FloorShearWindowOpen = 0;
                break;
            case WorkWindow::OutText:
                a.ResultTextWindowOpen = 0;
                break;
            case WorkWindow::input0:
                a.GeneralItemsWindowOpen = 0;
                break;
            case WorkWindow::input1:
                a.PlanWindowOpen = 0;
                break;
            case WorkWindow::inputG:
                a.SummaryWindowOpen = 0;
                break;
        }
    };
    return h;
}

MessageWindowHooks DefaultMessageWindowHooks() {
    MessageWindowHooks h;
    h.RepaintMessages = [] {};
    h.ScrollMessagesToEnd = [] {};
    return h;
}

BeamLookupHooks DefaultBeamLookupHooks() {
    BeamLookupHooks h;
    // A negative index means that no beam belongs to the message.
    h.FindBeamForMessage = [](int16_t, int16_t, int16_t, int16_t, int16_t) { return int16_t{-1}; };
    // The beam table is the plan model's; an entry it does not hold has no ends.
    h.BeamRecord = [](int16_t level, int16_t index) {
        const Plan& p = plan();
        // The level is tested first because it indexes BeamCount, and the count is tested before
        // BeamTable is touched. With a count of 3, indexes 0 to 2 are read; index 3 gives a
        // BeamEnds of zeros.
        if (level < 0 || level > 8 || index < 0 || index >= p.BeamCount[level]) return BeamEnds{};
        const BeamRecord& b = p.BeamTable[level][index];
        return BeamEnds{b.Kind, b.StartX, b.StartY, b.EndX, b.EndY};
    };
    return h;
}

ReportLineHooks DefaultReportLineHooks() {
    ReportLineHooks h;
    // The return type is spelled out because the body has no return statement: a deduced void
    // would not fit the int16_t signature of the hook.
    h.EndReportLine = [](const std::string&) -> int16_t {
        NotImplemented("report line engine (EndReportLine)");
    };
    h.OutputWrappedText = [](const std::string&, int16_t) {
        NotImplemented("report line engine (OutputWrappedText)");
    };
    return h;
}

}  // namespace

// Being created on the first call, the state can be used whatever the initialisation order of
// other globals. Resets assign to this same object, so references to it stay valid while its
// contents change.
AppState& app() {
    static AppState state;
    return state;
}

// The result refers to a string inside the application state, so a caller that needs the folder
// beyond a reset or a change of folder must take a copy.
const std::string& WorkFilesFolder() {
    const AppState& a = app();
    return a.OwnWorkFolder.empty() ? a.WorkFolder : a.OwnWorkFolder;
}

// The defaults are put in once, on the first call; assigning to the returned reference or its
// members installs other hooks for all later callers.
PlanEditorHooks& planEditorHooks() {
    static PlanEditorHooks h = DefaultPlanEditorHooks();
    return h;
}
DiagonalWallHooks& diagonalWallHooks() {
    static DiagonalWallHooks h = DefaultDiagonalWallHooks();
    return h;
}
DrawingWindowHooks& drawingWindowHooks() {
    static DrawingWindowHooks h = DefaultDrawingWindowHooks();
    return h;
}
ScreenHooks& screenHooks() {
    static ScreenHooks h = DefaultScreenHooks();
    return h;
}
MainWindowHooks& mainWindowHooks() {
    static MainWindowHooks h = DefaultMainWindowHooks();
    return h;
}
PrintDialogHooks& printDialogHooks() {
    static PrintDialogHooks h = DefaultPrintDialogHooks();
    return h;
}
WorkWindowHooks& workWindowHooks() {
    static WorkWindowHooks h = DefaultWorkWindowHooks();
    return h;
}
MessageWindowHooks& messageWindowHooks() {
    static MessageWindowHooks h = DefaultMessageWindowHooks();
    return h;
}
BeamLookupHooks& beamLookupHooks() {
    static BeamLookupHooks h = DefaultBeamLookupHooks();
    return h;
}
ReportLineHooks& reportLineHooks() {
    static ReportLineHooks h = DefaultReportLineHooks();
    return h;
}

// Hooks the program or a test has installed are lost here and have to be installed again. A new
// hook struct must be added to this list, or its replacements would outlive a reset.
void ResetHooks() {
    planEditorHooks() = DefaultPlanEditorHooks();
    diagonalWallHooks() = DefaultDiagonalWallHooks();
    drawingWindowHooks() = DefaultDrawingWindowHooks();
    screenHooks() = DefaultScreenHooks();
    mainWindowHooks() = DefaultMainWindowHooks();
    printDialogHooks() = DefaultPrintDialogHooks();
    workWindowHooks() = DefaultWorkWindowHooks();
    messageWindowHooks() = DefaultMessageWindowHooks();
    beamLookupHooks() = DefaultBeamLookupHooks();
    reportLineHooks() = DefaultReportLineHooks();
}

// The window flags fall to 0 by assignment alone; UnloadWindow is not called, so a window that is
// really open is not closed by this.
void ResetAppState() {
    app() = AppState{};
    ResetHooks();
}

// Goes beyond ResetAppState by also replacing the data models and the plan hooks, which ResetHooks
// does not cover.
void ResetCoreState() {
    ResetAppState();
    general() = GeneralItems{};
    generalPrep() = GeneralPrep{};
    plan() = Plan{};
    planHooks() = PlanHooks{};
    ResetFoundationReactions();
}

}  // namespace core
