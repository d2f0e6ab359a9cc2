/*
 * Converts number and point texts to integers; each value is range-checked before its cast. Points
 * go through ToHundredths and segments through PointOf, so one coordinate out of range fails the
 * whole point or segment.
 */
#include "exchange/cedxm_import_numbers.h"

#include <cmath>
#include <vector>

#include "core/fields.h"
#include "core/numbers.h"
#include "exchange/cedxm_import.h"

namespace exchange {

std::optional<int32_t> ToHundredths(double mm) {
    const double v = mm * 100.0;
    // The bound also keeps the difference of two results inside int32_t: at most 2e9.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(v));
}

namespace cedxmimport {

std::optional<int16_t> Integer16(const std::string& text) {
    const double v = std::nearbyint(core::ParseNumberOf(text));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(v >= -32768 && v <= 32767)) return std::nullopt;
    return static_cast<int16_t>(v);
}

int32_t Integer32(const std::string& text) {
    const double v = std::nearbyint(core::ParseNumberOf(text));
    if (!(v >= -2147483647.0 && v <= 2147483647.0)) return 0;
    return static_cast<int32_t>(v);
}

std::optional<std::array<int32_t, 3>> PointOf(const std::string& text) {
    std::vector<std::string> parts;
    std::string rest;
    const int16_t n = core::SplitFieldsAll(text, parts, 3, rest, ',');
    std::array<int32_t, 3> p{};
    for (int i = 0; i < 3; ++i) {
        // A missing coordinate counts as 0: "910,1820" gives {91000, 182000, 0}.
        const double mm = i < n ? core::ParseNumberOf(parts[static_cast<size_t>(i)]) : 0.0;
        const auto h = ToHundredths(mm);
        if (!h) return std::nullopt;
        p[static_cast<size_t>(i)] = *h;
    }
    return p;
}

bool SegmentOf(const std::string& text, std::array<int32_t, 3>& a, std::array<int32_t, 3>& b) {
    std::vector<std::string> fields;
    std::string rest;
    const int16_t n = core::SplitFields(text, fields, 2, rest);
    const auto pa = PointOf(n >= 1 ? fields[0] : std::string());
    const auto pb = PointOf(n >= 2 ? fields[1] : std::string());
    // The outputs are written only when both points convert; a failed call leaves them untouched.
    if (!pa || !pb) return false;
    a = *pa;
    b = *pb;
    return true;
}

}  // namespace cedxmimport

}  // namespace exchange
