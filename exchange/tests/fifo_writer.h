#pragma once
// A FIFO chosen as an input file: a reader that opens it plainly waits for a writer for ever.
// The test's guard lets such a reader go after a while (it opens the FIFO for writing once a
// reader waits) and counts it, so that a reader that waits fails the test by that count
// instead of hanging it; no clock decides.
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
    int PipeReadersLetGo() const { return fifo_.ReadersLetGo(); }

  private:
    FifoRelease fifo_;
};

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

}  // namespace exchangetest
