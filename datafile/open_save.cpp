#include "datafile/open_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>
#include <algorithm>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/levels.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/run_error.h"
#include "core/sorting.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/number_form.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "platform/link_rule.h"
#include "platform/files.h"
#include "platform/replacing_write.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace datafile {

namespace {

constexpr const char* kNotSaved = "データは保管されていません";

platform::BoxAnswer Box(const std::string& text, platform::BoxButtons buttons,
                        platform::BoxIcon icon) {
    return platform::ui().MessageBox(text, BoxTitle(), buttons, icon);
}

void Warn(const std::string& text) {
    Box(text, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

void Call(const std::function<void()>& f) {
    if (f) f();
}

// Creates (replacing) a small text file of the working folder; false when it cannot be created.
bool WriteSmallFile(const std::string& path, const std::string& utf8) {
    std::string error;
    return WriteFileReplacing(platform::ResolvePath(path).string(), core::Utf8ToCp932(utf8), error);
}

void EndWithCannotWrite(const std::string& path) {
    core::ShowCannotWrite(path);
    Warn(BoxTitle() + "を終了します。");
    Call(dataFileHooks().endProgram);
}

// Repeats a step while the user answers Retry; false when the user cancels. The step returns
// why it failed, the empty text when it succeeded.
template <class Step>
bool WithRetry(const std::string& shownPath, Step step) {
    for (;;) {
        const std::string why = step();
        if (why.empty()) return true;
        const auto answer = Box(NamedReason(why, shownPath), platform::BoxButtons::RetryCancel,
                                platform::BoxIcon::Warning);
        if (answer != platform::BoxAnswer::Retry) return false;
    }
}

}  // namespace

bool WriteFileReplacing(const std::string& nativePath, const std::string& bytes,
                        std::string& error) {
    return platform::WriteFileReplacing(nativePath, bytes, error);
}

std::string NamedReason(const std::string& reason, const std::string& path) {
    return reason + " \"" + path + "\" ";
}

std::string TooLargeToSaveText() {
    return "データが大きすぎます（" + std::to_string(platform::kMaxOutsideFileBytes >> 20) +
           " MB を超えています）。保存すると開けなくなるため、保存しません。";
}

std::string BackupPath(const std::string& path) {
    return core::FolderPart(path) + core::StripExtension(core::FileNamePart(path)) + ".BAK";
}

std::string SubBackupPath(const std::string& path) {
    return path + ".BAK";
}

void OpenDataFile(const std::string& path, bool showWindows) {
    // A refused file (one that cannot be read at all, or whose header or body the reader
    // refuses) was refused with its box, and the open project stays as it was.
    if (ResetAndReadDataFile(path) != 0) return;
    if (!path.empty() && state().TemplateLoaded == 0) RememberLastFolder(path);
    core::UpdateMainTitle();
    const auto& flags = core::app().AutoOpenFlags;
    if (showWindows && (flags[1] != 0 || flags[2] != 0))
        if (auto& open = dataFileHooks().openInputWindows) open(flags[1] != 0, flags[2] != 0);
}

void SaveDataToPath(std::string& path, int16_t kind, const std::string& versionText,
                    bool copyToBackups, int16_t gridLimit) {
    auto& pf = projectFile();
    auto& st = state();
    pf.SaveSucceeded = 0;
    const bool data = kind != kTemplateKind;

    // The point is looked for in the file name only: a folder such as "my.projects" holds
    // files without an extension too.
    if (core::FileNamePart(path).find('.') == std::string::npos) path += data ? ".Jdt" : ".Jtl";
    const core::BusyScope busy;

    auto finish = [&] {
        if (data) RememberLastFolder(path);
    };

    // The whole file in memory first: an error inside a section writer leaves every file as
    // it was.
    std::string bytes;
    const std::string previousDataPath = core::app().CurrentDataPath;
    auto setDataPath = [&](const std::string& p) { core::app().CurrentDataPath = p; };
    // A file of an older format cannot hold the whole project: the project in memory stays
    // whole, under its own name and unsaved, until it is saved in the current format. The
    // members a smaller grid cannot hold leave the written file only.
    const bool olderFormat = data && versionText != kCurrentVersion;
    std::optional<core::Plan> wholePlan;
    if (gridLimit != 0) wholePlan = core::plan();
    auto restorePlan = [&] {
        if (wholePlan) core::plan() = std::move(*wholePlan);
        wholePlan.reset();
    };
    try {
        core::UpdateUsedStoreys(true);
        core::SortAllMemberTables();
        if (data) setDataPath(path);
        bytes = core::Utf8ToCp932(DataFileText(kind, versionText, gridLimit));
        restorePlan();
    } catch (const std::exception& e) {
        restorePlan();
        setDataPath(previousDataPath);
        Warn(e.what());
        Warn(kNotSaved);
        finish();
        return;
    }

    const fs::path target = platform::ResolvePath(path);
    const fs::path backup = platform::ResolvePath(BackupPath(path));
    // A save refused before anything was written: one box naming the file and the reason.
    auto refused = [&](const std::string& reason) {
        setDataPath(previousDataPath);
        Warn(NamedReason(reason, path));
    };
    // A save that fails later ends the usual way; it too leaves every file as it was.
    auto notSaved = [&](const std::string& reason) {
        setDataPath(previousDataPath);
        Warn(NamedReason(reason, path));
        Warn(kNotSaved);
        finish();
    };

    // Only a regular file is replaced: a folder, FIFO or device of that name stays, unmoved.
    if (const std::string refusal = platform::ReplaceRefusal(target.string()); !refusal.empty())
        return refused(refusal);
    // A file the reader would refuse is not written: the project could not be opened again.
    if (bytes.size() > platform::kMaxOutsideFileBytes) return refused(TooLargeToSaveText());

    // The new file, complete, under a temporary name in the target's folder.
    platform::ReplacingFile file(target.string());
    std::string error;
    if (!file.Create(error)) return refused(error);
    if (!file.Write(bytes.data(), bytes.size(), error)) return notSaved(error);

    // The previous file stays under its name; its copy is the backup. Both are reached
    // through the folder the new file is made in, as it was opened: a folder swapped meanwhile
    // has the copy refused with that reason, never another folder's file copied or replaced.
    // A copy that fails leaves the previous backup as it was.
    if (file.ReplacesFile()) {
        const bool kept = WithRetry(BackupPath(path), [&] {
            std::string why;
            file.CopyReplacedTo(backup.string(), why);
            return why;
        });
        if (!kept) {
            file.Discard();
            setDataPath(previousDataPath);
            finish();
            return;
        }
    }
    // The new file takes the old one's place in one step: the name holds the old file or the
    // new one, never neither.
    if (!file.Commit(error)) return notSaved(error);
    pf.SaveSucceeded = -1;

    if (olderFormat) {
        // The copy holds less than the project, which is still to be saved whole.
        setDataPath(previousDataPath);
        core::app().DataModified = -1;
    } else if (data) {
        core::UpdateMainTitle();
        core::app().DataModified = 0;
        st.LoadedVersionText = kCurrentVersion;
    }
    if (copyToBackups) CopyToBackupFolders(path);
    finish();
}

void CopyToBackupFolders(const std::string& path) {
    auto& pf = projectFile();
    const std::size_t n = std::min(pf.BackupFolders.size(), pf.BackupFolderOk.size());
    std::vector<bool> written(n, false);
    char stamp[64] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d  %H:%M:%S", &local);
    // Joined with the folder's own separator: a "\\" after a Linux folder would be read as a
    // character of the name, and the probe made beside the folder instead of in it.
    auto testFile = [](const std::string& folder) {
        std::string f = folder;
        if (!f.empty() && f.back() != '\\' && f.back() != '/')
            f += f.find('/') != std::string::npos ? "/" : "\\";
        return f + "$dummy$.tmp";
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!pf.BackupFolderOk[i]) continue;
        std::string error;
        written[i] =
            WriteFileReplacing(platform::ResolvePath(testFile(pf.BackupFolders[i])).string(),
                               std::string(stamp) + kCrLf, error);
    }
    // The probes are removed through their folders reached part by part, as the link rule
    // allows: a folder swapped for a link meanwhile never has another folder's file removed.
    std::error_code ec;
    int removeError = 0;
    platform::RemovePathEntry(
        platform::ResolvePath(core::FolderPart(path) + "$dummy$.tmp").string(), removeError);
    for (std::size_t i = 0; i < n; ++i) {
        if (!pf.BackupFolderOk[i] || !written[i]) continue;
        const fs::path probe = platform::ResolvePath(testFile(pf.BackupFolders[i]));
        if (!fs::exists(probe, ec)) continue;
        // A copy that fails keeps the folder's previous copy whole; the user is told which.
        std::string why;
        if (core::ShellFileOperation(0, path, pf.BackupFolders[i], 0, &why) != 0)
            Warn("バックアップフォルダにコピーできません。\r\n" + why);
        platform::RemovePathEntry(probe.string(), removeError);
    }
}

void RememberLastFolder(const std::string& path) {
    // Without a working folder there is nowhere it belongs: the current folder is not it.
    const std::string& workFolder = core::app().WorkFolder;
    if (workFolder.empty()) return;
    const std::string file = workFolder + "LASTDIR.TDF";
    if (!WriteSmallFile(file, core::FolderPart(path) + kCrLf + kCrLf)) EndWithCannotWrite(file);
}

}  // namespace datafile
