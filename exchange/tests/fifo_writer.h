#pragma once
// A FIFO chosen as an input file: a reader that opens it plainly waits for a writer for ever.
// The test's guard lets such a reader go after a while (it opens the FIFO for writing once a
// reader waits), so that a reader that waits fails its time check instead of hanging the test.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// What a reader must refuse at once, made in `dir` with names ending in `ext`: a folder, a FIFO
// (let go after 1.5 s, as above), a link to /dev/zero and a sparse file of `longBytes` bytes,
// which takes no disk.
class SpecialFiles {
  public:
    SpecialFiles(const std::filesystem::path& dir, const std::string& ext, std::uintmax_t longBytes)
        : folder((dir / ("folder" + ext)).string()),
          pipe((dir / ("pipe" + ext)).string()),
          zero((dir / ("zero" + ext)).string()),
          longFile((dir / ("long" + ext)).string()),
          fifo_(pipe, std::chrono::milliseconds(1500)) {
        std::filesystem::create_directories(folder);
        std::filesystem::create_symlink("/dev/zero", zero);
        std::ofstream(longFile).close();
        std::filesystem::resize_file(longFile, longBytes);
    }
    const std::string folder, pipe, zero, longFile;

  private:
    FifoRelease fifo_;
};

}  // namespace exchangetest
