// Floors entered on the framing plan: joist-panel cells filled as the rectangle two clicks
// span, and polygon floor panels entered vertex by vertex (three or four grid points).
#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "core/app_services.h"
#include "core/fatal_error.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "edit/member_edit.h"
#include "plan_geometry/plan_polygons.h"
#include "geometry/region.h"
#include "platform/ui.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planedit/plan_undo.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {
constexpr int16_t kBadPolygonCountError = 10362;
// Why an outline closed is no floor panel.
constexpr const char* kPolygonRule =
    "床の多角形は、辺の交わらない凸の３角形か４角形として入力してください。\r\n"
    "一直線に並ぶ３点は角になりません。";
}  // namespace

void PlanEditor::FloorCellsSecondClick(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    auto& w = ui::planWindow();
    // Two distinct points on one grid line span no cell: the input waits for another end. The
    // start point clicked again ends the input (its rectangle holds no cell).
    if ((x1 == x2) != (y1 == y2)) return;
    if (w.MouseUpButton == mouse::kLeft) {
        CancelPendingInput();
        AddJoistPanelCells(FloorKindCode(), x1, y1, x2, y2);
    } else if (w.MouseUpButton == mouse::kRight && (w.NoModifier != 0 || w.AltOnly != 0)) {
        CancelPendingInput();
        DelNetaDir(w.CurrentLevel, x1, y1, x2, y2);
    }
}

void PlanEditor::PolygonFloorClick(EditAction action, bool pending, int16_t gx, int16_t gy) {
    auto& w = ui::planWindow();
    const auto update = [&w](int16_t x, int16_t y) {
        w.InputStartX = w.InputEndX = x;
        w.InputStartY = w.InputEndY = y;
        w.InputPending = 1;
    };
    const auto close = [this, &w] {
        CancelPendingInput();
        // The first point clicked again as the second ends the input: nothing was drawn.
        if (w.PolyVertexCount < 2) return;
        std::array<int16_t, 4> xs = w.PolyVertexX, ys = w.PolyVertexY;
        if (w.PolyVertexCount < 3 ||
            geometry::PolygonFromGridLists(std::span<int16_t>(xs), std::span<int16_t>(ys),
                                           w.PolyVertexCount) == 0) {
            core::ShowCannotPlaceHere(kPolygonRule);
            return;
        }
        AddpNeta(xs, ys, w.PolyVertexCount);
    };
    if (!pending) {
        if (action == EditAction::Place) {
            std::string m;
            if (!joistDirs_[static_cast<std::size_t>(joistDirSelected_)].Enabled)
                m = "「根太向」　を指定してください";
            if (FloorKindCode() < 0)
                m += std::string(m.empty() ? "" : "\r\n") + "「床の種類」を指定してください";
            if (!m.empty()) {
                platform::ui().MessageBox(m, "TARMELIN", platform::BoxButtons::Ok,
                                          platform::BoxIcon::Warning);
                return;
            }
            w.PolyVertexX[0] = gx;
            w.PolyVertexY[0] = gy;
            w.PolyVertexCount = 1;
            update(gx, gy);
        }
    } else if (w.MouseUpButton == mouse::kLeft) {
        if (gx == w.PolyVertexX[0] && gy == w.PolyVertexY[0]) {
            close();
        } else if (w.PolyVertexCount >= 3) {
            // A fourth vertex closes the outline at once.
            CancelPendingInput();
            w.PolyVertexX[3] = gx;
            w.PolyVertexY[3] = gy;
            w.PolyVertexCount = 4;
            close();
        } else {
            // The side to the new vertex stays on the plan; the guide now starts there.
            update(gx, gy);
            w.PolyVertexX[static_cast<std::size_t>(w.PolyVertexCount)] = gx;
            w.PolyVertexY[static_cast<std::size_t>(w.PolyVertexCount)] = gy;
            ++w.PolyVertexCount;
        }
    } else {
        CancelPendingInput();
    }
    // Whatever happened, a right click deletes the panel under it.
    if (w.MouseUpButton != mouse::kRight) return;
    // The menu only where no panel was found.
    if (const int16_t k = findpNeta(w.MouseUpX, w.MouseUpY); k >= 0)
        DelpNeta(k, -1);
    else if (action == EditAction::ContextMenu && w.SelectionBoxShown != 0)
        ShowEditorMenu();
}

void PlanEditor::AddJoistPanelCells(int16_t floorCode, int16_t x1, int16_t y1, int16_t x2,
                                    int16_t y2) {
    auto& plan = core::plan();
    const auto& w = ui::planWindow();
    const int16_t level = w.CurrentLevel;
    ClearUndobuff();
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const int last = plan.MaxGrid - 2;
    for (int i = std::max<int>(x1, 1); i <= std::min<int>(x2 - 1, last); ++i)
        for (int j = std::max<int>(y1, 1); j <= std::min<int>(y2 - 1, last); ++j) {
            const auto ci = static_cast<int16_t>(i), cj = static_cast<int16_t>(j);
            if (picturesShown_) ui::DrawJoistPanelCell(2, ci, cj, 3);
            core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
            cell.FloorCode = static_cast<int16_t>(w.InputJoistDirection + floorCode);
            cell.ShearStrength = w.InputFloorShear;
            cell.Note.clear();
            if (picturesShown_) ui::DrawJoistPanelCell(1, ci, cj, 3);
        }
    if (w.RefreshPicture) w.RefreshPicture();
    core::InvalidateResults(0);
}

void PlanEditor::AddpNeta(const std::array<int16_t, 4>& xs, const std::array<int16_t, 4>& ys,
                          int16_t n) {
    auto& plan = core::plan();
    const auto& w = ui::planWindow();
    ClearUndobuff();
    const int16_t k = plan.FloorPanelCount;
    if (n != 3 && n != 4) {
        core::ShowFatalError(kBadPolygonCountError);
        return;
    }
    geometry::GrowPolygonJoists(k);
    core::FloorPanelRecord& r = plan.FloorPanelTable[k];
    r = core::FloorPanelRecord{};
    for (int v = 0; v < n; ++v) {
        r.VertexX[static_cast<std::size_t>(v)] = xs[static_cast<std::size_t>(v)];
        r.VertexY[static_cast<std::size_t>(v)] = ys[static_cast<std::size_t>(v)];
    }
    r.Level = w.CurrentLevel;
    r.FloorKind = FloorKindCode();
    r.ShearStrength = w.InputFloorShear;
    r.VertexCount = n;
    r.JoistDirection = w.InputJoistDirection;
    if (picturesShown_) ui::DrawPnetaAll(3, k, k, 1);
    ++plan.FloorPanelCount;
    if (w.RefreshPicture) w.RefreshPicture();
    core::InvalidateResults(0);
}

int16_t PlanEditor::findpNeta(int32_t mx, int32_t my) const {
    const auto& plan = core::plan();
    const int16_t level = ui::planWindow().CurrentLevel;
    for (int16_t k = 0; k < plan.FloorPanelCount; ++k) {
        if (plan.FloorPanelTable[k].Level != level) continue;
        if (geometry::PointIn(geometry::Point{mx, my}, ui::FloorPanelOutline(k, true)) == 1)
            return k;
    }
    return -1;
}

}  // namespace ui::planedit
