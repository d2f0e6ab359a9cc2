/*
 * Converts between newtons, whole thousandths of a kN and their decimal text, using integer
 * arithmetic after the first rounding.
 */
#include "report_engine/printed_sums.h"

#include <cstdlib>

#include "core/numbers.h"

namespace report::engine {

namespace {

// Thousandths as a number with three decimals: "-0.005", "645.453".
std::string ThousandthsText(int64_t thousandths) {
    const int64_t size = std::llabs(thousandths);
    std::string fraction = std::to_string(size % 1000);
    // Without the padding 5 thousandths would read "0.5" instead of "0.005".
    fraction.insert(0, 3 - fraction.size(), '0');
    return (thousandths < 0 ? "-" : "") + std::to_string(size / 1000) + "." + fraction;
}

}  // namespace

int64_t PrintedKiloThousandths(float newtons) {
    // The rounded text without its point is the count: -5 N prints as "-0.005", becomes "-0005"
    // and gives -5.
    std::string digits;
    for (char ch : core::FormatDoubleFixed(static_cast<double>(newtons) / 1000.0, 3))
        if (ch != '.') digits += ch;
    return std::strtoll(digits.c_str(), nullptr, 10);
}

std::string FormatThousandthsRight3(int64_t thousandths, int32_t width) {
    return core::FitNumberText(ThousandthsText(thousandths), width);
}

std::string FormatThousandthsUpTo3(int64_t thousandths) {
    std::string text = ThousandthsText(thousandths);
    while (text.back() == '0') text.pop_back();
    // 645000 shrinks from "645.000" to "645." and gets one zero back.
    if (text.back() == '.') text += '0';
    return text;
}

}  // namespace report::engine
