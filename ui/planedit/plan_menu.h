#pragma once
// The framing plan's context menu "略伏図" (the main window's menu Inp1Menu): what each item
// shows for the input mode and the selection. The main window owns the menu and runs the
// chosen command; the editor only says how the items stand and asks for the popup.
#include <cstdint>
#include <string>
#include <vector>

namespace ui::planedit {

// One item of the menu as the editor sets it; an empty caption keeps the menu's own.
struct EditorMenuItem {
    std::string Name;
    std::string Caption;
    bool Visible = true;
    bool Enabled = true;
};

// The items in menu order: DelAllItem, DelItem, sep4, xOnlyItem, yOnlyItem, Kabe2TkabeItem,
// Tkabe2KabeItem, sep5, SelCanselItem, sep51, PropItem.
using EditorMenu = std::vector<EditorMenuItem>;

// The option index of an input mode among the mode options (1 → 0, 2 → 1, 3 → 2, 6 → 3,
// 7 → 4, 8 → 5, 9 → 6), -1 for any other mode.
int16_t ModeSelectIndex(int16_t mode);

// The menu for the current input mode, level and selection of the plan window.
EditorMenu ComputeEditorMenu();

// The item of `menu` with that name (nullptr when there is none).
const EditorMenuItem* FindEditorMenuItem(const EditorMenu& menu, const std::string& name);

}  // namespace ui::planedit
