#pragma once
// Which members an elevation of one grid line shows: a member lies on the line when both its
// ends stand on it, and its two positions along the line are then the ends' other coordinates.
// The printed frame elevation and the stress elevation window pick their walls, beams and
// sills by this one rule.
#include <cstdint>

namespace print {

// direction 0: an X grid line (both x ends equal `line`, the positions are the y ends);
// 1: a Y grid line (both y ends equal `line`, the positions are the x ends). `first` and
// `second` are left as they were when the member is off the line.
inline bool OnElevationLine(int16_t direction, int16_t line, int16_t x1, int16_t x2, int16_t y1,
                            int16_t y2, int16_t& first, int16_t& second) {
    if (direction == 0) {
        if (x1 != line || x2 != line) return false;
        first = y1;
        second = y2;
    } else {
        if (y1 != line || y2 != line) return false;
        first = x1;
        second = x2;
    }
    return true;
}

}  // namespace print
