#pragma once
// What the imports take for the physical quantities of a member, as the property boxes of the
// plan editor take them: a member's size in mm (0 for one the design decides, as the boxes'
// "Auto"), a wall multiplier. A value outside is refused with what the field takes; a size that
// would round to 0 while it is not 0 is outside too, since it is no size a member can have.

namespace exchange {

struct ImportRange {
    double low, high;   // inclusive
    bool zeroTaken;     // 0 taken below `low`
    const char* takes;  // as a refusal says it
    bool Holds(double v) const { return (zeroTaken && v == 0) || (v >= low && v <= high); }
};

// A member's section (column size, beam width and depth, brace width and thickness), mm: what
// rounds to 1..9999, or 0.
inline constexpr ImportRange kMemberSizeMm{0.5, 9999.49, true, "0 または 1 から 9999 (mm)"};
// A wall multiplier (sheathing), as the bearing-wall box takes it.
inline constexpr ImportRange kWallMultiplier{0, 30, false, "0 から 30"};

}  // namespace exchange
