#include "app/shell_utils.h"

#include <algorithm>

namespace app {

std::string SectionNumberText(int16_t code) {
    std::string text;
    int32_t divisor = 100;
    int32_t rest = code;
    for (int i = 0; i < 3; ++i) {
        const int32_t digit = rest / divisor;  // truncates toward zero
        text += std::to_string(digit) + ".";
        rest -= digit * divisor;
        if (rest == 0) break;
        divisor /= 10;
    }
    return text;
}

std::string StoreyLabel(int level, const std::function<std::string(int)>& storeyName) {
    if (level > 4) return storeyName(level - 4) + "小屋";
    return storeyName(level);
}

void DefaultAxisNames(int16_t mode, int32_t& value, const GridAccess& grid) {
    if (mode == 0) {
        for (int k = 1; k <= grid.maxGrid - 1; ++k) {
            grid.setName(0, k, "X" + std::to_string(k));
            grid.setName(1, k, "Y" + std::to_string(k));
        }
    } else if (mode == 1) {
        value = std::clamp<int32_t>(value, 100, 500000);
        grid.setGridModule(value);
        for (int k = 1; k <= grid.maxGrid - 2; ++k) {
            grid.setSpacing(0, k, value);
            grid.setSpacing(1, k, value);
        }
    }
}

void PurgeUnusedGridLines(const GridAccess& grid) {
    grid.updateExtents();
    // From the top down: a deletion only moves lines already visited, so the in-use flags of
    // the lines still to visit stay valid.
    for (int direction = 0; direction <= 1; ++direction) {
        for (int k = grid.usedExtent(direction) - 1; k >= 1; --k) {
            if (!grid.lineInUse(k, direction)) grid.deleteLine(direction, k);
        }
    }
}

std::array<std::string, 12> BuildHexLabels(const std::function<std::string(int)>& timberName) {
    static const char kHex[] = "0123456789ABCDEF";
    std::array<std::string, 12> labels;
    for (int i = 1; i <= 12; ++i) {
        labels[static_cast<size_t>(i - 1)] = std::string(1, kHex[i]) + "=" + timberName(i);
    }
    return labels;
}

std::string TextAfterDoubleBackslash(const std::string& text) {
    const auto at = text.find("\\\\");
    if (at == std::string::npos) return {};
    return text.substr(at + 2);
}

}  // namespace app
