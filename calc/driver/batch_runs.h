#pragma once
// Batch runs over the working folder: every project data file ("*.Jdt") is read and
// calculated (or exported as CEDXM) in a shuffled order, with its outputs written into the
// folder "outdata/" below the working folder, whose files are removed first (a folder in it
// stays). A file that cannot be read is skipped and the batch goes on.
#include <functional>
#include <string>
#include <vector>

namespace calc {

// Calculates every data file of the working folder with the current calculation mode: the
// report into <name>.out, the message log into <name>.mes, the calculation output into
// <name>.JDO and the N-value results into <name>.JDN.
void BatchCalculate();
// Writes every data file of the working folder as a CEDXM document <name>.XML.
void BatchExportCedxm();

// The names of the data files in the folder, in name order (`platform::ListDataFolder`: a
// regular file that can be read, and of names that differ only in letter case the first); the
// list grows with the folder.
std::vector<std::string> ListDataFiles(const std::string& folder);
// Shuffles the list by 101 swaps of the entries nearest to r1 * n and r2 * n (halves to even,
// n itself taken as n - 1), the values r drawn from `random` in [0, 1).
void ShuffleFileList(std::vector<std::string>& files, const std::function<double()>& random);

}  // namespace calc
