#pragma once
// The command-line tools of the build run as a user starts them, in a separate process, each
// over a folder of its own: what their process tests share.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "app/tests/qt_test_app.h"
#include "platform/tests/process_counts.h"

namespace toolprocess {

inline std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether a file named `name` in a data folder was made by a run that did not end it: a
// temporary file of a write (a name beginning with ".") or one of the program's work files.
inline bool LeftByARun(const std::string& name) {
    for (const char* work : {"PRINT.TMP", "PRINTT.TMP", "PRINTU.TMP", "MESSAGE.TMP", "PRINTK.TMP"})
        if (name == work) return true;
    return !name.empty() && name[0] == '.';
}

// Whether `folder` holds a file whose name ends with `suffix`.
inline bool HoldsFileEndingWith(const std::filesystem::path& folder, const std::string& suffix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// Asks the running tool to end with `signal` and waits for its end; a tool that ends at once
// makes nothing after the request. It is stopped first, so that the names `folder` held at the
// request are known (`atTheRequest`); the signal is taken when it goes on, before it does
// anything else. The waits are hang guards of a minute; what shows that it ended at once is
// what it made meanwhile: names beyond `atTheRequest` (a house calculated after the signal).
inline void EndOnRequest(QProcess& p, int signal, const std::filesystem::path& folder,
                         std::set<std::string>& atTheRequest) {
    const auto pid = static_cast<pid_t>(p.processId());
    ASSERT_TRUE(platformtest::StopProcess(pid, std::chrono::minutes(1)))
        << "the run was over before it was asked";
    atTheRequest = FolderNames(folder);
    ASSERT_EQ(::kill(pid, signal), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(p.waitForFinished(60000)) << "the run went on after the signal";
}

class ToolProcess : public ::testing::Test {
  protected:
    // The tool `name` beside the tests (the test is skipped when it is not built there) and a
    // fresh folder "<temporary folder>/<prefix>_<pid>" holding "in" and "tmp".
    void PrepareTool(const std::string& name, const std::string& prefix) {
        apptest::QtApp();
        runner_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
        if (!std::filesystem::exists(runner_))
            GTEST_SKIP() << name << " is not built beside the tests";
        dir_ = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "in");
        std::filesystem::create_directories(dir_ / "tmp");
    }
    // The folder stays for reading when a check failed.
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path runner_, dir_;
};

}  // namespace toolprocess
