// The built program's command-line runs ("/R-", "/R+"): each calculates exactly its own file,
// whatever its name, and tells its end in "AutoCal.end", its exit status and its lines; a run
// that cannot use its file, start or write its output says so and fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/held_answer.h"
#include "app/tests/program_processes.h"
#include "shell/tests/qt_test_app.h"

// The tests see the fixture and the helpers of the process tests by their own names.
namespace programtest {
namespace {

// A run's output file names the sub program's version whether it answers at once or only
// while the run waits for it (a loaded machine): the same file either way.
TEST_F(ProgramProcesses, ACommandLineRunWritesTheSameOutputWithASlowSubProgram) {
    const apptest::HeldAnswer held(dir_);
    std::vector<std::string> lines;
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "an answer held back" : "an answer at once");
        held.Reset();
        std::ofstream(dir_ / "tmlsub") << "#!/bin/sh\n"
                                       << (slow ? held.Hold() : "") << "echo 'tmlsub 6.10'\n";
        fs::permissions(dir_ / "tmlsub", fs::perms::owner_all);
        fs::remove(dir_ / "house.JDO");
        QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "house.Jdt").string())});
        if (slow) {
            EXPECT_TRUE(held.ReleaseWhenAsked()) << "the run never asked the sub program";
        }
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        std::istringstream in(ReadAll(dir_ / "house.JDO"));
        std::string program;
        for (std::string line; std::getline(in, line);)
            if (line.find("TARMELIN  Ver") != std::string::npos) program = line;
        EXPECT_NE(program.find("TARMELIN  Ver 8.14  , TML-sub  Ver 6.10"), std::string::npos)
            << program;
        lines.push_back(program);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

// Two runs at the same moment: each calculates exactly its own file, ends with 0 and leaves
// its own output, and neither leaves work files behind.
TEST_F(ProgramProcesses, TwoCommandLineRunsAtOnceCalculateEachItsOwnFile) {
    QProcess* a = Start({"/R-", "house.Jdt"});
    QProcess* b = Start({"/R-", "penthouse.Jdt"});
    for (QProcess* run : {a, b}) {
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(run->exitCode(), 0) << said;
        EXPECT_NE(said.find("終了しました。"), std::string::npos) << said;
    }
    EXPECT_TRUE(fs::exists(dir_ / "house.JDO"));
    EXPECT_TRUE(fs::exists(dir_ / "penthouse.JDO"));
    EXPECT_NE(ReadAll(dir_ / "house.JDO"), ReadAll(dir_ / "penthouse.JDO"));
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
    EXPECT_FALSE(fs::exists(dir_ / "PRINT.TMP"));
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    EXPECT_FALSE(fs::exists(Socket()));
}

// Each name reaches the run as the shell passed it: the run reads that file (it heads the
// recent files), starts its calculation and ends. The file is a new project, whose
// calculation stops at once at its checks.
TEST_F(ProgramProcesses, ACommandLineRunTakesAnyFileName) {
    WriteNewProject(dir_ / "new.Jdt");
    for (const std::string name :
         {"a\"b.Jdt", "my \"house\" 1.Jdt", "  blanks  and  more .Jdt", "木造 住宅（二階）.Jdt",
          "-style=fusion.Jdt", "-x.Jdt", "line\nbreak.Jdt", "'single' $HOME `x` \\.Jdt"}) {
        SCOPED_TRACE(name);
        fs::remove(dir_ / "AutoCal.end");
        fs::remove_all(dir_ / "config");
        fs::copy_file(dir_ / "new.Jdt", dir_ / name);
        QProcess* run = Start({"/R-", QString::fromStdString(name)});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n") << said;
        EXPECT_NE(said.find("tml: 一般事項入力のチェックを行います。"), std::string::npos) << said;
        // Nothing but the calculation's own report.
        EXPECT_EQ(said.find("tml: " + (dir_ / name).string()), std::string::npos) << said;
        if (name.find('\n') == std::string::npos) {
            // The settings keep one line per entry; a line break in a name is not kept there.
            EXPECT_TRUE(FirstRecentFileIs(dir_ / name)) << Settings();
        }
        fs::remove(dir_ / name);
    }
}

TEST_F(ProgramProcesses, ANameThatIsNotUtf8ReachesTheRun) {
    const std::string name = "\xff\x81\xfe.Jdt";
    fs::copy_file(dir_ / "house.Jdt", dir_ / name);
    // Qt passes only text as arguments; a shell passes the bytes.
    QProcess* run = Start({"-c", "exec \"$0\" /R- \"$(printf '\\377\\201\\376.Jdt')\"",
                           QString::fromStdString((dir_ / "tml").string())},
                          {}, QStringLiteral("/bin/sh"));
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n")
        << run->readAllStandardError().toStdString();
    EXPECT_TRUE(FirstRecentFileIs(dir_ / name));
}

TEST_F(ProgramProcesses, ARunThatCannotUseItsFileSaysWhyInOneLine) {
    std::ofstream(dir_ / "bad.Jdt") << "not a project\r\n";
    fs::create_directories(dir_ / "folder.Jdt");
    fs::create_symlink("loop.Jdt", dir_ / "loop.Jdt");
    for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
             {"gone.Jdt", "no such file"},
             {"loop.Jdt", "a loop of symbolic links"},
             {"folder.Jdt", "a folder, not a data file"},
             {"bad.Jdt", ""}}) {
        SCOPED_TRACE(name);
        fs::remove(dir_ / "AutoCal.end");
        QProcess* run = Start({"/R-", QString::fromStdString(name)});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
        EXPECT_NE(run->exitCode(), 0);
        ASSERT_EQ(said.find("tml: " + name + ": " + reason), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

// A FIFO or a link to /dev/zero in the settings file's place: the run neither waits on it nor
// reads it, starts with the defaults, says so once, and leaves the settings file as it was.
TEST_F(ProgramProcesses, ASettingsFileThatIsNoFileIsPassedOverAndKept) {
    WriteNewProject(dir_ / "empty.Jdt");
    const fs::path settings = dir_ / "config" / "TARMELIN_V7.ini";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "link to /dev/zero");
        fs::remove(settings);
        fs::remove(dir_ / "AutoCal.end");
        if (fifo) {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", settings);
        }
        QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "empty.Jdt").string())});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n") << said;
        const std::string told = "設定ファイルを読み込めません。";
        const auto at = said.find(told);
        ASSERT_NE(at, std::string::npos) << said;
        EXPECT_NE(said.find(settings.string(), at), std::string::npos) << said;
        EXPECT_EQ(said.find(told, at + 1), std::string::npos) << said;
        EXPECT_EQ(fs::symlink_status(settings).type(),
                  fifo ? fs::file_type::fifo : fs::file_type::symlink);
    }
}

TEST_F(ProgramProcesses, VersionIsTheProgramsOwn) {
    QProcess* run = Start({"--version"});
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    EXPECT_EQ(run->exitCode(), 0);
    EXPECT_EQ(run->readAllStandardOutput().toStdString(),
              "tml 8.14 r01 (data file Version 8.12)\n");
}

// A usage text and the end, no window: nobody listens for a second start afterwards.
TEST_F(ProgramProcesses, HelpPrintsTheUsageAndEnds) {
    QProcess* run = Start({"--help"});
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    EXPECT_EQ(run->exitCode(), 0);
    const std::string usage = run->readAllStandardOutput().toStdString();
    EXPECT_EQ(usage.find("usage: tml"), 0u) << usage;
    for (const char* word : {"/R+", "/R-", "AutoCal.end", "--version"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_FALSE(fs::exists(Socket()));
}

// Without its column figures the program cannot start; a command-line run still ends with
// its marker, and says which file is missing on one line.
TEST_F(ProgramProcesses, ACommandLineRunWithAColumnFigureMissingWritesOne) {
    for (const char* figure : {"hashiraA.WMF", "hashiraB.WMF"}) {
        SCOPED_TRACE(figure);
        fs::rename(dir_ / figure, dir_ / "aside.WMF");
        fs::remove(dir_ / "AutoCal.end");
        QProcess* run = Start({"/R-", "house.Jdt"});
        ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
        const std::string said = run->readAllStandardError().toStdString();
        EXPECT_NE(run->exitCode(), 0);
        EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
        EXPECT_NE(said.find((dir_ / figure).string()), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
        EXPECT_FALSE(fs::exists(Socket()));
        fs::rename(dir_ / "aside.WMF", dir_ / figure);
    }
}

TEST_F(ProgramProcesses, ACommandLineRunWithoutDataWritesOneAndShowsNothing) {
    QProcess* run = Start({"/R-"});
    ASSERT_TRUE(run->waitForFinished(kStartLimitMs));
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n");
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_FALSE(fs::exists(Socket()));
}

// A file of an older data version is calculated as read; the notice a window would show stands
// before the message log, so the log's closing line is the last a caller reads.
TEST_F(ProgramProcesses, ACommandLineRunOfAnOlderFileEndsWithTheClosingLine) {
    {
        std::string text = ReadAll(dir_ / "house.Jdt");
        const size_t version = text.find("Version 8.12");
        ASSERT_NE(version, std::string::npos);
        text.replace(version, 12, "Version 8.10");
        std::ofstream(dir_ / "old.Jdt", std::ios::binary) << text;
    }
    QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "old.Jdt").string())});
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(run->exitCode(), 0) << said;
    const size_t notice = said.find("は以前の書式です。");
    ASSERT_NE(notice, std::string::npos) << said;
    EXPECT_LT(notice, said.find("tml: 一般事項入力のチェックを行います。")) << said;
    const std::string closing = "tml: 終了しました。\n";
    ASSERT_GE(said.size(), closing.size());
    EXPECT_EQ(said.substr(said.size() - closing.size()), closing) << said;
}

// A data file named on the command line is a Linux name: a "\\" in it is a character of the
// name, so the file is read and its output written beside it under its own name, given with
// its folder or alone, and also when a folder beside it bears the name's first part: the
// user's files in that folder stay as they were.
TEST_F(ProgramProcesses, ACommandLineRunTakesABackslashAsACharacterOfTheName) {
    fs::copy_file(dir_ / "house.Jdt", dir_ / "a\\house.Jdt");
    const std::string usersOutput = "the user's own house.JDO";
    for (const bool folderBeside : {false, true}) {
        if (folderBeside) {
            fs::create_directories(dir_ / "a");
            std::ofstream(dir_ / "a" / "house.JDO", std::ios::binary) << usersOutput;
        }
        for (const QString& named : {QStringLiteral("a\\house.Jdt"),
                                     QString::fromStdString((dir_ / "a\\house.Jdt").string())}) {
            SCOPED_TRACE(named.toStdString() + (folderBeside ? " beside a folder a" : ""));
            fs::remove(dir_ / "a\\house.JDO");
            QProcess* run = Start({"/R-", named});
            ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
            const std::string said = run->readAllStandardError().toStdString();
            EXPECT_EQ(run->exitCode(), 0) << said;
            EXPECT_NE(said.find("終了しました。"), std::string::npos) << said;
            EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
            EXPECT_EQ(ReadAll(dir_ / "a\\house.JDO").substr(0, 10), "Z02I100SD3");
            if (folderBeside) {
                EXPECT_EQ(FolderNames(dir_ / "a"), std::set<std::string>{"house.JDO"});
                EXPECT_EQ(ReadAll(dir_ / "a" / "house.JDO"), usersOutput);
            } else {
                EXPECT_FALSE(fs::exists(dir_ / "a"));
            }
        }
    }
}

// A project that cannot be calculated (a new one: no storey has a member) stops at its checks:
// "AutoCal.end" gets the 0 of an ended run, but the exit status and the messages tell that the
// calculation did not reach its end; the work files go with the program.
TEST_F(ProgramProcesses, ACommandLineRunThatStopsSaysSoAndFails) {
    WriteNewProject(dir_ / "empty.Jdt");
    QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "empty.Jdt").string())});
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 0 \r\n");
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_NE(said.find("Error!"), std::string::npos) << said;
    EXPECT_EQ(said.find("終了しました。"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir_ / "PRINT.TMP"));
}

// A run whose calculation output cannot be written (a folder of its name beside the data file)
// asks nothing and ends: the log names the file and the reason, "AutoCal.end" is not the 0 of a
// finished run and the exit status tells the failure. What stood in the output's place is
// untouched.
TEST_F(ProgramProcesses, ACommandLineRunThatCannotWriteItsOutputEndsAndFails) {
    fs::create_directories(dir_ / "house.JDO" / "inside");
    QProcess* run = Start({"/R-", QString::fromStdString((dir_ / "house.Jdt").string())});
    ASSERT_TRUE(run->waitForFinished(kRunLimitMs));
    const std::string said = run->readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(dir_ / "AutoCal.end"), " 1 \r\n") << said;
    EXPECT_NE(run->exitCode(), 0);
    EXPECT_NE(said.find("tml:     Error!    計算結果ファイルに書き込めません（Is a directory）: " +
                        (dir_ / "house.JDO").string() + "\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("終了しました。"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(dir_ / "house.JDO" / "inside"));
}

}  // namespace
}  // namespace programtest
