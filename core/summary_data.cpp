/*
 * Holds the one shared set of foundation reactions, puts the summary-sheet fields of a
 * GeneralItems to their new-project values, and turns a float into fixed-point decimal text. The
 * defaults call without an argument hands the open project's items to the one that does the work.
 * The number text is assembled from seven digits and a decimal exponent.
 */
#include "core/summary_data.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/general_items.h"

namespace core {

FoundationReactionData& foundationReactions() {
    static FoundationReactionData data;
    return data;
}

void ResetFoundationReactions() {
    // Assigns into the same static object, so references handed out earlier stay valid and see the
    // emptied values.
    foundationReactions() = FoundationReactionData{};
}

void InitSummaryDefaults() {
    InitSummaryDefaults(core::general());
}

void InitSummaryDefaults(GeneralItems& g) {
    g.SummaryAreas = {0, 0};
    g.SummaryStoreys = {0, 0, 0};
    g.ConcreteGrade = 1;
    g.RebarKindsUsed = {0, 1, 0};
    g.StructuralFeaturesText.clear();
    g.CalculationPolicyText.clear();
    g.FoundationText.clear();
    g.CalculationKind = 3;
    g.SteelNotification593 = 0;
    g.MixedNotification593 = 1;
    g.SummaryPresenceOptions = {1, 1, 1, 1, 1};
    for (auto& row : g.MaterialTable)
        for (auto& cell : row) cell.clear();
    g.MaterialTableUsed.fill(0);
    g.MaterialTable[0] = {"材料", "規格", "等級", "樹種", "使用部位", "備考"};
}

std::string FormatRealTrimmed(float value) {
    if (value == 0 || std::isnan(value)) return "0.0";
    // A single carries 7 significant digits; lay them out in fixed form.
    char buf[32];
    // 1234.5 becomes "1.234500e+03": the digits "1234500" with exponent 3 split into whole "1234"
    // and frac "500", which is trimmed to "5".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(value)),
                             std::chars_format::scientific, 6);
    std::string sci(buf, res.ptr);
    std::size_t e = sci.find('e');
    int exponent = std::atoi(sci.c_str() + e + 1);
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    std::string whole, frac;
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            whole += i < static_cast<int>(digits.size()) ? digits[i] : '0';
        if (exponent + 1 < static_cast<int>(digits.size())) frac = digits.substr(exponent + 1);
    } else {
        whole = "0";
        frac = std::string(-exponent - 1, '0') + digits;
    }
    if (frac.size() > 44) {
        // Beyond 44 decimals only a vanishing magnitude remains: it shows as zero.
        frac = frac.substr(0, 44);
    }
    while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
    if (frac.empty()) frac = "0";
    // -1e-45 has only zeros in its first 44 decimals, so the minus is dropped and it shows as
    // "0.0".
    bool zero = whole == "0" && frac.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + whole + "." + frac;
}

}  // namespace core
