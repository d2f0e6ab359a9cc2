#pragma once
// The writers of chapter 2 (bearing walls) below the entry points of chapters.h: the wall
// layout, the wall quantities of Article 46, the horizontal-force checks, the zoning study
// and the vertical planes' brace reduction.
#include <array>
#include <cstdint>
#include <string>

namespace report {

// ---- 2.1 wall layout and 2.2 wall quantities
void WriteWallLayout(const std::string& number);
void WriteWallQuantitySection(const std::string& number);
void WriteSeismicRequiredLength();
void WriteLoftFloorAreaTable();
void WriteWindRequiredLength();
void WriteWallRatioTable();

// ---- 2.3 line shear capacities, 2.4 horizontal-force check
void WriteLineShearCapacity(const std::string& number);
void WriteHorizontalForceCheck(const std::string& number);
void WriteSeismicForceTable();
void WriteWindForceTable();

// ---- 2.4.3 zoning study
// eQi/ΣPi of the two zone projects and their quotient: element storey - 1 + 4 x (direction
// + 2 x sense) + 24 x block, block 0 zone A, 1 zone B, 2 the smaller over the larger.
constexpr int kZoneRatioCount = 72;
constexpr int ZoneRatioIndex(int storey, int direction, int sense, int block) {
    return storey - 1 + 4 * (direction + 2 * sense) + 24 * block;
}
std::array<float, kZoneRatioCount>& zoneRatios();
// 0 when both zone outputs were found valid and read; -1 when a zone name is empty, a file
// failed its check (one message line per file) or an output's ratio section is incomplete.
int16_t ReadZoningFiles();
void PrintZoningRatios();
// The version text of a calculation output file; empty when the file cannot be read or has
// no version line.
std::string ZoningFileHelper(const std::string& path);
// The state of a zone project named as entered: 0 usable, 1 the file is missing, 2 it has no
// calculation output (<name>.JDO), 3 the output holds no version, 4 the output is of an older
// version of the program, 5 of a newer one. Versions compare by their numbers, so 8.9 is
// older than 8.12. The companion-file check of the print dialog gives the same for a
// calculation output.
int16_t ZoningFileStatus(const std::string& name);
// The message text of a non-zero status (after the file name).
std::string ZoningStatusText(int16_t status);

// ---- 2.5.1 brace reduction of tall storeys
// Writes the sub-section when some brace was reduced and advances the section code by one.
void WriteBraceReduction(int16_t& code);
void WriteBraceReductionTable(int16_t storey);

}  // namespace report
