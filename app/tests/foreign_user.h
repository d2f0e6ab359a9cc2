#pragma once
// Another user on this machine, for the tests of what the program shares with no one: a child
// process that runs as the user "nobody" (uid 65534). Only a test running as root can start
// one; the others skip with that reason.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace apptest {

constexpr uid_t kOtherUser = 65534;

// Why no other user can be had here; empty when one can.
inline std::string NoOtherUser() {
    if (::geteuid() != 0) return "another user needs a test running as root";
    return {};
}

// Another user's program listening on a local socket at `path` (the file made by this test and
// given to the other user, the listening done as that user, so that the peer's credentials
// name that user). It
// answers every connection with one byte, as a running instance does, and keeps all it
// receives for Received().
class ForeignListener {
  public:
    explicit ForeignListener(const std::string& path) {
        int ready[2], data[2];
        if (::pipe(ready) != 0 || ::pipe(data) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(data[0]);
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
            if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                ::lchown(path.c_str(), kOtherUser, kOtherUser) != 0 || ::setgid(kOtherUser) != 0 ||
                ::setuid(kOtherUser) != 0 || ::listen(s, 8) != 0)
                ::_exit(3);
            [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
            for (;;) {
                const int c = ::accept(s, nullptr, nullptr);
                if (c < 0) continue;
                pollfd p{c, POLLIN, 0};
                char buffer[4096];
                while (::poll(&p, 1, 300) > 0) {
                    const ssize_t got = ::read(c, buffer, sizeof buffer);
                    if (got <= 0) break;
                    n = ::write(data[1], buffer, static_cast<size_t>(got));
                }
                n = ::send(c, "\1", 1, MSG_NOSIGNAL);
                ::close(c);
            }
        }
        ::close(ready[1]);
        ::close(data[1]);
        data_ = data[0];
        ::fcntl(data_, F_SETFL, O_NONBLOCK);
        char byte = 0;
        listening_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~ForeignListener() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (data_ >= 0) ::close(data_);
    }
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;
    bool Listening() const { return listening_; }
    // All the bytes any connection sent it so far.
    std::string Received() {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(data_, buffer, sizeof buffer)) > 0)
            received_.append(buffer, static_cast<size_t>(n));
        return received_;
    }

  private:
    pid_t pid_ = -1;
    int data_ = -1;
    bool listening_ = false;
    std::string received_;
};

}  // namespace apptest
