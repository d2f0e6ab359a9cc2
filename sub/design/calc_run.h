#pragma once
// The calculation run of the sub program: the check pass over the general items and every
// member family, then the report pass that writes the report file; the calculate command's
// body; and the hidden batch over the data files of the work folder.
namespace sub {

void CalculateAll();
void PrepareCalculation();
void RunDesignSteps();
// The calculate command: the report file beside the data file (".J2O"; an untitled data set
// writes "無題.J2O" in the work folder), the message window emptied, then CalculateAll.
void CalculateCurrentData();
// Every "*.j2d" of the work folder (any letter case; `platform::ListDataFolder`'s data files,
// so of names that differ only in letter case the first), in random order, into "outdata/"
// with its ".mes" messages; the member figures "hs*.WMF" of the work folder are removed
// afterwards.
void BatchCalculateJ2d();
// Clears the run state, the print items, the report engine and the step table (tests).
void ResetSubRunState();

}  // namespace sub
