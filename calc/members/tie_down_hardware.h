#pragma once
// Column uplift and the choice of tie-down hardware. For every column end (head 0, base 1) the
// uplift that has to be tied down is kept in HardwareForceTable (negative = tension, 0 none) per
// hardware case (0 wind and seismic, 1 allowable capacity), and the chosen kind in
// core::plan().HardwareTable (codes below). Off the allowable-stress route the uplift of every
// column is handed down through the floor framing to the head of the column or columns below.
// SelectTieDownHardware (member_checks.h) runs the whole job; the N-value run fills
// HardwareForceTable by its own method and then runs AssignUserHardware, UnifyJointHardware and
// FlagOverloadedHardware.
#include <array>
#include <cstdint>

#include "core/checked_table.h"

namespace calc {

// Codes of core::plan().HardwareTable(storey, x, y, case, end).
namespace tie_down_code {
constexpr int16_t kNone = 999;          // no uplift, no kind list, or the choice switched off
constexpr int16_t kThrough = -1;        // the column runs on through the joint
constexpr int16_t kTooStrong = -2;      // the uplift exceeds the strongest kind
constexpr int16_t kUserNone = -3;       // "なし" chosen by the user
constexpr int16_t kOverloaded = 10000;  // added to a kind (and to -3) too weak for the uplift
constexpr int16_t kOverloadedMark = 5000;
}  // namespace tie_down_code

// Highest kind index that names an entry of TieDownHardwareKinds (kind k is entry k + 1).
constexpr int16_t kLastTieDownKind = 10;

// Forces per force case a (0 wind, 1 seismic, 2 allowable capacity), frame direction d and
// sense n of the horizontal force, N, compression positive.
using UpliftForces = std::array<std::array<std::array<float, 2>, 2>, 3>;

struct TieDownTables {
    // (a 0..2, d 0..1, storey 0..4, x 0..GridCapacity, y 0..GridCapacity, n 0..1): the net
    // vertical force at a column base; row 0 of the storeys unused.
    core::Table<float, 6> ColumnUpliftForces;
    // The same shape: the forces handed down to a column's head from the columns above.
    core::Table<float, 6> CarriedUpliftForces;
    // (e 0..1, c 0..1, storey 0..4, x 0..GridCapacity, y 0..GridCapacity): the uplift (<= 0) of
    // each column end; created anew by every SelectTieDownHardware.
    core::Table<float, 5> HardwareForceTable;
};

TieDownTables& tieDown();
// Empty tables, not dimensioned.
void ResetTieDownTables();
// Dimensions HardwareForceTable for storeys 1..4 and the whole grid, all 0 (the N-value run
// does this before it fills the table).
void CreateHardwareForceTable();

// The hardware case the readers use: 1 on the allowable-stress route, else 0.
int16_t TieDownHardwareCase();

// The steps of SelectTieDownHardware, in its order.
void ComputeUpliftForces();
void CarryUpliftToLowerStorey();
// Hands the forces v of the column at (fromX, fromY) to grid node (x, y) of storey `storey`: a
// column there takes them at its head (with a load-path record of code 32); a load-passing mark
// or a beam run passes them on (the lever rule along the run); anything else drops them. A walk
// that does not end (a faulty map) is cut after a bounded number of steps and the rest dropped
// with an internal error in the message log.
void CarryUpliftDown(int16_t storey, int16_t x, int16_t y, int16_t fromX, int16_t fromY,
                     const UpliftForces& v);
void CollectEndForces();
void AssignUserHardware();
void MatchTopCornerHeads();
void UnifyJointHardware();
void FlagOverloadedHardware();

// The weakest kind of list c whose tension is at least |force|: 999 with no kinds or no tension
// (force > 0.0001), -2 when even the strongest is too weak.
int16_t ChooseHardwareKind(float force, int16_t c);
// 1 when the end's kind is too weak for its uplift (or "なし" with an uplift), -2 when no kind
// was strong enough, else 0.
int16_t IsHardwareOverloaded(int16_t storey, int16_t x, int16_t y, int16_t c, int16_t e);
// The end's code without the overload offset.
int16_t GetHardwareCode(int16_t storey, int16_t x, int16_t y, int16_t c, int16_t e);
// Writes the kinds chosen for automatic ends ("A") into the column records.
void CopyResultsToMembers();

// Load-path source code of an uplift handed down to a column head.
constexpr int16_t kUpliftSource = 32;

}  // namespace calc
