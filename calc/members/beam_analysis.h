#pragma once
// Analysis of the beam under check: its load items (beam_block.h) turned into the design
// moments, end shears and deflections of the design cases. Every item - a point load, a uniform
// load over the whole span or over part of it - is solved alone in closed form on a simple span
// or a cantilever (kind 272 fixed at SpanFrom, 288 fixed at SpanTo; any kind with bit 0x100 is a
// cantilever for the uniform-load formulas) and the results are superposed.
//
// Two modes:
//   combined (mode 0)  each item's components are combined into seven design-case loads first;
//                      each case is solved per item and the items' largest values are added up,
//                      an upper bound whatever the positions of the maxima;
//   station (other)    each component is solved per item and its moment spread over the
//                      stations (the grid lines inside the span); the twenty combinations are
//                      formed at every station and for the reactions and deflections, and each
//                      design case takes its combination largest in size. The items' largest
//                      deflections are summed apart by sense: each component keeps its
//                      downward sum (its deflection) and its upward sum, and each combination
//                      has a downward and an upward bound and keeps the one larger in size.
//
// Distances are grid distances along the beam in cm. An oblique beam is measured straight
// between its end nodes: its span is that distance, and its point loads act only at its end
// nodes (distance 0 or the span).
#include <cstdint>

namespace calc {

// A moment, a shear or a ratio of a load against the usual sense (upward) is negative: its size
// is what the beam carries. Every design value is therefore the largest in size, its sign kept;
// the design moments and shears of a beam under upward load alone are negative, not 0.
void AnalyseBeam(int16_t level, int16_t entry, int16_t mode);

// Zeroes the station arrays of the block (dimensioned from MaxGrid when needed) and the summed
// reactions and deflections of the components.
void ClearStationResults();

// Deflection limits of the seven deflection cases from the general items (absolute in cm, and n
// of L/n), by the member class (cantilever, floor beam, roof beam) and the heavy-snow switch.
void SetDeflectionLimits();

// Distance in cm along the beam in the block between grid indices q and p.
float BeamDistance(int16_t q, int16_t p);

// The load formulas on the beam in the block (its kind and span): P in N, w in N/cm, a the
// distance of a point load from SpanFrom and b = L - a, p1 and p2 the grid indices where a part
// load begins and ends, end 0 the start and 1 the end. Deflections are computed in double
// precision and a zero E or I gives 1e30.
float PointLoadMoment(float p, float a, float b);
float PointLoadReaction(int16_t end, float p, float a, float b);
float PointLoadDeflection(int16_t kind, float p, float a, float b, float e, float i);
float UniformLoadMoment(float w);
float UniformLoadReaction(int16_t end, float w);
float BeamDeflection(int16_t kind, float w, float length, float e, float i);
float PartialLoadMoment(float w, int16_t p1, int16_t p2);
float PartialLoadReaction(int16_t end, float w, int16_t p1, int16_t p2);
float PartialLoadDeflection(float w, float e, float i, int16_t p1, int16_t p2);

}  // namespace calc
