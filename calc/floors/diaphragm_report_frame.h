#pragma once
// What the tables of the floor-diaphragm report share: frame lines built from column widths,
// the cut of a table to its first columns, grid-line labels, the hardware name lines and the
// Error lines that go to the message log while the report is written into the work files.
#include <cstdint>
#include <string>
#include <vector>

namespace calc::diaphragm_frame {

// A border or separator: left, "─" over each column (widths in bytes, even), mid between
// columns, right.
std::string Border(const std::vector<int>& widths, const char* left, const char* mid,
                   const char* right);
// "│" cell "│" cell ... "│".
std::string Row(const std::vector<std::string>& cells);
// Every line cut to its first `keep` bytes followed by its closing frame character.
void KeepFirstColumns(std::vector<std::string>& lines, int keep);
// The trimmed grid name of a line (direction 0 X grid lines, 1 Y grid lines).
std::string LineLabel(int16_t direction, int16_t line);
// The grid name padded to 5 bytes, name on the left / on the right.
std::string LineLabelLeft(int16_t direction, int16_t line);
std::string LineLabelRight(int16_t direction, int16_t line);
// "   （" label "）：" and the first "//" part of the name, each further part on its own line
// after 11 blanks. The name is the user's text: markup in it is neutralised.
void PrintHardwareNameLines(const std::string& label, const std::string& name);
// "    Error!    " & text into the message log, without a member link; file mode only.
void AddDiaphragmError(const std::string& text);
// The storey's caption, "" outside the captions.
std::string StoreyCaption(int16_t storey);

}  // namespace calc::diaphragm_frame
