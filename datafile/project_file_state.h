#pragma once
// State of the project file as a whole (path, modified flag, outcome of the last save, the
// extra backup folders) and the calls from the data-file routines into the windows and the
// message log, which belong to higher layers. Each call's default does what is right when
// there is no window: nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datafile {

// Path of an untitled project.
constexpr const char* kUntitledPath = "無題";

struct ProjectFileState {
    int16_t DataModified = 0;       // -1 when the data changed since it was read or saved
    int16_t SaveCancelled = 0;      // the save-changes question was cancelled
    int16_t SaveSucceeded = 0;      // -1 once the last save wrote its file completely
    int16_t DetailOpenWaiting = 0;  // -1 while the outside detail program runs
    std::vector<std::string> BackupFolders;  // at most 11 extra folders for copies
    std::vector<bool> BackupFolderOk;        // their write test at start-up succeeded
};
ProjectFileState& projectFile();

struct DataFileHooks {
    // The main window's caption and recent-file list.
    std::function<void()> updateMainTitle;
    // Result menus, buttons and print items disabled, result windows unloaded, main window to
    // the front: the data in memory was replaced.
    std::function<void()> resetResultWindows;
    // Input windows to open after an open (general items, framing plan), as the settings say.
    std::function<void()> openInputWindows;
    std::function<void()> unloadInputWindows;
    // The save-changes question; sets SaveCancelled.
    std::function<void()> askSaveChanges;
    // One line group in the calculation message window, linked to no member.
    std::function<void(const std::string&)> addCalcMessage;
    // Whether the main window takes input (drag and drop is ignored while it does not).
    std::function<bool()> mainWindowEnabled;
    // Ends the program (the main window unloads).
    std::function<void()> endProgram;
    std::function<void(int delta)> adjustBusy;
};
DataFileHooks& dataFileHooks();

// The box title of the data-file messages.
constexpr const char* kBoxTitle = "tml";

}  // namespace datafile
