/*
 * Connects the shell to the project data, the data file, the settings, the calculation and the
 * message log through structs of replaceable functions. Each struct has a builder for its defaults
 * and an accessor whose static object that builder fills on the first call; ResetShellHooks
 * assigns the defaults again. HookedFileCommandHost passes the file commands' questions to
 * whichever hooks are set at that moment, except for the two folders, which it reads from
 * core::app(). FinishBatchRun and OpenDroppedFile combine these hooks with the shared shell()
 * state, where the order of their steps matters.
 */
#include "shell/shell_hooks.h"

#include <filesystem>

#include "shell/commands.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "calc/driver/driver_state.h"
#include "calc/driver/run_sequence.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/settings_store.h"
#include "core/typed_numbers.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "geometry/region.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace app {

namespace {

// A wall or bearing wall whose ends differ in both X and Y, on any storey.
bool PlanHasDiagonalWalls() {
    const auto& plan = core::plan();
    for (int storey = 1; storey <= 4; ++storey) {
        // The counts start at index 0 for the first storey but the tables at index 1: storey 1
        // takes its count from WallCount[0] and its records from WallTable[1]. The bearing walls
        // below follow the same rule.
        for (int k = 0; k < plan.WallCount[storey - 1]; ++k) {
            const core::WallRecord& w = plan.WallTable[storey][k];
            // A wall from (0, 0) to (3, 0) differs in X alone and is passed over; one from (0, 0)
            // to (3, 2) differs in both and settles the answer.
            if (w.X1 != w.X2 && w.Y1 != w.Y2) return true;
        }
        for (int k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
            const core::BearingWallRecord& w = plan.BearingWallTable[storey][k];
            if (w.X1 != w.X2 && w.Y1 != w.Y2) return true;
        }
    }
    return false;
}

// The project in memory and its file are the data-file layer's.
ProjectDataHooks DefaultProjectDataHooks() {
    ProjectDataHooks h;
    // Each lambda reads the core state when it is called and keeps no copy, so the answers follow
    // the project when another one is opened.
    h.currentDataPath = [] { return core::app().CurrentDataPath; };
    h.dataModified = [] { return core::app().DataModified != 0; };
    h.loadedVersionText = [] { return datafile::state().LoadedVersionText; };
    h.firstProjectText = [] { return core::general().ProjectTexts[0]; };
    h.hasDiagonalWalls = [] { return PlanHasDiagonalWalls(); };
    h.slabReinforcementChoice = [] { return core::general().SlabRebarChoice; };
    h.foundationKind = [] { return core::general().FoundationKind; };
    // A limit of zero or below counts as not set and is answered with 181; a positive one, such as
    // 60, is passed on unchanged.
    h.maxGrid = [] {
        const int16_t maxGrid = core::plan().MaxGrid;
        return int32_t{maxGrid > 0 ? maxGrid : int16_t{181}};
    };
    h.productName = [] {
        const std::string& name = core::app().ProductName;
        return name.empty() ? std::string(kProgramName) : name;
    };
    h.recentFiles = [] {
        const auto& recent = core::app().RecentFiles;  // entries 1-4
        // The stored list is used from entry 1, the returned array from 0, so recent[1] becomes
        // element 0 and recent[4] element 3.
        return std::array<std::string, 4>{recent[1], recent[2], recent[3], recent[4]};
    };
    return h;
}

DataFileServiceHooks DefaultDataFileServiceHooks() {
    DataFileServiceHooks h;
    h.allocateDataModel = [] { core::AllocateDataModel(); };
    h.openDataFile = [](const std::string& path, bool openWindows) {
        datafile::OpenDataFile(path, openWindows);
    };
    h.resetToDefaults = [] { datafile::ResetToDefaults(); };
    // The reader reports success as 0, the hook as true, so the result is turned round here.
    h.readDataFile = [](const std::string& path) { return datafile::ReadDataFile(path) == 0; };
    h.saveDataToPath = [](const std::string& path, bool asTemplate, const std::string& versionText,
                          bool backupCopies, int32_t gridCount) {
        // The save works on a local copy, so the caller's path stays as it was whatever happens to
        // the argument.
        std::string target = path;
        datafile::SaveDataToPath(target, asTemplate ? int16_t{1} : int16_t{0}, versionText,
                                 backupCopies, static_cast<int16_t>(gridCount));
        // The outcome is taken from the project file state, so it has to be read right after the
        // save, before another one can replace it.
        return datafile::projectFile().SaveSucceeded != 0;
    };
    h.validFileNamePrefix = [](const std::string& text) { return core::ValidFileNamePrefix(text); };
    // EndMarkerFolder() is asked at the time of writing, so a folder set after the hooks were
    // built still counts.
    h.finishBatchRun = [](int16_t code) { return WriteAutoCalEnd(EndMarkerFolder(), code); };
    return h;
}

ProgramHooks DefaultProgramHooks() {
    ProgramHooks h;
    h.initApplicationTables = [] { core::InitProductNameAndFonts(); };
    h.checkRequiredFiles = [](const std::string& appFolder) {
        return CheckRequiredFiles(appFolder);
    };
    h.resetLoadPathTables = [] {};
    // By default nothing is closed, so FinishBatchRun simply returns to its caller until the
    // program sets a hook of its own.
    h.endProgram = [] {};
    return h;
}

InputWindowHooks DefaultInputWindowHooks() {
    // Empty lambdas rather than unset functions: calling an unset std::function throws
    // std::bad_function_call, while these can be called with no window layer present.
    InputWindowHooks h;
    h.closeGeneralItemsWindow = [] {};
    h.unloadInputWindows = [] {};
    h.closeWorkWindows = [] {};
    h.commitPendingGridEdit = [] {};
    return h;
}

SettingsHooks DefaultSettingsHooks() {
    SettingsHooks h;
    h.loadSettings = [] { core::LoadSettings(0); };
    h.saveSettings = [] { core::SaveSettings(0); };
    h.rememberWindowSizes = [] { return core::app().RememberWindowSizes != 0; };
    // The placement records of the settings store; a record without a size holds nothing.
    h.getPlacement = [](int index) -> std::optional<Placement> {
        const auto& records = core::app().WindowPlacements;
        // An index outside the records, or a record whose width or height is 0, gives no
        // placement, so the caller must be ready for an empty optional.
        if (index < 0 || index >= static_cast<int>(records.size())) return std::nullopt;
        const core::WindowPlacement& r = records[static_cast<std::size_t>(index)];
        if (r.Width == 0 || r.Height == 0) return std::nullopt;
        return Placement{WindowRect{r.Left, r.Top, r.Width, r.Height}, r.State};
    };
    h.setPlacement = [](int index, const Placement& p) {
        // Only the slots 0 to 8 are written; a placement for another index is dropped without a
        // message.
        if (index < 0 || index > 8) return;
        core::WindowGeometry window;
        window.Left = static_cast<float>(p.rect.left);
        window.Top = static_cast<float>(p.rect.top);
        window.Width = static_cast<float>(p.rect.width);
        window.Height = static_cast<float>(p.rect.height);
        window.State = p.state;
        core::SaveWindowPlacement(window, static_cast<int16_t>(index));
    };
    h.readTmlrunMode = [] { core::ReadWheelZoomSign(); };
    return h;
}

CalculationHooks DefaultCalculationHooks() {
    CalculationHooks h;
    h.setCalcMode = [](int32_t calcMode) {
        calc::driver().CalcMode = static_cast<int16_t>(calcMode);
    };
    h.setResultPaths = [](const std::string& resultPath, const std::string& nValuePath) {
        calc::driver().ResultDataPath = resultPath;
        calc::driver().NValueResultPath = nValuePath;
    };
    h.runCalculation = [] {
        // The old results go before the run starts. If the calculation throws, LastRun stays empty
        // instead of showing an earlier run's results as current; a holder of its own shared
        // pointer keeps the old run alive.
        shell().LastRun.reset();
        shell().LastRun = calc::RunCalculation();
    };
    return h;
}

MessageLogHooks DefaultMessageLogHooks() {
    // logReplaced is not set here and keeps the empty function from its declaration, so
    // ForgetEarlierMessageLog can call it with no message window present.
    MessageLogHooks h;
    h.clearCalcMessages = [] { core::ClearCalcMessages(); };
    h.messageText = [] { return core::app().MessageText; };
    h.messageCount = [] { return int32_t{core::app().MessageCount}; };
    h.messageLinkKind = [](int32_t line) {
        const core::CalcMessageLink* link = core::MessageLinkOfLine(line);
        // A line without a link gives -1, which keeps it apart from the kinds a link can carry,
        // such as 1 for a beam.
        return link ? link->Kind : int16_t{-1};
    };
    h.openMessageMember = [](int32_t) { ShowNotAvailableYet("略伏図の入力"); };
    return h;
}

}  // namespace

// The reference leads to the one shared object, so a hook assigned through it takes effect for
// every later caller. The other accessors below work the same way.
ProjectDataHooks& projectDataHooks() {
    static ProjectDataHooks h = DefaultProjectDataHooks();
    return h;
}
DataFileServiceHooks& dataFileServiceHooks() {
    static DataFileServiceHooks h = DefaultDataFileServiceHooks();
    return h;
}
ProgramHooks& programHooks() {
    static ProgramHooks h = DefaultProgramHooks();
    return h;
}
InputWindowHooks& inputWindowHooks() {
    static InputWindowHooks h = DefaultInputWindowHooks();
    return h;
}
SettingsHooks& settingsHooks() {
    static SettingsHooks h = DefaultSettingsHooks();
    return h;
}
CalculationHooks& calculationHooks() {
    static CalculationHooks h = DefaultCalculationHooks();
    return h;
}
MessageLogHooks& messageLogHooks() {
    static MessageLogHooks h = DefaultMessageLogHooks();
    return h;
}

// The defaults are assigned into the existing objects, so references obtained earlier from the
// accessors stay valid. Hooks the program or a test had set are lost and must be set again.
void ResetShellHooks() {
    projectDataHooks() = DefaultProjectDataHooks();
    dataFileServiceHooks() = DefaultDataFileServiceHooks();
    programHooks() = DefaultProgramHooks();
    inputWindowHooks() = DefaultInputWindowHooks();
    settingsHooks() = DefaultSettingsHooks();
    calculationHooks() = DefaultCalculationHooks();
    messageLogHooks() = DefaultMessageLogHooks();
}

void ResetSharedShell() {
    ResetShellState();
    ResetShellHooks();
    commands().Clear();
}

// `code` goes into the marker file and `runFailed` into the exit status; the two are independent,
// so a failed run can still write code 0 and exit with 1.
void FinishBatchRun(int16_t code, bool runFailed) {
    auto& s = shell();
    if (runFailed) s.ExitStatus = 1;
    if (!dataFileServiceHooks().finishBatchRun(code)) {
        // A marker that could not be written also makes the run fail for the caller, but a status
        // that is already non-zero is kept.
        if (s.ExitStatus == 0) s.ExitStatus = 1;
        platform::ui().MessageBox(AutoCalEndFailureText(EndMarkerFolder() + "AutoCal.end",
                                                        projectDataHooks().productName()),
                                  projectDataHooks().productName(), platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
    }
    // Comes last, because the exit status must be settled and the warning shown before the program
    // begins to close.
    programHooks().endProgram();
}

// With 略伏図の入力 as `what`, the text is 「略伏図の入力」はこのバージョンではまだ使用できません。
std::string NotAvailableYetText(const std::string& what) {
    return "「" + what + "」はこのバージョンではまだ使用できません。";
}

void ShowNotAvailableYet(const std::string& what) {
    platform::ui().MessageBox(NotAvailableYetText(what), projectDataHooks().productName(),
                              platform::BoxButtons::Ok, platform::BoxIcon::Information);
}

// The hook is looked up on each call and not stored in the host, so a host made before the hooks
// were replaced still uses the new ones.
std::string HookedFileCommandHost::CurrentDataPath() {
    return projectDataHooks().currentDataPath();
}
bool HookedFileCommandHost::DataModified() {
    return projectDataHooks().dataModified();
}
std::string HookedFileCommandHost::LoadedVersionText() {
    return projectDataHooks().loadedVersionText();
}
std::string HookedFileCommandHost::FirstProjectText() {
    return projectDataHooks().firstProjectText();
}
bool HookedFileCommandHost::HasDiagonalWalls() {
    return projectDataHooks().hasDiagonalWalls();
}
int16_t HookedFileCommandHost::SlabReinforcementChoice() {
    return projectDataHooks().slabReinforcementChoice();
}
int16_t HookedFileCommandHost::FoundationKind() {
    return projectDataHooks().foundationKind();
}
int32_t HookedFileCommandHost::MaxGrid() {
    return projectDataHooks().maxGrid();
}
std::string HookedFileCommandHost::ProductName() {
    return projectDataHooks().productName();
}
std::string HookedFileCommandHost::AppFolder() {
    return core::app().AppFolder;
}
std::string HookedFileCommandHost::WorkFolder() {
    return core::app().WorkFolder;
}
void HookedFileCommandHost::CloseGeneralItemsWindow() {
    inputWindowHooks().closeGeneralItemsWindow();
}
void HookedFileCommandHost::UnloadInputWindows() {
    inputWindowHooks().unloadInputWindows();
}
bool HookedFileCommandHost::SaveDataToPath(const std::string& path, bool asTemplate,
                                           const std::string& versionText, bool backupCopies,
                                           int32_t gridCount) {
    return dataFileServiceHooks().saveDataToPath(path, asTemplate, versionText, backupCopies,
                                                 gridCount);
}
void HookedFileCommandHost::OpenDataFile(const std::string& path, bool openWindows) {
    dataFileServiceHooks().openDataFile(path, openWindows);
}
// The input windows are unloaded before the save question, so whatever their closing stores is
// already in the project when the question is decided.
void HookedFileCommandHost::OpenDataFileWithSaveCheck(const std::string& path) {
    UnloadInputWindows();
    // True means the opening is called off: the current project stays loaded, but the input
    // windows are already gone.
    if (AskSaveChanges(*this)) return;
    // Created after the question, so the busy state covers the opening alone; it ends when the
    // function is left, also by an exception.
    const core::BusyScope busy;
    OpenDataFile(path, true);
}
void HookedFileCommandHost::ResetToDefaults() {
    dataFileServiceHooks().resetToDefaults();
}
bool HookedFileCommandHost::ReadDataFile(const std::string& path) {
    return dataFileServiceHooks().readDataFile(path);
}
std::string HookedFileCommandHost::ValidFileNamePrefix(const std::string& text) {
    return dataFileServiceHooks().validFileNamePrefix(text);
}
std::array<std::string, 4> HookedFileCommandHost::RecentFiles() {
    return projectDataHooks().recentFiles();
}

void ForgetEarlierMessageLog() {
    // Only the work folder's own copy: a batch points the log's file at its outputs, which
    // stay.
    if (const std::string& folder = core::WorkFilesFolder(); !folder.empty()) {
        // With the error code, a copy that is missing or cannot be deleted raises no exception,
        // and the log window is still told below.
        std::error_code ec;
        std::filesystem::remove(platform::ResolvePath(MakeWorkFilePaths(folder).messageFilePath),
                                ec);
    }
    // Called even when there is no work folder, and after the removal, so a window that refreshes
    // itself no longer finds the old copy.
    messageLogHooks().logReplaced();
}

bool OpenDroppedFile(FileCommandHost& host, const std::string& text, bool mainWindowEnabled) {
    auto& s = shell();
    if (!mainWindowEnabled && s.DetailOpenWaiting != -1) return false;
    // A box of an open window that holds a wrong value is shown once, before any window
    // closes: the file waits until it is mended.
    if (core::RefuseWrongNumberBoxes()) return false;
    // Cleared only after both refusals above, so a file that is turned away leaves the detail
    // hand-off waiting and can be offered again.
    s.DetailOpenWaiting = 0;
    host.OpenDataFileWithSaveCheck(DroppedFilePath(text));
    // True means the file was taken, not that it was opened: an opening called off at the save
    // question also ends here, and the caller must not offer the file again.
    return true;
}

}  // namespace app
