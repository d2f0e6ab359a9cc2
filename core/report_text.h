#pragma once
// Services between the text functions and the windows or the report: the main window's
// caption and recent-file list, the report's table of contents, multi-line report output,
// the display width of a marked-up report line, the Japanese line-break rules, dialog
// placement, the wheel step and the timber-kind tool tips.
#include <cstdint>
#include <string>

#include "core/settings_store.h"

namespace core {

void UpdateMainTitle();
void AddContentsEntry(const std::string& heading, int16_t output);
int16_t MarkupWidth(const std::string& line);
void OutputTextLines(const std::string& text, int16_t indent);
void OutputNumberedLines(const std::string& text, int16_t indent, int16_t first);
// True when `ch` is in the set of characters that may not end a line (endOfLine non-zero)
// or that may not begin one (endOfLine zero). The empty text counts as contained.
bool LineBreakRules(const std::string& ch, int16_t endOfLine);
// Places a dialog: centred horizontally, vertically in the upper 85 % of the screen, never
// above the top edge. Screen size in the same unit as the geometry (twips).
void CenterForm(WindowGeometry& form, float screenWidth, float screenHeight);
void CenterForm(WindowGeometry& form);
int16_t WheelScrollLines();
void SetTimberKindTips();

}  // namespace core
