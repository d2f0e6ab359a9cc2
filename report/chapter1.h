#pragma once
// The writers of the cover, the contents and chapter 1 (general items) below the entry points
// of chapters.h, and the building weight table that chapter 2 prints.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace report {

// "Ver 8.14 ": the program's version as the cover and the program outline print it.
std::string VersionTextForReport();

// ---- cover and contents (printer runs only)
void PrintCoverPage();
void WriteContentsEntry(const std::string& text, int16_t key);
// The contents row of an entry: the text over 89 "-", with the page right-aligned in 5 bytes
// appended when pages are printed in the contents and the page is known (above 0).
std::string ContentsRow(const std::string& text, int16_t page);
// [0] the takedown tables of 3.1.2 and [1] the axial-force list are printed in this run, by the
// print dialog's items (-1 on); all on in file mode.
std::array<int16_t, 2> VerticalLoadPartsChosen(std::array<int16_t, 6>* chosen = nullptr);

// ---- 1.1 building outline
void WriteBuildingOutline();

// ---- 1.2 design policy
void WriteDesignPolicy();
void WriteStructuralFeatures(const std::string& number);
void WriteCalculationPolicy(const std::string& number);
void WriteCalculationRoute(const std::string& number);
void WriteApplicableCalculation(const std::string& number);
void WriteProgramOutline(const std::string& number);

// ---- 1.3 materials
void WriteMaterials();
void WriteTimberStressTables();
void WriteRebarConcreteStressTable();
void WriteTieDownHardwareList();

// ---- 1.4 assumed loads
void WriteAssumedLoads();
void WriteDeadLoads();
void WriteDesignLoadTable();
// One box table of up to three column groups; values[use][3 x group + column].
void WriteDesignLoadBlock(int16_t groupCount, int16_t firstGroup, const std::string& caption1,
                          const std::string& caption2, const std::string& caption3,
                          const std::vector<std::array<float, 8 * 3>>& groupValues);
void WriteAdditionalLoadTables();
void WriteAdditionalLoadTable(int16_t level);
void WriteSnowLoad();
void WriteWindSection();
void WriteVelocityPressure();
void WriteKzRuleTable();
void WriteKzTable();
void WriteSeismicForce();

// ---- building weights (chapter 2's horizontal-force check)
void WriteBuildingWeightTable(int16_t lowStorey, int16_t topStorey, bool lowerStoreyRow,
                              int16_t weightCase);

}  // namespace report
