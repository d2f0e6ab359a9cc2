#include "geometry/polygon.h"

#include <algorithm>

#include "core/app_state.h"
#include "core/fatal_error.h"
#include "core/numbers.h"
#include "geometry/arithmetic.h"
#include "geometry/internal.h"
#include "geometry/outlines.h"

namespace geometry {

namespace {
thread_local InternalErrorCapture* currentCapture = nullptr;
thread_local uint64_t internalErrors = 0;
}  // namespace

void ReportInternalError(int16_t code) {
    ++internalErrors;
    if (currentCapture != nullptr) {
        currentCapture->codes_.push_back(code);
        return;
    }
    core::ShowFatalError(code);
}

uint64_t InternalErrorsReported() {
    return internalErrors;
}

InternalErrorCapture::InternalErrorCapture() : previous_(currentCapture) {
    currentCapture = this;
}

InternalErrorCapture::~InternalErrorCapture() {
    currentCapture = previous_;
}

bool InternalErrorPending() {
    return currentCapture != nullptr && !currentCapture->codes_.empty();
}

std::vector<int16_t> InternalErrorCapture::Take() {
    std::vector<int16_t> codes;
    codes.swap(codes_);
    return codes;
}

namespace {

// Edge class for collinear-vertex removal: 1 vertical, 0 horizontal, 2 oblique.
int EdgeClass(const Point& a, const Point& b) {
    if (a.x == b.x) return 1;
    if (a.y == b.y) return 0;
    return 2;
}

}  // namespace

void detail::KeptVertices(const std::vector<Point>& ring, std::vector<Point>& kept) {
    kept.clear();
    const Point p1 = ring[1];
    Point previous = p1, current = ring[2], next = ring[3];
    size_t following = 4;
    int currentClass = EdgeClass(p1, current);
    kept.push_back(p1);
    while (current != p1) {
        if (next != current) {
            const int c = EdgeClass(current, next);
            if (c != currentClass) {
                kept.push_back(current);
                currentClass = c;
            } else if (c == 2 && QorAnaIsParallel({previous, current}, {current, next}) == 0) {
                kept.push_back(current);
            }
        }
        // A chain that ends before the walk returns to P1 is not a proper ring; what has
        // been kept so far stands.
        if (following >= ring.size()) break;
        // A repeated point does not become the previous vertex: the parallel test of the
        // next oblique turn would otherwise see a zero-length edge and drop the corner.
        if (next != current) previous = current;
        current = next;
        next = ring[following++];
    }
}

void detail::AppendRingForm(const std::vector<Point>& vertices, std::vector<Point>& out) {
    // A one-vertex ring's only point stands in for the second.
    out.push_back(vertices.back());
    out.insert(out.end(), vertices.begin(), vertices.end());
    out.push_back(vertices.front());
    out.push_back(vertices.size() > 1 ? vertices[1] : vertices.front());
}

namespace detail {

namespace {
float FromMicroUnitsWide(int64_t value) {
    return static_cast<float>(static_cast<double>(value) / 1000000.0);
}
}  // namespace

void AddEdge(const Point& p, const Point& q, AreaSums& sums) {
    const double x0 = FromMicroUnits(p.x), y0 = FromMicroUnits(p.y);
    const double x1 = FromMicroUnits(q.x), y1 = FromMicroUnits(q.y);
    const double a = (x0 * y1 - x1 * y0) / 2;
    sums.area += a;
    // The coordinate sums are formed in 64 bits, so no pair of coordinates overflows.
    sums.cx += static_cast<double>(FromMicroUnitsWide(int64_t(p.x) + q.x)) * a / 3;
    sums.cy += static_cast<double>(FromMicroUnitsWide(int64_t(p.y) + q.y)) * a / 3;
}

Point CentroidFromSums(const AreaSums& sums) {
    const float x = static_cast<float>(SafeDivideDouble(sums.cx, sums.area));
    const float y = static_cast<float>(SafeDivideDouble(sums.cy, sums.area));
    return {ToMicroUnits(x), ToMicroUnits(y)};
}

}  // namespace detail

float FromMicroUnits(int32_t value) {
    return static_cast<float>(static_cast<double>(value) / 1000000.0);
}

int32_t ToMicroUnits(float metres) {
    return core::ToLong(static_cast<double>(metres) * 1000000.0);
}

void ResetGeometryState() {
    core::ResetCoreState();
    HookObserver() = {};
    detail::ForgetKeptClassifications();
}

}  // namespace geometry
