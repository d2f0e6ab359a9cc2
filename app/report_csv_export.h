#pragma once
// The CSV output dialog's command: asks where to save and writes the chosen report lists.
#include <cstdint>

namespace app {

class FileCommandHost;

// `flags`: the ticked lists (report/report_csv.h bits), at least one. Nothing happens when the
// dialog is cancelled; a name ending in ".BAK" (any case) is refused with a warning; a list or
// file that cannot be written is reported in an error box naming the file and the reason.
void ExportReportCsv(FileCommandHost& host, int16_t flags);

}  // namespace app
