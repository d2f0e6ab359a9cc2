/*
 * Works out the wind force that falls on each wall line and adds it to the wind case of
 * GridLineTotals. ComputeWindAreas comes first and fills WindAreas with wall and roof areas per
 * grid span. ComputeLineWindPressures then halves the wall areas by height, scales them to the
 * entered side areas, gathers them onto wall lines and multiplies by velocity pressure and
 * coefficient. Roof areas are kept one storey above the storey that carries them, so loops over
 * them run to TopStorey + 1.
 */
#include "calc/horizontal/line_wind.h"

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/seismic_forces.h"
#include "calc/horizontal/roof_profile.h"
#include "calc/horizontal/torsion.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"

namespace calc {

namespace {

constexpr int kWindGroup = 2;
// Load case index in GridLineTotals; the seismic weights go to case 1.
constexpr int kWind = 0;
constexpr int kWalls = 0;
constexpr int kRoof = 1;
// Penthouse side-area elements of direction 0; + 4 per direction.
constexpr int kPenthouseUpper = 0;
constexpr int kPenthouseLower = 2;
constexpr int kPenthouseRoof = 3;
// Penthouse wind coefficients: part + 2 x direction.
constexpr int kPenthouseWallsC = 0;
constexpr int kPenthouseRoofC = 1;

int16_t Extent(int d) {
    return core::plan().UsedGridExtent[static_cast<std::size_t>(d)];
}

// Callers pass 1 - d, as the side areas are indexed by the direction opposite to the grid family
// being filled.
float StoreySideArea(int storey, int part, int direction) {
    return core::general().SideAreas.at(
        static_cast<std::size_t>(SideAreaElement(0, storey, part, direction)));
}

float PenthouseSideArea(int element, int direction) {
    return core::general().PenthouseSideAreas.at(static_cast<std::size_t>(element + 4 * direction));
}

struct WallLineRange {
    int16_t First = 0;
    int16_t Last = 0;
};

WallLineRange GroupTwoRange(int s, int d) {
    const auto& h = horizontal();
    const auto e = static_cast<std::size_t>(WallLineBoundIndex(kWindGroup, s, d));
    return {h.FirstWallLine[e], h.LastWallLine[e]};
}

bool WindWallLine(int s, int d, int j) {
    return horizontal().AnyStoreyWallLineFlags(kWindGroup, s, d, j) != 0;
}

// Cuts the roof profile into strips between neighbouring points, books each strip by its centre,
// then scales the result so that the areas agree with the entered roof side area.
void AddMainRoofAreas() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const int s = plan.StoreyCount;
    for (int d = 0; d <= 1; ++d) {
        const auto du = static_cast<std::size_t>(d);
        const WallLineRange r = GroupTwoRange(s, d);
        const auto& pos = h.RoofProfilePositions[du];
        const auto& hgt = h.RoofProfileHeights[du];
        double total = 0;
        for (int i = 0; i + 1 < h.RoofProfileCount[du]; ++i) {
            const auto iu = static_cast<std::size_t>(i);
            // Positions and heights are divided by 1000. Points at 2000 and 4000 with heights 1000
            // and 2000 give width 2, centre 3 and trapezoid area 2 * 3000 / 2 / 1000 = 3.
            const float w = static_cast<float>(pos.at(iu + 1) - pos.at(iu)) / 1000;
            const float c = static_cast<float>(pos.at(iu)) / 1000 + w / 2;
            const float a = w * static_cast<float>(hgt.at(iu) + hgt.at(iu + 1)) / 2 / 1000;
            total += a;
            int line = -1;
            // A strip outside the wall lines is booked just before the first or on the last one,
            // which GatherOntoWallLines later treats as side 0. If the first line is 0, the index
            // becomes -1 and the strip is dropped by the check below.
            if (core::GridPosition(static_cast<int16_t>(d), r.First) > c) {
                line = r.First - 1;
            } else if (core::GridPosition(static_cast<int16_t>(d), r.Last) < c) {
                line = r.Last;
            } else {
                // Searching downwards finds the nearest wall line below the strip's centre, so the
                // strip belongs to the bay that starts there.
                for (int j = Extent(d); j >= 0; --j) {
                    if (WindWallLine(s, d, j) &&
                        core::GridPosition(static_cast<int16_t>(d), static_cast<int16_t>(j)) < c) {
                        line = j;
                        break;
                    }
                }
            }
            if (line >= 0) h.WindAreas(s + 1, d, line, kRoof) += a;
        }
        // The total also counts strips that found no line. It is 0 when the profile has fewer than
        // two points, hence the guarded division.
        const float factor = core::SafeDivide(StoreySideArea(plan.StoreyCount + 1, 1, 1 - d),
                                              static_cast<float>(total));
        for (int j = r.First - 1; j <= r.Last; ++j)
            if (j >= 0) h.WindAreas(s + 1, d, j, kRoof) *= factor;
    }
}

// Shares the entered penthouse roof area among the marked spans by width: spans of 2 and 3 split
// an area of 10 into 4 and 6.
void AddPenthouseRoofAreas() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    WallSpanTable spans(plan.MaxGrid);
    MarkWallSpans(plan.TopStorey, spans);
    for (int16_t d = 0; d <= 1; ++d) {
        float width = 0;
        for (int16_t i = 1; i <= Extent(d); ++i)
            if (spans.At(d, i)) width += core::GridDistance(d, i, static_cast<int16_t>(i + 1));
        for (int16_t v = 1; v <= Extent(d); ++v) {
            if (!spans.At(d, v)) continue;
            h.WindAreas(plan.TopStorey + 1, d, v, kRoof) = core::SafeDivide(
                core::GridSpacingValue(d, v) * PenthouseSideArea(kPenthouseRoof, 1 - d), width);
        }
    }
}

// Moves the area at (from, g) of every grid line onto the wall lines of storey `lines`.
template <class Read, class Add>
void GatherOntoWallLines(int lines, int d, Read read, Add add) {
    const WallLineRange r = GroupTwoRange(lines, d);
    int current = r.First;
    for (int g = 0; g <= Extent(d); ++g) {
        const float area = read(g);
        if (g < r.First) {
            add(r.First, 0, area);
        } else if (g >= r.Last) {
            add(r.Last, 0, area);
        } else if (WindWallLine(lines, d, g)) {
            current = g;
            add(g, 1, area);
        } else {
            add(current, 1, area);
        }
    }
}

void SplitAndScale() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const int low = plan.LowestStorey, top = plan.TopStorey;
    for (int s = low; s <= top + 1; ++s)
        for (int d = 0; d <= 1; ++d)
            for (int g = 0; g <= Extent(d); ++g) {
                // Part 0 is the upper half of the storey's walls and part 1 the lower half. The
                // roof area goes whole into part 1, so it acts on the storey below its index just
                // as a lower wall half does.
                h.WindPartAreas(s, d, g, 0, kWalls, 1) = h.WindAreas(s, d, g, 0) / 2;
                h.WindPartAreas(s, d, g, 1, kWalls, 1) = h.WindAreas(s, d, g, 0) / 2;
                h.WindPartAreas(s, d, g, 1, kRoof, 1) = h.WindAreas(s, d, g, 1);
            }
    for (int d = 0; d <= 1; ++d) {
        // Entered area that the wall parts must add up to. It is 0 above the top storey, and a
        // penthouse on the top storey has its own values.
        auto target = [&](int s, int part) {
            if (s > top) return 0.0f;
            if (plan.PenthouseOn != 0 && s == top)
                return PenthouseSideArea(part == 0 ? kPenthouseUpper : kPenthouseLower, 1 - d);
            return StoreySideArea(s, part, 1 - d);
        };
        for (int s = low; s <= top + 1; ++s) {
            for (int part = 0; part <= 1; ++part) {
                double sum = 0;
                for (int g = 0; g <= Extent(d); ++g)
                    sum += h.WindPartAreas(s, d, g, part, kWalls, 1);
                // The halves are scaled separately: if the spans sum to 12 and the entered area is
                // 15, each is multiplied by 1.25. Roof areas are left alone here.
                const float factor = core::SafeDivide(target(s, part), static_cast<float>(sum));
                for (int g = 0; g <= Extent(d); ++g)
                    h.WindPartAreas(s, d, g, part, kWalls, 1) *= factor;
            }
        }
    }
}

void GatherAreas() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    // The roof areas stored at s + 1 are gathered onto the wall lines of storey s, which carries
    // them.
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int d = 0; d <= 1; ++d)
            GatherOntoWallLines(
                s, d, [&](int g) { return h.WindPartAreas(s + 1, d, g, 1, kRoof, 1); },
                [&](int line, int side, float a) {
                    h.LineWindAreas(s + 1, d, line, 1, kRoof, side) += a;
                });
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int d = 0; d <= 1; ++d)
            for (int part = 0; part <= 1; ++part) {
                // Upper halves go to the storey's own wall lines, lower halves to those of the
                // storey below. The lower half of the lowest storey has no such lines and is
                // skipped.
                const int lines = part == 0 ? s : s - 1;
                if (lines < plan.LowestStorey) continue;
                GatherOntoWallLines(
                    lines, d, [&](int g) { return h.WindPartAreas(s, d, g, part, kWalls, 1); },
                    [&](int line, int side, float a) {
                        h.LineWindAreas(s, d, line, part, kWalls, side) += a;
                    });
            }
}

void SetCoefficients() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const auto& l = loads();
    const int top = plan.TopStorey, n = plan.StoreyCount;
    for (int d = 0; d <= 1; ++d) {
        const int dir = 1 - d;
        for (int e = 0; e <= 1; ++e) {
            for (int s = plan.LowestStorey; s <= n; ++s)
                h.LineWindCoefficients(s, d, e, kWalls) = l.WindForceCoefficients[s + 6 * dir];
            // Has to follow the loop over the storeys, so that the penthouse value replaces
            // whatever was set for the top storey.
            if (plan.PenthouseOn != 0)
                h.LineWindCoefficients(top, d, e, kWalls) =
                    l.PenthouseWindSumC[kPenthouseWallsC + 2 * dir];
            for (int s = plan.LowestStorey; s <= top + 1; ++s)
                h.LineWindCoefficients(s, d, e, kRoof) = l.WindForceCoefficients[n + 1 + 6 * dir];
        }
        // Overrides the common roof coefficient for the roof above the top storey only, and only
        // for part 1, where SplitAndScale puts roof areas.
        if (plan.PenthouseOn != 0)
            h.LineWindCoefficients(top + 1, d, 1, kRoof) =
                l.PenthouseWindSumC[kPenthouseRoofC + 2 * dir];
    }
}

void AddLineForces() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    const float q = loads().VelocityPressure;
    for (int d = 0; d <= 1; ++d)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 1; ++k)
                for (int line = 0; line <= Extent(d); ++line) {
                    // Starts at TopStorey + 1 because the sum below reads the forces one storey
                    // up, including the roof over the top storey.
                    for (int m = plan.TopStorey + 1; m >= plan.LowestStorey; --m)
                        for (int e = 0; e <= 1; ++e)
                            h.LineWindForces(m, d, line, e, j, k) =
                                Product3(h.LineWindAreas(m, d, line, e, j, k), q,
                                         h.LineWindCoefficients(m, d, e, j));
                    for (int m = plan.TopStorey; m >= plan.LowestStorey; --m) {
                        // Storey 2, for example, takes the upper wall half of storey 2 plus the
                        // lower wall half and roof stored at storey 3.
                        const float force = h.LineWindForces(m, d, line, 0, j, k) +
                                            h.LineWindForces(m + 1, d, line, 1, j, k);
                        // Adds to the totals, so a repeated run needs them cleared first. Here k
                        // is the side, on the line or in the bay.
                        h.GridLineTotals(m, d, line, k, kWind) += force;
                    }
                }
}

}  // namespace

// Wall areas are set per flagged span as spacing times storey height, whereas the main roof areas
// are added up, so WindAreas must start at zero for the roof.
void ComputeWindAreas() {
    auto& h = horizontal();
    const auto& plan = core::plan();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        for (int16_t d = 0; d <= 1; ++d)
            for (int16_t v = 1; v <= Extent(d); ++v)
                if (h.WallSpanFlags(s, d, v) != 0)
                    h.WindAreas(s, d, v, 0) =
                        core::GridSpacingValue(d, v) * driver().StoreyHeights[s];
    AddMainRoofAreas();
    if (plan.PenthouseOn != 0) AddPenthouseRoofAreas();
}

// The order is fixed: each step reads tables the earlier ones filled, and the forces need both the
// gathered areas and the coefficients.
void ComputeLineWindPressures() {
    SplitAndScale();
    GatherAreas();
    SetCoefficients();
    AddLineForces();
}

}  // namespace calc
