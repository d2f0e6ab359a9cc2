#pragma once
// The occupancy map: per level and quarter-grid point a bit set saying which members stand at
// the point or pass through it. The add and delete operations keep it current; the rebuild
// makes it again from the member tables and removes what may not stand where it stands.
//
// Grid line k lies at quarter coordinate 4k. A member along X from (X1, Y) to (X2, Y) marks
// its interior points 4·X1+1 .. 4·X2−1 on quarter row 4·Y (the grid points it passes
// included, its two end points not); along Y likewise. Oblique members are never marked.
// Results are -1 for yes and 0 for no.
#include <cstdint>
#include <vector>

#include "edit/edit_hooks.h"

namespace core {

// Bits of an occupancy word. Every along-Y line bit is its along-X bit shifted right by one.
namespace occ {
constexpr int32_t kWallY = 0x4;
constexpr int32_t kWallX = 0x8;
constexpr int32_t kColumn = 0x10;
constexpr int32_t kBeyondTip = 0x40000020;  // both bits, one step past a free end
constexpr int32_t kTip = 0x80;
constexpr int32_t kSillY = 0x1000;
constexpr int32_t kSillX = 0x2000;
constexpr int32_t kCantileverY = 0x4000;
constexpr int32_t kCantileverX = 0x8000;
constexpr int32_t kSecondaryY = 0x10000;
constexpr int32_t kSecondaryX = 0x20000;
constexpr int32_t kSillEndY2 = 0x100000;
constexpr int32_t kSillEndY1 = 0x200000;
constexpr int32_t kSillEndX2 = 0x400000;
constexpr int32_t kSillEndX1 = 0x800000;
constexpr int32_t kProjectingY = 0x4000000;
constexpr int32_t kProjectingX = 0x8000000;
constexpr int32_t kBeamY = 0x10000000;
constexpr int32_t kBeamX = 0x20000000;
}  // namespace occ

// Occupancy kind codes: the member kind as the map operations take it.
namespace occ_kind {
constexpr int16_t kWall = 1;
constexpr int16_t kBearingWall = 2;
constexpr int16_t kGeneralBeam = 3;
constexpr int16_t kSecondaryBeam = 4;
constexpr int16_t kLogBeam = 5;
constexpr int16_t kCantilever = 6;
constexpr int16_t kDummyRoofBeam = 7;
constexpr int16_t kSill = 8;
constexpr int16_t kProjectingBeam = 9;
}  // namespace occ_kind

// Question codes of MemberKindHas.
namespace occ_question {
constexpr int32_t kColumn = 20481;
constexpr int32_t kWallAlongX = 20496;
constexpr int32_t kWallAlongY = 20497;
constexpr int32_t kBeamLikeAlongX = 20507;
constexpr int32_t kBeamLikeAlongY = 20508;
constexpr int32_t kFreeEnd = 20509;
constexpr int32_t kGeneralOrProjecting = 20510;
constexpr int32_t kColumnOrFreeEnd = 20511;
constexpr int32_t kSillEnd = 20512;
}  // namespace occ_question

// Modes of MarkMember and MarkColumn: 1 sets, anything else clears.
constexpr int16_t kMarkSet = 1;
constexpr int16_t kMarkClear = 2;

// Answers a question code about one map word; an unknown code shows the internal-error box
// 280 and answers no.
int16_t MemberKindHas(const int32_t& code, const int32_t& word);

// Sets (mode 1) or clears one straight member. (tipX, tipY) is the free end of a cantilever or
// projecting beam, (0, 0) when there is none. Oblique members leave the map unchanged.
void MarkMember(const int16_t& mode, const int16_t& level, const int16_t& x1, const int16_t& y1,
                const int16_t& x2, const int16_t& y2, const int16_t& tipX, const int16_t& tipY,
                const int16_t& kind);
void MarkColumn(const int16_t& mode, const int16_t& level, const int16_t& x, const int16_t& y);

// Why a placement test refused a member, and what stood in the way.
enum class RefusalCause {
    None,
    Overlap,        // a member already stands where the new one would (or a column on the node)
    Split,          // the member may not be cut, and another member meets it inside
    FreeEnd,        // something stands at the free end of a cantilever or projecting beam
    BeyondFreeEnd,  // something goes on past that free end
    End,            // something stands at an end of a sill or dummy roof beam
};
struct PlaceRefusal {
    RefusalCause cause = RefusalCause::None;
    // The quarter point where the test was refused, and the member of the level's tables that
    // marks it there (entry -1 when none of them does).
    int32_t qx = 0, qy = 0;
    MemberTableKind table = MemberTableKind::Column;
    int16_t entry = -1;
};

// May a column or strut stand at grid point (x, y) of the level? When not and `why` is given,
// it says what stands there.
int16_t CanPlaceColumn(const int16_t& level, const int16_t& x, const int16_t& y,
                       const int16_t& allowExisting, PlaceRefusal* why = nullptr);

// Placement test of a straight member: fills PieceList with the pieces that may be placed
// and answers their number (0: the member cannot be placed; then `why`, when given, says
// why). For kinds 6 and 9 the free end is (x2, y2). allowSplit 0 refuses a member that would
// have to be cut.
int16_t CutStraightMember(const int16_t& level, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, const int16_t& kind,
                          const int16_t& allowSplit, PlaceRefusal* why = nullptr);
// Cuts an oblique member (x1 < x2) at the columns standing on it; at least one piece.
int16_t CutObliqueMember(const int16_t& level, const int16_t& x1, const int16_t& y1,
                         const int16_t& x2, const int16_t& y2, const int16_t& kind,
                         const int16_t& allowSplit);
// Does grid point (xp, yp) lie on the segment (x1, y1)-(x2, y2), other than at its ends?
int16_t PointOnObliqueMember(const int16_t& x1, const int16_t& y1, const int16_t& x2,
                             const int16_t& y2, const int16_t& xp, const int16_t& yp);

// Occupancy kind code and free end of a beam of the given stored kind: the code (0 for a kind
// outside the table) and, for cantilevers and projecting beams, whether the free end is the
// start point.
struct BeamOccupancy {
    int16_t code = 0;
    bool hasTip = false;
    bool tipAtStart = false;
};
BeamOccupancy BeamOccupancyOf(int16_t beamKind);

// A wall, bearing wall or beam the rebuild removed: the code of its message (261 beam, 265
// wall, 266 bearing wall), its level (a storey for walls) and its ends as stored.
struct RemovedMember {
    int16_t code = 0;
    int16_t level = 0;
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Rebuilds the map from the member tables, removing what fails its placement test; each wall,
// bearing wall or beam removed is shown in its own box (ShowMemberRemoved). Inside a
// calculation (core::CalculationRunning) no box is shown: each removed member, a column too, is
// an error line of the message log naming it, and is tallied for the run.
void RebuildOccupancyMap();
// The same, the removed walls, bearing walls and beams appended to `removed` instead of shown,
// for a caller that reports them itself (an import that may remove many).
void RebuildOccupancyMap(std::vector<RemovedMember>& removed);
// Puts the ends of straight beams stored backwards in order (their end-dependent kind and
// hardware with them) and logs one line for each.
void PurgeReversedBeams();
void MarkLevelColumns(int16_t level);
// Without `removed` a removed member is shown in its box; with it, appended there.
void MarkLevelWalls(int16_t storey, std::vector<RemovedMember>* removed = nullptr);
void MarkLevelBeams(int16_t level, std::vector<RemovedMember>* removed = nullptr);
// The message box for a member the rebuild removed: 261 beam, 265 wall, 266 bearing wall;
// inside a calculation its error line in the log instead.
void ShowMemberRemoved(int16_t code, int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// Internal-error number shown when a caller passes a level, storey, grid line or entry
// outside the tables; the operation then changes nothing.
constexpr int16_t kIndexOutOfRangeError = 9;

}  // namespace core
