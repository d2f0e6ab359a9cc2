#pragma once
// Watching the message boxes a piece of the program shows: for its lifetime a BoxWatch stands
// in for the installed back end, passes every box on to it and keeps a record of each, so
// that a caller can tell afterwards what was said (what the reader said when it refused a
// file, what a batch said of each of its files).
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace app {

struct WatchedBox {
    std::string text;
    platform::BoxIcon icon = platform::BoxIcon::None;
};

// True for a box that tells of a failure (a warning or an error).
bool IsFailureBox(const WatchedBox& box);

class BoxWatch {
  public:
    BoxWatch();
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    // Every box shown since the watch began, in order.
    const std::vector<WatchedBox>& Boxes() const;
    // The text of the last warning or error, or empty.
    std::string LastFailure() const;

  private:
    class Recorder;
    Recorder* recorder_ = nullptr;
};

}  // namespace app
