#pragma once
// The beam list of the CSV export: one row per design beam with its section and its largest
// forces and check ratios per load-duration group. The rows come from the ":WHARI" blocks of
// the calculation output file (<data>.JDO), so they show the results of the calculation that
// wrote that file, not the tables in memory.
//
// Every row has 37 fields separated by ","; field 0 is empty, so a row begins with a comma.
// Texts are quoted (an embedded quote doubled), numbers are not.
#include <string>

#include "datafile/file_channel.h"

namespace calc {

// Writes the header row and the beam rows into `csv`, a channel open for writing. Reads the
// output file the last calculation wrote (driver().ResultDataPath); writes nothing at all when
// there is none, when it cannot be read or when it holds no beam.
void ExportBeamResultsCsv(datafile::FileChannel& csv);

// The same from the output file at `resultPath`.
void ExportBeamResultsCsvFrom(const std::string& resultPath, datafile::FileChannel& csv);

}  // namespace calc
