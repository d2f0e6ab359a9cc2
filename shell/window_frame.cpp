#include "shell/window_frame.h"

#include <filesystem>
#include <system_error>

#include "datafile/number_form.h"
#include "datafile/open_save.h"
#include "platform/files.h"
#include "platform/private_folder.h"
#include "platform/replacing_write.h"
#include "platform/run_end.h"

namespace fs = std::filesystem;

namespace app {

FollowAction WorkWindowsFollow(int16_t newState, int16_t lastState) {
    if (newState == lastState) return FollowAction::None;
    if (newState == kStateMinimised) return FollowAction::MinimiseOpen;
    if (newState == kStateNormal && lastState == kStateMinimised) {
        return FollowAction::RestoreMinimised;
    }
    return FollowAction::None;
}

Placement PlacementAtClose(const Placement& saved, int16_t state, const WindowRect& now) {
    Placement p = saved;
    p.state = state;
    if (state == kStateNormal) p.rect = now;
    return p;
}

std::string MakeWindowWorkFolder(const std::string& prefix, const std::string& temporaryFolder,
                                 std::string& why) {
    const std::string folder = platform::MakePrivateFolder(prefix, why, temporaryFolder);
    return folder.empty() ? folder : WithTrailingSlash(folder);
}

bool RemoveOwnWorkFolder(const std::string& ownWorkFolder) {
    if (ownWorkFolder.empty()) return true;
    return platform::RemoveFolderTree(ownWorkFolder.c_str());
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
    if (std::string found = LongPathName(path); !found.empty()) return found;
    return NamedPath(path);
}

}  // namespace app
