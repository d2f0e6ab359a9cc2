/*
 * Trims the ends of free texts and scales the numbers inside a text, returning a new string and
 * leaving the argument alone. Numbers are read and written through the data file's own number
 * form, so scaled texts match it.
 */
#include "datafile/text_clean.h"

#include <cmath>
#include <string_view>

#include "datafile/number_form.h"

namespace datafile {

namespace {
constexpr std::string_view kFullWidthBlank = "\xE3\x80\x80";  // U+3000
}

std::string TrimTextEnd(const std::string& text) {
    std::string t = text;
    for (;;) {
        if (!t.empty() && (t.back() == '\r' || t.back() == '\n' || t.back() == ' ')) {
            // One character goes per pass, so line ends, blanks and full-width blanks are removed
            // in whatever order they are mixed.
            t.pop_back();
        } else if (t.size() >= 3 && t.compare(t.size() - 3, 3, kFullWidthBlank) == 0) {
            t.resize(t.size() - 3);
        } else {
            return t;
        }
    }
}

std::string ScaleNumbersInText(const std::string& text, double f) {
    std::size_t colon = text.find(':');
    std::string head = colon == std::string::npos ? std::string() : text.substr(0, colon + 1);
    // Without a colon the whole text is scaled. The blank added here is taken off at the end,
    // together with the text's own trailing blanks.
    std::string body = (colon == std::string::npos ? text : text.substr(colon + 1)) + " ";
    std::string out;
    auto digit = [&](std::size_t i) { return i < body.size() && body[i] >= '0' && body[i] <= '9'; };
    for (std::size_t i = 0; i < body.size();) {
        if (!digit(i)) {
            out += body[i++];
            continue;
        }
        std::size_t start = i;
        while (digit(i)) ++i;
        // One decimal point followed by digits belongs to the same number.
        if (i + 1 < body.size() && body[i] == '.' && digit(i + 1)) {
            ++i;
            while (digit(i)) ++i;
        }
        // The run starts and ends with a digit and has at most one point: "1.2.3" with f = 10 is
        // read as 1.2 and 3 and gives "12.30".
        double n = *ParseDataNumber(body.substr(start, i - start));
        double scaled = n * f;
        double whole = std::nearbyint(scaled);  // halves to even
        // The tolerance absorbs binary rounding: 0.07 x 100 comes out slightly above 7 and is
        // written as 7.
        if (std::fabs(scaled - whole) < 1e-9 * std::max(1.0, std::fabs(scaled))) {
            out += FormatDataDouble(whole);
        } else {
            // A scaled fraction keeps its decimals: "0.05" x 10 gives "0.5".
            std::string d = FormatDataDouble(scaled);
            out += d[0] == '.' ? "0" + d : d;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return head + out;
}

}  // namespace datafile
