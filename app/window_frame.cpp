/*
 * Holds the decisions behind the main window's frame and its working folder, as functions that
 * keep no state of their own. Two turn window states into an action or a placement and touch no
 * window. The others work on files: the print and message files and the figure files of the
 * working folder are deleted here or listed for a later tidy, and the end code is written as a
 * small file. The path helpers turn a folder or a dropped text into the name that callers go on
 * with.
 */
#include "app/window_frame.h"

#include <filesystem>
#include <system_error>

#include "core/text.h"
#include "datafile/number_form.h"
#include "datafile/open_save.h"
#include "platform/files.h"
#include "platform/replacing_write.h"
#include "platform/run_end.h"

namespace fs = std::filesystem;

namespace app {

// An unchanged state is ruled out first, so a repeated event does nothing. Going from minimised
// straight to maximised also gives None: only a return to normal restores.
FollowAction WorkWindowsFollow(int16_t newState, int16_t lastState) {
    if (newState == lastState) return FollowAction::None;
    if (newState == kStateMinimised) return FollowAction::MinimiseOpen;
    if (newState == kStateNormal && lastState == kStateMinimised) {
        return FollowAction::RestoreMinimised;
    }
    return FollowAction::None;
}

// Only a normal window replaces the saved rectangle; closing at 0,0 maximised still keeps a saved
// 100,200 corner, with the new state.
Placement PlacementAtClose(const Placement& saved, int16_t state, const WindowRect& now) {
    Placement p = saved;
    p.state = state;
    if (state == kStateNormal) p.rect = now;
    return p;
}

namespace {

bool IsFigureWorkFile(const std::string& name) {
    const std::string upper = core::UpperCase(name);
    // "HR" and ".WMF" make six characters, so the length test keeps the two matches from
    // overlapping and the subtraction from wrapping. It must stay first.
    return upper.size() >= 6 && upper.compare(0, 2, "HR") == 0 &&
           upper.compare(upper.size() - 4, 4, ".WMF") == 0;
}

// False also when nothing was there, so callers count only files really removed.
bool RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

}  // namespace

int DeleteWorkFiles(const std::string& workFolder, const WorkFilePaths& files) {
    int deleted = 0;
    std::error_code ec;
    for (fs::directory_iterator it(WithTrailingSlash(workFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        // A separate error code: a failed check on one entry skips that entry without ending the
        // loop, which stops on ec.
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        if (IsFigureWorkFile(it->path().filename().string()) && RemoveQuietly(it->path())) {
            ++deleted;
        }
    }
    for (const std::string* path :
         {&files.reportFilePath, &files.reportFilePathT, &files.beamResultFilePath,
          &files.messageFilePath, &files.largeRatioFilePath}) {
        if (!path->empty() && RemoveQuietly(*path)) ++deleted;
    }
    return deleted;
}

// Deletes nothing itself; it names the same files as DeleteWorkFiles, so a path added to one list
// belongs in the other too.
platform::RunTidy RunLeftovers(const std::string& workFolder) {
    platform::RunTidy tidy;
    const WorkFilePaths work = MakeWorkFilePaths(workFolder);
    for (const std::string* path :
         {&work.reportFilePath, &work.reportFilePathT, &work.beamResultFilePath,
          &work.messageFilePath, &work.largeRatioFilePath})
        if (!path->empty()) tidy.files.push_back(*path);
    tidy.matching.push_back({WithTrailingSlash(workFolder), "HR", ".WMF"});
    return tidy;
}

std::string AutoCalEndPath(const std::string& workFolder) {
    return platform::ResolvePath(WithTrailingSlash(workFolder) + "AutoCal.end").string();
}

bool WriteAutoCalEnd(const std::string& workFolder, int16_t code) {
    // One line: the code in the data file's number form, so " 0 " or " 1 ".
    std::string error;
    return datafile::WriteFileReplacing(AutoCalEndPath(workFolder),
                                        datafile::PrintFormInteger(code) + "\r\n", error);
}

std::string AutoCalEndFailureText(const std::string& path, const std::string& title) {
    return "ファイルに書き込めません。（" + path + "）\r\n" + title + "を終了します。";
}

std::string DroppedFilePath(const std::string& text) {
    // Something named by the text as it stands is that, quotes and all; only a text that
    // names nothing is read as a quoted command line. What names no file stays a name: the
    // open says it cannot find or read it, and the open project stays.
    if (std::string exact = LongPathName(text); !exact.empty()) return exact;
    std::string path;
    for (char c : text) {
        if (c != '"') path += c;
    }
    // The text /R+ "/w/a.Jdt" has become /R+ /w/a.Jdt by now; if that names nothing either, it is
    // still returned as a name.
    if (std::string found = LongPathName(path); !found.empty()) return found;
    return NamedPath(path);
}

}  // namespace app
