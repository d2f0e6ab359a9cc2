#pragma once
// Value forms of the polygon operations the plan's geometry needs beside the library's own:
// rings and regions in, values out, nothing for the caller to free. Each wraps the pooled
// operation of the same name through the converters; they move into geometry/region.h.
#include <cstdint>
#include <vector>

#include "geometry/faces.h"
#include "geometry/lines.h"
#include "geometry/outlines.h"
#include "geometry/region.h"

namespace geometry {

// The ring without its collinear vertices, as RemoveCollinearVertices leaves a polygon: P1
// stays first and the box is the box of the vertices kept (a vertex folded back onto a line
// goes, and the box with it). Moves into geometry/region.h.
Ring WithoutCollinearVertices(const Ring& ring);

// The vertices as the pooled chain of a closed polygon lists them from its first node: Pn,
// then P1, P2, ... until Pn comes round again (a vertex equal to Pn ends the list early).
// Empty for an empty ring. Moves into geometry/region.h.
std::vector<Point> VerticesFromLast(const Ring& ring);

// TraceContour as a region: the outer contours of the network, `list` left holding the
// segments after the last contour. Moves into geometry/region.h.
Region TracedContour(std::vector<Segment>& list, const GridPlacer& place = {});

// NetworkFaces as rings, in the order traced. Moves into geometry/region.h.
std::vector<Ring> FaceRings(const NetworkSegments& network);

}  // namespace geometry
