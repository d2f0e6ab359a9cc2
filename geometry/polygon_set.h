#pragma once
// Polygon sets are regions (geometry/region.h); the pooled sets are declared in
// geometry/pooled.h, which this header brings in while callers move to values.
#include "geometry/polygon.h"
