#pragma once
// Small lookups over the member tables shared by the plan editor, the member dialogs, the
// message window, the data-file reader and the old-file conversion. None keeps state; each
// answers -1 (or leaves the tables as they were) when nothing matches. A level, storey or grid
// point outside the tables matches nothing.
//
// Grid indices count from 1; quarter-grid coordinates are grid index x 4.
#include <cstdint>
#include <string>

#include "core/beam_hardware.h"

namespace calc {

// Member codes of FindMemberByEnds.
namespace member_code {
constexpr int32_t kBeam = 1;
constexpr int32_t kWall = 4096;
constexpr int32_t kBearingWall = 8192;
}  // namespace member_code

// End-hardware codes of a beam end (core::BeamRecord::StartHardware / EndHardware):
// -2 none applies, -1 chosen by the calculation, 0 none, 1-10 beam-beam kind 1-10,
// 11-19 column-beam kind 1-9, 20 and above splice kind 1 upwards.
namespace end_hardware {
constexpr int16_t kNotApplicable = -2;
constexpr int16_t kAuto = -1;
constexpr int16_t kNone = 0;
constexpr int16_t kFirstBeamBeam = 1;
constexpr int16_t kFirstColumnBeam = 11;
constexpr int16_t kFirstSplice = 20;
}  // namespace end_hardware

// Entry of the first member of the table the code names whose first end is (x0, y0) and second
// end (x1, y1): code 1 a beam of the level, 4096 a wall, 8192 a bearing wall of the storey.
// Only the low 16 bits of the code count. The match is exact and directed; deleted entries are
// not passed over. -1 when none matches or for any other code.
int16_t FindMemberByEnds(int16_t levelOrStorey, int16_t x0, int16_t y0, int16_t x1, int16_t y1,
                         int32_t memberCode);

// Entry of the first design record of the level with these ends (directed), -1 when none.
int16_t FindBeamByEnds(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// The plan beam (BeamTable entry) from which the design record with these ends was cut; -1 when
// there is no such record or its span comes from a bearing wall or wall.
int16_t FindBeamForMessage(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// Entry of the column or strut of the level standing at grid node (x, y), -1 when none. The
// occupancy map is asked first: without its column mark at the node the answer is -1. Only the
// low 16 bits of x and y count.
int16_t FindColumnAtNode(int16_t level, int32_t x, int32_t y);

// The extent of the wall line (wallLines true) or beam line through quarter-grid point (qx, qy)
// of the level, from the occupancy map: a line along X is tried first, then along Y. Returns -1
// and sets the grid indices of the line's two ends when a line passes; 0, outputs untouched,
// otherwise or when the point lies off the usable grid lines 1..MaxGrid - 1.
int16_t TraceMemberLineExtent(int16_t level, int16_t qx, int16_t qy, int16_t& x0, int16_t& y0,
                              int16_t& x1, int16_t& y1, bool wallLines);

// Display text of an end-hardware code: "-", "Auto" (longForm) or "A", "なし",
// "梁梁１".."梁梁１０", "柱梁あ".."柱梁け", "継手Ａ".."継手Ｊ". Codes past the label tables
// (splices above 29, codes below -2) have no label: a splice shows its kind number ("継手11"),
// other codes their number.
std::string JointKindText(int16_t code, bool longForm);

// The free-tip and oblique rule of the end hardware, kept with the plan beams.
using core::NormaliseBeamEndHardware;

}  // namespace calc
