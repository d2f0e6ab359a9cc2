#pragma once
// The sub program's result text and member figures, merged into the printed report: the
// secondary-member part after the beam sections, the foundation part in the ground-and-
// foundation section. The result files are SubProgramFiles (0) and (1) (print/sub_files.h).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "print/sub_files.h"

namespace print {

// The secondary-member part: in printer mode when its print item (34) is chosen and its file
// passed the print dialog's check, after a page of the diagram program has been closed.
void PrintSecondaryMemberResults();
// The foundation part; the ground-and-foundation section decides when.
void PrintFoundationResults();

// Kind 1 prints the text of the secondary-member tables of SubProgramFiles (0), kind 2 that of
// the foundation, ground-beam and sill tables of SubProgramFiles (1), each line without its
// leading character, and draws the figures of the figure lines met inside those tables beside
// the text printed before them. A stop of the print run ends it quietly; any other error ends
// it with a Warning line in the message log naming the file and its line.
void PrintSubProgramResults(int16_t kind);

// The figure name of a figure line (its first blank-separated piece, trimmed), with the
// numbers of the next five pieces in numbers[1..5]: pieces are cut at single blanks, so two
// blanks in a row make an empty piece, whose number is 0; pieces after the fifth are ignored.
std::string SplitFigureCommand(const std::string& line, std::array<double, 6>& numbers);
// A figure line's number as a 16-bit argument: rounded, halves to even, and held to the
// 16-bit range.
int16_t SubFigureInteger(double number);

// The figures a result file's figure lines draw, at the print position; by default those of
// print/member_figure.h and print/foundation_figure.h.
struct SubResultFigures {
    std::function<void(int16_t kind, float span, float position, float slope, int16_t linesBack)>
        Rafter;
    std::function<void(int16_t kind, float span, float position, int16_t showValues,
                       int16_t linesBack)>
        Purlin, Post;
    std::function<void(int16_t kind, int16_t linesBack)> StripFooting, Sill, GroundBeam;
    std::function<void(int16_t linesBack, int16_t edgeCondition)> MatSlab;
};
SubResultFigures& subResultFigures();
void ResetSubResultFigures();

}  // namespace print
