#pragma once
// One running instance per user. The first start listens on a local socket whose name holds
// the user id; a later start connects, hands over the data file it names and ends. The running
// instance answers each record with one byte as soon as it has taken it, lets the connection
// go and only then opens the file (asking first whether to save a changed project), so the
// second start ends before any question and may end at any moment without harm.
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "platform/single_instance.h"

namespace platform {

// Where the socket lives: in the folder of the user's running programs (`InstanceFolder`:
// $XDG_RUNTIME_DIR when it is the user's private folder, else a private folder of the user's
// own), never in a shared one.
QString SingleInstanceServerName(const std::string& baseName);

// Tests only: called as a listening socket's mode is set; a non-zero result is taken as the
// error number that step failed with. Empty in the program.
std::function<int()>& socketModeFaultHook();

// The socket is made, looked for and connected to only inside a private folder of this user's
// (checked at each use, `OpenPrivateFolder`), and only a program of the same user is talked
// to: the user of each side is checked (the peer's credentials) before a file name is sent or
// taken.
class SingleInstanceServer : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(const std::string& path)>;
    SingleInstanceServer(QString serverName, Handler handler, QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    enum class ListenResult {
        Listening,
        AnotherAnswers,  // a running instance answers at the name: it is never taken over
        Failed,          // the socket cannot be made there (Why() tells why)
    };
    // Starts listening, only for this user. A socket of this user's left behind by an instance
    // that died is removed first; a live one is never taken over, and nothing else at the
    // socket's name (another user's socket, a file, a folder) is ever removed.
    ListenResult Listen();
    // Why the last listen failed: the socket's path and the reason.
    const InstanceWhy& Why() const { return why_; }
    // Stops listening and removes the socket, when what lies at its name is still this one.
    void Close();
    const QString& Name() const { return name_; }
    bool Listening() const { return listenFd_ >= 0; }

  private:
    void OnNewConnection();
    void Serve(int connection);

    QString name_;
    Handler handler_;
    int folderFd_ = -1;
    int listenFd_ = -1;
    unsigned long long device_ = 0, inode_ = 0;  // of the socket this one made
    std::unique_ptr<QSocketNotifier> notifier_;
    InstanceWhy why_;
};

enum class HandOverResult {
    NoInstance,  // nobody of this user listens: this start becomes the running instance
    Delivered,   // the running instance took the path and answered
    NoAnswer,    // sent, but no answer came in time
};

// A start's turn at becoming the running instance: from its look for a running instance until
// it listens itself. Two starts at the same moment take turns, so the later one finds the
// earlier one listening and hands its file over. A lock file beside the socket, locked with
// flock; the system lets it go when the process ends, however it ends. When the lock file
// cannot be made or written (a folder in its place, a read-only or full folder), what is at
// its place is locked as it is, else the folder it would lie in; only what belongs to this
// user is ever waited for, so no other user can hold a start up.
class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // How long Acquire waits for a turn another start holds, and what it calls (with the lock's
    // path) as it begins to wait.
    void SetWait(int waitMs, std::function<void(const std::string& lockPath)> onWait) {
        waitMs_ = waitMs;
        onWait_ = std::move(onWait);
    }
    // Waits until no other start holds the turn, at most the wait (SetWait). False when
    // nothing could be locked or the wait ran out (Why() tells why; TimedOut()): the start
    // goes on without a turn.
    bool Acquire(const QString& serverName);
    void Release();
    bool Held() const { return fd_ >= 0; }
    bool TimedOut() const { return why_.kind == InstanceWhy::Kind::Busy; }
    int WaitMs() const { return waitMs_; }
    const InstanceWhy& Why() const { return why_; }

  private:
    int fd_ = -1;
    int waitMs_ = kTurnWaitMs;
    std::function<void(const std::string&)> onWait_;
    InstanceWhy why_;
};

// A start's turn as `program` ("tml", "tmlsub") tells it: the line on standard error as it
// begins to wait for another start (SetWait), and, when it goes on without a turn, the line
// that says why and, after a wait that ran out, the box (captioned `title`).
void TellTheWait(InstanceLock& turn, const std::string& program);
void TellWithoutTurn(const InstanceLock& turn, const std::string& program,
                     const std::string& title);

// The lock file of the turn: the socket's path with ".lock" appended.
QString InstanceLockPath(const QString& serverName);

// Hands the data path to the running instance (empty for a new project). `answerTimeoutMs`
// bounds the wait for the answer, which comes when the running instance's event loop next
// runs (a long operation that does not poll for events holds it). The program catches no
// signal before this hand-over is over, so a SIGTERM ends the waiting start at once.
HandOverResult SendToRunningInstance(const QString& serverName, const std::string& path,
                                     int connectTimeoutMs = 1000, int answerTimeoutMs = 600000);

// The start of a program with a window: takes the turn, and hands `path` over when an instance
// is running. NoInstance: this start is to become the running instance and still holds `turn`,
// which it lets go once it listens. Otherwise the turn is let go and the result tells whether
// the running instance took the file. An instance that ends between the look and the hand-over
// is looked for again.
HandOverResult HandOverOrTakeTurn(InstanceLock& turn, const QString& serverName,
                                  const std::string& path);

// How the listen at the end of a start went.
enum class ListenOutcome {
    Listening,     // this start is the running instance now
    Delivered,     // another start listened first: the path was handed to it
    NoAnswer,      // handed to the one that listened first, which did not answer in time
    NotListening,  // the socket cannot be made: later starts will not find this one
};

// The start's listen, after HandOverOrTakeTurn found no instance. A start that went on without
// a turn may find that another start listened in the meantime: it hands `path` over to it
// instead, as a second start. `why` receives the reason of NotListening. The turn is let go
// in every case, so that a box about the outcome holds no other start up.
ListenOutcome ListenOrHandOver(SingleInstanceServer& server, InstanceLock& turn,
                               const std::string& path, InstanceWhy& why);

}  // namespace platform
