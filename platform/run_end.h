#pragma once
// How every program of the system ends on a request to end (SIGTERM from a session or a kill,
// SIGINT from a terminal, SIGHUP when the terminal goes): promptly, with 128 + the signal, one
// line on standard error naming the signal and what was not saved, and nothing of its own
// left: its temporary files, its work files and folders, its socket, the programs it started
// and waits for. A signal the program's caller ignored when it started it (nohup ignores
// SIGHUP, a shell's background job SIGINT) stays ignored: the program never takes it.
//
// A run without a window (a command-line run, the folder runners) ends inside the handler, at
// whatever moment the signal comes (EndRunOnSignals below). A program with a window ends
// through its event loop, that of any box or dialog too, as closing its main window does but
// asking nothing (EndWindowOnSignals, platform/run_end_qt.cpp).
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

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The signals a program takes: SIGTERM, SIGINT and SIGHUP, less those that were ignored when
// the program started. Looked at once, on the first call, before any handler of the program's
// (every handler of these signals is installed here); `count` receives how many.
const int* EndSignals(int& count);
// Whether `signal` is one the program takes.
bool TakesEndSignal(int signal);
// "SIGTERM", "SIGINT", "SIGHUP"; "signal <n>" for another.
std::string SignalName(int signal);

// The line of a run a signal ended: "<program>: the run was ended by a signal (SIGTERM) before
// it was over".
std::string RunEndedLine(const std::string& program, int signal);
// The line of a program with a window a signal ended: "<program>: the program was ended by a
// signal (SIGTERM)", then `notSaved` ("; the new project was not saved", or empty).
std::string ProgramEndedLine(const std::string& program, int signal, const std::string& notSaved);
// What `notSaved` says of a project whose changes a signal lost: empty when nothing changed;
// `path` empty for a project never saved. The path is printed escaped (PrintableName).
std::string NotSavedText(bool modified, const std::string& path);

// The programs this one started and waits for (asked a question, run for a result), which end
// with it: a signal ends each at once (SIGKILL), before the program itself ends. At most 16 at
// a time; the caller drops one once it has ended and been collected.
void KeepChild(int pid);
void DropChild(int pid);
// Ends every kept child (with system calls alone: any handler may call it).
void EndChildren();
// For a child between its fork and its exec (a child process modifier): the three signals no
// longer wait there, whatever the parent held as it started it, so that the child takes them
// as it was started to (one ignored at the parent's start stays ignored: its exec keeps that).
void LetSignalsThroughInChild();

// What the tidy of a run takes away, besides the temporary files of the writes the run was in
// the middle of (RemoveOwnTemporaries), which always go first.
struct RunTidy {
    // Folders of the run's own, removed with all they hold (a link inside is removed, never
    // followed).
    std::vector<std::string> folders;
    // Single files.
    std::vector<std::string> files;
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

// Arms the tidy and installs the handler: on a signal, the tidy, the end marker when one is
// named, then the run's line (RunEndedLine of `program`) on standard error, then the end with
// 128 + the signal. The handler stays to the program's end: a signal after the run's own end
// still ends it so, with nothing left to take away.
void EndRunOnSignals(RunTidy tidy, const std::string& program);

// The file a caller reads to learn how the run ended ("AutoCal.end"): from now on a signal
// writes `content` into `file` (a temporary file beside it renamed over it, so the file holds
// what it held or all of `content`); when it cannot, `failedLine` goes to standard error too.
// False, with nothing named, when a text is too long to be kept for the handler.
bool NameEndMarker(const std::string& file, const std::string& content,
                   const std::string& failedLine);

// Puts back the signals' first handling (the system's, or ignored as the program was started):
// from then on a signal ends the program as it would any.
void StopEndingOnSignals();

// Removes the folder `path` with all it holds, with system calls alone (the tidy's way): each
// folder is opened without following a link (O_NOFOLLOW) and emptied through its descriptor,
// so a link in the place of the folder or inside it is removed, never followed, whatever the
// path ends in. False when something stays.
bool RemoveFolderTree(const char* path);

// How a program with a window ends on a signal (platform/run_end_qt.cpp).
struct WindowEnd {
    std::string program;                    // "tml", "tmlsub": the first word of its lines
    std::function<std::string()> notSaved;  // NotSavedText of the project in memory
    // The closing steps of the main window without a question: the settings kept, the work
    // files and the socket removed. Nothing when the window is not made yet or is gone.
    std::function<void()> shutdown;
    // Something below on the stack waits for an answer that will not come now: a box, a
    // dialog, a long operation.
    std::function<bool()> heldBelow;
};
// From now on a signal ends the program. The handler only writes the signal into a pipe; the
// event loop reads it, that of any box or dialog too: the line (ProgramEndedLine) goes to
// standard error, the user interface shows no more boxes (they go to standard error), the
// shutdown runs and the children end. Held below, or with the main loop not running, the
// process ends there with 128 + the signal, its temporary files gone; else the shutdown's end
// of the main window quits the main loop, and the program returns 128 + WindowEndedBy().
void EndWindowOnSignals(WindowEnd end);
// Whether the main loop runs (the end returns to it) or not (the end is the process's).
void SetMainLoopRunning(bool running);
// The signal that ended the program with a window; 0 when none did.
int WindowEndedBy();
// For a wait that holds the event loop (for a child's answer): a signal that came meanwhile
// ends the program here, as under a box.
void EndNowIfAsked();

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
