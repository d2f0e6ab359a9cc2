#pragma once
// Steps of the calculation sequence that belong to the beam design: the framing-plan check run
// over a rebuilt occupancy map, the design passes and the beam work file. Steps not built yet
// raise core::RunError "not implemented: <name>".
#include <cstdint>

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
// Writes the beam-design work file with one block per level.
void WriteBeamWorkFile(int16_t mode);
// The list of distinct beam sections with their counts for the report.
void ListBeamKinds();

}  // namespace calc
