#pragma once
// What a test of a refusal bounds instead of the seconds it takes, which a loaded machine may
// stretch without end: the bytes the process read meanwhile, and whether a reader waited on a
// FIFO.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace platformtest {

// The bytes this process has read so far (through read and its kin, from any file), from
// /proc/self/io; 0 where the system does not count them. A reader that refuses a special file
// "at once" reads next to nothing of it, however long a loaded machine takes.
inline std::uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// What a refusal of a special file may read: far less than a page of what it names.
constexpr std::uint64_t kRefusalReadBytes = 64 * 1024;

// A FIFO chosen as an input file: a reader that opens it plainly waits for a writer for ever.
// The guard (made with the FIFO, or over one already there) lets such a reader go once it has
// waited a while (it opens the FIFO for writing once a reader has it open) and counts it, so
// that a reader that waits fails the test by that count instead of hanging it; no clock
// decides. The while is a hang guard of tens of seconds: a reader that opens the FIFO without
// waiting, only to see what it is, holds it open for a moment, and a guard that looked sooner
// might catch it there on a slow machine and count it as one that waits.
class FifoRelease {
  public:
    static constexpr std::chrono::milliseconds kPatience{20000};

    explicit FifoRelease(std::string path, std::chrono::milliseconds after = kPatience)
        : path_(std::move(path)) {
        ::mkfifo(path_.c_str(), 0644);  // fails, leaving it, where the FIFO is there already
        thread_ = std::thread([this, after] {
            const auto start = std::chrono::steady_clock::now();
            while (!done_) {
                if (std::chrono::steady_clock::now() - start >= after) {
                    // Succeeds only while a reader has the FIFO open: it then reads its end.
                    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0) {
                        ++letGo_;
                        ::close(fd);
                    }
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
    // How many readers waited on the FIFO until the guard let them go.
    int ReadersLetGo() const { return letGo_; }

  private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<int> letGo_{0};
    std::thread thread_;
};

}  // namespace platformtest
