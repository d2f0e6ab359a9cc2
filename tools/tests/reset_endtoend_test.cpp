// The program's reset reaches every piece of state a calculation leaves behind: in one process
// a sample is calculated, the program is reset, another sample is calculated, and what that
// second calculation writes (its report .out, message log .mes and output file .JDO) is byte for
// byte what a fresh process writes for it. Both orders of the two shipped samples.
//
// The fresh processes are the build's batch runner (tools/batch_calculate), each on a folder
// holding one sample; the in-process runs go through the same batch (app::CalculateFolder) on
// the same folders with a program folder made as the runner makes its own (the sub program
// linked), so that every path and version the outputs may name is the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/batch_folder_qt.h"
#include "app/program_state.h"
#include "shell/tests/qt_test_app.h"
#include "core/cp932.h"
#include "platform/ui.h"
#include "tools/tests/program_folder.h"

namespace reset_endtoend {

namespace fs = std::filesystem;

const char* const kTwoStorey = "two_storey_house";
const char* const kThreeStorey = "three_storey_penthouse";

// What one calculation of a sample leaves in the folder's "outdata".
struct Written {
    std::string report, messages, result;
};

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Runner() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path Root() {
    static const fs::path root =
        fs::temp_directory_path() / ("tml_reset_" + std::to_string(::getpid()));
    return root;
}

// The folder a sample is calculated in, holding that one data file.
fs::path FolderOf(const std::string& name) {
    return Root() / name;
}

Written WrittenFor(const std::string& name) {
    const fs::path base = FolderOf(name) / "outdata" / name;
    return {Bytes(base.string() + ".out"), Bytes(base.string() + ".mes"),
            Bytes(base.string() + ".JDO")};
}

// The settings the previous run of the folder kept go, so that every run starts from the
// same (empty) store; the run-time folder stays private.
void PrepareFolder(const fs::path& folder) {
    fs::remove_all(folder / "settings");
    fs::remove_all(folder / "outdata");
    fs::create_directories(folder / "settings");
    fs::create_directories(folder / "runtime");
    fs::permissions(folder / "runtime", fs::perms::owner_all);
}

// The batch runner on the sample's folder, as a process of its own. Its exit status, -1 when
// it did not end normally.
int CalculateInFreshProcess(const std::string& name) {
    const fs::path folder = FolderOf(name);
    PrepareFolder(folder);
    const std::string runner = (Runner() / "batch_calculate").string();
    const std::string log = (Root() / (name + "_fresh.log")).string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (!std::freopen(log.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout))
            ::_exit(127);
        std::string argv0 = runner, argv1 = folder.string();
        char* argv[] = {argv0.data(), argv1.data(), nullptr};
        ::execv(runner.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole program reset as at its start, then the batch on the sample's folder in this
// process, with the settings and run-time folders the runner gives it.
int ResetAndCalculateInProcess(const std::string& name) {
    const fs::path folder = FolderOf(name);
    app::ResetProgramState();
    PrepareFolder(folder);
    apptest::QtApp();
    ::setenv("XDG_CONFIG_HOME", (folder / "settings").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    platform::SetUi(std::make_unique<platform::HeadlessUi>());
    const app::FolderRun run = app::CalculateFolder(
        folder.string(), endtoend::MakeProgramFolder(Root() / "in_process", true).string());
    if (run.startStatus != 0) return run.startStatus;
    for (const app::BatchFile& file : run.files) {
        if (file.outcome != app::BatchOutcome::Calculated) return 1;
    }
    return run.files.empty() ? 1 : 0;
}

// "" when the two files are the same bytes, else where they first differ, as text.
std::string FirstDifference(const std::string& fresh, const std::string& inProcess) {
    if (fresh == inProcess) return {};
    size_t at = 0;
    while (at < fresh.size() && at < inProcess.size() && fresh[at] == inProcess[at]) ++at;
    const size_t lineStart = fresh.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
    auto lineOf = [from](const std::string& s) {
        if (from >= s.size()) return std::string("(end of file)");
        const size_t end = s.find('\n', from);
        return core::Cp932ToUtf8(
            s.substr(from, end == std::string::npos ? std::string::npos : end - from));
    };
    const size_t line = static_cast<size_t>(std::count(
                            fresh.begin(), fresh.begin() + static_cast<long>(from), '\n')) +
                        1;
    return "sizes " + std::to_string(fresh.size()) + " and " + std::to_string(inProcess.size()) +
           ", first at line " + std::to_string(line) + ":\n  fresh:      " + lineOf(fresh) +
           "\n  in process: " + lineOf(inProcess);
}

void ExpectSameFiles(const Written& fresh, const Written& inProcess) {
    ASSERT_FALSE(fresh.report.empty());
    ASSERT_FALSE(fresh.messages.empty());
    ASSERT_FALSE(fresh.result.empty());
    EXPECT_EQ(FirstDifference(fresh.report, inProcess.report), "") << "report (.out)";
    EXPECT_EQ(FirstDifference(fresh.messages, inProcess.messages), "") << "message log (.mes)";
    EXPECT_EQ(FirstDifference(fresh.result, inProcess.result), "") << "output file (.JDO)";
}

class ResetBetweenCalculations : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            if (const char* value = std::getenv(name)) savedEnvironment()[name] = value;
        fs::remove_all(Root());
        for (const char* name : {kTwoStorey, kThreeStorey}) {
            fs::create_directories(FolderOf(name));
            fs::copy_file(fs::path(TML_SOURCE_DIR) / "samples" / (std::string(name) + ".Jdt"),
                          FolderOf(name) / (std::string(name) + ".Jdt"));
            freshStatus()[name] = CalculateInFreshProcess(name);
            fresh()[name] = WrittenFor(name);
        }
    }
    // The folders stay for reading when a check failed; the environment is put back for the
    // tests that follow in this process.
    static void TearDownTestSuite() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const auto saved = savedEnvironment().find(name);
            if (saved != savedEnvironment().end())
                ::setenv(name, saved->second.c_str(), 1);
            else
                ::unsetenv(name);
        }
        std::error_code ec;
        if (::testing::UnitTest::GetInstance()->failed_test_count() == 0)
            fs::remove_all(Root(), ec);
    }
    static std::map<std::string, std::string>& savedEnvironment() {
        static std::map<std::string, std::string> saved;
        return saved;
    }
    static std::map<std::string, Written>& fresh() {
        static std::map<std::string, Written> written;
        return written;
    }
    static std::map<std::string, int>& freshStatus() {
        static std::map<std::string, int> status;
        return status;
    }
    // Calculates `first`, resets, calculates `second`; what the second wrote must be what the
    // fresh process wrote for it.
    static void CheckOrder(const std::string& first, const std::string& second) {
        ASSERT_EQ(freshStatus()[first], 0) << Bytes(Root() / (first + "_fresh.log"));
        ASSERT_EQ(freshStatus()[second], 0) << Bytes(Root() / (second + "_fresh.log"));
        ASSERT_EQ(ResetAndCalculateInProcess(first), 0);
        ASSERT_EQ(ResetAndCalculateInProcess(second), 0);
        ExpectSameFiles(fresh()[second], WrittenFor(second));
    }
};

TEST_F(ResetBetweenCalculations, TheThreeStoreyHouseAfterTheTwoStoreyOneIsAsInAFreshProcess) {
    CheckOrder(kTwoStorey, kThreeStorey);
}

TEST_F(ResetBetweenCalculations, TheTwoStoreyHouseAfterTheThreeStoreyOneIsAsInAFreshProcess) {
    CheckOrder(kThreeStorey, kTwoStorey);
}

}  // namespace reset_endtoend
