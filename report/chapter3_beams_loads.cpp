// The lines beside a beam figure that derive the beam's distributed floor and roof loads from
// the unit loads and the tributary widths on both sides of the beam.
#include <array>
#include <cmath>
#include <string>

#include "calc/members/beam_block.h"
#include "core/numbers.h"
#include "core/text.h"
#include "report/chapter3_beams.h"
#include "report_engine/line_engine.h"

namespace report {

namespace {

namespace eng = report::engine;

// Serves both as the least unit load that counts as loaded and as the largest difference at which
// the two sides count as equal. Unit loads are held in N/cm2, so it equals 1 N/m2, the last digit
// LoadLineUnitTerm() prints.
constexpr float kLoadLineLoaded = 0.0001f;

// Converts N/cm2 to N/m2 and cm to m: a unit load of 0.18 over a width of 91 gives 1800×0.910.
std::string LoadLineUnitTerm(float unitLoad, float width) {
    return core::RightAlignBytes(core::FormatFixedDecimals(unitLoad * 10000.0f, 0), 4) + "×" +
           core::FormatFixedDecimals(width / 100.0f, 3);
}

// One term with the summed widths when the two sides' unit loads agree, else one term per
// side that carries load.
std::string LoadLineTerms(const std::array<float, 2>& unitLoads, const std::array<float, 2>& widths,
                          const std::array<float, 2>& sideLoads) {
    // The side loads are not looked at on this path: 0.18 on both sides with widths 91 and 45.5
    // gives the single term 1800×1.365.
    if (std::fabs(unitLoads[0] - unitLoads[1]) < kLoadLineLoaded)
        return LoadLineUnitTerm(unitLoads[0], widths[0] + widths[1]);
    std::string terms;
    for (std::size_t side = 0; side < 2; ++side) {
        if (!(sideLoads[side] > 0)) continue;
        if (!terms.empty()) terms += " ＋";
        terms += LoadLineUnitTerm(unitLoads[side], widths[side]);
    }
    return terms;
}

// The result shown is the stored line load, not a product of the printed terms: 16.38 N/cm appears
// as 1638 (N/m) and then as 16.38 (N/cm).
void LoadLineEnd(const std::string& head, const std::string& terms, float lineLoad,
                 const char* rowLabel) {
    eng::AppendFigureText(
        core::Blanks(30) + head + terms + " =" +
        core::RightAlignBytes(core::FormatFixedDecimals(lineLoad * 100.0f, 0), 4) + " (N/m)");
    eng::AddReportFigureRef(" → " + core::FormatFixedDecimals(lineLoad, 2) + " (N/cm)" + rowLabel);
}

// Looks at the vertical case only, so a source without vertical unit load on either side gets no
// deflection or snow line either.
bool LoadLineSourceCounts(const calc::CurrentBeamBlock& b, int source) {
    return b.FloorUnitLoads[calc::PlaneSideCase(source, 0, 0)] > kLoadLineLoaded ||
           b.FloorUnitLoads[calc::PlaneSideCase(source, 1, 0)] > kLoadLineLoaded;
}

}  // namespace

int16_t WriteBeamLoadLines() {
    const calc::CurrentBeamBlock& b = calc::currentBeamBlock();
    // The letters a and b are used only when both sources print; a lone source gets a blank in
    // that place.
    const bool both = LoadLineSourceCounts(b, 0) && LoadLineSourceCounts(b, 1);
    static const char* const kCaseLabels[2] = {"(鉛直)", "(鉛直たわみ)"};
    // Bit 0 of the flags adds the deflection case, index 1 in the load arrays.
    const int cases = (b.FloorSideFlags & 1) != 0 ? 2 : 1;
    for (int s = 0; s < 2; ++s) {
        if (!LoadLineSourceCounts(b, s)) continue;
        const std::string head = std::string("ω") + (both ? (s == 0 ? "a" : "b") : " ") + " = ";
        const std::array<float, 2> widths = {b.TributaryWidths[calc::PlaneSide(s, 0)],
                                             b.TributaryWidths[calc::PlaneSide(s, 1)]};
        for (int c = 0; c < cases; ++c) {
            const std::array<float, 2> units = {b.FloorUnitLoads[calc::PlaneSideCase(s, 0, c)],
                                                b.FloorUnitLoads[calc::PlaneSideCase(s, 1, c)]};
            const std::array<float, 2> sides = {b.FloorSideLoads[calc::PlaneSideCase(s, 0, c)],
                                                b.FloorSideLoads[calc::PlaneSideCase(s, 1, c)]};
            LoadLineEnd(head, LoadLineTerms(units, widths, sides),
                        b.FloorLoads[calc::PlaneCase(s, c)], kCaseLabels[c]);
        }
        const std::array<float, 2> snowUnits = {b.SnowUnitLoads[calc::PlaneSide(s, 0)],
                                                b.SnowUnitLoads[calc::PlaneSide(s, 1)]};
        const std::array<float, 2> snowSides = {b.SnowSideLoads[calc::PlaneSide(s, 0)],
                                                b.SnowSideLoads[calc::PlaneSide(s, 1)]};
        // Without this test two zero snow loads would count as equal and print a term of 0 times
        // the summed width. The line itself is still written, with no terms and the stored snow
        // load.
        const bool snow = snowUnits[0] > kLoadLineLoaded || snowUnits[1] > kLoadLineLoaded;
        LoadLineEnd(head, snow ? LoadLineTerms(snowUnits, widths, snowSides) : std::string(),
                    b.FloorSnowLoads[static_cast<std::size_t>(s)], "(積雪)");
    }
    return 1;
}

}  // namespace report
