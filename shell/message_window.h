#pragma once
// The logic of the calculation message window that needs no window: where its text is kept
// while it is closed, which message a double-click lands on, and its two key rules.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

// The text of the window from its file: every line followed by CR LF. A missing or
// unreadable file gives what could be read (nothing when it cannot be opened).
std::string ReadMessageText(const std::string& path);
// The window keeps its text in that file through core::WriteMessageLogFile.

// 1-based line of the caret: the carriage returns among the first `caret` characters + 1.
int32_t LineAtCaret(const std::string& text, size_t caret);

// The message whose member a double-click on `line` opens: the line when it is a message
// (1..messageCount) whose link record is a beam (kind 1), else nothing.
std::optional<int32_t> MessageToOpen(int32_t line, int32_t messageCount,
                                     const std::function<int16_t(int32_t)>& linkKind);

// Only the mouse-up that ends a double-click navigates.
class DoubleClickTracker {
  public:
    void MouseDown() { seen_ = false; }
    void DoubleClick() { seen_ = true; }
    bool MouseUpNavigates() const { return seen_; }

  private:
    bool seen_ = false;
};

// Ctrl+A (exactly Ctrl) selects the whole text.
bool IsSelectAllKey(int16_t key, int16_t shift);

}  // namespace app
