#pragma once
// What the writers of the secondary members' report blocks (post_report.cpp,
// bending_report.cpp) share: the block that counts its finished lines for the figure beside it,
// the number formats and indents of its lines, the factor text of a load case, the species
// name, and the printer a printer run draws the figure on.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "core/numbers.h"
#include "core/run_error.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "print/side_figure.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/shell/sub_data.h"

namespace sub::memberreport {

// The indents of a block's lines: the values, and the load cases' forces and checks.
inline const std::string kG28(28, ' ');
inline const std::string kG20(20, ' ');

inline std::string RepF0(float v) {
    return core::FormatFixedDecimals(v, 0);
}
inline std::string RepF1(float v) {
    return core::FormatFixedDecimals(v, 1);
}
inline std::string RepF2(float v) {
    return core::FormatFixedDecimals(v, 2);
}
inline std::string RepLA(const std::string& t, int32_t w) {
    return core::LeftAlignBytes(t, w);
}
inline std::string RepRA(const std::string& t, int32_t w) {
    return core::RightAlignBytes(t, w);
}

inline bool Printing() {
    return core::app().PrintMode != 0;
}

// Lines of one member block, counted as they are finished.
struct Block {
    int16_t lines = 0;
    void Put(const std::string& text) { AppendReportText(text); }
    void Line(const std::string& text = {}) {
        ReportLine(text);
        ++lines;
    }
    int16_t Ratio(float ratio) {
        ++lines;
        return SubCheckRatioLine(ratio);
    }
    int16_t Limit(float value, float limit) {
        ++lines;
        return SubCheckLimitLine(value, limit);
    }
    int16_t SpanRatio(float ratio, float limit) {
        ++lines;
        return SubCheckSpanRatioLine(ratio, limit);
    }
};

// The factors of a load case that differ from 1, each as "1.10×".
inline std::string FactorText(size_t c) {
    std::string t;
    for (float f : subRun().LoadCaseFactors[c])
        if (std::fabs(f - 1) > 0.000001f) t += RepF2(f) + "×";
    return t;
}

inline const std::string& SpeciesName(int16_t species) {
    const auto& names = subData().SpeciesNames;
    const int s = species >= 1 && species <= kSpeciesCount ? species : 1;
    // Species are numbered from 1 in the working table.
    return names[static_cast<size_t>(s)];
}

inline print::ReportMeasures Measures() {
    const SubReportEngine& e = subReport();
    return print::ReportMeasures{e.PrintCellWidth, e.PrintLineHeight};
}

inline platform::PrinterSurface& Printer() {
    platform::PrinterSurface* p = subReport().Printer;
    if (p == nullptr) throw core::RunError(482, "プリンタに問題があります。");
    return *p;
}

}  // namespace sub::memberreport
