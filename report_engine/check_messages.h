#pragma once
// The prefix of a failed beam check's line in the calculation message log: the kind word,
// the beam level's name and where the beam lies on the grid. The caller appends its message
// (which begins with a blank) and hands the line to core::AddCalcMessage.
#include <cstdint>
#include <string>

namespace report::engine {

// Where a checked beam lies, as the beam design's block holds it.
struct BeamPlace {
    int16_t Level = 0;
    int16_t StartX = 0, EndX = 0, StartY = 0, EndY = 0;  // grid indices of the two ends
    int16_t Line = 0;       // the grid line of the other direction the beam lies on
    int16_t LineStart = 0;  // first and last grid line along the beam
    int16_t LineEnd = 0;
    int16_t Direction = 0;  // 0 along X, 1 along Y, 2 oblique
};

// kind 0 "    Warning!  ", 1 "    Error!    ", any other value no word; then the level name,
// a blank and the position: "<line>通り <start> - <end>" for a beam along a grid line, or
// "<x> , <y> - <x> , <y>" for an oblique one. Grid names are the right-aligned 5-byte ones.
std::string FormatCheckMessage(int16_t kind, const BeamPlace& beam, const std::string& levelName);
// The same for a wind-resisting beam (always along a grid line).
std::string FormatWindBeamMessage(int16_t kind, const BeamPlace& beam,
                                  const std::string& levelName);

}  // namespace report::engine
