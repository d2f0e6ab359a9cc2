/*
 * Works out how the plan's context menu stands for the current input mode, level and selection,
 * then asks for the popup. ComputeEditorMenu builds a fresh list in which each item starts visible
 * and enabled, then adjusts captions and flags from the plan window and the plan's tables,
 * changing neither. ShowEditorMenu hands that list to the ShowPopupMenu callback and only
 * afterwards may drop the selection, since the item states are derived from it.
 */
#include "ui/planedit/plan_menu.h"

#include <array>
#include <utility>

#include "core/plan.h"
#include "ui/planedit/plan_delete.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_selection.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

// Parallel to kMenuModeCaptions: ModeSelectIndex returns a position here that also picks the
// caption there, so both arrays must keep the same order.
constexpr std::array<int16_t, 7> kMenuModes{
    input_mode::kColumns, input_mode::kBearingWalls, input_mode::kBeams,       input_mode::kFloors,
    input_mode::kWalls,   input_mode::kLineLoads,    input_mode::kFloorOutline};
constexpr std::array<const char*, 7> kMenuModeCaptions{"柱", "耐力壁", "梁",      "床",
                                                       "壁", "線荷重", "床面外周"};

bool MenuEntrySelected(int16_t i) {
    return MemberSelected(i);
}

}  // namespace

int16_t ModeSelectIndex(int16_t mode) {
    for (std::size_t k = 0; k < kMenuModes.size(); ++k)
        if (kMenuModes[k] == mode) return static_cast<int16_t>(k);
    return -1;
}

EditorMenu ComputeEditorMenu() {
    const auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t mode = w.InputMode;
    const int16_t level = w.CurrentLevel;
    const bool any = w.SelectionCount > 0;
    EditorMenu m;
    for (const char* name :
         {"DelAllItem", "DelItem", "sep4", "xOnlyItem", "yOnlyItem", "Kabe2TkabeItem",
          "Tkabe2KabeItem", "sep5", "SelCanselItem", "sep51", "PropItem"}) {
        EditorMenuItem i;
        i.Name = name;
        m.push_back(std::move(i));
    }
    // A name missing from the list above yields the first item, DelAllItem. The references
    // returned point into the vector, so no item may be added while toBearing or prop is in use.
    auto item = [&m](const char* name) -> EditorMenuItem& {
        for (auto& i : m)
            if (i.Name == name) return i;
        return m.front();
    };
    const int16_t option = ModeSelectIndex(mode);
    // The beam mode has index 2 and gives "削除（梁）" before the tab; a mode without an option leaves
    // just the shortcut text.
    item("DelItem").Caption = option < 0 ? std::string("\tAlt+右クリック")
                                         : std::string("削除（") +
                                               kMenuModeCaptions[static_cast<std::size_t>(option)] +
                                               "）\tAlt+右クリック";
    for (const char* name : {"DelItem", "PropItem", "xOnlyItem", "yOnlyItem", "Kabe2TkabeItem",
                             "Tkabe2KabeItem", "SelCanselItem"})
        item(name).Enabled = any;
    // A selection box can be cancelled even when it caught no member.
    if (w.SelectionBoxShown != 0) item("SelCanselItem").Enabled = true;
    // A rectangle that holds no grid line of a direction holds no member either.
    item("DelAllItem").Enabled = w.AreaSelectionActive != 0 && !SelectionRangeEmpty();
    item("sep5").Visible = mode == input_mode::kBearingWalls || mode == input_mode::kBeams ||
                           mode == input_mode::kWalls;
    item("xOnlyItem").Visible = item("yOnlyItem").Visible = mode == input_mode::kBeams;
    EditorMenuItem& toBearing = item("Kabe2TkabeItem");
    toBearing.Visible = mode == input_mode::kWalls;
    // Having a selection is not enough here: at least one selected wall must have PartitionFlag 0.
    // WallCount is indexed from level 1 and WallTable by the level itself, so level 2 reads
    // WallCount[1] and WallTable[2].
    if (mode == input_mode::kWalls) {
        toBearing.Enabled = false;
        if (level >= 1 && level <= 4) {
            const int16_t count = plan.WallCount[level - 1];
            for (int16_t i = 0; i < count; ++i)
                if (MenuEntrySelected(i) && plan.WallTable[level][i].PartitionFlag == 0) {
                    toBearing.Enabled = true;
                    break;
                }
        }
    }
    item("Tkabe2KabeItem").Visible = mode == input_mode::kBearingWalls;
    EditorMenuItem& prop = item("PropItem");
    // PropItem already follows the selection; the cases below can only disable it further.
    switch (mode) {
        case input_mode::kColumns:
            if (level == plan.LowestStorey - 1) prop.Enabled = false;
            break;
        case input_mode::kBeams: {
            bool editable = false;
            // A level outside 0-8 counts as having no beams, which keeps the table index in range
            // and leaves the item disabled.
            const int16_t count = level >= 0 && level <= 8 ? plan.BeamCount[level] : int16_t{0};
            for (int16_t i = 0; i < count && !editable; ++i) {
                const int16_t kind = plan.BeamTable[level][i].Kind;
                // One selected beam of a kind other than 16 or 32 is enough, even among others of
                // those kinds.
                editable = MenuEntrySelected(i) && kind != 32 && kind != 16;
            }
            if (!editable) prop.Enabled = false;
            break;
        }
        case input_mode::kWalls:
        case input_mode::kFloorOutline:
            prop.Enabled = false;
            break;
        default:
            break;
    }
    return m;
}

// The pointer refers into `menu` itself and is valid only while that list lives unchanged.
const EditorMenuItem* FindEditorMenuItem(const EditorMenu& menu, const std::string& name) {
    for (const auto& i : menu)
        if (i.Name == name) return &i;
    return nullptr;
}

void PlanEditor::ShowEditorMenu() {
    const EditorMenu menu = ComputeEditorMenu();
    if (ShowPopupMenu) ShowPopupMenu(menu);
    // A selection made by the right click itself lasts only for the menu.
    if (ui::planWindow().SelectionBoxShown == 0 && ClearSelAll()) Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
