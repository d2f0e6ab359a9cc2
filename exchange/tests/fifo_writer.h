#pragma once
// A FIFO chosen as an input file: a reader that opens it plainly waits for a writer for ever.
// The test's guard lets such a reader go after a while (it opens the FIFO for writing once a
// reader waits), so that a reader that waits fails its time check instead of hanging the test.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace exchangetest {

class FifoRelease {
  public:
    FifoRelease(std::string path, std::chrono::milliseconds after) : path_(std::move(path)) {
        ::mkfifo(path_.c_str(), 0644);
        thread_ = std::thread([this, after] {
            const auto start = std::chrono::steady_clock::now();
            while (!done_) {
                if (std::chrono::steady_clock::now() - start >= after) {
                    // Succeeds only while a reader has the FIFO open: it then reads its end.
                    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoRelease() {
        done_ = true;
        thread_.join();
    }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

  private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace exchangetest
