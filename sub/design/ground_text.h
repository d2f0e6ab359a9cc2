#pragma once
// Text and printer helpers shared by the ground-side report writers: the formats and printer
// access of every block writer (report_text.h) and the ground side's indent.
#include <string>

#include "sub/design/report_text.h"

namespace sub::groundtext {

inline std::string G28() {
    return std::string(28, ' ');
}
using reporttext::F0;
using reporttext::F1;
using reporttext::F2;
using reporttext::F3;
using reporttext::LA;
using reporttext::PrinterMeasures;
using reporttext::RA;
using reporttext::ReportPrinter;
inline bool GroundPrinting() {
    return reporttext::Printing();
}

}  // namespace sub::groundtext
