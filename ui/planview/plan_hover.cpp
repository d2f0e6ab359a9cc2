#include "ui/planview/plan_hover.h"

#include <algorithm>

#include "calc/beams/beam_lookups.h"
#include "core/plan.h"
#include "ui/planedit/plan_picks.h"
#include "ui/planview/grid_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_texts.h"
#include "ui/planview/plan_window.h"

namespace ui {

namespace planhover {

constexpr uint32_t kPanelBackground = 0xFFFFFF;
constexpr uint32_t kPanelText = 0x000000;  // the system's window text
constexpr int32_t kPanelIndent = 30;       // left of each line and the gap above the top one

// The rows' labels line up in columns: a fixed-pitch face.
platform::Font PanelFont() {
    return platform::Font{"ＭＳ ゴシック", 9.0f};
}

// Rows first..last of `rows`, in that order.
std::vector<std::string> RowRange(const std::vector<std::string>& rows, int first, int last) {
    std::vector<std::string> lines;
    for (int r = first; r <= last && r < static_cast<int>(rows.size()); ++r)
        lines.push_back(rows[static_cast<std::size_t>(r)]);
    return lines;
}

// The ruler lines of a member from (x1, y1) to (x2, y2): along an X line that line and the
// two ends' Y lines, along a Y line likewise; an oblique member none.
std::vector<std::array<int16_t, 2>> EndRulers(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (x1 == x2) return {{0, x1}, {1, y1}, {1, y2}};
    if (y1 == y2) return {{1, y1}, {0, x1}, {0, x2}};
    return {};
}

bool OnTheGrid(int16_t gx, int16_t gy) {
    const auto& plan = core::plan();
    return gx >= 1 && gx <= plan.GridCount[0] && gy >= 1 && gy <= plan.GridCount[1];
}

// A member mode's step: nothing found clears and forgets, the one shown stays unless forced,
// another is remembered and shown.
template <class Show>
void HoverMember(int16_t found, int16_t& remembered, int16_t force, Show show) {
    if (found < 0) {
        ClearHoverHighlight();
        remembered = -1;
        return;
    }
    if (found == remembered && force == 0) return;
    remembered = found;
    ShowHoverPanel(show(found));
}

void Notify() {
    if (hoverPanel().Placed) hoverPanel().Placed();
}

int32_t ClientHeight() {
    const HoverPanelState& p = hoverPanel();
    return p.ClientSize ? p.ClientSize()[1] : 0;
}

// Sizes the panel's picture and prints the lines it shows, the bottom one first.
void PaintPanel() {
    HoverPanelState& p = hoverPanel();
    const auto& w = planWindow();
    const int32_t width = p.ClientSize ? p.ClientSize()[0] : 0;
    if (p.SizePicture) p.SizePicture(width, p.Height);
    if (p.Picture == nullptr) return;
    platform::PrinterSurface& s = *p.Picture;
    ClearPicture(s, kPanelBackground);
    UseTwips(s);
    SetForeColour(s, kPanelText);
    // Each further line stands one line above the one before.
    int32_t k = 1;
    for (std::size_t i = p.FirstLine; i < p.Shown.Lines.size(); ++i, ++k)
        PrintAt(s, kPanelIndent, s.ScaleHeight() - static_cast<double>(w.InfoLineHeight) * k,
                p.Shown.Lines[i]);
}

// A panel moved into another form whose lines are not printed yet: a move that goes on to show
// another member prints those, one that does not prints these at its end.
bool reformPending = false;

// Puts a shown panel where it leaves the pointer free, in its smaller form where it must;
// true when that changed anything.
bool PlaceAwayFromPointer() {
    HoverPanelState& p = hoverPanel();
    if (!p.Visible) return false;
    const HoverPanelPlace place = PlaceHoverPanel(p.Shown.Lines.size(), planWindow().InfoLineHeight,
                                                  ClientHeight(), p.PointerY);
    if (place.Top == p.Top && place.Height == p.Height && place.FirstLine == p.FirstLine)
        return false;
    reformPending = reformPending || place.Height != p.Height || place.FirstLine != p.FirstLine;
    p.Top = place.Top;
    p.Height = place.Height;
    p.FirstLine = place.FirstLine;
    return true;
}

// Prints a reformed panel's lines when the move ends without showing another member.
struct PrintReformedPanel {
    PrintReformedPanel() = default;
    PrintReformedPanel(const PrintReformedPanel&) = delete;
    PrintReformedPanel& operator=(const PrintReformedPanel&) = delete;
    ~PrintReformedPanel() {
        if (!reformPending) return;
        reformPending = false;
        if (hoverPanel().Visible) PaintPanel();
        Notify();
    }
};

}  // namespace planhover

HoverPanelState& hoverPanel() {
    static HoverPanelState state;
    return state;
}

void AttachHoverPanel(platform::PrinterSurface* picture,
                      std::function<void(int32_t, int32_t)> sizePicture,
                      std::function<std::array<int32_t, 2>()> clientSize,
                      std::function<void()> placed, std::function<int32_t()> pictureTop) {
    HoverPanelState& p = hoverPanel();
    p = HoverPanelState{};
    p.Picture = picture;
    p.SizePicture = std::move(sizePicture);
    p.ClientSize = std::move(clientSize);
    p.Placed = std::move(placed);
    p.PictureTop = std::move(pictureTop);
    if (picture != nullptr) picture->SetFont(planhover::PanelFont());
}

void DetachHoverPanel() {
    hoverPanel() = HoverPanelState{};
}

HoverContent ColumnHover(int16_t entry, int16_t gx, int16_t gy) {
    const int16_t level = planWindow().CurrentLevel;
    const auto rows = ColumnPanelRows(core::plan().ColumnTable[level][entry]);
    HoverContent c;
    if (IsStrutLevel(level)) {
        for (const auto& row : rows)
            if (!row.empty()) c.Lines.push_back(row);
    } else {
        // Row 13 is not printed; the twenty others are, empty or not.
        c.Lines = planhover::RowRange(rows, 0, 12);
        const auto upper = planhover::RowRange(rows, 14, 20);
        c.Lines.insert(c.Lines.end(), upper.begin(), upper.end());
    }
    c.Rulers = {{0, gx}, {1, gy}};
    return c;
}

HoverContent BearingWallHover(int16_t entry) {
    const auto& w = core::plan().BearingWallTable[planWindow().CurrentLevel][entry];
    const int kind = w.BracingSystem == 1 ? panel_kind::kProprietaryWall : panel_kind::kBearingWall;
    HoverContent c;
    c.Lines = planhover::RowRange(BearingWallPanelRows(w), 0,
                                  planWindow().InfoRowCounts[static_cast<std::size_t>(kind)] - 1);
    c.Rulers = planhover::EndRulers(w.X1, w.Y1, w.X2, w.Y2);
    return c;
}

HoverContent BeamHover(int16_t entry) {
    const auto& b = core::plan().BeamTable[planWindow().CurrentLevel][entry];
    const auto rows = BeamPanelRows(b);
    HoverContent c;
    if (b.Kind == core::beam_kind::kSill || b.Kind == core::beam_kind::kDummyRoof)
        c.Lines = {rows[0], rows[1], rows[8], rows[9]};
    else
        c.Lines = planhover::RowRange(rows, 0, 14);
    c.Rulers = planhover::EndRulers(b.StartX, b.StartY, b.EndX, b.EndY);
    return c;
}

HoverContent FloorCellHover(int16_t i, int16_t j) {
    HoverContent c;
    c.Lines = planhover::RowRange(FloorCellPanelRows(i, j), 0, 4);
    c.Rulers = {{0, i}, {1, j}, {0, static_cast<int16_t>(i + 1)}, {1, static_cast<int16_t>(j + 1)}};
    return c;
}

HoverContent WallHover(int16_t entry) {
    const auto& w = core::plan().WallTable[planWindow().CurrentLevel][entry];
    HoverContent c;
    c.Lines = planhover::RowRange(WallPanelRows(w), 0, 3);
    c.Rulers = planhover::EndRulers(w.X1, w.Y1, w.X2, w.Y2);
    return c;
}

HoverContent LineLoadHover(int16_t entry) {
    const auto& l = core::plan().LineLoadTable[entry];
    HoverContent c;
    c.Lines = planhover::RowRange(LineLoadPanelRows(l), 0, 5);
    c.Rulers = planhover::EndRulers(l.X1, l.Y1, l.X2, l.Y2);
    return c;
}

void ShowHoverPanel(const HoverContent& content) {
    ClearHoverHighlight();
    HoverPanelState& p = hoverPanel();
    p.Shown = content;
    p.Visible = true;
    const HoverPanelPlace place = PlaceHoverPanel(content.Lines.size(), planWindow().InfoLineHeight,
                                                  planhover::ClientHeight(), p.PointerY);
    p.Top = place.Top;
    p.Height = place.Height;
    p.FirstLine = place.FirstLine;
    planhover::reformPending = false;
    planhover::PaintPanel();
    for (const auto& [axis, line] : content.Rulers)
        DrawRulerGridNames(axis, line, line, ruler_colour::kHovered);
    planhover::Notify();
}

void ClearHoverHighlight() {
    HoverPanelState& p = hoverPanel();
    // The window draws nothing on itself outside its pictures: the panel and the rulers are all
    // there is to clear.
    if (p.Visible && p.Picture != nullptr) ClearPicture(*p.Picture, planhover::kPanelBackground);
    p.Visible = false;
    p.Shown = {};
    p.FirstLine = 0;
    planhover::reformPending = false;
    const auto last = static_cast<int16_t>(core::plan().MaxGrid - 1);
    DrawRulerGridNames(0, 1, last, ruler_colour::kByUse);
    DrawRulerGridNames(1, 1, last, ruler_colour::kByUse);
    planhover::Notify();
}

HoverPanelPlace PlaceHoverPanel(std::size_t lines, int32_t lineHeight, int32_t clientHeight,
                                int32_t pointerY) {
    const auto n = static_cast<int32_t>(lines);
    const int32_t full = lineHeight * n + planhover::kPanelIndent;
    if (pointerY < 0 || pointerY < clientHeight - full) return {clientHeight - full, full, 0};
    if (pointerY >= full) return {0, full, 0};
    // A panel of height h leaves the pointer free below it when h <= roomBelow, above it when
    // h <= roomAbove.
    const int32_t roomBelow = clientHeight - 1 - pointerY, roomAbove = pointerY;
    const int32_t room = std::max(roomBelow, roomAbove);
    const int32_t fit = lineHeight > 0 ? (room - planhover::kPanelIndent) / lineHeight : n;
    const int32_t m = std::clamp(fit, std::min(1, n), n);
    const int32_t height = lineHeight * m + planhover::kPanelIndent;
    return {roomBelow >= roomAbove ? clientHeight - height : 0, height,
            static_cast<std::size_t>(n - m)};
}

void TrackHover(int32_t x, int32_t y, int16_t force) {
    auto& w = planWindow();
    HoverPanelState& p = hoverPanel();
    p.PointerY = y + (p.PictureTop ? p.PictureTop() : 0);
    // The member shown may stay the same while the pointer moves on towards the panel.
    const planhover::PrintReformedPanel printReformed;
    if (planhover::PlaceAwayFromPointer()) planhover::Notify();
    if (w.EditorActive == 0) return;
    const int16_t gx = ScreenXToGridLine(x), gy = ScreenYToGridLine(y);
    // Off the grid or on the bent grid the panel stays as it is.
    if (!planhover::OnTheGrid(gx, gy) || core::plan().GridMode == 3) return;
    switch (w.InputMode) {
        case input_mode::kColumns: {
            if (gx == w.HoverGridX && gy == w.HoverGridY && force == 0) return;
            // The node is remembered before the lookup: a node without a column is handled once.
            w.HoverGridX = gx;
            w.HoverGridY = gy;
            const int16_t k = calc::FindColumnAtNode(w.CurrentLevel, gx, gy);
            if (k < 0) {
                ClearHoverHighlight();
                return;
            }
            ShowHoverPanel(ColumnHover(k, gx, gy));
            return;
        }
        case input_mode::kBearingWalls:
            planhover::HoverMember(planedit::PickBearingWallAt(0, x, y), w.HoveredBearingWall,
                                   force, BearingWallHover);
            return;
        case input_mode::kBeams:
            planhover::HoverMember(planedit::PickBeamAt(x, y), w.HoveredBeam, force, BeamHover);
            return;
        case input_mode::kFloors: {
            int16_t i = -1, j = -1;
            if (!planedit::PickJoistPanelAt(x, y, i, j)) {
                ClearHoverHighlight();
                w.HoveredCellX = w.HoveredCellY = -1;
                return;
            }
            if (i == w.HoveredCellX && j == w.HoveredCellY && force == 0) return;
            w.HoveredCellX = i;
            w.HoveredCellY = j;
            ShowHoverPanel(FloorCellHover(i, j));
            return;
        }
        case input_mode::kWalls:
            planhover::HoverMember(planedit::PickWallAt(x, y), w.HoveredWall, force, WallHover);
            return;
        case input_mode::kLineLoads:
            planhover::HoverMember(planedit::PickLineLoadAt(x, y), w.HoveredLineLoad, force,
                                   LineLoadHover);
            return;
        default:
            // Modes without a panel (floor outline, grid bends, none) clear it on every move.
            ClearHoverHighlight();
            return;
    }
}

}  // namespace ui
