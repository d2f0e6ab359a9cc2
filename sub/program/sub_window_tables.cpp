/*
 * Holds the menus and toolbar as constant tables and keeps a changeable copy of their state. The
 * tables are built once, on first use; SubMenuState copies them in its constructor, and the Apply,
 * Enable and Set functions then change that copy. A command may appear both as a menu item and as
 * a toolbar button, and the two are stored separately, so the functions that switch such a command
 * set both. The hooks at the end are a separate shared object through which the input windows are
 * opened and closed.
 */
#include "sub/program/sub_window_tables.h"

#include <stdexcept>

#include "core/run_error.h"

namespace sub {

namespace {

// Index -1 marks an item that stands alone; items sharing one name are told apart by an index from
// 0 up.
MenuItemDef SubCmd(std::string_view name, const char* caption, const char* shortcut = "") {
    return MenuItemDef{{name, -1}, caption, shortcut, true, true, false};
}
MenuItemDef SubArr(std::string_view name, int index, const char* caption, bool visible = true,
                   bool enabled = true) {
    return MenuItemDef{{name, index}, caption, "", visible, enabled, false};
}
MenuItemDef SubSep(std::string_view name, int index = -1, bool visible = true) {
    return MenuItemDef{{name, index}, "-", "", visible, true, false};
}

std::vector<MenuDef> BuildSubMenus() {
    std::vector<MenuDef> m;
    // The entries of FileArrItem start hidden: index 0 is the separator, 1 to 4 are empty places
    // that ApplySubRecentFiles fills.
    m.push_back(
        {"FileMenu",
         "ﾌｧｲﾙ(&F)",
         {SubCmd("NewItem", "新規作成(&N)", "Ctrl+N"), SubCmd("LoadItem", "開く(&O)...", "Ctrl+O"),
          SubCmd("SaveItem", "保管(&S)", "Ctrl+S"), SubCmd("SaveAsItem", "別名保管(&A)...", "F12"),
          SubSep("sep1"), SubCmd("PrintSetItem", "ﾌﾟﾘﾝﾀの設定(&U)..."),
          SubCmd("PrintItem", "印刷(&P)...", "Ctrl+P"), SubSep("sep2"),
          SubCmd("InportItem", "インポート(&I)..."), SubSep("FileArrItem", 0, false),
          SubArr("FileArrItem", 1, "", false), SubArr("FileArrItem", 2, "", false),
          SubArr("FileArrItem", 3, "", false), SubArr("FileArrItem", 4, "", false), SubSep("sep3"),
          SubCmd("ExitItem", "終了(&X)")}});
    m.push_back({"CalcMenu", "計算(&C)", {SubCmd("CalcItem", "全て計算(&A)", "F5")}});
    // Built apart from the list because SubCmd gives unchecked items, and these two start checked.
    MenuItemDef toolbar = SubCmd("TbarItem", "ﾂｰﾙﾊﾞｰ(&T)");
    toolbar.checked = true;
    MenuItemDef status = SubCmd("SbarItem", "ｽﾃｰﾀｽﾊﾞｰ(&S)");
    status.checked = true;
    m.push_back({"OptiOnMenu",
                 "ｵﾌﾟｼｮﾝ(&O)",
                 {toolbar, status, SubSep("sep4"), SubCmd("EnvItem", "環境の設定(&E)...")}});
    MenuItemDef messages = SubCmd("MessageItem", "ﾒｯｾｰｼﾞ(&M)");
    messages.enabled = false;
    MenuItemDef results = SubCmd("AnsTextItem", "計算結果の確認(&T)");
    results.enabled = false;
    m.push_back({"WindowMenu",
                 "ｳｨﾝﾄﾞｳ(&W)",
                 {SubCmd("TextInputItem", "一般事項の入力(&G)"),
                  SubCmd("Inp_BzItem", "部材の入力(&B)"), messages, results}});
    // Index 3 is a separator in all but name: the caption "-" gives it the same form as SubSep. Of
    // the four, only index 4 starts visible.
    m.push_back({"HelpMenu",
                 "ヘルプ(&H)",
                 {SubArr("HelpItem", 1, "目次(&C)", false, false),
                  SubArr("HelpItem", 2, "ヘルプの使い方(&H)", false, false),
                  SubArr("HelpItem", 3, "-", false), SubArr("HelpItem", 4, "バージョン情報(&A)")}});
    m.push_back({"TestMenu",
                 "テスト",
                 {SubCmd("CallItem", "call"), SubCmd("jdtupitem", "jdt updata"),
                  SubCmd("makemetaitem", "make meta")}});
    return m;
}

// The key owns a copy of the name, so the map does not depend on the lifetime of the text behind
// the id.
std::pair<std::string, int> SubKey(const ItemId& id) {
    return {std::string(id.name), id.index};
}

}  // namespace

const std::vector<MenuDef>& SubMenuDefinitions() {
    static const std::vector<MenuDef> menus = BuildSubMenus();
    return menus;
}

// Each index is the entry's position plus one, separators included, while images count the
// commands alone: button 8 is the fifth command and has image 5.
const std::array<SubToolbarButton, 13>& SubToolbarDefinitions() {
    static const std::array<SubToolbarButton, 13> buttons = {{
        {1, true, 0, "", {}},
        {2, false, 1, "新規作成", {"NewItem", -1}},
        {3, true, 0, "", {}},
        {4, false, 2, "ファイルを開く", {"LoadItem", -1}},
        {5, false, 3, "ファイルの保存", {"SaveItem", -1}},
        {6, false, 4, "印刷", {"PrintItem", -1}},
        {7, true, 0, "", {}},
        {8, false, 5, "全て計算", {"CalcItem", -1}},
        {9, true, 0, "", {}},
        {10, false, 6, "一般事項の入力", {"TextInputItem", -1}},
        {11, false, 7, "部材の入力", {"Inp_BzItem", -1}},
        {12, false, 8, "ﾒｯｾｰｼﾞ", {"MessageItem", -1}},
        {13, false, 9, "計算結果", {"AnsTextItem", -1}},
    }};
    return buttons;
}

ItemId SubToolbarCommand(int index) {
    for (const auto& b : SubToolbarDefinitions())
        if (b.index == index && !b.separator) return b.command;
    return {};
}

// Every menu starts visible, the test menu included, and every button that is no separator starts
// enabled. ApplySubStartupMenus must run afterwards to give the state the program starts with.
SubMenuState::SubMenuState() {
    for (const auto& menu : SubMenuDefinitions()) {
        menus_[menu.name] = true;
        for (const auto& item : menu.items)
            items_[SubKey(item.id)] =
                ItemState{item.caption, item.visible, item.enabled, item.checked};
    }
    // Buttons are stored under their own index from 1 to 13, so slot 0 stays false and is never
    // reported.
    for (const auto& b : SubToolbarDefinitions())
        buttons_[static_cast<size_t>(b.index)] = !b.separator;
}

// Uses find instead of operator[], so a mistyped id throws and does not add an empty item. The
// constructor alone inserts entries, so a returned reference stays valid as long as the state
// object lives.
ItemState& SubMenuState::Item(const ItemId& id) {
    const auto it = items_.find(SubKey(id));
    if (it == items_.end()) throw std::out_of_range("no menu item " + std::string(id.name));
    return it->second;
}

const ItemState& SubMenuState::Item(const ItemId& id) const {
    const auto it = items_.find(SubKey(id));
    if (it == items_.end()) throw std::out_of_range("no menu item " + std::string(id.name));
    return it->second;
}

// An unknown menu reads as hidden, whereas SetMenuVisible throws for it. The map's std::less<>
// lets the string_view be looked up without building a string.
bool SubMenuState::MenuVisible(std::string_view menu) const {
    const auto it = menus_.find(menu);
    return it != menus_.end() && it->second;
}

void SubMenuState::SetMenuVisible(std::string_view menu, bool visible) {
    const auto it = menus_.find(menu);
    if (it == menus_.end()) throw std::out_of_range("no menu " + std::string(menu));
    it->second = visible;
}

bool SubMenuState::ButtonEnabled(int index) const {
    return index >= 1 && index <= 13 && buttons_[static_cast<size_t>(index)];
}

// An index outside 1 to 13 is ignored, which keeps the write inside the array; ButtonEnabled
// answers false for the same indexes.
void SubMenuState::SetButtonEnabled(int index, bool enabled) {
    if (index >= 1 && index <= 13) buttons_[static_cast<size_t>(index)] = enabled;
}

void ApplySubStartupMenus(SubMenuState& s) {
    s.SetMenuVisible("TestMenu", false);
    s.Item({"MessageItem", -1}).enabled = false;
    s.Item({"AnsTextItem", -1}).enabled = false;
    // The tables already disable both menu items, but the constructor enables their buttons, so
    // these two calls are what brings the buttons into line.
    s.SetButtonEnabled(12, false);
    s.SetButtonEnabled(13, false);
}

// Entry 0 of `recent` is not read. Each item depends on its own path alone: a path "b.dat" in
// entry 2 gives the caption "&2 b.dat", and an empty path clears and hides the item.
void ApplySubRecentFiles(SubMenuState& s, const std::array<std::string, 5>& recent) {
    if (!recent[1].empty()) s.Item({"FileArrItem", 0}).visible = true;
    for (int i = 1; i <= 4; ++i) {
        ItemState& item = s.Item({"FileArrItem", i});
        const std::string& path = recent[static_cast<size_t>(i)];
        item.caption = path.empty() ? std::string() : "&" + std::to_string(i) + " " + path;
        item.visible = !path.empty();
    }
}

void EnableSubMessageCommand(SubMenuState& s) {
    s.Item({"MessageItem", -1}).enabled = true;
    s.SetButtonEnabled(12, true);
}

void SetSubResultCommand(SubMenuState& s, bool enabled) {
    s.Item({"AnsTextItem", -1}).enabled = enabled;
    s.SetButtonEnabled(13, enabled);
}

void OnSubDataPathChanged(SubMenuState& s) {
    SetSubResultCommand(s, false);
    s.SetButtonEnabled(12, false);
}

// One shared object, made on the first call straight from the tables; later calls return the same
// one with its changes.
SubMenuState& subMenus() {
    static SubMenuState state;
    return state;
}

static SubInputWindowHooks DefaultSubInputWindowHooks() {
    SubInputWindowHooks h;
    h.showGeneralItems = [] {
        core::NotImplemented("the general-items window (一般事項の入力) without the main window");
    };
    h.showMembers = [] {
        core::NotImplemented("the member input window (部材の入力) without the main window");
    };
    h.showImport = [] {
        core::NotImplemented("the import dialog (インポート) without the main window");
    };
    // An empty body, not an unset function: calling an unset std::function would throw, so callers
    // need no test before the call.
    h.closeInputWindows = [] {};
    return h;
}

SubInputWindowHooks& subInputWindowHooks() {
    static SubInputWindowHooks hooks = DefaultSubInputWindowHooks();
    return hooks;
}

// Assigns into the existing object, so references taken earlier from subInputWindowHooks() stay
// valid and see the defaults. Entries installed before are lost and must be installed again.
void ResetSubInputWindowHooks() {
    subInputWindowHooks() = DefaultSubInputWindowHooks();
}

}  // namespace sub
