#pragma once
// Small helpers on the regions the partition division keeps as work data.
#include "geometry/boolean.h"
#include "geometry/region.h"

namespace calc {

// Unites `other` into `area`: a copy of it while the area is empty, else the union. An empty
// `other` leaves the area as it is.
inline void UniteInto(geometry::Region& area, const geometry::Region& other) {
    if (!other.empty()) area = geometry::Boolean(area, other, geometry::kBooleanUnion);
}

}  // namespace calc
