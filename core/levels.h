#pragma once
// Storeys, levels and grid lookups of the plan model.
//
// Lengths returned are metres as singles. Grid indices are 16-bit; i is an X line, j a Y line.
// The lookups read the position tables as the last grid-position pass left them and check
// their subscripts like every plan table.
#include <cstdint>
#include <string>

namespace core {

struct Plan;

// Sets LowestStorey, TopStorey, the storey marks and names, the level names and the level-use
// flags from StoreyCount, PenthouseOn and StructureKind. With closeWindows the windows whose
// level lists depend on the storeys are closed first.
void SetStoreyNames(Plan& plan, bool closeWindows);
// The same on the open project's plan.
void SetStoreyNames(bool closeWindows);

// LevelUsed(0-8): the levels of the storeys LowestStorey..TopStorey, their roof-framing levels
// and the foundation level below LowestStorey.
void MarkUsedLevels(Plan& plan);
void MarkUsedLevels();

// MarkUsedLevels; with clear, also empties the member tables of every level and storey the
// building does not use (columns, beams, joist cells, floor panels, line loads; walls,
// bearing walls and outline segments of the storey).
void UpdateUsedStoreys(bool clear);

// A level as the message log and the member dialogs name it: the storey's name for levels 0-4
// ("Ｆ階", "２階"), the storey's name and "小屋" for its roof-framing level 5-8 ("２階小屋");
// empty for a level of no storey the names hold.
std::string LevelLabel(int level);

float GridSpacingValue(int16_t direction, int16_t j);
float GridPosition(int16_t direction, int16_t k);
float GridPointX(int16_t i, int16_t j);
float GridPointY(int16_t i, int16_t j);
float GridMidPosition(int16_t direction, int16_t k1, int16_t k2);
float GridPointMidX(int16_t j, int16_t i1, int16_t i2);
float GridPointMidY(int16_t i, int16_t j1, int16_t j2);
float GridDistance(int16_t direction, int16_t k1, int16_t k2);
float GridPointDX(int16_t j, int16_t i1, int16_t i2);
float GridPointDY(int16_t i, int16_t j1, int16_t j2);
float GridPointDistance(int16_t i1, int16_t j1, int16_t i2, int16_t j2);

// Rebuilds GridLabels, GridNames, GridNamesRight and GridNamesLeft from GridNamesTyped (which
// it trims in place), of `plan` or of the open project's. An unnamed line gets the placeholder
// "$X<k>$" or "$Y<k>$".
void GridNameText(Plan& plan);
void GridNameText();

// Two-character grid-count code of the data-file header: tens digit or "A".."Z" for 10..35
// tens, then the units digit (181 gives "I1"). Counts outside 0..359 have no code and raise
// the overflow error.
std::string EncodeGridCount(int16_t count);
// Inverse of EncodeGridCount. A character that is not a digit counts 0, as in any numeric
// reading of a text; an empty code gives 0.
int16_t DecodeGridCount(const std::string& code);

// Axis-bend section of the data file. The writer appends the section (lines ended by CR LF)
// to out when the version being written is "Version 6.00" or later and the file is not a
// template; the reader only forgets the bends (GridBendCount := 0) - the lines of the
// section are passed over by the file reader.
void WriteGridBendSection(std::string& out, const std::string& dataVersionText, bool templateFile);
void ReadGridBendSection(Plan& plan);
void ReadGridBendSection();

}  // namespace core
