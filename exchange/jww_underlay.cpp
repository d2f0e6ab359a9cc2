#include "exchange/jww_underlay.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>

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

// The lines of the underlay as the point snap looks them up. Lines alike in all four
// coordinates are kept once, with the indices of all their copies; the distinct lines are
// found near the pointer through a tree of bounding boxes, packed once for the lines. It is
// made when a drawing is loaded, or at the first snap after lines were added.
class SnapIndex {
  public:
    struct Line {
        UnderlayLine ends;
        uint32_t first = 0, count = 0;  // its copies: copies_[first .. first + count)
    };

    void Build(const std::vector<UnderlayLine>& lines);
    bool Fits(const std::vector<UnderlayLine>& lines) const {
        return built_ && lineCount_ == lines.size() && linesAt_ == lines.data();
    }
    // After a line was added: built again at the next snap.
    void Stale() { built_ = false; }
    // After the lines were emptied: nothing kept.
    void Forget() { *this = SnapIndex{}; }

    // The distinct lines, in no particular order.
    const std::vector<Line>& Lines() const { return distinct_; }
    // The ascending indices of a line's copies: the first is its place in the list.
    const uint32_t* CopiesBegin(const Line& l) const { return copies_.data() + l.first; }
    const uint32_t* CopiesEnd(const Line& l) const { return copies_.data() + l.first + l.count; }
    // The largest magnitude of a finite coordinate.
    double Magnitude() const { return magnitude_; }
    // The distinct lines (by their place in Lines()) whose bounding box reaches into the square
    // of half side r around (x, y), and every line with a coordinate that is no finite number.
    void Near(double x, double y, double r, std::vector<uint32_t>& out) const;

  private:
    struct Box {
        float minX, minY, maxX, maxY;
        uint32_t first, count;  // children: boxes of the level below, or entries of leaves_
    };
    static constexpr uint32_t kFanOut = 16;

    bool built_ = false;
    size_t lineCount_ = 0;
    const UnderlayLine* linesAt_ = nullptr;
    std::vector<Line> distinct_;
    std::vector<uint32_t> copies_;          // line indices, grouped by distinct line
    std::vector<uint32_t> leaves_;          // distinct lines with finite ends, in packing order
    std::vector<uint32_t> loose_;           // distinct lines with a coordinate not finite
    std::vector<std::vector<Box>> levels_;  // levels_[0] boxes hold leaves_, the last one root
    double magnitude_ = 0;
};

bool FiniteLine(const UnderlayLine& l) {
    return std::isfinite(l.X1) && std::isfinite(l.Y1) && std::isfinite(l.X2) && std::isfinite(l.Y2);
}

void SnapIndex::Build(const std::vector<UnderlayLine>& lines) {
    *this = SnapIndex{};
    lineCount_ = lines.size();
    linesAt_ = lines.data();

    // Copies of one line side by side (by the bits of their coordinates), each group in the
    // order of the list: a distinct line for each group.
    struct Copy {
        uint64_t start, end;
        uint32_t index;
        auto operator<=>(const Copy&) const = default;
    };
    std::vector<Copy> sorted(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const UnderlayLine& l = lines[i];
        sorted[i] = {uint64_t{std::bit_cast<uint32_t>(l.X1)} << 32 | std::bit_cast<uint32_t>(l.Y1),
                     uint64_t{std::bit_cast<uint32_t>(l.X2)} << 32 | std::bit_cast<uint32_t>(l.Y2),
                     static_cast<uint32_t>(i)};
    }
    std::sort(sorted.begin(), sorted.end());
    copies_.resize(lines.size());
    distinct_.reserve(lines.size());
    for (size_t k = 0; k < sorted.size(); ++k) {
        copies_[k] = sorted[k].index;
        if (k == 0 || sorted[k].start != sorted[k - 1].start || sorted[k].end != sorted[k - 1].end)
            distinct_.push_back({lines[sorted[k].index], static_cast<uint32_t>(k), 0});
        ++distinct_.back().count;
    }
    sorted = {};

    // The tree: leaves of kFanOut lines in the order of their centres along a Z-shaped curve
    // over the drawing (lines near each other share leaves), then each level kFanOut boxes of
    // the one below.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t k = 0; k < distinct_.size(); ++k) {
        const UnderlayLine& l = distinct_[k].ends;
        if (!FiniteLine(l)) {
            loose_.push_back(static_cast<uint32_t>(k));
            continue;
        }
        for (float v : {l.X1, l.Y1, l.X2, l.Y2})
            magnitude_ = std::max(magnitude_, std::fabs(static_cast<double>(v)));
        minX = std::min({minX, l.X1, l.X2});
        minY = std::min({minY, l.Y1, l.Y2});
        maxX = std::max({maxX, l.X1, l.X2});
        maxY = std::max({maxY, l.Y1, l.Y2});
    }
    // A centre's place on 65,536 steps of each side, its bits interleaved.
    auto step = [](double v, double low, double high) {
        const double at = high > low ? (v - low) / (high - low) * 65535.0 : 0.0;
        return static_cast<uint32_t>(std::clamp(at, 0.0, 65535.0));
    };
    auto spread = [](uint32_t v) {
        v = (v | (v << 8)) & 0x00FF00FFu;
        v = (v | (v << 4)) & 0x0F0F0F0Fu;
        v = (v | (v << 2)) & 0x33333333u;
        return (v | (v << 1)) & 0x55555555u;
    };
    std::vector<uint64_t> curve;
    curve.reserve(distinct_.size() - loose_.size());
    for (size_t k = 0; k < distinct_.size(); ++k) {
        const UnderlayLine& l = distinct_[k].ends;
        if (!FiniteLine(l)) continue;
        const uint32_t x = step((double(l.X1) + l.X2) / 2, minX, maxX);
        const uint32_t y = step((double(l.Y1) + l.Y2) / 2, minY, maxY);
        curve.push_back(uint64_t{spread(x) | spread(y) << 1} << 32 | k);
    }
    std::sort(curve.begin(), curve.end());
    leaves_.reserve(curve.size());
    for (const uint64_t c : curve) leaves_.push_back(static_cast<uint32_t>(c));
    curve = {};
    // Boxes of kFanOut entries each, around the boxes `bounds` gives for the entries.
    auto pack = [](size_t entries, const auto& bounds) {
        std::vector<Box> boxes;
        for (size_t at = 0; at < entries; at += kFanOut) {
            Box b{INFINITY,
                  INFINITY,
                  -INFINITY,
                  -INFINITY,
                  static_cast<uint32_t>(at),
                  static_cast<uint32_t>(std::min<size_t>(kFanOut, entries - at))};
            for (uint32_t k = b.first; k < b.first + b.count; ++k) {
                const Box e = bounds(k);
                b.minX = std::min(b.minX, e.minX);
                b.minY = std::min(b.minY, e.minY);
                b.maxX = std::max(b.maxX, e.maxX);
                b.maxY = std::max(b.maxY, e.maxY);
            }
            boxes.push_back(b);
        }
        return boxes;
    };
    std::vector<Box> level = pack(leaves_.size(), [this](uint32_t k) {
        const UnderlayLine& l = distinct_[leaves_[k]].ends;
        return Box{std::min(l.X1, l.X2),
                   std::min(l.Y1, l.Y2),
                   std::max(l.X1, l.X2),
                   std::max(l.Y1, l.Y2),
                   0,
                   0};
    });
    while (!level.empty()) {
        levels_.push_back(std::move(level));
        const std::vector<Box>& below = levels_.back();
        if (below.size() == 1) break;
        level = pack(below.size(), [&below](uint32_t k) { return below[k]; });
    }
    built_ = true;
}

void SnapIndex::Near(double x, double y, double r, std::vector<uint32_t>& out) const {
    out = loose_;
    if (levels_.empty()) return;
    auto meets = [&](float minX, float minY, float maxX, float maxY) {
        return minX <= x + r && maxX >= x - r && minY <= y + r && maxY >= y - r;
    };
    std::vector<std::pair<size_t, uint32_t>> open;  // (level, box)
    const size_t top = levels_.size() - 1;
    for (uint32_t k = 0; k < levels_[top].size(); ++k) open.emplace_back(top, k);
    while (!open.empty()) {
        const auto [level, k] = open.back();
        open.pop_back();
        const Box& b = levels_[level][k];
        if (!meets(b.minX, b.minY, b.maxX, b.maxY)) continue;
        for (uint32_t c = b.first; c < b.first + b.count; ++c) {
            if (level > 0) {
                open.emplace_back(level - 1, c);
                continue;
            }
            const UnderlayLine& l = distinct_[leaves_[c]].ends;
            if (meets(std::min(l.X1, l.X2), std::min(l.Y1, l.Y2), std::max(l.X1, l.X2),
                      std::max(l.Y1, l.Y2)))
                out.push_back(leaves_[c]);
        }
    }
}

// The index of the current lines, built at the first snap after they changed.
SnapIndex& snapIndex() {
    static SnapIndex index;
    return index;
}

void ResetUnderlayLines() {
    Underlay& u = underlay();
    snapIndex().Forget();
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
    // The snaps' lookup is made with the drawing, so that the first click answers as fast as
    // the others; short of memory, the first snap makes it.
    try {
        snapIndex().Build(underlay().Lines);
    } catch (const std::bad_alloc&) {
        snapIndex().Forget();
    }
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
    snapIndex().Stale();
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
// the tolerance lies on a line that passes within it, so only such lines are looked at (found
// through the index), their crossings taken nearest line first until no nearer point can
// follow. Of equal distances the point the list holds first is taken, as a walk over the whole
// list would.
std::optional<SnapPoint> FindSnapPoint(float px, float py, float tolerance2) {
    const Underlay& u = underlay();
    // The pointer in underlay coordinates. A distance is taken only when it is below the
    // tolerance: none is when the tolerance is no positive number or the pointer no finite one.
    const double qx = px + u.OriginX, qy = py + u.OriginY;
    if (!(tolerance2 > 0) || !std::isfinite(qx) || !std::isfinite(qy)) return std::nullopt;
    SnapIndex& index = snapIndex();
    if (!index.Fits(u.Lines)) index.Build(u.Lines);
    const auto& lines = index.Lines();

    auto distance2 = [&](const SnapPoint& p) {
        return PointDistance2(px, py, static_cast<float>(p.X - u.OriginX),
                              static_cast<float>(p.Y - u.OriginY));
    };
    // What the single-precision roundings of a point and of its distance may take off a
    // distance computed here in double precision.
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

    // Every line whose lower bound is within the tolerance has its box within this reach of
    // the pointer: the reach holds the tolerance with a margin, and the slack of any line.
    const double slack = 1e-5 * (scale + 4 * index.Magnitude());
    const double reach = 1.01 * std::sqrt(static_cast<double>(tolerance2)) + slack +
                         2e-6 * (scale + index.Magnitude());
    std::vector<uint32_t> found;
    index.Near(qx, qy, reach, found);
    // In the order of the lines' first copies.
    std::sort(found.begin(), found.end(), [&](uint32_t a, uint32_t b) {
        return *index.CopiesBegin(lines[a]) < *index.CopiesBegin(lines[b]);
    });

    struct NearLine {
        uint32_t line;
        double bound;
    };
    std::vector<NearLine> near;
    for (const uint32_t k : found) {
        const double bound = lowerBound(lines[k].ends);
        if (!beyond(bound, tolerance2)) near.push_back({k, bound});
    }

    std::optional<SnapPoint> best;
    float bestDistance = tolerance2;
    // The ends come first in the list, line by line; a copy's ends come after the first's.
    for (const NearLine& n : near) {
        const UnderlayLine& l = lines[n.line].ends;
        for (const SnapPoint p : {SnapPoint{l.X1, l.Y1}, SnapPoint{l.X2, l.Y2}}) {
            const float d = distance2(p);
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
    }

    // Then the crossings, pair (i, j) with i < j in the order of i, then j. A pair of distinct
    // lines stands in the list for every pair of their copies: one copy of each before the other
    // gives the crossing computed with that line first, and the earliest such pair is its place.
    std::optional<std::pair<uint32_t, uint32_t>> bestPair;
    auto take = [&](const SnapIndex::Line& a, const SnapIndex::Line& b) {
        const uint32_t i = *index.CopiesBegin(a);
        if (!(i < *(index.CopiesEnd(b) - 1))) return;
        const uint32_t j = *std::upper_bound(index.CopiesBegin(b), index.CopiesEnd(b), i);
        const auto p = SegmentIntersection(a.ends.X1, a.ends.Y1, a.ends.X2, a.ends.Y2, b.ends.X1,
                                           b.ends.Y1, b.ends.X2, b.ends.Y2);
        if (!p) return;
        const float d = distance2(*p);
        const bool earlier = bestPair && d == bestDistance && std::pair{i, j} < *bestPair;
        if (d < bestDistance || earlier) {
            bestDistance = d;
            best = p;
            bestPair = std::pair{i, j};
        }
    };
    // Two lines of one direction (the same differences of their ends in double precision, or
    // both negated) never cross: the determinant of the crossing is then exactly zero, as it is
    // for a line of no length; a line with a coordinate that is no finite number gives no
    // crossing at a finite distance. Such pairs are not compared, so that many copies of a line
    // or many parallel lines within reach cost no more than one.
    struct Crosser {
        uint32_t line;
        double bound;
        double dx, dy;
        uint32_t direction;
    };
    std::vector<Crosser> crossers;
    for (const NearLine& n : near) {
        const UnderlayLine& l = lines[n.line].ends;
        if (!FiniteLine(l)) continue;
        double dx = double(l.X2) - double(l.X1), dy = double(l.Y2) - double(l.Y1);
        if (dx == 0 && dy == 0) continue;
        if (dx < 0 || (dx == 0 && dy < 0)) dx = -dx, dy = -dy;
        crossers.push_back({n.line, n.bound, dx, dy, 0});
    }
    {
        std::vector<Crosser*> byDirection;
        for (Crosser& c : crossers) byDirection.push_back(&c);
        std::sort(byDirection.begin(), byDirection.end(), [](const Crosser* a, const Crosser* b) {
            return a->dx != b->dx ? a->dx < b->dx : a->dy < b->dy;
        });
        for (size_t k = 1; k < byDirection.size(); ++k) {
            const Crosser& a = *byDirection[k - 1];
            Crosser& b = *byDirection[k];
            b.direction = a.direction + (a.dx != b.dx || a.dy != b.dy ? 1 : 0);
        }
    }
    std::stable_sort(crossers.begin(), crossers.end(),
                     [](const Crosser& a, const Crosser& b) { return a.bound < b.bound; });
    // The lines taken so far, by direction.
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> taken;
    for (const Crosser& c : crossers) {
        if (beyond(c.bound, bestDistance)) break;
        const SnapIndex::Line& b = lines[c.line];
        auto own = taken.end();
        for (auto group = taken.begin(); group != taken.end(); ++group) {
            if (group->first == c.direction) {
                own = group;
                continue;
            }
            for (const uint32_t k : group->second) {
                take(lines[k], b);
                take(b, lines[k]);
            }
        }
        if (own == taken.end()) own = taken.insert(own, {c.direction, {}});
        own->second.push_back(c.line);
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
