// The stress and deflection part of a beam block of section 3.3.2: the simple check block (one
// load table per check case) and the detailed load-case table (one row per load and load
// component, the moments at the point-load positions, the sums and the load combinations).
#include "report/chapter3_beam_check.h"

#include <cmath>
#include <string>

#include "calc/driver/loads_state.h"
#include "calc/members/beam_block.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/text.h"
#include "platform/printer_surface.h"
#include "report/chapter3.h"
#include "report_engine/line_engine.h"

namespace report {

namespace {

using engine::AddReportFigureRef;
using engine::AppendFigureText;
using engine::CheckRatioFigureText;

// Tested as a bit of BeamKind, since the other bits may be set as well; a plain comparison would
// miss those beams.
constexpr int16_t kBeamCheckCantileverBit = 0x100;

// The flag is -1 when set; read as the load-case labels of the calculation read it.
bool BeamCheckHeavySnow() {
    return core::general().HeavySnowArea != 0;
}
// This bit decides whether the creep deflection δ' is shown at all, in the check block as well as
// in the load-case table.
bool BeamCheckFloorDeflection() {
    return (calc::currentBeamBlock().FloorSideFlags & 1) != 0;
}
float BeamCheckCreepFactor() {
    return core::general().DeflectionIncreaseFactor;
}

// The check case whose block shows the creep deflection δ' of a floor beam: the long-term
// case without snow in a heavy-snow area, the long-term case elsewhere.
int BeamCheckCreepCase() {
    return BeamCheckHeavySnow() ? 4 : 0;
}
bool BeamCheckShowsCreep(int c) {
    return BeamCheckFloorDeflection() && c == BeamCheckCreepCase();
}

// End flags of the ends whose hardware carries a shear check (allowable-stress route only).
std::array<bool, 2> BeamCheckEndShearFlags() {
    const auto& b = calc::currentBeamBlock();
    std::array<bool, 2> flags{};
    // On the other route both flags stay false, which drops the allowable end shear line and the
    // end shear checks together.
    if (core::general().Routes.AllowableStressRoute == 0) return flags;
    for (std::size_t end = 0; end < 2; ++end)
        flags[end] = b.EndJoints[end].HardwareCode > 0 && b.EndJoints[end].ShearChecked != 0;
    return flags;
}

// Index 0 is the start of the beam and 1 its end, as in EndJoints and the pairs of start and end
// shears.
constexpr std::array<const char*, 2> kBeamCheckEndLetters = {"L", "R"};

// Closes the line collected with AppendFigureText. A call with nothing collected serves as the
// blank line between parts.
void BeamCheckEndLine(const std::string& text = {}) {
    AddReportFigureRef(text);
}

// Case heading: "<label> fb = [a×][b×]Fb／3 = <fb>, fs = [a×][b×]Fs／3[×f% ]= <fs> (N/cm²)".
void BeamCheckCaseHeading(int c) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(c);
    std::string factors;
    // Factors within 0.0001 of 1 are left out of the formula. Factors 1 and 0.8 print as 0.8×, and
    // two factors of 1 print nothing before Fb／3. The same text is used for fb and fs.
    for (float v : b.StressFactors[i])
        if (std::fabs(v - 1.0f) > 0.0001f) factors += core::FormatFixedDecimals(v, 1) + "×";
    const std::string label = i < b.LoadCaseLabels.size() ? b.LoadCaseLabels[i] : std::string();
    std::string shear = "Fs／3 = ";
    // A shear factor of 0.5 is shown as Fs／3×50% = ; a factor of 1 leaves the percentage out.
    if (std::fabs(b.ShearStressFactor - 1.0f) > 0.0001f)
        shear = "Fs／3×" + core::FormatFixedDecimals(100.0f * b.ShearStressFactor, 0) + "% = ";
    // The allowable stresses come ready from the block; the factors are printed to explain them
    // and are not multiplied in here. The unit text is the one WriteChapter3 sets, so it is empty
    // before the chapter has started.
    AppendFigureText(label + " " + "fb = " + factors +
                     "Fb／3 = " + core::FormatUpToDecimalsTrim(b.AllowableBending[i], 3) + ", " +
                     "fs = " + factors + shear +
                     core::FormatUpToDecimalsTrim(b.AllowableShear[i], 3) +
                     chapterThreeUnits().UnitTextNPerCm2);
    BeamCheckEndLine();
}

// The allowable end shear of the ends with a shear check: "Qa L = [m／d×]sQaL = <kN>".
void BeamCheckAllowableEndShear(int c, const std::array<bool, 2>& endShear) {
    if (!endShear[0] && !endShear[1]) return;
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(c);
    std::string text = core::Blanks(11);
    for (std::size_t end = 0; end < 2; ++end) {
        if (!endShear[end]) continue;
        // The comma is written only when both ends are shown; a right end alone starts the line.
        if (end == 1 && endShear[0]) text += ", ";
        const std::string letter = kBeamCheckEndLetters[end];
        const float qa = b.JointShearCapacities[i][end];
        text += "Qa" + letter + " = ";
        // The factor m／d is printed only where the capacity of this case differs from the
        // hardware's own. The number at the end is the capacity of the case, with the factor
        // already in it.
        if (std::fabs(qa - b.EndJoints[end].ShearCapacity) >= 0.0001f)
            text += core::FormatUpToDecimals(b.CapacityFactors[i][0], 2) + "／" +
                    core::FormatInteger(core::ToShort(b.CapacityFactors[i][1])) + "×";
        text += "sQa" + letter + " = " + core::FormatFixedDecimals(qa / 1000.0f, 3);
    }
    AppendFigureText(text);
    BeamCheckEndLine(" (kN)");
}

// Prints the formula with its numbers and returns the flag of the verdict, which the callers
// collect with |. The ratio is the stored one, so working it out again from the rounded figures
// may differ in the last digit.
int16_t BeamCheckBending(int c) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(c);
    AppendFigureText(
        "     Mmax/(Z×fb×Cf)    = " + core::FormatFixedDecimals(b.DesignMoments[i], 0) + "/(" +
        core::FormatFixedDecimals(b.SectionZ, 1) + "×" +
        core::FormatUpToDecimalsTrim(b.AllowableBending[i], 3) + "×" +
        core::FormatUpToDecimals(b.SizeFactor, 4) +
        ") = " + core::FormatFixedDecimals(b.BendingRatios[i], 2));
    return CheckRatioFigureText(b.BendingRatios[i]);
}

// alphaDecimals and shearDecimals: 2 and 1 in the simple block, 1 and 0 in the load-case table.
int16_t BeamCheckShear(int c, int alphaDecimals, int shearDecimals) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(c);
    // The ratios printed here start at index 14 of ShearRatios: case 0 reads 14 and case 5 reads
    // 19. The other arrays of the block are read at the case number itself.
    const float ratio = b.ShearRatios[i + 14];
    AppendFigureText("     (α×Qmax)/(Ae×fs) = (" +
                     core::FormatFixedDecimals(b.ShearShapeFactor, alphaDecimals) + "×" +
                     core::FormatFixedDecimals(b.DesignShearMax[i], shearDecimals) + ")/(" +
                     core::FormatFixedDecimals(b.SectionAe, 1) + "×" +
                     core::FormatUpToDecimalsTrim(b.AllowableShear[i], 3) +
                     ") = " + core::FormatFixedDecimals(ratio, 2));
    return CheckRatioFigureText(ratio);
}

void BeamCheckEndShears(int c, const std::array<bool, 2>& endShear, BeamEndNgFlags& endNgFlags) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(c);
    for (std::size_t end = 0; end < 2; ++end) {
        if (!endShear[end]) continue;
        const std::string letter = kBeamCheckEndLetters[end];
        const float q = end == 0 ? b.DesignShearStart[i] : b.DesignShearEnd[i];
        AppendFigureText("     Q" + letter + " / Qa" + letter + "       " + "     = " +
                         core::FormatFixedDecimals(q / 1000.0f, 3) + " / " +
                         core::FormatFixedDecimals(b.JointShearCapacities[i][end] / 1000.0f, 3) +
                         " = " + core::FormatFixedDecimals(b.JointShearRatios[i][end], 2));
        // Flags are added and never cleared here, so a failure at one end in one case survives the
        // cases after it. The caller must pass the flags in a known state.
        endNgFlags[end] = static_cast<int16_t>(endNgFlags[end] |
                                               CheckRatioFigureText(b.JointShearRatios[i][end]));
    }
}

// The verdict of a span-ratio line: l/δ at least n is OK.
std::string BeamCheckSpanRatioText(float ratio, float n) {
    // The comparison uses the full values and the text the rounded ones. Against n = 300 a ratio
    // of 450 reads l/450 ≦ l/300 OK, 300 just passes, and 299.6 fails although it prints as 300.
    const bool ok = ratio >= n;
    return core::FormatFixedDecimals(ratio, 0) + (ok ? " ≦ l/" : " ＞ l/") +
           core::FormatFixedDecimals(n, 0) + (ok ? " OK" : std::string("  ") + engine::kNgMark);
}

// Prints two separate verdicts, the size in cm against its limit and the span ratio against its
// own. They are text only: nothing is returned, so the results of both public functions cover
// bending and shear but not deflection.
void BeamCheckDeflection(int c) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(c);
    // δ keeps its sign (an upward deflection shows as such); the check takes its size.
    const float d = b.DesignDeflections[i], limit = b.DeflectionLimits[i];
    // A deflection exactly at the limit passes. With a limit of 2.00, both 2.0 and -2.0 are OK.
    const bool over = std::fabs(d) > limit;
    AppendFigureText("     δ                  = " + core::FormatFixedDecimals(d, 3) + " (cm)" +
                     (over ? " ＞ " : " ≦ ") + core::FormatFixedDecimals(limit, 2) +
                     (over ? std::string("  ") + engine::kNgMark : " OK"));
    BeamCheckEndLine();
    AppendFigureText("                         = l/" +
                     BeamCheckSpanRatioText(b.SpanDeflectionRatios[i], b.DeflectionRatioLimits[i]));
    BeamCheckEndLine();
    if (!BeamCheckShowsCreep(c)) return;
    // Index 6 of these arrays holds the creep values and is not printed as a check case. The
    // deflection is printed as stored; the factor appears in the label only.
    AppendFigureText("     δ'×" + core::FormatFixedDecimals(BeamCheckCreepFactor(), 1) +
                     "            = " + core::FormatFixedDecimals(b.DesignDeflections[6], 3) +
                     " (cm) = l/" +
                     BeamCheckSpanRatioText(b.SpanDeflectionRatios[6], b.DeflectionRatioLimits[6]));
    BeamCheckEndLine();
}

// Subscript of a distributed load's ω; empty for a kind that is not one.
std::string BeamCheckLoadSubscript(int16_t kind) {
    // The subscripts are two characters wide to keep the columns in line. An empty result tells
    // the caller that the kind is unknown and leads to an internal error message.
    switch (kind) {
        case calc::beam_load_kind::kAddedUniform:
            return "0 ";
        case calc::beam_load_kind::kFloor:
            return "  ";
        case calc::beam_load_kind::kLineLoadPart:
        case calc::beam_load_kind::kLineLoadWhole:
            return "s ";
        case calc::beam_load_kind::kWallsOnPart:
        case calc::beam_load_kind::kWallsOnWhole:
            return "u ";
        case 4096:
        case calc::beam_load_kind::kWallUnder:
            return "d ";
        default:
            return {};
    }
}

bool BeamCheckCaseFlag(const BeamCheckCaseFlags& flags, int c) {
    return flags[static_cast<std::size_t>(c)] != 0;
}

// ---- the load-case table

constexpr std::array<const char*, 18> kBeamTableCaseLabels = {
    "( 鉛直  )", "( 積雪  )", "(水平w→)", "(直交w→)", "(水平w←)", "(直交w←)",
    "(水平e→)",  "(直交e→)",  "(水平e←)", "(直交e←)", "(水平 →)", "(直交 →)",
    "(水平 ←)",  "(直交 ←)",  "(水平m→)", "(直交m→)", "(水平m←)", "(直交m←)"};

// Indexed by the same k as BeamTableCombinationFactor. Entries 0, 1 and 14 read alike and differ
// in the printed row only by the factor in front.
constexpr std::array<const char*, 19> kBeamTableCombinationParts = {
    "積雪        ", "積雪        ", "積雪+水平w→", "積雪+水平w←", "積雪+直交w→",
    "積雪+直交w←",  "積雪+水平e→",  "積雪+水平e←", "積雪+直交e→", "積雪+直交e←",
    "積雪+水平 →",  "積雪+水平 ←",  "積雪+直交 →", "積雪+直交 ←", "積雪        ",
    "積雪+水平m→",  "積雪+水平m←",  "積雪+直交m→", "積雪+直交m←"};

// Gives the snow factor of combination k. Number 14 is the vertical load without snow, so its row
// reads 鉛直+0.00積雪; the combinations with a horizontal part share the short-term factor.
float BeamTableCombinationFactor(int k) {
    const auto& l = calc::loads();
    if (k == 0) return l.SnowFactorLongTerm;
    if (k == 1) return l.SnowFactorFull;
    if (k == 14) return 0.0f;
    return l.SnowFactorShortTerm;
}

// The columns of the moments at the point-load positions: the flagged grid lines from the
// beam's first to its last one, or for a cantilever the one column of its free end.
struct BeamTableColumns {
    bool Cantilever = false;
    // Grid line numbers, not offsets; the heading subtracts SpanFrom when it prints them. A
    // cantilever's cells do not use them.
    std::vector<int16_t> Positions;
    int32_t Width = 11;
};

BeamTableColumns BeamTableMomentColumns(const std::vector<int16_t>& pointLoadPositions) {
    const auto& b = calc::currentBeamBlock();
    BeamTableColumns cols;
    cols.Cantilever = (b.BeamKind & kBeamCheckCantileverBit) != 0;
    // Element 0 of the flags marks the distributed loads, not a grid line.
    for (int16_t p = std::max<int16_t>(b.SpanFrom, 1); p <= b.SpanTo; ++p)
        if (static_cast<std::size_t>(p) < pointLoadPositions.size() &&
            pointLoadPositions[static_cast<std::size_t>(p)] != 0)
            cols.Positions.push_back(p);
    // More than four columns are set narrower to limit the line length: four take 4 × 11 = 44
    // characters, five take 5 × 8 = 40.
    cols.Width = cols.Positions.size() > 4 ? 8 : 11;
    return cols;
}

template <class MomentAt>
std::string BeamTableMomentCells(const BeamTableColumns& cols, MomentAt momentAt) {
    // A cantilever asks for position 0 and gets one cell. Other beams get one cell for each
    // column; without any the text is empty, and the shears follow directly.
    std::string text;
    if (cols.Cantilever)
        return core::RightAlignBytes(core::FormatFixedDecimals(momentAt(0), 0), cols.Width);
    for (int16_t p : cols.Positions)
        text += core::RightAlignBytes(core::FormatFixedDecimals(momentAt(p), 0), cols.Width);
    return text;
}

// The order of the headings is the order in which the row functions add their cells: moments, QL,
// QR, δ and, for floor beams, δ'. A column added here needs its counterpart in each of them.
std::string BeamTableHeader(const BeamTableColumns& cols) {
    const auto& b = calc::currentBeamBlock();
    std::string text = "              Mmax(N･cm)    ";
    if (cols.Cantilever) {
        text += core::CenterBytes("Md", cols.Width);
    } else {
        for (int16_t p : cols.Positions)
            text += core::CenterBytes(
                "Md" + core::FormatInteger(static_cast<int16_t>(p - b.SpanFrom)), cols.Width);
    }
    text += "  QL(N)     QR(N)  ";
    text += BeamCheckFloorDeflection()
                ? "  δ,δ'×" + core::FormatFixedDecimals(BeamCheckCreepFactor(), 1)
                : "     δ";
    return text + " (cm)";
}

// Printer mode: the largest size from the report font's down, in steps of 0.3 point, at which
// the header and five digits more fit the printable width with ten columns to spare. A printer
// that takes no smaller size ends the search at the last size it took. Returns the size.
float BeamTableFittedFontSize(const std::string& header) {
    engine::LineEngine& e = engine::lineEngine();
    // The pointer is not tested here, so the caller must have asked BeamTablePrinterMode first.
    platform::PrinterSurface& p = *e.Printer;
    // The search leaves the engine's report size as it found it.
    const float reportSize = e.ReportFontSize;
    float size = e.CurrentFontSize;
    engine::SetPrinterFont(size);
    while (p.TextWidth(header + "12345") + 10.0f * e.PrintCharWidth[0] > p.ScaleWidth()) {
        engine::SetPrinterFont(size - 0.3f);
        // The size is read back because a printer may round the request. If it did not get
        // smaller, the loop ends, as it would otherwise repeat the same step forever.
        const float took = p.CurrentFont().size;
        if (!(took < size)) break;
        size = took;
        // Bounds the search for a header that fits at no readable size; the size reached is
        // returned even if the line is still too wide.
        if (size < 2.0f) break;
    }
    // The trial fonts are undone before returning. Only the size goes back, and the caller applies
    // it through a font mark in the text.
    engine::SetPrinterFont(e.CurrentFontSize);
    e.ReportFontSize = reportSize;
    return size;
}

// The second test is what allows BeamTableFittedFontSize to use the printer without a check of its
// own.
bool BeamTablePrinterMode() {
    return core::app().PrintMode == 1 && engine::lineEngine().Printer != nullptr;
}

// Writes the rows of load component k in two passes over the same list, distributed loads first
// and point loads after them. Loads of 0.0001 or less in size get no row, so a component without
// loads prints nothing.
void BeamTableLoadRows(int k, const BeamTableColumns& cols) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(k);
    // Kept outside the loop: a load of unknown kind is reported as error 675 and its row is still
    // printed, with the subscript of the load before it or with blanks.
    std::string subscript = "  ";
    const auto row = [&](const calc::BeamLoadItem& item, const std::string& label) {
        std::string text = label + core::FormatIntRight(item.MaxMoments[i], 9);
        text += BeamTableMomentCells(cols, [&](int16_t p) { return item.StationValues(k, p); });
        text += core::FormatIntRight(item.ReactionsStart[i], 10) +
                core::FormatIntRight(item.ReactionsEnd[i], 10) +
                core::FormatRight3(item.Deflections[i], 10);
        // Only the vertical component of a floor beam has the δ' cell. Index 18 lies after the 18
        // components 0 to 17, and unlike the value in the check block it is multiplied by the
        // factor here.
        if (k == 0 && BeamCheckFloorDeflection())
            text += core::FormatRight3(BeamCheckCreepFactor() * item.Deflections[18], 7);
        AppendFigureText(text);
        BeamCheckEndLine();
    };
    for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
        const calc::BeamLoadItem& item = b.BeamLoadList[n];
        if (item.Kind <= 256 || std::fabs(item.Loads[i]) <= 0.0001f) continue;
        const std::string s = BeamCheckLoadSubscript(item.Kind);
        if (s.empty())
            engine::ReportInternalError(675);
        else
            subscript = s;
        row(item, "   ω" + subscript + kBeamTableCaseLabels[i]);
    }
    for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
        const calc::BeamLoadItem& item = b.BeamLoadList[n];
        if (item.Kind < 1 || item.Kind > calc::beam_load_kind::kPoint ||
            std::fabs(item.Loads[i]) <= 0.0001f)
            continue;
        row(item,
            "    P" +
                core::LeftAlignBytes(
                    core::FormatInteger(static_cast<int16_t>(item.Position1 - b.SpanFrom)), 2) +
                kBeamTableCaseLabels[i]);
    }
}

void BeamTableTotalRow(int k, const BeamTableColumns& cols) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(k);
    std::string text = std::string("       ") + kBeamTableCaseLabels[i] + "合計     ";
    text += BeamTableMomentCells(cols, [&](int16_t p) { return b.StationMoments(k, p); });
    // Components 14 to 17 have moment sums only, so their rows end after the moment cells.
    if (k < 14) {
        text += core::FormatIntRight(b.ComponentReactionsStart[i], 10) +
                core::FormatIntRight(b.ComponentReactionsEnd[i], 10) +
                core::FormatRight3(b.ComponentDeflections[i], 10);
        if (k == 0 && BeamCheckFloorDeflection())
            text += core::FormatRight3(BeamCheckCreepFactor() * b.ComponentDeflections[18], 7);
    }
    AppendFigureText(text);
    BeamCheckEndLine();
}

// The upward sum of a component whose items deflect the beam upward as well, under its total
// row: the deflection only (the moments and shears are not split by sense), so that each
// combination's upward bound can be added up from the printed sums as its downward one is.
// The horizontal components too are vertical forces on the beam (those the horizontal loads
// set up at its nodes, the arrow naming the sense of the horizontal load): their negative items
// lift the beam, and the combinations add their deflections to the vertical ones.
void BeamTableUpwardRow(int k, const BeamTableColumns& cols) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(k);
    const bool creep = k == 0 && BeamCheckFloorDeflection();
    // Upward is negative. The row is also written when only the creep value is negative, in which
    // case the plain deflection beside it may be zero.
    if (k >= 14 ||
        !(b.ComponentUpwardDeflections[i] < 0 || (creep && b.ComponentUpwardDeflections[18] < 0)))
        return;
    const std::size_t cells = cols.Cantilever ? 1 : cols.Positions.size();
    // The blanks bring the deflection under the one of the total row: the moment cells plus 20 for
    // the two shear columns of 10. Both captions, 合計 and 上向合計, are padded to nine columns, the
    // room of Mmax in the load rows.
    std::string text = std::string("       ") + kBeamTableCaseLabels[i] + "上向合計 " +
                       std::string(cells * static_cast<std::size_t>(cols.Width) + 20, ' ') +
                       core::FormatRight3(b.ComponentUpwardDeflections[i], 10);
    if (creep)
        text += core::FormatRight3(BeamCheckCreepFactor() * b.ComponentUpwardDeflections[18], 7);
    AppendFigureText(text);
    BeamCheckEndLine();
}

void BeamTableCombinationRow(int k, const BeamTableColumns& cols) {
    const auto& b = calc::currentBeamBlock();
    const auto i = static_cast<std::size_t>(k);
    std::string text = "    鉛直+" + core::FormatFixedDecimals(BeamTableCombinationFactor(k), 2) +
                       kBeamTableCombinationParts[i];
    text += BeamTableMomentCells(cols, [&](int16_t p) { return b.CombinedStationMoments(k, p); });
    // The limit is one higher than in the total row because the numbering differs: 14 is a
    // combination with shears and deflection, and the four with moments only are 15 to 18.
    if (k <= 14) {
        text += core::FormatIntRight(b.CombinedReactionsStart[i], 10) +
                core::FormatIntRight(b.CombinedReactionsEnd[i], 10) +
                core::FormatRight3(b.CombinedDeflections[i], 10);
        // The creep cell belongs to the long-term row, which is 14 in a heavy-snow area and 0
        // elsewhere. Index 19 is printed as it stands, without multiplying by the factor here.
        if (BeamCheckFloorDeflection() && k == (BeamCheckHeavySnow() ? 14 : 0))
            text += core::FormatRight3(b.CombinedDeflections[19], 7);
    }
    AppendFigureText(text);
    BeamCheckEndLine();
}

}  // namespace

// Writes for each case the heading, the load rows, the totals and then the checks. The return
// value joins the bending and shear verdicts; failures at the ends go into endNgFlags instead, so
// a caller has to look at both.
int16_t BeamStressCheckBlock(const BeamCheckCaseFlags& checkCaseFlags, BeamEndNgFlags& endNgFlags) {
    const auto& b = calc::currentBeamBlock();
    const std::array<bool, 2> endShear = BeamCheckEndShearFlags();
    const bool heavy = BeamCheckHeavySnow();
    int16_t result = 0;
    for (int c = 0; c <= 6; ++c) {
        // Cases 0, 3 and 5 are always shown and 4 in heavy-snow areas. The creep case is 4 or 0
        // under the same condition, so it is among the cases shown.
        if (!(c == 0 || c == 3 || c == 5 || (c == 4 && heavy))) continue;
        const auto i = static_cast<std::size_t>(c);
        // The case flags govern the deflection column and its check alone; bending and shear are
        // checked for each case shown. Creep needs the flag as well as the creep case.
        const bool deflection = BeamCheckCaseFlag(checkCaseFlags, c);
        const bool creep = deflection && BeamCheckShowsCreep(c);
        BeamCheckCaseHeading(c);
        BeamCheckAllowableEndShear(c, endShear);

        std::string header =
            std::string("      荷重") + "(N)(N/cm)   Mmax(N･cm)     QL(N)     QR(N)";
        if (deflection) header += "    δ(cm)";
        if (creep)
            header += "   δ'×" + core::FormatFixedDecimals(BeamCheckCreepFactor(), 1) + "(cm)";
        AppendFigureText(header);
        BeamCheckEndLine();

        // Declared outside the loop, so a load of unknown kind is reported as error 670 and its
        // row then repeats the label of the row before it.
        std::string label;
        for (int16_t n = 0; n < b.BeamLoadCount; ++n) {
            const calc::BeamLoadItem& item = b.BeamLoadList[n];
            if (std::fabs(item.CaseLoads[i]) <= 0.0001f) continue;
            if (calc::IsPointLoadKind(item.Kind)) {
                label = "      P" +
                        core::FormatInteger(static_cast<int16_t>(item.Position1 - b.SpanFrom)) +
                        " ";
            } else {
                const std::string s = BeamCheckLoadSubscript(item.Kind);
                if (s.empty())
                    engine::ReportInternalError(670);
                else
                    label = "     ω" + s;
            }
            std::string row = label + core::FormatIntRight(item.CaseLoads[i], 10) +
                              core::FormatIntRight(item.CaseMoments[i], 13) +
                              core::FormatIntRight(item.CaseReactionsStart[i], 10) +
                              core::FormatIntRight(item.CaseReactionsEnd[i], 10);
            if (deflection) row += core::FormatRight3(item.CaseDeflections[i], 10);
            if (creep) row += core::FormatRight3(item.CaseDeflections[6], 10);
            AppendFigureText(row);
            BeamCheckEndLine();
        }

        // The totals are the design values of the block, not sums formed from the rows above.
        // Loads skipped as too small therefore do not matter here.
        std::string total = "    Total          " + core::FormatIntRight(b.DesignMoments[i], 13) +
                            core::FormatIntRight(b.DesignShearStart[i], 10) +
                            core::FormatIntRight(b.DesignShearEnd[i], 10);
        if (deflection) total += core::FormatRight3(b.DesignDeflections[i], 10);
        if (creep) total += core::FormatRight3(b.DesignDeflections[6], 10);
        AppendFigureText(total);
        BeamCheckEndLine();
        BeamCheckEndLine();
        BeamCheckEndLine();

        result = static_cast<int16_t>(result | BeamCheckBending(c));
        result = static_cast<int16_t>(result | BeamCheckShear(c, 2, 1));
        BeamCheckEndShears(c, endShear, endNgFlags);
        if (deflection) BeamCheckDeflection(c);
        BeamCheckEndLine();
    }
    return result;
}

// Writes one wide table for all load components and combinations and puts the checks after it. A
// non-zero mLoads adds components 14 to 17, combinations 15 to 18 and a last bending check. The
// flags are returned as by BeamStressCheckBlock.
int16_t BeamLoadCaseTable(const std::vector<int16_t>& pointLoadPositions,
                          const BeamCheckCaseFlags& checkCaseFlags, int16_t mLoads,
                          BeamEndNgFlags& endNgFlags) {
    const bool heavy = BeamCheckHeavySnow();
    const bool withM = mLoads != 0;
    const BeamTableColumns cols = BeamTableMomentColumns(pointLoadPositions);

    const std::string header = BeamTableHeader(cols);
    bool smallFont = false;
    if (BeamTablePrinterMode()) {
        const float size = BeamTableFittedFontSize(header);
        if (size < engine::lineEngine().CurrentFontSize) {
            // Sets the smaller size for the lines that follow. It needs the closing mark after the
            // combination rows, which is why smallFont remembers it; without that mark the checks
            // would be printed small too.
            engine::AddReportFigureRef("~!" + core::FormatUpToDecimalsTrim(size, 2));
            smallFont = true;
        }
    }
    AppendFigureText(header);
    BeamCheckEndLine();

    // One list serves the load rows and the total rows, so both show the same components in the
    // same order. Components 10 to 13 have labels but are not listed.
    std::vector<int> rows;
    for (int k = 0; k <= 9; ++k) rows.push_back(k);
    if (withM)
        for (int k = 14; k <= 17; ++k) rows.push_back(k);
    for (int k : rows) BeamTableLoadRows(k, cols);
    BeamCheckEndLine();
    for (int k : rows) {
        BeamTableTotalRow(k, cols);
        BeamTableUpwardRow(k, cols);
    }
    BeamCheckEndLine();

    for (int k = 0; k <= 18; ++k) {
        // Combinations follow the rows: 10 to 13 are never shown, 14 only under heavy snow, and 15
        // to 18 only with the m loads.
        const bool shown = k <= 9 || (k == 14 && heavy) || (k >= 15 && withM);
        if (shown) BeamTableCombinationRow(k, cols);
    }
    if (smallFont) engine::AddReportFigureRef("~!");
    BeamCheckEndLine();

    const std::array<bool, 2> endShear = BeamCheckEndShearFlags();
    int16_t result = 0;
    for (int c = 0; c <= 6; ++c) {
        // Differs from the simple block: cases 1 and 2 stand in place of case 3.
        if (!(c == 0 || c == 1 || c == 2 || c == 5 || (c == 4 && heavy))) continue;
        BeamCheckCaseHeading(c);
        BeamCheckAllowableEndShear(c, endShear);
        result = static_cast<int16_t>(result | BeamCheckBending(c));
        result = static_cast<int16_t>(result | BeamCheckShear(c, 1, 0));
        BeamCheckEndShears(c, endShear, endNgFlags);
        if (BeamCheckCaseFlag(checkCaseFlags, c)) BeamCheckDeflection(c);
        BeamCheckEndLine();
    }

    if (withM) {
        AppendFigureText("  梁上曲げ");
        BeamCheckEndLine();
        // Case 7 lies outside the loop above and is checked for bending only, with no case
        // heading, shear or deflection. Its verdict still counts in the result.
        result = static_cast<int16_t>(result | BeamCheckBending(7));
        BeamCheckEndLine();
    }
    return result;
}

}  // namespace report
