#pragma once
// Polygon sets: regions of several rings (separate pieces and holes), each set a chain of
// set nodes in the shared set pool holding the heads of its member polygons. Outer rings
// run counter-clockwise and holes clockwise, so signed areas add up to the region's area.
// A set is addressed by a PolygonHead whose First is a set-node index; its box covers the
// members once UpdateSetBounds has run. The set owns its members.
#include <cstdint>
#include <vector>

#include "geometry/polygon.h"

namespace geometry {

void ResetPolygonSetPool();
int32_t AllocPolygonSetNode();

PolygonHead NewPolygonSet(const PolygonHead& polygon);
void AppendToSet(PolygonHead& set, const PolygonHead& polygon);
void FreePolygonSet(PolygonHead& set);

// The members of a set in order, read from its chain, up to the first empty one; empty for an
// empty set. A plain list: walks of it nest freely.
std::vector<PolygonHead> SetMembers(const PolygonHead& set);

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
