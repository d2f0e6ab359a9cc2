#pragma once
// Load lines of the polygon-mode takedown: every vertical load that reaches a member - the
// floor of a load area, a piece of a wall or line load, a named point load, a column standing
// on it, a beam reaction, the load it hands on, its total - is one line, and the lines of one
// member form a chain in the order they were added.
//
// A hand-over makes two lines with the same loads: kind 10 or 11 on the giver naming the
// receiver, kind 6 or 8 on the receiver naming the giver. A member's total (kind 100) follows
// every line it received; readers that want the total walk the chain to the first kind-100 line.
#include <cstdint>
#include <string>

#include "calc/polyloads/polygon_loads.h"

namespace calc {

// LineKind values (stored; the vertical-load table reads them).
namespace load_line {
constexpr int16_t kFloor = 1;         // floor load of a load area
constexpr int16_t kWallAbove = 2;     // upper half of a wall hung from the member
constexpr int16_t kWallOn = 3;        // wall standing on the member
constexpr int16_t kPointLoad = 4;     // named additional or correction load
constexpr int16_t kLineLoad = 5;      // piece of a line load
constexpr int16_t kColumnOn = 6;      // a column or strut standing on the member
constexpr int16_t kBeamReaction = 8;  // end reaction of a design beam resting on the member
constexpr int16_t kHandedOn = 10;     // handed on by a column, or a beam's start end
constexpr int16_t kHandedOnEnd = 11;  // handed on at a beam's end end
constexpr int16_t kTotal = 100;
}  // namespace load_line

// Member kinds of a chain.
namespace load_member {
constexpr int16_t kColumn = 1;      // ColumnTable: columns and struts
constexpr int16_t kDesignBeam = 2;  // DesignBeamTable
constexpr int16_t kBeam = 3;        // BeamTable (the sills)
}  // namespace load_member

// Lines the list grows by when it is full.
constexpr int32_t kMemberLoadLineStep = 10000;

// Empties the list for a new takedown (count 0, and the entry count of the floor-load step's
// node list 0); the slots keep their storage and are overwritten by later appends. The members'
// chain heads are set to -1 with the other load tables' heads.
void ClearMemberLoadLines();

// The slot at MemberLoadLineCount, cleared, ready to be filled before AppendMemberLoadLine.
// The list is dimensioned 0..kMemberLoadLineStep on first use.
MemberLoadLine& PrepareMemberLoadLine();

// Makes the prepared slot a line of the member: sets its kind and name, links it at the end
// of the member's chain (or makes it the head), raises the count and grows the list by
// kMemberLoadLineStep when the count reaches the capacity. A member kind other than 1-3 or an
// entry that does not exist is an out-of-range subscript.
void AppendMemberLoadLine(int16_t level, int16_t memberKind, int16_t entry, int16_t lineKind,
                          const std::string& name);

// The chain head of a member (ColumnRecord, DesignBeamRecord or BeamRecord .MemberLoadHead).
int32_t& MemberLoadHeadOf(int16_t level, int16_t memberKind, int16_t entry);

// The four loads of a line or of a sum.
struct FourLoads {
    double G = 0;
    double P = 0;
    double Pe = 0;
    double S = 0;
};

// Sum of the four loads over the whole chain starting at head (nothing for -1).
FourLoads SumOfChain(int32_t head);
// Index of the first kind-100 line of the chain, -1 when the chain has none.
int32_t FirstTotalLine(int32_t head);

// Fills the four loads of the prepared line.
void SetLineLoads(MemberLoadLine& line, const FourLoads& loads);

}  // namespace calc
