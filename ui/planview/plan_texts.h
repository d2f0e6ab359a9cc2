#pragma once
// Texts of the framing plan: the small label tables of members, and the rows of the hover
// information panel for each member kind (row 0 first; a row no rule fills is empty). Values
// read from a data file that fall outside a label table give no label on the plan and "-" in
// the panel; a non-zero on/off flag reads "ON".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/plan.h"

namespace ui {

// "０".."９" for 0-9, "10".."20" for 10-20; empty outside.
std::string NumberText(int n);
// "Ａ".."Ｊ" for splice hardware kinds 1-10; empty outside.
std::string SpliceHardwareLetter(int kind);
// The timber grade as one hexadecimal digit, "1".."9", "A".."C" for 1-12; empty outside.
std::string GradeDigit(int grade);
// The label of a floor kind (a floor code without its joist bits): " " for none, "A".."E"
// for the five named kinds, "1".."14" for the special floors; empty for any other code.
std::string FloorKindLabel(int16_t kind);
// The brace letter of a bearing wall's bracing code ("A".."E" for kinds 1-5 of the Z brace,
// else of the N brace); empty when the kind has no letter.
std::string BraceLetter(int16_t bracingCode);

// Label kinds of the panel (the input mode, 4 for a proprietary-brace bearing wall).
namespace panel_kind {
constexpr int kColumn = 1;
constexpr int kBearingWall = 2;
constexpr int kBeam = 3;
constexpr int kProprietaryWall = 4;
constexpr int kFloorCell = 6;
constexpr int kWall = 7;
constexpr int kLineLoad = 8;
}  // namespace panel_kind

// InfoLabels (182 texts, row * 9 + kind) and InfoRowCounts (per kind) of the panel.
std::vector<std::string> PanelLabels();
std::array<int16_t, 9> PanelRowCounts();

// The rows of the panels (21 texts each, row 0 first), for an entry of the current level
// (storey for walls) of planWindow().
std::vector<std::string> ColumnPanelRows(const core::ColumnRecord& c);
std::vector<std::string> BearingWallPanelRows(const core::BearingWallRecord& w);
std::vector<std::string> BeamPanelRows(const core::BeamRecord& b);
std::vector<std::string> FloorCellPanelRows(int16_t i, int16_t j);
std::vector<std::string> WallPanelRows(const core::WallRecord& w);
std::vector<std::string> LineLoadPanelRows(const core::LineLoadRecord& l);

}  // namespace ui
