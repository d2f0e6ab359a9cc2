/*
 * Checks the rules behind the menus, toolbar and shortcut keys without opening a window. Part of
 * the tests look things up in the fixed tables, where a command is identified by its name and
 * index together. The others apply program events to a MenuState and read back what is visible,
 * enabled and checked; there the order of events matters, since each works on what the last one
 * left. The command table is tested with a headless UI that records its message boxes.
 */
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "shell/commands.h"
#include "platform/ui.h"

namespace {

using app::ItemId;

// `shift` adds up modifier bits: 1 Shift, 2 Ctrl, 4 Alt, so 3 is Ctrl+Shift. `result` is -1 for a
// key that runs a menu command. A result of 0 does not mean that nothing ran: key 122 runs
// kCopyFData and still returns 0.
struct KeyCase {
    int16_t shift;
    int16_t key;
    ItemId runs;  // empty name: nothing runs
    int16_t result;
};

TEST(ShortCutKey, WholeKeyMapWithExactModifiers) {
    const std::vector<KeyCase> cases{
        {2, 78, {"NewItem", 0}, -1},
        {2, 79, {"LoadItem", -1}, -1},
        {2, 83, {"SaveItem", -1}, -1},
        {2, 80, {"PrintItem", -1}, -1},
        {0, 115, {"TmlrunItem", -1}, -1},
        {0, 116, {"CalcItem", 0}, -1},
        {0, 123, {"SaveAsItem", -1}, -1},
        {0, 122, app::kCopyFData, 0},
        // Any other modifier state does nothing.
        {3, 83, {}, 0},   // Ctrl+Shift+S
        {4, 116, {}, 0},  // Alt+F5
        {1, 123, {}, 0},  // Shift+F12
        {2, 116, {}, 0},  // Ctrl+F5
        {0, 78, {}, 0},   // plain N
        {2, 65, {}, 0},   // Ctrl+A belongs to the windows
        {2, 122, {}, 0},  // Ctrl+F11
    };
    for (const auto& c : cases) {
        // Collecting the ids, rather than keeping the last one, also catches a key that runs two
        // commands.
        std::vector<ItemId> ran;
        const int16_t result =
            app::ShortCutKey(c.key, c.shift, [&](const ItemId& id) { ran.push_back(id); });
        EXPECT_EQ(result, c.result) << c.shift << "+" << c.key;
        if (c.runs.name.empty()) {
            EXPECT_TRUE(ran.empty()) << c.shift << "+" << c.key;
        } else {
            // ASSERT leaves the test here, so ran[0] is not read from an empty list.
            ASSERT_EQ(ran.size(), 1u) << c.shift << "+" << c.key;
            EXPECT_EQ(ran[0], c.runs);
        }
    }
}

TEST(MenuTables, EveryKeyAndButtonTargetIsAMenuItem) {
    for (const auto& k : app::ShortCutDefinitions()) {
        // kCopyFData is reached by key alone and has no menu item to find.
        if (k.runs == app::kCopyFData) continue;
        EXPECT_NE(app::FindMenuItem(k.runs), nullptr) << k.runs.name;
    }
    for (const auto& b : app::ToolbarDefinitions()) {
        if (b.separator) continue;
        EXPECT_NE(app::FindMenuItem(b.command), nullptr) << b.index;
    }
    // Item ids are unique.
    std::set<std::pair<std::string, int>> seen;
    for (const auto& menu : app::MenuDefinitions()) {
        for (const auto& item : menu.items) {
            // insert reports false for a pair already present. Items may share a name as long as
            // their indexes differ, as CalcItem 0 and 1 do.
            EXPECT_TRUE(seen.insert({std::string(item.id.name), item.id.index}).second)
                << item.id.name << item.id.index;
        }
    }
}

TEST(Toolbar, ButtonsTooltipsAndCommands) {
    const auto& b = app::ToolbarDefinitions();
    ASSERT_EQ(b.size(), 21u);
    const std::set<int> separators{1, 4, 8, 11, 20, 21};
    for (const auto& button : b) {
        EXPECT_EQ(button.separator, separators.count(button.index) > 0) << button.index;
        // Buttons 15 to 19 start disabled; they are the ones that follow the results, tested in
        // EnableModel.
        EXPECT_EQ(button.enabledAtStart, button.index < 15 || button.index > 19) << button.index;
    }
    // The vector is read by position from 0 while buttons are numbered from 1, so b[4] is the
    // fifth entry.
    EXPECT_STREQ(b[4].tooltip, "ファイルを開く");
    EXPECT_STREQ(b[14].tooltip, "ﾒｯｾｰｼﾞ");
    EXPECT_STREQ(b[17].tooltip, "床Ｑ図");

    // Button 5 has two commands: a plain click gives TmlrunItem, and each modifier state tried
    // here gives LoadItem.
    EXPECT_EQ(app::ToolbarCommand(5, 0), (ItemId{"TmlrunItem", -1}));
    for (int16_t shift : {1, 2, 4, 3}) {
        EXPECT_EQ(app::ToolbarCommand(5, shift), (ItemId{"LoadItem", -1}));
    }
    EXPECT_EQ(app::ToolbarCommand(3, 0), (ItemId{"NewItem", 1}));
    EXPECT_EQ(app::ToolbarCommand(9, 0), (ItemId{"CalcItem", 1}));
    EXPECT_EQ(app::ToolbarCommand(10, 1), (ItemId{"CalcItem", 0}));
    // Separators 1 and 21 have no command, and neither do 0 and 22, which lie just outside the
    // table.
    EXPECT_FALSE(app::ToolbarCommand(1, 0));
    EXPECT_FALSE(app::ToolbarCommand(21, 0));
    EXPECT_FALSE(app::ToolbarCommand(0, 0));
    EXPECT_FALSE(app::ToolbarCommand(22, 0));
}

TEST(CalcCommands, ModesOfTheCalculateItems) {
    EXPECT_EQ(app::CalcModeForIndex(0), 0);
    EXPECT_EQ(app::CalcModeForIndex(1), 1);
    EXPECT_EQ(app::CalcModeForIndex(4), 0x1000);
    EXPECT_EQ(app::CalcModeForIndex(5), 0x3000);
    // Indexes 2 and 3 start no calculation; for 2, PlanCalcCommand asks for the copy dialog
    // instead.
    EXPECT_FALSE(app::CalcModeForIndex(2));
    EXPECT_FALSE(app::CalcModeForIndex(3));
    EXPECT_EQ(app::ResultDataPathFor("/d/house.Jdt", "/w/"), "/d/house.JDO");
    // Only a dot in the file name starts an extension. The one in the folder "/d.x" is left alone,
    // and ".JDN" is appended to "house".
    EXPECT_EQ(app::NValueResultPathFor("/d.x/house", "/w/"), "/d.x/house.JDN");
    // An untitled project's results go into the working folder.
    EXPECT_EQ(app::ResultDataPathFor("無題", "/w/"), "/w/無題.JDO");
    EXPECT_EQ(app::NValueResultPathFor("無題", "/w/"), "/w/無題.JDN");
}

TEST(StartupMenus, PopupsTestMenuAndInsiders) {
    app::MenuState s;
    // Hidden as defined; ApplyStartupMenus is what makes the old-version items usable, so it has
    // to run before the menus are shown.
    EXPECT_FALSE(s.Item({"SaveOldVerItem", 4}).visible);
    app::ApplyStartupMenus(s, false);
    for (const char* m : {"Inp1Menu", "Inp1MenuG", "OutDivMenu", "jwMenu", "TestMenu", "QorMenu"}) {
        EXPECT_FALSE(s.MenuVisible(m)) << m;
    }
    EXPECT_TRUE(s.MenuVisible("FileMenu"));
    EXPECT_EQ(s.Item({"SelCanselItem", -1}).caption, "選択解除\tESC");
    EXPECT_EQ(s.Item({"PropItem", -1}).caption, "プロパティ（データ入力）\tCtrl+右クリック");
    EXPECT_FALSE(s.Item({"GridBendItem", 0}).visible);
    EXPECT_FALSE(s.Item({"sep65", -1}).visible);
    for (int i = 0; i <= 12; ++i) EXPECT_TRUE(s.ItemUsable({"SaveOldVerItem", i})) << i;
    EXPECT_EQ(s.Item({"SaveOldVerItem", 8}).caption, "Ver7.00-180 の形式で保管 (prog7.1/7.5)");

    // A fresh state, because the first one already has QorMenu hidden. The flag alone decides
    // whether that menu appears.
    app::MenuState insiders;
    app::ApplyStartupMenus(insiders, true);
    EXPECT_TRUE(insiders.MenuVisible("QorMenu"));
}

TEST(RecentFiles, CaptionsAndSeparator) {
    app::MenuState s;
    app::ApplyRecentFiles(s, {"/d/a.Jdt", "/d/b.Jdt", "", ""});
    // Index 0 is the separator, shown while there is a recent file. Files start at index 1, so the
    // second path becomes item 2 with "&2" as its key.
    EXPECT_TRUE(s.Item({"FileArrItem", 0}).visible);
    EXPECT_EQ(s.Item({"FileArrItem", 2}).caption, "&2 /d/b.Jdt");
    EXPECT_TRUE(s.Item({"FileArrItem", 2}).visible);
    EXPECT_FALSE(s.Item({"FileArrItem", 3}).visible);
    // Applying an empty list to the same state must also take back the entries and the separator
    // shown before.
    app::ApplyRecentFiles(s, {"", "", "", ""});
    EXPECT_FALSE(s.Item({"FileArrItem", 0}).visible);
    EXPECT_FALSE(s.Item({"FileArrItem", 1}).visible);
}

// The items that follow the results, in one order, and the buttons 15..19.
const std::vector<ItemId> kFollowing{
    {"MessageItem", -1},  {"AnsNsItem", -1},   {"AnsAreaItem", -1},
    {"AnsQmItem", -1},    {"AnsTextItem", -1}, {"testYaneItem", -1},
    {"HariKanaItem", -1}, {"csvItem", -1},     {"CalcItem", 2}};

// Writes one digit for each item in kFollowing order, a blank, then buttons 15 to 19. "100000000
// 10000" means only MessageItem and button 15 are on. It reads each one's own enabled flag, not
// whether its menu is usable.
std::string Snapshot(const app::MenuState& s) {
    std::string out;
    for (const auto& id : kFollowing) out += s.Item(id).enabled ? '1' : '0';
    out += ' ';
    for (int b = 15; b <= 19; ++b) out += s.ButtonEnabled(b) ? '1' : '0';
    return out;
}

TEST(EnableModel, FollowsTheResults) {
    app::MenuState s;
    //                  Msg Ns Area Qm Text Yane Kana csv Copy   buttons 15-19
    EXPECT_EQ(Snapshot(s), "000100111 00000");  // as defined
    // Four items are enabled as defined, so a reset is needed before the steps can start from all
    // off.
    app::OnProjectReset(s);
    EXPECT_EQ(Snapshot(s), "000000000 00000");

    struct Step {
        const char* name;
        std::function<void(app::MenuState&)> event;
        const char* expected;
    };
    // The steps run on one state, each expecting what the step before left, so they cannot be
    // reordered alone. The numbers given to OnReportRunEnd are the report kind (1 ordinary, 2
    // N-value), the route and the designed flag. A calculation start turns button 15 off but keeps
    // MessageItem, and the end brings the button back. An N-value report adds Ns, Text and buttons
    // 16 and 19; the ordinary one without route or design then adds the rest except Qm, Copy and
    // button 18.
    const std::vector<Step> steps{
        {"calc start", app::OnCalculationStart, "000000000 00000"},
        {"report, route on, designed", [](app::MenuState& m) { app::OnReportRunEnd(m, 1, 1, -1); },
         "111111111 11111"},
        {"calc end", app::OnCalculationEnd, "111111111 11111"},
        {"N-value report after it turns nothing off",
         [](app::MenuState& m) { app::OnReportRunEnd(m, 2, 1, 0); }, "111111111 11111"},
        {"input change", app::OnResultsInvalidated, "100000000 10000"},
        {"calc start again", app::OnCalculationStart, "100000000 00000"},
        {"calc end without report", app::OnCalculationEnd, "100000000 10000"},
        {"N-value report, route on", [](app::MenuState& m) { app::OnReportRunEnd(m, 2, 1, 0); },
         "110010000 11001"},
        {"ordinary report, no route, not designed",
         [](app::MenuState& m) { app::OnReportRunEnd(m, 1, 0, 0); }, "111011110 11101"},
        {"new project", app::OnProjectReset, "000000000 00000"},
    };
    for (const auto& step : steps) {
        step.event(s);
        EXPECT_EQ(Snapshot(s), step.expected) << step.name;
    }
}

TEST(EnableModel, MainMenusAndDetailHandOff) {
    app::MenuState s;
    // Two separate switches: the main menus as a whole, and the detail command. Turning the menus
    // back on must not release the detail command while its own switch is off.
    app::EnableMainMenus(s, false);
    app::SetDetailCommandEnabled(s, false);
    EXPECT_FALSE(s.ItemUsable({"SaveItem", -1}));
    EXPECT_FALSE(s.ButtonUsable(6));
    EXPECT_TRUE(s.ButtonEnabled(6));  // the button keeps its own state
    app::EnableMainMenus(s, true);
    EXPECT_TRUE(s.ItemUsable({"SaveItem", -1}));
    EXPECT_FALSE(s.ItemUsable({"TmlrunItem", -1}));  // until the outside program ends
    EXPECT_FALSE(s.ButtonUsable(5));
    app::SetDetailCommandEnabled(s, true);
    EXPECT_TRUE(s.ItemUsable({"TmlrunItem", -1}));
    EXPECT_TRUE(s.ButtonUsable(5));
}

TEST(OptionMenu, TogglesStartChecked) {
    app::MenuState s;
    EXPECT_TRUE(s.Item({"TbarItem", -1}).checked);
    // The toggles return the new state, so the first call on a checked item gives false.
    EXPECT_FALSE(app::ToggleToolbarItem(s));
    EXPECT_TRUE(app::ToggleToolbarItem(s));
    EXPECT_FALSE(app::ToggleStatusBarItem(s));
}

TEST(AboutAndCsv, TextsAndBits) {
    EXPECT_EQ(app::AboutVersionText("木造", 181), "木造   Ver 8.14 r01");
    EXPECT_EQ(app::AboutVersionText("木造", 241), "木造 (240)   Ver 8.14 r01");
    EXPECT_EQ(app::CsvSelectionBits({true, true, true, true}), 15);
    // The first choice is bit 1, the next ones 2, 4 and 8; the second and fourth together give 2 +
    // 8 = 10.
    EXPECT_EQ(app::CsvSelectionBits({false, true, false, true}), 10);
    EXPECT_EQ(app::CsvSelectionBits({false, false, false, false}), 0);
}

TEST(Commands, UnbuiltCommandSaysSoAndRunsNothing) {
    // Installed first, because the boxes are read back through platform::headless().
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    app::CommandTable table;
    int ranWith = -99;
    // A handler is registered by name alone and receives the index, so one handler serves all the
    // CalcItem entries.
    table.Register("CalcItem", [&](int index) { ranWith = index; });
    EXPECT_TRUE(table.Invoke({"CalcItem", 4}));
    EXPECT_EQ(ranWith, 4);
    EXPECT_TRUE(platform::headless()->Shown().empty());

    EXPECT_FALSE(table.Invoke({"PrintItem", -1}));
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text,
              "「印刷」はこのバージョンではまだ使用できません。");
    EXPECT_FALSE(table.Invoke(app::kCopyFData));
    // The boxes add up without a Clear between, so the second refusal is entry 1. The command has
    // a caption for the box although it is in no menu.
    EXPECT_EQ(platform::headless()->Shown()[1].text,
              "「部材のコピー」はこのバージョンではまだ使用できません。");
    EXPECT_EQ(app::PlainCaption({"SaveAsItem", -1}), "別名保管");
    EXPECT_EQ(app::PlainCaption({"NewItem", 1}), "新規作成 ［テンプレート使用］");
}

}  // namespace

namespace {

TEST(CalcCommands, WhatEachIndexPrepares) {
    // The second argument takes the values of CommandLine::autoCalcOption: 0 for none, 1 for "/R+"
    // and -1 for "/R-". Only -1 keeps the message window away.
    const auto all = app::PlanCalcCommand(0, 0, "/d/house.Jdt", "/w/");
    EXPECT_EQ(all.calcMode, 0);
    EXPECT_TRUE(all.showMessageWindow);
    EXPECT_EQ(all.resultDataPath, "/d/house.JDO");
    EXPECT_EQ(all.nValueResultPath, "/d/house.JDN");
    EXPECT_FALSE(app::PlanCalcCommand(0, -1, "/d/house.Jdt", "/w/").showMessageWindow);  // "/R-"
    EXPECT_TRUE(app::PlanCalcCommand(5, 1, "/d/house.Jdt", "/w/").showMessageWindow);
    EXPECT_EQ(app::PlanCalcCommand(5, 1, "/d/house.Jdt", "/w/").calcMode, 0x3000);
    const auto copy = app::PlanCalcCommand(2, 0, "/d/house.Jdt", "/w/");
    EXPECT_TRUE(copy.showCopyDialog);
    EXPECT_FALSE(copy.calcMode);
    EXPECT_FALSE(app::PlanCalcCommand(3, 0, "/d/house.Jdt", "/w/").calcMode);
}

}  // namespace
