#pragma once
// The framing-plan window's form state: one owner struct, ui::planWindow(), that the plan
// view (this folder) and the plan editor read and write. It lives from the window's load to
// its unload: ResetPlanWindow() gives every field its load value, and the window layer's
// reset (ResetPlanViewState) does the same when the program state is reset.
//
// Coordinates: screen units are twips inside the plan picture (x right, y down); pixels are
// twips divided by the screen's twips per pixel. The plan picture and its two rulers are
// platform::PrinterSurface objects the window hands in; the view draws in pixels after
// SetScale(0, 0, width px, height px) and in twips after ResetScale().
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace ui {

// Sizes (twips) and colours (0x00BBGGRR) the window sets once at load.
namespace plan_const {
constexpr int32_t kBearingWallMarkLength = 120;
constexpr int32_t kBearingWallMarkWidth = 70;
constexpr int32_t kMemberHalfWidth = 66;
constexpr int32_t kWallHalfThickness = 23;
constexpr int32_t kBeamPickSize = 90;
constexpr int32_t kBeamMarkSize = 120;
constexpr int32_t kJoistPanelMarkSize = 96;
constexpr uint32_t kColumnColour = 0x00FF00;
constexpr uint32_t kBearingWallColour = 0xFFFF00;
constexpr uint32_t kWallColour = 0xFFFF00;
constexpr uint32_t kBeamColour = 0x0000FF;
constexpr uint32_t kBeamSecondColour = 0xFF00FF;
constexpr uint32_t kJoistPanelColour = 0x00BEC8;  // red 200, green 190, blue 0
constexpr uint32_t kRubberLineColour = 0xFF0000;
constexpr uint32_t kLineLoadColour = 0x00FF00;
constexpr uint32_t kFloorOutlineColour = 0x007070;
constexpr uint32_t kGridBendColour = 0x3F3F3F;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kPlanBackground = 0x000000;   // the plan picture
constexpr uint32_t kRulerBackground = 0x404040;  // both rulers
constexpr uint32_t kCrosshairColour = 0x9F9F00;
constexpr uint32_t kCrosshairBoxColour = 0x3377DD;
// The font of the plan picture and the rulers.
inline platform::Font PictureFont() {
    return platform::Font{"ＭＳ 明朝", 9.75f};
}
}  // namespace plan_const

// Input modes of the editor.
namespace input_mode {
constexpr int16_t kNone = -1;
constexpr int16_t kColumns = 1;
constexpr int16_t kBearingWalls = 2;
constexpr int16_t kBeams = 3;
constexpr int16_t kFloors = 6;
constexpr int16_t kWalls = 7;
constexpr int16_t kLineLoads = 8;
constexpr int16_t kFloorOutline = 9;
constexpr int16_t kGridBend = 20;
}  // namespace input_mode

// Layers of IsDrawCheck.
namespace layer {
constexpr int kColumns = 0;
constexpr int kWalls = 1;
constexpr int kBeams = 2;
constexpr int kFloors = 3;
constexpr int kLineLoads = 4;
constexpr int kFloorOutline = 5;
}  // namespace layer

// A check box as the drawing sees it: ticked and visible.
struct CheckBox {
    bool Value = false;
    bool Visible = true;
    bool InForce() const { return Value && Visible; }
};

// Polylines (or polygons) collected for one PolyPolyline / PolyPolygon call: the points of
// each figure in order and one count per figure. Grows as needed.
struct PointBatch {
    std::vector<platform::PointF> Points;
    std::vector<int> Counts;
    void Clear() {
        Points.clear();
        Counts.clear();
    }
    bool Empty() const { return Counts.empty(); }
    // Appends one figure of the given points (pixels).
    void Add(std::initializer_list<std::array<int32_t, 2>> points);
    void Add(const std::vector<std::array<int32_t, 2>>& points);
};

// What the crosshair keeps between calls of DrawHLC.
struct CrosshairState {
    bool Shown = false;
    int32_t GridX = -1, GridY = -1;  // intersection of the box
    int32_t MouseX = 0, MouseY = 0;  // where the lines stand
};

struct PlanWindowState {
    // --- the pictures (not owned; the window attaches them)
    platform::PrinterSurface* EditPic0 = nullptr;
    platform::PrinterSurface* xPic0 = nullptr;
    platform::PrinterSurface* Ypic0 = nullptr;
    // Called where the plan picture is to show what was drawn (the window repaints it).
    std::function<void()> RefreshPicture;
    // Draws the JW_CAD underlay in grid mode 2 (the editor installs it; no underlay without).
    std::function<void()> DrawUnderlay;

    // --- scale, scroll and extent
    int16_t EditorActive = 0;
    int32_t PlanScale = 500;
    int32_t PlanOffsetX = 0, PlanOffsetY = 0;
    int32_t PlanWidth = 0, PlanHeight = 0;
    std::vector<int32_t> GridScreenX, GridScreenY, GridPixelX, GridPixelY;  // 0..MaxGrid
    uint32_t GridDotColour = plan_const::kWhite;
    uint32_t GridDotMarkColour = 0x0000FF;

    // --- two-point input, rubber band, zoom
    int16_t RubberLineShown = 0;
    int16_t InputPending = 0;
    int32_t InputStartX = 0, InputStartY = 0, InputEndX = 0, InputEndY = 0;
    int16_t ZoomDragSteps = 0, ZoomDragQuadrantNow = 0, ZoomDragQuadrantPrev = 0;
    int32_t WheelPointX = 0, WheelPointY = 0;
    int32_t ZoomAnchorX = 0, ZoomAnchorY = 0, ZoomTargetX = 0, ZoomTargetY = 0;
    int16_t ZoomAnchorMode = 0;
    int16_t RubberBandAction = 0;
    int32_t RubberBandX1 = 0, RubberBandY1 = 0, RubberBandX2 = 0, RubberBandY2 = 0;

    // --- hover
    int16_t HoverRulerX = -1, HoverRulerY = -1;
    int16_t HoverGridX = -1, HoverGridY = -1;
    int16_t HoveredBearingWall = -1, HoveredBeam = -1, HoveredLineLoad = -1;
    int16_t HoveredCellX = -1, HoveredCellY = -1, HoveredWall = -1;
    int16_t InfoLineHeight = 0;
    std::vector<int32_t> HoverRowTop;

    // --- mouse and keys
    int16_t ButtonState = 0, ButtonStatePrev = 0;
    int16_t PlanTrackingOff = -1, XRulerTrackingOff = -1, YRulerTrackingOff = -1;
    int16_t AltDown = 0, ShiftDown = 0, CtrlDown = 0, AltOnly = 0, ShiftOnly = 0, CtrlOnly = 0,
            NoModifier = 0;
    int16_t MouseUpButton = 0;
    int32_t MouseUpX = 0, MouseUpY = 0;
    int32_t MouseDownX = 0, MouseDownY = 0;
    int32_t LastMouseX = 0, LastMouseY = 0;
    float XRulerMouseX = 0, XRulerMouseY = 0, XRulerButton = 0;
    float YRulerMouseX = 0, YRulerMouseY = 0, YRulerButton = 0;

    // --- level, input mode and the properties of new members
    int16_t CurrentLevel = 1;
    int16_t InputMode = input_mode::kColumns;
    float InputFaceMultiplier = 0;
    int16_t InputBraceKind = 0, InputJoistDirection = 0;
    float InputFloorShear = 0;
    int16_t PolygonFloorInput = 0;
    int16_t InputColumnGrade = 0;
    float InputColumnSize = 0;
    int16_t InputThroughColumn = 0, InputThroughStrut = 0;
    int16_t InputBeamGrade = 0, InputBeamWidth = 0, InputBeamDepth = 0;
    std::array<int16_t, 4> PolyVertexX{}, PolyVertexY{};
    int16_t PolyVertexCount = 0;

    // --- display checks
    std::array<CheckBox, 6> IsDrawCheck{};     // layers, see `layer`
    std::array<CheckBox, 5> HashiraDrawCheck;  // column labels
    std::array<CheckBox, 4> HariDrawCheck;     // beam labels
    CheckBox TkabeDrawCheck;                   // bearing-wall texts
    std::array<CheckBox, 2> NetaDirDrawCheck;  // floor kind, floor strength
    CheckBox skhDrawCheck;                     // line-load texts
    int16_t DisplayChecksClearing = 0;

    // --- redraw, layout, selection
    int16_t RedrawHoldCount = 0;
    int16_t LayoutHold = 0;
    int16_t SelectionBoxShown = 0;
    float SelectionBoxX1 = 0, SelectionBoxX2 = 0, SelectionBoxY1 = 0, SelectionBoxY2 = 0;
    int16_t SelectionGridX1 = 0, SelectionGridX2 = 0, SelectionGridY1 = 0, SelectionGridY2 = 0;
    int16_t AreaSelectionActive = 0;
    // Number of selected entries and cells together (kept by the editor's selection).
    int16_t SelectionCount = 0;
    // Per entry of the current level's member table: -1 selected.
    std::vector<int16_t> SegmentSelection;
    // Per grid point (x, y), index x * (MaxGrid + 1) + y: -1 selected.
    std::vector<int16_t> PointSelection;

    // --- drawing buffers and cursor
    PointBatch PolyPoints;   // the member colour
    PointBatch PolyPoints2;  // white (selected) or the second colour
    int16_t CrosshairMode = 0;
    CrosshairState Crosshair;
    std::array<std::string, 32> HardwareLabels;  // end-hardware codes -2..29
    int32_t CharHeightPixels = 0, CharWidthPixels = 0;
    platform::Font SavedTextFont;

    // --- hover panel texts
    std::vector<std::string> InfoLabels;  // row * 9 + kind
    std::array<int16_t, 9> InfoRowCounts{};
    std::array<std::string, 3> OnOffTexts;

    bool Selected(int entry) const;
    bool PointSelected(int x, int y) const;
    void SetSelected(int entry, bool selected);
    void SetPointSelected(int x, int y, bool selected);
};

PlanWindowState& planWindow();

// Every field to its load value: the grid tables sized 0..MaxGrid, the batches empty, the
// layer checks set, the crosshair off, the label tables filled. Keeps the attached pictures.
void ResetPlanWindow();

// The window layer's part of the program reset: the plan window's state as at load, the
// pictures detached.
void ResetPlanViewState();

// Attaches the three pictures (any may be null) and gives them the picture font.
void AttachPlanPictures(platform::PrinterSurface* plan, platform::PrinterSurface* xRuler,
                        platform::PrinterSurface* yRuler);

// The screen's twips per pixel (core's screen metrics).
float ScreenTwipsPerPixelX();
float ScreenTwipsPerPixelY();

// A level of struts rather than columns: the one under the lowest timber storey and the roof
// levels.
bool IsStrutLevel(int16_t level);

// Nearest integer, halves to the even neighbour.
int32_t Nearest(double v);

}  // namespace ui
