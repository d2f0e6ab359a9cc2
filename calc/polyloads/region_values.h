#pragma once
// Clipping of rings by a line as values, for the floor division's regions.
// These move into geometry/region.h.
#include <cstdint>

#include "geometry/region.h"

namespace calc {

// The part of a closed ring on one side (geometry::kLeftSide or kRightSide) of the infinite
// line through `line`, as geometry::ClipPolygonByLine cuts it (an empty ring when nothing lies
// there), the edges cut with the tolerant crossing test when `options` asks for it.
geometry::Ring ClippedByLine(const geometry::Ring& ring, const geometry::Segment& line,
                             int16_t side, const geometry::BooleanOptions& options = {});

// The part of the ring between the perpendiculars through the ends of `segment`, as
// geometry::ClipToSegmentStrip cuts it; empty for a segment of zero length.
geometry::Ring ClippedToSegmentStrip(const geometry::Segment& segment, const geometry::Ring& ring,
                                     const geometry::BooleanOptions& options = {});

}  // namespace calc
