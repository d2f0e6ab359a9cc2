#pragma once
// Floor diaphragms, the base slab and the overturning check.
#include <cstdint>

namespace datafile {
class FileChannel;
}  // namespace datafile

namespace calc {

struct DiaphragmGridState;
struct OverturningState;

// The floor and roof diaphragm check of every storey, building `grid` (the run's cell
// strengths) for one storey after the other.
void RunDiaphragmCheck(DiaphragmGridState& grid);
// Building weight and the seismic and wind overturning moments on the foundation.
void ComputeOverturning(OverturningState& o);
// Slab weight of the overturning check; with a non-zero flag also writes its section onto
// `channel`, the output file's write channel it is handed (the calculation passes 0).
void ComputeSlabWeight(int16_t writeSection, datafile::FileChannel* channel = nullptr);
// Designs the panels of the foundation base slab.
void DesignSlabPanels();

}  // namespace calc
