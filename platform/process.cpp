/*
 * Starts other programs with posix_spawn and learns of their end through waitpid. Start records
 * the process id; Running polls and Wait blocks, and whichever sees the end first sets finished_
 * and the exit code. The id is kept after that, so finished_ is what tells an ended program from a
 * running one, and later calls answer from the stored code.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/files.h"

extern char** environ;

namespace platform {

// The source is left with id 0, so it answers as if nothing had been started and two objects do
// not wait for one child.
Process::Process(Process&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      finished_(other.finished_),
      exitCode_(other.exitCode_),
      error_(std::move(other.error_)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        pid_ = std::exchange(other.pid_, 0);
        finished_ = other.finished_;
        exitCode_ = other.exitCode_;
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Process::Start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingFolder) {
    error_.clear();
    // Running() also collects a program that has ended, so its id can be overwritten below without
    // leaving a zombie.
    if (pid_ != 0 && Running()) {
        error_ = "a program is still running";
        return false;
    }
    if (program.empty()) {
        error_ = "no program named";
        return false;
    }
    bool isPath = program.find_first_of("/\\") != std::string::npos;
    std::string file = isPath ? ResolvePath(program).string() : program;

    std::vector<std::string> argv_strings;
    argv_strings.push_back(file);
    argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of argv_strings, which must not grow or change from here
    // until the spawn.
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string folder =
        workingFolder.empty() ? std::string() : ResolvePath(workingFolder).string();
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int rc = isPath ? posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ)
                    : posix_spawnp(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn calls return the error number itself, so errno is not consulted.
    if (rc != 0) {
        error_ = program + ": " + std::strerror(rc);
        pid_ = 0;
        return false;
    }
    pid_ = pid;
    finished_ = false;
    exitCode_ = 0;
    return true;
}

// An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
void Process::Collect(int status) {
    finished_ = true;
    if (WIFEXITED(status))
        exitCode_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exitCode_ = 128 + WTERMSIG(status);
    else
        exitCode_ = -1;
}

bool Process::Running() {
    if (pid_ == 0 || finished_) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid_)
        Collect(status);
    else {
        finished_ = true;  // no longer our child (already collected elsewhere)
        exitCode_ = -1;
    }
    return false;
}

std::optional<int> Process::ExitCode() {
    if (pid_ == 0 || Running()) return std::nullopt;
    return exitCode_;
}

int Process::Wait() {
    if (pid_ == 0) return -1;
    while (!finished_) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, 0);
        // A wait interrupted by a signal (EINTR) is repeated; another error ends the loop with -1,
        // since it would otherwise spin.
        if (r == pid_)
            Collect(status);
        else if (r == -1 && errno != EINTR) {
            finished_ = true;
            exitCode_ = -1;
        }
    }
    return exitCode_;
}

void Process::Kill() {
    // An ended program is collected here and not signalled, as the system may have given its id to
    // another process.
    if (pid_ == 0 || !Running()) return;
    ::kill(pid_, SIGKILL);
    Wait();
}

void SleepMilliseconds(int32_t milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
