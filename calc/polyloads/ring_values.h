#pragma once
// Value operations on rings the division needs beside those of geometry/region.h (they move
// into geometry/region.h).
#include <utility>
#include <vector>

#include "geometry/region.h"

namespace calc {

// The closed ring of the points with its collinear vertices removed, P1 first, its box that of
// the vertices kept: the ring NewClosedPolygon and RemoveCollinearVertices make of them. No
// points give an empty ring.
inline geometry::Ring SimplifiedRing(std::vector<geometry::Point> points) {
    geometry::Ring ring = geometry::Simplified(geometry::MakeRing(std::move(points)));
    ring.box = geometry::BoxOf(ring.points);
    return ring;
}

}  // namespace calc
