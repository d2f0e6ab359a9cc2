#pragma once
// The secondary members (kinds 1-13): the member loop and the design of one member into
// memberState(). Units cm, N/m², N/cm, N, N·cm, N/mm²; singles throughout; check ratios and
// deflection loads divided by 100.
#include <cstdint>
#include <functional>

#include "platform/printer_surface.h"
#include "print/side_figure.h"

namespace sub {

// Mode 0 checks every member and reports faults; mode 1 checks silently, designs and writes
// each member that passed.
void DesignMembersByKind(int16_t mode);
// Mode 0 only marks the members designed; mode 1 computes loads, strengths, sections, forces
// and checks of memberState().
void DesignMember(int16_t mode);

// The buckling factor of a slenderness: 1 up to 30, 1 / (1.3 - 0.01 λ) up to 100, λ² / 3000
// below 32767, else 1e30.
float BucklingFactorOf(float slenderness);

// The figures a printer run draws beside a member block; by default the surface forms of
// print/member_figure.h.
struct SubPrinterFigures {
    std::function<void(platform::PrinterSurface&, const print::ReportMeasures&, int16_t variant,
                       float span, float a, float slope, int16_t lines)>
        Rafter;
    std::function<void(platform::PrinterSurface&, const print::ReportMeasures&, int16_t code,
                       float span, float a, int16_t showValues, int16_t lines)>
        Purlin, Post;
};
SubPrinterFigures& subPrinterFigures();
void ResetSubPrinterFigures();

// The writers of the two report families.
void WritePostReport();
void WriteBendingMemberReport();

}  // namespace sub
