/*
 * Reads a CP932 message file as UTF-8 with "\r\n" after each line, turns a caret position into a
 * 1-based line number by counting "\r", and lets a line be opened only when its link kind is 1.
 */
#include "app/message_window.h"

#include <fstream>

#include "core/cp932.h"

namespace app {

std::string ReadMessageText(const std::string& path) {
    std::string text;
    std::ifstream in(path, std::ios::binary);
    if (!in) return text;
    std::string line;
    while (std::getline(in, line)) {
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
    if (line < 1 || line > messageCount) return std::nullopt;
    if (linkKind(line) != 1) return std::nullopt;
    return line;
}

bool IsSelectAllKey(int16_t key, int16_t shift) { return key == 65 && shift == 2; }

}  // namespace app
