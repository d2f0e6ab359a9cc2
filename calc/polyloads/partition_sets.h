#pragma once
// Small helpers on the polygon sets the partition division keeps as work data.
#include "geometry/polygon.h"
#include "geometry/polygon_set.h"

namespace calc {

// Frees the set when it holds anything and leaves it empty.
inline void ReleasePolygonSet(geometry::PolygonHead& set) {
    if (set.First != -1) geometry::FreePolygonSet(set);
    set.First = -1;
}

}  // namespace calc
