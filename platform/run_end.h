#pragma once
// The end of a run without a window that a request to end stops (SIGTERM from a session or a
// kill, SIGINT from a terminal, SIGHUP when the terminal goes): it ends promptly with
// 128 + the signal, and first takes away what it made, so that what the user had is all that
// is left.
//
// The signal holds the run's own thread where it found it, inside the handler; a thread kept
// waiting for this alone then runs the run's tidy (any code: the run no longer moves, so
// nothing it is writing changes under the tidy), and the handler goes on once the tidy is done
// or after at most a second, whatever the tidy is waiting for. A signal that comes to another
// thread of the process is passed on to the run's own.
#include <signal.h>

#include <functional>
#include <string>

namespace platform {

// Arms the tidy for the three signals: `tidy` takes away what the run made (its own folders,
// the temporary files of the writes it was in the middle of). Called on the run's own thread,
// before it starts any thread of its own; called again, it replaces the tidy.
void ArmRunTidy(std::function<void()> tidy);

// For the handler of a program that keeps its own (async-signal-safe): on the run's own thread
// runs the armed tidy as above and gives true once it is over; on any other thread passes the
// signal on to the run's own and gives false, and the handler then returns at once. True with
// nothing done when no tidy is armed.
bool TidyOnSignal(int signal);

// Arms the tidy and installs the handler: on a signal, the tidy, then `said` (one line) on
// standard error, then the end with 128 + the signal.
void EndRunOnSignals(std::function<void()> tidy, const std::string& said);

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
