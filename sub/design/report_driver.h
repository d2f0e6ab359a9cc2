#pragma once
// The report pass of a run: the report file (*.J2O: the data part, "::", the report lines with
// their section and figure markers, the trailer ":USEBUZAI" with the species in use), the
// viewer file and the figure table in file mode, or the same report on the printer.
#include <cstdint>
#include <string>

#include "core/run_error.h"

namespace sub {

struct DesignRun;

// The report file could not be written (a full disk, a folder in its place): the run ends
// with this error, whose text names the file and the reason, and the file keeps what it held.
struct ReportNotWritten : core::RunError {
    using core::RunError::RunError;
};

constexpr const char* kUseSpeciesKey = ":USEBUZAI";

void WriteReport(DesignRun& run);
void OpenReportRun(DesignRun& run);
void FinishReportRun(DesignRun& run);
void WriteMemberSection(DesignRun& run);
void WriteMemberDesigns(DesignRun& run);
// Appends `name` with the report line ReportLineNumber - offset to the figure table (file mode).
void RecordFigureLine(DesignRun& run, const std::string& name, int16_t offset);
// The members the run's check pass left out (run.state.LeftOutMembers), as the report says it:
// an empty line, a red line when the general items stopped the foundation and ground-beam
// design, a red line saying the members are not in this report, one line per member; nothing
// when nothing was left out. The member section writes it below its heading, the ground side's
// first section of a pass below its own (WriteGroundLeftOutNotice); when something of the
// ground side was left out and no section of it was written, or no section at all was, it
// stands alone after every part, so that it is shown and printed with either part of the
// report.
void WriteLeftOutNotice(DesignRun& run);
void WriteGroundLeftOutNotice(DesignRun& run);
// The last line of a run that left members out: "計算から除いた部材があります：" and them.
std::string LeftOutMembersLine(DesignRun& run);
// The print dialog's boxes: none enabled (no results to print), or those of the parts `run`
// designed. SyncPrintItems: the member boxes, enabled (mode 1) for the member groups of `run`
// (none without a run) or not (mode 0).
void DisablePrintItems();
void EnablePrintItems(const DesignRun& run);
void SyncPrintItems(const DesignRun* run, int16_t mode);

}  // namespace sub
