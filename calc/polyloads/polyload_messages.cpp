/*
 * Builds the level label of message lines; level 6 takes storey 2's name plus a suffix.
 */
#include "calc/polyloads/polyload_messages.h"

#include "core/plan.h"

namespace calc {

std::string LevelLabel(int16_t level) {
    const auto& names = core::plan().StoreyNames;
    if (level > core::kLastStorey) return names[level - 4] + "小屋";
    return names[level];
}

}  // namespace calc
