#pragma once
// What the writers of the secondary members' report blocks (post_report.cpp,
// bending_report.cpp) share: the block that counts its finished lines for the figure beside it,
// the indents of its lines, the factor text of a load case and the species name, beside the
// formats and printer access of every block writer (report_text.h).
#include <cmath>
#include <cstdint>
#include <string>

#include "sub/design/design_run.h"
#include "sub/design/report_lines.h"
#include "sub/design/report_text.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"

namespace sub::memberreport {

using reporttext::F0;
using reporttext::F1;
using reporttext::F2;
using reporttext::LA;
using reporttext::PrinterMeasures;
using reporttext::Printing;
using reporttext::RA;
using reporttext::ReportPrinter;

// The indents of a block's lines: the values, and the load cases' forces and checks.
inline constexpr char kG28[] = "                            ";  // 28 blanks
inline constexpr char kG20[] = "                    ";          // 20 blanks
static_assert(sizeof(kG28) == 28 + 1 && sizeof(kG20) == 20 + 1);

// Lines of one member block, counted as they are finished.
struct Block {
    DesignRun& run;
    int16_t lines = 0;
    void Put(const std::string& text) { AppendReportText(run, text); }
    void Line(const std::string& text = {}) {
        ReportLine(run, text);
        ++lines;
    }
    int16_t Ratio(float ratio) {
        ++lines;
        return SubCheckRatioLine(run, ratio);
    }
    int16_t Limit(float value, float limit) {
        ++lines;
        return SubCheckLimitLine(run, value, limit);
    }
    int16_t SpanRatio(float ratio, float limit) {
        ++lines;
        return SubCheckSpanRatioLine(run, ratio, limit);
    }
};

// The factors of a load case that differ from 1, each as "1.10×".
inline std::string FactorText(const DesignRun& run, size_t c) {
    std::string t;
    for (float f : run.state.LoadCaseFactors[c])
        if (std::fabs(f - 1) > 0.000001f) t += F2(f) + "×";
    return t;
}

inline const std::string& SpeciesName(int16_t species) {
    const auto& names = subData().SpeciesNames;
    const int s = species >= 1 && species <= kSpeciesCount ? species : 1;
    // Species are numbered from 1 in the working table.
    return names[static_cast<size_t>(s)];
}

}  // namespace sub::memberreport
