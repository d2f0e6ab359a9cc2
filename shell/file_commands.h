#pragma once
// File commands of the main window and the question whether to save a changed project.
// Reading and writing the data file, the windows and the dialogs belong to others; they are
// reached through `FileCommandHost`, so the decisions here run and are tested without them.
// Boxes go through platform::ui().
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// An older data format the insiders' menu can save in.
struct OlderFormat {
    const char* caption;
    const char* versionText;
    int16_t gridCount;  // grid-line slots of the format; its last usable line is one less
};
const std::array<OlderFormat, 13>& OlderFormats();

// Title of an untitled project, also its `CurrentDataPath`.
extern const char* const kUntitled;

// Set-up of one file dialog.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::string initialFolder;
    std::string fileName;
    int32_t flags = 0;
    int filterIndex = 1;
};

extern const char* const kDataFilter;
extern const char* const kTemplateFilter;

class FileCommandHost {
  public:
    virtual ~FileCommandHost() = default;
    // Project state.
    virtual std::string CurrentDataPath() = 0;
    virtual bool DataModified() = 0;
    virtual std::string LoadedVersionText() = 0;
    virtual std::string FirstProjectText() = 0;  // ProjectTexts(0)
    virtual bool HasDiagonalWalls() = 0;
    virtual int16_t SlabReinforcementChoice() = 0;  // 3 = D16
    virtual int16_t FoundationKind() = 0;           // 1 = strip footing
    virtual int32_t MaxGrid() = 0;
    virtual std::string ProductName() = 0;
    virtual std::string AppFolder() = 0;   // ends in "/"
    virtual std::string WorkFolder() = 0;  // ends in "/"
    // Windows.
    virtual void CloseGeneralItemsWindow() = 0;  // stores what was typed; nothing when closed
    virtual void UnloadInputWindows() = 0;
    // Dialogs: the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ShowSaveDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> ShowOpenDialog(const FileDialogRequest& request) = 0;
    // Data file services. The save writes through a temporary file and keeps the previous
    // file as its backup when asked; it returns true only when the file was written.
    virtual bool SaveDataToPath(const std::string& path, bool asTemplate,
                                const std::string& versionText, bool backupCopies,
                                int32_t gridCount) = 0;
    virtual void OpenDataFile(const std::string& path, bool openWindows) = 0;
    virtual void OpenDataFileWithSaveCheck(const std::string& path) = 0;
    virtual void ResetToDefaults() = 0;
    virtual bool ReadDataFile(const std::string& path) = 0;  // true when read
    // The longest usable file-name base at the start of a text.
    virtual std::string ValidFileNamePrefix(const std::string& text) = 0;
    // The four recent files, most recent first.
    virtual std::array<std::string, 4> RecentFiles() = 0;
};

// The question before an operation drops the project. True when the caller must abandon
// its operation (Cancel, or Yes and the save did not happen). The outcome of the question and
// of every save is kept in datafile::projectFile() (SaveCancelled, SaveSucceeded).
bool AskSaveChanges(FileCommandHost& host);
// Save under the current name (asks for one when untitled). True when written.
bool SaveDataFile(FileCommandHost& host);
// Save with a dialog. True when written.
bool SaveDataFileAs(FileCommandHost& host, bool asTemplate, const std::string& versionText,
                    int32_t gridCount);
// Loss warning, then save with a dialog. True when written.
bool SaveInOlderFormat(FileCommandHost& host, bool asTemplate, const std::string& versionText,
                       int16_t gridCount);
// Open a data file or a template. True when a file was opened.
bool ShowOpenDialog(FileCommandHost& host, bool asTemplate);

// Menu commands.
void NewProjectCommand(FileCommandHost& host);    // NewItem(0)
void SaveCommand(FileCommandHost& host);          // SaveItem: only when there is a reason
void SaveAsCommand(FileCommandHost& host);        // SaveAsItem
void SaveTemplateCommand(FileCommandHost& host);  // saveTemplateItem
void SaveOlderVersionCommand(FileCommandHost& host, int index);  // SaveOldVerItem(index)
void RecentFileCommand(FileCommandHost& host, const std::array<std::string, 4>& recentFiles,
                       int index);  // FileArrItem(1..4)

class CommandTable;
// Registers the file commands of the menus (new, new from template, open, recent files, save,
// save as, save as template, older formats, folder rewrite) on `host`, which must outlive
// the table's use.
void RegisterFileCommands(CommandTable& table, FileCommandHost& host);

// Rewrite of every data file of the working folder in the current version.
struct RewriteResult {
    int rewritten = 0;
    int unreadable = 0;  // left as they were
    int failed = 0;      // the save did not write; the previous file is still there
    int skipped = 0;     // beyond the list bound
};
constexpr size_t kRewriteListBound = 1001;
// The "*.Jdt" files of a folder (any letter case of the extension), full paths, sorted.
std::vector<std::string> DataFilesInFolder(const std::string& folder);
RewriteResult RewriteDataFiles(FileCommandHost& host, const std::vector<std::string>& files);
// The test-menu command: the working folder's files, then a summary box.
RewriteResult RewriteWorkFolderCommand(FileCommandHost& host);

// Texts and names.
// True when `a` sorts before `b` (plain byte comparison of version texts).
bool VersionBefore(const std::string& a, const std::string& b);
// The name proposed by the save dialog for a named project.
std::string ProposedSaveName(const std::string& currentDataPath, const std::string& extension,
                             const std::string& versionText);
// The template folder: "テンプレート" in the program folder when it exists, else the program
// folder.
std::string TemplateFolder(const std::string& appFolder);
// The initial folder of the open dialog for data: first line of "LASTDIR.TDF", else the
// working folder.
std::string LastDataFolder(const std::string& workFolder);
// The dialog set-ups.
FileDialogRequest OpenDialogRequest(bool asTemplate, const std::string& initialFolder);
FileDialogRequest SaveDialogRequest(bool asTemplate, const std::string& initialFolder);
// Message for the refused ".BAK" extension; true when `path` has it.
bool HasBackupExtension(const std::string& path);
extern const char* const kBackupExtensionMessage;

}  // namespace app
