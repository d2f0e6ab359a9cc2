/*
 * Converts a ground beam's bar notations to single numbers and back. Parsing trims the text,
 * splits it into UTF-8 characters and reads fixed positions, so a text of another length gives 0.
 * Formatting pads the sizes and spacings with zeros to keep those positions.
 */
#include "sub/program/rebar_notation.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"

namespace sub {

namespace {

// The characters (code points) of a UTF-8 text, each as its own text.
std::vector<std::string> NotationChars(const std::string& text) {
    std::vector<std::string> chars;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        // The lead byte gives the length. A stray byte counts as one character and a sequence cut
        // off by the end is clipped, so each pass advances.
        std::size_t len = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 1;
        if (at + len > text.size()) len = text.size() - at;
        chars.push_back(text.substr(at, len));
        at += len;
    }
    return chars;
}

std::string JoinChars(const std::vector<std::string>& chars, std::size_t from, std::size_t count) {
    std::string s;
    for (std::size_t k = from; k < from + count && k < chars.size(); ++k) s += chars[k];
    return s;
}

// Rounded half to even as a 16-bit number; 0 when it does not fit.
int16_t NotationCode(double value) {
    const double r = std::nearbyint(value);
    // The negated test also sends NaN, which fails both comparisons, to 0.
    if (!(r >= -32768.0 && r <= 32767.0)) return 0;
    return static_cast<int16_t>(r);
}

}  // namespace

int16_t ParseRebarCount(const std::string& text) {
    const std::string t = core::Trim(text);
    const auto chars = NotationChars(t);
    // The count has one place only: "12-D16" is six characters and gives 0.
    if (chars.size() != 5 || t.find("-D") == std::string::npos) return 0;
    return NotationCode(core::ParseNumberOf(chars[0]) * 100 +
                        core::ParseNumberOf(JoinChars(chars, 3, 2)));
}

int16_t ParseRebarPitch(const std::string& text) {
    const std::string t = core::Trim(text);
    const auto chars = NotationChars(t);
    if (chars.size() != 7 || t.find("＠") == std::string::npos) return 0;
    // "D32＠200" gives 32200, while "D35＠200" would give 35200, beyond 16 bits, and reads 0. The
    // first slice includes the "＠", so the size relies on ParseNumberOf stopping there.
    return NotationCode(core::ParseNumberOf(JoinChars(chars, 1, 3)) * 1000 +
                        core::ParseNumberOf(JoinChars(chars, 4, 3)));
}

std::string FormatRebarCount(int32_t code) {
    if (code <= 0) return "";
    char size[16];
    std::snprintf(size, sizeof size, "%02d", static_cast<int>(code % 100));
    return std::to_string(code / 100) + "-D" + size;
}

std::string FormatRebarPitch(int32_t code) {
    if (code <= 0) return "－";
    char bar[16];
    char pitch[16];
    std::snprintf(bar, sizeof bar, "%02d", static_cast<int>(code / 1000));
    // Three digits keep the text at seven characters: 13050 gives "D13＠050".
    std::snprintf(pitch, sizeof pitch, "%03d", static_cast<int>(code % 1000));
    return std::string("D") + bar + "＠" + pitch;
}

}  // namespace sub
