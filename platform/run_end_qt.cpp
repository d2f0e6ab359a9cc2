// The end of a program with a window on a signal: the handler writes the signal into a pipe,
// and the event loop (that of any box or dialog too) reads it through a notifier.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <memory>

#include "platform/printable_name.h"
#include "platform/replacing_write.h"
#include "platform/run_end.h"
#include "platform/ui.h"

namespace platform {

namespace {

int requestPipe[2] = {-1, -1};
volatile sig_atomic_t endedBy = 0;
bool mainLoopRunning = false;

WindowEnd& TheWindowEnd() {
    static WindowEnd end;
    return end;
}

extern "C" void WriteEndRequest(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(requestPipe[1], &byte, 1);
    errno = saved;
}

// The first signal waiting in the pipe (the rest are the same request); 0 when none is.
int TakeRequest() {
    if (requestPipe[0] < 0) return 0;
    unsigned char bytes[16];
    int signal = 0;
    for (ssize_t n; (n = ::read(requestPipe[0], bytes, sizeof bytes)) > 0;)
        if (signal == 0) signal = bytes[0];
    return signal;
}

void EndWindowProgram(int signal, bool held) {
    if (endedBy != 0) return;
    endedBy = signal;
    const WindowEnd& end = TheWindowEnd();
    std::string notSaved;
    try {
        if (end.notSaved) notSaved = end.notSaved();
    } catch (...) {
    }
    std::cerr << ProgramEndedLine(end.program, signal, notSaved) << std::endl;
    // Whatever the shutdown would ask or tell goes to the error output: nothing waits for an
    // answer now.
    static std::unique_ptr<Ui> windowUi;
    windowUi = SetUi(std::make_unique<HeadlessUi>());
    SetUnattended(true);
    // Under a box or dialog, or before the main loop runs, the program ends here: what is below
    // on the stack waits for an answer that will not come.
    bool atOnce = held || !mainLoopRunning;
    try {
        if (!atOnce && end.heldBelow) atOnce = end.heldBelow();
    } catch (...) {
        atOnce = true;
    }
    EndChildren();
    try {
        if (end.shutdown) end.shutdown();
    } catch (...) {
    }
    if (!atOnce) return;
    RemoveOwnTemporaries();
    if (const HeadlessUi* boxes = headless())
        for (const auto& box : boxes->Shown())
            std::cerr << end.program << ": " << PrintableLine(box.text) << "\n";
    std::cerr.flush();
    std::cout.flush();
    ::_exit(128 + signal);
}

}  // namespace

void EndWindowOnSignals(WindowEnd end) {
    TheWindowEnd() = std::move(end);
    if (requestPipe[0] < 0 && ::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier =
        new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        if (const int signal = TakeRequest()) EndWindowProgram(signal, false);
    });
    struct sigaction action {};
    action.sa_handler = WriteEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    int count = 0;
    const int* taken = EndSignals(count);
    for (int i = 0; i < count; ++i) ::sigaction(taken[i], &action, nullptr);
}

void SetMainLoopRunning(bool running) {
    mainLoopRunning = running;
}

int WindowEndedBy() {
    return endedBy;
}

void EndNowIfAsked() {
    if (const int signal = TakeRequest()) EndWindowProgram(signal, true);
}

}  // namespace platform
