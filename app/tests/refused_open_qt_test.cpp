// A project file refused while a calculated project is open: the two-storey sample calculated
// ("全て計算") with its message window and every result window up, then Open of a file the
// reader refuses, in its body (a column on a grid line beyond the grid) or in its header. The
// project stays, and so does the window as it was: the message window with its log, every
// result window, and the commands that show them, each of which still opens its window.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/drawing_windows_qt.h"
#include "shell/menus.h"
#include "shell/message_form_qt.h"
#include "app/result_viewer_qt.h"
#include "app/tests/drawing_window_test.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "ui/members/member_check_qt.h"
#include "ui/results/floor_q_qt.h"
#include "ui/results/out_text_qt.h"
#include "ui/results/stress_elevation_qt.h"

namespace fs = std::filesystem;

namespace {

class RefusedOpenQt : public apptest::DrawingWindowTest {
  protected:
    void SetUp() override { Start("tml_refused_open"); }
};

struct ResultCommand {
    app::ItemId item;
    std::function<QWidget*()> window;  // the window it shows, while open
};

std::vector<ResultCommand> ResultCommands(app::MainForm& form) {
    return {
        {{"MessageItem", -1}, [&form]() -> QWidget* { return form.MessageWindow(); }},
        {{"AnsNsItem", -1}, []() -> QWidget* { return app::StressElevationWindowOpen(); }},
        {{"AnsAreaItem", -1}, []() -> QWidget* { return app::MemberCheckWindowOpen(); }},
        {{"AnsQmItem", -1}, []() -> QWidget* { return app::FloorQWindowOpen(); }},
        {{"AnsTextItem", -1}, []() -> QWidget* { return app::ResultViewer(); }},
    };
}

TEST_F(RefusedOpenQt, TheLogTheResultWindowsAndTheirCommandsStay) {
    const fs::path house = dir_ / "house.Jdt";
    const std::string bytes = [&] {
        std::ifstream in(house, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // The first column of the ground floor (line 1002) on grid line 182, beyond the grid.
    const std::string column = ":HASHIRA1\r\n 30 \r\n 1  1  12";
    ASSERT_NE(bytes.find(column), std::string::npos);
    std::string beyond = bytes;
    beyond.replace(bytes.find(column), column.size(), ":HASHIRA1\r\n 30 \r\n 182  1  12");
    std::ofstream(dir_ / "beyond.Jdt", std::ios::binary) << beyond;
    std::ofstream(dir_ / "newer.Jdt", std::ios::binary)
        << "Z02I100SD3\r\nVersion 9.00\r\n:GENERAL1\r\n";

    Run(0);
    const auto commands = ResultCommands(Form());
    Form().RunCommand({"MessageItem", -1});
    ASSERT_NE(Form().MessageWindow(), nullptr);
    const std::string log = Form().MessageWindow()->MessageText();
    ASSERT_FALSE(log.empty());
    const std::string caption = core::app().MainCaption;
    const int16_t columns = core::plan().ColumnCount[1];

    const struct {
        const char* file;
        const char* said;
    } files[] = {{"beyond.Jdt", "1002 行目を読み込めません。"}, {"newer.Jdt", "Version 9.00"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        // Every result window up, as the user left them.
        std::vector<QWidget*> before;
        for (const ResultCommand& c : commands) {
            ASSERT_TRUE(Form().Action(c.item)->isEnabled()) << c.item.name;
            Form().RunCommand(c.item);
            ASSERT_NE(c.window(), nullptr) << c.item.name;
            before.push_back(c.window());
        }
        platform::headless()->Clear();
        {
            apptest::DialogAnswer answer((dir_ / f.file).string());
            Form().RunCommand({"LoadItem", -1});
            EXPECT_TRUE(answer.answered);
        }
        QTest::qWait(50);
        const auto& shown = platform::headless()->Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find(f.said), std::string::npos) << shown[0].text;

        // The project is the sample still, with its windows as they were.
        EXPECT_EQ(core::app().CurrentDataPath, house.string());
        EXPECT_EQ(core::app().MainCaption, caption);
        EXPECT_EQ(core::plan().ColumnCount[1], columns);
        EXPECT_TRUE(core::app().ResultCommandsEnabled);
        for (size_t i = 0; i < commands.size(); ++i) {
            const ResultCommand& c = commands[i];
            EXPECT_EQ(c.window(), before[i]) << c.item.name << " stays open";
            if (c.window() != nullptr) {
                EXPECT_TRUE(c.window()->isVisible()) << c.item.name;
            }
            EXPECT_TRUE(Form().Action(c.item)->isEnabled()) << c.item.name;
        }
        for (int button = 15; button <= 19; ++button)
            EXPECT_TRUE(Form().ToolbarButton(button)->isEnabled()) << "toolbar button " << button;
        ASSERT_NE(Form().MessageWindow(), nullptr);
        EXPECT_EQ(Form().MessageWindow()->MessageText(), log);

        // Closed, each window opens again through its command.
        for (const ResultCommand& c : commands) {
            if (QWidget* w = c.window()) w->close();
            ASSERT_TRUE(apptest::WaitFor([&c] { return c.window() == nullptr; })) << c.item.name;
        }
        for (const ResultCommand& c : commands) {
            Form().RunCommand(c.item);
            ASSERT_NE(c.window(), nullptr) << c.item.name << " opens";
            EXPECT_TRUE(c.window()->isVisible()) << c.item.name;
        }
        EXPECT_EQ(Form().MessageWindow()->MessageText(), log);
    }
}

}  // namespace
