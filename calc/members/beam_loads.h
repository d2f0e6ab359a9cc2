#pragma once
// The loads on the beam under check (calc/members/beam_block.h): the step between loading a
// design record into the block and analysing it. It empties the load list, derives the allowable
// stresses of the design cases from the timber kind, fixes the beam's axis, gathers the floor and
// roof loads of both planes and fills the load list with every load that acts on the beam.
//
// Every load becomes one BeamLoadItem: the distributed ones (the beam's added uniform load, line
// loads lying on it, walls standing on it, the floor and roof load, the wall under it) carry
// components 0, 1 and 18 in N/cm; the point loads at its nodes (beams, columns and struts
// resting on it, forces of the horizontal loads, beam-chain forces, a cantilever's tip loads)
// are merged per node into one item in N.
#include <cstdint>

#include "calc/members/beam_block.h"

namespace calc {

// Prepares the loads of design beam `entry` of the level; the block must already hold that beam
// (ends, level, timber kind 1..12, kind, added loads, fixed deflection class). Writes the
// allowable stresses, the axis, the floor loads and the load list, and stores the floor-side
// flags in the design record.
void PrepareBeamLoads(int16_t level, int16_t entry);

// Empties the load list and zeroes the station arrays and the summed component results of the
// analysis (dimensioned from MaxGrid when needed).
void ClearBeamLoadList();

// Direction, LineIndex, SpanFrom and SpanTo from the end indices: a beam whose two ends share
// the X index runs along Y (also when it has no length); otherwise along X when the Y indices
// are equal, else it is oblique and measured by its X indices.
void SetBeamAxis();

// Appends an item; a point load (kind 32) at a node that already has a point item is added into
// that item instead. Distributed items are never merged.
void AddBeamLoadItem(int16_t kind, int16_t first, int16_t second, const ComponentValues& loads);

// Fills the load list of the beam in the block: the distributed loads, then the point loads at
// its nodes. `entry` is the beam's entry in the design table of its level.
void BuildBeamLoadList(int16_t entry);

// The two halves of BuildBeamLoadList (beam_loads_distributed.cpp, beam_loads_points.cpp).
void AddDistributedBeamLoads();
void AddPointBeamLoads(int16_t entry);

// While a WallLinesScope lives, the distributed loads of a beam read only the walls and
// bearing walls on the beam's grid line: the first beam lists the walls of every storey per
// line they lie on (in table order), and the list serves every beam after it. The wall tables
// must stay as they are meanwhile; whatever changes them calls ForgetWallLines. Without a scope
// every beam reads the whole tables. A calculation run holds one from its start to its end.
// Scopes may nest; the outermost one ends the listing.
class WallLinesScope {
  public:
    WallLinesScope();
    ~WallLinesScope();
    WallLinesScope(const WallLinesScope&) = delete;
    WallLinesScope& operator=(const WallLinesScope&) = delete;
};

// Drops the walls listed per line, so that the next beam lists them anew from the tables.
void ForgetWallLines();

}  // namespace calc
