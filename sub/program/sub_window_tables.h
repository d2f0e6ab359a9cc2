#pragma once
// The sub program's main window as data: its menus, its toolbar and the live state of both
// (captions, visibility, enabled and checked), without widgets. The window builds itself from
// these tables and shows what the state says; tests read the state.
//
// The commands that open windows built elsewhere (general items, members, import) go through
// `subInputWindowHooks()`: whoever builds such a window installs its entry there.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/menus.h"

namespace sub {

using app::ItemId;
using app::ItemState;
using app::MenuDef;
using app::MenuItemDef;

const std::vector<MenuDef>& SubMenuDefinitions();

struct SubToolbarButton {
    int index;  // 1..13
    bool separator;
    int image;            // 1..9, 0 for separators
    const char* tooltip;  // "" for separators
    ItemId command;       // the menu item whose handler the button runs
};
const std::array<SubToolbarButton, 13>& SubToolbarDefinitions();

// The menu item a toolbar button runs; empty name for a separator or an unknown index.
ItemId SubToolbarCommand(int index);

class SubMenuState {
  public:
    SubMenuState();  // as the tables define the items, before start-up adjusts them

    ItemState& Item(const ItemId& id);
    const ItemState& Item(const ItemId& id) const;
    bool MenuVisible(std::string_view menu) const;
    void SetMenuVisible(std::string_view menu, bool visible);
    bool ButtonEnabled(int index) const;
    void SetButtonEnabled(int index, bool enabled);

  private:
    std::map<std::pair<std::string, int>, ItemState> items_;
    std::map<std::string, bool, std::less<>> menus_;
    std::array<bool, 14> buttons_{};
};

// Start-up: the test menu hidden; the messages and results commands (items and buttons 12, 13)
// disabled.
void ApplySubStartupMenus(SubMenuState& s);
// The recent-file items from RecentFiles[1..4] (entry i shows "&i path"; the separator while
// the first is not empty).
void ApplySubRecentFiles(SubMenuState& s, const std::array<std::string, 5>& recent);
// The messages command (item and button 12) on.
void EnableSubMessageCommand(SubMenuState& s);
// The results command (item and button 13) on or off.
void SetSubResultCommand(SubMenuState& s, bool enabled);
// A new or opened data set: the results command off (the messages command stays as it is).
void OnSubDataPathChanged(SubMenuState& s);

// The main window's state as the program runs.
SubMenuState& subMenus();

// Windows of the sub program that other parts build. Each open entry by default says the window
// is not built yet (core::NotImplemented); `closeInputWindows` by default does nothing.
struct SubInputWindowHooks {
    // "一般事項の入力" (menu, toolbar button 10): show the general-items window, focus it,
    // restore it when minimised.
    std::function<void()> showGeneralItems;
    // "部材の入力" (menu, toolbar button 11): the same for the member input window.
    std::function<void()> showMembers;
    // "インポート..." : the import window, modal.
    std::function<void()> showImport;
    // Save As, Open, New and the recent files close both input windows first.
    std::function<void()> closeInputWindows;
};
SubInputWindowHooks& subInputWindowHooks();
// The entries back to their defaults (program reset).
void ResetSubInputWindowHooks();

}  // namespace sub
