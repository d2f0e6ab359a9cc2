#pragma once
// Polygon sets: regions of several rings (separate pieces and holes), each set a chain of
// set nodes in the shared set pool holding the heads of its member polygons. Outer rings
// run counter-clockwise and holes clockwise, so signed areas add up to the region's area.
// A set is addressed by a PolygonHead whose First is a set-node index; its box covers the
// members once UpdateSetBounds has run. The set owns its members.
#include <cstdint>

#include "geometry/polygon.h"

namespace geometry {

void ResetPolygonSetPool();
int32_t AllocPolygonSetNode();

PolygonHead NewPolygonSet(const PolygonHead& polygon);
void AppendToSet(PolygonHead& set, const PolygonHead& polygon);
void FreePolygonSet(PolygonHead& set);

// Member walk with the one shared set cursor (independent of the vertex cursor). At the
// end the out head's First is -1 and the result -1.
int16_t BeginSet(const PolygonHead& set, PolygonHead& member);
int16_t NextInSet(PolygonHead& member);

void UpdateSetBounds(PolygonHead& set);
double PolygonSetArea(const PolygonHead& set);
Point PolygonSetCentroid(const PolygonHead& set);
void CopyPolygonSet(PolygonHead& destination, const PolygonHead& source);
void ScalePolygonSet(PolygonHead& destination, const PolygonHead& source, int16_t factor);
void SimplifyPolygonSet(const PolygonHead& set);

// Both pools emptied together, as at the start of a calculation run.
void ResetGeometryPools();
// The geometry's whole state as at program start (fresh pools, no observer), then the pools
// set up as ResetGeometryPools does; core's state first (core::ResetCoreState), as every
// layer's reset starts with the one of the layer below.
void ResetGeometryState();

}  // namespace geometry
