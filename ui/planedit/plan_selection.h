#pragma once
// The framing-plan editor's selection: one flag per entry of the table of the current input
// mode (SegmentSelection), one per joist-panel cell (PointSelection), their count
// (SelectionCount) and the kept rectangle of the last rubber-band selection with the grid
// lines inside it (SelectionBox*, SelectionGrid*). All of it lives in ui::planWindow(); every
// change of a flag goes through the functions here, so the count always equals the number of
// set flags.
//
// Points are twips of the plan picture.
#include <cstdint>

namespace ui::planedit {

// Marking modes of SetMemberSelection and SetCellSelection.
namespace mark {
constexpr int16_t kSelect = 1;
constexpr int16_t kDeselect = 2;
constexpr int16_t kToggle = 3;
}  // namespace mark

// Entries of the member table the input mode selects in (on the editor's level): columns,
// bearing walls, beams, walls of the level or storey, all line loads, all floor-outline
// segments; 0 for the other modes.
int SelectionTableSize(int16_t inputMode, int16_t level);

// One member entry / one cell (i, j) of the current level. A mode other than the three shows
// the internal-error box (1271 members, 1270 cells) and changes nothing; a negative entry or a
// cell off the grid changes nothing.
void SetMemberSelection(int index, int16_t mode);
void SetCellSelection(int i, int j, int16_t mode);
bool MemberSelected(int index);
bool CellSelected(int i, int j);

// Both flag sets empty: the member flags sized by the table of the current input mode, the
// cell flags by the grid; the count 0.
void ClearSelectionArrays();

// Clears the selection and the kept rectangle, and AreaSelectionActive. True when the plan
// must be redrawn: a rectangle was shown, or something was selected.
bool ClearSelectionAndBox();

// The panel choices the Ctrl filters of a rectangle selection compare with.
struct AreaFilters {
    int16_t BeamKind = -1;   // stored code of the beam kind chosen, -1 none
    int16_t FloorKind = -1;  // floor-kind code of the options, -1 none
};

// Selects by the rectangle with corners (sx, sy) and (ex, ey), with the button and modifier
// keys of the last mouse-up (the right button tests crossing, any other containment; Shift
// adds, Alt removes, Ctrl filters beams and floors by the panel's kind), redraws what changed
// and keeps the rectangle. True when a rectangle was stored; false when nothing happened (no
// width or height, grid-bend input, Ctrl outside beam and floor mode).
bool SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const AreaFilters& filters);

// Keeps only the selected beams along X (along Y) of the level: the others are deselected,
// oblique beams too. The caller redraws.
void KeepSelectedBeamsAlong(int axis);

}  // namespace ui::planedit
