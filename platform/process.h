#pragma once
// Starting and watching other programs. A program is always started with an argument list,
// never through a shell, so no text of the caller is ever interpreted as a command.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Process {
  public:
    Process() = default;
    // A program still running is left running; only the handle goes.
    ~Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    // Starts `program` with `arguments` (without the program's own name). A program name with a
    // "/" or "\" is a path (a Windows path is converted and looked up case-insensitively);
    // otherwise it is searched on PATH. `workingFolder`, when not empty, is the new program's
    // current folder. Returns false, with Error() saying why, when the program cannot be
    // started; a running process of this object must have finished first.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder = {});
    // True while the program runs; polls without blocking.
    bool Running();
    // The exit code once the program has ended (128 + signal number when a signal ended it).
    std::optional<int> ExitCode();
    // Blocks until the program ends and returns its exit code; -1 when nothing was started.
    int Wait();
    // Ends the program at once (SIGKILL) and collects it.
    void Kill();
    // The process id; 0 when nothing was started.
    int Id() const { return pid_; }
    const std::string& Error() const { return error_; }

  private:
    void Collect(int status);

    int pid_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    std::string error_;
};

// Suspends the calling thread.
void SleepMilliseconds(int32_t milliseconds);

}  // namespace platform
