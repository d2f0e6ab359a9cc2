#pragma once
// The end of a run without a window that a request to end stops (SIGTERM from a session or a
// kill, SIGINT from a terminal, SIGHUP when the terminal goes): it ends promptly with
// 128 + the signal, and first takes away what it made, so that what the user had is all that
// is left.
//
// The signal holds the run's own thread where it found it, inside the handler; a thread kept
// waiting for this alone then runs the run's tidy, and the handler goes on once the tidy is
// done or after at most a second, whatever the tidy is waiting for. A signal that comes to
// another thread of the process is passed on to the run's own.
//
// The run may be held anywhere, in the middle of an allocation or with any lock taken: the
// tidy calls no code of the run's and allocates nothing. What it takes away is named when it
// is armed, and it removes it with system calls alone.
#include <signal.h>

#include <string>
#include <vector>

namespace platform {

// What the tidy of a run takes away, besides the temporary files of the writes the run was in
// the middle of (RemoveOwnTemporaries), which always go first.
struct RunTidy {
    // Folders of the run's own, removed with all they hold (a link inside is removed, never
    // followed).
    std::vector<std::string> folders;
    // Single files.
    std::vector<std::string> files;
    // Files of a folder whose names begin with `prefix` and end with `suffix`, letters taken
    // without regard to case (the figures a run draws into a working folder).
    struct Matching {
        std::string folder, prefix, suffix;
    };
    std::vector<Matching> matching;
};

// Arms the tidy for the three signals. Called on the run's own thread, before it starts any
// thread of its own; called again, it replaces the tidy (an empty one leaves only the
// temporary files of the writes).
void ArmRunTidy(RunTidy tidy);

// For the handler of a program that keeps its own (async-signal-safe): on the run's own thread
// runs the armed tidy as above and gives true once it is over; on any other thread passes the
// signal on to the run's own and gives false, and the handler then returns at once. True with
// nothing done when no tidy is armed.
bool TidyOnSignal(int signal);

// Arms the tidy and installs the handler: on a signal, the tidy, then `said` (one line) on
// standard error, then the end with 128 + the signal. The handler stays to the program's end:
// a signal after the run's own end still ends it so, with nothing left to take away.
void EndRunOnSignals(RunTidy tidy, const std::string& said);

// Removes the folder `path` with all it holds, with system calls alone (the tidy's way). False
// when something stays.
bool RemoveFolderTree(const char* path);

// While it lives, the three signals wait (on the thread that made it): what the run makes in
// that time and the tidy that takes it away are armed together.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace platform
