#pragma once
// The result tables of the floor-diaphragm check: the loads on every diaphragm line and span,
// their totals and the shear on both sides of every grid line (filled by the wall-line forces),
// the unit shear capacities of every band with its weakest section, spans, corrected moments,
// depths and the tensile forces at the ends of the perimeter members, the regions of equal unit
// shear strength and the moment diagrams. Storeys 1..TopStoreyForForces.
#include <cstdint>
#include <vector>

#include "calc/floors/diaphragm_moment_accumulator.h"
#include "core/checked_table.h"

namespace calc {

// Distinct unit shear strengths listed along the weakest section of a band: slots 0..30.
constexpr int kDiaphragmUnitShearSlots = 31;

// A rectangle of one unit shear strength on a storey's floor plane (grid indices).
struct DiaphragmRegion {
    int16_t X1 = 0;
    int16_t Y1 = 0;
    int16_t X2 = 0;
    int16_t Y2 = 0;
    float ShearStrength = 0;  // N/m
};

struct DiaphragmTables {
    // (storey, family, line 0..MaxGrid, part 0 at the line / 1 the span to the next diaphragm
    // line, case 0 wind / 1 earthquake, sense), N.
    core::Table<float, 6> DiaphragmLineLoads;
    // (storey, family, case, sense): both parts over the diaphragm lines, N.
    core::Table<float, 4> DiaphragmLoadTotals;
    // (storey, family, line 0..MaxGrid, case, sense, end 0 low side / 1 high side), N.
    core::Table<double, 6> DiaphragmEndShears;
    // (storey, load direction, line 0..MaxGrid): tensile force TN1 at the ends of the perimeter
    // member spanning from line k to k + 1, N.
    core::Table<float, 3> JointForces;

    // The bands of a storey between consecutive frame lines, by load direction d and the band's
    // first line (a grid line of direction 1 - d); values held at a band are copied to the grid
    // lines inside it where said.
    // Qa of the band, N (copied inside).
    core::Table<float, 3> DiaphragmCapacity;
    // (storey, d, line, slot 0..30): the distinct unit shear strengths along the band's weakest
    // section (N/m; the list ends at the first slot not above 0), the length of the section
    // having each (m) and length x strength (N).
    core::Table<float, 4> DiaphragmUnitShears;
    core::Table<float, 4> DiaphragmSegmentLengths;
    core::Table<float, 4> DiaphragmSegmentCapacities;
    // Span to the next frame line, m (at the band's first line only).
    core::Table<float, 3> DiaphragmSpans;
    // Largest unit shear strength of any cell of the band, N/m (copied inside).
    core::Table<float, 3> DiaphragmMaxUnitShears;
    // (storey, d, line, case, sense): corrected moment Mf of the span, N m (copied inside).
    core::Table<float, 5> DiaphragmMf;
    // The largest of the four Mf, N m (copied inside).
    core::Table<float, 3> DiaphragmMfMax;
    // Depth L of the span, m (at the span's first line only).
    core::Table<float, 3> DiaphragmDepths;

    // Per storey 0..TopStoreyForForces: regions numbered from 1 (entry 0 unused), and their count.
    std::vector<std::vector<DiaphragmRegion>> DiaphragmRegions;
    std::vector<int16_t> DiaphragmRegionCount;
    // Frame lines of the storey being checked: [0] X grid lines, [1] Y grid lines, ascending.
    std::vector<int16_t> FrameLinesX;
    std::vector<int16_t> FrameLinesY;
    // (storey 0..TopStoreyForForces, load direction, case, sense): the moment diagrams.
    core::Table<yukaQ2M, 4> DiaphragmMoments;
};

DiaphragmTables& diaphragmTables();
// Unsized tables, as at program start.
void ResetDiaphragmTables();
// Every result table re-created for storeys 1..TopStoreyForForces, all zero; the regions
// emptied. The moment diagrams are created by the moment step.
void SizeDiaphragmTables();

}  // namespace calc
