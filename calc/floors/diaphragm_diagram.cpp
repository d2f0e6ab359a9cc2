#include "calc/floors/diaphragm_diagram.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/floors/diaphragm_check.h"
#include "calc/floors/diaphragm_moments.h"
#include "calc/floors/diaphragm_tables.h"
#include "calc/horizontal/torsion.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/printer_lines.h"
#include "report_engine/line_engine.h"

namespace calc {

namespace {

namespace eng = report::engine;

// Offset of the two shear steps beside a line, and of the end-shear labels from it, twips.
constexpr float kDiagramStepOffset = 20;
constexpr float kDiagramLabelOffset = 40;
// Margin of a panel within its slot, twips.
constexpr int32_t kDiagramPanelMargin = 100;

const char* const kDiagramTitles[3] = {"Ｑ", "Ｍ", "Ｍｆ"};

// The moment diagram of (storey, direction, case, sense); null when the run made none.
yukaQ2M* DiagramMoments(int16_t s, int16_t d, int16_t c, int16_t b) {
    auto& m = diaphragmTables().DiaphragmMoments;
    if (m.Empty() || s < 0 || static_cast<std::size_t>(s) >= m.Extent(0)) return nullptr;
    return &m(s, d, c, b);
}

void DiagramPrintAt(platform::PrinterSurface& p, float x, float y, const std::string& text) {
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

// The shear diagram: the steps at every line, and within each band its allowable shear above and
// below the axis and the shear along the span with its values at both ends.
void DrawDiagramShears(platform::PrinterSurface& p, int16_t s, int16_t c, int16_t d, int16_t b,
                       const std::vector<int16_t>& list, const std::vector<int32_t>& xs, float ym,
                       float qs) {
    const auto& h = horizontal();
    const auto& t = diaphragmTables();
    const auto e = static_cast<int16_t>(1 - d);
    const int16_t lastWallLine = DiaphragmLastLine(s, e);
    const auto n = list.size();
    double r = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int16_t line = list[i];
        const auto x = static_cast<float>(xs[i]);
        const double r0 = r;
        const double r1 = r0 + h.LineShearForces(s, d, line, c, b);
        const double r2 = r1 - t.DiaphragmLineLoads(s, e, line, 0, c, b);
        p.Line(x - kDiagramStepOffset, static_cast<float>(ym - r0 / qs), x - kDiagramStepOffset,
               static_cast<float>(ym - r1 / qs));
        p.Line(x + kDiagramStepOffset, static_cast<float>(ym - r1 / qs), x + kDiagramStepOffset,
               static_cast<float>(ym - r2 / qs));
        r = r2;
        if (!(line < lastWallLine && i + 1 < n)) continue;
        const auto xn = static_cast<float>(xs[i + 1]);
        const float qa = t.DiaphragmCapacity(s, d, line);
        for (int k : {-1, 1}) {
            const float y = static_cast<float>(k) * qa / qs + ym;
            p.Line(x, y, xn, y);
            if (k != -1) continue;
            const std::string label = core::FormatUpToDecimals(qa / 1000, 3);
            DiagramPrintAt(p, (x + xn - p.TextWidth(label)) / 2, y - 1.2f * p.TextHeight(label),
                           label);
        }
        const double e0 = t.DiaphragmEndShears(s, e, line, c, b, 0);
        const double e1 = t.DiaphragmEndShears(s, e, line, c, b, 1);
        const auto y0 = static_cast<float>(ym - e0 / qs);
        const auto y1 = static_cast<float>(ym - e1 / qs);
        p.Line(x, y0, xn, y1);
        r = e1;
        const std::string start = core::FormatUpToDecimals(static_cast<float>(e0 / 1000), 3);
        DiagramPrintAt(p, x + kDiagramLabelOffset, y0 - p.TextHeight(start), start);
        const std::string end = core::FormatUpToDecimals(static_cast<float>(e1 / 1000), 3);
        DiagramPrintAt(p, xn - p.TextWidth(end) - kDiagramLabelOffset,
                       y1 + 0.2f * p.TextHeight(end), end);
    }
}

// The moment curve (panel 1) or the corrected-moment curve (panel 2) through the stations.
void DrawDiagramCurve(platform::PrinterSurface& p, yukaQ2M& m, int16_t panel, float x0, float hs,
                      float xs, float ym, float ms) {
    m.clearReadPos();
    double x = 0, moment = 0, corrected = 0;
    bool first = true;
    float lastX = 0, lastY = 0;
    while (!m.GetM(x, moment, corrected)) {
        const auto px = static_cast<float>(core::ToLong((x + x0) * hs + xs));
        const double value = panel == kDiaphragmMomentPanel ? moment : corrected;
        const auto py = static_cast<float>(core::ToLong(ym - value / ms));
        if (!first) p.Line(lastX, lastY, px, py);
        first = false;
        lastX = px;
        lastY = py;
    }
}

// The largest corrected moment of every span: a vertical mark from the axis and its value.
void DrawDiagramMfMarks(platform::PrinterSurface& p, const yukaQ2M& m, std::size_t lines, float x0,
                        float hs, float xs, float ym, float ms) {
    for (std::size_t span = 0; span + 1 < lines; ++span) {
        double x = 0, mf = 0;
        int16_t sign = 0;
        m.GetMfMax(static_cast<int16_t>(span), x, mf, sign);
        const auto px = static_cast<float>(core::ToLong((x + x0) * hs + xs));
        const auto py = static_cast<float>(core::ToLong(ym - sign * mf / ms));
        p.Line(px, py, px, ym);
        const std::string label = core::FormatUpToDecimals(static_cast<float>(mf / 1000), 3);
        const float height = p.TextHeight(label);
        DiagramPrintAt(p, px - p.TextWidth(label) / 2,
                       sign < 0 ? py + height / 3 : py - 1.3f * height, label);
    }
}

}  // namespace

void PrintDiaphragmDiagramPage(int16_t storey, int16_t loadCase, int16_t direction, int16_t sense) {
    auto& e = eng::lineEngine();
    // The figure exists on paper only.
    if (core::app().PrintMode != 1 || e.Printer == nullptr) return;
    if (storey > core::plan().StoreyCount && core::general().PenthouseDiaphragmCheck == 0) return;
    eng::CheckReportPageBreak();
    platform::PrinterSurface& p = *e.Printer;
    const int32_t th = core::ToLong(p.TextHeight("WWW"));
    const int32_t slot = core::ToLong((p.ScaleHeight() - 5.0f * static_cast<float>(th)) / 3);
    const int32_t right = core::ToLong(p.ScaleWidth() - static_cast<float>(kDiagramPanelMargin));
    for (int16_t i = 0; i < 3; ++i) {
        const int32_t top = 2 * th + i * slot;
        DrawDiaphragmDiagramPanel(storey, loadCase, direction, sense, kDiagramPanelMargin,
                                  top + kDiagramPanelMargin, right,
                                  top + slot - kDiagramPanelMargin, i);
    }
    // The report goes on on a new page.
    p.CurrentY = p.ScaleHeight();
}

void DrawDiaphragmDiagramPanel(int16_t storey, int16_t loadCase, int16_t direction, int16_t sense,
                               int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int16_t panel) {
    auto& en = eng::lineEngine();
    if (en.Printer == nullptr || panel < 0 || panel > 2) return;
    platform::PrinterSurface& p = *en.Printer;
    const auto& plan = core::plan();
    const int16_t s = storey, d = direction, c = loadCase, b = sense;
    const auto e = static_cast<int16_t>(1 - d);
    std::vector<int16_t> list;
    if (ListDiaphragmLines(s, e, list) == 0) return;

    const int32_t xsLong = core::ToLong(left + 0.1 * (right - left));
    const int32_t xeLong = core::ToLong(right - 0.05 * (right - left));
    const int32_t ymLong = (top + bottom) / 2;
    const auto xs = static_cast<float>(xsLong);
    const auto ym = static_cast<float>(ymLong);
    // Every line and text of the panel in a black solid pen 1/300 inch wide.
    core::SetPrinterLineWidth(p, 1);
    platform::Pen pen = p.CurrentPen();
    pen.style = platform::PenStyle::Solid;
    pen.color = 0;
    p.SetPen(pen);
    p.SetTextColor(0);

    DiagramPrintAt(p, xs, static_cast<float>(top), std::string(kDiagramTitles[panel]) + "図");
    p.Line(xs, ym, static_cast<float>(xeLong), ym);

    // X and Y pages share one horizontal scale: the larger plan extent.
    const float extent = core::MaxSingle(core::GridPosition(0, plan.UsedGridExtent[0]),
                                         core::GridPosition(1, plan.UsedGridExtent[1]));
    const float hs = core::SafeDivide(static_cast<float>(xeLong - xsLong), extent);
    std::vector<int32_t> xl;
    for (int16_t line : list) xl.push_back(core::ToLong(core::GridPosition(e, line) * hs + xs));

    // Line names turned upwards from the panel's foot, centred on their lines.
    const float th2 = p.TextHeight("WWW");
    for (int16_t line : list) {
        const int32_t px =
            core::ToLong((core::GridPosition(e, line) * hs + xs - th2 / 2) / p.TwipsPerPixelX());
        const int32_t py = core::ToLong(static_cast<float>(bottom) / p.TwipsPerPixelY());
        core::PrintRotatedText(p, px, py, plan.GridLabels(e, line));
    }

    const float half = static_cast<float>(std::abs(bottom - top)) / 2;
    if (panel == kDiaphragmShearPanel) {
        // The largest shear or capacity reaches three quarters of the half height; a building
        // without any shear is drawn to 1 N so that its steps lie on the axis.
        float q = core::MaxSingle(MaxDiaphragmEndShear(), MaxDiaphragmCapacity());
        if (q < 1) q = 1;
        const float qs = q / (half * 0.75f);
        DrawDiagramShears(p, s, c, d, b, list, xl, ym, qs);
        return;
    }
    float m = core::MaxSingle(MaxDiaphragmMoment(), MaxDiaphragmMf());
    if (m < 1) m = 1;
    const float ms = m / (half * 0.8f);
    yukaQ2M* moments = DiagramMoments(s, d, c, b);
    if (moments == nullptr) return;
    const float x0 = core::GridPosition(e, list[0]);
    DrawDiagramCurve(p, *moments, panel, x0, hs, xs, ym, ms);
    if (panel == kDiaphragmMfPanel)
        DrawDiagramMfMarks(p, *moments, list.size(), x0, hs, xs, ym, ms);
}

}  // namespace calc
