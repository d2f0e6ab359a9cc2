#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <array>
#include <type_traits>
#include <vector>

#include "core/char_slots.h"
#include "core/cp932.h"
#include "core/cp932_table.h"
#include "core/fatal_error.h"
#include "core/run_error.h"

namespace core {

namespace {

constexpr int kInvalidCall = 5;

std::vector<TextChar> SplitUtf8(const std::string& text) {
    std::vector<TextChar> chars;
    chars.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t len =
            std::min(Utf8SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        chars.push_back({i, len, 1});
        i += len;
    }
    return chars;
}

// The CP932 width of one non-ASCII character of a text (its UTF-8 bytes as SplitUtf8 cut them):
// two for a two-byte form, one for a one-byte form, for "?" and for a character dropped.
inline int CharWidth(const char* bytes, size_t size) {
    if (const int slot = CharSlot(bytes, size); slot >= 0)
        return kCp932FormBySlot[static_cast<size_t>(slot)] >= 0x100 ? 2 : 1;
    return 1;
}

// The width of the non-ASCII character that starts at p[i] (of a text of n bytes), its size
// (as SplitUtf8 cuts it) in `size`.
[[gnu::always_inline]] inline int WideCharAt(const char* p, size_t i, size_t n, size_t& size) {
    size = std::min(Utf8SequenceLength(static_cast<unsigned char>(p[i])), n - i);
    return CharWidth(p + i, size);
}

// Calls visit(start, size, width) for each character of the text as SplitChars cuts and
// measures it, without building the list. A visit that returns a bool ends the walk by returning
// false.
template <class Visit>
void WalkChars(const std::string& text, Visit visit) {
    const auto go = [&visit](size_t start, size_t size, int width) {
        if constexpr (std::is_same_v<decltype(visit(start, size, width)), bool>)
            return visit(start, size, width);
        else
            return visit(start, size, width), true;
    };
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (!go(i, 1, 1)) return;
            ++i;
            continue;
        }
        const size_t size = std::min(Utf8SequenceLength(lead), n - i);
        if (!go(i, size, CharWidth(text.data() + i, size))) return;
        i += size;
    }
}

// Where ReplaceBytesAt last put an insert: the bytes of the row before the first character it
// covered (a character boundary) and that character's column. One per thread.
struct RowPlace {
    std::string bytes;
    int32_t column = 0;
};

RowPlace& LastRowPlace() {
    thread_local RowPlace place;
    return place;
}

// The characters that lie entirely within the byte range [from, to) (0-based, in bytes).
std::string CharsInByteRange(const std::string& text, int32_t from, int32_t to) {
    std::string out;
    int32_t at = 0;
    WalkChars(text, [&](size_t start, size_t size, int width) {
        if (at >= to) return false;
        if (at >= from && at + width <= to) out.append(text, start, size);
        at += width;
        return true;
    });
    return out;
}

}  // namespace

std::string Blanks(int32_t n) {
    return std::string(static_cast<size_t>(std::max(n, 0)), ' ');
}

std::vector<TextChar> SplitChars(const std::string& text) {
    auto chars = SplitUtf8(text);
    bool ascii = std::all_of(text.begin(), text.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return chars;

    // The codec maps each character on its own, so the width of a character does not depend on
    // the text around it.
    size_t k = 0;
    WalkChars(text, [&chars, &k](size_t, size_t, int width) { chars[k++].width = width; });
    return chars;
}

std::string ConvertText(const std::string& text, int16_t code) {
    if (code == kToByteForm) return Utf8ToCp932(text);
    if (code == kFromByteForm) return Cp932ToUtf8(text);
    throw RunError(kInvalidCall, "プロシージャの呼び出し、または引数が不正です。");
}

int32_t ByteLength(const std::string& text) {
    // As the walk, with runs of ASCII (one byte wide each) counted whole.
    int32_t n = 0;
    const char* p = text.data();
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        if (static_cast<unsigned char>(p[i]) < 0x80) {
            const size_t run = AsciiRunEnd(p, i, size);
            n += static_cast<int32_t>(run - i);
            i = run;
            continue;
        }
        size_t length = 0;
        n += WideCharAt(p, i, size, length);
        i += length;
    }
    return n;
}

std::string LeftBytes(const std::string& text, int32_t n) {
    if (n <= 0) return {};
    return CharsInByteRange(text, 0, n);
}

std::string RightBytes(const std::string& text, int32_t n) {
    if (n <= 0) return {};
    int32_t total = ByteLength(text);
    return CharsInByteRange(text, std::max(total - n, 0), total);
}

std::string MidBytes(const std::string& text, int32_t pos, int32_t len) {
    int32_t from = std::max(pos, 1) - 1;
    int32_t total = ByteLength(text);
    int32_t to =
        len < 0 ? total : static_cast<int32_t>(std::min<int64_t>(int64_t{from} + len, total));
    if (from >= to) return {};
    return CharsInByteRange(text, from, to);
}

std::string TruncateToBytes(const std::string& text, int32_t n) {
    // The longest run of whole characters from the start that fits in n bytes.
    int32_t total = 0;
    size_t keep = text.size();
    WalkChars(text, [&](size_t start, size_t, int width) {
        if (total + width > n) {
            keep = start;
            return false;
        }
        total += width;
        return true;
    });
    return keep == text.size() ? text : text.substr(0, keep);
}

std::string LeftAlignBytes(const std::string& text, int32_t n) {
    std::string t = TruncateToBytes(text, n);
    return t + Blanks(n - ByteLength(t));
}

std::string RightAlignBytes(const std::string& text, int32_t n) {
    std::string t = TruncateToBytes(text, n);
    return Blanks(n - ByteLength(t)) + t;
}

std::string CenterBytes(const std::string& text, int32_t n) {
    std::string t = TruncateToBytes(text, n);
    int32_t b = ByteLength(t);
    int32_t left = std::max(n - b, 0) / 2;
    return Blanks(left) + t + Blanks(n - b - left);
}

void ReplaceBytesAt(std::string& text, int32_t pos, const std::string& insert) {
    if (text.empty()) {
        ShowFatalError(980);
        return;
    }
    if (insert.empty()) return;
    if (AsciiRunEnd(text.data(), 0, text.size()) == text.size()) {
        // Every character of the text one byte wide: the insert takes the place of the
        // characters it covers, none of them only in part.
        const int32_t insertBytes = ByteLength(insert);
        if (pos < 1 || int64_t{pos} - 1 + insertBytes > static_cast<int64_t>(text.size())) {
            ShowFatalError(982);
            return;
        }
        text.replace(static_cast<size_t>(pos - 1), static_cast<size_t>(insertBytes), insert);
        return;
    }
    // One walk over the text up to the first character wholly after the insert's columns: the
    // characters before those columns and from there on are kept as they stand, the covered
    // ones replaced.
    const int32_t insertBytes = ByteLength(insert);
    const int32_t from = pos - 1;
    const int32_t to = from + insertBytes;
    size_t prefixEnd = text.size(), suffixStart = text.size();
    int32_t blanksBefore = 0, blanksAfter = 0;
    int32_t a = 0;
    const auto visit = [&](size_t start, int width) {
        const int32_t b = a + width;
        if (a >= to) {
            suffixStart = start;
            return false;  // every later character lies after the insert too
        }
        if (b > from) {
            // The character is covered, wholly or in part. Its bytes outside the insert become
            // blanks, so that no half of a two-byte character survives and the width is kept.
            if (prefixEnd == text.size()) {
                prefixEnd = start;
                blanksBefore = std::max(from - a, 0);
            }
            blanksAfter = std::max(b - to, 0);
        }
        a = b;
        return true;
    };
    // As the walk, with the characters that end at or before the insert's first column
    // passed over first (the ASCII ones a run at a time): they change nothing but the
    // column.
    const char* p = text.data();
    const size_t n = text.size();
    size_t i = 0;
    // A row is mostly filled from left to right: where the text begins with the bytes before
    // the place of the last insert, the walk starts at that place with its column (its
    // characters and widths there depend on those bytes alone).
    RowPlace& last = LastRowPlace();
    if (last.column <= from && last.bytes.size() <= n &&
        std::memcmp(p, last.bytes.data(), last.bytes.size()) == 0) {
        i = last.bytes.size();
        a = last.column;
    }
    while (i < n) {
        if (static_cast<unsigned char>(p[i]) < 0x80) {
            if (a >= from) break;
            const size_t run = AsciiRunEnd(p, i, std::min(n, i + static_cast<size_t>(from - a)));
            a += static_cast<int32_t>(run - i);
            i = run;
            continue;
        }
        size_t size = 0;
        const int width = WideCharAt(p, i, n, size);
        if (a + width > from) break;
        a += width;
        i += size;
    }
    while (i < n) {
        const bool ascii = static_cast<unsigned char>(p[i]) < 0x80;
        if (ascii && a < to && prefixEnd != text.size()) {
            // Covered ASCII after the first covered character, a run at a time: each lies
            // wholly within the insert's columns.
            const size_t run = AsciiRunEnd(p, i, std::min(n, i + static_cast<size_t>(to - a)));
            a += static_cast<int32_t>(run - i);
            i = run;
            blanksAfter = 0;
            continue;
        }
        size_t size = 1;
        const int width = ascii ? 1 : WideCharAt(p, i, n, size);
        if (!visit(i, width)) break;
        i += size;
    }
    // The insert must lie entirely within the text's byte form; a walk that stopped early
    // stopped past the insert's end.
    if (pos < 1 || int64_t{pos} - 1 + insertBytes > a) {
        ShowFatalError(982);
        return;
    }
    if (prefixEnd == text.size()) prefixEnd = suffixStart;
    // The bytes before the first covered character stay as they are; its column is the
    // insert's less the blanks put before it.
    last.bytes.assign(text, 0, prefixEnd);
    last.column = from - blanksBefore;
    if (blanksBefore == 0 && blanksAfter == 0) {
        text.replace(prefixEnd, suffixStart - prefixEnd, insert);
        return;
    }
    std::string middle;
    middle.reserve(insert.size() + static_cast<size_t>(blanksBefore + blanksAfter));
    middle.append(static_cast<size_t>(blanksBefore), ' ');
    middle += insert;
    middle.append(static_cast<size_t>(blanksAfter), ' ');
    text.replace(prefixEnd, suffixStart - prefixEnd, middle);
}

int16_t CountLines(const std::string& text) {
    if (Trim(text).empty()) return 0;
    std::string t = text;
    if (t.size() < 2 || t.compare(t.size() - 2, 2, "\r\n") != 0) t += "\r\n";
    int32_t count = 0;
    for (size_t at = t.find("\r\n"); at != std::string::npos; at = t.find("\r\n", at + 2)) ++count;
    return static_cast<int16_t>(std::min<int32_t>(count, 32767));
}

std::string StripLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

std::string RemoveCharacter(const std::string& text, const std::string& ch) {
    if (ch.empty()) return text;
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, ch.size(), ch) == 0) {
            i += ch.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    return out;
}

std::string QuoteForData(const std::string& text) {
    std::string out = text;
    std::replace(out.begin(), out.end(), ',', '\'');
    std::replace(out.begin(), out.end(), '"', '\'');
    return StripLineBreaks(out);
}

std::string EscapeLeadingColon(const std::string& text) {
    if (!text.empty() && text[0] == ':') return "：" + text.substr(1);
    return text;
}

int16_t SplitByDoubleSlash(const std::string& text, std::vector<std::string>& parts) {
    std::vector<std::string> found;
    size_t from = 0;
    for (size_t at = text.find("//"); at != std::string::npos; at = text.find("//", from)) {
        found.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    found.push_back(text.substr(from));
    if (parts.size() < found.size()) parts.resize(found.size());
    std::copy(found.begin(), found.end(), parts.begin());
    return static_cast<int16_t>(std::min<size_t>(found.size(), 32767));
}

std::string StripComment(const std::string& text) {
    return TextBefore(text, "//");
}

std::string TextBefore(const std::string& text, const std::string& find) {
    size_t at = text.find(find);
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string TextAfterDoubleBackslash(const std::string& text) {
    const auto at = text.find("\\\\");
    if (at == std::string::npos) return {};
    return text.substr(at + 2);
}

void AddComboItemIfNew(const std::string& text, std::vector<std::string>& items, int32_t index) {
    std::string key = UpperCase(Trim(text));
    for (const auto& item : items) {
        if (UpperCase(Trim(item)) == key) return;
    }
    size_t at =
        static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(items.size())));
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), text);
}

std::string TrimLeft(const std::string& text) {
    size_t a = text.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : text.substr(a);
}

std::string TrimRight(const std::string& text) {
    size_t b = text.find_last_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(0, b + 1);
}

std::string Trim(const std::string& text) {
    return TrimLeft(TrimRight(text));
}

std::string UpperCase(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xEF && i + 2 < out.size() &&
                   static_cast<unsigned char>(out[i + 1]) == 0xBD) {
            // Full-width ａ..ｚ are EF BD 81..9A; Ａ..Ｚ are EF BC A1..BA.
            unsigned char t = static_cast<unsigned char>(out[i + 2]);
            if (t >= 0x81 && t <= 0x9A) {
                out[i + 1] = static_cast<char>(0xBC);
                out[i + 2] = static_cast<char>(t - 0x81 + 0xA1);
            }
            i += 2;
        }
    }
    return out;
}

int32_t CharCount(const std::string& text) {
    int32_t n = 0;
    for (size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) ++n;
    return n;
}

size_t CharSizeAt(const std::string& text, size_t at) {
    return std::min(Utf8SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
}

std::string LeftChars(const std::string& text, int32_t n) {
    if (n <= 0) return {};
    auto chars = SplitUtf8(text);
    if (static_cast<size_t>(n) >= chars.size()) return text;
    return text.substr(0, chars[static_cast<size_t>(n)].start);
}

}  // namespace core
