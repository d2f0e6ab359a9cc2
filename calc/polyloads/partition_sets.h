#pragma once
// Small helpers on the polygon sets the partition division keeps as work data.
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

// Unites `other` into `area`: a copy of it while the area is empty, else the union, the old area
// freed. An empty `other` leaves the area as it is.
inline void UniteIntoPolygonSet(geometry::PolygonHead& area, const geometry::PolygonHead& other) {
    if (other.First == -1) return;
    if (area.First == -1) {
        geometry::CopyPolygonSet(area, other);
        return;
    }
    geometry::PolygonHead united;
    geometry::PolygonSetBoolean(area, other, united, geometry::kBooleanUnion);
    ReleasePolygonSet(area);
    area = united;
}

// Unites `other` into `area`: a copy of it while the area is empty, else the union. An empty
// `other` leaves the area as it is.
inline void UniteInto(geometry::Region& area, const geometry::Region& other) {
    if (!other.empty()) area = geometry::Boolean(area, other, geometry::kBooleanUnion);
}

}  // namespace calc
