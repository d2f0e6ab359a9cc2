#pragma once
// The polygon library's common ground: its internal errors and how they are reported, the
// conversion between metres and polygon units, and the reset of its state. Coordinates are
// signed 32-bit polygon units (1 unit = 1 micrometre), x right, y up; polygons themselves are
// the values of geometry/region.h.
#include <cstdint>
#include <vector>

#include "geometry/predicates.h"

namespace geometry {

// Internal-error numbers shown by the polygon library.
namespace geometry_errors {
constexpr int16_t kCopyOfEmpty = 10483;       // copy or scale of a polygon/set without vertices
constexpr int16_t kAllVerticesOnRay = 10839;  // point test: no vertex off the test ray
constexpr int16_t kBadPieceTag = 1102;        // boolean: piece from neither operand
}  // namespace geometry_errors

// Reports an internal error of the polygon library: the box "致命的エラー F<code>", or, while
// an InternalErrorCapture lives, a code kept in the newest one for its owner to report.
void ReportInternalError(int16_t code);
// How many internal errors have been reported since the program started, shown or kept (a
// routine that keeps its results for reuse keeps only those of runs that reported none).
uint64_t InternalErrorsReported();

// While one lives, the library's internal errors are kept in it instead of shown; captures
// nest, the newest one keeping them. A calculation step holds one so that an error becomes a
// line of its message log and stops the run. An error ends the operation it happened in: from
// then until its owner takes it, the boolean operations and the edge splitting do no work and
// give nothing (see InternalErrorPending), so nothing is built on a broken result.
class InternalErrorCapture {
  public:
    friend bool InternalErrorPending();
    InternalErrorCapture();
    ~InternalErrorCapture();
    InternalErrorCapture(const InternalErrorCapture&) = delete;
    InternalErrorCapture& operator=(const InternalErrorCapture&) = delete;
    // The codes kept since it was made or last taken, in the order reported; emptied.
    std::vector<int16_t> Take();

  private:
    friend void ReportInternalError(int16_t code);
    InternalErrorCapture* previous_;
    std::vector<int16_t> codes_;
};

// Whether the newest capture keeps an error its owner has not taken yet.
bool InternalErrorPending();

float FromMicroUnits(int32_t value);
int32_t ToMicroUnits(float metres);

// The geometry's whole state as at program start (no hook observer, no kept
// results); core's state first (core::ResetCoreState), as every layer's reset starts with the
// one of the layer below.
void ResetGeometryState();

}  // namespace geometry
