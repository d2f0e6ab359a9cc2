// The sub program's version in the reports of a folder run: the same report and output file
// whether the sub program answers at once or only while the run waits for it (a loaded
// machine), and a message
// log that says why when a sub program that is there tells no version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/sub_program_version_qt.h"
#include "app/tests/held_answer.h"
#include "core/cp932.h"
#include "shell/tests/qt_test_app.h"
#include "tools/tests/program_folder.h"

namespace {

namespace fs = std::filesystem;

// The first line of `text` that holds `what`, "" when none does.
std::string LineWith(const std::string& text, const std::string& what) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos) return line;
    return {};
}

struct Written {
    std::string report, output, log;
};

// The sample house calculated by a folder run whose program folder holds `script` as the sub
// program: the program line of its report, that of its output file, and its message log.
Written RunWithSubProgram(const fs::path& folder, const std::string& script) {
    fs::remove_all(folder);
    fs::create_directories(folder / "program");
    std::ofstream(folder / "program" / "tmlsub") << "#!/bin/sh\n" << script << "\n";
    fs::permissions(folder / "program" / "tmlsub", fs::perms::owner_all);
    fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / "two_storey_house.Jdt",
                  folder / "house.Jdt");
    const app::FolderRun run = endtoend::CalculateFolderInProcess(folder);
    EXPECT_EQ(run.startStatus, 0);
    Written w;
    w.report = LineWith(core::Cp932ToUtf8(endtoend::WholeFile(folder / "outdata" / "house.out")),
                        "プログラムの名称");
    w.output = LineWith(endtoend::WholeFile(folder / "outdata" / "house.JDO"), "TARMELIN  Ver");
    w.log = core::Cp932ToUtf8(endtoend::WholeFile(folder / "outdata" / "house.mes"));
    return w;
}

TEST(SubProgramVersionInFolderRuns, ASlowAnswerGivesTheSameReportAsAQuickOne) {
    const fs::path folder =
        fs::temp_directory_path() / ("tml_sub_version_" + std::to_string(::getpid()));
    const Written quick = RunWithSubProgram(folder, "echo 'tmlsub 6.10'");
    EXPECT_NE(quick.report.find("TARMELIN  Ver 8.14  , TML-sub  Ver 6.10"), std::string::npos)
        << quick.report;
    EXPECT_NE(quick.output.find("TARMELIN  Ver 8.14  , TML-sub  Ver 6.10"), std::string::npos)
        << quick.output;
    EXPECT_EQ(quick.log.find("TML-sub の版"), std::string::npos) << quick.log;

    // The answer held back until the run has asked (its folder is made afresh by the run).
    const apptest::HeldAnswer held(folder.parent_path() / (folder.filename().string() + ".held"));
    fs::create_directories(folder.parent_path() / (folder.filename().string() + ".held"));
    held.Reset();
    std::thread release = held.ReleaseWhenAskedInBackground();
    const Written slow = RunWithSubProgram(folder, held.Hold() + "echo 'tmlsub 6.10'");
    release.join();
    EXPECT_TRUE(held.Asked()) << "the run never asked the sub program";
    fs::remove_all(folder.parent_path() / (folder.filename().string() + ".held"));
    EXPECT_EQ(slow.report, quick.report);
    EXPECT_EQ(slow.output, quick.output);
    EXPECT_EQ(slow.log, quick.log);

    // A sub program that tells nothing: the report names no version, and its log says why,
    // once.
    const Written silent = RunWithSubProgram(folder, "exit 3");
    EXPECT_NE(silent.report.find("TARMELIN  Ver 8.14"), std::string::npos) << silent.report;
    EXPECT_EQ(silent.report.find("TML-sub  Ver"), std::string::npos) << silent.report;
    const std::string line =
        "    Warning!  TML-sub の版が分からないため、プログラムの名称に版を"
        "記していません（" +
        (folder / "program" / "tmlsub").string() +
        " --version の答えに版がありません（終了状態 3））。";
    const size_t at = silent.log.find(line);
    EXPECT_NE(at, std::string::npos) << silent.log;
    EXPECT_EQ(silent.log.find(line, at + 1), std::string::npos) << silent.log;

    std::error_code ec;
    if (!::testing::Test::HasFailure()) fs::remove_all(folder, ec);
}

// What the main program makes of the sub program built beside it: the version its report and
// summary sheet name.
TEST(SubProgramVersionContract, TheMainProgramNamesTheSubProgramsVersion) {
    apptest::QtApp();
    const std::string built = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(app::SubProgramVersionText(built), " , TML-sub  Ver 6.10");
    QProcess run;
    run.start(QString::fromStdString(built + "tmlsub"), {QStringLiteral("--version")});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardOutput().toStdString(), "tmlsub 6.10\n");
}

}  // namespace
