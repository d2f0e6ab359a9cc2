#pragma once
// Every command of the main window in one place: the menu tree with captions, shortcut
// texts and start states, the 21 toolbar buttons, the key map that the work windows forward,
// and the enabled state of the items that follow the calculation results. The window code
// builds its menus and toolbar from these tables and keeps them in step with `MenuState`.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// One menu item or one element of an item array (index >= 0), or a toolbar-only target.
struct ItemId {
    std::string_view name;
    int index = -1;
    friend bool operator==(const ItemId&, const ItemId&) = default;
};

struct MenuItemDef {
    ItemId id;
    const char* caption;   // "-" for a separator
    const char* shortcut;  // shown key, "" for none
    bool visible = true;   // state as defined, before start-up adjusts it
    bool enabled = true;
    bool checked = false;
};

struct MenuDef {
    const char* name;
    const char* caption;
    std::vector<MenuItemDef> items;
};

struct ToolbarButtonDef {
    int index;  // 1..21
    bool separator;
    const char* tooltip;  // "" for separators
    bool enabledAtStart;
    ItemId command;  // empty name for separators
};

struct ShortCutDef {
    int16_t shift;  // must match exactly: 0 none, 1 Shift, 2 Ctrl, 4 Alt, added
    int16_t key;    // key code
    ItemId runs;
    int16_t result;  // -1: the key is swallowed; 0: the calling window still sees it
};

// The plan editor's member copy, run by F11 (not a menu item).
inline constexpr ItemId kCopyFData{"input1.CopyFData", -1};

// Shift state bits of key and mouse events.
inline constexpr int16_t kShiftMask = 1, kCtrlMask = 2, kAltMask = 4;

const std::vector<MenuDef>& MenuDefinitions();
const std::array<ToolbarButtonDef, 21>& ToolbarDefinitions();
const std::vector<ShortCutDef>& ShortCutDefinitions();

// The definition of an item, or nullptr when no menu holds it.
const MenuItemDef* FindMenuItem(const ItemId& id);
// The caption of an item without its access-key mark and trailing "...", for messages.
std::string PlainCaption(const ItemId& id);

// The key map entry for a key code and shift state, or nullptr when the key is not mapped.
const ShortCutDef* LookupShortCut(int16_t key, int16_t shift);
// Runs the command mapped to the key through `run` and returns the result the calling
// window acts on: -1 when it must drop the key, 0 when it keeps it (F11, unmapped keys).
int16_t ShortCutKey(int16_t key, int16_t shift, const std::function<void(const ItemId&)>& run);

// The command of a toolbar button; nothing for separators. Button 5 opens the file dialog
// when Shift, Ctrl or Alt was held (`toolbarShiftState` non-zero), else the detail hand-off.
std::optional<ItemId> ToolbarCommand(int buttonIndex, int16_t toolbarShiftState);

// `CalcMode` of a calculate command (CalcItem index 0, 1, 4, 5); nothing for other indices
// (index 2 shows the copy dialog instead of calculating).
std::optional<int32_t> CalcModeForIndex(int index);

// Live state of menus, items and toolbar buttons.
struct ItemState {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
};

class MenuState {
  public:
    MenuState();  // the state as the tables define it

    ItemState& Item(const ItemId& id);
    const ItemState& Item(const ItemId& id) const;
    bool MenuVisible(std::string_view menu) const;
    bool MenuEnabled(std::string_view menu) const;
    void SetMenuVisible(std::string_view menu, bool visible);
    void SetMenuEnabled(std::string_view menu, bool enabled);
    bool ButtonEnabled(int index) const;  // the button's own state
    void SetButtonEnabled(int index, bool enabled);
    bool ToolbarEnabled() const { return toolbarEnabled_; }
    void SetToolbarEnabled(bool enabled) { toolbarEnabled_ = enabled; }

    // What the user can actually click: the item and its menu, the button and the toolbar.
    bool ItemUsable(const ItemId& id) const;
    bool ButtonUsable(int index) const;

  private:
    struct MenuFlags {
        bool visible = true;
        bool enabled = true;
    };
    std::map<std::pair<std::string, int>, ItemState> items_;
    std::map<std::string, std::string, std::less<>> itemMenu_;
    std::map<std::string, MenuFlags, std::less<>> menus_;
    std::array<bool, 22> buttons_{};
    bool toolbarEnabled_ = true;
};

// Menu set-up at start: key hints of two popup items, the popup menus and the test menu
// hidden, the axis-bend items hidden, every older-format save item offered, and the
// insiders' menu shown only when "Kankeisha.ttt" lies beside the program.
void ApplyStartupMenus(MenuState& s, bool insidersFileExists);

// The recent-file items: item i shows "&i path" while entry i is not empty, the separator
// while the first entry is not empty.
void ApplyRecentFiles(MenuState& s, const std::array<std::string, 4>& recentFiles);

// The items and buttons that follow the results.
void OnProjectReset(MenuState& s);        // a data file read or a new project
void OnResultsInvalidated(MenuState& s);  // any input change
void OnCalculationStart(MenuState& s);
void OnCalculationEnd(MenuState& s);  // whatever its outcome; also the end of an import
// End of a report run into the work files. `runMode`: 1 an ordinary calculation, 2 an
// N-value calculation; `allowableStressRoute` and `memberDesignDone` as the calculation left
// them. Turns commands on only.
void OnReportRunEnd(MenuState& s, int16_t runMode, int16_t allowableStressRoute,
                    int16_t memberDesignDone);
// File, Calculate, Option, Window, Help, test and insiders' menus and the whole toolbar.
void EnableMainMenus(MenuState& s, bool enabled);
// The detail hand-off command (menu item and toolbar button 5) while the outside program runs.
void SetDetailCommandEnabled(MenuState& s, bool enabled);

// Toggles of the Option menu; the result is the new checked state (true: bar shown).
bool ToggleToolbarItem(MenuState& s);
bool ToggleStatusBarItem(MenuState& s);

// What a calculate command (CalcItem index, F5, buttons 9 and 10) does before the run.
struct CalcCommandPlan {
    bool showCopyDialog = false;      // index 2: the copy dialog instead of a run
    std::optional<int32_t> calcMode;  // set for a run
    bool showMessageWindow = false;   // not with "/R-"
    std::string resultDataPath;       // data path without extension + ".JDO" (ResultDataPathFor)
    std::string nValueResultPath;     // + ".JDN"
};
CalcCommandPlan PlanCalcCommand(int index, int16_t autoCalcOption,
                                const std::string& currentDataPath, const std::string& workFolder);

// Label of the about window.
std::string AboutVersionText(const std::string& productName, int32_t maxGrid);
// Bits of the CSV dialog's ticked boxes (1, 2, 4, 8); 0 writes nothing.
int16_t CsvSelectionBits(const std::array<bool, 4>& ticked);

// Paths the calculate commands set: the data path without extension + ".JDO" / ".JDN"; for an
// untitled project "無題.JDO" / "無題.JDN" in the working folder (`workFolder` ends in "/").
std::string ResultDataPathFor(const std::string& currentDataPath, const std::string& workFolder);
std::string NValueResultPathFor(const std::string& currentDataPath, const std::string& workFolder);

}  // namespace app
