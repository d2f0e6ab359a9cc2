#pragma once
// The CSV export of report lists: up to four lists of the report in one CSV file (CP932, CR LF),
// always in the order load take-down, column axial forces, column checks, beam checks.
#include <cstdint>
#include <string>

namespace report {

// Bits of the export's list choice.
namespace report_csv {
constexpr int16_t kLoadTakeDown = 1;  // "3.1.2. (1) 鉛直荷重算定"
constexpr int16_t kAxialForces = 2;   // "3.1.2. (2) 柱の鉛直軸力一覧"
constexpr int16_t kColumnChecks = 4;  // "5.1. (3)柱検定一覧表"
constexpr int16_t kBeamChecks = 8;    // "5.2. (3)梁検定一覧表"
}  // namespace report_csv

// Writes the chosen lists to `path`, each as its quoted title line, its body and two empty
// lines. The file is written only when every list was written; a list that fails or a file
// that cannot be written raises a core::RunError and leaves `path` as it was.
void WriteReportCsv(const std::string& path, int16_t flags);

}  // namespace report
