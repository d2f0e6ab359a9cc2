#include "app/single_instance_qt.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <thread>

#include "app/tests/qt_test_app.h"

namespace {

class SingleInstanceQt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { apptest::QtApp(); }
    void SetUp() override {
        name_ = QDir::temp().filePath(
            QStringLiteral("tml_si_test_%1_%2").arg(::getpid()).arg(counter_++));
        QLocalServer::removeServer(name_);
    }
    void TearDown() override { QLocalServer::removeServer(name_); }

    // A second start in its own thread, while this thread runs the first instance's events.
    app::HandOverResult SendWhileServing(const std::string& path,
                                         int answerTimeoutMs = 10000) {
        std::atomic<bool> done{false};
        app::HandOverResult result = app::HandOverResult::NoInstance;
        std::thread sender([&] {
            result = app::SendToRunningInstance(name_, path, 2000, answerTimeoutMs);
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        sender.join();
        return result;
    }

    QString name_;
    static inline int counter_ = 0;
};

TEST_F(SingleInstanceQt, SecondStartHandsItsFileToTheRunningInstance) {
    std::vector<std::string> received;
    app::SingleInstanceServer server(name_, [&](const std::string& c) { received.push_back(c); });
    ASSERT_TRUE(server.Listen());
    const std::string line = "/home/ユーザー/設計 1/\"山田\" 邸\n.Jdt";
    EXPECT_EQ(SendWhileServing(line), app::HandOverResult::Delivered);
    EXPECT_EQ(SendWhileServing(""), app::HandOverResult::Delivered);  // no argument at all
    EXPECT_EQ(received, (std::vector<std::string>{line, ""}));
}

TEST_F(SingleInstanceQt, WithoutARunningInstanceTheStartGoesOn) {
    EXPECT_EQ(app::SendToRunningInstance(name_, "a.Jdt", 300, 300),
              app::HandOverResult::NoInstance);
}

TEST_F(SingleInstanceQt, ALiveInstanceIsNeverTakenOverButALeftoverSocketIs) {
    app::SingleInstanceServer first(name_, nullptr);
    ASSERT_TRUE(first.Listen());
    app::SingleInstanceServer second(name_, nullptr);
    EXPECT_FALSE(second.Listen());
    first.Close();

    // A socket file left by an instance that died: bound, never listening, not removed.
    const std::string path = name_.toStdString();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    std::vector<std::string> received;
    app::SingleInstanceServer third(name_, [&](const std::string& c) { received.push_back(c); });
    ASSERT_TRUE(third.Listen());
    EXPECT_EQ(SendWhileServing("b.Jdt"), app::HandOverResult::Delivered);
    EXPECT_EQ(received, std::vector<std::string>{"b.Jdt"});
}

TEST_F(SingleInstanceQt, AnOversizedRecordIsDroppedUnanswered) {
    std::vector<std::string> received;
    app::SingleInstanceServer server(name_, [&](const std::string& c) { received.push_back(c); });
    ASSERT_TRUE(server.Listen());
    EXPECT_NE(SendWhileServing(std::string(70 * 1024, 'x'), 2000), app::HandOverResult::Delivered);
    EXPECT_TRUE(received.empty());
}

TEST(SingleInstanceName, LivesInThePrivateRuntimeFolderWhenThereIsOne) {
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toUtf8());
    EXPECT_EQ(app::SingleInstanceServerName("tml-instance-7"),
              QDir(QDir::tempPath()).filePath("tml-instance-7"));
    qputenv("XDG_RUNTIME_DIR", "");
    EXPECT_EQ(app::SingleInstanceServerName("tml-instance-7"), QStringLiteral("tml-instance-7"));
    if (old.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", old);
    }
}

}  // namespace
