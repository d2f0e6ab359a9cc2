/*
 * Picks a short label from the shared choice lists by remainder: 1203 leaves 203, which reads
 * LetterLabels[2].
 */
#include "core/kind_code_label.h"

#include "core/choice_lists.h"

namespace core {

std::string KindCodeLabel(int16_t code) {
    const int r = code % 1000;
    const ChoiceLists& c = choiceLists();
    if (r >= 201 && r <= 205) return c.LetterLabels[static_cast<size_t>(r - 201)];
    if (r > 205) return {};
    // GradeNames is read from index 1, so 101 gives entry 1.
    if (r >= 101 && r <= 110) return c.GradeNames[static_cast<size_t>(r - 100)];
    if (r >= 11 && r <= 20) return c.KanaLabels[static_cast<size_t>(r - 11)];
    return {};
}

}  // namespace core
