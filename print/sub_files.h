#pragma once
// The main program's side of the file link with the sub program: the paths of the linked files
// in their stored and working forms, and whether a linked result file can be printed.
#include <cstdint>
#include <string>

namespace print {

// Mode 1: a path without a separator gets the folder in front. Mode 2: a path inside the folder
// loses the folder. Any other mode gives the empty text.
std::string SubFilePath(int16_t mode, const std::string& path, const std::string& folder);

// Status of a linked file (kind 1 secondary members, 2 foundation, 3 N-value results of another
// project, 4 calculation output of another project): 0 usable, 1 no data file, 2 no result
// companion, 3 no usable results, 4 older version, 5 newer version, 16 other foundation kind.
int16_t SubFileStatus(int16_t kind, const std::string& dataFile);

}  // namespace print
