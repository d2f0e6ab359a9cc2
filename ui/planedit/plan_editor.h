#pragma once
// The framing-plan window ("略伏図の入力") without Qt: the level switch, the member panel with
// the input modes, layer and label checks, the option panels of each mode, the scale, extent and
// scroll bars of the plan, the wheel and the button chord. The plan picture and its two rulers
// are the planview folder's pictures (ui::planWindow()), drawn by ui::redraw(); scale, origin,
// anchor keeping, wheel and chord are a ui::ZoomView. The Qt window (plan_editor_qt.cpp) turns
// widget events into the calls below and shows what the getters say.
//
// Sizes and places are twips of the window's client area; plan points twips of the plan picture.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/app_state.h"
#include "edit/edit_hooks.h"
#include "ui/common/drawing_window_view.h"
#include "ui/common/zoom_view.h"
#include "ui/planedit/plan_menu.h"
#include "ui/planedit/plan_undo.h"
#include "ui/members/prop_dialog_model.h"
#include "ui/planedit/plan_mouse.h"

namespace ui::planedit {

// A control's place and size, twips of the client area.
struct PlanRect {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const PlanRect&) const = default;
};

// The parts of the window the resize moves.
struct PlanEditorLayout {
    static constexpr int32_t kLeftColumn = 2650;  // the option panels
    static constexpr int32_t kTopMargin = 90;
    static constexpr int32_t kRulerHeight = 500;  // xPic0
    PlanRect EditPic0, xPic0, Ypic0, VScroll1, HScroll1, Command1, InfoPicture, PictureC;
};

// One option button or check box of the panels.
struct PlanOption {
    std::string Caption;
    std::string Tip;
    bool Enabled = true;
    bool Visible = true;
};

// The option panels below the member panel; all start hidden.
enum class PlanPanel : int {
    Zaisyu,       // "材種" column grade
    HashiraSize,  // "寸法" through column, size
    Tsuka,        // "通し束"
    Alpha,        // "面材"
    Alpha2,       // "スジカイ" Z/N/X and the brace list
    Alpha3,       // "スジカイ" high and low multipliers
    Alpha4,       // "真壁"
    Majikiri,     // "間仕切り壁"
    HariKind,     // "梁の種類"
    Zaisyu2,      // "材種" beam grade
    HariSize,     // "寸法" beam width and depth
    NetaDir,      // "根太向"
    NetaKind,     // "床の種類"
    NetaMul,      // "せん断耐力(kN/m)"
    Skh,          // "線荷重"
    Count
};

// The level options StageSelect(0..10) as an activation leaves them, and the option selected.
struct LevelOptions {
    std::array<PlanOption, 11> Options;
    int16_t Selected = 0;
};
// From the plan's storeys; `selected` the option selected before.
LevelOptions ComputeLevelOptions(int16_t selected);

// Typed values of the option lists; nothing for a text that is no number or a value the member
// cannot take (the box shows it as wrong, the value in use stays and a press on the plan is
// refused): a value beyond what the member's field holds is never cut to fit.
std::optional<float> ParseColumnSize(const std::string& text);  // Combo1: cm, above 0, up to 999.9
std::optional<float> ParseFaceMultiplier(
    const std::string& text);  // AlphaCombo: 0..30 in steps of 0.1
std::optional<float> ParseBraceMultiplier(const std::string& text);  // Combo4: 0..30
std::optional<int16_t> ParseBeamSection(
    const std::string& text);  // Combo5: cm typed, mm kept, "A" 0 Auto

// Key codes the window's key handler acts on.
namespace plan_keys {
constexpr int16_t kBackspace = 8;
constexpr int16_t kEscape = 27;
constexpr int16_t kPageUp = 33;
constexpr int16_t kPageDown = 34;
constexpr int16_t kHome = 36;
constexpr int16_t kF6 = 117;
}  // namespace plan_keys

// The next grid drawing mode of the mode button: 1 -> 2 -> 3 -> 1, 2 straight back to 1 without
// axis bends.
int16_t NextGridMode(int16_t mode, int16_t bendCount);

class PlanEditor : public ui::DrawingWindowView {
  public:
    static constexpr int16_t kPlacementSlot = 2;
    static constexpr int32_t kDefaultWidth = 15000, kDefaultHeight = 10000;
    static constexpr int32_t kSmallChange = 10, kLargeChange = 50;
    static constexpr int32_t kPlanMargin = 500;
    static constexpr int16_t kBadModeError = 1220;
    // Beam kinds of HariKindSelect, stored codes in option order.
    static constexpr std::array<int16_t, 7> kBeamKindCodes{1, 2, 8, 4, 256, 16, 32};

    PlanEditor();
    ~PlanEditor() override;
    PlanEditor(const PlanEditor&) = delete;
    PlanEditor& operator=(const PlanEditor&) = delete;

    // --- window events (plan_editor.cpp; the resize, the wheel and the bar sizes in
    // plan_scroll_zoom.cpp, the keys in plan_keys.cpp)
    // Loads the window: the pictures must be attached (ui::AttachPlanPictures). `textHeight`
    // the window's text height of "W", `rulerCharWidth` the Y ruler's width of "Ｗ", the bar
    // sizes the system's. Sets PlanWindowOpen, installs the editor's hooks and selects the
    // lowest storey. The window then lays itself out with Resize.
    void Load(int32_t textHeight, int32_t rulerCharWidth, int32_t vScrollWidth,
              int32_t hScrollHeight);
    void Activate() override;
    void Deactivate() override;
    // Puts back the hooks the load replaced; PlanWindowOpen 0.
    void Unload() override;
    void Resize(int32_t clientWidth, int32_t clientHeight) override;
    // A key the main window's shortcut keys left (codes of plan_keys): F6, Page Up, Page Down,
    // Home, Esc and Backspace act on the plan; none is used up.
    void KeyDown(int16_t key) override;
    // A wheel turn over the window, client (x, y) twips.
    void Wheel(int32_t delta, bool inside, int32_t x, int32_t y) override;
    // The system's scroll-bar sizes changed: lay the window out again (Form_Paint).
    void ScrollBarSizes(int32_t vScrollWidth, int32_t hScrollHeight);

    // --- the option panels (the controls' click and change handlers): levels, modes and checks
    // in plan_levels_modes.cpp, the options' values and the buttons in plan_options.cpp, the
    // scroll bars in plan_scroll_zoom.cpp
    void StageSelectClick(int16_t level);
    void ModeSelectClick(int16_t k);
    void IsDrawCheckClick(int index, bool value);
    // Display checks: group 1 columns (0-4), 2 bearing walls (0), 3 beams (0-3), 6 floors (0-1),
    // 8 line loads (0).
    void DisplayCheckClick(int16_t group, int index, bool value);
    void ZaisyuSelectClick(int i);
    void Combo1Change(const std::string& text);
    void TSCheckClick(bool value);
    void TSCheckTClick(bool value);
    void AlphaComboChange(const std::string& text);
    void Combo2Change(int index);
    void NZXSelectClick(int i);
    void Combo4Change(int i, const std::string& text);
    void NetaKindSelectClick(int i);
    void HariKindSelectClick(int i);
    void ZaisyuSelect2Click(int i);
    void Combo5Change(int i, const std::string& text);
    void NetaDirSelectClick(int i);
    void Combo3Change(const std::string& text);
    void ShinKabeCheckClick(bool value) { shinKabe_ = value; }
    void MajikiriCheckClick(bool value) { majikiri_ = value; }
    // AddWText(0) the load in N/m, (1) the name of new line loads.
    void AddWTextChange(int i, const std::string& text);
    void Command1Click();
    void Command3Click();
    void Command4Click();
    void HScrollChange(int32_t value);
    void VScrollChange(int32_t value);

    // --- mouse on the plan and the rulers: every press and release of the left or right
    // button (a double click counts as a press) before the window's own handlers; the leave
    // notices (plan_editor_mouse.cpp; what a release places or deletes in plan_member_input.cpp).
    void ButtonPress();
    void ButtonRelease();
    // A move over the plan, twips of the picture; a double click (after its press).
    void PlanMouseMove(int32_t x, int32_t y);
    void PlanDoubleClick();
    // A press on the plan (after ButtonPress), and a release (after ButtonRelease): the button
    // (mouse::kLeft, kRight, kMiddle), the modifier bits (mouse::kShift, kCtrl, kAlt) held at the
    // release, twips of the picture. The release decides and applies the edit.
    void PlanMouseDown(int32_t x, int32_t y);
    void PlanMouseUp(int16_t button, int16_t shift, int32_t x, int32_t y);
    void PlanMouseLeave();
    void XRulerMouseLeave();
    void YRulerMouseLeave();

    // --- operations of the window (plan_scroll_zoom.cpp, plan_levels_modes.cpp)
    // Applies the display options: 0 scale and extent only, 1 also lays out and redraws.
    void OdgSet(int16_t flag);
    void ComputePlanExtent();
    // The mode from the mode options and layer checks (or 20, grid-bend input).
    void SetInputMode(bool bendInput);
    void SwitchLevel(int16_t level);
    void HariZaisyuVisibleSet();
    // Stored code of the beam kind chosen (enabled and selected), -1 none.
    int16_t SelectedBeamKind() const;

    // --- the grid from the rulers, storey copy, bay repeat and the underlay (grid_rulers.cpp,
    // storey_copy.cpp, bay_repeat.cpp, plan_underlay.cpp); the state is gridEdit()
    // A release on a ruler (direction 0 the X ruler, 1 the Y ruler; twips of the ruler), then
    // its click or double click; a move over it.
    void RulerMouseUp(int16_t direction, int16_t button, float x, float y);
    void RulerClick(int16_t direction);
    void RulerDoubleClick(int16_t direction);
    void RulerMouseMove(int16_t direction, int32_t x, int32_t y);
    // The pick of the last release: mode 1 the insertion dialog, 2 the grid menu.
    void RulerPick(int16_t direction, int16_t mode);
    // The ruler's edit box: opened for the picked item, its text changed, a key (13 Enter,
    // 27 Escape), and the pending value stored (also on focus loss and before commands).
    void GridChangeShow();
    void TextGChange(const std::string& text);
    void TextGKeyDown(int16_t key);
    // Stores the ruler box; false when a spacing that is no number was refused (the box stays
    // open with its text, nothing is stored).
    bool GridChangeSave();
    // The insert / delete / purge dialog for the picked item, and the refresh after the grid
    // changed.
    void CkInsDelGrid();
    void UpdataGrid();
    // "階ｺﾋﾟｰ...": the storey-copy dialog, then the level shown and the plan rebuilt.
    void Command2Click();
    // F11: repeats the kept selection rectangle's bays one range width along X.
    void CopyFData();
    // "j": the underlay dialog, then the chosen drawing loaded.
    void CommandJWClick();
    void LoadUnderlay(const std::string& path);
    // --- deleting, undo, the context menu and the wall conversions
    // The selected members of the input mode ("削除"); everything of the level inside the kept
    // grid range ("選択範囲の全部材を削除"). Both clear the selection.
    void PropDel();
    void PropDelAll();
    // One line load, floor-outline segment or polygon floor panel; `save` non-zero keeps it
    // for Backspace, zero empties the undo record.
    void DeleteLineLoad(int16_t index, int16_t save);
    void DeleteFloorSegment(int16_t index, int16_t save);
    void DelpNeta(int16_t index, int16_t save);
    // Clears the joist cells between grid lines x0..x1 and y0..y1 (either order) of the level.
    void DelNetaDir(int16_t level, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
    // Backspace: appends the member deleted last to its table of the level shown.
    void UndoLastDelete();
    // Sets the items of the context menu, has the window show it (the chosen command runs
    // before ShowPopupMenu returns) and drops a selection the right click made.
    void ShowEditorMenu();
    std::function<void(const EditorMenu&)> ShowPopupMenu;
    // The selected walls of the storey into bearing walls, the selected bearing walls into walls.
    void Kabe2Tkabe();
    void Tkabe2Kabe();
    // --- selection, property dialogs and the rubber band (plan_editor_select.cpp,
    // plan_rubber.cpp)
    // The member dialogs PropShow opens.
    enum class PropDialog { Column, Strut, BearingWall, Beam, Floor, LineLoad };
    // Opens the dialog of the input mode on the selection of the level (modal); with `clear`
    // the selection is dropped afterwards. Redraws.
    void PropShow(bool clear);
    // Shows `level` in beam mode with its beam of exactly these ends selected, and opens the
    // beam dialog; a box when there is no such beam.
    void PopupHari(int16_t level, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // Cancels a pending input and the selection (Esc, "選択解除").
    void SelCansel();
    // Keeps only the selected beams along X (along Y).
    void HariSelXonly();
    void HariSelYonly();
    // Selects by the rectangle with corners (sx, sy), (ex, ey) with the button and modifiers
    // of the last mouse-up; true when a rectangle was stored.
    bool SurroundArea(int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    // The rubber band of a drag: 1 starts a selection rectangle, 10 a zoom or pan drag, 200
    // moves its free corner to the cursor, 100 ends it.
    void TrackRubberBand(int16_t action);
    // The zoom of a two-button drag, or with `homeKey` the whole plan.
    void DragZoom(bool homeKey = false);
    // The floor-kind code of the floor options, -1 none chosen.
    int16_t FloorKindCode() const;
    // Opens a member dialog on a selection (the Qt window installs it).
    std::function<void(PropDialog, const ui::members::PropSelection&)> ShowPropertyDialog;

    // --- floors (plan_floor_input.cpp)
    // Fills the joist-panel cells of the rectangle (x1, y1)-(x2, y2) of the current level with
    // `floorCode` plus the joist direction and the shear strength of the options.
    void AddJoistPanelCells(int16_t floorCode, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // Adds a polygon floor panel of n (3 or 4) grid points on the current level.
    void AddpNeta(const std::array<int16_t, 4>& xs, const std::array<int16_t, 4>& ys, int16_t n);
    // The first polygon floor panel of the current level whose outline holds the point
    // strictly inside, -1 none.
    int16_t findpNeta(int32_t mx, int32_t my) const;

    // --- what the window shows
    const PlanEditorLayout& Layout() const { return layout_; }
    const ZoomView& Zoom() const { return zoom_; }
    bool HScrollEnabled() const { return zoom_.X().ScrollMin < zoom_.X().ScrollMax; }
    bool VScrollEnabled() const { return zoom_.Y().ScrollMin < zoom_.Y().ScrollMax; }
    bool PicturesShown() const { return picturesShown_; }
    const LevelOptions& Levels() const { return levels_; }
    const PlanOption& Mode(int k) const { return modes_.at(static_cast<std::size_t>(k)); }
    int16_t ModeSelected() const { return modeSelected_; }
    bool PanelVisible(PlanPanel p) const { return panels_.at(static_cast<std::size_t>(p)); }
    const PlanOption& BeamKind(int i) const { return beamKinds_.at(static_cast<std::size_t>(i)); }
    int16_t BeamKindSelected() const { return beamKindSelected_; }
    const PlanOption& FloorKind(int i) const { return floorKinds_.at(static_cast<std::size_t>(i)); }
    int16_t FloorKindSelected() const { return floorKindSelected_; }
    const PlanOption& JoistDirection(int i) const {
        return joistDirs_.at(static_cast<std::size_t>(i));
    }
    int16_t JoistDirectionSelected() const { return joistDirSelected_; }
    bool Combo3Enabled() const { return combo3Enabled_; }
    bool TSCheckEnabled() const { return tsCheckEnabled_; }
    bool TkabeDrawCheckEnabled() const { return tkabeEnabled_; }
    int16_t ColumnGradeSelected() const { return columnGrade_; }
    int16_t BraceDirection() const { return nzx_; }
    const std::string& Command1Caption() const { return command1Caption_; }
    const std::string& Command4Caption() const { return command4Caption_; }
    // 1 arrow, 2 crosshair, 3 bend input.
    int16_t PointerKind() const { return pointerKind_; }
    bool Loaded() const { return loaded_; }

    // The window repaints the pictures and takes the scroll bars, captions and options over;
    // sets the plan's pointer; sets a control's tip.
    std::function<void()> Changed;
    std::function<void(int16_t kind)> PointerChanged;
    std::function<void(const std::string& control, int index, const std::string& tip)> ToolTip;

    // The zoom tip of a two-button drag (ZoomView's tip), drawn on the tip picture the window
    // attaches (kTipWidth x kTipHeight twips); TipChanged tells the window to place or hide it.
    const ZoomTip& DragTip() const { return zoom_.Tip(); }
    void AttachTipPicture(platform::PrinterSurface* tip) { tipPic_ = tip; }
    std::function<void()> TipChanged;

  private:
    void ApplyEdit();
    // The member of the input mode under the mouse-up point (gx, gy its grid point): entry k,
    // or cell (ci, cj) in floor mode. False when none.
    bool FindMemberAt(int16_t gx, int16_t gy, int16_t& k, int16_t& ci, int16_t& cj) const;
    void DrawPickedMember(int16_t k, int16_t ci, int16_t cj);
    void ToggleMemberAt(int16_t gx, int16_t gy);
    void MenuOverMemberAt(int16_t gx, int16_t gy);
    void PropertiesOfMemberAt(int16_t gx, int16_t gy);
    void FloorCellsSecondClick(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void PolygonFloorClick(EditAction action, bool pending, int16_t gx, int16_t gy);
    void DrawRubberBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t action);
    void DrawRubberLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t action);
    void TrackEditGestures(int32_t x, int32_t y);
    void ShowZoomDragTip();
    void PlaceFirstClick(int16_t gx, int16_t gy);
    void PlaceSecondClick(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void DeleteMemberAt(int16_t gx, int16_t gy);
    // A line load or a floor-outline segment on the current level; refused where one of the
    // level lies on the same grid line and overlaps it by more than a point.
    void AddLineLoad(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void AddFloorOutlineSegment(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void CancelPendingInput();
    bool ClearSelAll();
    void ApplyLevelOptions();
    void ClearOtherDisplayChecks(int16_t group);
    void UpdatePlanPointer();
    void Redraw();
    void RedrawAll();
    void ApplyScrollRanges();
    void TakeOffsets();
    void InstallHooks();
    void RestoreHooks();
    void NotifyChanged();
    int32_t AnchorHeight() const { return layout_.EditPic0.Height + layout_.xPic0.Height; }

    ZoomView zoom_{0, true};
    platform::PrinterSurface* tipPic_ = nullptr;
    PlanEditorLayout layout_;
    int32_t clientWidth_ = 0, clientHeight_ = 0;
    int32_t textHeight_ = 0, rulerCharWidth_ = 0;
    bool loaded_ = false;
    bool picturesShown_ = false;
    LevelOptions levels_;
    std::array<PlanOption, 7> modes_;
    int16_t modeSelected_ = 0;
    std::array<bool, static_cast<std::size_t>(PlanPanel::Count)> panels_{};
    std::array<PlanOption, 7> beamKinds_;
    int16_t beamKindSelected_ = 0;
    std::array<PlanOption, 19> floorKinds_;
    int16_t floorKindSelected_ = 0;
    std::array<PlanOption, 6> joistDirs_;
    int16_t joistDirSelected_ = 0;
    bool combo3Enabled_ = true, tsCheckEnabled_ = true, tkabeEnabled_ = true;
    int16_t nzx_ = 0;
    bool shinKabe_ = false, majikiri_ = false;
    std::array<float, 2> proprietaryMultipliers_{};
    std::array<std::string, 2> lineLoadTexts_{"0", ""};
    std::string command1Caption_ = "固", command4Caption_ = "Ａ";
    int16_t pointerKind_ = 1;
    int16_t columnGrade_ = 0;

    // The hooks the load replaced.
    core::PlanEditorHooks savedPlanEditor_;
    core::DrawingWindowHooks savedDrawing_;
    core::EditorDisplayHooks savedDisplay_;
    std::function<std::optional<std::string>(int16_t)> savedAskGridName_;
    bool hooksInstalled_ = false;
    PlanUndoHooks undoHooks_;
};

}  // namespace ui::planedit
