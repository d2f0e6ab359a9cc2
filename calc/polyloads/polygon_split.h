#pragma once
// The second half of the split of a polygon by a line (SplitPolygonByLine in
// partition_division.h), open for tests: chaining the cut pieces into the two parts.
#include <cstdint>
#include <vector>

#include "geometry/region.h"

namespace calc {

// The two parts of a cut polygon: left and right of the directed line.
struct SplitSides {
    geometry::Region left;
    geometry::Region right;
};

// Chains the pieces of a polygon's boundary (tag 1) and of the line (tag 2), as the edge
// splitting returns them, into the part left of `line` and the part right of it. Boundary
// pieces take the side geometry::CutBoundaryPieceSide gives them; line pieces through the
// inside bound both parts; line pieces along the boundary are left out. A piece with any other
// tag shows internal error 10389 and is left out.
SplitSides ChainSplitPieces(const std::vector<geometry::Segment>& cut,
                            const std::vector<int16_t>& tags, const geometry::Segment& line,
                            const geometry::Ring& polygon);

}  // namespace calc
