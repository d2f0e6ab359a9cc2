#pragma once
// The beam layer of the framing plan: a line symbol per beam whose shape tells its kind,
// sills as magenta rectangles, selected beams white while beams are being input, then the
// label of each beam along a grid line (end hardware, grade, width or depth).
#include <cstdint>
#include <string>

#include "core/plan.h"

namespace ui {

// Sizes of the beam symbols in pixels at the screen's twips per pixel.
struct BeamSymbolSizes {
    int32_t h = 0;  // inset from a grid point, half width of the rectangles
    int32_t d = 0;  // inset of an oblique beam along each axis
    int32_t p = 0;  // offset of a general beam's second line, base of the projecting triangle
    int32_t m = 0;  // height of the log mark
    int32_t n = 0;  // inset of a cantilever from its fixed end, half its bar
    int32_t k = 0;  // overrun of a projecting beam or cantilever beyond its free end
    bool operator==(const BeamSymbolSizes&) const = default;
};
BeamSymbolSizes BeamSizes();

// Entries startP..endP of the current level's beam table: cmd 1 draws, any other value erases
// (the same figures in the background colour, texts in black).
void DrawHariAll(int startP, int endP, int cmd);

// The label of a beam along a grid line when no hardware box is in force: grade, width or depth
// as the first box in force (0, 1, 2) asks; empty when none is, or when the value has no label.
std::string BeamValueLabel(const core::BeamRecord& beam);
// The one-character label of an end-hardware code; empty outside -2..29.
std::string BeamHardwareLabel(int16_t code);

}  // namespace ui
