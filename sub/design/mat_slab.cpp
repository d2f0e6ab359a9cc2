// The mat foundation: its three distributed loads, the bottom bars of each slab panel (kind 17)
// from the moments of a uniformly loaded rectangular slab, the panel figure templates, and the
// printer figures of the ground side.
#include <cmath>
#include <optional>
#include <string>

#include "calc/floors/slab_design.h"
#include "core/app_state.h"
#include "core/numbers.h"
#include "core/printer_lines.h"
#include "print/foundation_figure.h"
#include "print/metafile.h"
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

// Indexed like MomentDivisors and SlabMoments: entries 0 and 1 are the x moments, built on ωx, and
// 2 and 3 the y moments, built on the full ω1. The report appends the divisor after the slash, so
// a change to a formula in DesignMatSlab needs the same change here.
constexpr const char* kSlabMomentTexts[4] = {
    "  Mx1 = 1 × ωx × Lx~A2~B /", "  Mx2 = 1 × ωx × Lx~A2~B /", "  My1 = 1 × ω1 × Lx~A2~B /",
    "  My2 = 1 × ω1 × Lx~A2~B /"};

// Code 3 is rejected although it lies inside the range; a panel with any code not listed gets no
// moments and is reported as NG.
bool KnownFixity(int16_t fixity) {
    return fixity == 0 || fixity == 1 || fixity == 2 || fixity == 4;
}

// Under the default rounding mode halves go to the even number, so 1.5 and 2.5 both give 2.
int16_t RoundedChoice(float value) {
    return core::ToShort(static_cast<int32_t>(std::nearbyint(value)));
}

// The block of a panel whose edge fixity has no moments: its name and the NG line.
void WriteUndesignedPanel(DesignRun& run, const MatSlabState& s) {
    ReportLine(run);
    ReportLine(run, G28() + s.Name);
    ReportLine(run, G28() + "  NG!!!!");
    ReportLine(run);
    if (!GroundPrinting()) AppendMessage("    " + s.Heading + "  NG!!!!");
    OutputReportPage(run);
}

}  // namespace

SubGroundFigures ProgramGroundFigures() {
    SubGroundFigures f;
    f.Slab = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t lines,
                int16_t fixity) { print::DrawMatSlabFigure(p, m, lines, fixity); };
    f.GroundBeam = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t n,
                      int16_t lines) { print::DrawGroundBeamFigure(p, m, n, lines); };
    f.Sill = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t n,
                int16_t lines) { print::DrawSillFigure(p, m, n, lines); };
    f.StripFooting = [](platform::PrinterSurface& p, const print::ReportMeasures& m, int16_t n,
                        int16_t lines) { print::DrawStripFootingFigure(p, m, n, lines); };
    return f;
}

// The three loads differ in which weights they count: bearing takes all five, the slab only
// building and riser, the ground beam only the building. With a factor of 1, an area of 50, a
// building weight of 200 and a riser weight of 50, the slab load is 250 / 50 = 5.
MatLoads MatLoadsOf(const SubData& d) {
    MatLoads w;
    const float n = d.FootingSafetyFactor, a = d.MatSlabArea;
    w.Bearing = core::SafeDivide(n * (d.BuildingWeight + d.MatFirstFloorWeight + d.MatRiserWeight +
                                      d.MatSlabWeight + d.MatLiveLoad),
                                 a);
    w.Slab = core::SafeDivide(n * (d.BuildingWeight + d.MatRiserWeight), a);
    w.GroundBeam = core::SafeDivide(n * d.BuildingWeight, a);
    return w;
}

// The result is in cm and is what DepthY loses against DepthX. Choices 1 and 2, and any value
// outside 0 to 3, take 1.4.
float MatSlabBarOffset(float barChoiceValue) {
    const int16_t choice = RoundedChoice(barChoiceValue);
    return choice == 0 ? 1.1f : choice == 3 ? 1.8f : 1.4f;
}

void MatSlabStep(DesignRun& run, int16_t mode) {
    const SubData& d = subData();
    const MatLoads w = MatLoadsOf(d);
    int16_t n = 0;
    for (int32_t i = 0; i < d.MemberCount[0]; ++i) {
        const MemberRecord& m = d.Members[i];
        if (m.Kind != 17) continue;
        // The number advances before the check, so a panel that fails still uses up its number and
        // the headings of later panels do not shift.
        ++n;
        const std::optional<MatSlabState> s = MatSlabMember(run, mode, w, m, n);
        if (s && mode == 1) WriteMatSlabReport(run, w, *s);
    }
    OutputReportPage(run);
    run.state.FoundationDesigned = -1;
}

// Returns nullopt only when the input check fails. A panel that passes but has an unknown fixity
// still comes back, with Designed false, so that the report can write its NG block.
std::optional<MatSlabState> MatSlabMember(DesignRun& run, int16_t mode, const MatLoads& w,
                                          const MemberRecord& m, int16_t number) {
    const SubData& d = subData();
    MatSlabState s;
    s.Name = m.Name;
    s.Heading = MemberHeading(17, number, s.Name, 13);
    s.CoverDepth = m.Values[6];
    s.BarChoice = RoundedChoice(m.Values[2]);
    // With a 15 cm slab, a cover depth of 6 and bar choice 0, DepthX is 9, DepthY is 9 - 1.1 =
    // 7.9, and the lever arms are 7.875 and about 6.91 cm.
    s.DepthX = d.SlabThickness - s.CoverDepth;
    s.BarOffset = MatSlabBarOffset(m.Values[2]);
    s.DepthY = s.DepthX - s.BarOffset;
    s.LeverArmX = s.DepthX * 7 / 8;
    s.LeverArmY = s.DepthY * 7 / 8;
    s.Lx = m.Values[0];
    s.Ly = m.Values[1];
    s.Fixity = RoundedChoice(m.Values[9]);
    // The check may zero fields, so it gets a copy; `s` was filled from the untouched record
    // beforehand and does not see those changes.
    MemberRecord work = m;
    if (CheckMatSlab(run, mode, work, s.Heading) != -1) return std::nullopt;
    DesignMatSlab(run, w, s, mode);
    return s;
}

// Mode 0 only marks the foundation as designed and leaves the results uncomputed, so
// WriteMatSlabReport needs a state that went through here in mode 1.
void DesignMatSlab(DesignRun& run, const MatLoads& w, MatSlabState& s, int16_t mode) {
    run.state.FoundationDesigned = -1;
    if (mode == 0) return;
    const SubData& d = subData();
    s.Designed = KnownFixity(s.Fixity);
    if (!s.Designed) {
        DesignInternalError(run, 720);
        return;
    }
    for (int k = 0; k < 4; ++k) s.MomentDivisors[k] = calc::SlabMomentDivisor(k, s.Fixity);
    CheckDesignFloatState();
    const float w1 = w.Slab;
    const float lx2 = s.Lx * s.Lx, ly2 = s.Ly * s.Ly;
    const float lx4 = lx2 * lx2, ly4 = ly2 * ly2;
    // The share of the load carried along x. A square panel gives half of w1, and the share nears
    // w1 as Ly grows against Lx. For Lx = 3, Ly = 4 and w1 = 5 it is 256 × 5 / (81 + 256) = 3.80.
    s.OmegaX = core::SafeDivide(ly4 * w1, lx4 + ly4);
    s.SlabMoments[0] = core::SafeDivideZero(s.OmegaX * lx2, s.MomentDivisors[0]);
    s.SlabMoments[1] = core::SafeDivideZero(s.OmegaX * lx2, s.MomentDivisors[1]);
    // The y moments also use Lx squared, not Ly squared, and the unreduced load: 5 × 9 = 45 before
    // the divisor in the same example.
    s.SlabMoments[2] = core::SafeDivideZero(w1 * lx2, s.MomentDivisors[2]);
    s.SlabMoments[3] = core::SafeDivideZero(w1 * lx2, s.MomentDivisors[3]);
    // The clamp has to come before the cast, since a negative grade would turn into a huge index.
    const float ft =
        d.RebarTensionLong[static_cast<size_t>(std::clamp<int16_t>(d.RebarGrade, 0, 2))];
    // The 1000 reconciles the units: a moment in kN·m over a lever arm in cm and a stress in N/mm²
    // gives cm² per metre. For example, 2.85 × 1000 / (7.875 × 195) is about 1.86.
    for (int k = 0; k < 4; ++k)
        s.RequiredAreas[k] =
            core::SafeDivide(s.SlabMoments[k] * 1000, (k < 2 ? s.LeverArmX : s.LeverArmY) * ft);
    // The largest of the four areas sets one pitch for both directions. Starting from 0 means a
    // negative area can never govern.
    s.MaxRequiredArea = 0;
    for (float at : s.RequiredAreas)
        if (at > s.MaxRequiredArea) s.MaxRequiredArea = at;
    const auto& sizes = subTables().RebarSizeTable;
    switch (s.BarChoice) {
        case 0:
            s.BarArea = sizes[0];
            break;
        case 1:
            s.BarArea = sizes[3];
            break;
        case 2:
            // Choice 2 uses the mean of two bar areas; the report spells out the same mean, so the
            // two places must agree.
            s.BarArea = (sizes[3] + sizes[0]) / 2;
            break;
        case 3:
            s.BarArea = sizes[6];
            break;
        default:
            // No bar: no pitch fits, and the panel fails instead of taking another's bar.
            DesignInternalError(run, 721);
            s.BarArea = 0;
            break;
    }
    s.BarSpacing = core::SafeDivide(s.BarArea, s.MaxRequiredArea);
    s.BarPitch = calc::SlabBarSpacing(s.BarSpacing);
    // The thickness is turned from cm to m, and a ratio above 1 means t > Lx / 30: 15 cm on a 3 m
    // span gives 0.15 × 30 / 3 = 1.5.
    s.ThicknessRatio = core::SafeDivide(d.SlabThickness / 100 * 30, s.Lx);
}

void WriteMatSlabReport(DesignRun& run, const MatLoads& w, const MatSlabState& s) {
    if (!s.Designed) {
        WriteUndesignedPanel(run, s);
        return;
    }
    const SubData& d = subData();
    const std::string& B = G28();
    const float t = d.SlabThickness, w1 = w.Slab;
    std::string barText = calc::SlabRebarText(s.BarChoice);
    if (barText.empty()) DesignInternalError(run, 600);
    bool ng = false;
    ReportLine(run);
    ReportLine(run, B + s.Name);
    if (!GroundPrinting()) RecordFigureLine(run, "BETA" + core::FormatInteger(s.Fixity), 2);
    ReportLine(run);
    AppendReportText(run, B);
    AppendReportText(run, LA("   Lx = " + F2(s.Lx) + " (m)", 25));
    AppendReportText(run, LA("   Ly = " + F2(s.Ly) + " (m)", 25));
    ReportLine(run, LA(" 配筋 : " + barText, 25));
    ReportLine(run, B + LA("   ω1= " + F2(w1) + " (kN/m~A2~B)", 29));
    ReportLine(run);
    AppendReportText(run, B);
    AppendReportText(run, LA("    t = " + F1(t) + " (cm)", 32));
    ReportLine(run, LA("   dt = " + F1(s.CoverDepth) + " (cm)", 32));
    AppendReportText(run, B);
    AppendReportText(run, LA("   dx = t - dt = " + F2(s.DepthX) + " (cm)", 32));
    // Two bytes wider than its column: a depth of 10 cm or more keeps its closing bracket.
    ReportLine(run, LA("   dy = t - dt - " + F1(s.BarOffset) + " = " + F2(s.DepthY) + " (cm)", 34));
    AppendReportText(run, B);
    AppendReportText(run, LA("   jx = 7/8×dx = " + F2(s.LeverArmX) + " (cm)", 32));
    ReportLine(run, LA("   jy =7/8×dy = " + F2(s.LeverArmY) + " (cm)", 32));
    ReportLine(run);
    ReportLine(run,
               B + "  ωx = (Ly~A4~B×ω1)/(Lx~A4~B + Ly~A4~B) = " + F3(s.OmegaX) + " (kN/m~A2~B)");
    for (int k = 0; k < 4; ++k) {
        // Moments without a usable divisor are left out of the report. Written as a negated
        // comparison, the test also skips a NaN.
        if (!(s.MomentDivisors[k] > 0.000001f)) continue;
        ReportLine(run, B + kSlabMomentTexts[k] + RA(F0(s.MomentDivisors[k]), 3) + " = " +
                            F2(s.SlabMoments[k]) + " (kN･m)" +
                            "    at = " + F2(s.RequiredAreas[k]) + " (cm~A2~B/m)");
    }
    const auto& sizes = subTables().RebarSizeTable;
    const std::string areaText =
        s.BarChoice == 2 ? "((" + F0(sizes[0]) + "＋" + F0(sizes[3]) + ")/2)" : F0(s.BarArea);
    std::string pitchLine = B + "  l   = " + areaText + " / atMax = " + F2(s.BarSpacing) + " (cm)";
    // A pitch of 0 means that none fits, and this alone makes the panel NG. A slab that is too
    // thin only adds a warning to the message and leaves the verdict as it is.
    if (s.BarPitch > 0.000001f) {
        pitchLine += " → " + barText + " ＠" + F0(s.BarPitch) + " 両方向";
    } else {
        pitchLine += " ~RNG !!!!!~S";
        ng = true;
    }
    ReportLine(run, pitchLine);
    if (s.ThicknessRatio > 1)
        ReportLine(run, B + "  t > Lx / " + "30" + " OK");
    else
        ReportLine(run);
    if (!GroundPrinting()) {
        AppendMessage("    " + s.Heading + (ng ? "  NG!!!!" : "  OK"));
        if (s.ThicknessRatio <= 1) AppendMessage("        Warning!  t ≦ Lx / 30 です。");
    }
    ReportLine(run);
    OutputReportPage(run);
    // The printer draws the figure directly, while the report file gets a line carrying the same
    // two arguments, 13 and the fixity.
    if (GroundPrinting())
        run.services.groundFigures.Slab(ReportPrinter(run), PrinterMeasures(run), 13, s.Fixity);
    else
        WriteReportFileLine(run, ";F-Beta 13 " + core::FormatInteger(s.Fixity) + " ");
}

void DrawSlabFigureOps(platform::PrinterSurface& s, int16_t fixity) {
    const platform::Pen dotted{1, 0, platform::PenStyle::Dot};
    const platform::Pen solid{1, 0, platform::PenStyle::Solid};
    auto edge = [&](bool dashed, float x0, float y0, float x1, float y1) {
        s.SetPen(dashed ? dotted : solid);
        s.Line(x0, y0, x1, y1);
    };
    // Edges turn dotted as the code rises: none at 0, the top at 1, top and right at 2, all four
    // at 4.
    edge(fixity > 2, -40, -60, -40, 60);  // left
    edge(fixity > 1, 40, -60, 40, 60);    // right
    edge(fixity > 0, -40, -60, 40, -60);  // top
    edge(fixity > 2, -40, 60, 40, 60);    // bottom
    // The last edge may have left the dotted pen selected, and the dimension lines must be solid.
    s.SetPen(solid);
    s.Line(-80, -60, -80, 60);
    s.Line(-90, -60, -50, -60);
    s.Line(-90, 60, -50, 60);
    s.SetTextAlign(platform::text_align::kRight);
    s.TextOut(-90, 0, "Ly");
    s.Line(-40, 100, 40, 100);
    s.Line(-40, 70, -40, 110);
    s.Line(40, 70, 40, 110);
    s.SetTextAlign(platform::text_align::kBottom + platform::text_align::kCenter);
    s.TextOut(0, 100, "Lx");
}

void DrawSlabFigureMetafile(int16_t fixity) {
    // The base name must match the "BETA" plus fixity that WriteMatSlabReport records for its
    // figure line.
    const std::string base = core::app().AppFolder + "BETA" + core::FormatInteger(fixity);
    print::WmfWriter writer;
    writer.SetScale(-120, -120, 120, 120);
    DrawSlabFigureOps(writer, fixity);
    writer.Save(base);
    // Works from the file just saved under the base name, so Save has to come first.
    core::MakePlaceableMetafile(base, base + ".WMF");
}

}  // namespace sub
