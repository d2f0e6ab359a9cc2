// Section 3.3.2 of the report: one block per design beam whose result output is on, printed
// from the block the beam check leaves, then the wind-resisting beams.
#include "report/chapter3_beams.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/driver/driver_state.h"
#include "calc/members/beam_block.h"
#include "calc/members/beam_check.h"
#include "calc/members/wind_beam.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "print/beam_figure.h"
#include "report/chapter3.h"
#include "report/chapter3_services.h"
#include "report/chapter_text.h"
#include "report_engine/check_messages.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_numbers.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// Report item of the print dialog and the summary-sheet key of the section.
constexpr int kBeamBlockPrintItem = 32;
constexpr int16_t kBeamBlockSummaryItem = 68;
// Check flags of the design run: the timber depth outside the user's range.
constexpr int16_t kBeamBlockDepthFlags = 0x10 | 0x20;
// Sizes at or below this count as zero. It is also the tolerance when the beam depth is held
// against a hardware depth range, so a depth equal to a limit is inside it.
constexpr float kBeamBlockTiny = 0.0001f;
// The text beside the figure spans at least this many lines.
constexpr int32_t kBeamBlockSideLines = 10;

// Ends the line that eng::AppendFigureText has been building, with the text as its last piece.
// Without an argument it closes a pending line, or gives a blank one when nothing is pending.
void BeamBlockLine(const std::string& text = {}) {
    eng::AddReportFigureRef(text);
}

std::string BeamBlockGridName(int16_t direction, int16_t k) {
    return eng::EscapeMarkup(core::plan().GridNames(direction, k));
}

// A kind outside the strength table gives an empty name, so the material line still prints with
// its section sizes.
std::string BeamBlockTimberName(int16_t kind) {
    const auto& table = core::general().TimberStrengthTable;
    if (kind < 0 || static_cast<std::size_t>(kind) >= table.size()) return {};
    return eng::EscapeMarkup(table[static_cast<std::size_t>(kind)].Name);
}

bool BeamBlockRouteOn() {
    return core::general().Routes.AllowableStressRoute != 0;
}

// Splice hardware (class 2) with any number from 0, joint hardware with a number from 1.
bool BeamEndShowsHardware(const calc::EndJointResult& j) {
    // With the allowable stress route off no end shows hardware, which also leaves out the
    // hardware checks further down.
    if (!BeamBlockRouteOn()) return false;
    return j.HardwareClass == 2 ? j.HardwareCode >= 0 : j.HardwareCode >= 1;
}

// Reads the shared beam block, so it names the right beam only after the design call for that beam
// has run.
std::string BeamBlockPrefix(int16_t kind) {
    const calc::CurrentBeamBlock& b = calc::currentBeamBlock();
    return engine::FormatCheckMessage(kind, BeamPlaceOf(b, b.SpanFrom, b.SpanTo),
                                      calc::driver().BeamLevelNames[b.Level]);
}

// A message linked to the beam, or leading nowhere.
void BeamBlockMessage(const std::string& text, bool linked) {
    const calc::CurrentBeamBlock& b = calc::currentBeamBlock();
    if (linked)
        core::AddCalcMessage(text, 1, b.Level, b.StartX, b.StartY, b.EndX, b.EndY);
    else
        core::AddCalcMessage(text, -1, -1, -1, -1, -1, -1);
}

// What one beam block needs besides the design's block.
struct BeamBlockState {
    int16_t Level = 0;
    // Filled by the design call through a reference. Zero selects the simple check block, any
    // other value the detailed table; the value 1 also prints the horizontal point loads row by
    // row.
    int16_t Mode = 0;
    // One element for each grid position, non-zero where loads are shown; element 0 also stands
    // for the distributed loads.
    std::vector<int16_t> PointLoadPositions;
    std::array<bool, 2> EndHardware{};
    bool DepthOutOfRange = false;
    // Written by the stress check writers and read by the hardware checks, which therefore have to
    // come later.
    BeamEndNgFlags EndNg{};
    // Set on the printer only: the number of collected lines that go out ahead of the figure.
    int32_t LinesBeforeFigure = 0;
};

// A point load at a grid position sets that position, a distributed load position 0, when one
// of its wind-free and seismic components (0..13) is not negligible.
std::vector<int16_t> BeamPointLoadPositions(const calc::CurrentBeamBlock& b) {
    // One element for each position 0..MaxGrid. A negative MaxGrid is raised to 0, so element 0
    // exists in every case and can be read without a size check.
    std::vector<int16_t> flags(
        static_cast<std::size_t>(std::max<int16_t>(core::plan().MaxGrid, 0)) + 1, 0);
    for (int16_t k = 0; k < b.BeamLoadCount; ++k) {
        const calc::BeamLoadItem& item = b.BeamLoadList[k];
        // The end of the range is exclusive, so components 14 to 18 (wall moments and the
        // deflection load) do not flag a position by themselves.
        const bool loaded = std::any_of(item.Loads.begin(), item.Loads.begin() + 14,
                                        [](float v) { return std::fabs(v) > kBeamBlockTiny; });
        if (!loaded) continue;
        // Kinds are compared by order: those above kPoint are distributed, those from 1 to kPoint
        // are point loads. A kind below 1, or a position outside the grid, sets nothing.
        if (item.Kind > calc::beam_load_kind::kPoint) {
            flags[0] = -1;
        } else if (item.Kind >= 1 && item.Position1 >= 0 &&
                   static_cast<std::size_t>(item.Position1) < flags.size()) {
            flags[static_cast<std::size_t>(item.Position1)] = -1;
        }
    }
    return flags;
}

bool BeamPositionFlagged(const BeamBlockState& st, int16_t position) {
    return position >= 0 && static_cast<std::size_t>(position) < st.PointLoadPositions.size() &&
           st.PointLoadPositions[static_cast<std::size_t>(position)] != 0;
}

std::string BeamBlockHeading(const calc::CurrentBeamBlock& b) {
    std::string where;
    // A beam along an axis is named by its grid line on the other axis (1 - Direction) and its
    // span on its own: with Direction 0, LineIndex is looked up on axis 1 and SpanFrom and SpanTo
    // on axis 0. A beam in another direction gets both grid names of each end point.
    if (b.Direction == 0 || b.Direction == 1) {
        where = BeamBlockGridName(static_cast<int16_t>(1 - b.Direction), b.LineIndex) + "通り" +
                BeamBlockGridName(b.Direction, b.SpanFrom) + " - " +
                BeamBlockGridName(b.Direction, b.SpanTo);
    } else {
        where = BeamBlockGridName(0, b.StartX) + " , " + BeamBlockGridName(1, b.StartY) + " - " +
                BeamBlockGridName(0, b.EndX) + " , " + BeamBlockGridName(1, b.EndY);
    }
    return "階、位置： " + calc::driver().BeamLevelNames[b.Level] + "   " + where;
}

// Each load is printed twice, per metre and per centimetre. The block holds it per centimetre,
// hence the factor 100: 12.5 N/cm appears as 1250 N/m and then 12.50 N/cm.
void BeamDistributedLoadLines(const calc::CurrentBeamBlock& b) {
    const ChapterThreeUnits& u = chapterThreeUnits();
    const core::Plan& plan = core::plan();
    for (int16_t k = 0; k < b.BeamLoadCount; ++k) {
        const calc::BeamLoadItem& item = b.BeamLoadList[k];
        std::string text;
        float w = 0;
        if (item.Kind == calc::beam_load_kind::kAddedUniform) {
            text = "ω0 = " + Fx(100 * b.AddedUniformLoad, 0) + u.UnitTextNPerM;
            w = b.AddedUniformLoad;
        } else if (item.Kind == 1024 || item.Kind == 1025 || item.Kind == 2048 ||
                   item.Kind == 2049 || item.Kind == 4096 || item.Kind == 4097) {
            // The thresholds split the three pairs of kinds: 1025 is below 2048 and gives ωs, 2049
            // is below 4096 and gives ωu, 4097 gives ωd.
            text = item.Kind < 2048 ? "ωs" : item.Kind < 4096 ? "ωu" : "ωd";
            // The low bit tells the two kinds of a pair apart: the even one (1024) names the grid
            // range it covers, the odd one (1025) prints the symbol alone.
            if ((item.Kind & 1) == 0)
                text += "(" + eng::EscapeMarkup(plan.GridNamesLeft(b.Direction, item.Position1)) +
                        " - " + eng::EscapeMarkup(plan.GridNamesLeft(b.Direction, item.Position2)) +
                        ")";
            text += " = " + Fx(100 * item.Loads[0], 0) + u.UnitTextNPerM;
            w = item.Loads[0];
        } else {
            // Other kinds, point loads among them, leave no line here.
            continue;
        }
        eng::AppendFigureText(core::Blanks(30) + text);
        BeamBlockLine(" → " + Fx(w, 2) + u.UnitTextNPerCm + " ");
    }
}

std::string BeamRight1(float v) {
    return core::FormatRight1(v, 10);
}

void BeamPointLoadLines(const calc::CurrentBeamBlock& b, const calc::DesignBeamRecord& r,
                        const BeamBlockState& st) {
    const std::string pad35 = core::Blanks(35);
    for (int16_t k = 0; k < b.BeamLoadCount; ++k) {
        const calc::BeamLoadItem& item = b.BeamLoadList[k];
        // The flag belongs to the position and not to the load: of two point loads at one position
        // both are printed as soon as one of them is not negligible.
        if (item.Kind > calc::beam_load_kind::kPoint || !BeamPositionFlagged(st, item.Position1))
            continue;
        const auto& v = item.Loads;
        // The number after P counts from the start of the span: with SpanFrom 3 a load at position
        // 5 is printed as P2.
        std::string first =
            core::Blanks(30) + "P" +
            core::LeftAlignBytes(
                core::FormatInteger(static_cast<int16_t>(item.Position1 - b.SpanFrom)), 2) +
            " =" + BeamRight1(v[0]) + "(鉛直)" + BeamRight1(v[1]) + "(積雪)";
        if ((b.FloorSideFlags & 1) != 0) first += BeamRight1(v[18]) + "(鉛直たわみ)";
        eng::AppendFigureText(first);
        // Components 2 and 3 alone decide whether the horizontal part is printed, with a coarser
        // threshold than the one that flags a position.
        const bool horizontal = std::fabs(v[2]) + std::fabs(v[3]) > 0.1f;
        if (st.Mode == 1 && horizontal) {
            BeamBlockLine();
            struct Row {
                std::size_t a, b;
                const char *labelA, *labelB, *arrow;
            };
            // Each row pairs two neighbouring components for one load direction: 2 to 5 are the
            // "w" loads and 6 to 9 the "e" loads, first for the right arrow and then for the left.
            static const Row kRows[4] = {{2, 3, "(水平w)", "(水平直交w)", "  → "},
                                         {4, 5, "(水平w)", "(水平直交w)", "  ← "},
                                         {6, 7, "(水平e)", "(水平直交e)", "  → "},
                                         {8, 9, "(水平e)", "(水平直交e)", "  ← "}};
            for (int i = 0; i < 4; ++i) {
                const Row& row = kRows[i];
                eng::AppendFigureText(pad35 + BeamRight1(v[row.a]) + row.labelA +
                                      BeamRight1(v[row.b]) + row.labelB + row.arrow);
                // The fourth row stays open, so that either the moment lines or the unit at the
                // end of the loop can close it.
                if (i < 3) BeamBlockLine();
            }
            const float m =
                std::fabs(v[14]) + std::fabs(v[15]) + std::fabs(v[16]) + std::fabs(v[17]);
            // The moments 14 to 17 are printed only for a beam that carries a bearing wall. The
            // empty call first closes the fourth load row; the second moment line is again left
            // open for the unit.
            if (r.CarriesBearingWall != 0 && m > kBeamBlockTiny) {
                BeamBlockLine();
                BeamBlockLine(pad35 + BeamRight1(v[14]) + "(水平)" + "m" +
                              core::FormatRight1(v[15], 9) + "(水平直交)" + "m" + " → ");
                eng::AppendFigureText(pad35 + BeamRight1(v[16]) + "(水平)" + "m" +
                                      core::FormatRight1(v[17], 9) + "(水平直交)" + "m" + " ← ");
            }
        } else if (st.Mode != 1 && horizontal) {
            BeamBlockLine();
            // Outside mode 1 one line replaces the rows by direction, showing the larger size of
            // each pair: components 10 and 12 of -800 and 500 print as 800.
            eng::AppendFigureText(
                pad35 + BeamRight1(std::max(std::fabs(v[10]), std::fabs(v[12]))) + "(水平)" +
                BeamRight1(std::max(std::fabs(v[11]), std::fabs(v[13]))) + "(水平直交)");
        }
        // Closes whichever line the branches above left open, so the unit appears at the end of
        // the last line of each load.
        BeamBlockLine(chapterThreeUnits().UnitTextN);
    }
}

void BeamMaterialLine(const calc::CurrentBeamBlock& b, const BeamBlockState& st) {
    std::string section;
    if (b.IsLog != 0) {
        section = "  直径  " + Fup(b.Width, 3) + " (cm)";
    } else {
        std::string depth = Fup(b.Depth, 3);
        // The same markup pair is put around a hardware depth limit that the beam depth breaks.
        if (st.DepthOutOfRange) depth = "~R" + depth + "~S";
        section = "  " + Fup(b.Width, 3) + "×" + depth + " (cm)";
    }
    std::string line = core::Blanks(30) + BeamBlockTimberName(b.TimberKind) + section + ",  Cf = ";
    // Only the formula text is written here; the value after it is the SizeFactor of the block.
    // For a depth of 36 cm the formula gives (30/36)^(1/9), about 0.98.
    if (b.SizeFactorKind == 1) line += "(30/" + Fup(b.Depth, 2) + ")^(1/9) = ";
    BeamBlockLine(line + core::FormatUpToDecimals(b.SizeFactor, 4));
}

void BeamNotchLines(const calc::CurrentBeamBlock& b) {
    const std::string pad30 = core::Blanks(30);
    const bool endNotch = b.EndNotchKind == 1 || b.EndNotchKind == 2;
    // A notch at mid-span needs NotchMark as well as its kind, while an end notch is shown by its
    // kind alone.
    if (b.NotchMark != 0 && (b.MidNotchKind == 1 || b.MidNotchKind == 2)) {
        eng::AppendFigureText(
            pad30 +
            (b.MidNotchKind == 1 ? "切り欠き(中間)(圧縮側)  " : "切り欠き(中間)(引張側)  ") +
            Fup(b.MidNotchDepth, 3) + " (cm)");
        // A notch on the tension side may take up to one third of the depth: with a depth of 30 cm
        // a notch of 10 cm passes and one of 10.5 cm is marked. The mark ends the line, so the A0
        // text then starts on a new one.
        if (b.MidNotchKind == 2 && 3 * b.MidNotchDepth > b.Depth)
            BeamBlockLine(std::string("  ") + eng::kNgMark);
        if (endNotch) eng::AppendFigureText("  A0 = " + Fup(b.NetArea, 3) + " (cm~A2~B)");
        BeamBlockLine();
    }
    if (endNotch)
        BeamBlockLine(pad30 +
                      (b.EndNotchKind == 1 ? "切り欠き(端部)(圧縮側)  A0 = "
                                           : "切り欠き(端部)(引張側)  A0 = ") +
                      Fup(b.EndNotchArea, 3) + " (cm~A2~B)");
}

void BeamSectionAndStrengthLines(const calc::CurrentBeamBlock& b) {
    const std::string pad30 = core::Blanks(30);
    const std::string cm2 = chapterThreeUnits().UnitTextNPerCm2;
    BeamBlockLine(pad30 + "I0= " + Fx(b.SectionI0, 2) + " (cm~A4~B)," + "  " +
                  "Z0= " + Fx(b.SectionZ0, 2) + " (cm~A3~B)," + "  " +
                  "Ae0= " + Fx(b.SectionA0, 2) + " (cm~A2~B)");
    BeamBlockLine(pad30 + "I = " + Fx(b.SectionI, 2) + " (cm~A4~B)," +
                  "  Z = " + Fx(b.SectionZ, 2) + " (cm~A3~B)," + "  Ae = " + Fx(b.SectionAe, 2) +
                  " (cm~A2~B)");
    // The block holds one third of the bending and shear strengths that are printed: a BendingBase
    // of 7.4 appears as Fb 22.2. Young's modulus is printed as it is held.
    BeamBlockLine(pad30 + "Fb = " + Fup(3 * b.BendingBase, 2) + cm2 + "," + "  Fs = " +
                  Fup(3 * b.ShearBase, 2) + cm2 + "," + "  Eb = " + Fup(b.YoungsModulus, 0) + cm2);
    if (core::general().Notice1791Bracing != 0)
        BeamBlockLine(pad30 + "【告示第１７９１号1項により  地震力応力×1.5倍】");
    // The percentage is printed only when the factor differs from 1: a factor of 1.5 reads 150%.
    if (std::fabs(b.ShearStressFactor - 1) > kBeamBlockTiny)
        BeamBlockLine(pad30 + "設計許容せん断応力度は、上記数値の " +
                      core::RightAlignBytes(Fx(100 * b.ShearStressFactor, 0), 3) +
                      "% で検討する。");
}

// The joint hardware (classes 0 and 1) of an end, or nullptr outside the table.
const core::JointHardware* BeamEndJointHardware(const calc::EndJointResult& j) {
    // The table is indexed by hardware code first and by class second. The pointer leads into the
    // shared table and is not owned by the caller.
    const auto& table = core::general().JointHardwareTable;
    if (j.HardwareClass < 0 || j.HardwareClass > 1 || j.HardwareCode < 0 ||
        static_cast<std::size_t>(j.HardwareCode) >= table.size())
        return nullptr;
    return &table[static_cast<std::size_t>(j.HardwareCode)]
                 [static_cast<std::size_t>(j.HardwareClass)];
}

std::string BeamEndHardwareName(const calc::EndJointResult& j) {
    // Class 2 takes its name from the prepared hardware list, the other classes from the joint
    // table. A code outside its list gives an empty name, and the capacities are still printed.
    if (j.HardwareClass == 2) {
        const auto& list = core::generalPrep().HardwareList;
        if (j.HardwareCode < 0 || static_cast<std::size_t>(j.HardwareCode) >= list.size())
            return {};
        return eng::EscapeMarkup(list[static_cast<std::size_t>(j.HardwareCode)].Name);
    }
    const core::JointHardware* h = BeamEndJointHardware(j);
    return h != nullptr ? eng::EscapeMarkup(h->Name) : std::string();
}

void BeamEndHardwareLines(const calc::CurrentBeamBlock& b, const BeamBlockState& st) {
    static const char* const kSides[2] = {"左", "右"};
    static const char* const kLetters[2] = {"L", "R"};
    for (std::size_t e = 0; e < 2; ++e) {
        if (!st.EndHardware[e]) continue;
        const calc::EndJointResult& j = b.EndJoints[e];
        std::string line = core::Blanks(30) + kSides[e] + "端金物：" + BeamEndHardwareName(j);
        if (const core::JointHardware* h =
                j.HardwareClass != 2 ? BeamEndJointHardware(j) : nullptr) {
            // The table holds depths in tenths of a centimetre, the beam in centimetres: a
            // MinDepth of 105 becomes 10.5.
            const float minimum = static_cast<float>(h->MinDepth) / 10;
            const float maximum = static_cast<float>(h->MaxDepth) / 10;
            // A limit of zero means none on that side: its place stays empty, and with both zero
            // the range is left out. Class 2 hardware has no range here.
            if (minimum > kBeamBlockTiny || maximum > kBeamBlockTiny) {
                line += "    適応梁せい：";
                if (minimum > kBeamBlockTiny) {
                    const std::string t = core::FormatUpToDecimals(minimum, 1);
                    line += minimum > b.Depth + kBeamBlockTiny ? "~R" + t + "~S" : t;
                }
                line += " ～ ";
                if (maximum > kBeamBlockTiny) {
                    const std::string t = core::FormatUpToDecimals(maximum, 1);
                    line += b.Depth - kBeamBlockTiny > maximum ? "~R" + t + "~S" : t;
                }
                line += " (cm)";
            }
        }
        BeamBlockLine(line);
        BeamBlockLine(core::Blanks(40) + "sQa" + kLetters[e] + " =" +
                      core::FormatKiloRight3(j.ShearCapacity, 8) + " (kN)" + ",   " + "Ta" +
                      kLetters[e] + " =" + core::FormatKiloRight3(j.TensionCapacity, 8) + " (kN)");
    }
}

// The deflection verdict for the message log: " （長短期）", "（長期）", "（短期）" or empty.
std::string BeamDeflectionVerdict(const calc::CurrentBeamBlock& b) {
    const bool heavySnow = core::general().HeavySnowArea == -1;
    // A case fails when the deflection exceeds its limit or when span over deflection falls below
    // its limit, so a ratio of 280 against 300 fails. Values equal to the limit pass.
    auto fails = [&b](std::size_t c) {
        return std::fabs(b.DesignDeflections[c]) > b.DeflectionLimits[c] ||
               b.SpanDeflectionRatios[c] < b.DeflectionRatioLimits[c];
    };
    // Case 6 is judged by the ratio alone, and only when bit 1 of the floor side flags is set, the
    // bit that also shows the deflection load of the point loads.
    const bool creep =
        (b.FloorSideFlags & 1) != 0 && b.SpanDeflectionRatios[6] < b.DeflectionRatioLimits[6];
    // Case 4 counts as long-term only in a heavy snow area.
    const bool longTerm = fails(0) || (heavySnow && fails(4)) || creep;
    const bool shortTerm = fails(1) || fails(2) || fails(5);
    if (longTerm && shortTerm) return "（長短期）";
    if (longTerm) return "（長期）";
    if (shortTerm) return "（短期）";
    return {};
}

// An unloaded beam gets that message alone. Otherwise the depth message may stand beside one more,
// and lack of strength takes precedence: the deflection verdict is logged only when the strength
// holds.
void BeamBlockMessages(const calc::CurrentBeamBlock& b, const BeamBlockState& st,
                       int16_t strengthNg) {
    // Unloaded only when both moments are nothing in size: an upward load is checked too.
    if (std::fabs(b.DesignMoments[0]) < kBeamBlockTiny &&
        std::fabs(b.DesignMoments[1]) < kBeamBlockTiny) {
        BeamBlockMessage(
            BeamBlockPrefix(0) + " の横架材の荷重は０です。検定の必要は有りません。(個別)", false);
        return;
    }
    if (st.DepthOutOfRange)
        BeamBlockMessage(BeamBlockPrefix(1) + " の横架材のせいが指定範囲外です。(個別)", true);
    if (strengthNg == 1) {
        BeamBlockMessage(BeamBlockPrefix(1) + " の横架材の耐力が不足しています。(個別)", true);
        return;
    }
    const std::string verdict = BeamDeflectionVerdict(b);
    if (!verdict.empty())
        BeamBlockMessage(BeamBlockPrefix(1) + " の横架材のたわみが大きすぎます。(個別)" + verdict,
                         true);
}

void BeamHardwareChecks(const calc::CurrentBeamBlock& b, const BeamBlockState& st, bool fileMode) {
    if (!BeamBlockRouteOn() || (!st.EndHardware[0] && !st.EndHardware[1])) return;
    // The heading mentions shear as soon as one shown end has a shear capacity, even if the other
    // end is checked for tension alone.
    bool shear = false;
    for (std::size_t e = 0; e < 2; ++e)
        if (st.EndHardware[e] && b.EndJoints[e].ShearCapacity > 0) shear = true;
    BeamBlockLine(shear ? "  金物（せん断＋引っ張り）" : "  金物（引っ張り）");
    static const char* const kSides[2] = {"左", "右"};
    static const char* const kLetters[2] = {"L", "R"};
    for (std::size_t e = 0; e < 2; ++e) {
        if (!st.EndHardware[e]) continue;
        const calc::EndJointResult& j = b.EndJoints[e];
        const std::string l = kLetters[e];
        // Without a shear capacity the shear term is left out, so no quotient with a zero
        // denominator is printed.
        const bool withShear = j.ShearCapacity > 0;
        std::string line = "     " + (withShear ? "Q" + l + "/sQa" + l + " + " : core::Blanks(9)) +
                           "TN" + l + "/Ta" + l + "    = ";
        // The shear adds by its size, as the ratio takes it.
        if (withShear)
            line += Fx(std::fabs(j.Shear) / 1000, 3) + "/" + Fx(j.ShearCapacity / 1000, 3) + " + ";
        // The result is the ratio held in the block, not one worked out here. A shear of -3000 N
        // against 6000 and a tension of 2000 N against 8000 read 3.000/6.000 + 2.000/8.000, which
        // comes to 0.75.
        line += Fx(j.Tension / 1000, 3) + "/" + Fx(j.TensionCapacity / 1000, 3) + " = " +
                core::FormatUpToDecimals(j.Ratio, 2);
        eng::AppendFigureText(line);
        const int16_t ng = eng::CheckRatioFigureText(j.Ratio);
        // An end is reported when its hardware ratio fails or when the stress check writers
        // flagged its end shear. Only file mode logs, so printing the report adds no messages.
        if (fileMode && (ng == 1 || st.EndNg[e] == 1))
            BeamBlockMessage(BeamBlockPrefix(1) + " の横架材の" + kSides[e] +
                                 "端金物の耐力が不足しています。(個別)",
                             false);
    }
    BeamBlockLine();
}

void BeamFigureCall(const calc::CurrentBeamBlock& b, const BeamBlockState& st, bool printer) {
    const ChapterThreeFigureHooks& s = chapterThreeFigureHooks();
    if (printer)
        s.PrintBeamFigure(b.BeamLoadCount, b.BeamKind, b.Direction, b.LineIndex, b.SpanFrom,
                          b.SpanTo, b.Span, st.PointLoadPositions, -2, 0);
    else
        s.WriteBeamFigure(b.BeamLoadCount, b.BeamKind, b.Direction, b.LineIndex, b.SpanFrom,
                          b.SpanTo, b.Span, st.PointLoadPositions,
                          core::app().ReportLineNumber + BeamFigureTextCount(), 0);
}

// The collected block: in file mode every line on its own; on the printer the heading, the
// figure at the print position and the rest, the block kept on one page where it fits.
void BeamBlockOutput(const calc::CurrentBeamBlock& b, const BeamBlockState& st, bool& firstBeam) {
    eng::LineEngine& e = eng::lineEngine();
    if (!text::IsPrinterRun()) {
        eng::EmitFigureText();
        return;
    }
    const platform::PrinterSurface* p = e.Printer;
    // The block moves to a new page when its lines plus two do not fit in the rest of this one: 40
    // lines of height 5 need 210, so 200 left is too little. The first beam is exempt, as the
    // section start has already checked the page.
    if (!firstBeam && p != nullptr &&
        static_cast<float>(e.FigureTextCount + 2) * e.PrintLineHeight >
            e.PrintPageHeight - p->CurrentY)
        eng::CheckReportPageBreak();
    // The lines are copied before the list is cleared, because they are sent again one by one.
    // Only the first FigureTextCount entries belong to this block.
    const std::vector<std::string> lines(e.FigureTextList.begin(),
                                         e.FigureTextList.begin() + e.FigureTextCount);
    eng::ClearFigureText();
    const std::size_t before =
        std::min(lines.size(), static_cast<std::size_t>(st.LinesBeforeFigure));
    for (std::size_t i = 0; i < before; ++i) {
        eng::EndReportLine(lines[i]);
        eng::FlushReportBlock();
    }
    // Sends out what is pending before the figure is drawn, so that the heading stays ahead of it.
    eng::FlushReportBlock();
    BeamFigureCall(b, st, true);
    for (std::size_t i = before; i < lines.size(); ++i) {
        eng::EndReportLine(lines[i]);
        eng::FlushReportBlock();
    }
    firstBeam = false;
}

void BeamBlock(int16_t level, int16_t entry, bool& firstBeam, const BeamStressParts& s) {
    const bool printer = text::IsPrinterRun();
    const calc::DesignBeamRecord& r = calc::beamDesign().DesignBeamTable[level][entry];
    BeamBlockState st;
    st.Level = level;
    // Must come first: it fills the shared beam block and the mode that the rest of this function
    // reads. The next design call replaces the block, so this beam has to be fully written before
    // then.
    beamCheckHooks().DesignBeam(level, entry, r.DetailedCheck, st.Mode);
    const calc::CurrentBeamBlock& b = calc::currentBeamBlock();
    st.PointLoadPositions = BeamPointLoadPositions(b);
    for (std::size_t e = 0; e < 2; ++e) st.EndHardware[e] = BeamEndShowsHardware(b.EndJoints[e]);
    st.DepthOutOfRange = (r.CheckFlags & kBeamBlockDepthFlags) != 0;

    BeamBlockLine(BeamBlockHeading(b));
    // The printer draws the figure only at output time and just notes here how many lines precede
    // it. File mode writes it at once, since its place follows from the lines collected so far.
    if (printer)
        st.LinesBeforeFigure = BeamFigureTextCount();
    else
        BeamFigureCall(b, st, false);
    BeamDistributedLoadLines(b);
    if (std::fabs(b.AddedPointLoad) > kBeamBlockTiny)
        BeamBlockLine(core::Blanks(30) + "P00 = " + Fx(b.AddedPointLoad, 0) +
                      chapterThreeUnits().UnitTextN);
    if (st.PointLoadPositions[0] != 0) WriteBeamLoadLines();
    BeamPointLoadLines(b, r, st);
    BeamBlockLine();
    BeamMaterialLine(b, st);
    BeamNotchLines(b);
    BeamSectionAndStrengthLines(b);
    BeamEndHardwareLines(b, st);
    // Adds at least one blank line, then fills up to the minimum beside the figure: after 6 lines
    // it adds 4, after 14 it adds 1.
    do {
        BeamBlockLine();
    } while (BeamFigureTextCount() < kBeamBlockSideLines);

    // Cases 0 to 5 are shown and case 6 is not.
    BeamCheckCaseFlags caseFlags{1, 1, 1, 1, 1, 1, 0};
    // Both writers return the strength result for the messages and fill the end flags for the
    // hardware checks, so they run before either.
    const int16_t strengthNg = st.Mode != 0 ? s.BeamLoadCaseTable(st.PointLoadPositions, caseFlags,
                                                                  r.CarriesBearingWall, st.EndNg)
                                            : s.BeamStressCheckBlock(caseFlags, st.EndNg);
    if (!printer) BeamBlockMessages(b, st, strengthNg);
    BeamHardwareChecks(b, st, !printer);
    BeamBlockOutput(b, st, firstBeam);
}

}  // namespace

BeamStressParts ProgramBeamStressParts() {
    return {.BeamStressCheckBlock = BeamStressCheckBlock, .BeamLoadCaseTable = BeamLoadCaseTable};
}

int32_t BeamFigureTextCount() {
    return eng::lineEngine().FigureTextCount;
}

void BeamDesignReport() {
    BeamDesignReport(ProgramBeamStressParts());
}

// Taking the writers as a parameter lets a caller replace the stress check parts; the version
// without arguments passes the program's own.
void BeamDesignReport(const BeamStressParts& parts) {
    core::Plan& plan = core::plan();
    if (plan.CheckBeamCount < 0) plan.CheckBeamCount = 0;
    // With neither design beams nor wind beams to show, the section leaves no contents entry and
    // no summary item.
    if (plan.CheckBeamCount == 0 && !AnyWindBeamToPrint()) return;
    if (text::IsPrinterRun()) {
        // The print dialog item is consulted on the printer only; the file report does not depend
        // on it.
        if (!text::PrintItemOn(kBeamBlockPrintItem)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry("3.3.2. 梁・桁・胴差の設計（個別）", -1);
    eng::RegisterSummaryItemFirst(kBeamBlockSummaryItem);
    // The padding beside the figure and the count of lines before it both rely on the list's line
    // count, so text left from earlier must not be in it.
    eng::ClearFigureText();
    bool firstBeam = true;
    const calc::BeamDesignTables& design = calc::beamDesign();
    for (int16_t level = 0; level <= 8; ++level) {
        if (plan.LevelUsed[level] == 0) continue;
        for (int16_t k = 0; k < design.DesignBeamCount[level]; ++k) {
            const calc::DesignBeamRecord& r = design.DesignBeamTable[level][k];
            // A beam skipped here is not designed again either, so the shared block keeps the
            // values of the last beam printed.
            if (r.Excluded != 0 || r.OutputResults == 0) continue;
            BeamBlock(level, k, firstBeam, parts);
        }
    }
    // Runs even when the loop above printed no beam, since wind beams alone are enough to open the
    // section.
    WriteWindBeams();
}

}  // namespace report
