#pragma once
// State of the project file as a whole (outcome of the last save, the extra backup folders)
// and the calls from the open and save routines into the windows, which belong to higher
// layers. Each call's default does what is right when there is no window: nothing. The data
// path and the modified flag are the application state's (core::app()).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datafile {

struct ProjectFileState {
    int16_t SaveCancelled = 0;               // the save-changes question was cancelled
    int16_t SaveSucceeded = 0;               // -1 once the last save wrote its file completely
    std::vector<std::string> BackupFolders;  // at most 11 extra folders for copies
    std::vector<bool> BackupFolderOk;        // their write test at start-up succeeded
};
ProjectFileState& projectFile();

struct DataFileHooks {
    // Opens the general-items window and the framing-plan window after an open, as the
    // settings (AutoOpenFlags) ask.
    std::function<void(bool generalItems, bool framingPlan)> openInputWindows;
    // Ends the program (the main window unloads).
    std::function<void()> endProgram;
};
DataFileHooks& dataFileHooks();

// The box title of the data-file messages: the product name, else the program's name.
std::string BoxTitle();

}  // namespace datafile
