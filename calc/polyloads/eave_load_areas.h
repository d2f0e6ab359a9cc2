#pragma once
// Eave load areas of the polygon floor division: the roof that projects beyond the storey
// outline by the eave overhang. Every span of a roof partition's member that lies on the
// outline gets a strip as deep as the overhang of its direction, every convex outline corner
// where two such spans meet a corner square; where strips meet at a re-entrant corner each
// keeps its own side of the line between them, corner squares lose what a strip covers, and
// corner squares that overlap one another are shared along the line between their corners.
// The pieces go to the torsion cell areas (under the grid cell just outside their span) and
// to the load-area list as roof areas of the member that carries them.
#include <cstdint>
#include <vector>

#include "geometry/region.h"

namespace calc {

// The eave step takes the storey's plan area with every coordinate times this factor, so that
// its test points (midpoints of grid points, 0.01 m beside a span) stay whole numbers.
constexpr int16_t kEaveOutlineScale = 10;

// Direction words of the eave pieces: a strip along a span in the Y direction, along a span in
// the X direction, a corner square.
namespace eave_piece {
constexpr int16_t kStripAlongY = 0;
constexpr int16_t kStripAlongX = 1;
constexpr int16_t kCornerSquare = 11;
}  // namespace eave_piece

// Outside side of an outline span: 1 the span runs in +X with the outside below, 2 in +Y with
// the outside at +X, 3 in -X with the outside above, 4 in -Y with the outside at -X.
struct EaveSpan {
    geometry::Segment Grid;    // grid indices, in the span's direction
    geometry::Segment Points;  // polygon units, in the same order
    int16_t Side = 0;
    int16_t Carrier = -1;
};

struct EavePiece {
    geometry::Ring Polygon;
    int16_t Carrier = -1;   // SupportRef of the carrying member
    int16_t Direction = 0;  // eave_piece::
    // A strip's span in polygon units; a corner square's corner point twice.
    geometry::Segment Reference;
    // The grid cell just outside the piece (cell (i, j) lies between grid lines i and i + 1 in
    // X and j and j + 1 in Y); -1 or beyond the last line where the eave is.
    int16_t CellX = 0;
    int16_t CellY = 0;
};

// The grid spans of the member segments (grid indices, entries 1..count; a negative carrier
// skips its segment) whose right-hand side, 0.01 m out from the span's middle, lies outside
// `outline` (the storey's plan area with every coordinate times 10). Spans along Y only with
// an X overhang, along X only with a Y overhang; oblique segments give none. In segment
// order, within a segment by increasing grid index.
std::vector<EaveSpan> EaveOutlineSpans(const geometry::Region& outline,
                                       const std::vector<geometry::Segment>& segments,
                                       const std::vector<int16_t>& carriers, int32_t count,
                                       int32_t overhangX, int32_t overhangY);

// The eave pieces of the level, settled so that no two overlap: corner squares first (carried
// by the member at the corner's grid node), then the strips, each replaced by its share where
// strips meet, squares cut by the strips and overlapping squares divided; what still reaches
// into the outline (across a slot narrower than twice the overhang) is cut away. A corner
// whose two spans name no common grid node logs internal error 9998 and gets no square.
std::vector<EavePiece> CutEavePieces(int16_t level, const geometry::Region& outline,
                                     const std::vector<geometry::Segment>& segments,
                                     const std::vector<int16_t>& carriers, int32_t count);

// CutEavePieces, then every piece's signed area to the torsion cell areas and the piece to
// the load-area list (side from its centroid, its direction word as division code): a roof
// without ceiling on a roof level whose storey has panels flagged with a ceiling, else a roof
// with ceiling.
void BuildEaveLoadAreas(int16_t level, int16_t storey, const geometry::Region& outline,
                        const std::vector<geometry::Segment>& segments,
                        const std::vector<int16_t>& carriers, int32_t count);

}  // namespace calc
