/*
 * Starts a separate program on the work folder and waits for the answer file it leaves there.
 * RunTmlrunOpen polls for that file while events are still processed, then acts on its first line:
 * 1 opens the data file named on the second line, 0 rereads a section of the current one. The
 * process and the waiting flag are shared state that outlasts the call. The main menus come back
 * when the wait ends, but after a successful start the detail command stays off until
 * WatchDetailProgram sees the program gone.
 */
#include "app/detail_handoff.h"

#include <filesystem>

#include "shell/menus.h"
#include "shell/shell_state.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/run_error.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "datafile/file_channel.h"
#include "datafile/outside_sections.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace app {

namespace {

constexpr int32_t kPollMs = 20;
constexpr int kAnswerReadTries = 10;
constexpr int32_t kAnswerRetryMs = 100;

bool FileExists(const std::string& path) {
    std::error_code ec;
    // The error code keeps a failing lookup from throwing; it counts as no file.
    return std::filesystem::is_regular_file(platform::ResolvePath(path), ec);
}

void DeleteQuietly(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(platform::ResolvePath(path), ec);
}

std::string AnswerPath() {
    return core::app().WorkFolder + kDetailAnswerFile;
}

// The folder without its trailing separators: "/home/a/work/" becomes "/home/a/work", while a lone
// "/" stays as it is.
std::string WorkFolderArgument() {
    std::string folder = core::app().WorkFolder;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

void ShowHandOffBox(const std::string& text) {
    platform::ui().MessageBox(text, core::app().ProductName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

void SetDetailCommand(DetailHandOffWindow& window, bool enabled) {
    SetDetailCommandEnabled(shell().menus, enabled);
    window.ApplyMenus();
}

void SetMainMenus(DetailHandOffWindow& window, bool enabled) {
    EnableMainMenus(shell().menus, enabled);
    window.ApplyMenus();
}

// The answer's lines; nothing when the file cannot be read after the tries.
std::optional<std::vector<std::string>> ReadAnswerFile() {
    const std::string path = AnswerPath();
    // A file that cannot be read yet is tried ten times with nine pauses of 100 ms between, so
    // giving up takes about 0.9 s. An empty file is not a failure: it returns an empty list.
    for (int attempt = 1; attempt <= kAnswerReadTries; ++attempt) {
        try {
            auto file = datafile::FileChannel::ForReading(platform::ResolvePath(path).string());
            std::vector<std::string> lines;
            while (lines.size() < 2 && !file->AtEnd()) lines.push_back(file->ReadLine());
            return lines;
        } catch (const core::RunError&) {
            if (attempt < kAnswerReadTries) platform::SleepMilliseconds(kAnswerRetryMs);
        }
    }
    return std::nullopt;
}

void ActOnAnswer(FileCommandHost& host) {
    platform::SleepMilliseconds(10);
    const std::optional<std::vector<std::string>> lines = ReadAnswerFile();
    if (!lines) {
        ShowHandOffBox("\"" + AnswerPath() + "\" が開けませんでした。");
        return;
    }
    const std::string line1 = lines->empty() ? std::string() : (*lines)[0];
    const DetailAnswer answer =
        ParseDetailAnswer(line1, lines->size() > 1 ? (*lines)[1] : std::string());
    if (answer.action == 1) {
        if (lines->size() < 2 || answer.path.empty()) {
            ShowHandOffBox("\"" + AnswerPath() + "\" に開くファイルがありません。");
            return;
        }
        const core::BusyScope busy;
        host.OpenDataFile(answer.path, true);
    } else if (answer.action == 0) {
        // Without a data file on disk there is no section to reread, and the answer is dropped
        // without a box.
        if (FileExists(host.CurrentDataPath())) datafile::RereadTmlrunSection();
    }
}

}  // namespace

DetailHandOff& detailHandOff() {
    static DetailHandOff state;
    return state;
}

void ResetDetailHandOff() {
    detailHandOff() = DetailHandOff{};
}

// Only the first character of the first line decides. An empty line or another character leaves
// the action at its default, and the path is filled for action 1 alone.
DetailAnswer ParseDetailAnswer(const std::string& line1, const std::string& line2) {
    DetailAnswer answer;
    if (line1.empty()) return answer;
    if (line1[0] == '0') {
        answer.action = 0;
    } else if (line1[0] == '1') {
        answer.action = 1;
        // For example C:\\work\a.jdt becomes C:\work\a.jdt: the character at index 3 is the second
        // backslash.
        std::string path = line2;
        // A drive followed by a doubled backslash keeps one.
        if (path.size() >= 4 && path[1] == ':' && path[2] == '\\' && path[3] == '\\')
            path.erase(3, 1);
        answer.path = core::Trim(path);
    }
    return answer;
}

void RunTmlrunOpen(FileCommandHost& host, DetailHandOffWindow& window) {
    if (core::RefuseWrongNumberBoxes()) return;
    host.UnloadInputWindows();
    if (AskSaveChanges(host)) return;
    SetMainMenus(window, false);
    // An answer left from an earlier run would end the wait below at its first check and be taken
    // for this one.
    DeleteQuietly(AnswerPath());
    window.MinimiseAndDisable();
    SetDetailCommand(window, false);

    auto& s = shell();
    DetailHandOff& d = detailHandOff();
    d.DetailProcess = platform::Process();
    const std::string program = core::app().AppFolder + kDetailProgramName;
    if (!d.DetailProcess.Start(program, {"-z", WorkFolderArgument()}, core::app().AppFolder)) {
        // Nothing to wait for: the window comes back and the command stays usable.
        const std::string why = d.DetailProcess.Error();
        d.DetailProcess = platform::Process();
        window.RestoreAndEnable();
        SetMainMenus(window, true);
        SetDetailCommand(window, true);
        ShowHandOffBox("\"" + program + "\" を起動できませんでした。" +
                       (why.empty() ? std::string() : "\r\n" + why));
        return;
    }
    // -1 marks the wait as open. Code run by ProcessEvents can set it to 0 to end the wait early.
    s.DetailOpenWaiting = -1;
    bool answered = true;
    for (;;) {
        platform::ui().ProcessEvents();
        platform::SleepMilliseconds(kPollMs);
        if (FileExists(AnswerPath()) || s.DetailOpenWaiting == 0) break;
        if (d.DetailProcess.Running()) continue;
        // Looked for once more because the program may have written its answer and ended between
        // the first check and Running(). Only an ended program without a file counts as
        // unanswered.
        if (!FileExists(AnswerPath())) answered = false;
        break;
    }
    window.RestoreAndEnable();

    // When the wait was ended from outside, the flag is already 0 and the answer file is neither
    // read nor deleted.
    if (s.DetailOpenWaiting == -1) {
        s.DetailOpenWaiting = 0;
        try {
            if (answered) ActOnAnswer(host);
        } catch (...) {
            // Opening the data file may throw; the answer, the menus and the watch are put in the
            // same state as on the normal way out before the error goes on.
            DeleteQuietly(AnswerPath());
            SetMainMenus(window, true);
            window.SetWatchActive(true);
            throw;
        }
        DeleteQuietly(AnswerPath());
    }
    SetMainMenus(window, true);
    // The program may still be running after its answer, so the watch takes over from here.
    window.SetWatchActive(true);
}

// Does nothing while the program runs. Once it has ended, the process is dropped, the command
// enabled and the watch switched off; a watch without a started process reports error 1501 and
// ends the same way.
void WatchDetailProgram(DetailHandOffWindow& window) {
    DetailHandOff& d = detailHandOff();
    if (d.DetailProcess.Id() == 0) {
        core::ShowFatalError(1501);
        SetDetailCommand(window, true);
        window.SetWatchActive(false);
        return;
    }
    if (d.DetailProcess.Running()) return;
    d.DetailProcess = platform::Process();
    SetDetailCommand(window, true);
    window.SetWatchActive(false);
}

}  // namespace app
