#pragma once
// Splice forces of outline beams: after a design pass on the allowable-stress route, a splice at
// the end of a span whose design piece ends on the floor outline takes the floor diaphragm's
// joint force as its TN1, every other splice at a span end loses it, and every splice takes the
// larger of its two tensions as its governing tension. The outline test also serves the
// end-joint check of a beam.
#include <cstdint>

namespace calc {

// -1 when end `end` (0 the start, non-zero the end) of design record `entry` of the level lies on
// the floor outline of its level, else 0. A level without outline segments answers by the
// record's OnPerimeter.
int16_t IsBeamEndOnFloorOutline(int16_t level, int16_t entry, int16_t end);

// The design record of span `span` of the level that ends at the splice node (x, y): the one the
// polygon division's support matrix holds at half-grid point (hx, hy) beside the node, or, where
// that matrix holds none (grid mode), the span's record whose start (end 0) or end (end 1) is the
// node; -1 when neither gives one.
int16_t SpliceDesignRecord(int16_t level, int16_t span, int16_t end, int16_t x, int16_t y, int32_t hx,
                           int32_t hy);

// TN1 and the governing tension of the splice records of the floor-diaphragm check.
void UpdateOutlineSpliceForces();

}  // namespace calc
