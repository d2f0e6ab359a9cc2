/*
 * Loads a JWW drawing, shows it in grey under the plan and lets its lines and points be picked.
 * CommandJWClick runs the open form, whose Ok leaves the path in gridEdit() and the read options
 * in exchange::underlay(); LoadUnderlay then reads the file and turns the display on. A pick
 * converts the picture point to plan lengths, looks for a line or point near it, highlights it and
 * opens the menu. Drawing positions have the underlay's origin subtracted before they are placed
 * in the plan.
 */
#include "ui/planedit/plan_underlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "core/app_state.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/text.h"
#include "exchange/jww_underlay.h"
#include "platform/ui.h"
#include "ui/planedit/grid_edit_state.h"
#include "ui/planedit/plan_editor.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_redraw.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_window.h"

namespace ui::planedit {

namespace {

constexpr uint32_t kSnapColour = 0x00FFFF;  // yellow
constexpr double kSnapReach = 70;           // twips

// The snap tolerance: 70 twips as a squared plan length (m²).
float SnapTolerance2() {
    // Dividing by the scale keeps the reach the same on the picture at any zoom: at 700 twips per
    // metre it is 0.1 m, squared 0.01. PlanScale must not be 0, which the callers check first.
    const double t = kSnapReach / ui::planWindow().PlanScale;
    return static_cast<float>(t * t);
}

void RefreshPlanPicture() {
    if (const auto& refresh = ui::planWindow().RefreshPicture) refresh();
}

}  // namespace

// Percent to a grey level, 0 black and 100 white. In the default rounding mode halves go to the
// even number: 50 gives 127.5 and so 128, 30 gives 76.5 and so 76.
int32_t UnderlayGrey(int16_t grayScale) {
    return static_cast<int32_t>(std::nearbyint(grayScale * 255.0 / 100.0));
}

float ScreenXToModel(int32_t x) {
    const auto& w = ui::planWindow();
    // The scale is cast because a division of integers would drop the fraction: x 1250 with offset
    // 1000 and scale 500 is 0.5.
    return static_cast<float>((x - w.PlanOffsetX) / static_cast<double>(w.PlanScale));
}

float ScreenYToModel(int32_t y) {
    const auto& w = ui::planWindow();
    // Offset minus y, since picture y grows downwards and plan y upwards: offset 4000, y 3000 and
    // scale 500 give 2.
    return static_cast<float>((w.PlanOffsetY - y) / static_cast<double>(w.PlanScale));
}

// Gives the drawing's upper corner measured from its origin, not its size. On false x and y are
// left as they were.
bool ShownUnderlayExtent(float& x, float& y) {
    const auto& u = exchange::underlay();
    if (u.DataLoaded == 0 || gridEdit().JwShown == 0) return false;
    x = static_cast<float>(u.MaxX - u.OriginX);
    y = static_cast<float>(u.MaxY - u.OriginY);
    return true;
}

void DrawUnderlay() {
    if (gridEdit().JwShown == 0) return;
    auto& w = ui::planWindow();
    if (w.EditPic0 == nullptr) return;
    const auto& u = exchange::underlay();
    const auto ox = static_cast<float>(u.OriginX), oy = static_cast<float>(u.OriginY);
    // The batch belongs to the window and is reused, so it is emptied before filling and again at
    // the end.
    PointBatch& batch = w.PolyPoints2;
    batch.Clear();
    for (const auto& l : u.Lines)
        batch.Add({{ui::ModelXToPixel(l.X1 - ox), ui::ModelYToPixel(l.Y1 - oy)},
                   {ui::ModelXToPixel(l.X2 - ox), ui::ModelYToPixel(l.Y2 - oy)}});
    if (!batch.Empty()) {
        // Clamped so that the level fits one byte; a value above 255 would spill into the next
        // colour channel. Level 128 makes 0x808080.
        const auto g =
            static_cast<uint32_t>(std::clamp(UnderlayGrey(core::app().GrayScale), 0, 255));
        w.EditPic0->SetDrawMode(platform::kDrawCopy);
        ui::SetForeColour(*w.EditPic0, g | (g << 8) | (g << 16), 1);
        ui::DrawBatch(*w.EditPic0, batch);
    }
    batch.Clear();
}

void FindJwLine(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    // The conversions and the tolerance divide by the scale.
    if (w.PlanScale <= 0) return;
    const auto& u = exchange::underlay();
    const auto line =
        exchange::FindSnapLine(ScreenXToModel(x), ScreenYToModel(y), SnapTolerance2());
    if (!line) return;
    const auto ox = static_cast<float>(u.OriginX), oy = static_cast<float>(u.OriginY);
    if (w.EditPic0 != nullptr) {
        ui::SetForeColour(*w.EditPic0, kSnapColour, 1);
        w.EditPic0->SetDrawMode(platform::kDrawCopy);
        // The coordinates below are pixels, so the surface must be switched before the line is
        // drawn.
        ui::UsePixels(*w.EditPic0);
        w.EditPic0->Line(static_cast<float>(ui::ModelXToPixel(line->X1 - ox)),
                         static_cast<float>(ui::ModelYToPixel(line->Y1 - oy)),
                         static_cast<float>(ui::ModelXToPixel(line->X2 - ox)),
                         static_cast<float>(ui::ModelYToPixel(line->Y2 - oy)));
        RefreshPlanPicture();
    }
    auto& g = gridEdit();
    // Ends less than 0.0001 apart in Y make the line horizontal, with its Y as the position; any
    // other line is taken by the X of its first end.
    const bool horizontal = std::fabs(line->Y1 - line->Y2) < 0.0001f;
    g.JwMenu = {!horizontal, horizontal, false};
    g.PickedJwLinePos = horizontal ? line->Y1 - oy : line->X1 - ox;
    if (auto& popup = planGridHooks().popupJwMenu) popup();
}

void FindJwPoint(int32_t x, int32_t y) {
    auto& w = ui::planWindow();
    if (w.PlanScale <= 0) return;
    auto& u = exchange::underlay();
    const auto point =
        exchange::FindSnapPoint(ScreenXToModel(x), ScreenYToModel(y), SnapTolerance2());
    if (!point) return;
    if (w.EditPic0 != nullptr) {
        const auto px =
            static_cast<float>(ui::ModelXToPixel(point->X - static_cast<float>(u.OriginX)));
        const auto py =
            static_cast<float>(ui::ModelYToPixel(point->Y - static_cast<float>(u.OriginY)));
        ui::SetForeColour(*w.EditPic0, kSnapColour, 1);
        w.EditPic0->SetDrawMode(platform::kDrawCopy);
        ui::UsePixels(*w.EditPic0);
        w.EditPic0->Ellipse(px - 3, py - 3, px + 3, py + 3);
        RefreshPlanPicture();
    }
    auto& g = gridEdit();
    g.JwMenu = {false, false, true};
    // Cleared before the menu opens and tested right after it returns, so only a choice made in
    // this menu moves the origin.
    g.JwSetOriginPending = 0;
    if (auto& popup = planGridHooks().popupJwMenu) popup();
    if (g.JwSetOriginPending != 0) {
        // Makes the picked point the plan's (0, 0), as drawing subtracts the origin from each
        // coordinate.
        u.OriginX = point->X;
        u.OriginY = point->Y;
        if (core::app().PlanWindowOpen != 0) ui::redraw();
        RefreshPlanPicture();
    }
    g.JwSetOriginPending = 0;
}

// ------------------------------------------------------------------ the open dialog

void JwwOpenForm::Load() {
    // Emptied first, so a form closed without Ok leaves no path and CommandJWClick loads nothing.
    gridEdit().JwwFilePath.clear();
    const auto& u = exchange::underlay();
    ReadDimensions = u.ReadDimensions != 0;
    ReadBlocks = u.ReadBlocks != 0;
    BrowseButton = {"入力ファイル...", 200, 240, 1500, 375};
    TextBox = {"", 1800, 262, 3960, 330};
    Check0 = {"寸法線データを読み込む", 500, 840, 4000, 300};
    Check1 = {"ブロックデータを読み込む", 500, Check0.Top + 400, 4000, 300};
    constexpr int32_t kButtonWidth = 1095, kButtonHeight = 375, kGap = 480;
    // Centres the pair of buttons: together with the gap they take 2 * 1095 + 480 = 2670, so a
    // form 6000 wide puts the first at 1665.
    const int32_t left = (Width - (2 * kButtonWidth + kGap)) / 2;
    OkButton = {"OK", left, Check0.Top + 800, kButtonWidth, kButtonHeight};
    CancelButton = {"ｷｬﾝｾﾙ", left + kButtonWidth + kGap, OkButton.Top, kButtonWidth, kButtonHeight};
    Height = OkButton.Top + 1000;
    TabOrder = {"BrowseButton", "Text1",     "inputMode0_0",
                "inputMode0_1", "OK_Button", "Cansel_Button"};
}

void JwwOpenForm::Browse() {
    auto& choose = planGridHooks().chooseOpenFile;
    if (!choose) return;
    JwwFileRequest request;
    request.title = "ファイルの選択";
    request.filter = "jww File(*.jww)|*.jww|All Files(*.*)|*.*|";
    request.defaultExtension = "jww";
    request.initialFolder = core::app().WorkFolder;
    request.flags = 4101;
    const auto chosen = choose(request);
    if (!chosen) return;
    std::string extension = core::FileExtension(*chosen);
    // The extension is upper-cased for the comparison below, so .bak is refused like .BAK. toupper
    // needs the unsigned char, as a negative char is undefined for it.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (extension == ".BAK") {
        platform::ui().MessageBox("拡張子 .BAK は使用できません", "TARMELIN",
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return;
    }
    Text1 = *chosen;
}

void JwwOpenForm::Ok() {
    const std::string path = core::Trim(Text1);
    std::error_code ec;
    // An empty path or one that is not a regular file is stored as an empty string, which
    // CommandJWClick takes as nothing to load. The error code form keeps a failing file query from
    // throwing.
    gridEdit().JwwFilePath =
        !path.empty() && std::filesystem::is_regular_file(path, ec) ? path : std::string();
    auto& u = exchange::underlay();
    u.ReadDimensions = ReadDimensions ? -1 : 0;
    u.ReadBlocks = ReadBlocks ? -1 : 0;
}

// ------------------------------------------------------------------ the window's button

void PlanEditor::CommandJWClick() {
    JwwOpenForm form;
    form.Load();
    if (auto& show = planGridHooks().showJwwOpen) show(form);
    const std::string path = gridEdit().JwwFilePath;
    if (!path.empty()) LoadUnderlay(path);
}

void PlanEditor::LoadUnderlay(const std::string& path) {
    exchange::LoadJwwUnderlay(path);
    // Set before Redraw, because DrawUnderlay returns at once while it is 0.
    gridEdit().JwShown = -1;
    if (core::plan().GridMode == 1) Command1Click();
    Redraw();
    NotifyChanged();
}

}  // namespace ui::planedit
