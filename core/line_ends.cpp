/*
 * Splits a text into lines under one of three line-end forms. LineEndFormOf picks the form once,
 * and the other functions take it as an argument. LineFrom finds the next line end with a byte
 * search, and LineEndsBefore steps through it line by line, keeping its place in a LineMark so
 * that later calls can resume.
 */
#include "core/line_ends.h"

#include <algorithm>
#include <cstring>

namespace core {

LineEndForm LineEndFormOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return LineEndForm::CrLf;
    if (text[at] == '\n') return LineEndForm::Lf;
    // A CR as the very last byte has no LF after it and gives the Cr form.
    return at + 1 < text.size() && text[at + 1] == '\n' ? LineEndForm::CrLf : LineEndForm::Cr;
}

std::size_t LineEndBytesAt(std::string_view text, std::size_t at, LineEndForm form) {
    if (at >= text.size()) return 0;
    const char c = text[at];
    const bool crLf = c == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    // A CR LF pair counts as one line end of two bytes in all three forms.
    if (crLf) return 2;
    switch (form) {
        case LineEndForm::CrLf:
            return 0;
        case LineEndForm::Lf:
            return c == '\n' ? 1 : 0;
        case LineEndForm::Cr:
            return c == '\r' ? 1 : 0;
    }
    return 0;
}

LineSpan LineFrom(std::string_view text, std::size_t from, LineEndForm form) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    // The byte that ends a line of this form: CR for CR LF and CR files, LF for LF files.
    const char mark = form == LineEndForm::Lf ? '\n' : '\r';
    std::size_t at = std::min(from, size);
    while (at < size) {
        const void* hit = std::memchr(data + at, mark, size - at);
        if (hit == nullptr) break;
        std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        // An LF file's line end takes the CR before its LF with it.
        if (form == LineEndForm::Lf && pos > from && data[pos - 1] == '\r')
            return {pos - 1, pos + 1};
        const std::size_t bytes = LineEndBytesAt(text, pos, form);
        if (bytes > 0) return {pos, pos + bytes};
        // A CR alone in a CR LF file is passed over: in "a\rb\r\n" the search skips offset 1 and
        // returns end 3, next 5.
        at = pos + 1;
    }
    return {size, size};
}

bool LineBeginsAt(std::string_view text, std::size_t at, LineEndForm form) {
    if (at == 0) return true;
    if (at > text.size()) return false;
    if (at >= 2 && text[at - 2] == '\r' && text[at - 1] == '\n') return true;
    const char c = text[at - 1];
    if (form == LineEndForm::Lf) return c == '\n';
    // Between a CR and its LF no line begins, because the pair is one line end.
    if (form == LineEndForm::Cr) return c == '\r' && !(at < text.size() && text[at] == '\n');
    return false;
}

std::size_t LineEndsBefore(std::string_view text, std::size_t end, LineEndForm form) {
    LineMark mark;
    return LineEndsBefore(text, end, form, mark);
}

std::size_t LineEndsBefore(std::string_view text, std::size_t end, LineEndForm form,
                           LineMark& mark) {
    end = std::min(end, text.size());
    if (mark.at > end || mark.at > text.size()) mark = LineMark{};
    std::size_t at = mark.at;
    std::size_t count = mark.ends;
    while (at < end) {
        const LineSpan line = LineFrom(text, at, form);
        // Stops at a line end that is not wholly inside the first `end` bytes, or at a last line
        // without one. The mark then stays at that line's start.
        if (line.next > end || line.end == text.size()) break;
        ++count;
        at = line.next;
    }
    mark = LineMark{at, count};
    return count;
}

}  // namespace core
