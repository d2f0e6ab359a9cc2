#pragma once
// Special files a reader must refuse at once, and the measures of "at once" that no clock
// decides (platform/tests/read_bounds.h).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tests/read_bounds.h"

namespace exchangetest {

using platformtest::BytesReadSoFar;
using platformtest::FifoRelease;
using platformtest::kRefusalReadBytes;

// What a reader must refuse at once, made in `dir` with names ending in `ext`: a folder, a FIFO
// (under a FifoRelease), a link to /dev/zero and a sparse file of `longBytes` bytes,
// which takes no disk.
class SpecialFiles {
  public:
    SpecialFiles(const std::filesystem::path& dir, const std::string& ext, std::uintmax_t longBytes)
        : folder((dir / ("folder" + ext)).string()),
          pipe((dir / ("pipe" + ext)).string()),
          zero((dir / ("zero" + ext)).string()),
          longFile((dir / ("long" + ext)).string()),
          fifo_(pipe) {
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

}  // namespace exchangetest
