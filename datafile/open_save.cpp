#include "datafile/open_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>
#include <algorithm>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/levels.h"
#include "core/paths.h"
#include "core/report_text.h"
#include "core/run_error.h"
#include "core/sorting.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/number_form.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "platform/files.h"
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

std::string ErrorText(int err) {
    return std::strerror(err);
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

// Mode of a new file: that of the file it replaces, else what the process creates files with.
mode_t NewFileMode(const std::string& nativePath) {
    struct stat st {};
    if (::stat(nativePath.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes `bytes` completely to a new temporary file next to `target`; its name in `temp`.
// 0 on success, else the error number (nothing is left behind); `created` tells whether the
// file could be made at all.
int WriteTempFile(const fs::path& target, const std::string& bytes, std::string& temp,
                  bool& created) {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const mode_t mode = NewFileMode(target.string());
    created = false;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return errno != 0 ? errno : EIO;
    created = true;
    temp.assign(name.data());
    int err = 0;
    std::size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) err = errno;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (err == 0 && ::fchmod(fd, mode) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        temp.clear();
    }
    return err;
}

// Repeats a step while the user answers Retry; false when the user cancels.
template <class Step>
bool WithRetry(const std::string& shownPath, Step step) {
    for (;;) {
        std::error_code ec;
        step(ec);
        if (!ec) return true;
        const auto answer = Box(ec.message() + " \"" + shownPath + "\" ",
                                platform::BoxButtons::RetryCancel, platform::BoxIcon::Warning);
        if (answer != platform::BoxAnswer::Retry) return false;
    }
}

}  // namespace

bool WriteFileReplacing(const std::string& nativePath, const std::string& bytes,
                        std::string& error) {
    std::string temp;
    bool created = false;
    const int err = WriteTempFile(fs::path(nativePath), bytes, temp, created);
    if (err != 0) {
        error = ErrorText(err);
        return false;
    }
    if (::rename(temp.c_str(), nativePath.c_str()) != 0) {
        error = ErrorText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string BackupPath(const std::string& path) {
    return core::FolderPart(path) + core::StripExtension(core::FileNamePart(path)) + ".BAK";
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
    try {
        core::UpdateUsedStoreys(true);
        core::SortAllMemberTables();
        if (data) setDataPath(path);
        bytes = core::Utf8ToCp932(DataFileText(kind, versionText, gridLimit));
    } catch (const std::exception& e) {
        setDataPath(previousDataPath);
        Warn(e.what());
        Warn(kNotSaved);
        finish();
        return;
    }

    const fs::path target = platform::ResolvePath(path);
    const fs::path backup = platform::ResolvePath(BackupPath(path));

    // The new file, complete, under a temporary name in the target's folder.
    std::string temp;
    bool created = false;
    const int err = WriteTempFile(target, bytes, temp, created);
    if (err != 0) {
        setDataPath(previousDataPath);
        Warn(ErrorText(err));
        // A file that cannot even be made ends the save here; one that failed while being
        // written ends it the usual way.
        if (!created) return;
        Warn(kNotSaved);
        finish();
        return;
    }

    // Keep the previous file as the backup, then put the new one in its place.
    std::error_code probe;
    const bool hadFile = fs::exists(target, probe);
    if (hadFile) {
        const bool kept = WithRetry(path, [&](std::error_code& ec) {
            if (fs::exists(backup, ec) && !ec) fs::remove(backup, ec);
            if (!ec) fs::rename(target, backup, ec);
        });
        if (!kept) {
            ::unlink(temp.c_str());
            setDataPath(previousDataPath);
            finish();
            return;
        }
    }
    const bool placed = WithRetry(path, [&](std::error_code& ec) { fs::rename(temp, target, ec); });
    if (!placed) {
        ::unlink(temp.c_str());
        if (hadFile) {
            std::error_code ec;
            fs::rename(backup, target, ec);
        }
        setDataPath(previousDataPath);
        Warn(kNotSaved);
        finish();
        return;
    }
    pf.SaveSucceeded = -1;

    if (data) {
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
    auto testFile = [](const std::string& folder) {
        std::string f = folder;
        if (!f.empty() && f.back() != '\\' && f.back() != '/') f += "\\";
        return f + "$dummy$.tmp";
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (!pf.BackupFolderOk[i]) continue;
        std::string error;
        written[i] =
            WriteFileReplacing(platform::ResolvePath(testFile(pf.BackupFolders[i])).string(),
                               std::string(stamp) + kCrLf, error);
    }
    std::error_code ec;
    fs::remove(platform::ResolvePath(core::FolderPart(path) + "$dummy$.tmp"), ec);
    for (std::size_t i = 0; i < n; ++i) {
        if (!pf.BackupFolderOk[i] || !written[i]) continue;
        const fs::path probe = platform::ResolvePath(testFile(pf.BackupFolders[i]));
        if (!fs::exists(probe, ec)) continue;
        core::ShellFileOperation(0, path, pf.BackupFolders[i], 0);
        fs::remove(probe, ec);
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
