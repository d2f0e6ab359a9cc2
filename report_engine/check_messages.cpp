/*
 * Builds the opening of a beam check's log line from severity word, level name and grid position;
 * both public functions share the one layout.
 */
#include "report_engine/check_messages.h"

#include "core/plan.h"

namespace report::engine {

namespace {

const std::string& GridName(int direction, int16_t line) {
    return core::plan().GridNamesRight(direction, line);
}

}  // namespace

std::string FormatCheckMessage(int16_t kind, const BeamPlace& beam, const std::string& levelName) {
    std::string text = kind == 0 ? "    Warning!  " : kind == 1 ? "    Error!    " : "";
    text += levelName + " ";
    // A beam along X (Direction 0) lies on a line of direction 1, so 1 - Direction picks that
    // line's name, while the two ends are named in the beam's own direction.
    if (beam.Direction == 0 || beam.Direction == 1) {
        text += GridName(1 - beam.Direction, beam.Line) + "通り " +
                GridName(beam.Direction, beam.LineStart) + " - " +
                GridName(beam.Direction, beam.LineEnd);
    } else {
        text += GridName(0, beam.StartX) + " , " + GridName(1, beam.StartY) + " - " +
                GridName(0, beam.EndX) + " , " + GridName(1, beam.EndY);
    }
    return text;
}

std::string FormatWindBeamMessage(int16_t kind, const BeamPlace& beam,
                                  const std::string& levelName) {
    return FormatCheckMessage(kind, beam, levelName);
}

}  // namespace report::engine
