/*
 * Owns the one plan-window state object and brings it to its load values, either keeping the
 * attached pictures and callbacks or dropping them first. The other functions work around that
 * state: figures are appended to point batches, selection flags are read and written with bounds
 * checks, and screen metrics and coordinates are turned into usable numbers. Selection tables
 * start empty and grow on the first write, so a reset also clears the selection.
 */
#include "ui/planview/plan_window.h"

#include <cmath>
#include <limits>

#include "calc/beams/beam_lookups.h"
#include "core/app_state.h"
#include "core/plan.h"
#include "core/text.h"
#include "ui/planview/plan_texts.h"

namespace ui {

// The count is pushed after the points, so Counts always splits Points into its figures; four
// points add a 4. An empty list still adds a count of 0, after which Empty() is false.
void PointBatch::Add(std::initializer_list<std::array<int32_t, 2>> points) {
    for (const auto& p : points)
        Points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1])});
    Counts.push_back(static_cast<int>(points.size()));
}

void PointBatch::Add(const std::vector<std::array<int32_t, 2>>& points) {
    for (const auto& p : points)
        Points.push_back({static_cast<float>(p[0]), static_cast<float>(p[1])});
    Counts.push_back(static_cast<int>(points.size()));
}

// An entry beyond the table has never been written and reads as unselected.
bool PlanWindowState::Selected(int entry) const {
    return entry >= 0 && entry < static_cast<int>(SegmentSelection.size()) &&
           SegmentSelection[static_cast<size_t>(entry)] != 0;
}

void PlanWindowState::SetSelected(int entry, bool selected) {
    if (entry < 0) return;
    if (entry >= static_cast<int>(SegmentSelection.size()))
        SegmentSelection.resize(static_cast<size_t>(entry) + 1, 0);
    SegmentSelection[static_cast<size_t>(entry)] = selected ? -1 : 0;
}

namespace {
// Without the range check a y past the last line would alias the next column: with MaxGrid 10 the
// side is 11, (2, 3) gives 25, and (2, 11) would give 33, the same as (3, 0).
int PointIndex(int x, int y) {
    const int side = core::plan().MaxGrid + 1;
    if (x < 0 || y < 0 || x >= side || y >= side) return -1;
    return x * side + y;
}
}  // namespace

bool PlanWindowState::PointSelected(int x, int y) const {
    const int k = PointIndex(x, y);
    return k >= 0 && k < static_cast<int>(PointSelection.size()) &&
           PointSelection[static_cast<size_t>(k)] != 0;
}

void PlanWindowState::SetPointSelected(int x, int y, bool selected) {
    const int k = PointIndex(x, y);
    if (k < 0) return;
    if (k >= static_cast<int>(PointSelection.size()))
        PointSelection.resize(static_cast<size_t>(k) + 1, 0);
    PointSelection[static_cast<size_t>(k)] = selected ? -1 : 0;
}

PlanWindowState& planWindow() {
    static PlanWindowState state;
    return state;
}

// Pictures, callbacks and batch storage are taken out before the whole-struct assignment, which
// would otherwise wipe them, and are put back afterwards.
void ResetPlanWindow() {
    auto& w = planWindow();
    platform::PrinterSurface* plan = w.EditPic0;
    platform::PrinterSurface* xRuler = w.xPic0;
    platform::PrinterSurface* yRuler = w.Ypic0;
    auto refresh = std::move(w.RefreshPicture);
    auto underlay = std::move(w.DrawUnderlay);
    // The batches keep their storage from window to window.
    PointBatch points = std::move(w.PolyPoints), points2 = std::move(w.PolyPoints2);
    w = PlanWindowState{};
    w.EditPic0 = plan;
    w.xPic0 = xRuler;
    w.Ypic0 = yRuler;
    w.RefreshPicture = std::move(refresh);
    w.DrawUnderlay = std::move(underlay);
    w.PolyPoints = std::move(points);
    w.PolyPoints2 = std::move(points2);
    w.PolyPoints.Clear();
    w.PolyPoints2.Clear();

    // A negative MaxGrid counts as 0, so each table has at least one element.
    const size_t n = static_cast<size_t>(std::max<int>(core::plan().MaxGrid, 0)) + 1;
    w.GridScreenX.assign(n, 0);
    w.GridScreenY.assign(n, 0);
    w.GridPixelX.assign(n, 0);
    w.GridPixelY.assign(n, 0);
    for (auto& check : w.IsDrawCheck) check.Value = true;
    // One-character labels of the end-hardware codes: the last character of each code's
    // text, then "A" for automatic and "X" for none.
    for (int code = -2; code <= 29; ++code) {
        const std::string text = calc::JointKindText(static_cast<int16_t>(code), true);
        const auto chars = core::SplitChars(text);
        w.HardwareLabels[static_cast<size_t>(code + 2)] =
            chars.empty() ? std::string() : text.substr(chars.back().start, chars.back().size);
    }
    // Indices 1 and 2 are codes -1 and 0; these must follow the loop, which fills every slot.
    w.HardwareLabels[1] = "A";
    w.HardwareLabels[2] = "X";
    w.OnOffTexts = {"ON", "OFF", "ON"};
    w.InfoLabels = PanelLabels();
    w.InfoRowCounts = PanelRowCounts();
}

// The pointers and callbacks are cleared first because ResetPlanWindow carries over whatever it
// finds there.
void ResetPlanViewState() {
    auto& w = planWindow();
    w.EditPic0 = w.xPic0 = w.Ypic0 = nullptr;
    w.RefreshPicture = nullptr;
    w.DrawUnderlay = nullptr;
    ResetPlanWindow();
}

void AttachPlanPictures(platform::PrinterSurface* plan, platform::PrinterSurface* xRuler,
                        platform::PrinterSurface* yRuler) {
    auto& w = planWindow();
    w.EditPic0 = plan;
    w.xPic0 = xRuler;
    w.Ypic0 = yRuler;
    for (auto* s : {plan, xRuler, yRuler})
        if (s != nullptr) s->SetFont(plan_const::PictureFont());
}

// Falls back to 15 without a hook or when it returns zero, a negative number or NaN, so callers
// can divide by the result.
float ScreenTwipsPerPixelX() {
    const auto& f = core::screenHooks().ScreenTwipsPerPixelX;
    const float t = f ? f() : 15.0f;
    return t > 0 ? t : 15.0f;
}

float ScreenTwipsPerPixelY() {
    const auto& f = core::screenHooks().ScreenTwipsPerPixelY;
    const float t = f ? f() : 15.0f;
    return t > 0 ? t : 15.0f;
}

bool IsStrutLevel(int16_t level) {
    return level == core::plan().LowestStorey - 1 || level > 4;
}

// 2.5 gives 2 and 3.5 gives 4 in the default rounding mode. The negated test also catches NaN,
// which ends up as the int32 maximum.
int32_t Nearest(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace ui
