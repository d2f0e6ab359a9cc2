/*
 * Holds the fixed tables of menus, toolbar buttons and shortcut keys, and the rules that switch
 * commands on and off while the program runs. Menu, button and key name a command by the same
 * ItemId, a name with an index, where -1 means the name stands for a single item. MenuState copies
 * its starting flags from the tables; the functions after it change that copy at start-up, project
 * reset, calculation and report end. They touch no window, so the caller has to show the new state
 * afterwards. Ids written out in those functions must exist in the menu table, or MenuState::Item
 * throws.
 */
#include "shell/menus.h"

#include <stdexcept>

#include "shell/file_commands.h"
#include "shell/version.h"
#include "core/paths.h"
#include "datafile/new_project.h"

namespace app {

namespace {

// A separator gets an index when it sits inside an item array, as CalcItem 3 does, and a name in
// any case, so that it can be shown or hidden by id like a command.
MenuItemDef Sep(std::string_view name, int index = -1, bool visible = true) {
    return MenuItemDef{{name, index}, "-", "", visible, true, false};
}
MenuItemDef Cmd(std::string_view name, const char* caption, const char* shortcut = "") {
    return MenuItemDef{{name, -1}, caption, shortcut, true, true, false};
}
// Items of one array share the name and differ by index; the index reaches the command code, so it
// must not be renumbered to suit the order on screen.
MenuItemDef Arr(std::string_view name, int index, const char* caption, const char* shortcut = "") {
    return MenuItemDef{{name, index}, caption, shortcut, true, true, false};
}
// Takes and returns a copy, as Hidden and Checked do, so the three can be nested around Cmd or
// Arr: Hidden(Off(Cmd(...))).
MenuItemDef Off(MenuItemDef d) {
    d.enabled = false;
    return d;
}
MenuItemDef Hidden(MenuItemDef d) {
    d.visible = false;
    return d;
}
MenuItemDef Checked(MenuItemDef d) {
    d.checked = true;
    return d;
}

std::vector<MenuDef> BuildMenus() {
    std::vector<MenuDef> m;
    // FileArrItem 0 to 4, a separator and four entries, start hidden; ApplyRecentFiles replaces
    // the captions "&1" to "&4" and shows the entries that have a path.
    m.push_back({"FileMenu",
                 "ﾌｧｲﾙ(&F)",
                 {Arr("NewItem", 0, "新規作成(&N)", "Ctrl+N"),
                  Arr("NewItem", 1, "新規作成 ［テンプレート使用］"),
                  Cmd("LoadItem", "開く(&O)...", "Ctrl+O"),
                  Cmd("TmlrunItem", "詳細で開く...", "F4"),
                  Cmd("SaveItem", "保管(&S)", "Ctrl+S"),
                  Cmd("SaveAsItem", "別名保管(&A)...", "F12"),
                  Sep("sep1"),
                  Cmd("saveTemplateItem", "テンプレートとして保管..."),
                  Sep("sep12"),
                  Cmd("jwwLinkItem", "ｊｗｗ リンクファイルの読み込み"),
                  Cmd("CedxmReadItem", "CEDXM ファイルの読み込み"),
                  Cmd("CedxmWriteItem", "CEDXM ファイルの書き込み"),
                  Sep("sep11"),
                  Cmd("PrintSetItem", "ﾌﾟﾘﾝﾀの設定(&U)..."),
                  Cmd("PrintItem", "印刷(&P)...", "Ctrl+P"),
                  Sep("FileArrItem", 0, false),
                  Hidden(Arr("FileArrItem", 1, "&1")),
                  Hidden(Arr("FileArrItem", 2, "&2")),
                  Hidden(Arr("FileArrItem", 3, "&3")),
                  Hidden(Arr("FileArrItem", 4, "&4")),
                  Sep("sep2"),
                  Cmd("ExitItem", "終了(&X)")}});
    // The CalcItem indexes are read by PlanCalcCommand and CalcModeForIndex, and index 2 also by
    // the functions that follow the results; a new entry needs a case there.
    m.push_back(
        {"CalcMenu",
         "計算(&C)",
         {Arr("CalcItem", 0, "全て計算(&A)", "F5"), Arr("CalcItem", 1, "耐力壁、荷重の計算(&W)"),
          Arr("CalcItem", 2, "算定結果を部材情報にコピー..."), Sep("CalcItem", 3),
          Arr("CalcItem", 4, "建物としてＮ値計算(&N)"),
          Arr("CalcItem", 5, "部材としてＮ値計算(&G)")}});
    m.push_back({"OptiOnMenu",
                 "ｵﾌﾟｼｮﾝ(&O)",
                 {Checked(Cmd("TbarItem", "ﾂｰﾙﾊﾞｰ(&T)")), Checked(Cmd("SbarItem", "ｽﾃｰﾀｽﾊﾞｰ(&S)")),
                  Sep("sep25"), Cmd("EnvItem", "環境の設定(&E)...")}});
    m.push_back(
        {"WindowMenu",
         "ｳｨﾝﾄﾞｳ(&W)",
         {Cmd("TextInputItem", "一般事項の入力(&G)"), Cmd("GraphInputItem", "略伏図の入力(&F)"),
          Cmd("GaiInputItem", "概要書の入力(&I)"), Sep("sep3"),
          Off(Cmd("MessageItem", "ﾒｯｾｰｼﾞ(&M)")), Off(Cmd("AnsNsItem", "応力図の確認(&A)")),
          Off(Cmd("AnsAreaItem", "計算する柱、梁の入力(&R)")), Cmd("AnsQmItem", "床のＱ図(&Q)"),
          Off(Cmd("AnsTextItem", "計算結果の確認(&T)")),
          Hidden(Off(Cmd("testYaneItem", "屋根形状")))}});
    m.push_back({"HelpMenu",
                 "ﾍﾙﾌﾟ(&H)",
                 {Hidden(Arr("HelpItem", 1, "目次(&C)...")),
                  Hidden(Arr("HelpItem", 2, "ヘルプの使い方(&H)")), Sep("HelpItem", 3, false),
                  Arr("HelpItem", 4, "バージョン情報(&A)...")}});
    MenuDef qor{
        "QorMenu",
        "関係者",
        {Cmd("HariKanaItem", "梁受け金物図（printer直）"),
         Hidden(Off(Cmd("CopyHairStItem", "算定結果を部材情報にコピー..."))), Sep("sepK1")}};
    const auto& older = OlderFormats();
    // The item index is the position in OlderFormats, so inserting a format in the middle shifts
    // the ids behind it. ApplyStartupMenus looks up indexes 3 to 6 by number and throws if the
    // list has fewer than seven entries.
    for (int i = 0; i < static_cast<int>(older.size()); ++i) {
        auto item = Arr("SaveOldVerItem", i, older[static_cast<size_t>(i)].caption);
        // Ver6.60 to Ver6.80 are defined hidden; start-up offers them with the rest.
        if (i >= 3 && i <= 6) item = Hidden(Off(item));
        qor.items.push_back(item);
    }
    qor.items.push_back(Sep("sepK2"));
    qor.items.push_back(Cmd("csvItem", "ＣＳＶファイルの出力"));
    m.push_back(std::move(qor));
    m.push_back({"TestMenu",
                 "テスト",
                 {Cmd("TestSmallGItem", "スモールＧ"), Cmd("TestHairWItem", "梁の端点荷重"),
                  Cmd("TmpTest", "TMP"), Arr("callItem", 0, "calc All"),
                  Arr("callItem", 1, "calc All N建物"), Arr("callItem", 2, "calc All N部材"),
                  Cmd("jdt2cdxitem", "jdt2cdx"), Cmd("jdtupitem", "jdt update"),
                  Cmd("FullDataItem", "full data"), Hidden(Off(Cmd("yaneItem", "屋根形状")))}});
    m.push_back({"Inp1Menu",
                 "略伏図",
                 {Cmd("DelAllItem", "選択範囲の全部材を削除"), Cmd("DelItem", "削除"), Sep("sep4"),
                  Cmd("xOnlyItem", "X方向の梁のみ選択"), Cmd("yOnlyItem", "Y方向の梁のみ選択"),
                  Cmd("Kabe2TkabeItem", "耐力壁に変換"), Cmd("Tkabe2KabeItem", "壁に変換"),
                  Sep("sep5"), Cmd("SelCanselItem", "選択解除"), Sep("sep51"),
                  Cmd("PropItem", "プロパティ（データ入力）")}});
    m.push_back(
        {"Inp1MenuG",
         "略伏図G",
         {Cmd("GridLngChangeItem", "グリッド間隔の変更"),
          Cmd("GridNameChangeItem", "グリッド名称の変更"), Sep("sep6"),
          Cmd("GridAddItem", "グリッドの追加"), Cmd("GridDelItem", "グリッドの削除"), Sep("sep63"),
          Cmd("GridDelUnuseItem", "未使用グリッドを全て削除"), Sep("sep65"),
          Arr("GridBendItem", 0, "軸折れの設定"), Arr("GridBendItem", 1, "軸折れの全削除")}});
    m.push_back({"OutDivMenu",
                 "分配図",
                 {Cmd("RegAddItem", "登録追加"), Cmd("RegDelItem", "登録削除"), Sep("sep7"),
                  Cmd("odSelCanselItem", "選択解除          　　　 　   　　 ESC"), Sep("sep71"),
                  Cmd("propDivItem", "プロパティ")}});
    m.push_back({"jwMenu",
                 "jw",
                 {Cmd("jwXgridItem", "この位置にＸグリッドを追加"),
                  Cmd("jwYgridItem", "この位置にＹグリッドを追加"),
                  Cmd("jwSetOrgItem", "この位置を原点に設定")}});
    return m;
}

// Copies the name into the key, so that a map entry does not depend on where the text of the id
// lives.
std::pair<std::string, int> Key(const ItemId& id) {
    return {std::string(id.name), id.index};
}

// Items whose enabled state follows the results, and their buttons.
constexpr ItemId kResultItems[] = {
    {"AnsNsItem", -1},    {"AnsAreaItem", -1},  {"AnsQmItem", -1}, {"AnsTextItem", -1},
    {"testYaneItem", -1}, {"HariKanaItem", -1}, {"csvItem", -1},   {"CalcItem", 2},
};
// Kept out of kResultItems because the message command outlives the results: OnResultsInvalidated
// leaves it alone, while OnProjectReset turns it off.
constexpr ItemId kMessageItem{"MessageItem", -1};

}  // namespace

// Built at the first call and never changed after it, so references and pointers into the table,
// such as those FindMenuItem returns, hold until the program ends.
const std::vector<MenuDef>& MenuDefinitions() {
    static const std::vector<MenuDef> menus = BuildMenus();
    return menus;
}

// Entry n must stand at position n - 1, because ToolbarCommand finds a button by position and not
// by its stored number. Separators carry an empty id, which ToolbarCommand never hands out.
// Buttons 15 to 19 start disabled, since they show messages and results that do not exist yet.
const std::array<ToolbarButtonDef, 21>& ToolbarDefinitions() {
    static const std::array<ToolbarButtonDef, 21> buttons{{
        {1, true, "", true, {}},
        {2, false, "新規作成", true, {"NewItem", 0}},
        {3, false, "新規作成 ［テンプレート使用］", true, {"NewItem", 1}},
        {4, true, "", true, {}},
        {5, false, "ファイルを開く", true, {"TmlrunItem", -1}},
        {6, false, "ファイルの保存", true, {"SaveItem", -1}},
        {7, false, "印刷", true, {"PrintItem", -1}},
        {8, true, "", true, {}},
        {9, false, "耐力壁、荷重の計算", true, {"CalcItem", 1}},
        {10, false, "全て計算", true, {"CalcItem", 0}},
        {11, true, "", true, {}},
        {12, false, "一般事項の入力", true, {"TextInputItem", -1}},
        {13, false, "概要書の入力", true, {"GaiInputItem", -1}},
        {14, false, "略伏図の入力", true, {"GraphInputItem", -1}},
        {15, false, "ﾒｯｾｰｼﾞ", false, {"MessageItem", -1}},
        {16, false, "応力図", false, {"AnsNsItem", -1}},
        {17, false, "柱、梁の入力", false, {"AnsAreaItem", -1}},
        {18, false, "床Ｑ図", false, {"AnsQmItem", -1}},
        {19, false, "計算結果", false, {"AnsTextItem", -1}},
        {20, true, "", true, {}},
        {21, true, "", true, {}},
    }};
    return buttons;
}

// Each row holds the modifier mask, the key code, the command and the value ShortCutKey returns.
// The key texts in the menu table are written separately, so a changed key has to be changed in
// both places.
const std::vector<ShortCutDef>& ShortCutDefinitions() {
    static const std::vector<ShortCutDef> keys{
        {kCtrlMask, 78, {"NewItem", 0}, -1},     // Ctrl+N
        {kCtrlMask, 79, {"LoadItem", -1}, -1},   // Ctrl+O
        {kCtrlMask, 83, {"SaveItem", -1}, -1},   // Ctrl+S
        {kCtrlMask, 80, {"PrintItem", -1}, -1},  // Ctrl+P
        {0, 115, {"TmlrunItem", -1}, -1},        // F4
        {0, 116, {"CalcItem", 0}, -1},           // F5
        {0, 123, {"SaveAsItem", -1}, -1},        // F12
        {0, 122, kCopyFData, 0},                 // F11: the window keeps the key
    };
    return keys;
}

const MenuItemDef* FindMenuItem(const ItemId& id) {
    for (const auto& menu : MenuDefinitions()) {
        for (const auto& item : menu.items) {
            if (item.id == id) return &item;
        }
    }
    return nullptr;
}

// Gives the caption without its access key and trailing dots: "開く(&O)..." loses the four bytes
// "(&O)", then "...", and becomes "開く". An id that is not in the menu table comes back as its bare
// name.
std::string PlainCaption(const ItemId& id) {
    if (id == kCopyFData) return "部材のコピー";
    const MenuItemDef* def = FindMenuItem(id);
    if (!def) return std::string(id.name);
    std::string c = def->caption;
    const auto mark = c.find("(&");
    // The length test comes before the look at the closing bracket, so a caption ending in "(&" is
    // not read past its end. Without a bracket right after one character nothing is cut.
    if (mark != std::string::npos && mark + 3 < c.size() && c[mark + 3] == ')') {
        c.erase(mark, 4);
    }
    if (c.size() >= 3 && c.compare(c.size() - 3, 3, "...") == 0) c.erase(c.size() - 3);
    return c;
}

const ShortCutDef* LookupShortCut(int16_t key, int16_t shift) {
    for (const auto& k : ShortCutDefinitions()) {
        // The modifiers must match exactly: Ctrl+N is found, Ctrl+Shift+N is not.
        if (k.key == key && k.shift == shift) return &k;
    }
    return nullptr;
}

// Runs the command before it returns. The result 0 has two meanings: no such shortcut, or one like
// F11 that ran but leaves the key to the window; -1 means the command ran and the key is used up.
int16_t ShortCutKey(int16_t key, int16_t shift, const std::function<void(const ItemId&)>& run) {
    const ShortCutDef* k = LookupShortCut(key, shift);
    if (!k) return 0;
    run(k->runs);
    return k->result;
}

std::optional<ItemId> ToolbarCommand(int buttonIndex, int16_t toolbarShiftState) {
    if (buttonIndex < 1 || buttonIndex > 21) return std::nullopt;
    const auto& b = ToolbarDefinitions()[static_cast<size_t>(buttonIndex - 1)];
    if (b.separator) return std::nullopt;
    // Button 5 has two commands: the table gives TmlrunItem, and a toolbar shift state other than
    // 0 turns it into LoadItem.
    if (buttonIndex == 5 && toolbarShiftState != 0) return ItemId{"LoadItem", -1};
    return b.command;
}

// Indexes 2 and 3 have no mode: 2 is the copy command, which PlanCalcCommand handles itself, and 3
// is the separator.
std::optional<int32_t> CalcModeForIndex(int index) {
    switch (index) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 4:
            return 0x1000;
        case 5:
            return 0x3000;
        default:
            return std::nullopt;
    }
}

// Decides what a calculation command will do without doing it. The plan has one of three forms:
// the copy dialog alone for index 2, a plan with no calcMode for an index that is no calculation,
// or a mode with both result paths. The caller has to test calcMode before using the paths.
CalcCommandPlan PlanCalcCommand(int index, int16_t autoCalcOption,
                                const std::string& currentDataPath, const std::string& workFolder) {
    CalcCommandPlan plan;
    if (index == 2) {
        plan.showCopyDialog = true;
        return plan;
    }
    plan.calcMode = CalcModeForIndex(index);
    if (!plan.calcMode) return plan;
    // A negative option keeps the message window away: -1 gives false, 0 and above give true.
    plan.showMessageWindow = autoCalcOption >= 0;
    plan.resultDataPath = ResultDataPathFor(currentDataPath, workFolder);
    plan.nValueResultPath = NValueResultPathFor(currentDataPath, workFolder);
    return plan;
}

MenuState::MenuState() {
    for (const auto& menu : MenuDefinitions()) {
        menus_[menu.name] = MenuFlags{};
        for (const auto& item : menu.items) {
            items_[Key(item.id)] =
                ItemState{item.caption, item.visible, item.enabled, item.checked};
            // Keyed by name without the index, as the items of an array lie in one menu. A name
            // used in two menus would be filed under the later one, and ItemUsable would then ask
            // the wrong menu.
            itemMenu_[std::string(item.id.name)] = menu.name;
        }
    }
    for (const auto& b : ToolbarDefinitions()) {
        buttons_[static_cast<size_t>(b.index)] = b.enabledAtStart;
    }
}

// Throws for an unknown id instead of adding an entry, so a mistyped name shows at its first use.
ItemState& MenuState::Item(const ItemId& id) {
    const auto it = items_.find(Key(id));
    if (it == items_.end()) throw std::out_of_range("no menu item " + std::string(id.name));
    return it->second;
}

const ItemState& MenuState::Item(const ItemId& id) const {
    // The cast changes nothing, because the other overload searches with find and never inserts;
    // the result is const again for the caller.
    return const_cast<MenuState*>(this)->Item(id);
}

// An unknown menu reads as hidden, and in MenuEnabled as disabled, whereas the two setters throw
// for it.
bool MenuState::MenuVisible(std::string_view menu) const {
    const auto it = menus_.find(menu);
    return it != menus_.end() && it->second.visible;
}
bool MenuState::MenuEnabled(std::string_view menu) const {
    const auto it = menus_.find(menu);
    return it != menus_.end() && it->second.enabled;
}
void MenuState::SetMenuVisible(std::string_view menu, bool visible) {
    const auto it = menus_.find(menu);
    if (it == menus_.end()) throw std::out_of_range("no menu " + std::string(menu));
    it->second.visible = visible;
}
void MenuState::SetMenuEnabled(std::string_view menu, bool enabled) {
    const auto it = menus_.find(menu);
    if (it == menus_.end()) throw std::out_of_range("no menu " + std::string(menu));
    it->second.enabled = enabled;
}
bool MenuState::ButtonEnabled(int index) const {
    if (index < 1 || index > 21) throw std::out_of_range("no toolbar button");
    return buttons_[static_cast<size_t>(index)];
}
void MenuState::SetButtonEnabled(int index, bool enabled) {
    if (index < 1 || index > 21) throw std::out_of_range("no toolbar button");
    buttons_[static_cast<size_t>(index)] = enabled;
}

// Needs the item visible and enabled and its menu enabled. Whether the menu is visible is left out
// on purpose of the result: the context menus are marked hidden at start-up, yet their commands
// must stay usable.
bool MenuState::ItemUsable(const ItemId& id) const {
    const ItemState& item = Item(id);
    const auto menu = itemMenu_.find(id.name);
    return item.visible && item.enabled && menu != itemMenu_.end() && MenuEnabled(menu->second);
}

bool MenuState::ButtonUsable(int index) const {
    return toolbarEnabled_ && ButtonEnabled(index);
}

void ApplyStartupMenus(MenuState& s, bool insidersFileExists) {
    // The text after the tab is a key hint inside the caption; no key is bound by it.
    s.Item({"SelCanselItem", -1}).caption = "選択解除\tESC";
    s.Item({"PropItem", -1}).caption = "プロパティ（データ入力）\tCtrl+右クリック";
    for (const char* popup : {"Inp1Menu", "Inp1MenuG", "OutDivMenu", "jwMenu"}) {
        s.SetMenuVisible(popup, false);  // shown only as context menus
    }
    s.SetMenuVisible("TestMenu", false);
    s.Item({"GridBendItem", 0}).visible = false;
    s.Item({"GridBendItem", 1}).visible = false;
    // This separator stands right above the two GridBendItem entries, the last of their menu, and
    // would be left hanging at its end if it stayed visible.
    s.Item({"sep65", -1}).visible = false;
    // Undoes the Hidden(Off(...)) of BuildMenus, so both ranges have to stay the same.
    for (int i = 3; i <= 6; ++i) {
        auto& item = s.Item({"SaveOldVerItem", i});
        item.visible = true;
        item.enabled = true;
    }
    s.SetMenuVisible("QorMenu", insidersFileExists);
}

// Entry i shows recentFiles[i - 1], with its number as access key: a first path "a.jdt" becomes
// "&1 a.jdt". The separator follows the first path alone, so the list must be filled from the
// front without gaps.
void ApplyRecentFiles(MenuState& s, const std::array<std::string, 4>& recentFiles) {
    for (int i = 1; i <= 4; ++i) {
        const std::string& path = recentFiles[static_cast<size_t>(i - 1)];
        auto& item = s.Item({"FileArrItem", i});
        item.visible = !path.empty();
        item.caption = "&" + std::to_string(i) + " " + path;
    }
    s.Item({"FileArrItem", 0}).visible = !recentFiles[0].empty();
}

void OnProjectReset(MenuState& s) {
    for (const auto& id : kResultItems) s.Item(id).enabled = false;
    s.Item(kMessageItem).enabled = false;
    for (int b = 15; b <= 19; ++b) s.SetButtonEnabled(b, false);
}

// Unlike OnProjectReset this starts at button 16: the messages of the last run can still be read
// when its results no longer count.
void OnResultsInvalidated(MenuState& s) {
    for (const auto& id : kResultItems) s.Item(id).enabled = false;
    for (int b = 16; b <= 19; ++b) s.SetButtonEnabled(b, false);
}

// Takes away the buttons but not the menu items. OnCalculationEnd gives back button 15; 16 to 19
// stay off until OnReportRunEnd turns on those the run covers.
void OnCalculationStart(MenuState& s) {
    for (int b = 15; b <= 19; ++b) s.SetButtonEnabled(b, false);
}

void OnCalculationEnd(MenuState& s) {
    s.SetButtonEnabled(15, true);
    s.Item(kMessageItem).enabled = true;
}

// With runMode 1 and allowableStressRoute 0, buttons 15, 16, 17 and 19 come on and 18 keeps its
// state; with another runMode 17 stays as it was too.
void OnReportRunEnd(MenuState& s, int16_t runMode, int16_t allowableStressRoute,
                    int16_t memberDesignDone) {
    // Only turns commands on: what the results of this run do not cover keeps its state.
    s.Item(kMessageItem).enabled = true;
    s.Item({"AnsNsItem", -1}).enabled = true;
    s.Item({"AnsTextItem", -1}).enabled = true;
    for (int b : {15, 16, 19}) s.SetButtonEnabled(b, true);
    if (runMode == 1) {
        // The distribution diagram, the roof shape, the hardware and CSV lists and the floor
        // shear diagram need the member results of an ordinary calculation.
        for (const char* name : {"AnsAreaItem", "testYaneItem", "HariKanaItem", "csvItem"}) {
            s.Item({name, -1}).enabled = true;
        }
        s.SetButtonEnabled(17, true);
        if (allowableStressRoute != 0) {
            s.Item({"AnsQmItem", -1}).enabled = true;
            s.SetButtonEnabled(18, true);
        }
    }
    // Compares with exactly -1, so a 1 does not count as done. The test stands outside the runMode
    // branch and applies to any run.
    if (memberDesignDone == -1) s.Item({"CalcItem", 2}).enabled = true;
}

// Locks or frees the menus of the bar and the toolbar as a whole. The flags of single items and
// buttons are not touched, so what was disabled before the lock is still disabled after it; the
// context menus are not covered.
void EnableMainMenus(MenuState& s, bool enabled) {
    for (const char* menu :
         {"FileMenu", "CalcMenu", "OptiOnMenu", "WindowMenu", "HelpMenu", "TestMenu", "QorMenu"}) {
        s.SetMenuEnabled(menu, enabled);
    }
    s.SetToolbarEnabled(enabled);
}

// Menu item and button 5 are switched together, which also takes LoadItem off the button but not
// out of the menu.
void SetDetailCommandEnabled(MenuState& s, bool enabled) {
    s.Item({"TmlrunItem", -1}).enabled = enabled;
    s.SetButtonEnabled(5, enabled);
}

// Flips the tick and returns the new value; the caller shows or hides the bar by it. The table
// starts the item ticked, so the first call returns false.
bool ToggleToolbarItem(MenuState& s) {
    auto& item = s.Item({"TbarItem", -1});
    item.checked = !item.checked;
    return item.checked;
}

bool ToggleStatusBarItem(MenuState& s) {
    auto& item = s.Item({"SbarItem", -1});
    item.checked = !item.checked;
    return item.checked;
}

std::string AboutVersionText(const std::string& productName, int32_t maxGrid) {
    std::string text = productName;
    // The grid size is named only above 181, and one less than maxGrid is shown: 201 gives "
    // (200)", 181 gives nothing.
    if (maxGrid > 181) text += " (" + std::to_string(maxGrid - 1) + ")";
    return text + "   Ver " + std::string(kProgramVersion);
}

// Tick i sets bit i: first and third ticked give 1 + 4 = 5, none gives 0, all four give 15.
int16_t CsvSelectionBits(const std::array<bool, 4>& ticked) {
    int16_t bits = 0;
    for (size_t i = 0; i < ticked.size(); ++i) {
        if (ticked[i]) bits = static_cast<int16_t>(bits | (1 << i));
    }
    return bits;
}

namespace {
// The data path without its extension; an untitled project's results go into the working
// folder, like its PDF, never into whatever folder the program was started from.
std::string ResultStem(const std::string& currentDataPath, const std::string& workFolder) {
    // Folder and name are joined as they stand, with no separator put between them and no
    // extension removed.
    if (currentDataPath == datafile::kUntitledPath) return workFolder + datafile::kUntitledPath;
    return core::StripFileExtension(currentDataPath);
}
}  // namespace

std::string ResultDataPathFor(const std::string& currentDataPath, const std::string& workFolder) {
    return ResultStem(currentDataPath, workFolder) + ".JDO";
}

// Differs from ResultDataPathFor in the extension alone, so both results of a project lie side by
// side and neither overwrites the other.
std::string NValueResultPathFor(const std::string& currentDataPath, const std::string& workFolder) {
    return ResultStem(currentDataPath, workFolder) + ".JDN";
}

}  // namespace app
