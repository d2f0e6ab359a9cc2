#include "app/single_instance_qt.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMetaObject>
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

bool SingleInstanceServer::Listen() {
    if (server_.isListening()) return true;
    // Ask first: binding with user-only access replaces a socket file of the same name, so
    // a listen that succeeds proves nothing. Only when nobody answers is the name free or a
    // leftover of an instance that died.
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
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
