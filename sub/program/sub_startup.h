#pragma once
// The sub program's start and end without a window: the data path of the command line, the
// application set-up with its checks (figure templates, free space, decimal symbol), the main
// window's first placement, the files deleted at the end, and the hidden test menu's commands.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/startup.h"

namespace sub {

// The data path of the command line: the arguments joined by blanks, trimmed, without double
// quotes; a path that names nothing that exists, or whose name holds no ".", gives "" (a new
// data set); a name without a folder is taken in `workFolder`, as the file system stores it.
std::string SubCommandLinePath(const std::vector<std::string>& arguments,
                               const std::string& workFolder);

// What the set-up asks of the system; each has a default that asks the real one.
struct SubStartChecks {
    // Free bytes of the file system holding a folder; nothing when it cannot be asked.
    std::function<std::optional<uint64_t>(const std::string& folder)> freeSpace;
    // The decimal symbol of the user's locale.
    std::function<std::string()> decimalSymbol;
};
SubStartChecks DefaultSubStartChecks();

constexpr uint64_t kSubMinimumFreeBytes = 4000000;

// Sets the program texts, the temporary files and folder, checks the 25 figure templates
// (the first missing one is told), the free space of the work folder and the decimal symbol
// (each failure shows its error box and gives false: the program ends), clears the window
// flags, fills the tables and opens `path` (with the work windows the options ask for) or a
// new data set. core::app().AppFolder and WorkFolder must be set; the temporary files go into
// core::WorkFilesFolder() (the program's own work folder once the start has made it).
bool InitSubApplication(const std::string& path,
                        const SubStartChecks& checks = DefaultSubStartChecks());

// Where the main window goes at start, in twips. `current` is the window as loaded.
app::WindowRect SubMainWindowPlacement(const app::WindowRect& saved, const app::WindowRect& current,
                                       bool shiftHeld, bool rememberSizes, int32_t screenWidth,
                                       int32_t screenHeight, bool hasVirtualScreen);

// The test menu's "make meta": the four slab templates into the program folder.
void MakeSlabTemplates();

}  // namespace sub
