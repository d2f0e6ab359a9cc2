/*
 * Carries out the file menu: new, open, save, save in older formats, recent files and the
 * rewriting of a whole folder of data files. The commands hold no project themselves; they ask the
 * host for its state and let it read, write and show dialogs. Commands that replace the project
 * first refuse wrong number boxes, then unload the input windows, then ask about unsaved changes,
 * and that order must be kept. The outcome of the last question and save is left in the shared
 * project file state.
 */
#include "shell/file_commands.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shell/commands.h"
#include "shell/startup.h"
#include "shell/version.h"
#include "core/app_services.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "datafile/project_file_state.h"
#include "datafile/versions.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace app {

namespace {

constexpr const char* kCrLf = "\r\n";

// The outcome of the last save question and save, kept where the data-file saves keep it.
void SetSaveCancelled(bool cancelled) {
    // These flags hold -1 for true and 0 for false.
    datafile::projectFile().SaveCancelled = cancelled ? -1 : 0;
}
// Returns its argument, so a caller can record the outcome and return it in one statement.
bool SetSaveSucceeded(bool succeeded) {
    datafile::projectFile().SaveSucceeded = succeeded ? -1 : 0;
    return succeeded;
}

void Warn(FileCommandHost& host, const std::string& text) {
    platform::ui().MessageBox(text, host.ProductName(), platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

}  // namespace

// Stands in place of a path while the project has no file. The save commands compare the current
// path with it, so it must never be used as a real file name.
const char* const kUntitled = "無題";
const char* const kDataFilter =
    "Data File(*.Jdt)|*.Jdt|旧 Data File(*.DAT)|*.DAT|All Files(*.*)|*.*|";
const char* const kTemplateFilter = "ﾃﾝﾌﾟﾚｰﾄ File(*.Jtl)|*.Jtl|All Files(*.*)|*.*|";
const char* const kBackupExtensionMessage = "拡張子 .BAK は使用できません";

// The position in this list is the menu index that SaveOlderVersionCommand receives, so entries
// must keep their order. Version 7.00 appears twice, with 136 and with 181 as grid count, so the
// version text alone does not identify a format.
const std::array<OlderFormat, 13>& OlderFormats() {
    static const std::array<OlderFormat, 13> formats{{
        {"Ver5.35 の形式で保管", "Version 5.35", 91},
        {"Ver6.00 の形式で保管", "Version 6.00", 91},
        {"Ver6.50 の形式で保管", "Version 6.50", 91},
        {"Ver6.60 の形式で保管", "Version 6.60", 91},
        {"Ver6.65 の形式で保管", "Version 6.65", 91},
        {"Ver6.70 の形式で保管", "Version 6.70", 91},
        {"Ver6.80 の形式で保管", "Version 6.80", 136},
        {"Ver7.00 の形式で保管", "Version 7.00", 136},
        {"Ver7.00-180 の形式で保管 (prog7.1/7.5)", "Version 7.00", 181},
        {"Ver7.60 の形式で保管", "Version 7.60", 181},
        {"Ver7.70 の形式で保管", "Version 7.70", 181},
        {"Ver8.00 の形式で保管", "Version 8.00", 181},
        {"Ver8.10 の形式で保管", "Version 8.10", 181},
    }};
    return formats;
}

// Compares the texts character by character. This gives the version order as long as both have the
// form "Version 7.60", with one digit before the point and two after it.
bool VersionBefore(const std::string& a, const std::string& b) {
    return a < b;
}

std::string ProposedSaveName(const std::string& currentDataPath, const std::string& extension,
                             const std::string& versionText) {
    std::string name = core::StripFileExtension(currentDataPath) + extension;
    if (VersionBefore(versionText, kDataVersionText)) {
        std::string digits;
        for (char c : versionText) {
            if (c >= '0' && c <= '9') digits += c;
        }
        // The mark goes in front of the file name and after the folder, so the older copy does not
        // take the name of the current file. For "/w/house.Jdt" and "Version 7.60" the digits are
        // 760 and the result is "/w/(v760)house.Jdt".
        name.insert(name.size() - core::FileNamePart(name).size(), "(v" + digits + ")");
    }
    return name;
}

std::string TemplateFolder(const std::string& appFolder) {
    const std::string folder = WithTrailingSlash(appFolder) + "テンプレート/";
    std::error_code ec;
    // With the error code a folder that can't be examined counts as absent instead of throwing,
    // and the program folder is used.
    return fs::is_directory(folder, ec) ? folder : WithTrailingSlash(appFolder);
}

std::string LastDataFolder(const std::string& workFolder) {
    std::string line;
    // Any trouble with the file only means there is no remembered folder.
    if (ReadFirstLine(WithTrailingSlash(workFolder) + "LASTDIR.TDF", line) && !line.empty()) {
        return line;
    }
    return workFolder;
}

namespace {

// Where the dialogs for a data file start: the remembered folder, else the designer's documents.
std::string DataFolder(FileCommandHost& host) {
    std::string line;
    // A failed read is passed on as an empty line, so nothing half read is taken for a folder.
    if (!ReadFirstLine(WithTrailingSlash(host.WorkFolder()) + "LASTDIR.TDF", line)) line.clear();
    return DataDialogFolder(line, host.WorkFolder(), host.AppFolder(), platform::DocumentsFolder());
}

}  // namespace

FileDialogRequest OpenDialogRequest(bool asTemplate, const std::string& initialFolder) {
    FileDialogRequest s;
    s.title = asTemplate ? "テンプレートを開く" : "ファイルを開く";
    s.filter = asTemplate ? kTemplateFilter : kDataFilter;
    s.defaultExtension = asTemplate ? "Jtl" : "Jdt";
    s.initialFolder = initialFolder;
    s.flags = 4101;  // the file must exist; no read-only box
    return s;
}

FileDialogRequest SaveDialogRequest(bool asTemplate, const std::string& initialFolder) {
    FileDialogRequest s;
    s.title = asTemplate ? "テンプレートとして保存" : "ファイルの保存";
    s.filter = asTemplate ? kTemplateFilter : kDataFilter;
    s.defaultExtension = asTemplate ? "Jtl" : "Jdt";
    s.initialFolder = initialFolder;
    s.flags = 7;  // overwrite prompt; no read-only box
    return s;
}

bool HasBackupExtension(const std::string& path) {
    return core::UpperCase(core::FileNameExtension(path)) == ".BAK";
}

// Returns true when the caller must stop, not when a save took place. The same answer is left in
// SaveCancelled.
bool AskSaveChanges(FileCommandHost& host) {
    SetSaveCancelled(false);
    // A box of an open window that holds no number is shown first: the command waits for it.
    if (core::RefuseWrongNumberBoxes()) {
        SetSaveCancelled(true);
        return true;
    }
    if (!host.DataModified()) return false;
    const std::string text = core::StripFileExtension(host.CurrentDataPath()) +
                             " は変更されています、" + kCrLf + "保存しますか?";
    const auto answer = platform::ui().MessageBox(
        text, host.ProductName(), platform::BoxButtons::YesNoCancel, platform::BoxIcon::Warning);
    // Starts as cancelled, so an answer other than Yes or No stops the command. A Yes whose save
    // fails, or whose file dialog is dismissed, counts as cancelled too; otherwise the caller
    // would go on and discard the changes.
    bool cancelled = true;
    if (answer == platform::BoxAnswer::Yes) {
        cancelled = !SaveDataFile(host);
    } else if (answer == platform::BoxAnswer::No) {
        cancelled = false;
    }
    SetSaveCancelled(cancelled);
    return cancelled;
}

bool SaveDataFile(FileCommandHost& host) {
    // Cleared first, so that each early return below leaves the save recorded as not done.
    SetSaveSucceeded(false);
    // A box of an open window that holds no number is shown to the user, never saved around.
    if (core::RefuseWrongNumberBoxes()) return false;
    host.CloseGeneralItemsWindow();
    std::string path = host.CurrentDataPath();
    // Without a file there is no path to write to, so the user is asked for one. The call records
    // its own outcome.
    if (path == kUntitled) return SaveDataFileAs(host, false, kDataVersionText, 0);
    // An old-format file is saved in the current format beside it.
    if (core::UpperCase(core::FileNameExtension(path)) == ".DAT")
        path = core::StripFileExtension(path) + ".Jdt";
    return SetSaveSucceeded(host.SaveDataToPath(path, false, kDataVersionText, true, 0));
}

// Asks for a path and saves there, as data file or template. A grid count of 0 goes with the
// current format; the older formats pass the count from their list entry.
bool SaveDataFileAs(FileCommandHost& host, bool asTemplate, const std::string& versionText,
                    int32_t gridCount) {
    SetSaveSucceeded(false);
    if (core::RefuseWrongNumberBoxes()) return false;
    const std::string extension = asTemplate ? ".Jtl" : ".Jdt";
    FileDialogRequest request = SaveDialogRequest(
        asTemplate, asTemplate ? TemplateFolder(host.AppFolder()) : DataFolder(host));
    host.CloseGeneralItemsWindow();

    std::string proposed;
    const std::string current = host.CurrentDataPath();
    if (current != kUntitled) {
        proposed = ProposedSaveName(current, extension, versionText);
    } else {
        // A project without a file gets its name from the first project text. Fewer than three
        // characters are taken as no proposal, and the dialog opens with an empty name.
        proposed = host.ValidFileNamePrefix(core::Trim(host.FirstProjectText()));
        if (core::CharCount(proposed) < 3) proposed.clear();
    }
    // A template is proposed by bare name, so the dialog stays in the template folder and is not
    // led to the folder of the data file.
    request.fileName = asTemplate ? core::FileNamePart(proposed) : proposed;

    const auto chosen = host.ShowSaveDialog(request);
    if (!chosen || chosen->empty()) return false;
    // The name is checked after the dialog because the user can type any extension. The command
    // ends here and does not ask again.
    if (HasBackupExtension(*chosen)) {
        Warn(host, kBackupExtensionMessage);
        return false;
    }
    return SetSaveSucceeded(host.SaveDataToPath(*chosen, asTemplate, versionText, true, gridCount));
}

bool SaveInOlderFormat(FileCommandHost& host, bool asTemplate, const std::string& versionText,
                       int16_t gridCount) {
    SetSaveSucceeded(false);
    if (core::RefuseWrongNumberBoxes()) return false;
    // Data with diagonal walls is refused for versions below 8.00, before the user sees a loss
    // text or a dialog. "Version 7.70" stops here, while "Version 8.00" goes on.
    if (VersionBefore(versionText, "Version 8.00") && host.HasDiagonalWalls()) {
        platform::ui().MessageBox("斜め壁の在るデータには対応していません。", host.ProductName(),
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return false;
    }
    // This box only informs, as it has nothing but an OK button. The user can still back out in
    // the save dialog that follows.
    const std::string text =
        datafile::OlderFormatLossText(versionText, gridCount, host.MaxGrid(),
                                      host.SlabReinforcementChoice(), host.FoundationKind());
    platform::ui().MessageBox(text, host.ProductName(), platform::BoxButtons::Ok,
                              platform::BoxIcon::None);
    return SaveDataFileAs(host, asTemplate, versionText, gridCount);
}

bool ShowOpenDialog(FileCommandHost& host, bool asTemplate) {
    // The windows are unloaded before the save question: a box that holds no number is
    // shown before it would be lost with its window.
    if (core::RefuseWrongNumberBoxes()) return false;
    host.UnloadInputWindows();
    if (AskSaveChanges(host)) return false;
    const std::string folder = asTemplate ? TemplateFolder(host.AppFolder()) : DataFolder(host);
    const auto chosen = host.ShowOpenDialog(OpenDialogRequest(asTemplate, folder));
    if (!chosen || chosen->empty()) return false;
    if (HasBackupExtension(*chosen)) {
        Warn(host, kBackupExtensionMessage);
        return false;
    }
    // Begins after the last dialog, so the busy state covers only the opening and not the time the
    // user takes to choose.
    const core::BusyScope busy;
    host.OpenDataFile(*chosen, true);
    // True means that a file was chosen and handed to the host; it says nothing about whether the
    // file could be read.
    return true;
}

void NewProjectCommand(FileCommandHost& host) {
    // Checked before the windows are unloaded, as in ShowOpenDialog; the same check inside
    // AskSaveChanges would come too late for their boxes.
    if (core::RefuseWrongNumberBoxes()) return;
    host.UnloadInputWindows();
    if (AskSaveChanges(host)) return;
    const core::BusyScope busy;
    // An empty path asks the host for a new project instead of a file.
    host.OpenDataFile("", true);
}

void SaveCommand(FileCommandHost& host) {
    // An unchanged project is still saved when it has no file yet or was loaded from an older
    // version, so that its file moves to the current format. Otherwise there is nothing to write.
    if (host.CurrentDataPath() == kUntitled || host.DataModified() ||
        VersionBefore(host.LoadedVersionText(), kDataVersionText)) {
        SaveDataFile(host);
    }
}

void SaveAsCommand(FileCommandHost& host) {
    SaveDataFileAs(host, false, kDataVersionText, 0);
}

void SaveTemplateCommand(FileCommandHost& host) {
    SaveDataFileAs(host, true, kDataVersionText, 0);
}

void SaveOlderVersionCommand(FileCommandHost& host, int index) {
    const auto& formats = OlderFormats();
    // Index 8, for example, picks the second Version 7.00 entry with grid count 181. An index
    // outside the list does nothing.
    if (index < 0 || index >= static_cast<int>(formats.size())) return;
    const auto& f = formats[static_cast<size_t>(index)];
    SaveInOlderFormat(host, false, f.versionText, f.gridCount);
}

void RecentFileCommand(FileCommandHost& host, const std::array<std::string, 4>& recentFiles,
                       int index) {
    // The menu counts from 1 and the array from 0, so item 1 opens slot 0. An empty slot is passed
    // over.
    if (index < 1 || index > 4) return;
    const std::string& path = recentFiles[static_cast<size_t>(index - 1)];
    if (!path.empty()) host.OpenDataFileWithSaveCheck(path);
}

// The handlers keep a pointer to the host, so the host must live as long as they stay in the
// table.
void RegisterFileCommands(CommandTable& table, FileCommandHost& host) {
    FileCommandHost* h = &host;
    table.Register("NewItem", [h](int index) {
        // NewItem is an item array: index 1 starts from a template, any other index gives an empty
        // project.
        if (index == 1) {
            ShowOpenDialog(*h, true);
        } else {
            NewProjectCommand(*h);
        }
    });
    table.Register("LoadItem", [h](int) { ShowOpenDialog(*h, false); });
    table.Register("FileArrItem",
                   [h](int index) { RecentFileCommand(*h, h->RecentFiles(), index); });
    table.Register("SaveItem", [h](int) { SaveCommand(*h); });
    table.Register("SaveAsItem", [h](int) { SaveAsCommand(*h); });
    table.Register("saveTemplateItem", [h](int) { SaveTemplateCommand(*h); });
    table.Register("SaveOldVerItem", [h](int index) { SaveOlderVersionCommand(*h, index); });
    table.Register("jdtupitem", [h](int) { RewriteWorkFolderCommand(*h); });
}

// Lists the files directly in the folder, not those in subfolders, and accepts the extension in
// any case. A folder that can't be opened gives an empty list.
std::vector<std::string> DataFilesInFolder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    const std::string base = WithTrailingSlash(folder);
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        const std::string name = it->path().filename().string();
        if (core::UpperCase(core::FileNameExtension(name)) == ".JDT") files.push_back(base + name);
    }
    // The order of a directory listing is not specified. Sorting makes it the same from run to
    // run, which matters when the bound in RewriteDataFiles cuts the list.
    std::sort(files.begin(), files.end());
    return files;
}

// Loads and saves each file in turn through the one project in memory, so what was there before is
// lost; the caller must have offered to save it. Each file ends in exactly one of the four counts.
// Only RunError is caught, so one bad file does not stop the rest.
RewriteResult RewriteDataFiles(FileCommandHost& host, const std::vector<std::string>& files) {
    RewriteResult r;
    const core::BusyScope busy;
    const size_t count = std::min(files.size(), kRewriteListBound);
    // With three files more than the bound, skipped is 3 and those last three in the list are left
    // untouched.
    r.skipped = static_cast<int>(files.size() - count);
    for (size_t i = 0; i < count; ++i) {
        const std::string& path = files[i];
        bool read = false;
        try {
            // Without the reset, values of the file before could remain where this one sets none,
            // and would be saved into it.
            host.ResetToDefaults();
            read = host.ReadDataFile(path);
        } catch (const core::RunError&) {
            read = false;
        }
        // A file that was not read must not be saved: memory then holds defaults or half a
        // project, which would replace the user's data.
        if (!read) {
            ++r.unreadable;
            continue;
        }
        // The file stays in place until the new one is complete: the save writes a
        // temporary file, keeps the old one as backup and then renames.
        bool saved = false;
        try {
            saved = host.SaveDataToPath(path, false, kDataVersionText, true, 0);
        } catch (const core::RunError&) {
            saved = false;
        }
        if (saved) {
            ++r.rewritten;
        } else {
            ++r.failed;
        }
    }
    return r;
}

// A refusal or a cancelled save question returns a result with no files processed.
RewriteResult RewriteWorkFolderCommand(FileCommandHost& host) {
    // The loop replaces the project in memory, so a changed project is offered for saving
    // first, and afterwards a fresh untitled project stands in memory, not the last file
    // read under some other name.
    if (core::RefuseWrongNumberBoxes()) return {};
    host.UnloadInputWindows();
    if (AskSaveChanges(host)) return {};
    const RewriteResult r = RewriteDataFiles(host, DataFilesInFolder(host.WorkFolder()));
    host.OpenDataFile("", false);
    // The box appears only when files could not be saved or were left out, and each of the two
    // gets its own line if its count is above 0.
    if (r.failed > 0 || r.skipped > 0) {
        std::string text =
            "データファイルの更新: " + std::to_string(r.rewritten) + " 件を保存しました。";
        if (r.failed > 0) {
            text += std::string(kCrLf) + std::to_string(r.failed) +
                    " 件は保存できませんでした（元のファイルはそのまま残っています）。";
        }
        if (r.skipped > 0) {
            text += std::string(kCrLf) + std::to_string(r.skipped) + " 件は件数の上限 " +
                    std::to_string(kRewriteListBound) + " を超えたため処理していません。";
        }
        Warn(host, text);
    }
    return r;
}

}  // namespace app
