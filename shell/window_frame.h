#pragma once
// Rules of the main window that need no window: how the work windows follow it when it is
// minimised and restored, what its placement record keeps at shutdown, the work files
// deleted at the end, the end signal of a command-line run and the hand-over of a dropped
// or second-start file.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/startup.h"

namespace app {

// Window states as the placement records keep them.
inline constexpr int16_t kStateNormal = 0, kStateMinimised = 1, kStateMaximised = 2;

// A window placement: position and size in twips, and the window state.
struct Placement {
    WindowRect rect;
    int16_t state = kStateNormal;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// What the open work windows do when the main window's state changes.
enum class FollowAction {
    None,
    MinimiseOpen,      // every open work window is minimised
    RestoreMinimised,  // every open work window that is minimised becomes normal
};
FollowAction WorkWindowsFollow(int16_t newState, int16_t lastState);

// A window's placement record when it closes: the state always; position and size only from a
// normal window, so a minimised or maximised window keeps its last normal position and size.
Placement PlacementAtClose(const Placement& saved, int16_t state, const WindowRect& now);

// A window program's own work folder: "<prefix>XXXXXX" made new and private (mode 0700, by
// platform::MakePrivateFolder) in `temporaryFolder`, so that no file of the user's, whatever
// its name, is written over or taken away by a work file. Given with a final "/"; empty with
// the reason in `why` when it cannot be made.
std::string MakeWindowWorkFolder(const std::string& prefix, const std::string& temporaryFolder,
                                 std::string& why);

// The end of the program's work files: its own work folder (core::AppState::OwnWorkFolder),
// which it made for itself, with all it holds (the work files, the figures), through its
// descriptors (platform::RemoveFolderTree): a link put in its place or inside it is removed,
// never followed. Nothing outside it is touched: a file of the user's stays whatever it is
// called. Failures are ignored (what
// cannot be removed stays). False when something stayed.
bool RemoveOwnWorkFolder(const std::string& ownWorkFolder);

// "AutoCal.end" in the working folder, as a native path.
std::string AutoCalEndPath(const std::string& workFolder);
// End signal of a command-line run: `code` as the only line of "AutoCal.end" in the working
// folder, in the data file's number form (" 0 " after a run, " 1 " when no data file could be
// used). False when it cannot be written.
bool WriteAutoCalEnd(const std::string& workFolder, int16_t code);
// The message shown when "AutoCal.end" cannot be written.
std::string AutoCalEndFailureText(const std::string& path, const std::string& title);

// A path handed over by a dropped file or a second start, ready to open: the long path of
// the existing file the text names as it stands, else of the one it names with its double
// quotes removed, else empty (a new project).
std::string DroppedFilePath(const std::string& text);

}  // namespace app
