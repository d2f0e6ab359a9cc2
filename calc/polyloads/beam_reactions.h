#pragma once
// Carrying the loads of one level down in polygon mode: the design beams turn their load
// lines into end reactions and hand them to the members that carry their ends, in an order
// that puts every beam after the beams resting on it; then the columns and struts total their
// lines and hand the total to what they stand on; on the base level the sills close their
// chains with their totals.
#include <cstdint>

namespace calc {

// A member a SupportRef names: its level, kind (1 column or strut, 2 design beam, 3 beam)
// and entry; all -1 for no member.
struct SupportMember {
    int16_t Level = -1;
    int16_t Kind = -1;
    int16_t Entry = -1;
};
SupportMember DecodeSupportRef(int16_t level, int16_t code);

// Handles every design beam of the level once, each after the beams resting on it. Beams
// left when no pending beam can go first (beams resting on each other in a ring) are handled
// in table order after a Warning line.
void ProcessBeamsInLoadOrder(int16_t level);
// One design beam: end reactions by the lever rule (a cantilever takes everything at its
// supported end), its total, the hand-over at each supported end and the beam-end node loads.
void PassBeamEndReactions(int16_t level, int16_t entry);

// Totals the columns and struts of the level and hands each total to the sills meeting at a
// sill end under it, or to the member the support matrix holds at its node on the level
// below. Columns of the lowest level and generated (dummy) columns hand nothing on.
void PassColumnLoadsDown(int16_t level);
// Appends the total of every sill of the level that received lines.
void AppendSillTotals(int16_t level);

}  // namespace calc
