#pragma once
// Steps of the calculation sequence that belong to the beam design: the framing-plan check run
// over a rebuilt occupancy map, the design passes and the beam work file.
#include <cstdint>

#include "geometry/region.h"

namespace calc {

// Rebuilds the occupancy map and runs the framing-plan check with the flag.
void RunPlanCheckWithMap(int16_t flag);
// Puts the design beams of every level back in the order of the plan check's sort (along X,
// along Y, then oblique) where something has disturbed it.
void SortSpanRecords();
// Designs every beam over all levels: pass 0 first, 1 on later passes. On later passes -1 when
// some beam's timber kind, width or depth changed against the previous pass, else 0.
int16_t DesignBeamsPass(int16_t pass);
// Updates the beam design with the line forces of the torsion correction.
void UpdateBeamsAfterTorsion();
// Steps of a design pass, in the order DesignBeamsPass runs them. The first pass prepares the
// design records: perimeter flags, default sections, the member-check registrations (those that
// match no record are removed with a Warning line) and the wall-along-beam flags.
void PrepareDesignRecords();
// Polygon mode, first pass: which design records carry a floor area of their level.
void MarkPolygonFloorSides();
// 1 when the segment (polygon units) lies over the floor areas of `set`: the midpoint of an
// axis-parallel segment inside or on an edge, or a thin rhombus around it overlapping them.
int16_t BeamOverFloorArea(const geometry::Region& set, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2);
// The positive entries of the general items' beam material sequence, in order.
void RebuildBeamUpgradeList();
// One timber kind, width and depth per span from its design records.
void DecideSpanSections();
// Hands every span's decision to its design records; -1 on the first pass or when some record's
// section differs from the previous pass, else 0.
int16_t FinishDesignPass(int16_t pass);
// Checks every design beam once more with the end-hardware switch, stores its results and
// check flags in its record and writes the beam work file (beam_work_file.h).
void WriteBeamWorkFile(int16_t endHardwareSwitch);
// The distinct (timber kind, width) pairs of the spans, most frequent first, and every span's
// position in that list.
void ListBeamKinds();

}  // namespace calc
