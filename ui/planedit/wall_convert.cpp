// Turning the selected walls of the storey into bearing walls and back. The ends and the note
// go across; what only one kind has is dropped, so a converted bearing wall carries no
// sheathing and no brace until the bearing-wall dialog gives it some. Members are not joined
// with others on the same grid line, as the interactive input would.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_services.h"
#include "core/plan.h"
#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_selection.h"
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
    return MemberSelected(i);
}

// One direction of a conversion on a storey: the source and target tables with their counts,
// the target's capacity and the box when it would fill, which source members qualify, how one
// is removed, how a target record is made, its occupancy kind and how it is drawn.
template <class From, class To>
struct WallConversion {
    core::List<From>& from;
    int16_t& fromCount;
    core::List<To>& to;
    int16_t& toCount;
    int32_t capacity;
    const char* full;
    std::function<bool(const From&)> take;
    std::function<void(int16_t x1, int16_t y1, int16_t x2, int16_t y2)> remove;
    std::function<To(const ConvertedWall&)> make;
    int16_t occupancyKind;
    std::function<void(int16_t entry)> draw;
};

// Collects the selected qualifying members (highest index first), refuses when the target
// would fill (false, nothing changed), removes them, and appends the new records in the order
// collected.
template <class From, class To>
bool ConvertWalls(int16_t storey, const WallConversion<From, To>& c) {
    std::vector<ConvertedWall> list;
    for (int16_t i = static_cast<int16_t>(c.fromCount - 1); i >= 0; --i) {
        const From& r = c.from[i];
        if (ConvertSelected(i) && r.Deleted == 0 && c.take(r))
            list.push_back({r.X1, r.Y1, r.X2, r.Y2, r.Note});
    }
    if (c.toCount + static_cast<int32_t>(list.size()) >= c.capacity) {
        core::ShowEditWarning(c.full);
        return false;
    }
    for (int16_t i = static_cast<int16_t>(c.fromCount - 1); i >= 0; --i) {
        if (i >= c.fromCount) continue;
        const From& r = c.from[i];
        if (ConvertSelected(i) && c.take(r)) c.remove(r.X1, r.Y1, r.X2, r.Y2);
    }
    for (const ConvertedWall& w : list) {
        const int16_t e = c.toCount;
        core::MarkMember(core::kMarkSet, storey, w.X1, w.Y1, w.X2, w.Y2, 0, 0, c.occupancyKind);
        c.to[e] = c.make(w);
        c.draw(e);
        c.toCount = static_cast<int16_t>(e + 1);
    }
    return true;
}

}  // namespace

void PlanEditor::Kabe2Tkabe() {
    auto& plan = core::plan();
    const int16_t storey = ui::planWindow().CurrentLevel;
    ClearUndobuff();
    if (storey >= 1 && storey <= 4) {
        const bool draw = loaded_ && picturesShown_;
        const WallConversion<core::WallRecord, core::BearingWallRecord> c{
            plan.WallTable[storey],
            plan.WallCount[storey - 1],
            plan.BearingWallTable[storey],
            plan.BearingWallCount[storey - 1],
            plan.CapacityLimits[1],
            "耐力壁の数が多すぎます。",
            [](const core::WallRecord& w) { return w.PartitionFlag == 0; },
            [storey](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
                core::DeleteWallsAtSegment(storey, x1, y1, x2, y2, kConvertNoSave,
                                           kConvertInvalidate);
            },
            [system = plan.BearingWallSystem](const ConvertedWall& w) {
                return BearingWallFromWall(w, system);
            },
            core::occ_kind::kBearingWall,
            [draw](int16_t e) {
                if (draw) ui::DrawTKabeAll(3, e, e, 1);
            }};
        if (!ConvertWalls(storey, c)) return;
    }
    SelCansel();
    core::InvalidateResults(0);
    NotifyChanged();
}

void PlanEditor::Tkabe2Kabe() {
    auto& plan = core::plan();
    const int16_t storey = ui::planWindow().CurrentLevel;
    ClearUndobuff();
    if (storey >= 1 && storey <= 4) {
        const bool draw = loaded_ && picturesShown_;
        const WallConversion<core::BearingWallRecord, core::WallRecord> c{
            plan.BearingWallTable[storey],
            plan.BearingWallCount[storey - 1],
            plan.WallTable[storey],
            plan.WallCount[storey - 1],
            plan.WallCapacity,
            "壁の数が多すぎます。",
            [](const core::BearingWallRecord&) { return true; },
            [storey](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
                core::DeleteBearingWallsAtSegment(storey, x1, y1, x2, y2, kConvertNoSave,
                                                  kConvertInvalidate);
            },
            [](const ConvertedWall& w) { return WallFromBearingWall(w); },
            core::occ_kind::kWall,
            [draw](int16_t e) {
                if (draw) ui::DrawKabeAll(e, e, 1);
            }};
        if (!ConvertWalls(storey, c)) return;
    }
    SelCansel();
    core::InvalidateResults(0);
    NotifyChanged();
}

}  // namespace ui::planedit
