#pragma once
// The underlay of the framing plan: straight lines taken from a JW_CAD drawing, in metres,
// with their extents, the origin (the underlay point on the plan origin) and the snap points
// and distances the plan editor snaps with. New and Open clear it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct UnderlayLine {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct SnapPoint {
    float X = 0, Y = 0;
};

constexpr double kUnderlayEmptyMin = 3e38;
constexpr double kUnderlayEmptyMax = -3e38;

struct Underlay {
    std::vector<UnderlayLine> Lines;
    double MinX = kUnderlayEmptyMin, MinY = kUnderlayEmptyMin;
    double MaxX = kUnderlayEmptyMax, MaxY = kUnderlayEmptyMax;
    double OriginX = 0, OriginY = 0;
    int16_t DataLoaded = 0;         // -1 after a successful load
    std::vector<SnapPoint> Points;  // only during one snap request
    int16_t ReadDimensions = 0;     // -1: dimension lines are taken
    int16_t ReadBlocks = 0;         // -1: the contents of block references are taken
};
Underlay& underlay();

struct JwwDocument;

// Replaces the lines by those of the drawing and sets the origin. A failed read (the reader
// tells the user) leaves no lines and the origin as it was.
void LoadJwwUnderlay(const std::string& path);
// The same from a drawing already read. A drawing whose block references place more than
// their bound is refused after one message: false, no lines, the origin as it was.
bool TakeUnderlayFrom(const JwwDocument& document);
// No lines, not loaded. The origin and the two options stay.
void ClearUnderlay();
void AddUnderlayLine(float x1, float y1, float x2, float y2);

void InitSnapPointList();
// Every line's two ends, then the crossing of every pair of lines that meet (ends included).
void BuildSnapPoints();
void FreeSnapPointList();
void AddSnapPoint(float x, float y);

std::optional<SnapPoint> SegmentIntersection(double x1, double y1, double x2, double y2, double x3,
                                             double y3, double x4, double y4);
float PointSegmentDistance2(float px, float py, float x1, float y1, float x2, float y2);
float PointDistance2(float px, float py, float qx, float qy);

// The plan editor's snaps, at plan position (px, py) in metres (the underlay shifted by the
// origin), within the squared distance tolerance2: the nearest snap point (of equal ones the
// first), as an underlay point; and the nearest vertical or horizontal line.
std::optional<SnapPoint> FindSnapPoint(float px, float py, float tolerance2);
std::optional<UnderlayLine> FindSnapLine(float px, float py, float tolerance2);

}  // namespace exchange
