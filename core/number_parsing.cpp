// The parsing of numbers: typed texts and file items to values, the normalising of full-width
// digits and signs, and the splitting of a text into number fields.
#include "core/numbers.h"

#include <charconv>
#include <cfenv>
#include <initializer_list>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "core/overflow_error.h"
#include "core/text.h"

namespace core {

namespace {

// Turns text into values in two stages: ReplaceFullWidth rewrites full-width UTF-8 characters as
// ASCII, then ReadNumber reads the number at the start. The public functions differ in which
// stages they run and how they limit the result: ParseNumber caps it, ParseNumberUncapped does
// not, and SplitIntegers and SplitNumbers skip the normalising and let ToLong or ToSingle raise
// the overflow error. SplitDigits goes its own way and gathers digits into an integer directly.
// The functions share no state beyond their arguments.
constexpr double kParseCap = kLargestReadNumber;

// ---- Reading numbers ----

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accumulates in a double, so a long text cannot overflow an integer. For "&HFF" the value goes
// 15, then 15 * 16 + 15 = 255; no digits at all give 0.
double ReadRadix(const std::string& s, size_t from, int radix) {
    double value = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (IsDigit(c))
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        // An 8, a 9 or a letter ends an octal number: "&O178" gives 1 * 8 + 7 = 15.
        if (d >= radix) break;
        value = value * radix + d;
    }
    return value;
}

// Reads the number at the start of a text as typed by a user; no normalisation, no cap. A
// value beyond the double range gives infinity of its sign, one below it gives 0. Leaves the
// floating-point status flags as they were.
double ReadNumber(const std::string& text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        // Blanks vanish before reading, so "1 000" is 1000; a text of several numbers must be cut
        // into fields first.
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    }
    // Tested before the sign, so "-&H10" finds no digit after its sign and gives 0.
    if (s.size() >= 2 && s[0] == '&') {
        if (s[1] == 'H' || s[1] == 'h') return ReadRadix(s, 2, 16);
        if (s[1] == 'O' || s[1] == 'o') return ReadRadix(s, 2, 8);
    }

    size_t i = 0;
    bool negative = false;
    // The sign is kept apart because std::from_chars does not accept a leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string number;
    // Counts from the first nonzero digit, so "007" counts 1; used only to tell too large from too
    // small.
    size_t intDigits = 0;
    bool leading = true;  // still in the leading zeros of the integer part
    size_t mantissaDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        number.push_back(s[i]);
        ++mantissaDigits;
        if (leading && s[i] == '0') continue;
        leading = false;
        ++intDigits;
    }
    if (i < s.size() && s[i] == '.') {
        number.push_back('.');
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) number.push_back(s[i]);
    }
    if (mantissaDigits == 0) return 0;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j])) {
            for (; j < s.size() && IsDigit(s[j]); ++j) {
                // Further exponent digits are consumed but not added, which keeps the exponent at
                // 999999 or less.
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
            }
            if (expNegative) exponent = -exponent;
            // Reached only when digits follow the "E", so "5E" and "5E+" both read as 5.
            number += 'e' + std::to_string(exponent);
        }
    }

    // A flag left by the conversion would make a later CheckFloatState raise an error for it.
    std::fexcept_t flags;
    std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
    double value = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    // from_chars leaves value untouched here, so the direction comes from the text: "1e400" gives
    // 1 + 400 > 0, infinity; "0.1e-400" gives 0 - 400, zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when the integer digits and the exponent put it above 1; else too small.
        bool tooLarge = static_cast<long long>(intDigits) + exponent > 0;
        value = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

struct Replacement {
    const char* from;
    char to;
};

// Replaces the listed UTF-8 characters and the full-width digits (EF BC 90..99) by ASCII.
void ReplaceFullWidth(std::string& text, std::initializer_list<Replacement> table) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b0 = static_cast<unsigned char>(text[i]);
        // The length test keeps a sequence cut off at the end of the text from being read past;
        // its bytes are copied unchanged.
        if (b0 == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC) {
            auto b2 = static_cast<unsigned char>(text[i + 2]);
            if (b2 >= 0x90 && b2 <= 0x99) {
                out.push_back(static_cast<char>('0' + (b2 - 0x90)));
                i += 3;
                continue;
            }
        }
        bool replaced = false;
        // The first matching entry wins. An entry must not be empty, since it would match without
        // advancing i.
        for (const auto& r : table) {
            size_t n = std::char_traits<char>::length(r.from);
            if (text.compare(i, n, r.from) == 0) {
                out.push_back(r.to);
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.push_back(text[i++]);
    }
    text = std::move(out);
}

// Only the blank separates: a tab inside stays in its field, where ReadNumber drops it, so "1\t2"
// becomes 12. An empty text gives no fields.
std::vector<std::string> BlankSeparatedFields(const std::string& text) {
    std::vector<std::string> fields;
    std::string t = Trim(text);
    size_t i = 0;
    while (i < t.size()) {
        size_t end = t.find(' ', i);
        if (end == std::string::npos) end = t.size();
        fields.push_back(t.substr(i, end - i));
        i = t.find_first_not_of(' ', end);
        if (i == std::string::npos) break;
    }
    return fields;
}

}  // namespace

// ---- Parsing ----

std::string NormaliseNumberText(std::string& text) {
    ReplaceFullWidth(text, {{"．", '.'}, {"。", '.'}, {"　", ' '}});
    return text;
}

// ParseNumber does not use this wider table, so a full-width plus in front of a number makes it
// read 0 there.
std::string NormaliseDigits(std::string& text) {
    ReplaceFullWidth(
        text, {{"．", '.'}, {"。", '.'}, {"　", ' '}, {"＝", '='}, {"：", ':'}, {"＋", '+'}});
    return text;
}

double ParseNumber(std::string& text) {
    NormaliseNumberText(text);
    double v = ReadNumber(text);
    // Also catches positive infinity; with the next line, the result is always finite.
    if (v > kParseCap) return kParseCap;
    if (v == -std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::lowest();
    return v;
}

double ParseNumberOf(const std::string& text) {
    std::string copy = text;
    return ParseNumber(copy);
}

float ParseResultItem(const std::string& token) {
    const std::size_t first = token.find_first_not_of(" \t");
    // Only stars, blanks and tabs may follow the first star; "*5" falls through and reads as 0.
    if (first != std::string::npos && token[first] == '*' &&
        token.find_first_not_of("* \t", first) == std::string::npos)
        return 1e30f;
    const double v = ParseNumberOf(token);
    // Limited before the cast, so that the value fits a single.
    if (!(v > -1e30)) return -1e30f;
    return static_cast<float>(std::min(v, 1e30));
}

double ParseNumberUncapped(const std::string& text) {
    std::string copy = text;
    NormaliseNumberText(copy);
    return ReadNumber(copy);
}

int16_t IntegerField(const std::string& text, int32_t n) {
    if (n < 1) return 0;
    // The added blanks put every field between two blanks. In " 10  20 " field 2 lies between
    // positions 3 and 4 and is empty, and field 3 is "20".
    std::string framed(1, ' ');
    framed += Trim(text);
    framed.push_back(' ');
    size_t at = 0;
    for (int32_t k = 1; k < n; ++k) {
        at = framed.find(' ', at + 1);
        // A blank found at the very end is the closing one, with no field after it.
        if (at == std::string::npos || at + 1 >= framed.size()) return 0;  // fewer than n fields
    }
    size_t end = framed.find(' ', at + 1);
    if (end == std::string::npos) return 0;
    std::string field = framed.substr(at + 1, end - at - 1);
    // Normalised only after the cut, so a full-width blank does not separate fields. A value
    // outside the short range raises the overflow error.
    return ToShort(ParseNumber(field));
}

int16_t SplitIntegers(const std::string& text, std::vector<int32_t>& values) {
    auto fields = BlankSeparatedFields(text);
    // The vector never shrinks: entries past the returned count keep their old values, so callers
    // must go by the count.
    if (values.size() < fields.size()) values.resize(fields.size());
    for (size_t k = 0; k < fields.size(); ++k) values[k] = ToLong(ReadNumber(fields[k]));
    return ToShort(static_cast<double>(fields.size()));
}

int16_t SplitNumbers(const std::string& text, std::vector<float>& values) {
    auto fields = BlankSeparatedFields(text);
    if (values.size() < fields.size()) values.resize(fields.size());
    for (size_t k = 0; k < fields.size(); ++k) {
        // Without the cap of ParseNumber, "1e400" reaches ToSingle as infinity and raises the
        // overflow error; earlier entries are already written by then.
        values[k] = ToSingle(ReadNumber(fields[k]));
    }
    return ToShort(static_cast<double>(fields.size()));
}

int32_t SplitDigits(const std::string& text, std::string& rest) {
    // rest must not be the same string as text, which would be emptied here before it is read.
    rest.clear();
    int64_t value = 0;
    int taken = 0;
    for (const auto& c : SplitChars(text)) {
        int digit = -1;
        if (c.size == 1 && IsDigit(text[c.start])) {
            digit = text[c.start] - '0';
        } else if (c.size == 3 && static_cast<unsigned char>(text[c.start]) == 0xEF &&
                   static_cast<unsigned char>(text[c.start + 1]) == 0xBC) {
            auto b = static_cast<unsigned char>(text[c.start + 2]);
            if (b >= 0x90 && b <= 0x99) digit = b - 0x90;
        }
        if (digit < 0) {
            rest.append(text, c.start, c.size);
            continue;
        }
        // Digits past the limit are dropped from both the value and rest. Leading zeros count
        // towards it.
        if (taken >= 21) continue;
        ++taken;
        value = value * 10 + digit;
        // Checked after each digit, so value is at most 2147483647 before the next multiplication
        // and the 64-bit product cannot overflow.
        if (value > std::numeric_limits<int32_t>::max()) RaiseOverflowError();
    }
    return static_cast<int32_t>(value);
}

}  // namespace core
