#pragma once
// The secondary members (kinds 1-13): the member loop and the design of one member. Units cm, N/m²,
// N/cm, N, N·cm, N/mm²; singles throughout; check ratios and deflection loads divided by 100.
#include <cstdint>
#include <functional>

#include "platform/printer_surface.h"
#include "print/side_figure.h"

namespace sub {

struct DesignRun;

struct MemberDesignState;
struct SubRunState;

// Each member, kind by kind, from a fresh design of its own: mode 0 checks it and reports its
// faults; mode 1 checks it silently, and designs and writes it when it passed. Either marks the
// secondary members designed when one passed.
void DesignMembersByKind(DesignRun& run, int16_t mode);
// The design of one member that passed its check (CheckSecondaryMember): its loads, strengths,
// section values, forces and checks, with the run's load cases, section factors and velocity
// pressure. It reads nothing but `r`, `s` and the data.
void DesignMember(const SubRunState& r, MemberDesignState& s);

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
// The program's own: the figures of print/member_figure.h.
SubPrinterFigures ProgramPrinterFigures();

// The writers of the two report families: the block of one designed member.
void WritePostReport(DesignRun& run, const MemberDesignState& s);
void WriteBendingMemberReport(DesignRun& run, const MemberDesignState& s);

}  // namespace sub
