/*
 * Builds the short display labels for report sections and storey levels.
 */
#include "app/shell_utils.h"

#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

#include <algorithm>

namespace app {

// Splits off hundreds, tens and units and stops once nothing is left: 250 gives "2.5.", while 205
// keeps its middle zero as "2.0.5.".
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
    // Level 5 is the roof space over storey 1.
    if (level > 4) return storeyName(level - 4) + "小屋";
    return storeyName(level);
}

std::string StoreyLabel(int level) {
    return StoreyLabel(level, [](int k) { return core::plan().StoreyNames[k]; });
}

}  // namespace app
