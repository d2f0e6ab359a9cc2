#include "calc/polyloads/eave_load_areas.h"

#include <algorithm>

#include "calc/driver/driver_state.h"
#include "calc/loads/floor_division_areas.h"
#include "calc/members/beam_block.h"
#include "calc/polyloads/dividing_regions.h"
#include "calc/polyloads/load_areas.h"
#include "calc/polyloads/partition_division.h"
#include "calc/polyloads/support_dividing_line.h"
#include "calc/polyloads/support_matrix.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "geometry/arithmetic.h"
#include "geometry/boolean.h"
#include "geometry/point_tests.h"
#include "geometry/region.h"

namespace calc {

namespace {

using geometry::Point;
using geometry::Region;
using geometry::Ring;
using geometry::Segment;

// How far the test point lies beside a span, and the margin of the working box beyond the
// eaves: 0.01 m.
constexpr int32_t kEaveMargin = 10000;
// Internal error of a corner whose two spans share no grid node.
constexpr int16_t kEaveCornerNodeError = 9998;
// Overlapping corner squares are divided pair by pair; each division removes an overlap, so
// the count of divisions stays far below this bound unless rounding keeps making new ones.
constexpr int kEaveCornerDivisionLimit = 10000;

Point EaveGridPoint(int32_t x, int32_t y) {
    const auto& p = core::plan().GridPointsScaled(x, y);
    return {p.x, p.y};
}

// Whether the test point (already in the outline's tenfold units) lies outside the outline; a
// point on its edge is not outside.
bool EaveTestPointOutside(const Region& outline, int64_t x, int64_t y) {
    return geometry::PointIn({geometry::CheckedLong(x), geometry::CheckedLong(y)}, outline) == -1;
}

int64_t EaveHalfSum(int32_t a, int32_t b) {
    return (int64_t(a) + b) / 2;
}

Segment EaveReversed(const Segment& s) {
    return {s.end, s.start};
}

bool IsEaveStrip(const EavePiece& p) {
    return p.Direction != eave_piece::kCornerSquare;
}

bool EaveOverlap(const Ring& a, const Ring& b) {
    return !geometry::Boolean(a, b, geometry::kBooleanIntersection).empty();
}

// Removes piece i: the last piece takes its place.
void RemoveEavePiece(std::vector<EavePiece>& pieces, std::size_t i) {
    if (i + 1 < pieces.size()) pieces[i] = pieces.back();
    pieces.pop_back();
}

struct EaveBox {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The whole building enlarged by the overhangs and the margin on every side.
EaveBox EaveWorkingBox(int32_t overhangX, int32_t overhangY) {
    const auto& plan = core::plan();
    return {-overhangX - kEaveMargin, -overhangY - kEaveMargin,
            plan.GridPositionsScaled(0, plan.UsedGridExtent[0]) + overhangX + kEaveMargin,
            plan.GridPositionsScaled(1, plan.UsedGridExtent[1]) + overhangY + kEaveMargin};
}

// The grid node two spans share, tried in a fixed order on span j's ends; false when the
// spans meet in their coordinates but name no common node.
bool EaveCornerNode(const EaveSpan& j, const EaveSpan& m, Point& node) {
    if (j.Grid.start == m.Grid.end || j.Grid.start == m.Grid.start) {
        node = j.Grid.start;
        return true;
    }
    if (j.Grid.end == m.Grid.start || j.Grid.end == m.Grid.end) {
        node = j.Grid.end;
        return true;
    }
    return false;
}

// Squares at the convex corners: an incoming span followed by the next side counter-clockwise.
void AddEaveCornerSquares(int16_t level, const std::vector<EaveSpan>& spans, int32_t ox, int32_t oy,
                          std::vector<EavePiece>& pieces) {
    for (std::size_t j = 0; j < spans.size(); ++j) {
        for (std::size_t m = j + 1; m < spans.size(); ++m) {
            if (spans[j].Side == spans[m].Side) continue;
            const EaveSpan* in = nullptr;
            const EaveSpan* out = nullptr;
            if (spans[j].Points.start == spans[m].Points.end) {
                in = &spans[m];
                out = &spans[j];
            } else if (spans[j].Points.end == spans[m].Points.start) {
                in = &spans[j];
                out = &spans[m];
            } else {
                continue;
            }
            if (out->Side != in->Side % 4 + 1) continue;
            Point node;
            if (!EaveCornerNode(spans[j], spans[m], node)) {
                LogBeamFatalError(kEaveCornerNodeError, level);
                continue;
            }
            const Point c = in->Points.end;
            const auto gx = static_cast<int16_t>(node.x), gy = static_cast<int16_t>(node.y);
            EavePiece p;
            p.Direction = eave_piece::kCornerSquare;
            p.Reference = {c, c};
            switch (in->Side) {
                case 1:
                    p.Polygon = geometry::Rectangle(c.x, c.y - oy, c.x + ox, c.y);
                    p.CellX = gx;
                    p.CellY = static_cast<int16_t>(gy - 1);
                    break;
                case 2:
                    p.Polygon = geometry::Rectangle(c.x, c.y, c.x + ox, c.y + oy);
                    p.CellX = gx;
                    p.CellY = gy;
                    break;
                case 3:
                    p.Polygon = geometry::Rectangle(c.x - ox, c.y, c.x, c.y + oy);
                    p.CellX = static_cast<int16_t>(gx - 1);
                    p.CellY = gy;
                    break;
                default:
                    p.Polygon = geometry::Rectangle(c.x - ox, c.y - oy, c.x, c.y);
                    p.CellX = static_cast<int16_t>(gx - 1);
                    p.CellY = static_cast<int16_t>(gy - 1);
                    break;
            }
            p.Carrier = SupportAt(level, 2 * node.x, 2 * node.y);
            pieces.push_back(p);
        }
    }
}

void AddEaveStrips(const std::vector<EaveSpan>& spans, int32_t ox, int32_t oy,
                   std::vector<EavePiece>& pieces) {
    for (const EaveSpan& s : spans) {
        const Point a = s.Points.start, b = s.Points.end;
        const Point ga = s.Grid.start, gb = s.Grid.end;
        EavePiece p;
        p.Carrier = s.Carrier;
        p.Reference = s.Points;
        std::vector<Point> ring;
        switch (s.Side) {
            case 2:
                ring = {a, {a.x + ox, a.y}, {b.x + ox, b.y}, b};
                p.Direction = eave_piece::kStripAlongY;
                p.CellX = static_cast<int16_t>(ga.x);
                p.CellY = static_cast<int16_t>(ga.y);
                break;
            case 4:
                ring = {{b.x - ox, b.y}, b, a, {a.x - ox, a.y}};
                p.Direction = eave_piece::kStripAlongY;
                p.CellX = static_cast<int16_t>(gb.x - 1);
                p.CellY = static_cast<int16_t>(gb.y);
                break;
            case 1:
                ring = {{a.x, a.y - oy}, {b.x, b.y - oy}, b, a};
                p.Direction = eave_piece::kStripAlongX;
                p.CellX = static_cast<int16_t>(ga.x);
                p.CellY = static_cast<int16_t>(ga.y - 1);
                break;
            default:
                ring = {b, a, {a.x, a.y + oy}, {b.x, b.y + oy}};
                p.Direction = eave_piece::kStripAlongX;
                p.CellX = static_cast<int16_t>(gb.x);
                p.CellY = static_cast<int16_t>(gb.y);
                break;
        }
        p.Polygon = geometry::MakeRing(std::move(ring));
        pieces.push_back(std::move(p));
    }
}

// The share of strip v where strips meet: the strip united with every piece that touches
// what has been gathered, kept to the strip's band and divided from the strips on the strip's
// inner side (right of its span) along the lines between their spans. Empty when no strip
// lies on that side.
Region EaveStripShare(const std::vector<EavePiece>& pieces, std::size_t v, const EaveBox& box,
                      const Ring& boxPolygon) {
    const EavePiece& strip = pieces[v];
    Region region = SetHolding(strip.Polygon);
    std::vector<Segment> cuts{EaveReversed(strip.Reference)};
    for (std::size_t o = 0; o < pieces.size(); ++o) {
        if (o == v) continue;
        const EavePiece& other = pieces[o];
        if (!geometry::Boolean(region, other.Polygon, geometry::kBooleanIntersection).empty())
            region = geometry::Boolean(region, other.Polygon, geometry::kBooleanUnion);
        const Point mid{
            static_cast<int32_t>(EaveHalfSum(other.Reference.start.x, other.Reference.end.x)),
            static_cast<int32_t>(EaveHalfSum(other.Reference.start.y, other.Reference.end.y))};
        if (IsEaveStrip(other) && TurnSign(strip.Reference.start, strip.Reference.end, mid) == -1)
            cuts.push_back(EaveReversed(other.Reference));
    }
    if (cuts.size() == 1) return {};
    for (Segment& s : cuts)
        if (geometry::SamePoint(s.start, s.end) == 0)
            s = geometry::ExtendSegmentBeyondBox(s, box.x0, box.y0, box.x1, box.y1);
    const Segment& r = strip.Reference;
    const Ring band = strip.Direction == eave_piece::kStripAlongY
                          ? geometry::Rectangle(box.x0, std::min(r.start.y, r.end.y), box.x1,
                                                std::max(r.start.y, r.end.y))
                          : geometry::Rectangle(std::min(r.start.x, r.end.x), box.y0,
                                                std::max(r.start.x, r.end.x), box.y1);
    const Region clipped = geometry::Boolean(region, band, geometry::kBooleanIntersection);
    return SingleSegmentRegion(clipped, boxPolygon, cuts, {});
}

// Every strip that meets strips on its inner side takes its share: the share's first polygon
// replaces the strip, further ones follow as new pieces.
void SettleEaveStrips(std::vector<EavePiece>& pieces, int32_t ox, int32_t oy) {
    if (pieces.size() < 2) return;
    const EaveBox box = EaveWorkingBox(ox, oy);
    const Ring boxPolygon = geometry::Rectangle(box.x0, box.y0, box.x1, box.y1);
    std::vector<Region> shares(pieces.size());
    for (std::size_t v = 0; v < pieces.size(); ++v)
        if (IsEaveStrip(pieces[v])) shares[v] = EaveStripShare(pieces, v, box, boxPolygon);
    for (std::size_t v = 0; v < shares.size(); ++v) {
        std::vector<Ring>& members = shares[v].rings;
        if (members.empty()) continue;
        pieces[v].Polygon = std::move(members.front());
        for (std::size_t k = 1; k < members.size(); ++k) {
            EavePiece more = pieces[v];
            more.Polygon = std::move(members[k]);
            pieces.push_back(std::move(more));
        }
    }
}

// Each corner square loses what the strips cover; a square a strip covers whole is removed.
void CutEaveCornersByStrips(std::vector<EavePiece>& pieces) {
    if (pieces.size() < 2) return;
    std::vector<bool> done(pieces.size(), false);
    std::size_t i = 0;
    while (i < pieces.size()) {
        if (IsEaveStrip(pieces[i]) || done[i]) {
            ++i;
            continue;
        }
        done[i] = true;
        std::vector<Ring> rest{pieces[i].Polygon};
        bool cut = false;
        for (const EavePiece& strip : pieces) {
            if (!IsEaveStrip(strip)) continue;
            std::vector<Ring> next;
            for (Ring& part : rest) {
                if (!EaveOverlap(part, strip.Polygon)) {
                    next.push_back(std::move(part));
                    continue;
                }
                cut = true;
                Region left = geometry::Boolean(part, strip.Polygon, geometry::kBooleanDifference);
                for (Ring& m : left.rings) next.push_back(std::move(m));
            }
            rest = std::move(next);
        }
        if (!cut) {
            ++i;
            continue;
        }
        for (Ring& part : rest) {
            EavePiece p = pieces[i];
            p.Polygon = std::move(part);
            pieces.push_back(std::move(p));
            done.push_back(true);
        }
        done[i] = done.back();
        RemoveEavePiece(pieces, i);
        done.pop_back();
    }
}

// Divides the union of two overlapping corner squares u < y along the line between their
// corners; the parts replace both. False when the corners have no line between them.
bool DivideEaveCorners(std::vector<EavePiece>& pieces, std::size_t u, std::size_t y) {
    Segment line;
    Point uRef, yRef;
    if (!SupportDividingLine(pieces[u].Reference, pieces[y].Reference, line, uRef, yRef))
        return false;
    const int16_t side = TurnSign(line.start, line.end, uRef);
    if (side == 0) return false;
    const Region united =
        geometry::Boolean(pieces[u].Polygon, pieces[y].Polygon, geometry::kBooleanUnion);
    const EavePiece uAttributes = pieces[u], yAttributes = pieces[y];
    for (const Ring& m : united.rings) {
        Segment cutLine = line;
        LineSplit split = SplitPolygonByLine(m, cutLine, side);
        for (Ring& part : split.first.rings) {
            EavePiece p = uAttributes;
            p.Polygon = std::move(part);
            pieces.push_back(std::move(p));
        }
        for (Ring& part : split.second.rings) {
            EavePiece p = yAttributes;
            p.Polygon = std::move(part);
            pieces.push_back(std::move(p));
        }
    }
    // u's place first, then y's; y may be the piece that moved into u's place.
    const std::size_t lastBefore = pieces.size() - 1;
    RemoveEavePiece(pieces, u);
    RemoveEavePiece(pieces, y == lastBefore ? u : y);
    return true;
}

void DivideOverlappingEaveCorners(std::vector<EavePiece>& pieces) {
    for (int divisions = 0; divisions < kEaveCornerDivisionLimit;) {
        bool changed = false;
        for (std::size_t u = 0; u < pieces.size() && !changed; ++u) {
            if (IsEaveStrip(pieces[u])) continue;
            for (std::size_t y = u + 1; y < pieces.size() && !changed; ++y) {
                if (IsEaveStrip(pieces[y]) || !EaveOverlap(pieces[u].Polygon, pieces[y].Polygon))
                    continue;
                changed = DivideEaveCorners(pieces, u, y);
            }
        }
        if (!changed) return;
        ++divisions;
    }
}

// The outline back in polygon units (its coordinates are whole multiples of the scale).
Region EaveOutlineInUnits(const Region& outline) {
    std::vector<Ring> rings;
    for (const Ring& m : outline.rings) {
        if (m.empty()) break;  // a region is read up to its first empty ring
        std::vector<Point> ring = m.points;
        for (Point& p : ring) p = {p.x / kEaveOutlineScale, p.y / kEaveOutlineScale};
        rings.push_back(geometry::MakeRing(std::move(ring)));
    }
    return geometry::MakeRegion(std::move(rings));
}

// Eaves lie outside the storey. Where the strips of a slot narrower than twice the overhang
// reach across it into the other side's plan area, that part is no eave and is cut away (the
// roof there is divided with its own partition); a piece left with nothing is removed.
void KeepEavesOutsideOutline(std::vector<EavePiece>& pieces, const Region& outline) {
    const Region plan = EaveOutlineInUnits(outline);
    if (plan.empty()) return;
    std::size_t i = 0;
    while (i < pieces.size()) {
        if (geometry::Boolean(plan, pieces[i].Polygon, geometry::kBooleanIntersection).empty()) {
            ++i;
            continue;
        }
        Region outside =
            geometry::Boolean(SetHolding(pieces[i].Polygon), plan, geometry::kBooleanDifference);
        std::vector<Ring>& parts = outside.rings;
        if (parts.empty()) {
            RemoveEavePiece(pieces, i);
            continue;
        }
        pieces[i].Polygon = std::move(parts.front());
        for (std::size_t k = 1; k < parts.size(); ++k) {
            EavePiece more = pieces[i];
            more.Polygon = std::move(parts[k]);
            pieces.push_back(std::move(more));
        }
        ++i;
    }
}

}  // namespace

std::vector<EaveSpan> EaveOutlineSpans(const Region& outline, const std::vector<Segment>& segments,
                                       const std::vector<int16_t>& carriers, int32_t count,
                                       int32_t overhangX, int32_t overhangY) {
    std::vector<EaveSpan> spans;
    for (int32_t s = 1; s <= count; ++s) {
        const int16_t carrier = carriers[static_cast<std::size_t>(s)];
        if (carrier < 0) continue;
        const Segment& g = segments[static_cast<std::size_t>(s)];
        const int32_t x1 = g.start.x, y1 = g.start.y, x2 = g.end.x, y2 = g.end.y;
        if (x1 == x2) {
            if (overhangX <= 0) continue;
            // Upward spans look to +X, downward ones to -X; the midpoint in the outline's units
            // is the sum times half the scale.
            const bool up = y1 < y2;
            for (int32_t y = up ? y1 : y2; y < (up ? y2 : y1); ++y) {
                const Point a = EaveGridPoint(x1, y), b = EaveGridPoint(x1, y + 1);
                if (a.y >= b.y) continue;
                const int64_t tx =
                    (EaveHalfSum(a.x, b.x) + (up ? kEaveMargin : -kEaveMargin)) * kEaveOutlineScale;
                if (!EaveTestPointOutside(outline, tx,
                                          (int64_t(a.y) + b.y) * (kEaveOutlineScale / 2)))
                    continue;
                if (up)
                    spans.push_back({{{x1, y}, {x1, y + 1}}, {a, b}, 2, carrier});
                else
                    spans.push_back({{{x1, y + 1}, {x1, y}}, {b, a}, 4, carrier});
            }
        } else if (y1 == y2) {
            if (overhangY <= 0) continue;
            // Spans towards +X look to -Y, those towards -X to +Y.
            const bool right = x1 < x2;
            for (int32_t x = right ? x1 : x2; x < (right ? x2 : x1); ++x) {
                const Point a = EaveGridPoint(x, y1), b = EaveGridPoint(x + 1, y1);
                if (a.x >= b.x) continue;
                const int64_t ty = (EaveHalfSum(a.y, b.y) + (right ? -kEaveMargin : kEaveMargin)) *
                                   kEaveOutlineScale;
                if (!EaveTestPointOutside(outline, (int64_t(a.x) + b.x) * (kEaveOutlineScale / 2),
                                          ty))
                    continue;
                if (right)
                    spans.push_back({{{x, y1}, {x + 1, y1}}, {a, b}, 1, carrier});
                else
                    spans.push_back({{{x + 1, y1}, {x, y1}}, {b, a}, 3, carrier});
            }
        }
    }
    return spans;
}

std::vector<EavePiece> CutEavePieces(int16_t level, const Region& outline,
                                     const std::vector<Segment>& segments,
                                     const std::vector<int16_t>& carriers, int32_t count) {
    const auto& overhangs = core::general().EaveOverhangs;
    const int32_t ox = geometry::ToMicroUnits(overhangs[0]);
    const int32_t oy = geometry::ToMicroUnits(overhangs[1]);
    const std::vector<EaveSpan> spans =
        EaveOutlineSpans(outline, segments, carriers, count, ox, oy);
    std::vector<EavePiece> pieces;
    AddEaveCornerSquares(level, spans, ox, oy, pieces);
    AddEaveStrips(spans, ox, oy, pieces);
    SettleEaveStrips(pieces, ox, oy);
    CutEaveCornersByStrips(pieces);
    DivideOverlappingEaveCorners(pieces);
    KeepEavesOutsideOutline(pieces, outline);
    return pieces;
}

void BuildEaveLoadAreas(int16_t level, int16_t storey, const Region& outline,
                        const std::vector<Segment>& segments, const std::vector<int16_t>& carriers,
                        int32_t count) {
    std::vector<EavePiece> pieces = CutEavePieces(level, outline, segments, carriers, count);
    for (const EavePiece& p : pieces)
        AddTorsionSource(level, p.CellX, p.CellY, geometry::Area(p.Polygon));
    const bool noCeiling = level > 4 && driver().LevelHasFlaggedPanels[storey] != 0;
    const int16_t kind = noCeiling ? core::floor_kind::kRoof : core::floor_kind::kRoofCeiling;
    for (EavePiece& p : pieces)
        AddLoadArea(level, p.Carrier, std::move(p.Polygon), kSideFromGeometry, kind, p.Direction);
}

}  // namespace calc
