#pragma once
// What each number box of the sub program's two input windows takes: its field as the window
// captions it, the values the field can have and the ten characters every box holds. The range
// is the one the calculation checks the field against, where it has one; a field without one
// takes no negative value (a length, a load, a strength). An empty box is 0, and 0 stays taken
// where the range starts above it: the value is not given yet, and the calculation says so.
#include <cstdint>
#include <optional>

#include "core/typed_numbers.h"

namespace sub {

// Every text box of the input windows takes at most this many characters.
constexpr int kInputBoxChars = 10;
// The slope box of the member window (a rise per 10) takes five.
constexpr int kSlopeBoxChars = 5;

// A box of the general-items window by its item code and index (sub_general_items.h).
core::BoxRule GeneralItemRule(int16_t item, int16_t index);
// A value cell 1..9 of the species grid.
core::BoxRule SpeciesCellRule(int cell);
// Value box `field` 0..9 of a member of `kind`, captioned as the member window shows it.
core::BoxRule MemberFieldRule(int16_t kind, int16_t field);
// The "Fb 割増係数" list of rafters and joists.
core::BoxRule FactorRule();

// The rule a data file's reader holds a field to: its box's, where the calculation's input
// check does not check the field; nothing where it does (a value outside the check's range is
// read as it is, so that the file opens to be mended, and the calculation names it).
std::optional<core::BoxRule> GeneralItemFileRule(int16_t item, int16_t index);
std::optional<core::BoxRule> MemberFieldFileRule(int16_t kind, int16_t field);

}  // namespace sub
