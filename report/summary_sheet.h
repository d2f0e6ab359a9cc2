#pragma once
// The summary-sheet block of the calculation output file: an empty ":PAGEREF" block (filled
// after a printer run with page numbers) and the ":GAIYOU" sections with the building, the
// materials, the loads, the wall lines, the foundation reactions, the sill loads, the drifts
// and the eccentricity, for an outside summary-sheet program. The block is written after a
// calculate-all run and its report, whose tables it reads.
#include <string>

namespace datafile {
class FileChannel;
}  // namespace datafile

namespace report {

// Writes the block onto `ch`. Writing it sets the summary sheet's storey
// counts above ground and of the penthouse to 0 and marks the head row of the material table
// as used. A concrete grade outside the table is written as Fc21 with a warning line in the
// message log; a storey that a per-storey table does not hold is written as -32768.0.
void WriteSummarySheet(datafile::FileChannel& ch);

// Makes the calculation output file write the block (datafile::outputFileHooks()).
void InstallSummarySheetHooks();

}  // namespace report
