/*
 * Turns arbitrary bytes into text that stays on one line, walking the input once and copying or
 * escaping as it goes. PrintableName handles ASCII bytes directly and passes bytes from 0x80 up to
 * Utf8Sequence, whose returned length says how far to advance and whose code point separates C1
 * controls from printable characters. PrintableLine blanks line ends and trims before it calls
 * PrintableName, so its messages show no "\n" or "\r" escapes for them.
 */
#include "platform/printable_name.h"

#include <cstddef>

namespace platform {

namespace {

constexpr const char* kHex = "0123456789abcdef";

void Escape(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0x0f];
}

bool Continuation(unsigned char c) {
    return (c & 0xc0) == 0x80;
}

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when none begins there.
std::size_t Utf8Sequence(const std::string& text, std::size_t at, unsigned long& code) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t size = 0;
    unsigned long least = 0;
    // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) {
        size = 2;
        code = lead & 0x1f;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        size = 3;
        code = lead & 0x0f;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        size = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead, so a sequence cut short at the end of the text is never
    // read past it.
    if (at + size > text.size()) return 0;
    for (std::size_t i = 1; i < size; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if (!Continuation(c)) return 0;
        // Each continuation byte adds six bits: e3 81 82 goes 0x3, 0xc1, 0x3042.
        code = (code << 6) | (c & 0x3f);
    }
    // The length alone does not prove validity: e0 80 80 has the right shape but yields 0, below
    // the 0x800 that needs three bytes.
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return size;
}

}  // namespace

std::string PrintableName(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            unsigned long code = 0;
            const std::size_t size = Utf8Sequence(text, at, code);
            if (size == 0) {
                Escape(out, c);
                // Only the lead byte is consumed, so a valid character right after a broken one is
                // still recognised.
                ++at;
            } else if (code <= 0x9f) {
                for (std::size_t i = 0; i < size; ++i)
                    Escape(out, static_cast<unsigned char>(text[at + i]));
                at += size;
            } else {
                out.append(text, at, size);
                at += size;
            }
            continue;
        }
        ++at;
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            Escape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string PrintableLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The CR of a CR LF is dropped and its LF becomes the single blank; a lone CR becomes a
        // blank itself.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
        line += text[at] == '\n' || text[at] == '\r' ? ' ' : text[at];
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = line.find_last_not_of(' ');
    return PrintableName(line.substr(first, last - first + 1));
}

}  // namespace platform
