// The value ring operations of the division against the pooled operations they stand for.
#include <gtest/gtest.h>

#include <vector>

#include "calc/polyloads/ring_values.h"
#include "geometry/polygon.h"
#include "geometry/polygon_set.h"
#include "geometry/region.h"

namespace {

using geometry::Point;

// A closed ring of the points simplified as NewClosedPolygon and RemoveCollinearVertices make
// it, read back as a value: its vertices from P1 and its box.
geometry::Ring PooledSimplified(const std::vector<Point>& points) {
    geometry::PolygonHead polygon = geometry::NewClosedPolygon(points);
    geometry::RemoveCollinearVertices(polygon);
    geometry::Ring ring = geometry::RingOf(polygon);
    if (polygon.First != -1) geometry::FreePolygon(polygon);
    return ring;
}

TEST(RingValues, SimplifiedRingIsThePooledClosedAndSimplifiedRing) {
    geometry::ResetGeometryPools();
    const struct {
        const char* what;
        std::vector<Point> points;
        std::vector<Point> kept;  // the vertices the ring keeps, P1 first
    } cases[] = {
        {"a square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"collinear vertices on a side and at P1",
         {{5, 0}, {10, 0}, {10, 5}, {10, 10}, {0, 10}, {0, 0}},
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"a repeated vertex",
         {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"an oblique run", {{0, 0}, {10, 10}, {20, 20}, {0, 20}}, {{0, 0}, {20, 20}, {0, 20}}},
        // The spike's tip goes, and the box shrinks to the vertices kept.
        {"a spike out of a side",
         {{0, 0}, {10, 0}, {10, 10}, {10, 15}, {10, 5}, {0, 10}},
         {{0, 0}, {10, 0}, {10, 5}, {0, 10}}},
        {"a triangle", {{0, 0}, {7, 1}, {2, 9}}, {{0, 0}, {7, 1}, {2, 9}}},
        {"no points", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const geometry::Ring ring = calc::SimplifiedRing(c.points);
        EXPECT_EQ(ring, PooledSimplified(c.points));
        EXPECT_EQ(ring.points, c.kept);
        EXPECT_EQ(ring.box, geometry::BoxOf(c.kept));
    }
}

}  // namespace
