#include "platform/single_instance_qt.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QMetaObject>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/printable_name.h"
#include "platform/ui.h"

namespace platform {

namespace {

// The byte the running instance answers with once a record is handled.
constexpr char kHandledByte = 1;

// The folder and the name of a server name (a full path).
struct SplitName {
    std::string folder, base;
};
SplitName Split(const QString& serverName) {
    const std::string path = QFile::encodeName(serverName).toStdString();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Whose program answers at `serverName`, looked for in its folder when that folder is this
// user's private one (else Nobody: nothing is looked for there). Own: `fd` is connected.
Listener Look(const QString& serverName, int timeoutMs, int& fd) {
    fd = -1;
    const SplitName name = Split(serverName);
    InstanceWhy why;
    const int folder = OpenPrivateFolder(name.folder, why);
    if (folder < 0) return Listener::Nobody;
    const Listener found = ConnectToListener(PathInFolder(folder, name.base), timeoutMs, fd);
    ::close(folder);
    return found;
}

Listener LookOnly(const QString& serverName) {
    int fd = -1;
    const Listener found = Look(serverName, 500, fd);
    if (fd >= 0) ::close(fd);
    return found;
}

InstanceWhy SystemWhy(const std::string& path, int error) {
    InstanceWhy why;
    why.path = path;
    why.kind = InstanceWhy::Kind::System;
    why.error = error;
    return why;
}

}  // namespace

std::function<int()>& socketModeFaultHook() {
    static std::function<int()> hook;
    return hook;
}

QString SingleInstanceServerName(const std::string& baseName) {
    return QFile::decodeName(QByteArray::fromStdString(InstanceFolder() + "/" + baseName));
}

SingleInstanceServer::SingleInstanceServer(QString serverName, Handler handler, QObject* parent)
    : QObject(parent), name_(std::move(serverName)), handler_(std::move(handler)) {}

SingleInstanceServer::~SingleInstanceServer() {
    Close();
}

QString InstanceLockPath(const QString& serverName) {
    return serverName + QStringLiteral(".lock");
}

InstanceLock::~InstanceLock() {
    Release();
}

namespace {

// Whether `fd` is this user's own file or folder, which no other user can lock.
bool LockableOwnFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) return false;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

int OpenOwnAt(int folder, const char* name, int flags) {
    const int fd = ::openat(folder, name, flags | O_CLOEXEC);
    if (fd >= 0 && !LockableOwnFile(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool InstanceLock::Acquire(const QString& serverName) {
    if (fd_ >= 0) return true;
    why_ = {};
    const std::string lockPath = QFile::encodeName(InstanceLockPath(serverName)).toStdString();
    const SplitName name = Split(serverName);
    const int folder = OpenPrivateFolder(name.folder, why_);
    if (folder < 0) return false;
    const std::string lockName = name.base + ".lock";
    int fd = ::openat(folder, lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int madeError = fd < 0 ? errno : 0;
    if (fd >= 0 && !LockableOwnFile(fd)) {
        ::close(fd);
        fd = -1;
    }
    // A folder or a read-only file of this user's at the lock's place is locked as it is (never
    // waiting to open a FIFO); else the private folder the lock would lie in.
    if (fd < 0) fd = OpenOwnAt(folder, lockName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) fd = OpenOwnAt(folder, ".", O_RDONLY | O_DIRECTORY);
    ::close(folder);
    if (fd < 0) {
        why_ = SystemWhy(lockPath, madeError != 0 ? madeError : EPERM);
        return false;
    }
    // The turn another start holds is waited for, but not for ever: that start may be
    // showing a box that nobody answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            why_ = SystemWhy(lockPath, error);
            ::close(fd);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            why_.path = lockPath;
            why_.kind = InstanceWhy::Kind::Busy;
            ::close(fd);
            return false;
        }
        if (!told && onWait_) onWait_(lockPath);
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    // Closing the file lets the lock go; the file stays for the next start.
    ::close(fd_);
    fd_ = -1;
}

void TellTheWait(InstanceLock& turn, const std::string& program) {
    turn.SetWait(turn.WaitMs(), [program, ms = turn.WaitMs()](const std::string& lockPath) {
        std::cerr << platform::PrintableLine(WaitingForTurnLine(program, lockPath, ms))
                  << std::endl;
    });
}

void TellWithoutTurn(const InstanceLock& turn, const std::string& program,
                     const std::string& title) {
    if (!turn.TimedOut()) {
        std::cerr << platform::PrintableLine(NoTurnLine(program, turn.Why().English())) << "\n";
        return;
    }
    std::cerr << TurnNotGivenLine(program, turn.WaitMs()) << std::endl;
    platform::ui().MessageBox(TurnNotGivenText(turn.WaitMs()), title, platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

SingleInstanceServer::ListenResult SingleInstanceServer::Listen() {
    if (Listening()) return ListenResult::Listening;
    why_ = {};
    const SplitName name = Split(name_);
    const std::string shown = QFile::encodeName(name_).toStdString();
    if (folderFd_ < 0) folderFd_ = OpenPrivateFolder(name.folder, why_);
    if (folderFd_ < 0) return ListenResult::Failed;
    const std::string path = PathInFolder(folderFd_, name.base);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), std::min(path.size(), sizeof addr.sun_path - 1));
    // Two rounds: another start may bind the name between this one's look and its bind.
    for (int round = 0; round < 2; ++round) {
        // Ask first: only when nobody answers is the name free or a leftover of an instance
        // that died.
        int probe = -1;
        const Listener found = ConnectToListener(path, 500, probe);
        if (probe >= 0) ::close(probe);
        if (found == Listener::Own) return ListenResult::AnotherAnswers;
        why_.path = shown;
        if (found == Listener::Foreign) {
            why_.kind = InstanceWhy::Kind::ForeignListener;
            return ListenResult::Failed;
        }
        struct stat st {};
        if (::fstatat(folderFd_, name.base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            // Only a socket of this user's that nobody answers at is taken away.
            if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid()) {
                why_.kind = InstanceWhy::Kind::InTheWay;
                why_.mode = st.st_mode & S_IFMT;
                why_.foreign = st.st_uid != ::geteuid();
                return ListenResult::Failed;
            }
            ::unlinkat(folderFd_, name.base.c_str(), 0);
        } else if (errno != ENOENT) {
            why_ = SystemWhy(shown, errno);
            return ListenResult::Failed;
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            why_ = SystemWhy(shown, errno);
            return ListenResult::Failed;
        }
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EADDRINUSE) continue;
            why_ = SystemWhy(shown, error);
            return ListenResult::Failed;
        }
        // A socket whose mode cannot be made the user's alone is not listened on.
        struct stat made {};
        const int modeFault = socketModeFaultHook() ? socketModeFaultHook()() : 0;
        if (modeFault != 0) errno = modeFault;
        if (modeFault != 0 || ::fchmodat(folderFd_, name.base.c_str(), 0600, 0) != 0 ||
            ::listen(fd, 16) != 0 ||
            ::fstatat(folderFd_, name.base.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) {
            why_ = SystemWhy(shown, errno);
            ::unlinkat(folderFd_, name.base.c_str(), 0);
            ::close(fd);
            return ListenResult::Failed;
        }
        why_ = {};
        listenFd_ = fd;
        device_ = made.st_dev;
        inode_ = made.st_ino;
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this,
                &SingleInstanceServer::OnNewConnection);
        return ListenResult::Listening;
    }
    why_ = SystemWhy(shown, EADDRINUSE);
    return ListenResult::Failed;
}

void SingleInstanceServer::Close() {
    notifier_.reset();
    if (listenFd_ >= 0) {
        // The socket goes only while it is still the one this server made.
        const std::string base = Split(name_).base;
        struct stat st {};
        if (::fstatat(folderFd_, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISSOCK(st.st_mode) && st.st_dev == device_ && st.st_ino == inode_)
            ::unlinkat(folderFd_, base.c_str(), 0);
        ::close(listenFd_);
        listenFd_ = -1;
    }
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
}

void SingleInstanceServer::OnNewConnection() {
    for (;;) {
        const int connection = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) return;
        // Only a start of this user's is heard; any other is dropped unread.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            ::close(connection);
            continue;
        }
        Serve(connection);
    }
}

void SingleInstanceServer::Serve(int connection) {
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(connection)) {
        ::close(connection);
        delete socket;
        return;
    }
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
        const QByteArray bytes = socket->readAll();
        buffer->append(bytes.constData(), static_cast<size_t>(bytes.size()));
        std::vector<std::string> taken;
        bool refused = false;
        for (;;) {
            std::string path;
            const FrameStatus status = TakeHandOverFrame(*buffer, path);
            if (status == FrameStatus::Incomplete) break;
            if (status == FrameStatus::Refused) {
                refused = true;
                break;
            }
            taken.push_back(std::move(path));
        }
        // The file is taken: the second start hears so and may end, and the socket goes.
        // The handler runs afterwards from the event loop, never inside this socket's
        // signal, so a question it asks cannot outlive the socket under its feet.
        if (refused) {
            socket->abort();
        } else if (!taken.empty()) {
            for (size_t i = 0; i < taken.size(); ++i) socket->write(&kHandledByte, 1);
            socket->disconnectFromServer();
        }
        for (std::string& path : taken) {
            QMetaObject::invokeMethod(
                this,
                [this, path = std::move(path)] {
                    if (handler_) handler_(path);
                },
                Qt::QueuedConnection);
        }
    });
}

HandOverResult HandOverOrTakeTurn(InstanceLock& turn, const QString& serverName,
                                  const std::string& path) {
    // An instance that answers the look but never takes a connection after it cannot keep the
    // start waiting: after a few rounds it goes on as its own.
    constexpr int kRounds = 10;
    for (int round = 0;; ++round) {
        turn.Acquire(serverName);
        // Another user's program at the name is sent nothing: the start goes on, and its listen
        // says why it cannot listen there.
        if (round == kRounds || LookOnly(serverName) != Listener::Own)
            return HandOverResult::NoInstance;
        // The running instance listens until it ends: the turn is not needed for the hand-over,
        // which may wait long for the instance's answer.
        turn.Release();
        const HandOverResult sent = SendToRunningInstance(serverName, path);
        if (sent != HandOverResult::NoInstance) return sent;
    }
}

ListenOutcome ListenOrHandOver(SingleInstanceServer& server, InstanceLock& turn,
                               const std::string& path, InstanceWhy& why) {
    // As in HandOverOrTakeTurn, an instance that answers the look but never takes a connection
    // cannot keep the start going round.
    constexpr int kRounds = 10;
    for (int round = 0;; ++round) {
        const SingleInstanceServer::ListenResult listened = server.Listen();
        turn.Release();
        if (listened == SingleInstanceServer::ListenResult::Listening) {
            return ListenOutcome::Listening;
        }
        if (listened == SingleInstanceServer::ListenResult::Failed) {
            why = server.Why();
            return ListenOutcome::NotListening;
        }
        if (round == kRounds) {
            why = {};
            why.path = QFile::encodeName(server.Name()).toStdString();
            why.kind = InstanceWhy::Kind::TakesNothing;
            return ListenOutcome::NotListening;
        }
        // Another start listened since this one looked (it went on without a turn): this start
        // hands its file over as any second start.
        switch (SendToRunningInstance(server.Name(), path)) {
            case HandOverResult::Delivered:
                return ListenOutcome::Delivered;
            case HandOverResult::NoAnswer:
                return ListenOutcome::NoAnswer;
            case HandOverResult::NoInstance:
                break;
        }
    }
}

namespace {

// Waits up to `ms` for `events` on `fd`; a signal that is caught does not cut the wait short.
bool WaitFor(int fd, short events, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
        if (n > 0) return true;
        if (n == 0 || errno != EINTR) return false;
    }
}

}  // namespace

HandOverResult SendToRunningInstance(const QString& serverName, const std::string& path,
                                     int connectTimeoutMs, int answerTimeoutMs) {
    int fd = -1;
    if (Look(serverName, connectTimeoutMs, fd) != Listener::Own) return HandOverResult::NoInstance;
    const std::string frame = FrameHandOver(path);
    size_t sent = 0;
    while (sent < frame.size()) {
        if (!WaitFor(fd, POLLOUT, connectTimeoutMs)) break;
        const ssize_t n =
            ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            break;
        }
    }
    char answer = 0;
    const bool answered = sent == frame.size() && WaitFor(fd, POLLIN, answerTimeoutMs) &&
                          ::recv(fd, &answer, 1, 0) == 1;
    ::close(fd);
    return answered ? HandOverResult::Delivered : HandOverResult::NoAnswer;
}

}  // namespace platform
