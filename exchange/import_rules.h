#pragma once
// What the imports take for a member's quantities: the rule of the box that types the field
// (datafile/field_rules.h), in the unit of the imported file. A member's size is given in mm
// and taken as whole millimetres, as the box stores it: a size that is not 0 and rounds to 0 is
// no size a member can have, and is outside too.
#include <string>

#include "core/typed_numbers.h"

namespace exchange {

struct ImportRule {
    core::BoxRule rule;  // the box's rule, its bounds in the file's unit
    bool wholeMm;        // taken rounded to whole millimetres
    const char* unit;    // the file's unit, as a refusal names it ("" for none)
    // Whether the import takes `value`, as the file gives it.
    bool Holds(double value) const;
    // What the field takes, as a refusal says it: "1 から 9999 までの数 (mm)".
    std::string Takes() const;
};

// A column's size (the column box's rule), a beam's width or depth (the beam box's, 0 the size
// the design decides), in mm; a wall multiplier (the sheathing box's).
const ImportRule& ColumnSizeMm();
const ImportRule& BeamSizeMm(bool depth);
const ImportRule& WallMultiplier();

}  // namespace exchange
