#pragma once
// The report pass of a run: the report file (*.J2O: the data part, "::", the report lines with
// their section and figure markers, the trailer ":USEBUZAI" with the species in use), the
// viewer file and the figure table in file mode, or the same report on the printer.
#include <cstdint>
#include <string>

namespace sub {

constexpr const char* kUseSpeciesKey = ":USEBUZAI";

void WriteReport();
void OpenReportRun();
void FinishReportRun();
void WriteMemberSection();
void WriteMemberDesigns();
// Appends `name` with the report line ReportLineNumber - offset to the figure table (file mode).
void RecordFigureLine(const std::string& name, int16_t offset);
void SetPrintItemsEnabled(int16_t enable);
void SyncPrintItems(int16_t mode);

}  // namespace sub
