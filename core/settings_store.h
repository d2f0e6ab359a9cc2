#pragma once
// The main program's preferences in the per-user settings store (application
// "TARMELIN_V7", sections "View" and "StartUp"), the placement of the nine windows that
// remember where they were, and the mouse-wheel zoom direction.
#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "platform/files.h"

namespace platform {
class Settings;
}

namespace core {

constexpr const char* kSettingsApplication = "TARMELIN_V7";

// section 1: "View"; any other value: "StartUp". A settings file that is there but cannot be
// read (a FIFO, folder or device in its place, a file beyond the store's bound, or one not read
// whole and clean) is passed over: the section keeps its defaults, and loading "StartUp" (at the
// start) says so in one box. Saving then leaves that file as it is unless a setting the user
// chooses changed (recent files and window places do not count).
void LoadSettings(int16_t section);
void SaveSettings(int16_t section);
// The box of a settings file passed over (platform::Settings::PassedOver).
std::string SettingsPassedOverText(const platform::Settings& s);
// The settings of section "StartUp" the user chooses (window places and recent files left out):
// a store passed over at the start is replaced on exit only when these changed.
std::string ChosenStartUpSettings(const platform::Settings& s);

// The "StartUp" keys both programs keep: page marks, recent files, the placements of windows
// 0..lastWindow, the windows opened with a file and whether sizes are remembered. The first
// page number starts at 1 and the main window never starts minimised. `numberFirst` puts a
// key's number before its word ("1RecentFile", "6State"), as the sub program's store has them.
void LoadStartUpKeys(const platform::Settings& s, int lastWindow, bool numberFirst);
void SaveStartUpKeys(platform::Settings& s, int lastWindow, bool numberFirst);

// A window as placement sees it: position and size in twips, state 0/1/2. For the work windows
// the position is the corner of the window's frame and the size that of its client area
// (ui/common/window_placement_qt.h).
struct WindowGeometry {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    int16_t State = 0;
};

// The saved placement, or the window's position with the default (or, with keepSize, its
// current) size when the placement was never saved; all of it when `remember`, else only the size.
void ApplyPlacement(WindowGeometry& window, const WindowPlacement& saved, int16_t keepSize,
                    int32_t defaultWidth, int32_t defaultHeight, bool remember);
// Places a window from its saved placement (index 0-8). defaultLeft and defaultTop are
// accepted for the callers' sake and not used.
void RestoreWindowPlacement(WindowGeometry& window, int16_t index, int16_t keepSize,
                            int32_t defaultLeft, int32_t defaultTop, int32_t defaultWidth,
                            int32_t defaultHeight);
void SaveWindowPlacement(const WindowGeometry& window, int16_t index);

// WheelZoomSign from "tmlrun.ata" in the working folder (-1 when there is none).
void ReadWheelZoomSign();

}  // namespace core
