#pragma once
// The grid cells that a level's polygon floor panels cover wholly: the rule by which panels
// count as the grid cells they stand on wherever the cells are read. Measured on the positions
// of the grid lines, as the cells' lengths are. A cell that panels cover only in part is none
// of theirs: whoever reads the cells reads it as a cell without a floor code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/region.h"

namespace calc {

struct CoveringPanel {
    geometry::Ring polygon;  // counter-clockwise, on the grid-line positions
    int16_t code = 0;        // floor kind and joist direction
    float strength = 0;
    // The cells its corners span: X cells x0 .. x1 - 1, Y cells y0 .. y1 - 1.
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class PanelCellCover {
  public:
    // The level's panels with a floor code and an outline of some area; with `take`, only the
    // panels whose floor code it accepts.
    explicit PanelCellCover(int16_t level, const std::function<bool(int16_t code)>& take = {});

    const std::vector<CoveringPanel>& Panels() const { return panels_; }
    // The highest X and Y cell the grid-line positions reach (cells beyond are covered by none).
    int LastCellX() const;
    int LastCellY() const;
    // Whether the panels cover cell (i, j) wholly, together where several share it; the panels
    // that share it (indices into Panels()) in `touching`.
    bool Covered(int i, int j, std::vector<std::size_t>& touching) const;
    // Calls `visit(i, j, touching)` for every cell (0..lastX, 0..lastY, within the positions)
    // without a floor code of its own on the level that the panels cover wholly. An internal
    // error of the polygon library on a cell goes to the message log and leaves the cell out.
    void ForEachCoveredCell(
        int16_t level, int lastX, int lastY,
        const std::function<void(int i, int j, const std::vector<std::size_t>& touching)>& visit)
        const;

  private:
    std::vector<CoveringPanel> panels_;
};

}  // namespace calc
