#pragma once
// Small helpers on the regions the partition division keeps as work data, and the release of a
// pooled set for the steps that still make them.
#include "geometry/boolean.h"
#include "geometry/polygon.h"
#include "geometry/polygon_set.h"
#include "geometry/region.h"

namespace calc {

// Frees the set when it holds anything and leaves it empty.
inline void ReleasePolygonSet(geometry::PolygonHead& set) {
    if (set.First != -1) geometry::FreePolygonSet(set);
    set.First = -1;
}

// Unites `other` into `area`: a copy of it while the area is empty, else the union. An empty
// `other` leaves the area as it is.
inline void UniteInto(geometry::Region& area, const geometry::Region& other) {
    if (!other.empty()) area = geometry::Boolean(area, other, geometry::kBooleanUnion);
}

}  // namespace calc
