#include "app/main_program_qt.h"
#include "app/program_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QLocalServer>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTest>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/commands.h"
#include "shell/file_dialogs_qt.h"
#include "app/main_form_qt.h"
#include "shell/shell_hooks.h"
#include "shell/shell_state.h"
#include "platform/single_instance_qt.h"
#include "app/tests/held_answer.h"
#include "shell/tests/qt_test_app.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/project_file_state.h"
#include "platform/ui.h"
#include "datafile/tests/file_test_util.h"
#include "report/report_run.h"

namespace fs = std::filesystem;

namespace {

using filetest::ReadAll;

class StartQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        prog_ = fs::temp_directory_path() / ("tml_start_" + std::to_string(::getpid()));
        fs::remove_all(prog_);
        fs::create_directories(prog_);
        std::ofstream(prog_ / "hashiraA.WMF") << "x";
        std::ofstream(prog_ / "hashiraB.WMF") << "x";
        std::ofstream(prog_ / "house.Jdt") << "x";
        app::dataFileServiceHooks().openDataFile = [this](const std::string& path, bool windows) {
            opened.emplace_back(path, windows);
        };
        options.appFolder = prog_.string();
        options.table = &table_;
    }
    void TearDown() override {
        platform::SetUi(std::move(previousUi_));
        app::ResetProgramState();
        fs::remove_all(prog_);
    }

    app::StartOptions options;
    app::CommandTable table_;
    std::unique_ptr<platform::Ui> previousUi_;
    fs::path prog_;
    std::vector<std::pair<std::string, bool>> opened;
};

TEST_F(StartQt, RunFlagWithoutADataFileWritesOneAndEnds) {
    options.arguments = {"/R-"};
    const app::StartOutcome out = app::StartMainProgram(options);
    EXPECT_FALSE(out.goOn);
    EXPECT_NE(out.exitCode, 0);
    EXPECT_EQ(out.program.form, nullptr);
    EXPECT_EQ(ReadAll(prog_ / "AutoCal.end"), " 1 \r\n");
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST_F(StartQt, AMissingRequiredFileEndsTheStartWithItsMessage) {
    fs::remove(prog_ / "hashiraB.WMF");
    const app::StartOutcome out = app::StartMainProgram(options);
    EXPECT_FALSE(out.goOn);
    EXPECT_NE(out.exitCode, 0);
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_NE(platform::headless()->Shown()[0].text.find("hashiraB.WMF"), std::string::npos);
}

TEST_F(StartQt, StartsWithTheFileOfTheCommandLineAndShowsTheBar) {
    options.arguments = {(prog_ / "house.Jdt").string(), "/R+"};
    app::StartOutcome out = app::StartMainProgram(options);
    ASSERT_TRUE(out.goOn);
    EXPECT_EQ(out.exitCode, 0);
    ASSERT_NE(out.program.form, nullptr);
    EXPECT_TRUE(out.program.form->isVisible());
    EXPECT_EQ(out.program.form->height(), out.program.form->BarHeight());
    // Switches after the path are ignored: no calculation was armed.
    EXPECT_EQ(app::shell().AutoCalcOption, 0);
    EXPECT_FALSE(out.program.form->CalculationTimer()->isActive());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (std::pair<std::string, bool>{(prog_ / "house.Jdt").string(), true}));
    EXPECT_EQ(core::app().WorkFolder, prog_.string() + "/");
    // The work files go to a folder of the program's own, made for it alone.
    const std::string own = core::app().OwnWorkFolder;
    EXPECT_EQ(fs::path(own).parent_path().filename().string().rfind("tml-work-", 0), 0u) << own;
    EXPECT_EQ(own.rfind(prog_.string(), 0), std::string::npos) << own;
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0) << own;
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(app::shell().workFiles.messageFilePath, own + "MESSAGE.TMP");
}

// The desktop shows the window with the program's icon and groups it under its entry
// tml.desktop; every window of the program takes the same icon.
TEST_F(StartQt, TheWindowShowsTheProgramsIconAndNamesItsDesktopEntry) {
    app::StartOutcome out = app::StartMainProgram(options);
    ASSERT_TRUE(out.goOn);
    ASSERT_NE(out.program.form, nullptr);
    const QIcon icon = out.program.form->windowIcon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
    EXPECT_EQ(QGuiApplication::windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("tml"));
}

TEST_F(StartQt, StartReadsTheSampleThroughTheDataFileLayer) {
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                  prog_ / "house.Jdt", fs::copy_options::overwrite_existing);
    app::ResetProgramState();
    const std::string file = (prog_ / "house.Jdt").string();
    options.arguments = {file};
    app::StartOutcome out = app::StartMainProgram(options);
    ASSERT_TRUE(out.goOn);
    EXPECT_TRUE(platform::headless()->Shown().empty());
    EXPECT_TRUE(out.program.form->isVisible());
    EXPECT_EQ(core::app().CurrentDataPath, file);
    EXPECT_GT(core::plan().StoreyCount, 0);
    EXPECT_NE(out.program.form->windowTitle().toStdString().find(file), std::string::npos);
    EXPECT_TRUE(out.program.form->Action({"FileArrItem", 1})->isVisible());
    // No sub program beside this one: its version is empty, and nothing was shown for it.
    EXPECT_EQ(app::shell().SubProgramVersion, "");
    EXPECT_FALSE(app::shell().SpoolFolder.empty());
    out = {};
    app::ResetProgramState();
}

// The commands that follow the results, as the window shows them.
std::string ResultCommands(const app::MainForm& form) {
    std::string out;
    for (const app::ItemId& id : {app::ItemId{"MessageItem", -1}, app::ItemId{"AnsQmItem", -1},
                                  app::ItemId{"HariKanaItem", -1}, app::ItemId{"csvItem", -1},
                                  app::ItemId{"CalcItem", 2}}) {
        out += form.Action(id)->isEnabled() ? '1' : '0';
    }
    out += ' ';
    for (int b = 15; b <= 19; ++b) out += form.ToolbarButton(b)->isEnabled() ? '1' : '0';
    return out;
}

TEST_F(StartQt, ResultCommandsFollowTheProjectAndTheMessageWindowItsLife) {
    app::ResetProgramState();  // the real data-file hooks
    app::StartOutcome out = app::StartMainProgram(options);
    ASSERT_TRUE(out.goOn);
    app::MainForm& form = *out.program.form;
    //          Msg Qm Kana csv Copy   buttons 15-19
    EXPECT_EQ(ResultCommands(form), "00000 00000");  // the first project's reset

    auto& mainWindow = core::mainWindowHooks();
    mainWindow.CalculationStarted();
    EXPECT_EQ(ResultCommands(form), "00000 00000");
    mainWindow.CalculationEnded();
    EXPECT_EQ(ResultCommands(form), "10000 10000");

    // The message window marks itself open while it is loaded.
    form.RunCommand({"MessageItem", -1});
    ASSERT_NE(form.MessageWindow(), nullptr);
    EXPECT_EQ(core::app().MessageWindowOpen, -1);

    // The end of the report run: an N-value run leaves the floor shear diagram and the
    // hardware and CSV lists off, even on the allowable-stress route; an ordinary run
    // with the member design turns them on; a later N-value run turns nothing off.
    auto& endReport = report::resultCommandHooks().EnableResultCommands;
    core::general().Routes.AllowableStressRoute = 1;
    endReport({0, 0, 2});
    EXPECT_EQ(ResultCommands(form), "10000 11001");
    endReport({-1, 0, 1});
    EXPECT_EQ(ResultCommands(form), "11111 11111");
    endReport({0, 0, 2});
    EXPECT_EQ(ResultCommands(form), "11111 11111");

    // An input change turns the results off, not the messages.
    core::InvalidateResults(1);
    EXPECT_EQ(ResultCommands(form), "10000 10000");
    EXPECT_NE(form.MessageWindow(), nullptr);
    // Without the allowable-stress route the floor shear diagram stays off.
    core::general().Routes.AllowableStressRoute = 0;
    endReport({0, 0, 1});
    EXPECT_EQ(ResultCommands(form), "10110 11101");

    // A new project closes the message window and turns everything off.
    core::app().DataModified = 0;
    form.RunCommand({"NewItem", 0});
    EXPECT_EQ(form.MessageWindow(), nullptr);
    EXPECT_EQ(core::app().MessageWindowOpen, 0);
    EXPECT_EQ(ResultCommands(form), "00000 00000");
    // Opened again, it is a new window with the text kept in its file.
    form.RunCommand({"MessageItem", -1});
    EXPECT_EQ(core::app().MessageWindowOpen, -1);
    out = {};
    app::ResetProgramState();
}

TEST_F(StartQt, ARunWhoseFileTheReaderRefusesEndsWithOneAndSaysWhy) {
    app::ResetProgramState();  // the real data-file hooks
    std::ofstream(prog_ / "house.Jdt") << "not a data file\r\n";
    int runs = 0;
    app::calculationHooks().runCalculation = [&runs] { ++runs; };
    const std::string file = (prog_ / "house.Jdt").string();
    options.arguments = {"/R-", file};
    ::testing::internal::CaptureStderr();
    app::StartOutcome out = app::StartMainProgram(options);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(out.goOn);
    EXPECT_NE(out.exitCode, 0);
    EXPECT_EQ(ReadAll(prog_ / "AutoCal.end"), " 1 \r\n");
    QTest::qWait(50);
    EXPECT_EQ(runs, 0);
    // One line, naming the file and what the reader said.
    EXPECT_EQ(said.find("tml: " + file + ": "), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    ASSERT_FALSE(platform::headless()->Shown().empty());
    EXPECT_EQ(out.toldOnStderr, platform::headless()->Shown().back().text);
    out = {};
    app::ResetProgramState();
}

TEST_F(StartQt, ARunWithAMissingFileOrAFolderSaysWhyInOneLine) {
    for (const auto& [given, reason] : std::vector<std::pair<std::string, std::string>>{
             {(prog_ / "gone.Jdt").string(), "no such file"},
             {prog_.string(), "a folder, not a data file"},
             {(prog_ / "noextension").string(), "a name without \".\" is not a data file"}}) {
        std::ofstream(prog_ / "noextension") << "x";
        options.arguments = {"/R-", given};
        ::testing::internal::CaptureStderr();
        const app::StartOutcome out = app::StartMainProgram(options);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tml: " + given + ": " + reason + "\n");
        EXPECT_FALSE(out.goOn);
        EXPECT_EQ(ReadAll(prog_ / "AutoCal.end"), " 1 \r\n");
        fs::remove(prog_ / "AutoCal.end");
    }
}

// A first start with a name that is no readable data file starts with a new project and says
// why it could not open the file.
TEST_F(StartQt, AFirstStartWithAFileItCannotReadStartsANewProjectAndSaysWhy) {
    app::ResetProgramState();  // the real data-file hooks
    ASSERT_EQ(::mkfifo((prog_ / "pipe.Jdt").c_str(), 0644), 0);
    for (const auto& [given, box] : std::vector<std::pair<std::string, std::string>>{
             {(prog_ / "gone.Jdt").string(),
              "ファイルが見つかりません。: " + (prog_ / "gone.Jdt").string()},
             {(prog_ / "pipe.Jdt").string(),
              "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。: " +
                  (prog_ / "pipe.Jdt").string()}}) {
        SCOPED_TRACE(given);
        platform::headless()->Clear();
        options.arguments = {given};
        app::StartOutcome out = app::StartMainProgram(options);
        ASSERT_TRUE(out.goOn);
        std::vector<std::string> shown;
        for (const auto& b : platform::headless()->Shown()) shown.push_back(b.text);
        EXPECT_EQ(shown, std::vector<std::string>{box});
        EXPECT_EQ(core::app().CurrentDataPath, "無題");
        EXPECT_NE(out.program.form->windowTitle().toStdString().find("無題"), std::string::npos);
        out = {};
        app::ResetProgramState();
    }
}

TEST_F(StartQt, AGoodRunSaysNothing) {
    app::dataFileServiceHooks().openDataFile = [](const std::string& path, bool) {
        core::app().CurrentDataPath = path;
    };
    options.arguments = {"/R-", (prog_ / "house.Jdt").string()};
    ::testing::internal::CaptureStderr();
    app::StartOutcome out = app::StartMainProgram(options);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(out.goOn);
}

TEST(QtTexts, MessageBoxButtonsReadInJapanese) {
    QApplication& application = apptest::QtApp();
    ASSERT_TRUE(app::InstallQtTranslations(application));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                           QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
    EXPECT_FALSE(box.button(QMessageBox::Ok)->text().isEmpty());
    // The other tests see Qt's texts as they were.
    for (QTranslator* t : application.findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The sub program's version from the first line of its answer, however long the answer takes;
// a sub program that is there but tells no version is named with the reason.
TEST_F(StartQt, SubProgramVersionIsTakenFromTheFirstLineOfItsAnswer) {
    const fs::path sub = prog_ / "tmlsub";
    struct Case {
        const char* script;  // the sub program; nullptr: none
        std::string text, missing;
        int hangMs = app::kSubVersionHangMs;
    };
    const Case cases[] = {
        {"echo ' tmlsub 1.2.3 '\necho second line 9.9", " , TML-sub  Ver 1.02", ""},
        {"echo 'tmlsub 06.15'", " , TML-sub  Ver 6.15", ""},
        // A version printed is the version, whatever the program's end.
        {"echo 'tmlsub 6.10'\nexit 1", " , TML-sub  Ver 6.10", ""},
        {"echo 'tmlsub'\necho 1.0", "",
         sub.string() + " --version の答えに版がありません（終了状態 0）"},
        {"exit 3", "", sub.string() + " --version の答えに版がありません（終了状態 3）"},
        {"sleep 30", "", sub.string() + " --version が 1 秒たっても答えません", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(sub) << "#!/bin/sh\n" << c.script << "\n";
        fs::permissions(sub, fs::perms::owner_all);
        const app::SubProgramVersionFound found =
            app::FindSubProgramVersion(prog_.string(), c.hangMs);
        EXPECT_EQ(found.text, c.text);
        EXPECT_EQ(found.missing, c.missing);
    }
    {
        // A slow answer (a loaded machine), given only while the lookup waits: the same answer.
        const apptest::HeldAnswer held(prog_);
        held.Reset();
        std::ofstream(sub) << "#!/bin/sh\n" << held.Hold() << "echo 'tmlsub 6.10'\n";
        fs::permissions(sub, fs::perms::owner_all);
        std::thread release = held.ReleaseWhenAskedInBackground();
        const app::SubProgramVersionFound found = app::FindSubProgramVersion(prog_.string());
        release.join();
        EXPECT_TRUE(held.Asked());
        EXPECT_EQ(found.text, " , TML-sub  Ver 6.10");
        EXPECT_EQ(found.missing, "");
        held.Reset();
    }
    // A program folder made for one run (a folder runner's) holds a link to the sub program:
    // the warning names the program itself, which is still there when the warning is read.
    const fs::path real = prog_ / "installed" / "tmlsub";
    fs::create_directories(real.parent_path());
    std::ofstream(real) << "#!/bin/sh\nsleep 30\n";
    fs::permissions(real, fs::perms::owner_all);
    const fs::path runFolder = prog_ / "run-program";
    fs::create_directories(runFolder);
    fs::create_symlink(real, runFolder / "tmlsub");
    EXPECT_EQ(app::FindSubProgramVersion(runFolder.string(), 300).missing,
              fs::canonical(real).string() + " --version が 1 秒たっても答えません");
    fs::permissions(sub, fs::perms::owner_read);
    EXPECT_EQ(app::FindSubProgramVersion(prog_.string()).missing,
              sub.string() + " を実行できません");
    // No sub program at all: the report names none, and that is no fault.
    fs::remove(sub);
    const app::SubProgramVersionFound none = app::FindSubProgramVersion(prog_.string());
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.missing, "");
}

TEST_F(StartQt, ASilentRunArmsTheCalculationAndShowsNothing) {
    int runs = 0;
    app::calculationHooks().runCalculation = [&runs] { ++runs; };
    options.arguments = {"/R-", (prog_ / "house.Jdt").string()};
    app::StartOutcome out = app::StartMainProgram(options);
    ASSERT_TRUE(out.goOn);
    EXPECT_FALSE(out.program.form->isVisible());
    EXPECT_EQ(out.program.form->MessageWindow(), nullptr);
    EXPECT_TRUE(apptest::WaitFor([&] { return runs == 1; }));
}

TEST_F(StartQt, ASecondStartHandsOverToTheFirstAndEnds) {
    fs::create_directories(prog_ / "run");
    fs::permissions(prog_ / "run", fs::perms::owner_all);
    options.instanceServerName = QString::fromStdString((prog_ / "run" / "instance").string());
    app::StartOutcome first = app::StartMainProgram(options);
    ASSERT_TRUE(first.goOn);
    ASSERT_NE(first.program.server, nullptr);
    EXPECT_TRUE(first.program.server->Listening());
    ASSERT_EQ(opened.size(), 1u);  // the new project of the first start
    EXPECT_EQ(opened[0].first, "");

    // The second start runs in its own thread while the first one serves events.
    const std::string file = (prog_ / "house.Jdt").string();
    std::atomic<bool> done{false};
    app::StartOutcome second;
    std::thread other([&] {
        app::StartOptions o = options;
        o.arguments = {file};
        second = app::StartMainProgram(o);
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    other.join();
    EXPECT_FALSE(second.goOn);
    EXPECT_EQ(second.exitCode, 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].first, file);

    // A name that is no file is handed over as that name, in full, so that the window can say
    // it finds no such file and keep its project (an empty name would start a new one).
    done = false;
    std::thread third([&] {
        app::StartOptions o = options;
        o.arguments = {(prog_ / "sub" / ".." / "gone.Jdt").string()};
        second = app::StartMainProgram(o);
        done = true;
    });
    clock.restart();
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    third.join();
    EXPECT_FALSE(second.goOn);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].first, (prog_ / "gone.Jdt").string());
    first.program.form->close();
    EXPECT_FALSE(first.program.server->Listening());
}

TEST_F(StartQt, TheBarComesBackWhereItWasClosed) {
    app::StartOutcome first = app::StartMainProgram(options);
    ASSERT_TRUE(first.goOn);
    ASSERT_NE(first.program.form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.program.form.get()));
    core::app().RememberWindowSizes = 1;
    const QPoint corner(120, 90);  // the frame's corner, where the user left it
    first.program.form->move(corner);
    ASSERT_TRUE(apptest::WaitFor([&] { return first.program.form->pos() == corner; }));
    first.program.form->close();

    // Started again, and again: the frame stands where it was, not a title bar lower each time.
    for (int start = 0; start < 2; ++start) {
        app::StartOutcome again = app::StartMainProgram(options);
        ASSERT_TRUE(again.goOn);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(again.program.form.get()));
        EXPECT_EQ(again.program.form->pos(), corner) << "start " << start;
        EXPECT_EQ(again.program.form->frameGeometry().topLeft(), corner);
        again.program.form->close();
    }
}

}  // namespace
