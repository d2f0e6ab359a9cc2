#pragma once
// Where the main window meets the parts of the program built elsewhere: the project data
// and its file, the settings store, the calculation and the message log, the input and
// result windows, one small struct per service. Each hook has a default that keeps the shell
// usable on its own: services that do not exist yet tell the user so in a box and report
// failure, never success. The program replaces them in one place at start-up; tests replace
// them with fakes under a core::HookGuard.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/file_commands.h"
#include "shell/window_frame.h"

namespace app {

// The project in memory, as the file commands and the windows ask about it.
struct ProjectDataHooks {
    std::function<std::string()> currentDataPath;  // "無題" while untitled
    std::function<bool()> dataModified;
    std::function<std::string()> loadedVersionText;
    std::function<std::string()> firstProjectText;  // ProjectTexts(0)
    std::function<bool()> hasDiagonalWalls;
    std::function<int16_t()> slabReinforcementChoice;
    std::function<int16_t()> foundationKind;
    std::function<int32_t()> maxGrid;
    std::function<std::string()> productName;
    std::function<std::array<std::string, 4>()> recentFiles;
};
ProjectDataHooks& projectDataHooks();

// The data file: the model's tables, open, new project, read, save, and the end-of-run marker.
struct DataFileServiceHooks {
    std::function<void()> allocateDataModel;
    std::function<void(const std::string& path, bool openWindows)> openDataFile;
    std::function<void()> resetToDefaults;
    std::function<bool(const std::string& path)> readDataFile;
    std::function<bool(const std::string& path, bool asTemplate, const std::string& versionText,
                       bool backupCopies, int32_t gridCount)>
        saveDataToPath;
    std::function<std::string(const std::string& text)> validFileNamePrefix;
    // End of a command-line run with its code (writes "AutoCal.end"); the window then closes.
    std::function<bool(int16_t code)> finishBatchRun;
};
DataFileServiceHooks& dataFileServiceHooks();

// The program as a whole: start-up tables and checks, and its end.
struct ProgramHooks {
    std::function<void()> initApplicationTables;                           // product name, fonts
    std::function<bool(const std::string& appFolder)> checkRequiredFiles;  // false: end
    std::function<void()> resetLoadPathTables;
    // Closes the main window, which ends the program through its shutdown.
    std::function<void()> endProgram;
};
ProgramHooks& programHooks();

// The input and work windows the main window opens and closes.
struct InputWindowHooks {
    std::function<void()> closeGeneralItemsWindow;  // stores what was typed
    std::function<void()> unloadInputWindows;
    std::function<void()> closeWorkWindows;
    std::function<void()> commitPendingGridEdit;  // before a menu opens or a button runs
};
InputWindowHooks& inputWindowHooks();

// The settings store and the window placements (0 is the main window, 3 the messages).
struct SettingsHooks {
    std::function<void()> loadSettings;  // section "StartUp"
    std::function<void()> saveSettings;
    std::function<bool()> rememberWindowSizes;
    std::function<std::optional<Placement>(int index)> getPlacement;
    std::function<void(int index, const Placement&)> setPlacement;
    std::function<void()> readTmlrunMode;
};
SettingsHooks& settingsHooks();

// The calculation: its mode and result paths, the run, and the survey of the storeys
// (UsedGridExtent and GridLineInUse from the members, panels and loads).
struct CalculationHooks {
    std::function<void(int32_t calcMode)> setCalcMode;
    std::function<void(const std::string& resultPath, const std::string& nValuePath)>
        setResultPaths;
    std::function<void()> runCalculation;  // the driver; ends a command-line run itself
};
CalculationHooks& calculationHooks();

// The calculation message log as the message window reads it.
struct MessageLogHooks {
    std::function<void()> clearCalcMessages;
    std::function<std::string()> messageText;  // the log, lines ended by CR LF
    std::function<int32_t()> messageCount;
    std::function<int16_t(int32_t line)> messageLinkKind;  // 1 = a beam
    std::function<void(int32_t line)> openMessageMember;   // plan window on that beam
    // The log was replaced as a whole: an open message window shows it afresh.
    std::function<void()> logReplaced = [] {};
};
MessageLogHooks& messageLogHooks();

// A project that starts afresh (new, opened, imported) starts with the log as it is now in
// memory: the copy a closed message window kept of the log before ("MESSAGE.TMP" of the work
// folder) is deleted, and an open message window shows the log anew.
void ForgetEarlierMessageLog();

// Every hook of the services above back to its default.
void ResetShellHooks();

// The shell both programs share as at program start: its state (ResetShellState), every hook
// of the services above and the command table.
void ResetSharedShell();

// End of a command-line run: "AutoCal.end" gets `code` (0 after a run whatever its outcome,
// 1 when no data file could be used), then the program ends. `runFailed`: the run stopped at
// its checks or failed, which the process exit status tells the caller.
void FinishBatchRun(int16_t code, bool runFailed);

// The text of the box for a service this build does not have yet.
std::string NotAvailableYetText(const std::string& what);
void ShowNotAvailableYet(const std::string& what);

// The file-command host over the hooks. The file dialogs are the window layer's.
class HookedFileCommandHost : public FileCommandHost {
  public:
    std::string CurrentDataPath() override;
    bool DataModified() override;
    std::string LoadedVersionText() override;
    std::string FirstProjectText() override;
    bool HasDiagonalWalls() override;
    int16_t SlabReinforcementChoice() override;
    int16_t FoundationKind() override;
    int32_t MaxGrid() override;
    std::string ProductName() override;
    std::string AppFolder() override;
    std::string WorkFolder() override;
    void CloseGeneralItemsWindow() override;
    void UnloadInputWindows() override;
    bool SaveDataToPath(const std::string& path, bool asTemplate, const std::string& versionText,
                        bool backupCopies, int32_t gridCount) override;
    void OpenDataFile(const std::string& path, bool openWindows) override;
    // Input windows unloaded, the save question, then the file opened with its windows.
    void OpenDataFileWithSaveCheck(const std::string& path) override;
    void ResetToDefaults() override;
    bool ReadDataFile(const std::string& path) override;
    std::string ValidFileNamePrefix(const std::string& text) override;
    std::array<std::string, 4> RecentFiles() override;
};

// A file dropped on the main window or handed over by a second start. Not taken unless the
// main window is enabled or the detail hand-off waits for a file (which this ends), nor while
// a number box of an open window holds a wrong value (its box says so); then the path goes
// through the save question and is opened, an unknown path giving a new project. True when
// it was taken; the caller keeps a file not taken waiting (shell/handed_files_qt.h).
bool OpenDroppedFile(FileCommandHost& host, const std::string& text, bool mainWindowEnabled);

}  // namespace app
