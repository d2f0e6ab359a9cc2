#pragma once
// The load-area list of the polygon floor division: the floor areas cut from each level,
// gathered per carrying member, level, floor kind, division code and pass, and per side of
// the member's axis (side +1 left of the axis run from the member's start to its end, -1
// right, 0 none), so that a beam loaded from both sides keeps the two apart.
//
// A SupportRef names the carrying member:
//   0..4999       design beam (DesignBeamTable) of the level
//   5000..14999   column or strut 5000 + entry of the level (a point support)
//   15000..19999  beam 15000 + entry (BeamTable, the sills) of the level
//   20000..24999  design beam 20000 + entry of the level four below (dummy roof beams)
//   25000 and up  column or strut 25000 + entry of the level four below (a point support)
//   negative      no member
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"
#include "geometry/region.h"

namespace calc {

namespace support_ref {
constexpr int16_t kColumnBase = 5000;
constexpr int16_t kBeamBase = 15000;
constexpr int16_t kLowerDesignBeamBase = 20000;
constexpr int16_t kLowerColumnBase = 25000;
}  // namespace support_ref

// Side value asking AddLoadArea to decide the side from the polygon's centroid.
constexpr int16_t kSideFromGeometry = 9;
// Division code whose areas beyond an axis-parallel member's ends get no side.
constexpr int16_t kDivisionCodeWithinExtent = 11;
// Records the list is dimensioned with and grows by; it grows when fewer than
// kLoadAreaSpare records remain.
constexpr int32_t kLoadAreaStep = 1000;
constexpr int32_t kLoadAreaSpare = 20;
// Stores one area polygon for the member: the region of its side in the member's record, or
// united with it. An area whose member reference is negative (no member) would carry its load
// nowhere: it is named in an Error line and counted in FloorDivisionAbort.
void AddLoadArea(int16_t level, int16_t member, geometry::Ring polygon, int16_t side,
                 int16_t floorKind, int16_t divisionCode);
// AddLoadArea for each ring of the region in order (up to its first empty one), however many
// it holds.
void AddLoadAreaSet(int16_t level, int16_t member, geometry::Region region, int16_t side,
                    int16_t floorKind, int16_t divisionCode);

// The records of the list that `member` carries on `level`, in list order; none when it
// carries nothing there. Records written into the list directly (past the count last seen) are
// taken in at the call; a list whose count went down is indexed anew.
const std::vector<int32_t>& LoadAreasOfMember(int16_t level, int16_t member);

// Empties the list for a new floor division: count 0 and every allocated record's side sets
// marked empty (their regions dropped).
void ClearLoadAreaList();

// Recomputes the bounding box of every side set of every record in use. The whole list is
// refreshed; `level` names the level whose division has just ended and selects nothing.
void RefreshLoadAreaBounds(int16_t level);

}  // namespace calc
