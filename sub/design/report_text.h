#pragma once
// The number formats and the printer access every block writer of the sub program's report
// uses: fixed decimals, byte-aligned fields, whether the pass prints, the printer it draws on
// and the measures of its lines.
#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "print/side_figure.h"
#include "sub/design/design_run.h"

namespace sub::reporttext {

inline std::string F0(float v) {
    return core::FormatFixedDecimals(v, 0);
}
inline std::string F1(float v) {
    return core::FormatFixedDecimals(v, 1);
}
inline std::string F2(float v) {
    return core::FormatFixedDecimals(v, 2);
}
inline std::string F3(float v) {
    return core::FormatFixedDecimals(v, 3);
}
inline std::string LA(const std::string& t, int32_t w) {
    return core::LeftAlignBytes(t, w);
}
inline std::string RA(const std::string& t, int32_t w) {
    return core::RightAlignBytes(t, w);
}
// A printer pass (core::app().PrintMode 1) rather than the report file's.
inline bool Printing() {
    return core::app().PrintMode != 0;
}

inline print::ReportMeasures PrinterMeasures(const DesignRun& run) {
    const SubReportEngine& e = run.report;
    return print::ReportMeasures{e.PrintCellWidth, e.PrintLineHeight};
}

// The printer of the pass; a pass without one is the printer's fault.
inline platform::PrinterSurface& ReportPrinter(const DesignRun& run) {
    platform::PrinterSurface* p = run.report.Printer;
    if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
    return *p;
}

}  // namespace sub::reporttext
