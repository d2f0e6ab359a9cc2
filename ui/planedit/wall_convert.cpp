// Turning the selected walls of the storey into bearing walls and back. The ends and the note
// go across; what only one kind has is dropped, so a converted bearing wall carries no
// sheathing and no brace until the bearing-wall dialog gives it some. Members are not joined
// with others on the same grid line, as the interactive input would.
#include <string>
#include <utility>
#include <vector>

#include "core/app_services.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_delete.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

core::BearingWallRecord BearingWallFromWall(const ConvertedWall& w, int16_t bearingWallSystem) {
    core::BearingWallRecord r;
    r.X1 = w.X1;
    r.X2 = w.X2;
    r.Y1 = w.Y1;
    r.Y2 = w.Y2;
    r.SheathingMultiplier = 0;
    r.BracingSystem = bearingWallSystem;
    r.ProprietaryHighMultiplier = r.ProprietaryLowMultiplier = r.ProprietaryOrientation = 0;
    r.BracingCode = 0;
    r.StiffnessFactor = 0;
    r.WallHeight = 0;
    r.ShinkabeFlag = 0;
    r.Note = w.Note;
    return r;
}

core::WallRecord WallFromBearingWall(const ConvertedWall& w) {
    core::WallRecord r;
    r.X1 = w.X1;
    r.X2 = w.X2;
    r.Y1 = w.Y1;
    r.Y2 = w.Y2;
    r.PartitionFlag = 0;
    r.Note = w.Note;
    return r;
}

namespace {

constexpr int16_t kConvertNoSave = 0;
constexpr int16_t kConvertInvalidate = -1;

bool ConvertSelected(int16_t i) {
    return ui::planWindow().Selected(i);
}

// The members of `table` (count entries) that are selected and pass `take`, highest index first.
template <class Record, class Take>
std::vector<ConvertedWall> CollectSelected(const core::List<Record>& table, int16_t count, Take take) {
    std::vector<ConvertedWall> out;
    for (int16_t i = static_cast<int16_t>(count - 1); i >= 0; --i) {
        const Record& r = table[i];
        if (ConvertSelected(i) && r.Deleted == 0 && take(r)) out.push_back({r.X1, r.Y1, r.X2, r.Y2, r.Note});
    }
    return out;
}

}  // namespace

void PlanEditor::Kabe2Tkabe() {
    auto& plan = core::plan();
    const int16_t storey = ui::planWindow().CurrentLevel;
    ClearUndobuff();
    if (storey < 1 || storey > 4) {
        SelCansel();
        core::InvalidateResults(0);
        return;
    }
    const auto ordinary = [](const core::WallRecord& w) { return w.PartitionFlag == 0; };
    const std::vector<ConvertedWall> walls =
        CollectSelected(plan.WallTable[storey], plan.WallCount[storey - 1], ordinary);
    const auto n = static_cast<int32_t>(walls.size());
    if (plan.BearingWallCount[storey - 1] + n >= plan.CapacityLimits[1]) {
        core::ShowEditWarning("耐力壁の数が多すぎます。");
        return;
    }
    for (int16_t i = static_cast<int16_t>(plan.WallCount[storey - 1] - 1); i >= 0; --i) {
        if (i >= plan.WallCount[storey - 1]) continue;
        const core::WallRecord& w = plan.WallTable[storey][i];
        if (!ConvertSelected(i) || !ordinary(w)) continue;
        const int16_t x1 = w.X1, y1 = w.Y1, x2 = w.X2, y2 = w.Y2;
        core::DeleteWallsAtSegment(storey, x1, y1, x2, y2, kConvertNoSave, kConvertInvalidate);
    }
    const bool draw = loaded_ && picturesShown_;
    for (const ConvertedWall& w : walls) {
        int16_t& count = plan.BearingWallCount[storey - 1];
        const int16_t e = count;
        core::MarkMember(core::kMarkSet, storey, w.X1, w.Y1, w.X2, w.Y2, 0, 0, core::occ_kind::kBearingWall);
        plan.BearingWallTable[storey][e] = BearingWallFromWall(w, plan.BearingWallSystem);
        if (draw) ui::DrawTKabeAll(3, e, e, 1);
        count = static_cast<int16_t>(e + 1);
    }
    SelCansel();
    core::InvalidateResults(0);
    NotifyChanged();
}

void PlanEditor::Tkabe2Kabe() {
    auto& plan = core::plan();
    const int16_t storey = ui::planWindow().CurrentLevel;
    ClearUndobuff();
    if (storey < 1 || storey > 4) {
        SelCansel();
        core::InvalidateResults(0);
        return;
    }
    const auto any = [](const core::BearingWallRecord&) { return true; };
    const std::vector<ConvertedWall> walls =
        CollectSelected(plan.BearingWallTable[storey], plan.BearingWallCount[storey - 1], any);
    const auto n = static_cast<int32_t>(walls.size());
    if (plan.WallCount[storey - 1] + n >= plan.WallCapacity) {
        core::ShowEditWarning("壁の数が多すぎます。");
        return;
    }
    for (int16_t i = static_cast<int16_t>(plan.BearingWallCount[storey - 1] - 1); i >= 0; --i) {
        if (i >= plan.BearingWallCount[storey - 1] || !ConvertSelected(i)) continue;
        const core::BearingWallRecord& w = plan.BearingWallTable[storey][i];
        const int16_t x1 = w.X1, y1 = w.Y1, x2 = w.X2, y2 = w.Y2;
        core::DeleteBearingWallsAtSegment(storey, x1, y1, x2, y2, kConvertNoSave, kConvertInvalidate);
    }
    const bool draw = loaded_ && picturesShown_;
    for (const ConvertedWall& w : walls) {
        int16_t& count = plan.WallCount[storey - 1];
        const int16_t e = count;
        core::MarkMember(core::kMarkSet, storey, w.X1, w.Y1, w.X2, w.Y2, 0, 0, core::occ_kind::kWall);
        plan.WallTable[storey][e] = WallFromBearingWall(w);
        if (draw) ui::DrawKabeAll(e, e, 1);
        count = static_cast<int16_t>(e + 1);
    }
    SelCansel();
    core::InvalidateResults(0);
    NotifyChanged();
}

}  // namespace ui::planedit
