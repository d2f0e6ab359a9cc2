// Members entered and deleted by clicks on the framing plan: the first click of an input (a
// column at once, else the start of a two-point input), the second click that places the
// member, the line loads and floor-outline segments the editor stores itself, the cancel of a
// pending input, and the deletion of the member under the pointer.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "calc/beams/beam_lookups.h"
#include "calc/driver/table_growth.h"
#include "core/app_services.h"
#include "core/plan.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "edit/edit_hooks.h"
#include "edit/member_edit.h"
#include "edit/place_refusal.h"
#include "platform/ui.h"
#include "ui/planedit/grid_dialogs.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/option_index.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_mouse.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {
// Two input points that make a member: distinct, and on one grid line unless diagonals are
// allowed.
bool PlanSegmentInputValid(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool allowDiagonal) {
    if (x1 == x2 && y1 == y2) return false;
    return allowDiagonal || x1 == x2 || y1 == y2;
}
}  // namespace

void PlanEditor::PlaceFirstClick(int16_t gx, int16_t gy) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const auto start = [&w, gx, gy] {
        w.InputStartX = w.InputEndX = gx;
        w.InputStartY = w.InputEndY = gy;
        w.InputPending = 1;
    };
    switch (w.InputMode) {
        case input_mode::kColumns: {
            const int16_t level = w.CurrentLevel;
            const int16_t through = level > plan.TopStorey ? w.InputThroughStrut
                                    : level > plan.LowestStorey && level <= plan.TopStorey
                                        ? w.InputThroughColumn
                                        : int16_t{0};
            core::AddColumnOrStrut(level, gx, gy, w.InputColumnSize, w.InputColumnGrade, through,
                                   "");
            return;
        }
        case input_mode::kBeams:
            if (SelectedBeamKind() < 0) {
                platform::ui().MessageBox("「梁の種類」を指定してください", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::Warning);
                return;
            }
            start();
            return;
        case input_mode::kFloors:
            if (FloorKindCode() < 0) {
                platform::ui().MessageBox("「床の種類」を指定してください", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::Warning);
                return;
            }
            start();
            return;
        case input_mode::kGridBend:
            if (plan.GridBendCount >= 4) {
                platform::ui().MessageBox("軸折れは最大4個です。", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::None);
                return;
            }
            core::SetStatusText("軸折れの終点を指定して下さい。");
            start();
            return;
        default:
            start();
            return;
    }
}

void PlanEditor::PlaceSecondClick(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& w = ui::planWindow();
    const bool left = w.MouseUpButton == mouse::kLeft;
    const int16_t level = w.CurrentLevel;
    if (w.InputMode == input_mode::kFloors) {
        FloorCellsSecondClick(x1, y1, x2, y2);
        return;
    }
    CancelPendingInput();
    if (!left) return;
    switch (w.InputMode) {
        case input_mode::kBearingWalls: {
            const int16_t system = core::plan().BearingWallSystem;
            const bool diagonal = w.InputBraceKind == 0 && system != 1;
            if (!diagonal && x1 != x2 && y1 != y2)
                platform::ui().MessageBox("スジカイの有る斜めの壁は使用出来ません。", "TARMELIN",
                                          platform::BoxButtons::Ok, platform::BoxIcon::None);
            if (!PlanSegmentInputValid(x1, y1, x2, y2, diagonal)) return;
            int16_t code = 0;
            if (nzx_ == 0) code = static_cast<int16_t>(w.InputBraceKind * 256);
            if (nzx_ == 1) code = w.InputBraceKind;
            if (nzx_ == 2) code = static_cast<int16_t>(w.InputBraceKind * 257);
            int16_t high = 0, low = 0, orientation = 0;
            if (system == 1) {
                code = 0;
                const auto multiplier = [](float typed) {
                    const float v = std::clamp(typed * 10.0f, 0.0f, 300.0f);
                    return static_cast<int16_t>(std::nearbyint(v));  // halves to even
                };
                high = multiplier(proprietaryMultipliers_[0]);
                low = multiplier(proprietaryMultipliers_[1]);
                orientation = high == low ? 0 : (x2 - x1) + (y2 - y1) <= 0 ? 1 : -1;
            }
            core::AddBearingWall(level, x1, y1, x2, y2, w.InputFaceMultiplier, code, high, low,
                                 orientation, static_cast<int16_t>(shinKabe_ ? -1 : 0), "");
            return;
        }
        case input_mode::kBeams: {
            // A diagonal beam of a kind or level that takes none is refused by AddBeam, which
            // says which do.
            const int16_t kind = SelectedBeamKind();
            if (!PlanSegmentInputValid(x1, y1, x2, y2, true)) return;
            core::AddBeam(level, x1, y1, x2, y2, kind, w.InputBeamGrade, w.InputBeamWidth,
                          w.InputBeamDepth, "");
            return;
        }
        case input_mode::kWalls:
            if (!PlanSegmentInputValid(x1, y1, x2, y2, true)) return;
            core::AddWall(level, x1, y1, x2, y2, static_cast<int16_t>(majikiri_ ? 1 : 0), "");
            return;
        case input_mode::kLineLoads:
        case input_mode::kFloorOutline: {
            if (!PlanSegmentInputValid(x1, y1, x2, y2, true)) return;
            const bool loads = w.InputMode == input_mode::kLineLoads;
            if (x1 != x2 && y1 != y2)
                core::ShowCannotPlaceHere(std::string(loads ? "線荷重" : "床面外周") +
                                          "は縦か横の通りに入力してください。");
            else if (loads)
                AddLineLoad(x1, y1, x2, y2);
            else
                AddFloorOutlineSegment(x1, y1, x2, y2);
            return;
        }
        case input_mode::kGridBend: {
            core::SetStatusText("");
            SetInputMode(false);
            // A bend runs along one grid line: exactly one coordinate differs. The start point
            // clicked again ends the input.
            if (x1 == x2 && y1 == y2) return;
            if (x1 != x2 && y1 != y2) {
                core::ShowCannotPlaceHere("軸折れは縦か横の通りに入力してください。");
                return;
            }
            auto& bend = core::plan().GridBends[core::plan().GridBendCount];
            bend.StartX = x1;
            bend.StartY = y1;
            bend.EndX = x2;
            bend.EndY = y2;
            // The offset dialog records the bend when an offset other than 0 is typed.
            if (auto& show = planGridHooks().showBendForm) {
                BendForm form;
                form.Load();
                show(form);
            }
            return;
        }
        default:
            return;
    }
}

namespace {
// The first stored segment of the level that lies on the same grid line as the new one
// (normalised) and overlaps it by more than a point, -1 none. Segments that only touch end to
// end may stand together.
template <class Record>
int16_t PlanSegmentOverlaps(const core::List<Record>& table, int16_t count, int16_t level,
                            int16_t minX, int16_t minY, int16_t maxX, int16_t maxY) {
    for (int16_t k = 0; k < count; ++k) {
        const Record& r = table[k];
        if (r.Level != level) continue;
        if (minX == maxX && r.X1 == minX && r.X2 == minX && r.Y1 < maxY && r.Y2 > minY) return k;
        if (minY == maxY && r.Y1 == minY && r.Y2 == minY && r.X1 < maxX && r.X2 > minX) return k;
    }
    return -1;
}

// The refusal of a segment that overlaps stored segment `r` of the kind.
template <class Record>
void RefuseOverlappingSegment(const Record& r, const char* kind) {
    core::ShowCannotPlaceHere(core::PlacedMemberName(r.Level, r.X1, r.Y1, r.X2, r.Y2, kind) +
                              "と重なります。");
}
}  // namespace

void PlanEditor::AddLineLoad(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& plan = core::plan();
    // A load that is no number places nothing.
    const std::optional<double> load = core::TypedNumber(lineLoadTexts_[0]);
    if (!load) {
        core::ShowInvalidValue();
        return;
    }
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2),
                  maxY = std::max(y1, y2);
    // The undo record goes even when the segment is refused.
    ClearUndobuff();
    const int16_t overlapped =
        PlanSegmentOverlaps(plan.LineLoadTable, plan.LineLoadCount, level, minX, minY, maxX, maxY);
    if (overlapped >= 0) {
        RefuseOverlappingSegment(plan.LineLoadTable[overlapped], "線荷重");
        return;
    }
    const int16_t n = plan.LineLoadCount;
    calc::GrowTableA(n);
    core::LineLoadRecord r;
    r.Level = level;
    r.X1 = minX, r.X2 = maxX, r.Y1 = minY, r.Y2 = maxY;
    r.Load = static_cast<float>(*load);
    r.Name = core::StripLineBreaks(core::Trim(lineLoadTexts_[1]));
    plan.LineLoadTable[n] = std::move(r);
    ui::DrawLineLoads(3, n, n, 1);
    ++plan.LineLoadCount;
    core::InvalidateResults(0);
}

void PlanEditor::AddFloorOutlineSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    const int16_t minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2),
                  maxY = std::max(y1, y2);
    // The undo record goes even when the segment is refused.
    ClearUndobuff();
    const int16_t overlapped = PlanSegmentOverlaps(plan.FloorSegmentTable, plan.FloorSegmentCount,
                                                   level, minX, minY, maxX, maxY);
    if (overlapped >= 0) {
        RefuseOverlappingSegment(plan.FloorSegmentTable[overlapped], "床面外周");
        return;
    }
    const int16_t n = plan.FloorSegmentCount;
    calc::GrowTableB(n);
    plan.FloorSegmentTable[n] = core::FloorSegmentRecord{level, minX, maxX, minY, maxY};
    ui::DrawFloorOutline(n, n, 1);
    ++plan.FloorSegmentCount;
    core::InvalidateResults(0);
}

void PlanEditor::DeleteMemberAt(int16_t gx, int16_t gy) {
    auto& w = ui::planWindow();
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    constexpr int16_t kYes = -1;
    // Single members only while nothing is selected; joist cells whatever is selected.
    if (w.InputMode == input_mode::kFloors) {
        int16_t i = -1, j = -1;
        if (PickJoistPanelAt(w.MouseUpX, w.MouseUpY, i, j)) {
            DelNetaDir(level, i, j, static_cast<int16_t>(i + 1), static_cast<int16_t>(j + 1));
            if (loaded_ && picturesShown_ && w.RefreshPicture) w.RefreshPicture();
        }
        return;
    }
    if (w.SelectionCount > 0) return;
    switch (w.InputMode) {
        case input_mode::kColumns: {
            const int16_t k = calc::FindColumnAtNode(level, gx, gy);
            if (k >= 0) core::DeleteColumn(level, k, kYes, kYes);
            return;
        }
        case input_mode::kBearingWalls: {
            const int16_t k = PickBearingWallAt(0, w.MouseUpX, w.MouseUpY);
            if (k < 0) return;
            const auto& r = plan.BearingWallTable[level][k];
            core::DeleteBearingWallsAtSegment(level, r.X1, r.Y1, r.X2, r.Y2, kYes, kYes);
            return;
        }
        case input_mode::kBeams: {
            const int16_t k = PickBeamAt(w.MouseUpX, w.MouseUpY);
            if (k < 0) return;
            const auto& r = plan.BeamTable[level][k];
            core::DeleteBeamsAtSegment(level, r.StartX, r.StartY, r.EndX, r.EndY, kYes, kYes);
            return;
        }
        case input_mode::kWalls: {
            const int16_t k = PickWallAt(w.MouseUpX, w.MouseUpY);
            if (k < 0) return;
            const auto& r = plan.WallTable[level][k];
            core::DeleteWallsAtSegment(level, r.X1, r.Y1, r.X2, r.Y2, kYes, kYes);
            return;
        }
        case input_mode::kLineLoads: {
            const int16_t k = PickLineLoadAt(w.MouseUpX, w.MouseUpY);
            if (k >= 0) DeleteLineLoad(k, kYes);
            return;
        }
        case input_mode::kFloorOutline: {
            const int16_t k = PickFloorSegmentAt(w.MouseUpX, w.MouseUpY);
            if (k >= 0) DeleteFloorSegment(k, kYes);
            return;
        }
        default:
            return;
    }
}

void PlanEditor::CancelPendingInput() {
    auto& w = ui::planWindow();
    if (w.InputPending == 0) return;
    // The sides of a polygon entered so far, then the guide line, are drawn once more in XOR:
    // that takes them off the plan. The vertices stay for the caller that closes the polygon.
    if (w.InputMode == input_mode::kFloors && w.PolygonFloorInput == 1) {
        const int16_t guideShown = w.RubberLineShown;  // the sides say nothing of the guide
        for (int k = 0; k + 1 < w.PolyVertexCount; ++k)
            DrawRubberLine(w.PolyVertexX[Idx(k)], w.PolyVertexY[Idx(k)], w.PolyVertexX[Idx(k + 1)],
                           w.PolyVertexY[Idx(k + 1)], 1);
        w.RubberLineShown = guideShown;
    }
    DrawRubberLine(w.InputStartX, w.InputStartY, w.InputEndX, w.InputEndY, 2);
    w.InputPending = 0;
    if (w.RefreshPicture) w.RefreshPicture();
}

}  // namespace ui::planedit
