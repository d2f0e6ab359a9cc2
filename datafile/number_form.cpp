#include "datafile/number_form.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "core/numbers.h"

namespace datafile {

namespace {

// Digits of a value rounded to `significant` digits, in plain form or, where `plain` says no,
// in exponent form "d.dddE+xx". `plain` gets the decimal exponent and the number of digits.
template <class PlainRule>
std::string LayOutNumber(double value, int significant, PlainRule plain) {
    if (value == 0.0 || std::isnan(value)) return "0";
    if (std::isinf(value)) return value < 0 ? "-1E+308" : "1E+308";
    // Round to the significant digits once, in scientific form, and lay the digits out
    // from that: d.ddddddE±x. Seven digits of a single's value and fifteen of a double's come
    // the short way where it answers, the same digits as the scientific form has.
    std::string digits;
    int exponent = 0;
    uint64_t q = 0;
    const bool small =
        std::fabs(value) < 1e9;  // within a single's range: the cast below is exact or rounds
    const float single = small ? static_cast<float>(value) : 0.0f;
    if ((significant == 7 && small && static_cast<double>(single) == value &&
         core::SingleDigits7(single, q, exponent)) ||
        (significant == 15 && core::DoubleDigits15(value, q, exponent))) {
        digits.assign(static_cast<std::size_t>(significant), '0');
        for (std::size_t k = digits.size(); k-- > 0; q /= 10)
            digits[k] = static_cast<char>('0' + q % 10);
    } else {
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, significant - 1);
        std::string sci(buf, res.ptr);
        std::size_t epos = sci.find('e');
        std::string mant = sci.substr(0, epos);
        exponent = std::atoi(sci.c_str() + epos + 1);
        for (char c : mant)
            if (c != '.') digits += c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string out = value < 0 ? "-" : "";
    if (plain(exponent, n)) {
        if (exponent >= 0) {
            std::string whole =
                digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
            while (static_cast<int>(whole.size()) < exponent + 1) whole += '0';
            out += whole;
            if (n > exponent + 1) out.append(1, '.').append(digits, exponent + 1);
        } else {
            out.append(1, '.').append(-exponent - 1, '0').append(digits);
        }
        return out;
    }
    out += digits[0];
    if (n > 1) out.append(1, '.').append(digits, 1);
    out += exponent < 0 ? "E-" : "E+";
    std::string ex = std::to_string(std::abs(exponent));
    if (ex.size() < 2) ex = "0" + ex;
    return out + ex;
}

}  // namespace

std::string FormatDataNumber(double value, int significant) {
    // Plain form while the integer part fits the significant digits and, for a fraction,
    // while its leading zeros and digits together stay within them.
    return LayOutNumber(value, significant, [significant](int exponent, int n) {
        return exponent >= 0 ? exponent < significant : (-exponent - 1) + n <= significant;
    });
}

std::string FormatGeneralSingle(float value) {
    return LayOutNumber(value, 7, [](int exponent, int) { return exponent >= -4 && exponent < 7; });
}

namespace {
std::string SignPlace(const std::string& digits) {
    return (digits[0] == '-' ? digits : " " + digits) + " ";
}
}  // namespace

std::string PrintFormSingle(float value) {
    return SignPlace(FormatDataSingle(value));
}
std::string PrintFormDouble(double value) {
    return SignPlace(FormatDataDouble(value));
}
std::string PrintFormGeneralSingle(float value) {
    return SignPlace(FormatGeneralSingle(value));
}
std::string PrintFormInteger(long long value) {
    return SignPlace(std::to_string(value));
}

std::optional<double> ParseDataNumber(std::string_view field) {
    std::size_t i = 0, e = field.size();
    while (i < e && (field[i] == ' ' || field[i] == '\t')) ++i;
    while (e > i && (field[e - 1] == ' ' || field[e - 1] == '\t')) --e;
    if (i == e) return 0.0;
    std::string s;
    std::size_t p = i;
    if (field[p] == '+')
        ++p;
    else if (field[p] == '-')
        s += field[p++];
    std::size_t mantissa_digits = 0;
    bool point = false;
    for (; p < e; ++p) {
        char c = field[p];
        if (c >= '0' && c <= '9') {
            s += c;
            ++mantissa_digits;
        } else if (c == '.' && !point) {
            s += c;
            point = true;
        } else {
            break;
        }
    }
    if (mantissa_digits == 0) return std::nullopt;
    if (p < e && (field[p] == 'E' || field[p] == 'e' || field[p] == 'D' || field[p] == 'd')) {
        ++p;
        std::string ex = "e";
        if (p < e && (field[p] == '+' || field[p] == '-')) ex += field[p++];
        std::size_t ex_digits = 0;
        for (; p < e && field[p] >= '0' && field[p] <= '9'; ++p, ++ex_digits) ex += field[p];
        if (ex_digits == 0) return std::nullopt;
        s += ex;
    }
    if (p != e) return std::nullopt;
    // from_chars reads "." as the decimal separator whatever the locale.
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the double range: the largest magnitude, or zero for a vanishing value.
        bool tiny = s.find("e-") != std::string::npos;
        bool neg = s[0] == '-';
        return tiny ? 0.0 : (neg ? -1.7976931348623157e308 : 1.7976931348623157e308);
    }
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace datafile
