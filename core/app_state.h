#pragma once
// Shared application state of the main program: user preferences, window placements, the
// busy pointer, the active drawing window, window-open flags, the calculation message log,
// the report contents table and the start-up names. One instance, reached through app().
//
// Some values belong to parts of the program that live in the window layer (the main
// window's menus and status bar, the result windows). The services here reach them only
// through the service hooks below, whose defaults keep a local stand-in, so these services
// work on their own and the windows plug in when they exist.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

// Position and size in twips; State 0 normal, 1 minimised, 2 maximised.
struct WindowPlacement {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t State = 0;
};

// Codes of the drawing windows, as passed to SetActiveView.
namespace views {
constexpr int16_t kNone = -1;
constexpr int16_t kPlan = 2;
constexpr int16_t kStressDiagram = 4;
constexpr int16_t kMemberCheck = 5;
constexpr int16_t kFloorShear = 8;
}  // namespace views

// The work windows that the application-state services open flags and unload.
enum class WorkWindow {
    MessageForm,
    OutDivForm,
    OutNlForm,
    OutQmForm,
    OutText,
    input0,
    input1,
    inputG,
};

// One line of the calculation message window: Kind 1 leads to the beam of Level with the
// ends (X1, Y1)-(X2, Y2); -1 in every field leads nowhere.
struct CalcMessageLink {
    int16_t Kind = -1;
    int16_t Level = -1;
    int16_t X1 = -1;
    int16_t Y1 = -1;
    int16_t X2 = -1;
    int16_t Y2 = -1;
    bool operator==(const CalcMessageLink&) const = default;
};

// The ends of a beam record as the beam table holds them.
struct BeamEnds {
    int16_t Kind = 0;
    int16_t StartX = 0;
    int16_t StartY = 0;
    int16_t EndX = 0;
    int16_t EndY = 0;
};

// The element of AltaOptionFlags that switches the notice that a data file is in an older
// format: 0 leaves the notice out of the next read, which sets it back to 1.
constexpr size_t kOldFormatNoticeSwitch = 0;

struct AppState {
    // --- preferences of section "View"
    std::array<int32_t, 5> GridDisplayPitch{500, 500, 500, 500, 500};
    int16_t GrayScale = 50;
    std::array<int16_t, 3> PrinterFigureFontAuto{1, 1, 1};
    std::array<int16_t, 3> PrinterFigureFontSize{6, 6, 6};
    std::array<int16_t, 2> PrinterFigureLine{2, 1};
    int16_t PrinterDrawJoists = 0;

    // --- preferences of section "StartUp"
    int16_t PageNumberPosition = 0;
    int16_t DefaultPageNumbering = 1;
    int16_t PageNumbering = 1;
    std::array<int16_t, 2> FirstPageNumber{1, 1};
    std::array<std::string, 5> RecentFiles;  // entries 1-4, most recent first; 0 unused
    std::array<WindowPlacement, 9> WindowPlacements;
    std::array<int16_t, 3> AutoOpenFlags{0, 0, 0};  // entries 1 and 2 used
    int16_t RememberWindowSizes = 0;
    int16_t MouseRightMode = 0;
    int16_t BearingWallSystem = 0;
    int16_t SiUnitsFlag = 0;
    // The settings file was there but not read (not a regular file, too large): the settings
    // each section ("StartUp" 0, "View" 1) started with, as the store would hold them. Saving
    // leaves that file alone while they have not changed.
    std::array<std::string, 2> SettingsAsStarted;
    std::array<bool, 2> SettingsPassedOver{false, false};

    int16_t WheelZoomSign = -1;
    // Twips the mouse moves with a button held before the press is a drag (the system's drag
    // distance plus 2 pixels); set at start-up.
    int32_t DragThresholdX = 0;
    int32_t DragThresholdY = 0;
    int16_t StartShiftHeld = 0;  // negative while Shift was held at start-up

    // --- folders and command-line options, set at start-up
    std::string AppFolder;   // the program's folder, ends in "/"
    std::string WorkFolder;  // the working folder, ends in "/"; empty until start-up set it
    // The folder of the program's work files (the report's work texts, the message file, the
    // beam figures): a private folder the start made for the program alone and removes at its
    // end, so that no file of the user's is ever written over or taken away; ends in "/".
    std::string OwnWorkFolder;
    // The digits of "/ALTA"; only element kOldFormatNoticeSwitch has an effect.
    std::array<int16_t, 6> AltaOptionFlags{1, 0, 0, 0, 0, 0};

    // --- application state services
    int16_t BusyCount = 0;
    int16_t ActiveView = 0;
    int16_t MessageWindowOpen = 0;
    int16_t DivisionWindowOpen = 0;
    int16_t NValueWindowOpen = 0;
    int16_t FloorShearWindowOpen = 0;
    int16_t ResultTextWindowOpen = 0;
    int16_t GeneralItemsWindowOpen = 0;
    int16_t PlanWindowOpen = 0;
    // -1 after the grid names or spacings were edited elsewhere (the general items' grid
    // page): the framing-plan window rebuilds its grid, extent and drawing at its next
    // activation and clears it.
    int16_t PlanGridChanged = 0;
    int16_t SummaryWindowOpen = 0;
    int16_t DataModified = 0;
    int16_t GeneralFormLoading = 0;
    int16_t SummaryFormLoading = 0;  // -1 while the summary-sheet window is filled
    std::string ProductName;
    std::string ProgramTitle;
    std::string ReportFontGothic;
    std::string ReportFontMincho;
    std::string CurrentDataPath = "無題";

    // --- report run
    int16_t PrintMode = 0;       // 0 report to files, 1 straight to the printer
    int16_t PrintRunActive = 0;  // -1 while a printer run goes on; the stop button sets 0
    int32_t ReportLineNumber = 1;
    std::array<std::string, 51> ContentsHeadings;
    std::array<int32_t, 51> ContentsLines{};
    int16_t ContentsCount = 0;

    // --- calculation message log: the text of the message window and one link per line,
    // indexed from 1 (entry 0 unused)
    std::string MessageText;
    std::vector<CalcMessageLink> CalcMessageLinks = std::vector<CalcMessageLink>(4);
    int16_t MessageCount = 0;
    // Error lines (those beginning "    Error!") logged since the log was cleared or the
    // calculation began, counted also when a full log drops them.
    int32_t ErrorLineCount = 0;

    // --- what the stand-in hooks record while the windows do not exist
    std::string StatusText;
    std::string MainCaption;
    bool ResultCommandsEnabled = false;
    std::array<std::string, 5> RecentMenuCaptions;  // FileArrItem(1..4)
    std::array<bool, 5> RecentMenuVisible{};        // FileArrItem(0..4)
};

AppState& app();
// Where the work files go: `OwnWorkFolder`; a part of the program run without a start (a test
// of that part) has none and keeps them in `WorkFolder`.
const std::string& WorkFilesFolder();

// Where these services meet parts of the program that sit above core: one small struct per
// service, named after it. Each default keeps the program consistent while that part is
// missing (a do-nothing, or a local stand-in kept in AppState); the program installs the real
// ones in one place at start-up, and a test swaps in a fake under a core::HookGuard.

// The framing-plan editor: UndoKind, the grid-name edit box TextG, the crosshair (DrawHLC 1),
// the timber kinds' names and the tips of its controls.
struct PlanEditorHooks {
    std::function<int16_t()> UndoKind;
    std::function<bool()> GridNameEditVisible;
    std::function<void()> ErasePlanCrosshair;
    std::function<std::string(int kind)> TimberKindName;
    std::function<void(const std::string& control, int index, const std::string& tip)> SetToolTip;
};
PlanEditorHooks& planEditorHooks();

// The plan editing's diagonal-wall normalisation (core::NormaliseDiagonalWalls of edit/, which
// sits above core: the program installs it, and without it the flagged members stay where
// they are).
struct DiagonalWallHooks {
    std::function<void()> NormaliseDiagonalWalls;
};
DiagonalWallHooks& diagonalWallHooks();

// The drawing windows: redraw with their display options (odg_set), by view code.
struct DrawingWindowHooks {
    std::function<void(int16_t view)> RedrawView;
};
DrawingWindowHooks& drawingWindowHooks();

// Screen metrics: several monitors, the primary screen's size in twips, twips per pixel, the
// system scroll-bar size in pixels and the mouse-wheel lines per notch (0 when it cannot be
// asked, -1 a page).
struct ScreenHooks {
    std::function<bool()> HasVirtualScreen;
    std::function<int32_t()> ScreenWidthTwips;
    std::function<int32_t()> ScreenHeightTwips;
    std::function<float()> ScreenTwipsPerPixelX;
    std::function<float()> ScreenTwipsPerPixelY;
    std::function<int32_t(bool vertical)> ScrollBarPixels;
    std::function<int32_t()> SystemWheelScrollLines;
};
ScreenHooks& screenHooks();

// The main window: status-bar panel 1, caption, result commands, recent-file menu items.
// The result commands follow the results: any input change turns them off
// (SetResultCommandsEnabled(false)); a data file read or a new project turns them and the
// messages command off (ResetResultCommands); the calculation driver calls CalculationStarted
// as a run begins (result buttons off) and CalculationEnded when it ends, whatever its outcome
// (messages command on), and so does the end of an import that writes messages.
struct MainWindowHooks {
    std::function<void(const std::string&)> SetStatusText;
    std::function<void(const std::string&)> SetMainCaption;
    std::function<void(bool enabled)> SetResultCommandsEnabled;
    std::function<void()> ResetResultCommands;
    std::function<void()> CalculationStarted;
    std::function<void()> CalculationEnded;
    std::function<void(int n, const std::string& caption, bool visible)> SetRecentMenuItem;
};
MainWindowHooks& mainWindowHooks();

// The print dialog's check boxes (EnablePrintItems).
struct PrintDialogHooks {
    std::function<void(int16_t state)> EnablePrintItems;
};
PrintDialogHooks& printDialogHooks();

// The work windows: unloading one; the window clears its own open flag when it goes.
struct WorkWindowHooks {
    std::function<void(WorkWindow)> UnloadWindow;
};
WorkWindowHooks& workWindowHooks();

// The message window: repaint of its text box, caret to the end.
struct MessageWindowHooks {
    std::function<void()> RepaintMessages;
    std::function<void()> ScrollMessagesToEnd;
};
MessageWindowHooks& messageWindowHooks();

// Beam lookup for the message log: the beam of a message (index in the beam table or
// negative; the program installs the beam design's lookup) and the ends of a beam-table
// record (read from the plan model).
struct BeamLookupHooks {
    std::function<int16_t(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2)>
        FindBeamForMessage;
    std::function<BeamEnds(int16_t level, int16_t index)> BeamRecord;
};
BeamLookupHooks& beamLookupHooks();

// The report line engine: EndReportLine and OutputWrappedText.
struct ReportLineHooks {
    std::function<int16_t(const std::string&)> EndReportLine;
    std::function<void(const std::string&, int16_t indent)> OutputWrappedText;
};
ReportLineHooks& reportLineHooks();

// Puts back every default hook of the services above.
void ResetHooks();
// Fresh state and default hooks.
void ResetAppState();
// Every owner of core back to its start state: the application state and its hooks, the
// general items and their prepared form, the plan model (unallocated) and its hooks.
void ResetCoreState();

}  // namespace core
