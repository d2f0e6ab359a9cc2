/*
 * Keeps the one working beam record in a function-local static, built at first use, and reports
 * internal inconsistencies to the message log.
 */
#include "calc/members/beam_block.h"

#include "calc/polyloads/polyload_messages.h"
#include "core/fatal_error.h"
#include "core/message_log.h"
#include "core/plan.h"

namespace calc {

namespace {

CurrentBeamBlock& BlockSlot() {
    static CurrentBeamBlock block;
    return block;
}

}  // namespace

CurrentBeamBlock& currentBeamBlock() {
    return BlockSlot();
}

void ResetCurrentBeamBlock() {
    // Assigns into the same object, so references that callers already hold stay valid.
    BlockSlot() = CurrentBeamBlock{};
}

void LogBeamFatalError(int16_t code, int16_t level) {
    const std::string label = core::LevelInRange(level) ? LevelLabel(level) + " " : std::string();
    core::AddCalcMessage("    Error!    " + label + "致命的エラー F" + std::to_string(code), -1,
                         level, -1, -1, -1, -1);
    core::NoteInternalError(code);
}

}  // namespace calc
