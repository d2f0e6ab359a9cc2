#pragma once
// One running instance per user. The first start listens on a local socket whose name holds
// the user id; a later start connects, hands over the data file it names and ends. The running
// instance answers each record with one byte as soon as it has taken it, lets the connection
// go and only then opens the file (asking first whether to save a changed project), so the
// second start ends before any question and may end at any moment without harm.
#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>

namespace app {

// Where the socket lives: inside $XDG_RUNTIME_DIR (private to the user) when it is set,
// else the bare name, which Qt places in the temporary folder.
QString SingleInstanceServerName(const std::string& baseName);

class SingleInstanceServer : public QObject {
    Q_OBJECT
  public:
    using Handler = std::function<void(const std::string& path)>;
    SingleInstanceServer(QString serverName, Handler handler, QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    // Starts listening, only for this user. A socket left behind by an instance that died is
    // removed first; a live one is never taken over. False when another instance answers or
    // the socket cannot be made.
    bool Listen();
    void Close();
    bool Listening() const { return server_.isListening(); }

  private:
    void OnNewConnection();

    QString name_;
    Handler handler_;
    QLocalServer server_;
};

enum class HandOverResult {
    NoInstance,  // nobody listens: this start becomes the running instance
    Delivered,   // the running instance took the path and answered
    NoAnswer,    // sent, but no answer came in time
};

// Hands the data path to the running instance (empty for a new project). `answerTimeoutMs`
// bounds the wait for the answer, which comes when the running instance's event loop next
// runs (a long operation that does not poll for events holds it). The program catches no
// signal before this hand-over is over, so a SIGTERM ends the waiting start at once.
HandOverResult SendToRunningInstance(const QString& serverName, const std::string& path,
                                     int connectTimeoutMs = 1000, int answerTimeoutMs = 600000);

}  // namespace app
