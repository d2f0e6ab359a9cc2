#pragma once
// Load tracing onto beams: the point loads that beams receive at grid nodes from the beams,
// columns, struts, line loads and walls resting on them, followed through chains of beams that
// carry one another until a column, a sill or the end of the chain takes them. The beam check
// reads the node loads at the interior nodes of the beam it checks.
//
// Each traced load is a triple: a snow part and two case values (case 0 vertical: dead load plus
// the live load for frames; case 1 vertical for deflection: dead load plus the seismic live
// load). Line loads and wall weights carry no snow part.
//
// The loads are recorded in calc::polyLoads().BeamEndNodeLoads and BeamEndNodeSnowLoads
// (calc/polyloads/polygon_loads.h), the node tables that the polygon takedown fills in its mode.
#include <array>
#include <cstdint>

namespace calc {

// The two case values of a traced load, N.
using TracedCases = std::array<float, 2>;

// Adds the triple at grid node (x, y) of the level to the beam-end node tables.
void AddBeamNodeLoad(int16_t level, int16_t x, int16_t y, float snow, const TracedCases& cases);

// Passes a point load standing at grid node (x, y) of the level on to the nodes that carry it:
// nothing when a column, a sill or a sill end is there; the target of a load-passing mark; the
// two ends of the beam run through the node by the lever rule. What arrives at each carrying
// node is recorded there and passed on from it; the load at (x, y) itself is not recorded.
// A chain that does not end (a ring of marks and beams in a faulty cell map) is cut after a
// bounded number of steps: the rest of the load is dropped with the error line of the internal
// error 479 in the message log (LogBeamFatalError).
void PassPointLoad(int16_t level, int16_t x, int16_t y, float snow, const TracedCases& cases);

// A load of `load` N/m along the grid line from node (x1, y1) to (x2, y2) of the level
// (x1 <= x2, y1 <= y2), grid segment by grid segment: the reactions of a segment lying on a beam
// go to the beam run's two supports and are passed on from there; a segment on a load-passing
// mark goes whole to the mark's target. A segment on neither, or whose beam run reaches past
// the grid, is dropped with the internal error 477 (line along Y) or 478 (along X). Oblique lines
// and lines on the level below the lowest storey without a base level in use are ignored.
void TraceLineLoad(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2, float load);

// The steps of TraceBeamLoads (declared with the calculation steps), in the order it runs them
// after clearing the node tables.
// The end reactions of beams that do not stand on columns at both ends.
void TraceBeamEndReactions();
// The node loads of columns and roof struts standing on beams.
void TraceStandingColumns();
// The line loads of the plan.
void TraceLineLoads();
// The weights of walls (and, by the wall-load mode, bearing walls) on the level below them.
void TraceWallWeights();

}  // namespace calc
