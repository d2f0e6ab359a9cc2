/*
 * Turns the message file into window text and answers the window's questions about lines and keys
 * without touching a widget. The functions share no state, so each can be called alone.
 */
#include "shell/message_window.h"

#include "core/cp932.h"
#include "platform/files.h"

namespace app {

std::string ReadMessageText(const std::string& path) {
    std::string text;
    // Only a regular file is read: something else in the message file's place is no message.
    const platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxWorkFileBytes);
    if (file.fault != platform::FileReadFault::None) return text;
    size_t pos = 0;
    while (pos < file.bytes.size()) {
        size_t end = file.bytes.find('\n', pos);
        if (end == std::string::npos) end = file.bytes.size();
        std::string line = file.bytes.substr(pos, end - pos);
        // Stepping past the break means a final line feed adds no empty line, while an unended
        // last line still gains CR LF.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        text += core::Cp932ToUtf8(line) + "\r\n";
    }
    return text;
}

int32_t LineAtCaret(const std::string& text, size_t caret) {
    int32_t line = 1;
    size_t chars = 0;
    for (size_t i = 0; i < text.size() && chars < caret; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of the same character
        ++chars;
        if (c == '\r') ++line;
    }
    return line;
}

std::optional<int32_t> MessageToOpen(int32_t line, int32_t messageCount,
                                     const std::function<int16_t(int32_t)>& linkKind) {
    // Tested first, so `linkKind` is asked only about existing messages.
    if (line < 1 || line > messageCount) return std::nullopt;
    if (linkKind(line) != 1) return std::nullopt;
    return line;
}

bool IsSelectAllKey(int16_t key, int16_t shift) {
    return key == 65 && shift == 2;
}

}  // namespace app
