#pragma once
// The sub program's result text and member figures, merged into the printed report.

namespace print {

// The secondary-member part: in printer mode when its print item is chosen.
void PrintSecondaryMemberResults();
// The foundation part; the ground-and-foundation section decides when.
void PrintFoundationResults();

}  // namespace print
