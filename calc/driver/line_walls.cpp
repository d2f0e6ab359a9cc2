/*
 * Gathers the bearing walls per storey, direction and grid line and turns them into wall lengths
 * and strengths. GatherLineWalls empties the records, feeds every axis-parallel wall through
 * AddPointLoad, has SortLineWallLists order the lists, then sums them per line and per storey. The
 * record table in the loads state links these steps, so they must run in this order.
 */
#include "calc/driver/line_walls.h"

#include <cmath>
#include <utility>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"

namespace calc {

// Keeps one entry per distinct multiplier, with the lengths of its walls added up. Multipliers and
// Lengths are paired by index, and Counts must match their size because the sort and the sums loop
// by it. A list number out of range throws.
void AddPointLoad(int16_t storey, int16_t direction, int16_t line, int16_t list, float multiplier,
                  float length) {
    // A multiplier of practically zero adds nothing to the sums, so it gets no entry.
    if (std::fabs(multiplier) < 0.0001f) return;
    PointLoadRecord& r = loads().PointLoadTable(storey, direction, line);
    auto& multipliers = r.Multipliers.at(static_cast<std::size_t>(list));
    auto& lengths = r.Lengths.at(static_cast<std::size_t>(list));
    for (std::size_t e = 0; e < multipliers.size(); ++e) {
        if (std::fabs(multipliers[e] - multiplier) < 0.0001f) {
            lengths[e] += length;
            return;
        }
    }
    // The lists grow as far as a line needs; ordinary input stays far below a hundred entries.
    multipliers.push_back(multiplier);
    lengths.push_back(length);
    r.HasWalls = -1;
    r.Counts[static_cast<std::size_t>(list)] = static_cast<int16_t>(multipliers.size());
}

// Puts each list in ascending order of multiplier.
void SortLineWallLists() {
    const auto& plan = core::plan();
    auto& l = loads();
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            for (int n = 1; n <= plan.UsedGridExtent[1 - d]; ++n) {
                PointLoadRecord& r = l.PointLoadTable(s, d, n);
                if (!r.HasWalls) continue;
                for (int k = 0; k < 3; ++k) {
                    auto& mult = r.Multipliers[k];
                    auto& len = r.Lengths[k];
                    const int count = r.Counts[k];
                    for (int m = 0; m <= count - 2; ++m) {
                        for (int b = m + 1; b <= count - 1; ++b) {
                            // The small margin keeps rounding differences from causing swaps; the
                            // length moves along, or it would be multiplied by another wall's
                            // value.
                            if (mult[b] + 0.00001f < mult[m]) {
                                std::swap(mult[b], mult[m]);
                                std::swap(len[b], len[m]);
                            }
                        }
                    }
                }
            }
        }
    }
}

void GatherLineWalls() {
    const auto& plan = core::plan();
    auto& l = loads();
    DimensionLineTables();
    // AddPointLoad only adds, so records left from an earlier run would count walls twice.
    l.PointLoadTable.Fill(PointLoadRecord{});

    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        const auto storey = static_cast<int16_t>(s);
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            const core::BearingWallRecord& w = plan.BearingWallTable[s][i];
            int16_t direction, line;
            float length;
            // Direction 1 is a wall along Y, filed under its X line; direction 0 runs along X
            // under its Y line. Walls oblique to the grid are skipped.
            if (w.X1 == w.X2) {
                direction = 1;
                line = w.X1;
                length = core::GridPointDY(w.X1, w.Y2, w.Y1);
            } else if (w.Y1 == w.Y2) {
                direction = 0;
                line = w.Y1;
                length = core::GridPointDX(w.Y1, w.X2, w.X1);
            } else {
                continue;
            }
            const float multipliers[3] = {w.DirectionalMultiplier[0], w.DirectionalMultiplier[1],
                                          w.WallMultiplier};
            for (int16_t k = 0; k < 3; ++k)
                AddPointLoad(storey, direction, line, k, multipliers[k], length);
            // Set even when all three multipliers are zero, so the line still counts as having
            // walls.
            l.PointLoadTable(s, direction, line).HasWalls = -1;
        }
    }
    SortLineWallLists();

    const bool allowableRoute = core::general().Routes.AllowableStressRoute != 0;
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        for (int d = 0; d <= 1; ++d) {
            // Lines of direction 0 are numbered along Y and those of direction 1 along X, hence
            // the swapped index.
            const int extent = plan.UsedGridExtent[1 - d];
            for (int k = 0; k < 3; ++k) {
                l.StoreyWallLengths(s, d, k) = 0;
                l.StoreyWallStrengths(s, d, k) = 0;
                // Clears beyond the used extent as well, so no older length remains on lines now
                // unused.
                for (int n = 1; n <= plan.MaxGrid - 1; ++n) l.LineWallLengths(s, d, n, k) = 0;
                for (int n = 1; n <= extent; ++n) {
                    const PointLoadRecord& r = l.PointLoadTable(s, d, n);
                    // Each length is weighted by its multiplier: 1.8 at 2.0 and 0.9 at 1.5 give
                    // 3.6 + 1.35 = 4.95.
                    for (int e = 0; e < r.Counts[k]; ++e)
                        l.LineWallLengths(s, d, n, k) += r.Multipliers[k][e] * r.Lengths[k][e];
                    l.StoreyWallLengths(s, d, k) += l.LineWallLengths(s, d, n, k);
                    l.LineWallStrengths(s, d, n, k) =
                        l.LineWallLengths(s, d, n, k) * kWallStrengthPerMetre;
                    l.StoreyWallStrengths(s, d, k) += l.LineWallStrengths(s, d, n, k);
                }
                // On the allowable-stress route the driver's strength tables are left untouched
                // here; otherwise the wall strengths are copied into them.
                if (allowableRoute) continue;
                for (int n = 1; n <= extent; ++n)
                    driver().LineAllowableStrengths(s, d, n, k) = l.LineWallStrengths(s, d, n, k);
                driver().StoreyAllowableStrengths(s, d, k) = l.StoreyWallStrengths(s, d, k);
            }
        }
    }
}

}  // namespace calc
