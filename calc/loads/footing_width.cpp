#include "calc/loads/footing_width.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calc/driver/driver_state.h"
#include "calc/loads/load_takedown.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

std::string FootingGridName(int direction, int16_t line, bool leftAligned) {
    const core::Plan& plan = core::plan();
    if (line < 0 || line > plan.GridCapacity) return leftAligned ? core::Blanks(5) : std::string();
    return eng::EscapeMarkup(leftAligned ? plan.GridNamesLeft(direction, line)
                                         : plan.GridNames(direction, line));
}

// Whether the footing width B = w / (fe' x L) of a sill can be had: fe' x L must be above
// 0.0001. When it is not (no bearing left after the embedment, fe' <= 0, or a sill without
// length) the width is "*****" or negative, and its line is marked NG.
bool FootingWidthComputable(float lengthTimesBearing) {
    return lengthTimesBearing > 0.0001f;
}

// A number of the width line right-aligned in `width` bytes, never cut: one that needs more
// room (a negative width of three digits, a sill of 10 m or more) takes it.
std::string WholeNumberRight(float v, int32_t decimals, int32_t width) {
    const std::string text = core::FormatFixedDecimals(v, decimals);
    return core::Blanks(std::max(width - core::ByteLength(text), 0)) + text;
}

}  // namespace

std::array<int16_t, 2>& foundationReportChoice() {
    static std::array<int16_t, 2> choice{};
    return choice;
}

std::string FootingWidthRounded(float b) {
    if (b <= 45.0f) return " → 45 (cm)";
    if (b <= 90.0f) {
        const auto whole = static_cast<int32_t>(std::floor(b));
        return " → " + core::FormatInteger(static_cast<int16_t>(15 * (whole / 15) + 15)) + " (cm)";
    }
    return " (cm)";
}

void FootingWidthText() {
    const TakedownTables& t = takedown();
    if (driver().BaseLevelInUse == 0 || t.SillLoadCount <= 0) return;
    const core::Plan& plan = core::plan();
    const core::GeneralItems& g = core::general();
    const float fe = g.SoilBearingCapacity - 20.0f * g.FootingEmbedment;
    const float alpha = g.FootingSafetyFactor;
    // The sill list holds entries of the level below the lowest storey (level 0 for an
    // all-timber building).
    const int base = plan.LowestStorey - 1 >= 0 ? plan.LowestStorey - 1 : 0;
    eng::EndReportLine();
    for (int16_t e = 0; e < t.SillLoadCount; ++e) {
        const SillLoadRecord& sill = t.SillLoadList[e];
        const core::BeamRecord& b = plan.BeamTable[base][sill.BeamEntry];
        eng::PutReportText("    ");
        if (b.StartX == b.EndX) {
            eng::PutReportText(FootingGridName(0, b.StartX, true) + " 通り " +
                               FootingGridName(1, b.StartY, true) + " - " +
                               FootingGridName(1, b.EndY, false));
            eng::EndReportLine();
        } else if (b.StartY == b.EndY) {
            eng::PutReportText(FootingGridName(1, b.StartY, true) + " 通り " +
                               FootingGridName(0, b.StartX, true) + " - " +
                               FootingGridName(0, b.EndX, false));
            eng::EndReportLine();
        }
        const float length = core::GridPointDistance(b.StartX, b.StartY, b.EndX, b.EndY);
        const float w = sill.Loads[0];
        const float width = alpha * core::SafeDivide(w, length * fe) / 10.0f;
        // A width that cannot be had is NG, never rounded to a footing.
        const std::string verdict = FootingWidthComputable(length * fe)
                                        ? FootingWidthRounded(width)
                                        : std::string(" (cm)  ") + eng::kNgMark;
        eng::EndReportLine(
            "      B = w/(fe'×L) × α =" + WholeNumberRight(w / 1000.0f, 1, 6) + " / (" +
            WholeNumberRight(fe, 1, 5) + " × " + WholeNumberRight(length, 2, 4) + " ) × " +
            core::FormatFixedDecimals(alpha, 1) + "  = " + WholeNumberRight(width, 1, 5) + verdict);
    }
}

}  // namespace calc
