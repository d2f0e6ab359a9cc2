#pragma once
// Adding, deleting and converting members. Every operation keeps the occupancy map in step
// with the tables, tells the editor what to draw, clear or save for undo (through the edit
// hooks) and marks the calculation results invalid.
//
// Grid indices count from 1. Levels of columns, struts and beams are 0-8; storeys of walls and
// bearing walls are 1-4. A level, storey or grid index outside the tables is an error of the
// caller: it shows the internal-error box and the operation changes nothing.
#include <cstdint>
#include <string>

#include "core/plan.h"

namespace core {

// Given beam kinds of AddBeam (the editor's drawing modes).
namespace given_beam_kind {
constexpr int16_t kGeneral = 1;
constexpr int16_t kSecondary = 2;
constexpr int16_t kProjecting = 4;
constexpr int16_t kLog = 8;
constexpr int16_t kDummyRoof = 16;
constexpr int16_t kSill = 32;
constexpr int16_t kCantilever = 256;
}  // namespace given_beam_kind

// The record of a new beam over `piece` as the editor stores it: automatic end hardware where
// end hardware applies, no wind-beam data, and no section for sills and dummy roof beams.
BeamRecord NewBeam(const Piece& piece, int16_t kind, int16_t grade, int16_t width, int16_t depth,
                   const std::string& exchangeRef);

// 0 when the column or strut was added, -1 when refused. sizeCm is stored in mm.
int16_t AddColumnOrStrut(const int16_t& level, const int16_t& x, const int16_t& y,
                         const float& sizeCm, const int16_t& grade, const int16_t& through,
                         const std::string& exchangeRef);
// Number of beam records added (0 none). For projecting beams and cantilevers the second
// point is the free end. Line members whose two ends coincide are never added.
int16_t AddBeam(const int16_t& level, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                const int16_t& y2, const int16_t& kind, const int16_t& grade, const int16_t& width,
                const int16_t& depth, const std::string& exchangeRef);
// Number of wall records added.
int16_t AddWall(const int16_t& storey, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                const int16_t& y2, const int16_t& partitionFlag, const std::string& note);
void AddBearingWall(const int16_t& storey, const int16_t& x1, const int16_t& y1, const int16_t& x2,
                    const int16_t& y2, const float& sheathingMultiplier, const int16_t& bracingCode,
                    const int16_t& highMultiplier, const int16_t& lowMultiplier,
                    const int16_t& orientation, const int16_t& shinkabeFlag,
                    const std::string& note);
// -1 when the segment crosses no member where either of the two is diagonal; 0 (after the
// message, which names the member crossed) when it does.
int16_t CheckMemberCrossing(const int16_t& level, const int16_t& x1, const int16_t& y1,
                            const int16_t& x2, const int16_t& y2);
// While the framing-plan window is open, the refusal box: "その位置には入力できません。" and
// on the next line(s) the reason (edit/place_refusal.h).
void ShowCannotPlaceHere(const std::string& reason);

// Flags are -1 (yes) or 0 (no). Line members are named by their two ends.
void DeleteColumn(const int16_t& level, const int16_t& entry, const int16_t& saveForUndo,
                  const int16_t& invalidate);
void DeleteBeamsAtSegment(const int16_t& level, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, const int16_t& saveForUndo,
                          const int16_t& invalidate);
void DeleteWallsAtSegment(const int16_t& storey, const int16_t& x1, const int16_t& y1,
                          const int16_t& x2, const int16_t& y2, const int16_t& saveForUndo,
                          const int16_t& invalidate);
void DeleteBearingWallsAtSegment(const int16_t& storey, const int16_t& x1, const int16_t& y1,
                                 const int16_t& x2, const int16_t& y2, const int16_t& saveForUndo,
                                 const int16_t& invalidate);

// Removes every wall and bearing wall (storeys 1-4) and every column and beam (levels 0-8)
// whose Deleted field is set, last entry first, keeping the occupancy map in step; no undo
// record, results left as they are.
void NormaliseDiagonalWalls();

// Deletes every member of the level inside the rectangle (border included), the joist cells,
// member-check registrations and floor panels inside it. The corners come in any order and are
// put in order in place. The caller rebuilds the occupancy map.
void DeleteMembersInRect(const int16_t& level, int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);

}  // namespace core
