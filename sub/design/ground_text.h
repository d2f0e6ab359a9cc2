#pragma once
// Text and printer helpers shared by the ground-side report writers.
#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/text.h"
#include "print/side_figure.h"
#include "sub/design/report_lines.h"

namespace sub::groundtext {

inline const std::string& G28() {
    static const std::string g(28, ' ');
    return g;
}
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
inline bool GroundPrinting() {
    return core::app().PrintMode != 0;
}

inline print::ReportMeasures PrinterMeasures() {
    const SubReportEngine& e = subReport();
    return print::ReportMeasures{e.PrintCellWidth, e.PrintLineHeight};
}

inline platform::PrinterSurface& ReportPrinter() {
    platform::PrinterSurface* p = subReport().Printer;
    if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
    return *p;
}

}  // namespace sub::groundtext
