/*
 * Checks the building against overturning by earthquake and wind and works out the ground pressure
 * under its base, for the X and Y directions separately. ComputeOverturning fills an
 * OverturningState from the loads, storey heights and general items, with ComputeBaseExtent
 * supplying the base rectangle. The two print functions only read that state, so the computation
 * has to come first. They repeat some of its conditions to choose which formula to show, and these
 * must stay in step with it. Values are held in N and m and turned into kN when printed.
 */
#include "calc/floors/overturning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/general_check.h"
#include "calc/driver/loads_state.h"
#include "calc/floors/slab_design.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/member_kinds.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "report_engine/line_engine.h"
#include "report_engine/printed_sums.h"

namespace calc {

namespace {

namespace eng = report::engine;

// Stored as the pressure ratio when no pressure can be worked out. A ratio of 0 would read as a
// pass; this one is finite but far above any real limit.
constexpr float kNoPressureRatio = 1e30f;

// The lowest level holding members: the level below the lowest storey when it holds columns
// or beams, else the lowest storey's.
int16_t OverturningMemberLevel() {
    return driver().LowestPlaneStorey;
}

// Frame of the overturning tables, 90 bytes wide.
constexpr const char* kOverturnTop = "┌──┬────┬───┬──────────────────────┬────────┐";
// The four question marks start at byte 40, counted from 1, and are overwritten by a case name of
// two double-byte characters. A name of another length would shift or spoil the frame.
constexpr const char* kOverturnHeading =
    "│方向│  Σw/2 │  Ｌ  │             ????時モーメント               │判定 (Σw×L)   │";
constexpr const char* kOverturnUnits =
    "│    │  (kN)  │  (m) │                Ｍo (kN･m)                  │        /(2×Mo)│";
constexpr const char* kOverturnSeparator = "├──┼────┼───┼──────────────────────┼────────┤";
// Blank row whose fields are overwritten in place: direction at byte 3, half weight at 9, width at
// 19, moment terms at 27 and ratio at 73. Changing a column here means changing those positions in
// PrintOverturningCase.
constexpr const char* kOverturnEmptyRow =
    "│    │        │      │                                            │                │";
constexpr const char* kOverturnBottom = "└──┴────┴───┴──────────────────────┴────────┘";

// A force or moment in kN with two decimals, worked out as the wind and seismic tables and the
// ground-pressure text work out theirs (the quotient in double), so a storey shear or moment
// printed there and in the overturning tables rounds from one value.
std::string KiloText2(float v) {
    return core::FormatDoubleFixed(static_cast<double>(v) / 1000.0, 2);
}

// Half of a number of thousandths, to hundredths, ties away from zero as the formats round.
int64_t HalfInHundredths(int64_t thousandths) {
    const int64_t size = thousandths < 0 ? -thousandths : thousandths;
    // Dividing thousandths by 20 halves and drops a digit in one step, and the added 10 rounds.
    // 12350 gives 12360 / 20 = 618, so half of 12.350 prints as 6.18. The sign is taken off first
    // because integer division cuts toward zero.
    const int64_t half = (size + 10) / 20;
    return thousandths < 0 ? -half : half;
}

// One table (earthquake or wind): its rows per direction; returns 1 when a ratio fails.
// halfWeightText is Σw/2 as printed; halfWeight the value the ratio is worked from.
int16_t PrintOverturningCase(const OverturningState& o, const char* caseName,
                             const core::Indexed<float, 0, 7>& shears,
                             const std::array<float, 2>& moments, float halfWeight,
                             const std::string& halfWeightText) {
    const auto& plan = core::plan();
    const auto& c = core::choiceLists();
    std::string heading = kOverturnHeading;
    core::ReplaceBytesAt(heading, 40, caseName);
    eng::EndReportLine(kOverturnTop);
    eng::EndReportLine(heading);
    eng::EndReportLine(kOverturnUnits);
    int16_t failed = 0;
    for (int d = 0; d <= 1; ++d) {
        const auto di = static_cast<std::size_t>(d);
        // Resisting moment over overturning moment, so larger is better: a half weight of 100000 N
        // on a width of 8 m against 400000 N m gives 2.0.
        const float ratio = core::SafeDivide(halfWeight * o.BaseWidth[di], moments[di]);
        eng::EndReportLine(kOverturnSeparator);
        // The sum for the moment is spread over one row per storey, from the top down. The
        // direction, half weight and width stand in the top row, the total and ratio in the
        // lowest. With a single storey both sets land in the same row.
        for (int j = plan.TopStorey; j >= plan.LowestStorey; --j) {
            std::string row = kOverturnEmptyRow;
            if (j == plan.TopStorey) {
                core::ReplaceBytesAt(row, 3, "  " + c.DirectionMarks[di]);
                core::ReplaceBytesAt(row, 9, core::FitNumberText(halfWeightText, 8));
                core::ReplaceBytesAt(row, 19, core::FormatRight2(o.BaseWidth[di], 6));
            }
            std::string term =
                KiloText2(shears[StoreyDir4(j, d)]) + "×" +
                core::FormatFixedDecimals(static_cast<float>(o.OverturningLevers[j]), 2);
            if (j > plan.LowestStorey) {
                // Upper storeys end in a plus sign and the lowest in the total. Shears of 30 and
                // 50 kN with levers of 6 and 3 m give "30.00×6.00 + " and then "50.00×3.00 =
                // 330.00".
                core::ReplaceBytesAt(row, 27, term + " + ");
                eng::EndReportLine(row);
                continue;
            }
            term += " = " + KiloText2(moments[di]);
            core::ReplaceBytesAt(row, 27, term);
            core::ReplaceBytesAt(row, 73, core::FormatRight2(ratio, 16));
            eng::PutReportText(row);
            failed |= eng::CheckMinRatioLine(ratio);
        }
    }
    eng::EndReportLine(kOverturnBottom);
    return failed;
}

void LogOverturningError(const std::string& text) {
    // Only print mode 0 adds to the message log, so output in another mode leaves no message
    // there.
    if (core::app().PrintMode != 0) return;
    core::AddCalcMessage(std::string(kErrorPrefix) + text, -1, -1, -1, -1, -1, -1);
}

}  // namespace

void SillExtent(int16_t level, int16_t& minX, int16_t& minY, int16_t& maxX, int16_t& maxY) {
    const auto& plan = core::plan();
    // The limits start reversed, so a level without a usable sill returns a minimum above its
    // maximum. ComputeBaseExtent relies on this to see that nothing was found.
    minX = minY = 32767;
    maxX = maxY = -32767;
    for (int i = 0; i < plan.BeamCount[level]; ++i) {
        const core::BeamRecord& b = plan.BeamTable[level][i];
        if (b.Deleted != 0 || b.Kind != core::beam_kind::kSill) continue;
        // Only the start is compared for the minimum and only the end for the maximum, which
        // relies on beams being stored with their start at the lower grid index.
        minX = std::min(minX, b.StartX);
        maxX = std::max(maxX, b.EndX);
        minY = std::min(minY, b.StartY);
        maxY = std::max(maxY, b.EndY);
    }
}

void ColumnExtent(int16_t level, int16_t& minX, int16_t& minY, int16_t& maxX, int16_t& maxY) {
    const auto& plan = core::plan();
    // Same reversed start as in SillExtent, so a level with no remaining columns also fails the
    // caller's minimum-below-maximum test.
    minX = minY = 32767;
    maxX = maxY = -32767;
    for (int i = 0; i < plan.ColumnCount[level]; ++i) {
        const core::ColumnRecord& col = plan.ColumnTable[level][i];
        if (col.Deleted != 0) continue;
        minX = std::min(minX, col.X);
        maxX = std::max(maxX, col.X);
        minY = std::min(minY, col.Y);
        maxY = std::max(maxY, col.Y);
    }
}

void ComputeBaseExtent(OverturningState& o) {
    const core::GeneralItems& g = core::general();
    const auto& widths = g.OverturningFrameWidths;
    // The entered frame is used only when both widths are positive; if one is missing, both
    // directions come from the plan. Entries are in mm: a start of 500 and a width of 8000 give a
    // base from 0.5 to 8.5 m.
    if (static_cast<float>(widths[0]) > 0.0001f && static_cast<float>(widths[1]) > 0.0001f) {
        for (std::size_t d = 0; d <= 1; ++d) {
            o.BaseStart[d] = static_cast<float>(g.OverturningFrameStarts[d] / 1000.0);
            o.BaseEnd[d] = static_cast<float>(widths[d] / 1000.0 + o.BaseStart[d]);
        }
    } else {
        const int16_t level = OverturningMemberLevel();
        int16_t minX = 0, minY = 0, maxX = 0, maxY = 0;
        SillExtent(level, minX, minY, maxX, maxY);
        // The extent must have size in both directions. Sills along a single grid line give equal
        // limits and are rejected, and the columns then replace all four limits rather than widen
        // them.
        bool usable = minX < maxX && minY < maxY;
        if (!usable) {
            ColumnExtent(level, minX, minY, maxX, maxY);
            usable = minX < maxX && minY < maxY;
        }
        if (usable) {
            o.BaseStart = {core::GridPosition(0, minX), core::GridPosition(1, minY)};
            o.BaseEnd = {core::GridPosition(0, maxX), core::GridPosition(1, maxY)};
        } else {
            // With neither sills nor columns spanning an area the width becomes 0. Half of it
            // cannot exceed a non-negative eccentricity, so ComputeOverturning takes its branch
            // without pressure.
            o.BaseStart = {0, 0};
            o.BaseEnd = {0, 0};
        }
    }
    for (std::size_t d = 0; d <= 1; ++d) o.BaseWidth[d] = o.BaseEnd[d] - o.BaseStart[d];
}

void ComputeOverturning(OverturningState& o) {
    const core::GeneralItems& g = core::general();
    const auto& plan = core::plan();
    const LoadsState& l = loads();
    const DriverState& drv = driver();

    float weight = l.StoreyWeightSums[WeightIndex(0, 0, 1)];
    // The building weight already includes the first floor when that floor rests on the
    // foundation, so adding it then would count it twice. PrintOverturningText lists its weights
    // under the same conditions as here; a term added in one place must be added in the other.
    if (!FirstFloorOnFoundation()) weight += g.FirstFloorWeight;
    weight += g.FoundationWallWeight;
    if (g.FoundationKind == 2) weight = weight + g.FoundationLiveLoad + g.SlabWeight;
    o.OverturningWeight = weight;

    ComputeBaseExtent(o);
    // Taken from the results of the horizontal calculation, which must therefore be up to date
    // before this runs.
    o.OverturningCentre = horizontal().CentreOfGravity[1];

    o.OverturningLevers.Fill(0);
    for (int j = plan.LowestStorey; j <= plan.TopStorey; ++j)
        o.OverturningLevers[j] = drv.StoreyHeights[j];
    // Has to follow the loop, which sets storey 1 to its own height alone. The lever of storey 1
    // reaches down through storey 0 and the embedment: 2.8 + 0.5 + 0.3 gives 3.6 m.
    o.OverturningLevers[1] =
        drv.StoreyHeights[1] + drv.StoreyHeights[0] + g.OverturningFootingEmbedment;

    for (int d = 0; d <= 1; ++d) {
        double seismic = 0, wind = 0;
        for (int j = plan.TopStorey; j >= plan.LowestStorey; --j) {
            // Storey shear times lever, summed over the storeys, gives the moment at the base: 30
            // kN × 3 m + 50 kN × 3.6 m = 270 kN m. The sum runs in double and is narrowed to float
            // once, at the end.
            seismic += l.SeismicDesignShear[StoreyDir4(j, d)] * o.OverturningLevers[j];
            wind += l.StoreyWindShear[StoreyDir4(j, d)] * o.OverturningLevers[j];
        }
        const auto di = static_cast<std::size_t>(d);
        o.SeismicOverturningMoment[di] = static_cast<float>(seismic);
        o.WindOverturningMoment[di] = static_cast<float>(wind);
    }

    for (std::size_t d = 0; d <= 1; ++d) {
        const float moment =
            core::MaxSingle(o.SeismicOverturningMoment[d], o.WindOverturningMoment[d]);
        const float width = o.BaseWidth[d];
        o.MaxOverturningMoment[d] = moment;
        // The absolute value makes the offset add to the eccentricity whichever side the centre of
        // gravity lies on. A base from 0 to 8 m with its centre of gravity at 4.3 m has an offset
        // of 0.3 m; a moment of 240 kN m on 200 kN adds 1.2 m, so e is 1.5 m.
        o.CentroidOffset[d] =
            std::fabs((o.BaseStart[d] + o.BaseEnd[d]) / 2 - o.OverturningCentre[d]);
        const float e = core::SafeDivide(moment, weight) + o.CentroidOffset[d];
        o.BaseEccentricity[d] = e;
        o.KernRadius[d] = width / 6;
        // Written as a negation so that equality, and a value that is not a number, also end up
        // here. At exactly half the width the divisor of the factor below would be zero.
        if (!(width / 2 > e)) {
            // The resultant leaves the base: no pressure distribution, the check fails.
            o.GroundPressureFactor[d] = 0;
            o.ShortTermGroundPressure[d] = 0;
            o.GroundPressureRatio[d] = kNoPressureRatio;
            continue;
        }
        float factor = 0;
        // Beyond a sixth of the width part of the base lifts off and the pressure becomes a
        // triangle; within it the whole base stays loaded. For a width of 8 m, e = 1.5 gives 2 /
        // (0.3125 × 3) = 2.13 and e = 1.0 gives 1 + 6 / 8 = 1.75. Both formulas give 2 at the
        // limit, so the factor has no jump there.
        if (e > o.KernRadius[d])
            factor = 2 / ((0.5f - core::SafeDivide(e, width)) * 3);
        else
            factor = 1 + core::SafeDivide(6 * e, width);
        o.GroundPressureFactor[d] = factor;
        o.ShortTermGroundPressure[d] = core::SafeDivide(weight * factor, g.MatFoundationArea);
        // The 2000 combines the doubled bearing capacity, printed as 2qa, with the change from kN
        // to N. A capacity of 30 kN/m² and a pressure of 6000 N/m² give 6000 / 60000 = 0.1.
        o.GroundPressureRatio[d] =
            core::SafeDivide(o.ShortTermGroundPressure[d], g.SoilBearingCapacity * 2000);
    }
}

void PrintOverturningTable(const OverturningState& o) {
    const core::GeneralItems& g = core::general();
    const auto& plan = core::plan();
    const LoadsState& l = loads();
    // This is the weight down to the lowest storey plus the overturning footing, not the
    // OverturningWeight used for the ground pressure, so the two printed totals can differ.
    const float storeyWeight = l.StoreyWeightSums[WeightIndex(plan.LowestStorey - 1, 0, 1)];
    const float halfWeight = (g.OverturningFootingWeight + storeyWeight) / 2;
    const bool footing = g.OverturningFootingWeight > 0.0001f;

    // Σw is printed as the sum of its two terms as they are printed (the building weight as
    // the ground-pressure text prints W), and Σw/2 as half of that Σw, so the line adds up and
    // the table's Σw/2 is half of it; the ratios are worked from the unrounded weights.
    const int64_t storeyThousandths = eng::PrintedKiloThousandths(storeyWeight);
    const int64_t footingThousandths =
        footing ? eng::PrintedKiloThousandths(g.OverturningFootingWeight) : 0;
    const int64_t totalThousandths = storeyThousandths + footingThousandths;
    // With 123.456 and 20.000 kN printed, the total is 143456 thousandths, halved to 7173
    // hundredths and shown as 71.73.
    const std::string halfWeightText =
        core::FormatDoubleFixed(static_cast<double>(HalfInHundredths(totalThousandths)) / 100.0, 2);

    eng::EndReportLine("    Ｍo : 転倒モーメント");
    std::string line = "    Σw : 全重量";
    if (footing) {
        line += "（建物総重量 + 転倒基礎重量 = " + eng::FormatThousandthsUpTo3(storeyThousandths) +
                " + " + eng::FormatThousandthsUpTo3(footingThousandths) + " = " +
                eng::FormatThousandthsUpTo3(totalThousandths) + "）";
    }
    eng::EndReportLine(line);
    eng::EndReportLine("    Ｌ  : X,Y 方向の建物長さ");

    int16_t failed = PrintOverturningCase(o, "地震", l.SeismicDesignShear,
                                          o.SeismicOverturningMoment, halfWeight, halfWeightText);
    // Combining the results with a bitwise or lets both tables print in full and still logs a
    // single message. The test for 1 below relies on the ratio checks returning 0 or 1.
    failed |= PrintOverturningCase(o, "風圧", l.StoreyWindShear, o.WindOverturningMoment,
                                   halfWeight, halfWeightText);
    if (failed == 1) LogOverturningError("建物が転倒しました。");
}

void PrintOverturningText(const OverturningState& o) {
    const core::GeneralItems& g = core::general();
    const auto& c = core::choiceLists();
    const LoadsState& l = loads();
    const bool floorOnFoundation = FirstFloorOnFoundation();
    using core::FormatFixedDecimals;
    const auto R3 = [](float v, int32_t w) { return core::FormatRight3(v, w); };
    const auto K3 = [](float v, int32_t w) { return core::FormatKiloRight3(v, w); };
    const std::string pad = "      ";
    // Puts the equals sign of continuation lines in one column, so each quantity can show its
    // formula, then its numbers, then its result.
    const std::string cont = pad + "                                 = ";

    eng::FlushReportBlock();
    eng::EndReportLine();
    eng::EndReportLine("    基礎版面積             ＡB = " + R3(g.MatFoundationArea, 8) +
                       " (m~A2~B)");
    // ΣＷ is the sum of the weights printed above it, as printed, and is quoted so in the lines
    // below; the eccentricity and the pressure are worked from the unrounded weight.
    int64_t sum = 0;
    // Prints one weight and adds the same rounded figure to the sum. Weights of 100.0004 and
    // 50.0004 kN print as 100.000 and 50.000 and total 150.000, where the unrounded sum would show
    // 150.001.
    const auto term = [&sum, &K3](const std::string& label, float weightN) {
        eng::EndReportLine(label + K3(weightN, 8) + " (kN)");
        sum += eng::PrintedKiloThousandths(weightN);
    };
    term(std::string("    建物総重量") + (floorOnFoundation ? "(１階床含む) " : core::Blanks(13)) +
             " W  = ",
         l.StoreyWeightSums[WeightIndex(0, 0, 1)]);
    if (!floorOnFoundation) term("    １階床重量              W1 = ", g.FirstFloorWeight);
    term("    基礎立上り部重量        Wt = ", g.FoundationWallWeight);
    if (g.FoundationKind == 2) {
        term("    積載荷重                WL = ", g.FoundationLiveLoad);
        term("    スラブ重量              WS = ", g.SlabWeight);
    }
    const std::string weightText = eng::FormatThousandthsRight3(sum, 8);
    // The padded text suits the column of weights; inside the formulas below the leading blanks
    // would leave gaps.
    const std::string weightQuote = core::TrimLeft(weightText);
    eng::EndReportLine("    合計重量              ΣＷ = " + weightText + " (kN)");
    eng::EndReportLine();

    int16_t failed = 0;
    for (std::size_t d = 0; d <= 1; ++d) {
        const std::string& x = c.DirectionLettersLower[d];
        const float width = o.BaseWidth[d];
        const float e = o.BaseEccentricity[d];
        eng::EndReportLine("    " + c.DirectionNames[d]);
        eng::EndReportLine(pad + "地震力による転倒モーメント ΣＭE = " +
                           K3(o.SeismicOverturningMoment[d], 9) + " (kN･m)");
        eng::EndReportLine(pad + "風圧力による転倒モーメント ΣＭW" + x + "= " +
                           K3(o.WindOverturningMoment[d], 9) + " (kN･m)");
        eng::EndReportLine(pad + "        最大転倒モーメント ΣＭ" + x + " = " +
                           K3(o.MaxOverturningMoment[d], 9) + " (kN･m)");
        eng::EndReportLine(pad + "基礎底版面始点位置         sp" + x + "   = " +
                           R3(o.BaseStart[d], 9) + " (m)");
        eng::EndReportLine(pad + "基礎底版面終点位置         ep" + x + "   = " +
                           R3(o.BaseEnd[d], 9) + " (m)");
        eng::EndReportLine(pad + "基礎底版幅                 Ｌ" + x + "   = " + R3(width, 9) +
                           " (m)");
        eng::EndReportLine(pad + "重心位置                   Ｏ" + x + "   = " +
                           R3(o.OverturningCentre[d], 9) + " (m)");
        eng::EndReportLine(pad + "図心と重心との偏心距離     Ｌ0" + x + "  = " + "   ｜(sp" + x +
                           " + ep" + x + ")／2 - Ｏ" + x + "｜");
        eng::EndReportLine(pad + "                                 =    ｜(" +
                           FormatFixedDecimals(o.BaseStart[d], 3) + " + " +
                           FormatFixedDecimals(o.BaseEnd[d], 3) + ")／2 - " +
                           FormatFixedDecimals(o.OverturningCentre[d], 3) + "｜");
        eng::EndReportLine(cont + R3(o.CentroidOffset[d], 9) + " (m)");
        eng::EndReportLine(pad + "偏心距離                   e" + x + "    = " + "    ΣＭ" + x +
                           "／ΣＷ + Ｌ0" + x);
        eng::EndReportLine(cont + K3(o.MaxOverturningMoment[d], 9) + "／" + weightQuote + " + " +
                           FormatFixedDecimals(o.CentroidOffset[d], 3));
        // Must match the test in ComputeOverturning: in this case the stored factor and pressure
        // are 0 and the ratio is only a marker. Leaving the direction here keeps those values out
        // of the report, and the other direction is still printed.
        if (!(width / 2 > e)) {
            eng::EndReportLine(cont + R3(e, 9) + " (m)" + " >= Ｌ" + x + "／2  ~RNG!!!!~S");
            failed = 1;
            eng::EndReportLine();
            continue;
        }
        eng::EndReportLine(cont + R3(e, 9) + " (m)");
        eng::EndReportLine(pad + "核半径                     r" + x + "    = " + "    Ｌ" + x +
                           "／6");
        eng::EndReportLine(cont + R3(width, 9) + "／6");
        eng::EndReportLine(cont + R3(o.KernRadius[d], 9) + " (m)");
        const std::string factorHead = pad + "接地圧係数                 αe" + x + "  = ";
        // The same comparison as in the computation, so the formula shown is the one that produced
        // the stored factor.
        if (e > o.KernRadius[d]) {
            eng::EndReportLine(factorHead + "    2／(3(1／2 - e" + x + "／Ｌ" + x + "))");
            eng::EndReportLine(cont + "    " + "2／(3(1／2 - " + FormatFixedDecimals(e, 3) + "／" +
                               FormatFixedDecimals(width, 3) + "))" + " (e" + x + " > r" + x + ")");
        } else {
            eng::EndReportLine(factorHead + "    1 + 6e" + x + "／Ｌ" + x + " (e" + x + " <= r" +
                               x + ")");
            eng::EndReportLine(cont + "    " + "1 + 6×" + FormatFixedDecimals(e, 3) + "／" +
                               FormatFixedDecimals(width, 3));
        }
        eng::EndReportLine(cont + R3(o.GroundPressureFactor[d], 9));
        eng::EndReportLine(pad + "短期接地圧                 sσe" + x + " = " + "    αe" + x +
                           "・(ΣＷ／ＡB)");
        eng::EndReportLine(cont + R3(o.GroundPressureFactor[d], 9) + "×(" + weightQuote + "／" +
                           FormatFixedDecimals(g.MatFoundationArea, 3) + ")");
        eng::EndReportLine(cont + K3(o.ShortTermGroundPressure[d], 9) + " (kN/m~A2~B)");
        eng::EndReportLine(pad + "検定比                sσe" + x +
                           "／2qa = " + K3(o.ShortTermGroundPressure[d], 9) + "／(2 × " +
                           FormatFixedDecimals(g.SoilBearingCapacity, 1) + ")");
        // The ratio text is put out without EndReportLine because the ratio check follows on
        // directly; its result joins the flag that an eccentricity beyond the base may already
        // have set.
        eng::PutReportText(cont + R3(o.GroundPressureRatio[d], 9));
        failed |= eng::CheckRatioLine(o.GroundPressureRatio[d]);
        eng::FlushReportBlock();
        eng::EndReportLine();
    }
    // A direction that ended early skipped the flush inside the loop, so this one sends out
    // whatever the last direction left waiting.
    eng::FlushReportBlock();
    if (failed == 1) LogOverturningError("短期接地圧が不足しています。");
}

}  // namespace calc
