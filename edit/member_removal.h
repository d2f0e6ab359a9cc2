#pragma once
// How an entry leaves a member table of the plan. A table keeps its live entries at 0..count-1
// and empties the entry freed at its end; the rule says which entry fills the gap:
//   Removal::Shift     every later entry moves down one place, keeping their order;
//   Removal::MoveLast  the table's last entry moves into the gap, so the order is not kept.
// Which rule a removal follows depends on the table and on why the member leaves it, and
// RemovalRule is the one place that says so; every removal in edit/ goes through RemoveEntry or
// RemoveEntriesWhere with the rule it names. Lists that are no member table (line loads, floor
// segments and panels, check beams, grid bends) always keep their order.
#include <cstdint>
#include <type_traits>
#include <utility>

#include "edit/edit_hooks.h"

namespace core {

enum class Removal { Shift, MoveLast };

// Why a member leaves its table.
enum class RemovalCause {
    Deleted,  // taken out alone (the editor's delete, a conversion, the normalisation)
    Dropped,  // the framing-plan check drops it: it cannot stand where it is
    Cleared   // a rectangle or a grid line clears everything on it
};

// The rule of `table` for `cause`. A column deleted alone takes the level's last column into
// its place, and a beam the check drops the level's last beam; every other removal keeps the
// order.
constexpr Removal RemovalRule(MemberTableKind table, RemovalCause cause) {
    if (table == MemberTableKind::Column && cause == RemovalCause::Deleted)
        return Removal::MoveLast;
    if (table == MemberTableKind::Beam && cause == RemovalCause::Dropped) return Removal::MoveLast;
    return Removal::Shift;
}

// Removes entry i (0 <= i < count) by `rule`, emptying the freed last entry.
template <class List>
void RemoveEntry(List& list, int16_t& count, int16_t i, Removal rule) {
    if (rule == Removal::Shift) {
        for (int16_t k = i; k + 1 < count; ++k) list[k] = std::move(list[k + 1]);
    } else if (i != count - 1) {
        list[i] = std::move(list[count - 1]);
    }
    list[count - 1] = std::remove_reference_t<decltype(list[0])>{};
    --count;
}

// Removes every entry `drop` picks by `rule`; after a removal the entry that filled the gap is
// looked at next, and the count bounding the scan is the count after it.
template <class List, class Drop>
void RemoveEntriesWhere(List& list, int16_t& count, Removal rule, Drop drop) {
    int16_t i = 0;
    while (i < count) {
        if (drop(list[i]))
            RemoveEntry(list, count, i, rule);
        else
            ++i;
    }
}

}  // namespace core
