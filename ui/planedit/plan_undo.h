#pragma once
// The framing-plan editor's one-level undo: the last member deleted with the mouse, kept so
// that Backspace can put it back. A record is kept only by a single deletion that asks for it;
// additions, deletions that do not ask, conversions and every change of level, mode or window
// forget it. The status bar hint "ＢＳキーで削除を取り消せます。" follows every change of the kind.
#include <cstdint>

#include "core/app_state.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"

namespace ui::planedit {

// What the record holds (`UndoKind`); 2 and 5 are not used.
namespace undo_kind {
constexpr int16_t kNone = 0;
constexpr int16_t kColumn = 1;
constexpr int16_t kBearingWall = 3;
constexpr int16_t kBeam = 4;
constexpr int16_t kWall = 6;
constexpr int16_t kLineLoad = 7;
constexpr int16_t kFloorSegment = 8;
constexpr int16_t kFloorPanel = 9;
}  // namespace undo_kind

// One saved copy per member kind; only the one `UndoKind` names is meaningful. The storey or
// level of columns, beams, walls and bearing walls is not kept: the record goes back to the
// level shown at the restore, which is the one it came from because a level switch empties it.
struct PlanUndoRecord {
    int16_t UndoKind = undo_kind::kNone;
    core::ColumnRecord UndoColumn;
    core::BearingWallRecord UndoBearingWall;
    core::BeamRecord UndoBeam;
    core::WallRecord UndoWall;
    core::LineLoadRecord UndoLineLoad;
    core::FloorSegmentRecord UndoFloorSegment;
    core::FloorPanelRecord UndoFloorPanel;
};
PlanUndoRecord& planUndo();

// UndoKind := 0, then the status hint.
void ClearUndobuff();
// Keeps a copy of a deleted member as the thing to undo, then the status hint.
void SaveUndo(const core::ColumnRecord& r);
void SaveUndo(const core::BearingWallRecord& r);
void SaveUndo(const core::BeamRecord& r);
void SaveUndo(const core::WallRecord& r);
void SaveUndo(const core::LineLoadRecord& r);
void SaveUndo(const core::FloorSegmentRecord& r);
void SaveUndo(const core::FloorPanelRecord& r);

// The plan window's hold on the undo members of the edit hooks and on the editor's UndoKind:
// Install while the window is loaded, Restore puts back what was there before.
class PlanUndoHooks {
  public:
    void Install();
    void Restore();
    ~PlanUndoHooks() { Restore(); }

  private:
    core::EditorUndoHooks savedUndo_;
    std::function<int16_t()> savedKind_;
    bool installed_ = false;
};

}  // namespace ui::planedit
