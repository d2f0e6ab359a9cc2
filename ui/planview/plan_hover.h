#pragma once
// The hover information panel of the framing plan: while the window is active, a move over the
// plan describes the member of the current input mode under the pointer in the panel
// `InfoPicture` along the window's bottom edge (the rows of plan_texts.h, the bottom one row 0)
// and prints the names of the grid lines carrying it in green on the two rulers. The panel is
// rebuilt only when the pointer reaches another grid node or member (or when forced).
//
// The panel is a platform::PrinterSurface the window attaches; the window places it where
// hoverPanel() says each time `Placed` is called. The panel never stands under the pointer:
// where the strip along the bottom edge would cover it, the strip stands along the top edge
// instead, and where both would (a low window, the pointer in its middle rows), it stands on the
// edge with more room beside the pointer in a smaller form: only its top lines, as many as fit
// there. It takes no mouse input (the window lets the plan beneath have it).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer_surface.h"

namespace ui {

// What a member's panel shows: the lines printed, the bottom one first, and the ruler lines
// that carry the member, (axis, line) in the order they are highlighted (axis 0 the X ruler).
struct HoverContent {
    std::vector<std::string> Lines;
    std::vector<std::array<int16_t, 2>> Rulers;
};

struct HoverPanelState {
    // --- attached by the window
    platform::PrinterSurface* Picture = nullptr;
    // Sizes the picture to width x height twips; called before the panel prints on it.
    std::function<void(int32_t width, int32_t height)> SizePicture;
    // The window's client width and height, twips: the panel spans the width and stands on
    // the bottom edge.
    std::function<std::array<int32_t, 2>()> ClientSize;
    // The panel's place, visibility or picture changed: the window places and repaints it
    // (and the rulers).
    std::function<void()> Placed;
    // The plan picture's top, twips of the client area (0 when not given).
    std::function<int32_t()> PictureTop;

    // --- the pointer over the plan, twips of the client area (-1 before the first move)
    int32_t PointerY = -1;

    // --- what the panel shows now
    bool Visible = false;
    int32_t Top = 0, Height = 0;  // twips of the client area
    HoverContent Shown;
    // The lines of `Shown` the panel prints now: Lines[FirstLine] on its bottom row up to the
    // last line on its top row (FirstLine > 0 in the smaller form).
    std::size_t FirstLine = 0;
};

HoverPanelState& hoverPanel();

// The window's picture and callbacks; the panel starts hidden. Detach forgets them.
void AttachHoverPanel(platform::PrinterSurface* picture,
                      std::function<void(int32_t, int32_t)> sizePicture,
                      std::function<std::array<int32_t, 2>()> clientSize,
                      std::function<void()> placed, std::function<int32_t()> pictureTop = nullptr);
void DetachHoverPanel();

// The panels of an entry of the current level (storey for walls and bearing walls). A column
// of a storey level prints rows 0-12 and 14-20 even when empty, a strut only its non-empty
// rows; a sill or dummy roof beam rows 0, 1, 8 and 9; the other kinds all their rows.
HoverContent ColumnHover(int16_t entry, int16_t gx, int16_t gy);
HoverContent BearingWallHover(int16_t entry);
HoverContent BeamHover(int16_t entry);
HoverContent FloorCellHover(int16_t i, int16_t j);
HoverContent WallHover(int16_t entry);
HoverContent LineLoadHover(int16_t entry);

// Clears the panel and shows `content` on it: InfoLineHeight per line plus 30 twips high on the
// window's bottom edge (or its top edge, see above), row 0 the bottom line, each line 30 twips
// from the left; then prints the carrying lines' names green.
void ShowHoverPanel(const HoverContent& content);

// Where a panel of `lines` lines, `lineHeight` twips each, stands in a client area
// `clientHeight` twips high with the pointer at `pointerY` (client twips, negative when not
// known): the strip along the bottom edge, else along the top edge; where both would cover the
// pointer, on the edge with more room beside it with as many of the top lines as fit there (at
// least one). Lines [FirstLine, lines) are printed.
struct HoverPanelPlace {
    int32_t Top = 0, Height = 0;
    std::size_t FirstLine = 0;
    bool operator==(const HoverPanelPlace&) const = default;
};
HoverPanelPlace PlaceHoverPanel(std::size_t lines, int32_t lineHeight, int32_t clientHeight,
                                int32_t pointerY);

// Hides the panel and prints every ruler name again in its own colour.
void ClearHoverHighlight();

// The panel part of a move over the plan at (x, y) twips of the picture; `force` non-zero
// rebuilds it even for the node or member already shown. Nothing while the window is not
// active, off the grid's lines 1..GridCount or with the bent grid, but for moving a shown
// panel from under the pointer.
void TrackHover(int32_t x, int32_t y, int16_t force);

}  // namespace ui
