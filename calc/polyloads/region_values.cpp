/*
 * Clips rings passed and returned as values, while the cutting itself works on pooled polygons.
 * Each function sets the crossing test, turns the ring into a pooled polygon, clips it and reads
 * the result back with RingOf. OwnedPolygon frees both the input and the result on return.
 */
#include "calc/polyloads/region_values.h"

#include "geometry/boolean.h"
#include "geometry/lines.h"

namespace calc {

namespace {

// A pooled polygon that is freed when it ends.
class OwnedPolygon {
  public:
    explicit OwnedPolygon(geometry::PolygonHead polygon) : polygon_(polygon) {}
    ~OwnedPolygon() {
        // A head whose First is -1 has no pooled vertices to give back.
        if (polygon_.First != -1) geometry::FreePolygon(polygon_);
    }
    // A copy would hold the same head, and the polygon would be freed twice.
    OwnedPolygon(const OwnedPolygon&) = delete;
    OwnedPolygon& operator=(const OwnedPolygon&) = delete;
    const geometry::PolygonHead& get() const { return polygon_; }

  private:
    geometry::PolygonHead polygon_;
};

int16_t CrossingTest(const geometry::BooleanOptions& options) {
    return options.tolerant ? -1 : 0;
}

}  // namespace

geometry::Ring ClippedByLine(const geometry::Ring& ring, const geometry::Segment& line,
                             int16_t side, const geometry::BooleanOptions& options) {
    // Declared first, so it is destroyed last and spans the whole clip.
    const geometry::IntersectionTestScope test(CrossingTest(options));
    const OwnedPolygon polygon(geometry::PolygonOf(ring));
    geometry::PolygonHead clipped;
    geometry::ClipPolygonByLine(polygon.get(), line, side, clipped);
    const OwnedPolygon result(clipped);
    return geometry::RingOf(result.get());
}

geometry::Ring ClippedToSegmentStrip(const geometry::Segment& segment, const geometry::Ring& ring,
                                     const geometry::BooleanOptions& options) {
    const geometry::IntersectionTestScope test(CrossingTest(options));
    const OwnedPolygon polygon(geometry::PolygonOf(ring));
    const OwnedPolygon result(geometry::ClipToSegmentStrip(segment, polygon.get()));
    return geometry::RingOf(result.get());
}

}  // namespace calc
