/*
 * Carries out the main window's file commands without touching a widget. New, Open, a recent file
 * and a drop share one path: the input windows close, CheckToSave asks about unsaved data, a
 * SaveCancelled of -1 stops the command, and otherwise OpenSubDataFile replaces the data set.
 * Dialogs are reached through subMainDialogs, where an unset path callback counts as Cancel. The
 * current path, the modified flag and the recent files are shared through the application state,
 * with kUntitled as the path of a data set that has no file yet.
 */
#include "sub/program/sub_main_form.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/app_state.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_settings.h"
#include "sub/program/sub_window_tables.h"
#include "shell/startup.h"
#include "core/app_services.h"

namespace fs = std::filesystem;

namespace sub {

namespace {

platform::BoxAnswer MainFormBox(const std::string& text, platform::BoxButtons buttons,
                                platform::BoxIcon icon) {
    return platform::ui().MessageBox(text, kProgramTitle, buttons, icon);
}

// The extension is compared in upper case, so "plan.bak" is refused as well.
bool MainFormIsBackupName(const std::string& path) {
    return core::UpperCase(core::FileExtension(path)) == ".BAK";
}

}  // namespace

std::string SubVersionLine() {
    return "tmlsub 6.10";
}

const std::array<const char*, 25>& FigureTemplateNames() {
    static const std::array<const char*, 25> names = {
        "BETA0.WMF",    "BETA1.WMF",    "BETA2.WMF",    "BETA4.WMF",    "CHICYU0.WMF",
        "CHICYU1.WMF",  "CHICYU2.WMF",  "CHICYU3.WMF",  "DODAI0.WMF",   "DODAI1.WMF",
        "HASHIRA0.WMF", "HASHIRA1.WMF", "HASHIRA2.WMF", "HASHIRA3.WMF", "OKA0.WMF",
        "OKA1.WMF",     "OKA2.WMF",     "OKA3.WMF",     "OKA4.WMF",     "NUNO0.WMF",
        "NUNO1.WMF",    "NUNO2.WMF",    "TARUKI0.WMF",  "TARUKI1.WMF",  "TARUKI2.WMF"};
    return names;
}

std::string FirstMissingTemplate(const std::string& appFolder) {
    for (const char* name : FigureTemplateNames()) {
        const std::string path = appFolder + name;
        std::error_code ec;
        // With the error code a path that cannot be examined counts as missing instead of
        // throwing, and so does a folder of that name. The name is appended directly, so appFolder
        // must end with a separator.
        if (!fs::is_regular_file(platform::ResolvePath(path), ec)) return path;
    }
    return {};
}

std::string MainCaption(const std::string& path, const std::string& title) {
    return " (" + path + ") - " + title;
}

void PushRecentFile(std::array<std::string, 5>& recent, const std::string& current) {
    if (current == kUntitled) return;
    // Works on a copy because the entries are overwritten below. With A, B, C, D in entries 1 to 4
    // and C current, the copy is C, A, B, C, D; the second C is cleared and the result is C, A, B,
    // D. A new E gives E, A, B, C, and D drops out at the slot limit. Entry 0 is neither read nor
    // written.
    std::array<std::string, 5> list = {current, recent[1], recent[2], recent[3], recent[4]};
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (!list[i].empty() && core::UpperCase(list[i]) == core::UpperCase(list[j]))
                list[i].clear();
    size_t slot = 1;
    for (const std::string& entry : list) {
        if (entry.empty()) continue;
        if (slot > 4) break;
        recent[slot++] = entry;
    }
}

SubMainDialogs& subMainDialogs() {
    static SubMainDialogs dialogs;
    return dialogs;
}

bool SaveCurrentDataAs() {
    // A box of an open window that holds no number is shown to the user, never saved around.
    if (core::RefuseWrongNumberBoxes()) return false;
    auto& app = core::app();
    // "PLAN.SUB" is proposed as "PLAN.J2d"; an untitled data set proposes no name.
    const std::string proposed = app.CurrentDataPath == kUntitled
                                     ? std::string()
                                     : core::StripExtension(app.CurrentDataPath) + ".J2d";
    const auto& ask = subMainDialogs().saveAsPath;
    std::string chosen = ask ? ask(proposed) : std::string();
    if (chosen.empty()) return false;
    // A refused name returns false just as Cancel does, so a save asked for by CheckToSave also
    // stops the command behind it.
    if (MainFormIsBackupName(chosen)) {
        MainFormBox(std::string("拡張子 ") + ".BAK" + " は使用できません", platform::BoxButtons::Ok,
                    platform::BoxIcon::Warning);
        return false;
    }
    return SaveSubDataFile(chosen);
}

bool SaveCurrentData() {
    if (core::RefuseWrongNumberBoxes()) return false;
    if (auto& record = subMainDialogs().recordInputWindows) record();
    auto& app = core::app();
    if (app.CurrentDataPath == kUntitled) return SaveCurrentDataAs();
    // The path changes before the write, so data read from "PLAN.SUB" is written to "PLAN.J2d" and
    // the old file is not the target.
    if (core::UpperCase(core::FileExtension(app.CurrentDataPath)) == ".SUB")
        app.CurrentDataPath = core::StripExtension(app.CurrentDataPath) + ".J2d";
    std::string path = app.CurrentDataPath;
    return SaveSubDataFile(path);
}

void SaveCommand() {
    const auto& app = core::app();
    if (app.CurrentDataPath == kUntitled || app.DataModified != 0 || IsOldFormatLoaded() != 0)
        SaveCurrentData();
}

void CheckToSave() {
    auto& shell = subShell();
    // Callers look only at this flag, so a -1 left by an earlier question has to be cleared first.
    shell.SaveCancelled = 0;
    // A box of an open window that holds no number is shown first: the command waits for it.
    if (core::RefuseWrongNumberBoxes()) {
        shell.SaveCancelled = -1;
        return;
    }
    const auto& app = core::app();
    if (app.DataModified == 0) return;
    const auto answer = MainFormBox(core::StripExtension(app.CurrentDataPath) +
                                        " は変更されています、" + "\r\n" + "保存しますか?",
                                    platform::BoxButtons::YesNoCancel, platform::BoxIcon::Warning);
    // "No" leaves the flag at 0 and the caller goes on to replace the data. Cancel matches neither
    // test and ends at the -1 below.
    if (answer == platform::BoxAnswer::No) return;
    // A "Yes" whose save was cancelled or failed must not let the caller discard the edits.
    if (answer == platform::BoxAnswer::Yes && SaveCurrentData()) return;
    shell.SaveCancelled = -1;
}

namespace {

void CloseSubInputWindows() {
    if (auto& close = subInputWindowHooks().closeInputWindows) close();
}

}  // namespace

void NewCommand() {
    const core::BusyScope busy;
    // Closing an input window stores its input, so this comes before the question, which then
    // covers that input too.
    CloseSubInputWindows();
    CheckToSave();
    if (subShell().SaveCancelled == -1) return;
    // An empty path asks for a new data set.
    OpenSubDataFile("", true);
}

std::string ReadLastFolder() {
    std::string line;
    if (!app::ReadFirstLine(platform::ResolvePath(core::app().WorkFolder + "LASTDIRs.TDF").string(),
                            line))
        return {};
    return line;
}

std::string DataDialogStartFolder() {
    const auto& a = core::app();
    return app::DataDialogFolder(ReadLastFolder(), a.WorkFolder, a.AppFolder,
                                 platform::DocumentsFolder());
}

void OpenCommand() {
    CloseSubInputWindows();
    CheckToSave();
    if (subShell().SaveCancelled == -1) return;
    const auto& ask = subMainDialogs().openPath;
    const std::string chosen = ask ? ask(DataDialogStartFolder()) : std::string();
    if (chosen.empty()) return;
    // This refusal comes after the save question, so the current data may have been saved by now;
    // it stays loaded.
    if (MainFormIsBackupName(chosen)) {
        MainFormBox(std::string("拡張子 ") + ".BAK" + " は使用できません", platform::BoxButtons::Ok,
                    platform::BoxIcon::Warning);
        return;
    }
    // Starts after the dialog and the boxes, so that the busy state spans only the load.
    const core::BusyScope busy;
    OpenSubDataFile(chosen, true);
}

void RecentFileCommand(int index) {
    if (index < 1 || index > 4) return;
    // Copied before the save question: a save moves the current file to the head of the list,
    // after which the same index could name another file.
    const std::string path = core::app().RecentFiles[static_cast<size_t>(index)];
    if (path.empty()) return;
    CloseSubInputWindows();
    CheckToSave();
    if (subShell().SaveCancelled == -1) return;
    const core::BusyScope busy;
    OpenSubDataFile(path, true);
}

bool OpenDroppedSubFile(const std::string& path) {
    // A box of an open window that holds a wrong value is shown once, before any window
    // closes: the file waits until it is mended.
    if (core::RefuseWrongNumberBoxes()) return false;
    CloseSubInputWindows();
    CheckToSave();
    // A cancelled question counts as handled, so the result is true and the caller does not keep
    // the file waiting. Only a wrong number box gives false.
    if (subShell().SaveCancelled == -1) return true;
    const core::BusyScope busy;
    OpenSubDataFile(path, true);
    return true;
}

std::string UpdateSubCaption() {
    auto& a = core::app();
    // The list is updated first, because both the menu items and the written settings are taken
    // from it.
    PushRecentFile(a.RecentFiles, a.CurrentDataPath);
    ApplySubRecentFiles(subMenus(), a.RecentFiles);
    SaveSubSettings();
    return MainCaption(a.CurrentDataPath, kProgramTitle);
}

std::vector<std::string> ResaveDataFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be read gives no names, and an error on the way ends the scan with the
    // names found so far. The names are collected before any file is written, so the writes cannot
    // disturb the iteration.
    for (fs::directory_iterator it(platform::ResolvePath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (core::UpperCase(core::FileExtension(name)) == ".J2D") names.push_back(name);
    }
    // Directory order is unspecified; sorting before the cut makes the 101 names kept the first
    // ones by name.
    std::sort(names.begin(), names.end());
    if (names.size() > 101) names.resize(101);
    std::vector<std::string> written;
    for (const std::string& name : names) {
        // Each file starts from empty data, so nothing of the previous file can pass into the next
        // one. A file that cannot be read is skipped and left out of the result.
        ResetSubData();
        std::string path = folder + name;
        if (ReadSubDataFile(path) != 0) continue;
        // SaveSubDataFile replaces the file only once the new one is complete.
        if (SaveSubDataFile(path)) written.push_back(name);
    }
    return written;
}

}  // namespace sub
