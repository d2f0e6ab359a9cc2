#pragma once
// The JW_CAD link file "tmldata.txt": grid lines, column marks, wall, bearing-wall and beam
// lines and the project's title and comment, written by JW_CAD for this program. The import
// reads the whole file first; only a file that fits the plan replaces the members and sets
// the grid.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace exchange {

// Calls into the windows: the framing-plan window, shown at the end of every import.
struct JwwLinkHooks {
    std::function<void()> showPlanWindow;
    // Shown when the import left members out: the message window lists them.
    std::function<void()> showMessageWindow;
};
JwwLinkHooks& jwwLinkHooks();

// JW_CAD's program folder from the settings (section "JWW", key "JWF"); empty when unset.
std::string GetJwwFolder();
// The link file in that folder ("c:\jww" when none is set).
std::string JwwLinkPath();

// The whole import: open windows closed, the link file read and, when it fits, the plan
// rebuilt from it; then the plan window. The caller has asked to save changes first.
void ImportJwwLink();
// Reads one link file and builds the plan from it; false (after a message) when the file is
// missing, unreadable or refused, and the project is then unchanged.
bool ReadJwwLinkFile(const std::string& path);
// The same from the file's bytes (tests and the fuzz target).
bool ReadJwwLinkBytes(const std::string& path, const std::string& bytes);

// The text between the first and the last double quote; empty without two quotes.
std::string QuotedText(const std::string& text);

}  // namespace exchange
