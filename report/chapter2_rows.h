#pragma once
// What the chapter-2 tables share: a row built from a template with texts placed at byte
// positions, the bearing walls of a grid line as rows of (multiplier x length), and the
// storey's wall lengths and capacities read safely before any calculation filled them.
#include <functional>
#include <string>

#include "core/text.h"

namespace report::chapter2 {

// A table row: a copy of `tmpl` with texts written over it at 1-based byte positions.
class Cells {
  public:
    explicit Cells(std::string tmpl) : row_(std::move(tmpl)) {}
    Cells& At(int pos, const std::string& text) {
        core::ReplaceBytesAt(row_, pos, text);
        return *this;
    }
    const std::string& Text() const { return row_; }

  private:
    std::string row_;
};

// Σαili (m) and Σαili x 1960 (N) of a storey and direction, per multiplier list; 0 while the
// tables are not dimensioned or outside them.
float StoreyWallLength(int storey, int direction, int list);
float StoreyWallCapacity(int storey, int direction, int list);

// The rows of every grid line of the storey and direction that carries bearing walls: one row
// per multiplier of `list` (α x summed length), the first row of a line also with the line's
// name, Ld and Pi (and whatever `firstRow` adds for that line), the line closed by
// `separator` when its Ld is above 0.0001.
void WriteLineWallRows(int storey, int direction, int list, const char* body, const char* separator,
                       const std::function<void(Cells& row, int line)>& firstRow);

}  // namespace report::chapter2
