/*
 * Holds the table of hooks through which the shell reaches the project, the calculation and the
 * windows, and fills it with defaults. The defaults work directly on the core and data-file state,
 * or do nothing where a window would have to act. The file command host forwards most of its calls
 * to the table and looks an entry up at the moment of the call, so a replaced entry takes effect
 * at once. Batch ending, the busy pointer and dropped files also share the counters and flags in
 * shell().
 */
#include "app/shell_hooks.h"

#include "app/shell_state.h"
#include "app/startup.h"
#include "app/version.h"
#include "calc/driver/storey_extents.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/settings_store.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "geometry/polygon_set.h"
#include "platform/ui.h"

namespace app {

namespace {

// A wall or bearing wall whose ends differ in both X and Y, on any storey.
bool PlanHasDiagonalWalls() {
    const auto& plan = core::plan();
    for (int storey = 1; storey <= 4; ++storey) {
        // The counts are indexed from 0 by storey and the tables from 1, so storey 1 pairs
        // WallCount[0] with WallTable[1]. Ends at (1, 1) and (1, 5) share their X and do not
        // count; ends at (1, 1) and (3, 5) do, and end the search.
        for (int k = 0; k < plan.WallCount[storey - 1]; ++k) {
            const core::WallRecord& w = plan.WallTable[storey][k];
            if (w.X1 != w.X2 && w.Y1 != w.Y2) return true;
        }
        for (int k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
            const core::BearingWallRecord& w = plan.BearingWallTable[storey][k];
            if (w.X1 != w.X2 && w.Y1 != w.Y2) return true;
        }
    }
    return false;
}

// Entries without work of their own get an empty function instead of being left unset, because the
// callers here do not test an entry before calling it.
ShellHooks DefaultHooks() {
    ShellHooks h;
    // The project in memory and its file are the data-file layer's.
    h.currentDataPath = [] { return core::app().CurrentDataPath; };
    h.dataModified = [] { return core::app().DataModified != 0; };
    h.loadedVersionText = [] { return datafile::state().LoadedVersionText; };
    h.firstProjectText = [] { return core::general().ProjectTexts[0]; };
    h.hasDiagonalWalls = [] { return PlanHasDiagonalWalls(); };
    h.slabReinforcementChoice = [] { return core::general().SlabRebarChoice; };
    h.foundationKind = [] { return core::general().FoundationKind; };
    // A plan whose MaxGrid is zero or negative reports 181, so callers get a positive count.
    h.maxGrid = [] {
        const int16_t maxGrid = core::plan().MaxGrid;
        return int32_t{maxGrid > 0 ? maxGrid : int16_t{181}};
    };
    // The fallback gives message boxes a title even while the product name is still empty.
    h.productName = [] {
        const std::string& name = core::app().ProductName;
        return name.empty() ? std::string(kProgramName) : name;
    };
    h.recentFiles = [] {
        const auto& recent = core::app().RecentFiles;  // entries 1-4
        return std::array<std::string, 4>{recent[1], recent[2], recent[3], recent[4]};
    };

    h.allocateDataModel = [] { core::AllocateDataModel(); };
    h.openDataFile = [](const std::string& path, bool openWindows) {
        datafile::OpenDataFile(path, openWindows);
    };
    h.resetToDefaults = [] { datafile::ResetToDefaults(); };
    // Code 0 becomes true and every other code false, so the host learns that a read failed but
    // not why.
    h.readDataFile = [](const std::string& path) { return datafile::ReadDataFile(path) == 0; };
    h.saveDataToPath = [](const std::string& path, bool asTemplate, const std::string& versionText,
                          bool backupCopies, int32_t gridCount) {
        // The call gets a copy, so the caller's path stays as it was whatever happens to the
        // argument.
        std::string target = path;
        datafile::SaveDataToPath(target, asTemplate ? int16_t{1} : int16_t{0}, versionText,
                                 backupCopies, static_cast<int16_t>(gridCount));
        // The outcome is taken from the data-file layer's state, not from the call itself, so it
        // has to be read before another save can change it.
        return datafile::projectFile().SaveSucceeded != 0;
    };
    h.validFileNamePrefix = [](const std::string& text) { return core::ValidFileNamePrefix(text); };
    h.finishBatchRun = [](int16_t code) { return WriteAutoCalEnd(core::app().WorkFolder, code); };

    h.endProgram = [] {};
    h.closeGeneralItemsWindow = [] {};
    h.unloadInputWindows = [] {};
    h.closeWorkWindows = [] {};
    // The count lets busy sections nest: after two +1 and one -1 it stands at 1 and the pointer
    // stays busy. Each +1 therefore needs its -1, on error paths too.
    h.adjustBusy = [](int delta) {
        auto& s = shell();
        s.BusyCount = static_cast<int16_t>(s.BusyCount + delta);
        // A surplus -1 is dropped here; a count left at -1 would swallow the next +1 and that
        // section would show no busy pointer.
        if (s.BusyCount < 0) s.BusyCount = 0;
        platform::ui().SetBusyPointer(s.BusyCount > 0);
    };
    h.commitPendingGridEdit = [] {};

    h.loadSettings = [] { core::LoadSettings(0); };
    h.saveSettings = [] { core::SaveSettings(0); };
    h.rememberWindowSizes = [] { return core::app().RememberWindowSizes != 0; };
    // The placement records of the settings store; a record without a size holds nothing.
    h.getPlacement = [](int index) -> std::optional<Placement> {
        const auto& records = core::app().WindowPlacements;
        // An index outside the records is answered like an empty record, so the caller has one
        // case to handle: no remembered placement.
        if (index < 0 || index >= static_cast<int>(records.size())) return std::nullopt;
        const core::WindowPlacement& r = records[static_cast<std::size_t>(index)];
        if (r.Width == 0 || r.Height == 0) return std::nullopt;
        return Placement{WindowRect{r.Left, r.Top, r.Width, r.Height}, r.State};
    };
    h.setPlacement = [](int index, const Placement& p) {
        // Indexes outside 0 to 8 are ignored without a message.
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
    h.initApplicationTables = [] {
        core::InitProductNameAndFonts();
        geometry::ResetGeometryPools();
    };
    h.checkRequiredFiles = [](const std::string& appFolder) {
        return CheckRequiredFiles(appFolder);
    };
    h.resetLoadPathTables = [] {};
    h.updateStoreyExtents = [] {
        calc::UpdateStoreyExtents();
        calc::UpdateStoreyExtents2();
    };

    h.setCalcMode = [](int32_t) {};
    h.setResultPaths = [](const std::string&, const std::string&) {};
    h.clearCalcMessages = [] { core::ClearCalcMessages(); };
    h.runCalculation = [] { core::NotImplemented("calculation run"); };
    h.messageText = [] { return core::app().MessageText; };
    h.messageCount = [] { return int32_t{core::app().MessageCount}; };
    // A line without a link gives -1.
    h.messageLinkKind = [](int32_t line) {
        const core::CalcMessageLink* link = core::MessageLinkOfLine(line);
        return link ? link->Kind : int16_t{-1};
    };
    h.openMessageMember = [](int32_t) { ShowNotAvailableYet("略伏図の入力"); };

    h.watchTick = [] {};
    return h;
}

}  // namespace

// The table is built with its defaults on first use and handed out by reference, so assigning to
// an entry changes it for every later caller.
ShellHooks& shellHooks() {
    static ShellHooks hooks = DefaultHooks();
    return hooks;
}

// Overwrites the whole table, so entries replaced or wrapped since start are lost and must be
// installed again. References to the table stay valid, as the object itself remains.
void ResetShellHooks() {
    shellHooks() = DefaultHooks();
}

// Settles the exit status first, then writes the end file, then ends the program; endProgram comes
// last because the status must be final by then. It is called whether or not the end file could be
// written.
void FinishBatchRun(int16_t code, bool runFailed) {
    auto& s = shell();
    auto& hooks = shellHooks();
    if (runFailed) s.ExitStatus = 1;
    if (!hooks.finishBatchRun(code)) {
        // A status that is already set is kept: 0 becomes 1, but an earlier 3 would stay 3 if only
        // the end file failed.
        if (s.ExitStatus == 0) s.ExitStatus = 1;
        platform::ui().MessageBox(
            AutoCalEndFailureText(core::app().WorkFolder + "AutoCal.end", hooks.productName()),
            hooks.productName(), platform::BoxButtons::Ok, platform::BoxIcon::Warning);
    }
    hooks.endProgram();
}

std::string NotAvailableYetText(const std::string& what) {
    return "「" + what + "」はこのバージョンではまだ使用できません。";
}

void ShowNotAvailableYet(const std::string& what) {
    platform::ui().MessageBox(NotAvailableYetText(what), shellHooks().productName(),
                              platform::BoxButtons::Ok, platform::BoxIcon::Information);
}

std::string HookedFileCommandHost::CurrentDataPath() {
    return shellHooks().currentDataPath();
}
bool HookedFileCommandHost::DataModified() {
    return shellHooks().dataModified();
}
std::string HookedFileCommandHost::LoadedVersionText() {
    return shellHooks().loadedVersionText();
}
std::string HookedFileCommandHost::FirstProjectText() {
    return shellHooks().firstProjectText();
}
bool HookedFileCommandHost::HasDiagonalWalls() {
    return shellHooks().hasDiagonalWalls();
}
int16_t HookedFileCommandHost::SlabReinforcementChoice() {
    return shellHooks().slabReinforcementChoice();
}
int16_t HookedFileCommandHost::FoundationKind() {
    return shellHooks().foundationKind();
}
int32_t HookedFileCommandHost::MaxGrid() {
    return shellHooks().maxGrid();
}
std::string HookedFileCommandHost::ProductName() {
    return shellHooks().productName();
}
// The two folders come straight from the core state; replacing a hook does not change them.
std::string HookedFileCommandHost::AppFolder() {
    return core::app().AppFolder;
}
std::string HookedFileCommandHost::WorkFolder() {
    return core::app().WorkFolder;
}
void HookedFileCommandHost::CloseGeneralItemsWindow() {
    shellHooks().closeGeneralItemsWindow();
}
void HookedFileCommandHost::UnloadInputWindows() {
    shellHooks().unloadInputWindows();
}
void HookedFileCommandHost::AdjustBusy(int delta) {
    shellHooks().adjustBusy(delta);
}
bool HookedFileCommandHost::SaveDataToPath(const std::string& path, bool asTemplate,
                                           const std::string& versionText, bool backupCopies,
                                           int32_t gridCount) {
    return shellHooks().saveDataToPath(path, asTemplate, versionText, backupCopies, gridCount);
}
void HookedFileCommandHost::OpenDataFile(const std::string& path, bool openWindows) {
    shellHooks().openDataFile(path, openWindows);
}
// The input windows are asked to unload before the question about saving, so they are not brought
// back here if the user then stops the open. A true answer from AskSaveChanges means stop.
void HookedFileCommandHost::OpenDataFileWithSaveCheck(const std::string& path) {
    UnloadInputWindows();
    if (AskSaveChanges(*this)) return;
    // Raised only after the question, so this call does not show the busy pointer while the user
    // is deciding.
    AdjustBusy(+1);
    try {
        OpenDataFile(path, true);
    } catch (...) {
        AdjustBusy(-1);
        throw;
    }
    AdjustBusy(-1);
}
void HookedFileCommandHost::ResetToDefaults() {
    shellHooks().resetToDefaults();
}
bool HookedFileCommandHost::ReadDataFile(const std::string& path) {
    return shellHooks().readDataFile(path);
}
std::string HookedFileCommandHost::ValidFileNamePrefix(const std::string& text) {
    return shellHooks().validFileNamePrefix(text);
}
std::array<std::string, 4> HookedFileCommandHost::RecentFiles() {
    return shellHooks().recentFiles();
}

// With the main window disabled, a drop is taken only while DetailOpenWaiting is -1; with it
// enabled, the flag does not matter. True means the drop was accepted, not that a file was opened,
// since the user may still stop at the save question.
bool OpenDroppedFile(FileCommandHost& host, const std::string& text, bool mainWindowEnabled) {
    auto& s = shell();
    if (!mainWindowEnabled && s.DetailOpenWaiting != -1) return false;
    // Cleared before the open starts, so a further drop arriving while the main window is disabled
    // is refused as long as the flag stays 0.
    s.DetailOpenWaiting = 0;
    host.OpenDataFileWithSaveCheck(DroppedFilePath(text));
    return true;
}

}  // namespace app
