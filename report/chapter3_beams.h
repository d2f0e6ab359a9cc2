#pragma once
// Section 3.3.2 of the report, "梁・桁・胴差の設計（個別）": one block per design beam whose
// result output is on (BeamDesignReport, declared in chapter3.h), then one block per
// wind-resisting beam. A beam block is collected in the line engine's figure-text list: the
// heading, the text beside the beam figure (loads, section, notches, strengths, end hardware,
// at least ten lines), the stress part (chapter3_beam_check.h) and the combined end-hardware
// check; the list is then written out with the figure beside it.
#include <cstdint>
#include <functional>
#include <vector>

#include "report/chapter3_beam_check.h"
#include "report_engine/check_messages.h"

namespace report {

// The stress part of a block (chapter3_beam_check.h), in its two forms. BeamDesignReport()
// uses the program's; a test that needs a stand-in passes a table of its own.
struct BeamStressParts {
    std::function<int16_t(const BeamCheckCaseFlags&, BeamEndNgFlags&)> BeamStressCheckBlock;
    std::function<int16_t(const std::vector<int16_t>&, const BeamCheckCaseFlags&, int16_t,
                          BeamEndNgFlags&)>
        BeamLoadCaseTable;
};
BeamStressParts ProgramBeamStressParts();
void BeamDesignReport(const BeamStressParts& parts);

// Lines of the current beam block collected so far (the heading counts): the figure-text
// list holds exactly the block being built.
int32_t BeamFigureTextCount();

// Where the beam of a design block (the ordinary or the wind-resisting one) lies, for the
// message prefixes; from and to are its first and last grid line along it.
template <class DesignBlock>
engine::BeamPlace BeamPlaceOf(const DesignBlock& b, int16_t from, int16_t to) {
    engine::BeamPlace p;
    p.Level = b.Level;
    p.StartX = b.StartX, p.EndX = b.EndX, p.StartY = b.StartY, p.EndY = b.EndY;
    p.Line = b.LineIndex;
    p.LineStart = from;
    p.LineEnd = to;
    p.Direction = b.Direction;
    return p;
}

// True when some level in use has a wind-resisting beam along a grid line.
bool AnyWindBeamToPrint();
// One block per wind-resisting beam along a grid line, in level and span order; oblique ones
// are passed over. Failed checks are logged in file mode.
void WriteWindBeams();

// The lines beside the figure of the beam just checked that derive its distributed floor and
// roof loads: per loaded source the vertical line (and the deflection line when the beam has
// that load pattern) and the snow line, into the figure-text list. Returns 1.
int16_t WriteBeamLoadLines();

}  // namespace report
