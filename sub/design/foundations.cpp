// The foundation: strip and eccentric strip footings (kinds 15, 16) with their widths, footing
// slabs and the torsion of an eccentric riser, or the mat foundation's bearing check and loads;
// and the foundation section of the report.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/numbers.h"
#include "print/foundation_figure.h"
#include "sub/design/design_run.h"
#include "sub/design/ground_design.h"
#include "sub/design/ground_text.h"
#include "sub/design/input_checks.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"

namespace sub {

using namespace groundtext;

namespace {

constexpr const char* kBearingShort = "    Error!    地耐力が不足しています。";

// The grade is clamped to the table's three entries, so a number out of range takes the nearest
// grade instead of reading past the end.
float FootingLft() {
    const SubData& d = subData();
    return d.RebarTensionLong[static_cast<size_t>(std::clamp<int16_t>(d.RebarGrade, 0, 2))];
}
// Same guard as FootingLft, here over five concrete grades.
float FootingLfs() {
    const SubData& d = subData();
    return d.ConcreteShearLong[static_cast<size_t>(std::clamp<int16_t>(d.ConcreteGrade, 0, 4))];
}

// The width of a required width; none while the soil bears nothing after the embedment.
float WidthForBearing(float requiredWidth, float effectiveBearing) {
    // The test must come first: a negative bearing makes the required width negative, and
    // FootingWidthOf would turn that into its 45 cm minimum. With fe = 15 and 100 cm of embedment,
    // 15 - 20 = -5, so no width is given.
    return effectiveBearing > 0 ? FootingWidthOf(requiredWidth) : kNoFootingWidth;
}

}  // namespace

// The figures common to all strip footings of the data. They are worked out afresh from the data
// at each call and nothing is stored, so the design step and the report part get the same values
// as long as the data stays unchanged.
StripFootingGeneral StripFootingGeneralOf(const SubData& d) {
    StripFootingGeneral g;
    g.FootingDepth = d.StripEmbedment + d.StripRiserHeight;
    g.ConcreteUnitWeight = 24;
    g.SoilUnitWeight = 20;
    // Width and height are in cm and the length in m, so 10000 brings cm² to m². A riser 15 cm
    // wide and 60 cm high over 40 m weighs 15 × 60 × 40 × 24 / 10000 = 86.4 kN.
    g.TotalRiserWeight = d.StripRiserWidth * d.StripRiserHeight * d.StripTotalLength * 24 / 10000;
    // The soil above the footing uses up part of the capacity: 50 cm of embedment takes 50 × 20 /
    // 100 = 10 kN/m², so a capacity of 50 leaves 40.
    g.EffectiveBearing = d.SoilBearingCapacity - d.StripEmbedment * 20 / 100;
    // The result is in metres, while TotalWidth below is in centimetres. The report multiplies
    // this one by 100 before printing it.
    g.TotalRequiredWidth =
        core::SafeDivide((d.BuildingWeight + g.TotalRiserWeight) * d.FootingSafetyFactor,
                         g.EffectiveBearing * d.StripTotalLength);
    g.TotalWidth = WidthForBearing(g.TotalRequiredWidth, g.EffectiveBearing);
    return g;
}

namespace {

// Lets the section writers leave out a heading when the data holds no member of that kind. The
// search stops at MemberCount[0], so records past the count are ignored.
bool HasMemberOfKind(int16_t kind) {
    const SubData& d = subData();
    for (int32_t i = 0; i < d.MemberCount[0]; ++i)
        if (d.Members[i].Kind == kind) return true;
    return false;
}

void DataLine(DesignRun& run, const std::string& g, const std::string& label,
              const std::string& value, const std::string& unit) {
    ReportLine(run, g + label + RA(value, 8) + unit);
}

// α from the riser's M and Q, and the riser's capacities T0 and Q0 (b, D in cm).
void SetRiserCapacities(StripFootingState& s, float b, float depth, float lfs) {
    // M is in kN·m and d in cm, so the factor 100 makes M/(Q×d) a plain number. With M = 10, Q =
    // 20 and d = 50 it is 1, and α = 4 / (1 + 1) = 2. TorsionBending, TorsionShear and
    // EffectiveDepth must be set before this function is called.
    s.Alpha = core::SafeDivide(
        4, core::SafeDivide(100 * s.TorsionBending, s.TorsionShear * s.EffectiveDepth) + 1);
    // The capacity uses α held between 1 and 2. The unlimited value stays in Alpha, because the
    // report prints both when they differ.
    s.AlphaUsed = s.Alpha < 1 ? 1.0f : s.Alpha > 2 ? 2.0f : s.Alpha;
    // cm³ times N/mm² gives N·m, hence the 1000 for kN·m. With b = 15, D = 60 and lfs = 0.7 this
    // is 225 × 60 × 1.15 × 0.7 / 3 / 1000, about 3.62 kN·m.
    s.TorsionCapacity = b * b * depth * 1.15f * lfs / 3 / 1000;
    // cm² times N/mm² is a tenth of a kN, hence the division by 10.
    s.ShearCapacity = b * s.LeverArm * s.AlphaUsed * lfs / 10;
}

// Writes the effective bearing and the width needed for the building as a whole, then lets
// StripFootingStep design and write the single footings. The same code serves the report file and
// the printer: messages are added only when not printing.
void WriteStripFootingPart(DesignRun& run) {
    const SubData& d = subData();
    const StripFootingGeneral g = StripFootingGeneralOf(d);
    if (!GroundPrinting()) AppendMessage("布基礎の計算を行います。");
    ReportLine(run);
    OutputReportPage(run);
    // The figure goes straight to the printer during a print pass; otherwise a marker line with
    // the same two numbers is put in the report file. Both branches must keep the same numbers, or
    // the printed figure and the marker disagree.
    if (GroundPrinting())
        run.services.groundFigures.StripFooting(ReportPrinter(run), PrinterMeasures(run), 0, 10);
    else
        WriteReportFileLine(run, ";F-Nuno 0 10 ");
    ReportHeadingLine(run, "3.6.1. 有効支持力");
    ReportLine(run, "    有効支持力 fe' ＝ fe － γ’× H1 = " + F1(d.SoilBearingCapacity) + " － " +
                        F1(g.SoilUnitWeight) + "×" + F2(d.StripEmbedment / 100) + " ＝ " +
                        F1(g.EffectiveBearing) + " (kN/m~A2~B)");
    ReportLine(run);
    ReportHeadingLine(run, "3.6.2. 基礎幅(B)の検討");
    ReportLine(run);
    ReportLine(run,
               "    基礎立ち上がり部重量 W1 = H2×b×ΣL×γ = " + F2(g.TotalRiserWeight) + " (kN)");
    ReportLine(run, "    B = n×(ΣW + W1) / (fe'×ΣL)");
    std::string line = "      = " + F2(d.FootingSafetyFactor) + "×" + "(" + F2(d.BuildingWeight) +
                       " + " + F2(g.TotalRiserWeight) + ") / (" + F1(g.EffectiveBearing) + "×" +
                       F2(d.StripTotalLength) + ") = " + F1(100 * g.TotalRequiredWidth);
    // A real width is printed after the arrow. Without one the line ends in the NG mark, and the
    // shortage is also added to the messages unless this is a print pass.
    if (IsFootingWidth(g.TotalWidth)) {
        ReportLine(run, line + " → " + F0(g.TotalWidth) + " (cm)");
    } else {
        ReportLine(run, line + " (cm)" + "  ~RNG !!!!!~S");
        if (!GroundPrinting()) AppendMessage(kBearingShort);
    }
    ReportLine(run);
    // Only kind 15 gets this subheading. The step below runs regardless, so footings of kind 16
    // are still designed and written.
    if (HasMemberOfKind(15)) ReportLine(run, "  個別基礎幅、基礎配筋の検討");
    StripFootingStep(run, 1);
}

// Prints the three distributed loads of MatLoadsOf with their formulas: ω0 is checked against the
// bearing capacity here, while ω1 and ω2 are only shown. The formulas are text, so a change in
// MatLoadsOf has to be repeated in these lines.
void WriteMatPart(DesignRun& run) {
    const SubData& d = subData();
    const MatLoads w = MatLoadsOf(d);
    const float n = d.FootingSafetyFactor, fe = d.SoilBearingCapacity;
    ReportLine(run);
    ReportLine(run);
    if (!GroundPrinting()) AppendMessage("べた基礎の計算を行います。");
    ReportHeadingLine(run, "3.6.1. 地盤支持力の検討");
    ReportLine(run);
    ReportLine(run, "   fe  = " + F2(fe) + " (kN/m~A2~B)");
    ReportLine(run);
    ReportLine(run, "   支持力 算定用分布荷重");
    ReportLine(run, "   ω0 = n×(Σw + W1 + Wt + Ws + WL) / A");
    ReportLine(run, "       = " + F2(n) + "×" + "(" + F2(d.BuildingWeight) + " + " +
                        F2(d.MatFirstFloorWeight) + " + " + F2(d.MatRiserWeight) + " + " +
                        F2(d.MatSlabWeight) + " + " + F2(d.MatLiveLoad) + ") / " +
                        F2(d.MatSlabArea));
    // A load equal to the capacity passes.
    if (w.Bearing <= fe) {
        ReportLine(run, "       = " + F2(w.Bearing) + " (kN/m~A2~B)" + " ≦ " + F1(fe) + "  OK");
    } else {
        ReportLine(
            run, "       = " + F2(w.Bearing) + " (kN/m~A2~B)" + " ＞ " + F1(fe) + "  ~RNG !!!!!~S");
        if (!GroundPrinting()) AppendMessage(kBearingShort);
    }
    ReportLine(run);
    ReportLine(run, "   スラブ配筋 算定用分布荷重");
    ReportLine(run, "   ω1 = n×(Σw + Wt) / A");
    ReportLine(run, "       = " + F2(n) + "×" + "(" + F2(d.BuildingWeight) + " + " +
                        F2(d.MatRiserWeight) + ") / " + F2(d.MatSlabArea) + " = " + F2(w.Slab) +
                        " (kN/m~A2~B)");
    ReportLine(run);
    ReportLine(run, "   地中梁配筋 算定用分布荷重");
    ReportLine(run, "   ω2 = n×Σw / A");
    ReportLine(run, "       = " + F2(n) + "×" + F2(d.BuildingWeight) + " / " + F2(d.MatSlabArea) +
                        " = " + F2(w.GroundBeam) + " (kN/m~A2~B)");
    ReportLine(run);
    // The slab heading and the slab step go together, so data without a member of kind 17 ends
    // after the loads.
    if (HasMemberOfKind(17)) {
        ReportHeadingLine(run, "3.6.2.スラブの配筋");
        MatSlabStep(run, 1);
    }
}

}  // namespace

// Takes metres and returns centimetres. Above the minimum it cuts to whole centimetres and goes to
// the next multiple of 15: 0.61 m is 61 cm, 61 / 15 = 4 in whole numbers, and 15 × (4 + 1) = 75
// cm.
float FootingWidthOf(float requiredWidth) {
    // Zero and negative widths also end here and give 45, which is why WidthForBearing looks at
    // the sign of the bearing beforehand.
    if (requiredWidth <= 0.45f) return 45;
    const float cm = 100 * requiredWidth;
    // The limit keeps the conversion to an integer in range. A larger value, or one that is not a
    // number, fails the comparison and comes back as kNoFootingWidth.
    if (cm < 32767) return static_cast<float>(15 * (static_cast<int32_t>(std::floor(cm)) / 15 + 1));
    return kNoFootingWidth;
}

// Compares with half of the overflow value instead of testing for equality, so the answer does not
// hang on an exact float match.
bool IsFootingWidth(float width) {
    return width < kNoFootingWidth / 2;
}

// Takes one record through check and design. The result is empty when the check refuses the
// member. In mode 0 a returned state holds just the inputs, because DesignStripFooting stops
// before its calculation, so it must not be written to the report.
std::optional<StripFootingState> StripFootingMember(DesignRun& run, int16_t mode,
                                                    const StripFootingGeneral& g,
                                                    const MemberRecord& m, int16_t number) {
    const SubData& d = subData();
    StripFootingState s;
    s.Kind = m.Kind;
    s.Name = m.Name;
    s.Heading = MemberHeading(s.Kind, number, s.Name, 13);
    // The check works on a copy, and the values below are read from that copy afterwards. The
    // record in the data set therefore stays as the user entered it.
    MemberRecord work = m;
    // Here -1 means accepted; any other result drops the member.
    if (CheckStripFooting(run, mode, work, s.Heading) != -1) return std::nullopt;
    s.AxialLoad = work.Values[3];
    s.Length = work.Values[4];
    s.TorsionLength = work.Values[5];
    s.Dt = work.Values[6];
    s.RiserWidth = d.StripRiserWidth;
    s.BaseThickness = d.SlabThickness;
    DesignStripFooting(run, g, s, mode);
    return s;
}

// Runs all footings of kind 15 first and then those of kind 16, each in data order. Mode 0 stops
// after the check; mode 1 also writes a block for each accepted footing.
void StripFootingStep(DesignRun& run, int16_t mode) {
    const SubData& d = subData();
    const StripFootingGeneral g = StripFootingGeneralOf(d);
    const int32_t count = d.MemberCount[0];
    for (int16_t kind : {int16_t{15}, int16_t{16}}) {
        CheckDesignFloatState();
        int16_t k = 0;
        for (int32_t i = 0; i < count; ++i) {
            const MemberRecord& m = d.Members[i];
            if (m.Kind != kind) continue;
            // Counted before the check, so a refused member still uses up its number: if the
            // second of three is refused, the third keeps number 3 in its heading. Numbering
            // starts again for each kind.
            ++k;
            const std::optional<StripFootingState> s = StripFootingMember(run, mode, g, m, k);
            if (s && mode == 1) WriteStripFootingReport(run, g, *s);
        }
    }
}

// Fills the calculated fields of a footing whose inputs are already in the state. Later values
// build on earlier ones: weight, width, projection, slab forces, and then, for kind 16, the
// riser's torsion, bending and shear. Reordering the lines would use fields not yet set.
void DesignStripFooting(DesignRun& run, const StripFootingGeneral& g, StripFootingState& s,
                        int16_t mode) {
    // Set before the mode is looked at, so a plain check pass already marks the foundation as
    // present. WriteFoundationSection writes nothing while this flag is 0.
    run.state.FoundationDesigned = -1;
    if (mode == 0) return;
    const SubData& d = subData();
    const float b = s.RiserWidth, n = d.FootingSafetyFactor, lft = FootingLft(), lfs = FootingLfs();
    // The slab is designed for the full effective bearing, not for the reaction this footing
    // really causes. That reaction is GroundReaction, used for the riser of kind 16.
    s.Omega = g.EffectiveBearing;
    s.RiserWeight = b * d.StripRiserHeight * s.Length * g.ConcreteUnitWeight / 10000;
    s.BaseEffectiveDepth = s.BaseThickness - s.Dt;
    s.BaseLeverArm = s.BaseEffectiveDepth * 7 / 8;
    s.EffectiveDepth = g.FootingDepth - s.Dt;
    s.LeverArm = s.EffectiveDepth * 7 / 8;
    CheckDesignFloatState();
    // The weight of this footing's own riser is added to its load, and the safety factor applies
    // to both. For 80 + 4 kN over 4 m with n = 1 and a bearing of 40, 84 / 160 = 0.525 m, which
    // becomes 60 cm.
    s.RequiredWidth =
        core::SafeDivide(n * (s.AxialLoad + s.RiserWeight), g.EffectiveBearing * s.Length);
    s.Width = WidthForBearing(s.RequiredWidth, g.EffectiveBearing);
    s.TorsionRatioLimit = 0.4f;
    if (!IsFootingWidth(s.Width)) {
        // No width: every value that depends on it carries the overflow value, so its line shows
        // "*****" and its check fails; the values that do not depend on it keep their own. The
        // riser's M and Q take ω0 × B, the load per metre of footing, whatever the width.
        s.Projection = s.SlabMoment = s.SlabShear = s.At = s.ShearRatio = kNoFootingWidth;
        s.GroundReaction = s.TorsionMoment = s.TorsionBending = s.TorsionShear = 0;
        s.TorsionCapacity = s.ShearCapacity = s.Alpha = s.AlphaUsed = s.Interaction =
            s.TorsionRatio = 0;
        // A kind 15 footing has no torsion, so its riser fields stay 0.
        if (s.Kind == 15) return;
        s.GroundReaction = s.TorsionMoment = s.Interaction = s.TorsionRatio = kNoFootingWidth;
        // The factor 100 gives this the same scale as ω0 in kN/m² times B in cm, so the two
        // formulas below match those of the normal path. 84 kN over 4 m gives 2100 either way: 35
        // × 60.
        const float perLength = core::SafeDivide(100 * (s.AxialLoad + s.RiserWeight), s.Length);
        s.TorsionBending = s.TorsionLength * s.TorsionLength * perLength / 12 / 100;
        s.TorsionShear = perLength * s.TorsionLength / 2 / 100;
        // Has to follow the bending and shear above, since α is taken from them.
        SetRiserCapacities(s, b, g.FootingDepth, lfs);
        return;
    }
    // The riser of kind 16 stands at one edge, so the whole difference projects on one side; kind
    // 15 shares it between two. With B = 60 and b = 15 that is 45 cm or 22.5 cm.
    s.Projection = s.Width - b;
    if (s.Kind == 15) s.Projection = s.Projection / 2;
    // A cantilever one metre wide under an even load, with l changed to metres. For l = 22.5 cm
    // and ω = 40 the moment is 0.225² × 40 / 2 = 1.01 kN·m, and the shear on the next line is 22.5
    // × 40 / 100 = 9 kN.
    s.SlabMoment = (s.Projection / 100) * (s.Projection / 100) * s.Omega / 2;
    s.SlabShear = s.Projection * s.Omega / 100;
    // With M in kN·m, j in cm and the stress in N/mm², the factor 1000 gives cm² per metre. M =
    // 1.01, j = 7 and lft = 195 need about 0.74 cm².
    s.At = core::SafeDivide(s.SlabMoment * 1000, s.BaseLeverArm * lft);
    // The 0.1 includes the one-metre strip: 9 kN with j = 7 and lfs = 0.7 gives 0.9 / 4.9, about
    // 0.18.
    s.ShearRatio = core::SafeDivide(s.SlabShear * 0.1f, s.BaseLeverArm * lfs);
    if (s.Kind == 15) return;
    // The safety factor n is not in this reaction, although it is in the required width. 84 kN on
    // 4 m × 60 cm gives 8400 / 240 = 35 kN/m².
    s.GroundReaction = core::SafeDivide(100 * (s.AxialLoad + s.RiserWeight), s.Width * s.Length);
    // This is ω0 × (B-b)²/2 × LT/2; 40000 joins the two halves with the change from cm² to m². For
    // B = 60, b = 15, LT = 2 and ω0 = 35 it gives 2025 × 2 × 35 / 40000, about 3.54 kN·m.
    s.TorsionMoment =
        core::SafeDivide((s.Width - b) * (s.Width - b) * s.TorsionLength * s.GroundReaction, 40000);
    s.TorsionBending = s.TorsionLength * s.TorsionLength * s.GroundReaction * s.Width / 12 / 100;
    s.TorsionShear = s.GroundReaction * s.Width * s.TorsionLength / 2 / 100;
    SetRiserCapacities(s, b, g.FootingDepth, lfs);
    const float t = core::SafeDivide(s.TorsionMoment, s.TorsionCapacity);
    const float q = core::SafeDivide(s.TorsionShear, s.ShearCapacity);
    // Torsion and shear act on the riser together, so their shares of the capacity are squared and
    // added. A member can pass each one alone and still exceed 1 here: 0.8 and 0.7 give 1.13.
    s.Interaction = t * t + q * q;
    s.TorsionRatio = core::SafeDivide(s.TorsionMoment, s.TorsionBending);
}

// Writes the block of one designed footing and checks it on the way. It changes nothing in the
// state, and `ng` gathers the failed checks for the closing message.
void WriteStripFootingReport(DesignRun& run, const StripFootingGeneral& g,
                             const StripFootingState& s) {
    const SubData& d = subData();
    const SubTables& t = subTables();
    const std::string& G = G28();
    const bool eccentric = s.Kind == 16;
    bool ng = false;
    OutputReportPage(run);
    ReportLine(run);
    ReportLine(run, "    " + s.Name);
    ReportLine(run);
    AppendReportText(run, G);
    AppendReportText(
        run,
        LA(t.RebarGradeNames[static_cast<size_t>(std::clamp<int16_t>(d.RebarGrade, 0, 2))], 25));
    ReportLine(run, LA("Lft = " + F2(FootingLft()) + " (N/mm~A2~B)", 29));
    AppendReportText(run, G);
    AppendReportText(
        run,
        LA(t.ConcreteGradeNames[static_cast<size_t>(std::clamp<int16_t>(d.ConcreteGrade, 0, 4))],
           25));
    ReportLine(run, LA("Lfs = " + F2(FootingLfs()) + " (N/mm~A2~B)", 29));
    if (!GroundPrinting()) RecordFigureLine(run, eccentric ? "NUNO2" : "NUNO1", 2);
    AppendReportText(run, G);
    AppendReportText(run, LA("Ｗ = " + F2(s.AxialLoad) + " (kN)", 25));
    AppendReportText(run, LA("Ｌ = " + F2(s.Length) + " (m)", 25));
    if (eccentric) AppendReportText(run, LA("LT = " + F2(s.TorsionLength) + " (m)", 25));
    ReportLine(run);
    ReportLine(run);
    ReportLine(run, G + "W2 = H2×b×Ｌ×γ = " + F2(s.RiserWeight) + " (kN)");
    ReportLine(run, G + "B  = n×(Ｗ+W2)/(fe'×Ｌ)");
    const std::string width = G + "   = " + F2(d.FootingSafetyFactor) + "×" + "(" +
                              F2(s.AxialLoad) + "+" + F2(s.RiserWeight) + ")/(" +
                              F1(g.EffectiveBearing) + "×" + F2(s.Length) +
                              ") = " + F1(100 * s.RequiredWidth);
    if (IsFootingWidth(s.Width)) {
        ReportLine(run, width + " → " + F0(s.Width) + " (cm)");
    } else {
        ReportLine(run, width + " (cm)" + "  ~RNG !!!!!~S");
        ng = true;
    }
    ReportLine(run);
    AppendReportText(run, G);
    AppendReportText(run, LA("ｂ = " + F1(s.RiserWidth) + " (cm)", 25));
    AppendReportText(run, LA("ｔ = " + F1(s.BaseThickness) + " (cm)", 25));
    ReportLine(run, LA("l  = " + F1(s.Projection) + " (cm)", 25));
    ReportLine(run, G + LA("dt = " + F1(s.Dt) + " (cm)", 25));
    AppendReportText(run, G);
    AppendReportText(run, LA("d' = t - dt = " + F1(s.BaseEffectiveDepth) + " (cm)", 25));
    AppendReportText(run, LA("j = 7/8×d' = " + F2(s.BaseLeverArm) + " (cm)", 25));
    ReportLine(run, LA("ω = " + F2(s.Omega) + " (kN/m)", 29));
    if (eccentric) {
        AppendReportText(run, G);
        AppendReportText(run, LA("d  = D - dt = " + F1(s.EffectiveDepth) + " (cm)", 25));
        ReportLine(run, LA("j0 = 7/8×d = " + F2(s.LeverArm) + " (cm)", 25));
        ReportLine(
            run, G + "地盤反力 ω0 = (Ｗ + W2) / (L×B) = " + F2(s.GroundReaction) + " (kN/m~A2~B)");
        ReportLine(run);
        ReportLine(run, "    設計用ねじりモーメント T  = ω0×{(B-b)~A2~B/2}×(LT/2)  = " +
                            F2(s.TorsionMoment) + " (kN･m)");
        ReportLine(run, "    設計用曲げモーメント   M  = ω0×B×(LT~A2~B/12)         = " +
                            F2(s.TorsionBending) + " (kN･m)");
        ReportLine(run, "    設計用せん断力         Q  = ω0×B×(LT/2)           = " +
                            F2(s.TorsionShear) + " (kN)");
        ReportLine(run, "    部材ねじりモーメント   T0 = {(b~A2~B×D) / 3}×1.15×Lfs = " +
                            F2(s.TorsionCapacity) + " (kN･m)");
        std::string alpha =
            "                           α = 4 / [{M/(Q×d)} + 1]     = " + F2(s.Alpha);
        // The arrow appears only when the limits of 1 and 2 changed α, so the reader can see which
        // value went into Q0.
        if (s.Alpha < 1 || s.Alpha > 2) alpha += " → " + F1(s.AlphaUsed);
        ReportLine(run, alpha);
        ReportLine(run, "    部材せん断力           Q0 = b×j0×α×Lfs           = " +
                            F2(s.ShearCapacity) + " (kN)");
        AppendReportText(run,
                         "                           (T/T0)~A2~B + (Q/Q0)~A2~B             = " +
                             F2(s.Interaction));
        // The call stands left of ||, so the check line is written even when an earlier check has
        // failed. Swapping the operands would drop the line.
        ng = SubCheckRatioLine(run, s.Interaction) != 0 || ng;
        // A ratio equal to the limit counts as NG.
        if (s.TorsionRatio < s.TorsionRatioLimit) {
            ReportLine(run,
                       "                            T/M ＜ 0.4/(1+0)                           OK");
        } else {
            ReportLine(run,
                       "                            T/M ≧ 0.4/(1+0)                           ~RNG "
                       "!!!!!~S");
            ng = true;
        }
    } else {
        ReportLine(run);
    }
    AppendReportText(run, G);
    AppendReportText(run, LA("Ｍ = ωl~A2~B / 2 = " + F3(s.SlabMoment) + " (kN･m)", 39));
    // An area under 2.36 also gets the bar note. This does not touch the verdict.
    ReportLine(run, "at = " + F2(s.At) + " (cm~A2~B/m)" + (s.At < 2.36f ? " D10＠300" : ""));
    AppendReportText(run, G);
    AppendReportText(run, LA("Ｑ = ωl = " + F3(s.SlabShear) + " (kN)", 35));
    AppendReportText(run, "τ / Lfs = " + F2(s.ShearRatio));
    ng = SubCheckRatioLine(run, s.ShearRatio) != 0 || ng;
    ReportLine(run);
    OutputReportPage(run);
    // Figure and line numbers differ by kind, 2 and 23 for the eccentric footing and 1 and 13 for
    // the other. They appear in both branches and must be changed together.
    if (GroundPrinting())
        run.services.groundFigures.StripFooting(ReportPrinter(run), PrinterMeasures(run),
                                                eccentric ? 2 : 1, eccentric ? 23 : 13);
    else
        WriteReportFileLine(run, eccentric ? ";F-Nuno 2 23 " : ";F-Nuno 1 13 ");
    if (!GroundPrinting()) AppendMessage("    " + s.Heading + (ng ? "  NG!!!!" : "  OK"));
}

// Writes the whole foundation section: heading, survey methods, input table, and then the strip or
// the mat part, which does the design as it writes. It needs a check pass first to set
// FoundationDesigned.
void WriteFoundationSection(DesignRun& run) {
    const SubData& d = subData();
    const SubTables& t = subTables();
    if (run.state.FoundationDesigned == 0) return;
    // A print pass leaves the section out unless print item 1 is chosen; the report file always
    // gets it.
    if (GroundPrinting() && !PrintItemChosen(1)) return;
    // Only kind 1 is a strip footing; any other number is written as a mat foundation.
    const bool strip = d.FoundationKind == 1;
    const std::string G = strip ? G28() : std::string(4, ' ');
    CheckSubReportPageBreak(run);
    OutputReportPage(run);
    WriteReportFileLine(run, ";Tstart-基礎");
    ReportHeadingLine(run, "3.6. 基礎の設計");
    WriteGroundLeftOutNotice(run);
    // A first pass over the eleven flags finds out whether one is set, so that no heading is left
    // without entries below it.
    bool survey = false;
    for (int i = 0; i <= 10; ++i)
        survey = survey || d.GroundSurveyChecks[static_cast<size_t>(i)] != 0;
    if (survey) {
        ReportLine(run);
        ReportLine(run, "    地盤調査方法");
        for (int i = 0; i <= 10; ++i)
            if (d.GroundSurveyChecks[static_cast<size_t>(i)] != 0)
                ReportLine(run, "      " + t.GroundSurveyNames[static_cast<size_t>(i)]);
    }
    ReportLine(run);
    ReportLine(run, G + "地業                : " + (strip ? " 布基礎" : " べた基礎"));
    if (strip) {
        if (!GroundPrinting()) RecordFigureLine(run, "NUNO0", 2);
        DataLine(run, G, "建物総重量      ΣW :", F1(d.BuildingWeight), " (kN)");
        DataLine(run, G, "地盤支持力       fe :", F1(d.SoilBearingCapacity), " (kN/m~A2~B)");
        DataLine(run, G, "基礎全長        ΣL :", F2(d.StripTotalLength), " (m)");
        DataLine(run, G, "根入れ深さ      Ｈ1 :", F1(d.StripEmbedment), " (cm)");
        DataLine(run, G, "立上り高さ      Ｈ2 :", F1(d.StripRiserHeight), " (cm)");
        DataLine(run, G, "立上り部幅        b :", F1(d.StripRiserWidth), " (cm)");
        DataLine(run, G, "礎版厚            t :", F1(d.SlabThickness), " (cm)");
        DataLine(run, G, "安全率            n :", F2(d.FootingSafetyFactor), "");
        // These two weights are literals and repeat those in StripFootingGeneralOf. If one
        // changes, the other must too, or the table shows a weight the calculation did not use.
        DataLine(run, G, "RC単位重量       γ :", F0(24), " (kN/m~A3~B)");
        DataLine(run, G, "土単位重量       γ':", F0(20), " (kN/m~A3~B)");
        WriteStripFootingPart(run);
    } else {
        DataLine(run, G, "建物総重量      ΣW :", F1(d.BuildingWeight), " (kN)");
        DataLine(run, G, "１階床重量       W1 :", F1(d.MatFirstFloorWeight), " (kN)");
        DataLine(run, G, "地盤支持力       fe :", F1(d.SoilBearingCapacity), " (kN/m~A2~B)");
        DataLine(run, G, "基礎版面積       Ａ :", F2(d.MatSlabArea), " (m~A2~B)");
        DataLine(run, G, "基礎立上り部重量 Wt :", F1(d.MatRiserWeight), " (kN)");
        DataLine(run, G, "スラブ重量       Ws :", F1(d.MatSlabWeight), " (kN)");
        DataLine(run, G, "積載荷重         WL :", F1(d.MatLiveLoad), " (kN)");
        DataLine(run, G, "底版厚            t :", F1(d.SlabThickness), " (cm)");
        DataLine(run, G, "安全率            n :", F2(d.FootingSafetyFactor), "");
        WriteMatPart(run);
    }
    OutputReportPage(run);
    // Closes the ";Tstart-" line above; the name after the dash has to stay the same in both.
    WriteReportFileLine(run, ";Tend-基礎");
}

}  // namespace sub
