#pragma once
// The sub program's main window without its widgets: the save question, Save and Save As,
// the recent-file list and caption, the figure templates it needs beside it, and the re-save
// of every data file of the work folder. The Qt window binds to these.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace sub {

// "tmlsub 6.10": what `tmlsub --version` prints.
std::string SubVersionLine();

// The figure templates that must lie in the program's folder, in the order they are checked.
const std::array<const char*, 25>& FigureTemplateNames();
// The first template missing from `appFolder` (its full path), or empty when all are there.
std::string FirstMissingTemplate(const std::string& appFolder);

// " (" + path + ") - " + title.
std::string MainCaption(const std::string& path, const std::string& title);
// Puts `current` at the head of the four recent files (entries 1-4 of `recent`), dropping
// later entries equal to an earlier one without regard to case. An untitled data set leaves the
// list alone. Entries beyond the copied ones keep their texts.
void PushRecentFile(std::array<std::string, 5>& recent, const std::string& current);

// What the main window asks of its dialogs. Each defaults to refusing (cancel).
struct SubMainDialogs {
    // The save-as dialog: the chosen path, or empty for Cancel. Given the proposed file name.
    std::function<std::string(const std::string& proposed)> saveAsPath;
    // Records the input windows' placements before a save (their zUnload).
    std::function<void()> recordInputWindows;
    // The open dialog: the chosen path, or empty for Cancel. Given the folder it starts in.
    std::function<std::string(const std::string& initialFolder)> openPath;
};

SubMainDialogs& subMainDialogs();

// The current data under its name, or through Save As for an untitled data set; an old
// ".SUB" name becomes ".J2d". True when the file was written.
bool SaveCurrentData();
// Save As: refuses ".BAK"; true when the file was written.
bool SaveCurrentDataAs();
// The Save command: saves when untitled, changed or read from an older version.
void SaveCommand();
// The save question before New, Open, a recent file, a drop or Exit. Sets SaveCancelled:
// -1 when the caller must stop, which includes a "Yes" whose save did not happen.
void CheckToSave();

// The commands that replace the data set. Each closes the input windows and asks the save
// question first; a cancelled question leaves everything as it was.
void NewCommand();
// The open dialog starts in the folder of "LASTDIRs.TDF" (the work folder when it names none);
// a ".BAK" file is refused.
void OpenCommand();
// Recent file 1..4; an empty entry does nothing.
void RecentFileCommand(int index);
// A dropped file or one a second start handed over (already made a long path: empty for a
// new data set). False, after its box, when a box of an open window holds a wrong value: the
// caller keeps the file waiting.
bool OpenDroppedSubFile(const std::string& path);
// The first line of "LASTDIRs.TDF" in the work folder; empty when there is none.
std::string ReadLastFolder();
// Where the open and save dialogs start: the folder of the last file opened or saved, else the
// designer's documents (shell/startup.h).
std::string DataDialogStartFolder();
// After an open or a save: the current path at the head of the recent files, the recent-file
// items rebuilt, the settings written. Gives the window's caption.
std::string UpdateSubCaption();

// Reads and writes again every "*.j2d" of `folder` (at most 101, in name order). A file is
// saved over in place, so that a failed write leaves the old one. Returns the files written.
std::vector<std::string> ResaveDataFiles(const std::string& folder);

}  // namespace sub
