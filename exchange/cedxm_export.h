#pragma once
// The CEDXM export: the framing plan of the current project written as one exchange document.
// It reads the member tables as they stand; when the results are not valid it first rebuilds
// the levels, extents, column map and beam span table the way a calculation prepares them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "exchange/cedxm_document.h"

namespace exchange {

// The sill and strut choices of the export dialog; zero until its OK first stores them.
struct CedxmExportOptions {
    int16_t WithSillsAndStruts = 0;
    int16_t SillSize = 0;      // mm
    int16_t SillSpecies = 0;   // timber kind 1-12
    int16_t StrutSize = 0;     // mm
    int16_t StrutSpecies = 0;  // timber kind 1-12
    int16_t StrutLength = 0;   // mm
};

// The exchange state that lives from run to run: the options and the offsets of the origin
// (its name and coordinate are project data, core::general().ExchangeOrigin).
struct CedxmExportState {
    CedxmExportOptions Options;
    std::array<float, 2> Offset{};  // mm, per direction
    // The platform's new GUID (16 bytes); false when none could be made. Tests replace it.
    std::function<bool(std::array<uint8_t, 16>&)> NewGuid;
    // The writing time: year, month, day, hour, minute, second.
    std::function<std::array<int, 6>()> Now;
};
CedxmExportState& cedxmExport();
void ResetCedxmExportState();

// Writes the current plan to `path`. False when the file could not be written; `error` then
// names the path and the reason.
bool ExportCedxm(const std::string& path, std::string& error);
// The hook form for the batch conversion: a failure is an error line of the message log.
void ExportCedxmLogged(const std::string& path);

// A new identifier: upper-case 8-4-4-4-12 hexadecimal; "GUID" in check mode; "" when the
// platform made none.
std::string NewGuidText();
// The canonical text of a GUID's 16 bytes (Data1, Data2, Data3 as stored little-endian by
// the platform's structure are taken here as big-endian fields: bytes 0-3, 4-5, 6-7, 8-15).
std::string GuidText(const std::array<uint8_t, 16>& bytes);
// The file's date fields from clock fields: year 4 digits, month and day 2, hour without a
// leading zero, minute and second 2.
std::array<std::string, 6> StampTexts(const std::array<int, 6>& clock);

// The exported levels 0-8 of the current plan.
std::array<bool, 9> ExportedLevels();

// Coordinate texts of grid intersections with the run's offsets.
std::string ExportPointText(int16_t i, int16_t j);
std::string ExportPoint3DText(int16_t i, int16_t j, float zMetres);
std::string ExportSegmentText(int16_t i1, int16_t j1, int16_t i2, int16_t j2);

// A length plus a whole number of millimetres as a plain decimal without trailing zeros
// ("5812.34" and 300 give "6112.34").
std::string StrutTopText(const std::string& bottom, int16_t length);

// The steps of one run, for tests: the origin offsets, and the sections.
void ComputeOriginOffsets();
void ExportGridLines(CEDXM& doc);
void ExportWalls(CEDXM& doc, const std::array<bool, 9>& levels);
void ExportColumns(CEDXM& doc, const std::array<bool, 9>& levels);
void ExportHorizontalMembers(CEDXM& doc, const std::array<bool, 9>& levels);
void ExportBraces(CEDXM& doc, const std::array<bool, 9>& levels);
void ExportBearingWalls(CEDXM& doc, const std::array<bool, 9>& levels);

}  // namespace exchange
