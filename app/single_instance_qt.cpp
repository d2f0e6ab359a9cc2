#include "app/single_instance_qt.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMetaObject>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/single_instance.h"

namespace app {

namespace {
// The byte the running instance answers with once a record is handled.
constexpr char kHandledByte = 1;
}  // namespace

QString SingleInstanceServerName(const std::string& baseName) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return QDir(runtime).filePath(QString::fromStdString(baseName));
    }
    return QString::fromStdString(baseName);
}

SingleInstanceServer::SingleInstanceServer(QString serverName, Handler handler, QObject* parent)
    : QObject(parent), name_(std::move(serverName)), handler_(std::move(handler)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceServer::OnNewConnection);
}

SingleInstanceServer::~SingleInstanceServer() {
    Close();
}

namespace {

bool InstanceAnswers(const QString& serverName) {
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (!probe.waitForConnected(500)) return false;
    probe.abort();
    return true;
}

}  // namespace

QString InstanceLockPath(const QString& serverName) {
    // A bare name's socket lies in the temporary folder (QLocalServer's rule); so does its lock.
    const QString socket =
        QDir::isAbsolutePath(serverName) ? serverName : QDir(QDir::tempPath()).filePath(serverName);
    return socket + QStringLiteral(".lock");
}

InstanceLock::~InstanceLock() {
    Release();
}

namespace {

// Whether `fd` is this user's own file or folder, which no other user can lock.
bool LockableOwnFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) return false;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

int OpenOwn(const QByteArray& path, int flags) {
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd >= 0 && !LockableOwnFile(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool InstanceLock::Acquire(const QString& serverName) {
    if (fd_ >= 0) return true;
    why_.clear();
    const QString lockPath = InstanceLockPath(serverName);
    const QByteArray path = QFile::encodeName(lockPath);
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int madeError = fd < 0 ? errno : 0;
    if (fd >= 0 && !LockableOwnFile(fd)) {
        ::close(fd);
        fd = -1;
    }
    // A folder or a read-only file of this user's at the lock's place is locked as it is (never
    // waiting to open a FIFO); else the folder the lock would lie in, when it is this user's.
    if (fd < 0) fd = OpenOwn(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        fd = OpenOwn(QFile::encodeName(QFileInfo(lockPath).absolutePath()), O_RDONLY | O_DIRECTORY);
    }
    if (fd < 0) {
        why_ = lockPath.toStdString() + ": " +
               (madeError != 0 ? std::strerror(madeError) : "not this user's file");
        return false;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        why_ = lockPath.toStdString() + ": " + std::strerror(errno);
        ::close(fd);
        return false;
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

SingleInstanceServer::ListenResult SingleInstanceServer::Listen() {
    if (server_.isListening()) return ListenResult::Listening;
    why_.clear();
    // Ask first: binding with user-only access replaces a socket file of the same name, so
    // a listen that succeeds proves nothing. Only when nobody answers is the name free or a
    // leftover of an instance that died.
    if (InstanceAnswers(name_)) return ListenResult::AnotherAnswers;
    QLocalServer::removeServer(name_);
    if (server_.listen(name_)) return ListenResult::Listening;
    const QString text = server_.errorString();
    // Qt names some of the system's reasons by their number only ("Unknown error 21"), in the
    // language of its loaded translation ("未知のエラー 21").
    const QString function = QStringLiteral("QLocalServer::listen");
    const QString unknown = QLocalServer::tr("%1: Unknown error %2").arg(function, QString());
    const QString english = QStringLiteral("%1: Unknown error ").arg(function);
    int number = 0;
    if (text.startsWith(unknown))
        number = text.mid(unknown.size()).trimmed().toInt();
    else if (text.startsWith(english))
        number = text.mid(english.size()).trimmed().toInt();
    std::string reason = text.toStdString();
    const std::string prefix = function.toStdString() + ": ";
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
    if (number > 0) reason = std::strerror(number);
    why_ = name_.toStdString() + ": " + reason;
    return ListenResult::Failed;
}

void SingleInstanceServer::Close() {
    if (server_.isListening()) server_.close();
}

void SingleInstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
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
}

HandOverResult HandOverOrTakeTurn(InstanceLock& turn, const QString& serverName,
                                  const std::string& path) {
    // An instance that answers the look but never takes a connection after it cannot keep the
    // start waiting: after a few rounds it goes on as its own.
    constexpr int kRounds = 10;
    for (int round = 0;; ++round) {
        turn.Acquire(serverName);
        if (round == kRounds || !InstanceAnswers(serverName)) return HandOverResult::NoInstance;
        // The running instance listens until it ends: the turn is not needed for the hand-over,
        // which may wait long for the instance's answer.
        turn.Release();
        const HandOverResult sent = SendToRunningInstance(serverName, path);
        if (sent != HandOverResult::NoInstance) return sent;
    }
}

ListenOutcome ListenOrHandOver(SingleInstanceServer& server, InstanceLock& turn,
                               const std::string& path, std::string& why) {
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
            why = server.Name().toStdString() + ": a program answers there but takes no file";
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

HandOverResult SendToRunningInstance(const QString& serverName, const std::string& path,
                                     int connectTimeoutMs, int answerTimeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(connectTimeoutMs)) return HandOverResult::NoInstance;
    const std::string frame = FrameHandOver(path);
    socket.write(frame.data(), static_cast<qint64>(frame.size()));
    if (!socket.waitForBytesWritten(connectTimeoutMs) && socket.bytesToWrite() > 0) {
        return HandOverResult::NoAnswer;
    }
    if (!socket.waitForReadyRead(answerTimeoutMs)) return HandOverResult::NoAnswer;
    socket.disconnectFromServer();
    return HandOverResult::Delivered;
}

}  // namespace app
