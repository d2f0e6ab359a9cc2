#include "exchange/jww_underlay.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "exchange/jww_blocks.h"
#include "exchange/jww_reader.h"

namespace exchange {

namespace {

constexpr double kOriginMarkerRadii[4] = {0.105123, 0.120123, 0.150123, 0.170123};

// Drawing values to metres for a record: the group's scale / 1000, in single precision.
std::optional<float> ScaleFactor(const JwwDocument& doc, const JwwEntityHeader& head) {
    const auto scale = LayerGroupScaleOf(doc, head);
    if (!scale) return std::nullopt;
    return static_cast<float>(*scale) / 1000.0f;
}

void AddScaledLine(const JwwLine& l, float f) {
    AddUnderlayLine(static_cast<float>(l.X1 * f), static_cast<float>(l.Y1 * f),
                    static_cast<float>(l.X2 * f), static_cast<float>(l.Y2 * f));
}

void ExtractUnderlayLines(const JwwDocument& doc, const JwwDataSet& set, bool expanded,
                          JwwBlockBudget& budget) {
    const Underlay& u = underlay();
    for (const JwwOrderEntry& e : set.Order) {
        const auto at = static_cast<size_t>(e.Position);
        if (e.Kind == jww_kind::kLine && at < set.Lines.size()) {
            const JwwLine& l = set.Lines[at];
            // A record of a layer group outside 0-15 is skipped.
            if (const auto f = ScaleFactor(doc, l.Head)) AddScaledLine(l, *f);
        } else if (e.Kind == jww_kind::kDimension && u.ReadDimensions &&
                   at < set.Dimensions.size()) {
            const JwwDimension& d = set.Dimensions[at];
            if (const auto f = ScaleFactor(doc, d.Head)) AddScaledLine(d.Line, *f);
        } else if (e.Kind == jww_kind::kBlock && u.ReadBlocks && !expanded &&
                   at < set.Blocks.size()) {
            ExtractUnderlayLines(doc, ExpandBlockReference(doc, set.Blocks[at], budget), true,
                                 budget);
        }
    }
}

void FindUnderlayOrigin(const JwwDocument& doc) {
    Underlay& u = underlay();
    double ox = 3e38, oy = 3e38;
    bool found = false;
    for (const JwwArc& a : doc.Main.Arcs) {
        const auto f = ScaleFactor(doc, a.Head);
        if (!f) continue;
        for (double m : kOriginMarkerRadii) {
            if (std::fabs(*f * a.Radius - m) < 0.000001) {
                found = true;
                ox = std::min(ox, *f * a.CentreX);
                oy = std::min(oy, *f * a.CentreY);
                break;
            }
        }
    }
    if (!found) {
        ox = u.MinX;
        oy = u.MinY;
    }
    u.OriginX = ox;
    u.OriginY = oy;
}

void ResetUnderlayLines() {
    Underlay& u = underlay();
    u.Lines.clear();
    u.Lines.shrink_to_fit();
    u.MinX = u.MinY = kUnderlayEmptyMin;
    u.MaxX = u.MaxY = kUnderlayEmptyMax;
    u.DataLoaded = 0;
}

}  // namespace

Underlay& underlay() {
    static Underlay state;
    return state;
}

bool TakeUnderlayFrom(const JwwDocument& document) {
    ResetUnderlayLines();
    JwwBlockBudget budget;
    try {
        ExtractUnderlayLines(document, document.Main, false, budget);
    } catch (const std::bad_alloc&) {
        // A machine short of memory refuses the drawing as an exhausted expansion does.
        budget.Exhausted = true;
        budget.OutOfMemory = true;
    }
    // One box for the whole drawing, however many references were passed over.
    ShowBlockFaults(document, budget);
    if (budget.Exhausted) {
        ResetUnderlayLines();
        return false;
    }
    FindUnderlayOrigin(document);
    underlay().DataLoaded = -1;
    return true;
}

void LoadJwwUnderlay(const std::string& path) {
    ResetUnderlayLines();
    JwwDocument doc;
    if (ReadJwwFile(path, doc) == jww_status::kOk) TakeUnderlayFrom(doc);
    ResetJwwDocument(doc);
}

void ClearUnderlay() {
    ResetUnderlayLines();
}

void AddUnderlayLine(float x1, float y1, float x2, float y2) {
    Underlay& u = underlay();
    u.Lines.push_back({x1, y1, x2, y2});
    auto lower = [](double& bound, float a, float b) {
        if (a < static_cast<float>(bound)) bound = a;
        if (b < static_cast<float>(bound)) bound = b;
    };
    auto upper = [](double& bound, float a, float b) {
        if (a > static_cast<float>(bound)) bound = a;
        if (b > static_cast<float>(bound)) bound = b;
    };
    lower(u.MinX, x1, x2);
    lower(u.MinY, y1, y2);
    upper(u.MaxX, x1, x2);
    upper(u.MaxY, y1, y2);
}

void InitSnapPointList() {
    underlay().Points.clear();
    underlay().Points.reserve(5);
}

void FreeSnapPointList() {
    underlay().Points.clear();
    underlay().Points.shrink_to_fit();
}

void AddSnapPoint(float x, float y) {
    underlay().Points.push_back({x, y});
}

void BuildSnapPoints() {
    const auto& lines = underlay().Lines;
    for (const UnderlayLine& l : lines) {
        AddSnapPoint(l.X1, l.Y1);
        AddSnapPoint(l.X2, l.Y2);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        const UnderlayLine& a = lines[i];
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const UnderlayLine& b = lines[j];
            if (const auto p = SegmentIntersection(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2))
                AddSnapPoint(p->X, p->Y);
        }
    }
}

std::optional<SnapPoint> SegmentIntersection(double x1, double y1, double x2, double y2, double x3,
                                             double y3, double x4, double y4) {
    const double d = (y4 - y3) * (x2 - x1) - (y2 - y1) * (x4 - x3);
    if (d == 0) return std::nullopt;
    const double t = ((y4 - y3) * (x3 - x1) - (y3 - y1) * (x4 - x3)) / d;
    if (!(t >= 0 && t <= 1)) return std::nullopt;
    const double u = ((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) / d;
    if (!(u >= 0 && u <= 1)) return std::nullopt;
    return SnapPoint{static_cast<float>(x1 + t * (x2 - x1)),
                     static_cast<float>(y1 + t * (y2 - y1))};
}

float PointSegmentDistance2(float px, float py, float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    const float c = dx * (px - x1) + dy * (py - y1);
    if (c < 0) return (x1 - px) * (x1 - px) + (y1 - py) * (y1 - py);
    const float l = dx * dx + dy * dy;
    if (c > l) return (x2 - px) * (x2 - px) + (y2 - py) * (y2 - py);
    // A segment of no length: the point's distance to its one point.
    if (l == 0) return (x1 - px) * (x1 - px) + (y1 - py) * (y1 - py);
    const float cross = (y1 - py) * dx - dy * (x1 - px);
    return cross * cross / l;
}

float PointDistance2(float px, float py, float qx, float qy) {
    return (qx - px) * (qx - px) + (qy - py) * (qy - py);
}

// The snap point nearest to the pointer among every line's ends and the crossings of every
// pair of lines, as BuildSnapPoints lists them, without building that list: a point within
// the tolerance lies on a line that passes within it, so only such lines are looked at, their
// crossings taken nearest line first until no nearer point can follow. Of equal distances the
// point the list holds first is taken, as a walk over the whole list would.
std::optional<SnapPoint> FindSnapPoint(float px, float py, float tolerance2) {
    const Underlay& u = underlay();
    const auto& lines = u.Lines;
    auto distance2 = [&](const SnapPoint& p) {
        return PointDistance2(px, py, static_cast<float>(p.X - u.OriginX),
                              static_cast<float>(p.Y - u.OriginY));
    };
    // The pointer in underlay coordinates, and what the single-precision roundings of a
    // point and of its distance may take off a distance computed here in double precision.
    const double qx = px + u.OriginX, qy = py + u.OriginY;
    const double scale =
        std::fabs(qx) + std::fabs(qy) + std::fabs(u.OriginX) + std::fabs(u.OriginY) + 1.0;
    auto lowerBound = [&](const UnderlayLine& l) {
        const double dx = double(l.X2) - l.X1, dy = double(l.Y2) - l.Y1;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((qx - l.X1) * dx + (qy - l.Y1) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = l.X1 + t * dx - qx, ey = l.Y1 + t * dy - qy;
        const double slack =
            1e-5 * (scale + std::fabs(l.X1) + std::fabs(l.Y1) + std::fabs(l.X2) + std::fabs(l.Y2));
        return std::max(0.0, std::sqrt(ex * ex + ey * ey) - slack);
    };
    // Distances compared as the list walk compares them: in single precision, squared.
    auto beyond = [&](double bound, float best) {
        return static_cast<float>(bound * bound) * 0.999f > best;
    };

    struct NearLine {
        size_t index;
        double bound;
    };
    std::vector<NearLine> near;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double bound = lowerBound(lines[i]);
        if (!beyond(bound, tolerance2)) near.push_back({i, bound});
    }

    std::optional<SnapPoint> best;
    float bestDistance = tolerance2;
    // The ends come first in the list, line by line.
    for (const NearLine& n : near) {
        const UnderlayLine& l = lines[n.index];
        for (const SnapPoint p : {SnapPoint{l.X1, l.Y1}, SnapPoint{l.X2, l.Y2}}) {
            const float d = distance2(p);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    }
    // Then the crossings, pair (i, j) with i < j in the order of i, then j.
    std::stable_sort(near.begin(), near.end(),
                     [](const NearLine& a, const NearLine& b) { return a.bound < b.bound; });
    std::optional<std::pair<size_t, size_t>> bestPair;
    for (size_t b = 1; b < near.size(); ++b) {
        if (beyond(near[b].bound, bestDistance)) break;
        for (size_t a = 0; a < b; ++a) {
            const size_t i = std::min(near[a].index, near[b].index),
                         j = std::max(near[a].index, near[b].index);
            const UnderlayLine& li = lines[i];
            const UnderlayLine& lj = lines[j];
            const auto p =
                SegmentIntersection(li.X1, li.Y1, li.X2, li.Y2, lj.X1, lj.Y1, lj.X2, lj.Y2);
            if (!p) continue;
            const float d = distance2(*p);
            const bool earlier = bestPair && d == bestDistance && std::pair{i, j} < *bestPair;
            if (d < bestDistance || earlier) {
                bestDistance = d;
                best = p;
                bestPair = std::pair{i, j};
            }
        }
    }
    return best;
}

std::optional<UnderlayLine> FindSnapLine(float px, float py, float tolerance2) {
    const Underlay& u = underlay();
    std::optional<UnderlayLine> best;
    float bestDistance = tolerance2;
    for (const UnderlayLine& l : u.Lines) {
        const bool vertical = std::fabs(l.X1 - l.X2) < 0.0001f;
        const bool horizontal = std::fabs(l.Y1 - l.Y2) < 0.0001f;
        if (vertical == horizontal) continue;
        const auto ox = static_cast<float>(u.OriginX), oy = static_cast<float>(u.OriginY);
        const float d = PointSegmentDistance2(px, py, l.X1 - ox, l.Y1 - oy, l.X2 - ox, l.Y2 - oy);
        if (d < bestDistance) {
            bestDistance = d;
            best = l;
        }
    }
    return best;
}

}  // namespace exchange
