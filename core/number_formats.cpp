// The display formats of numbers: fixed decimals rounded on the value's 7 (single) or 15
// (double) significant digits, the fitting of a number text into a width (stars where it does
// not fit), the report formats and the section-number texts.
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/char_slots.h"
#include "core/cp932.h"
#include "core/text.h"

namespace core {

namespace {

constexpr int32_t kMaxStars = 40;

std::string Stars(int32_t n) {
    return std::string(static_cast<size_t>(std::clamp(n, 0, kMaxStars)), '*');
}

// An ASCII decimal digit, as std::to_chars writes them.
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// ---- Decimal forms ----

// A value as significant decimal digits d0 d1 d2 ... meaning d0.d1d2... x 10^exponent.
struct DecimalForm {
    bool finite = true;
    bool negative = false;
    int count = 0;  // digits held
    std::array<char, 24> digits{};
    int exponent = 0;
};

template <typename T>
DecimalForm ToDecimal(T v, int significant) {
    DecimalForm d;
    if (!std::isfinite(v)) {
        d.finite = false;
        return d;
    }
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific,
                           significant - 1);
    const char* s = buffer;
    if (s < r.ptr && *s == '-') {
        d.negative = true;
        ++s;
    }
    for (; s < r.ptr && *s != 'e'; ++s) {
        if (IsDigitChar(*s) && d.count < static_cast<int>(d.digits.size()))
            d.digits[static_cast<size_t>(d.count++)] = *s;
    }
    if (s < r.ptr) {  // "e+05", "e-07"
        ++s;
        const bool minus = s < r.ptr && *s == '-';
        if (s < r.ptr && (*s == '-' || *s == '+')) ++s;
        int e = 0;
        for (; s < r.ptr && IsDigitChar(*s); ++s) e = e * 10 + (*s - '0');
        d.exponent = minus ? -e : e;
    }
    return d;
}

constexpr uint64_t kPowersOfTen[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000,
                                     10000000000000000,
                                     100000000000000000,
                                     1000000000000000000};

// The seven significant digits of a float as ToDecimal(v, 7) gives them (the exact value
// rounded to nearest, ties to even) as one number q (1000000 <= q < 10000000, 0 for zero) with
// its decade (q / 10^6 x 10^exponent), by integer arithmetic on the float's exact value, for
// magnitudes from 1e-4 to below 1e9, where every step fits in 64 bits, and for zero; false
// elsewhere.
bool FloatDigits7(float v, uint64_t& digits, int& decade) {
    const float a = std::fabs(v);
    if (a == 0) {  // "0.000000e+00"
        digits = 0;
        decade = 0;
        return true;
    }
    if (!(a >= 1e-4f && a < 1e9f)) return false;
    // a = m * 2^e exactly, m of 24 bits (a is a normal number in this range).
    const auto bits = std::bit_cast<uint32_t>(a);
    const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
    const int e = static_cast<int>(bits >> 23) - 150;
    const int exp2 = e + 24;  // 2^(exp2 - 1) <= a < 2^exp2
    // 10^e10 <= a < 10^(e10 + 1): the estimate from the binary exponent is the decade of
    // 2^(exp2 - 1), at most one below.
    int e10 = ((exp2 - 1) * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
        const int s = 6 - e10;  // a * 10^s has seven digits before the point
        if (s < -2 || s > 11) return false;
        uint64_t q = 0;
        int rest = -1;  // the part dropped compared with one half: -1 below, 0 equal, 1 above
        if (s >= 0) {
            const uint64_t n = m * kPowersOfTen[s];
            if (e >= 0) {
                q = n << e;
            } else {
                const int k = -e;
                if (k >= 63) return false;
                q = n >> k;
                const uint64_t r = n & ((uint64_t{1} << k) - 1);
                const uint64_t half = uint64_t{1} << (k - 1);
                rest = r < half ? -1 : r > half ? 1 : 0;
            }
        } else {
            if (e < 0) return false;
            const uint64_t n = m << e;
            const uint64_t den = kPowersOfTen[-s];
            q = n / den;
            const uint64_t r2 = 2 * (n % den);
            rest = r2 < den ? -1 : r2 > den ? 1 : 0;
        }
        if (q >= 10000000) continue;  // the estimate was one decade low
        if (q < 1000000) return false;
        if (rest > 0 || (rest == 0 && (q & 1) != 0)) ++q;
        if (q == 10000000) {
            q = 1000000;
            ++e10;
        }
        digits = q;
        decade = e10;
        return true;
    }
    return false;
}

// The decimal form of FloatDigits7, where it answers.
bool FloatDecimal7(float v, DecimalForm& d) {
    uint64_t q = 0;
    int exponent = 0;
    if (!FloatDigits7(v, q, exponent)) return false;
    d.finite = true;
    d.negative = std::signbit(v);
    d.count = 7;
    for (int k = 6; k >= 0; --k) {
        d.digits[static_cast<size_t>(k)] = static_cast<char>('0' + q % 10);
        q /= 10;
    }
    d.exponent = exponent;
    return true;
}

// The fifteen significant digits of a double as ToDecimal(v, 15) gives them (the exact value
// rounded to nearest, ties to even) as one number q (10^14 <= q < 10^15, 0 for zero) with its
// decade, by integer arithmetic on the double's exact value (in 128 bits), for magnitudes from
// 1e-4 to below 1e9 and for zero; false elsewhere.
bool DoubleDigits15Exact(double v, uint64_t& digits, int& decade) {
    // Not a number: no ordered comparison below, so that no invalid-operation flag is raised
    // where the decimal form raised none.
    if (!std::isfinite(v)) return false;
    const double a = std::fabs(v);
    if (a == 0) {
        digits = 0;
        decade = 0;
        return true;
    }
    if (!(a >= 1e-4 && a < 1e9)) return false;
    // a = m * 2^e exactly, m of 53 bits (a is a normal number in this range), e < 0.
    const auto bits = std::bit_cast<uint64_t>(a);
    const uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | 0x10000000000000ull;
    const int e = static_cast<int>(bits >> 52) - 1075;
    if (e >= 0) return false;
    const int k = -e;
    if (k >= 120) return false;
    const int exp2 = e + 53;                    // 2^(exp2 - 1) <= a < 2^exp2
    int e10 = ((exp2 - 1) * 78913) >> 18;       // the decade of 2^(exp2 - 1), at most one below a's
    constexpr uint64_t kLow = 100000000000000;  // 10^14
    for (int attempt = 0; attempt < 2; ++attempt, ++e10) {
        const int s = 14 - e10;  // a * 10^s has fifteen digits before the point
        if (s < 0 || s > 18) return false;
        const unsigned __int128 n =
            static_cast<unsigned __int128>(m) * kPowersOfTen[s];  // below 2^113
        const unsigned __int128 q = n >> k;
        const unsigned __int128 r = n & ((static_cast<unsigned __int128>(1) << k) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (k - 1);
        if (q >= 10 * kLow) continue;  // the estimate was one decade low
        if (q < kLow) return false;
        auto d = static_cast<uint64_t>(q);
        if (r > half || (r == half && (d & 1) != 0)) ++d;
        if (d == 10 * kLow) {
            d = kLow;
            ++e10;
        }
        digits = d;
        decade = e10;
        return true;
    }
    return false;
}

constexpr std::string_view kStarField = "****************************************";
static_assert(kStarField.size() == kMaxStars);

// Room for the longest fixed-point text (a double's exponent stays within 308, decimals within
// 100) and two characters more for the callers to finish it.
using FixedBuffer = std::array<char, 420>;

// Fixed-point text with `decimals` decimals, rounded ties away from zero at the first dropped
// digit of the decimal form. No minus sign when every shown digit is zero. The text is written
// into `text` (or is the row of stars) and stays valid as long as `text` does.
std::string_view FixedChars(const DecimalForm& d, int32_t decimals, FixedBuffer& text) {
    if (!d.finite) return kStarField;
    decimals = std::clamp(decimals, 0, 100);
    const int p = d.count;
    const int e = d.exponent;
    const int top = std::max(e, 0);
    const int len = top + 1 + decimals;
    // The digit characters from the highest place down, one place kept free in front for a
    // carry; a double's exponent stays within 308, so the buffer holds every length. Place j
    // holds digit j - shift of the decimal form, zeros around it.
    std::array<char, 416> buffer;
    if (len + 1 > static_cast<int>(buffer.size())) return kStarField;
    char* out = buffer.data() + 1;
    const int shift = top - e;
    const int copied = std::max(0, std::min(p, len - shift));
    std::fill_n(out, std::min(shift, len), '0');
    std::copy_n(d.digits.data(), copied, out + std::min(shift, len));
    const int filled = std::min(shift, len) + copied;
    std::fill_n(out + filled, len - filled, '0');
    int intLen = top + 1;
    int digits = len;
    const int next = e + decimals + 1;  // index of the first dropped digit
    if (next >= 0 && next < p && d.digits[static_cast<size_t>(next)] >= '5') {
        int j = len - 1;
        while (j >= 0 && out[j] == '9') out[j--] = '0';
        if (j >= 0) {
            ++out[j];
        } else {
            *--out = '1';
            ++digits;
            ++intLen;
        }
    }
    const bool nonZero = std::any_of(out, out + digits, [](char c) { return c != '0'; });
    size_t n = 0;
    if (d.negative && nonZero) text[n++] = '-';
    std::copy_n(out, intLen, text.data() + n);
    n += static_cast<size_t>(intLen);
    if (digits > intLen) {
        text[n++] = '.';
        std::copy_n(out + intLen, digits - intLen, text.data() + n);
        n += static_cast<size_t>(digits - intLen);
    }
    return {text.data(), n};
}

std::string FixedText(const DecimalForm& d, int32_t decimals) {
    FixedBuffer text;
    return std::string(FixedChars(d, decimals, text));
}

DecimalForm SingleDecimal7(float v) {
    DecimalForm d;
    if (!FloatDecimal7(v, d)) d = ToDecimal(v, 7);
    return d;
}

// The value of a single in units of its last decimal place as FixedChars(SingleDecimal7(v),
// decimals) shows it, for up to nine decimals where FloatDigits7 answers (false elsewhere):
// the seven digits q scaled to that place, plus one when the first dropped digit is 5 or more.
// With at most nine decimals and below 1e9 it stays below 10^18.
bool SingleUnits(float v, int32_t decimals, uint64_t& units) {
    uint64_t q = 0;
    int exponent = 0;
    if (decimals < 0 || decimals > 9 || !FloatDigits7(v, q, exponent)) return false;
    const int kept = exponent + decimals + 1;  // digits of q at or above the last decimal place
    units = 0;
    if (kept >= 7) {
        units = q * kPowersOfTen[kept - 7];
    } else if (kept > 0) {
        // The kept digits and the first dropped one: q / 10^(6 - kept), a division by a constant.
        uint64_t withNext = q;
        switch (6 - kept) {
            case 0:
                break;
            case 1:
                withNext = q / 10;
                break;
            case 2:
                withNext = q / 100;
                break;
            case 3:
                withNext = q / 1000;
                break;
            case 4:
                withNext = q / 10000;
                break;
            default:
                withNext = q / 100000;
                break;
        }
        units = withNext / 10 + (withNext % 10 >= 5 ? 1 : 0);
    } else if (kept == 0) {
        units = q >= 5000000 ? 1 : 0;  // the first digit is the first one dropped
    }
    return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes units as fixed-point text with `decimals` places (at most nine) into text (a minus
// sign when `negative` and units is not zero, at least one digit before the point, no point for
// no decimals unless `point`) and returns it.
std::string_view PutUnits(uint64_t units, bool negative, int decimals, bool point,
                          FixedBuffer& text) {
    // The digits end at the middle of the work buffer, so that whole blocks of it can be copied.
    std::array<char, 48> work;
    char* const end = work.data() + 24;
    char* p = end;
    uint64_t u = units;
    for (; u >= 100; u /= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
    }
    if (u >= 10) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * u, 2);
    } else {
        *--p = static_cast<char>('0' + u);
    }
    while (end - p < decimals + 1) *--p = '0';
    const char* const decimalsStart = end - decimals;
    size_t n = 0;
    if (units != 0 && negative) text[n++] = '-';
    std::memcpy(text.data() + n, p, 24);  // the whole part and what follows it
    n += static_cast<size_t>(decimalsStart - p);
    if (decimals == 0 && !point) return {text.data(), n};
    text[n++] = '.';
    std::memcpy(text.data() + n, decimalsStart, 16);  // the decimals and what follows them
    return {text.data(), n + static_cast<size_t>(decimals)};
}

// FixedChars(SingleDecimal7(v), decimals, text), by SingleUnits where it answers.
std::string_view SingleFixedChars(float v, int32_t decimals, FixedBuffer& text) {
    uint64_t units = 0;
    if (!SingleUnits(v, decimals, units)) return FixedChars(SingleDecimal7(v), decimals, text);
    return PutUnits(units, std::signbit(v), decimals, false, text);
}

// Up to n decimals of a single, trailing zeros dropped; "12." stays for the callers to finish
// (the text then lies in `text`, with room for one character more).
std::string_view UpToDecimals(float v, int32_t n, FixedBuffer& text) {
    if (uint64_t units = 0; SingleUnits(v, n, units)) {
        int shown = units == 0 ? 0 : n;
        for (; shown > 0 && units % 10 == 0; --shown) units /= 10;
        return PutUnits(units, std::signbit(v), shown, true, text);
    }
    std::string_view t = FixedChars(SingleDecimal7(v), n, text);
    if (t.find('.') != std::string_view::npos) {
        while (t.back() == '0') t.remove_suffix(1);
    } else if (t.find('*') == std::string_view::npos) {
        text[t.size()] = '.';
        t = {text.data(), t.size() + 1};
    }
    return t;
}

// The text as it stands, or "*****" when it has 26 characters or more.
std::string_view StarsIfTooLong(std::string_view t) {
    if (t.size() >= 26) return "*****";
    return t;
}

}  // namespace

// ---- Formatting ----

std::string FormatSingleFixed(float v, int32_t decimals) {
    FixedBuffer text;
    return std::string(SingleFixedChars(v, decimals, text));
}

bool SingleDigits7(float v, uint64_t& digits, int& decade) {
    return FloatDigits7(v, digits, decade);
}

bool DoubleDigits15(double v, uint64_t& digits, int& decade) {
    return DoubleDigits15Exact(v, digits, decade);
}

namespace detail {
std::string SingleFixedByDecimalForm(float v, int32_t decimals) {
    return FixedText(SingleDecimal7(v), decimals);
}
}  // namespace detail

std::string FormatDoubleFixed(double v, int32_t decimals) {
    uint64_t q = 0;
    int decade = 0;
    if (decimals < 0 || decimals > 9 || !DoubleDigits15Exact(v, q, decade))
        return FixedText(ToDecimal(v, 15), decimals);
    // As SingleUnits, with fifteen digits: the kept ones scaled to the last decimal place (at
    // most eighteen digits with nine decimals below 1e9), plus one when the first dropped digit
    // is 5 or more.
    const int kept = decade + decimals + 1;
    uint64_t units = 0;
    if (kept >= 15) {
        units = q * kPowersOfTen[kept - 15];
    } else if (kept > 0) {
        const uint64_t withNext = q / kPowersOfTen[14 - kept];
        units = withNext / 10 + (withNext % 10 >= 5 ? 1 : 0);
    } else if (kept == 0) {
        units = q >= 500000000000000 ? 1 : 0;
    }
    FixedBuffer text;
    return std::string(PutUnits(units, std::signbit(v), decimals, false, text));
}

namespace detail {
std::string DoubleFixedByDecimalForm(double v, int32_t decimals) {
    return FixedText(ToDecimal(v, 15), decimals);
}
}  // namespace detail

namespace {
// Report widths are a few hundred bytes at most; the bound keeps width + 1 meaningful.
int32_t FitWidth(int32_t width) {
    return std::clamp(width, 0, 1 << 20);
}
}  // namespace

namespace {
// FitNumberText for a text of ASCII characters (every one a byte wide), where the cuts are
// plain byte counts; nothing for any other text.
std::optional<std::string> FitAsciiNumberText(const std::string& text, int32_t width, bool left) {
    if (!AsciiIsCp932() || AsciiRunEnd(text.data(), 0, text.size()) != text.size())
        return std::nullopt;
    const auto w = static_cast<size_t>(width);
    if (text.find('.') >= std::min(text.size(), w + 1)) return Stars(width);
    const size_t kept = std::min(text.size(), w);
    std::string out;
    out.reserve(w);
    if (!left) out.append(w - kept, ' ');
    out.append(text, 0, kept);
    if (left) out.append(w - kept, ' ');
    return out;
}
}  // namespace

std::string FitNumberText(const std::string& text, int32_t width) {
    width = FitWidth(width);
    if (std::optional<std::string> fitted = FitAsciiNumberText(text, width, false))
        return std::move(*fitted);
    if (LeftBytes(text, width + 1).find('.') == std::string::npos) return Stars(width);
    return RightAlignBytes(LeftBytes(text, width), width);
}

std::string FitNumberTextLeft(const std::string& text, int32_t width) {
    width = FitWidth(width);
    if (std::optional<std::string> fitted = FitAsciiNumberText(text, width, true))
        return std::move(*fitted);
    if (LeftBytes(text, width + 1).find('.') == std::string::npos) return Stars(width);
    return LeftAlignBytes(LeftBytes(text, width), width);
}

std::string FormatInteger(int16_t v) {
    return std::to_string(v);
}

std::string FormatShortRight(int16_t v, int32_t w) {
    if (v == 32767) return std::string(static_cast<size_t>(std::max(w, 0)), '*');
    return RightAlignBytes(LeftBytes(std::to_string(v), w), w);
}

std::string FormatIntRight(float v, int32_t w) {
    std::string t = FormatSingleFixed(v, 0);
    if (static_cast<int32_t>(t.size()) > w) return Stars(w);
    return RightAlignBytes(t, w);
}

std::string FormatRight1(float v, int32_t w) {
    return FitNumberText(FormatSingleFixed(v, 1), w);
}
std::string FormatRight2(float v, int32_t w) {
    return FitNumberText(FormatSingleFixed(v, 2), w);
}
std::string FormatRight3(float v, int32_t w) {
    return FitNumberText(FormatSingleFixed(v, 3), w);
}
std::string FormatFit4(float v, int32_t w) {
    return FitNumberText(FormatSingleFixed(v, 4), w);
}
std::string FormatFit2(float v, int32_t w) {
    return FitNumberTextLeft(FormatSingleFixed(v, 2), w);
}

namespace {
std::string KiloFit(float v, int32_t decimals, int32_t w) {
    return FitNumberText(FormatDoubleFixed(static_cast<double>(v) / 1000.0, decimals), w);
}
}  // namespace

std::string FormatKiloFit1(float v, int32_t w) {
    return KiloFit(v, 1, w);
}
std::string FormatKiloFit2(float v, int32_t w) {
    return KiloFit(v, 2, w);
}
std::string FormatKiloRight2(float v, int32_t w) {
    return KiloFit(v, 2, w);
}
std::string FormatKiloRight3(float v, int32_t w) {
    return KiloFit(v, 3, w);
}
std::string FormatKiloIntRight(float v, int32_t w) {
    return FormatIntRight(v / 1000.0f, w);
}

std::string FormatPositiveKiloFit3(float v, int32_t w) {
    if (!(v > 0)) return Blanks(w);
    return KiloFit(v, 3, w);
}

std::string FormatKiloFit3OrEmpty(float v, int32_t w) {
    float q = v / 1000.0f;
    if (std::fabs(static_cast<double>(q)) < 0.0001) return {};
    return FitNumberText(FormatSingleFixed(q, 3), w);
}

std::string FormatUpToDecimalsTrim(float v, int32_t n) {
    FixedBuffer text;
    std::string_view t = UpToDecimals(v, n, text);
    if (!t.empty() && t.back() == '.') t.remove_suffix(1);
    return std::string(StarsIfTooLong(t));
}

namespace {
// The texts of AppendUpToDecimals made lately, by the value's bits and the decimals: report and
// work-file columns repeat the same few values many times. One set per thread.
struct UpToText {
    uint32_t bits = 0;
    int32_t decimals = 0;
    uint8_t size = 0;  // 0: nothing kept here
    std::array<char, 23> text{};
};
}  // namespace

namespace {

void AppendUpTo(std::string& out, float v, int32_t n, bool inFull) {
    if (inFull && !std::isfinite(v)) {
        // No number at all: a ratio or force beyond every capacity, as a division by nothing
        // gives it.
        v = std::signbit(v) && !std::isnan(v) ? -1e30f : 1e30f;
    }
    if (v == 0) {  // either zero, whatever the decimals
        out += "0.0";
        return;
    }
    thread_local std::array<UpToText, 512> kept{};
    const auto bits = std::bit_cast<uint32_t>(v);
    UpToText& slot = kept[((bits ^ static_cast<uint32_t>(n) * 0x45D9F3Bu) * 0x9E3779B1u) >> 23];
    if (slot.size != 0 && slot.bits == bits && slot.decimals == n) {
        out.append(slot.text.data(), slot.size);
        return;
    }
    FixedBuffer text;
    std::string_view t = UpToDecimals(v, n, text);
    if (!t.empty() && t.back() == '.') {
        text[t.size()] = '0';  // the text ending in its added point lies in the buffer
        t = {text.data(), t.size() + 1};
    }
    if (!inFull) t = StarsIfTooLong(t);
    out += t;
    // Not a number is made afresh every time: its comparisons raise the invalid-operation flag
    // as they always did. A kept text is shorter than any the two forms write differently.
    if (t.size() <= slot.text.size() && !std::isnan(v)) {
        slot.bits = bits;
        slot.decimals = n;
        slot.size = static_cast<uint8_t>(t.size());
        std::copy(t.begin(), t.end(), slot.text.begin());
    }
}

}  // namespace

void AppendUpToDecimals(std::string& out, float v, int32_t n) {
    AppendUpTo(out, v, n, false);
}

void AppendUpToDecimalsInFull(std::string& out, float v, int32_t n) {
    AppendUpTo(out, v, n, true);
}

std::string FormatUpToDecimalsInFull(float v, int32_t n) {
    std::string t;
    AppendUpToDecimalsInFull(t, v, n);
    return t;
}

std::string FormatUpToDecimals(float v, int32_t n) {
    std::string t;
    AppendUpToDecimals(t, v, n);
    return t;
}

std::string FormatFixedDecimals(float v, int32_t n) {
    FixedBuffer text;
    return std::string(StarsIfTooLong(SingleFixedChars(v, n, text)));
}

std::string SectionNumberText(int16_t code) {
    const int digits[3] = {code / 100, (code / 10) % 10, code % 10};
    std::string t;
    for (int d : digits) {
        if (d == 0) break;
        t += std::to_string(d) + ".";
    }
    return t + " ";
}

std::string HexDigits(int16_t code) {
    auto u = static_cast<uint16_t>(code);
    std::string t;
    for (int shift : {12, 8, 4}) {
        int d = (u >> shift) & 0xF;
        if (d > 0) t += std::to_string(d) + ".";
    }
    int d0 = u & 0xF;
    if (d0 > 0) t += std::string(" (") + static_cast<char>('a' + d0 - 1) + ")";
    return t;
}

}  // namespace core
