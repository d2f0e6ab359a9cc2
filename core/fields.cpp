/*
 * Cuts a line of text into fields held in the caller's vector. Both splitters run through one
 * loop, which evens out tabs and leading blanks and then cuts at the separator until the text or
 * the field limit runs out. Nothing is kept between calls.
 */
#include "core/fields.h"

namespace core {

namespace {

std::string WithoutLeadingBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

void PutField(std::vector<std::string>& fields, int16_t index, std::string text) {
    // The vector only grows, so entries from a longer earlier line stay behind the new ones;
    // readers must go by the returned count.
    if (fields.size() <= static_cast<size_t>(index)) fields.resize(static_cast<size_t>(index) + 1);
    fields[static_cast<size_t>(index)] = std::move(text);
}

}  // namespace

int16_t SplitFieldsAll(const std::string& line, std::vector<std::string>& fields, int32_t maxCount,
                       std::string& rest, char separator) {
    std::string remaining = WithoutLeadingBlanks(TabsToBlanks(line));
    if (remaining.empty()) return 0;
    int16_t count = 0;
    for (;;) {
        const size_t cut = remaining.find(separator);
        if (cut == std::string::npos) {
            PutField(fields, count, std::move(remaining));
            return static_cast<int16_t>(count + 1);
        }
        PutField(fields, count, remaining.substr(0, cut));
        ++count;
        // Tested after a cut, so a limit of 0 does not stop the splitting. "a b c" with limit 2
        // gives a and b, and "c" goes to rest.
        if (count == maxCount) {
            rest = remaining.substr(cut + 1);
            return count;
        }
        remaining = WithoutLeadingBlanks(remaining.substr(cut + 1));
    }
}

int16_t SplitFields(const std::string& line, std::vector<std::string>& fields, int32_t maxCount,
                    std::string& rest) {
    return SplitFieldsAll(line, fields, maxCount, rest, ' ');
}

std::string TabsToBlanks(const std::string& text) {
    return ExpandTabs(text, 1);
}

std::string ExpandTabs(const std::string& text, int32_t n) {
    // Without the floor of 1, a negative n would turn into a huge size_t length.
    const std::string blanks(static_cast<size_t>(n < 1 ? 1 : n), ' ');
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += blanks;
        else
            out += c;
    }
    return out;
}

}  // namespace core
