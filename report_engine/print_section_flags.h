#pragma once
// Whether each block of stress-diagram pages that a printed report holds starts on a fresh
// page: a block begins without a page break only when no report section before it was chosen.
#include <cstdint>

namespace report::engine {

// The last print-dialog item that comes before each diagram block: the block after the column
// design, the block after the beam-design summary, and the diagram sections after the chapters.
constexpr int16_t kDiagramBlockLastItems[3] = {28, 30, 43};

// Called by the print dialog's OK once PrintMode is set, before the report run. Sets
// printChoices().PrintSectionGroups[g] to -1 when none of items 0..kDiagramBlockLastItems[g]
// is both enabled and ticked, else 0; all three 0 when the report goes to the work files.
void SetPrintSectionFlags();

}  // namespace report::engine
