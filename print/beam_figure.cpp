#include "print/beam_figure.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <string>

#include "calc/members/beam_block.h"
#include "core/app_state.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/printer_lines.h"
#include "core/run_error.h"
#include "print/metafile.h"
#include "print/side_figure.h"

namespace print {

namespace {

// The figure is laid out in figure units: x from 0 at the beam's start to 200 at its end,
// y 0 on the beam axis and growing downwards.
constexpr float kBeamFigureLength = 200;
constexpr int16_t kBeamFigureFullHumps = 14;
constexpr int16_t kBeamCantileverBit = 256;
constexpr int16_t kBeamFixedAtStart = 272;

// Nearest whole number, halves to the even one.
float BeamFigureNearest(float v) {
    return std::nearbyint(v);
}

bool IsFullLengthLoad(int16_t kind) {
    return (kind & 1) != 0;
}
bool IsPartialLoad(int16_t kind) {
    return kind == 1024 || kind == 2048 || kind == 4096;
}

// What the beam's arguments give the drawing: the grid positions along the beam and the marks
// of its loads.
class BeamFigurePlan {
  public:
    BeamFigurePlan(int16_t loadCount, int16_t direction, int16_t line, int16_t start, int16_t end,
                   float span, const std::vector<int16_t>& pointLoads)
        : direction_(direction), line_(line), start_(start), span_(span), pointLoads_(pointLoads) {
        const size_t marks = static_cast<size_t>(std::max<int16_t>(core::plan().MaxGrid, 0)) + 1;
        covered_.assign(marks, false);
        breaks_.assign(marks, false);
        const auto& loads = calc::currentBeamBlock().BeamLoadList;
        const long count = std::min<long>(loadCount, static_cast<long>(loads.size()));
        for (long i = 0; i < count; ++i) {
            const calc::BeamLoadItem& load = loads[i];
            if (IsFullLengthLoad(load.Kind)) hasFull_ = true;
            if (!IsPartialLoad(load.Kind)) continue;
            hasPartial_ = true;
            for (int p = load.Position1; p <= load.Position2 - 1; ++p) SetMark(covered_, p);
            SetMark(breaks_, load.Position1);
            SetMark(breaks_, load.Position2);
        }
        for (int i = start + 1; i <= end; ++i)
            if (PointLoadFlag(i) != 0) SetMark(breaks_, i);
    }

    bool HasFull() const { return hasFull_; }
    bool HasPartial() const { return hasPartial_; }
    bool Covered(int p) const { return Mark(covered_, p); }
    bool Break(int p) const { return Mark(breaks_, p); }
    int16_t PointLoadFlag(int p) const {
        return p >= 0 && static_cast<size_t>(p) < pointLoads_.size() ? pointLoads_[p] : int16_t{0};
    }

    // Metres between grid lines a and b along the beam.
    float Distance(int a, int b) const {
        const auto ia = static_cast<int16_t>(a);
        const auto ib = static_cast<int16_t>(b);
        return direction_ == 0 ? core::GridPointDistance(ia, line_, ib, line_)
                               : core::GridPointDistance(line_, ia, line_, ib);
    }
    // The length from grid line a to b as a share of the span.
    float Share(int a, int b) const { return core::SafeDivide(Distance(a, b) * 100, span_); }
    // Grid line p in figure units.
    float X(int p) const { return Share(start_, p) * kBeamFigureLength; }
    float Span() const { return span_; }

  private:
    static bool Mark(const std::vector<bool>& marks, int p) {
        return p >= 0 && static_cast<size_t>(p) < marks.size() && marks[static_cast<size_t>(p)];
    }
    static void SetMark(std::vector<bool>& marks, int p) {
        if (p >= 0 && static_cast<size_t>(p) < marks.size()) marks[static_cast<size_t>(p)] = true;
    }

    int16_t direction_, line_, start_;
    float span_;
    const std::vector<int16_t>& pointLoads_;
    std::vector<bool> covered_, breaks_;
    bool hasFull_ = false, hasPartial_ = false;
};

// Where the figure goes: the two renderings differ in scale, rounding and how texts are put.
// Positions handed to the drawing calls are the target's own; the mapping functions turn
// figure units into them.
class BeamFigureCanvas {
  public:
    explicit BeamFigureCanvas(platform::PrinterSurface& surface) : s_(surface) {}
    virtual ~BeamFigureCanvas() = default;

    virtual float X(float x) const = 0;
    virtual float Y(float y) const = 0;
    virtual float LengthX(float dx) const = 0;
    // A grid line's position, at which an arrow or a tick stands.
    virtual float GridX(float x) const = 0;
    virtual void CheckAbort() {}
    // A text centred on x with its bottom on y (the target's positions).
    virtual void Text(float x, float y, const std::string& text) = 0;
    virtual void FullHumps() = 0;
    // n humps from `offset` (share of the span from the start) over `length` (share).
    virtual void PartialHumps(float offset, float length, int16_t n) = 0;
    // The text of a piece of c centimetres, empty when the piece is too short to be labelled.
    virtual std::string PieceText(float c) const = 0;

    // In figure units.
    void Line(float x0, float y0, float x1, float y1) { s_.Line(X(x0), Y(y0), X(x1), Y(y1)); }
    void Path(std::initializer_list<platform::PointF> points) {
        std::vector<platform::PointF> onTarget;
        for (const platform::PointF& q : points) onTarget.push_back({X(q.x), Y(q.y)});
        s_.Polyline(onTarget);
    }
    platform::PrinterSurface& Surface() { return s_; }

  private:
    platform::PrinterSurface& s_;
};

// The figure file: figure units are the metafile's logical units, each coordinate rounded.
class BeamFigureFileCanvas : public BeamFigureCanvas {
  public:
    explicit BeamFigureFileCanvas(WmfWriter& writer) : BeamFigureCanvas(writer) {}

    float X(float x) const override { return BeamFigureNearest(x); }
    float Y(float y) const override { return BeamFigureNearest(y); }
    float LengthX(float dx) const override { return dx; }
    float GridX(float x) const override { return BeamFigureNearest(x); }

    void Text(float x, float y, const std::string& text) override {
        if (!alignSet_) {
            Surface().SetTextAlign(platform::text_align::kCenter | platform::text_align::kBottom);
            alignSet_ = true;
        }
        Surface().TextOut(x, y, text);
    }

    void FullHumps() override {
        Humps(0, kBeamFigureLength / kBeamFigureFullHumps, kBeamFigureFullHumps);
    }
    void PartialHumps(float offset, float length, int16_t n) override {
        Humps(offset * kBeamFigureLength, length * kBeamFigureLength / n, n);
    }

    std::string PieceText(float c) const override {
        return c >= 10 ? core::FormatFixedDecimals(c, 0) : std::string();
    }

  private:
    void Humps(float x0, float d, int16_t n) {
        const float top = BeamFigureNearest(-d / 2);
        const float bottom = BeamFigureNearest(d / 2);
        for (int16_t k = 0; k < n; ++k) {
            const float left = BeamFigureNearest(static_cast<float>(k) * d + x0);
            const float right = BeamFigureNearest(left + d);
            Surface().Arc(left, top, right, bottom, right, 0, left, 0);
        }
    }

    bool alignSet_ = false;
};

// The printed figure: 24 report columns by 8 report lines beside the beam's text.
class BeamFigurePrintCanvas : public BeamFigureCanvas {
  public:
    explicit BeamFigurePrintCanvas(SideFigureArea& area)
        : BeamFigureCanvas(area.Printer()), area_(area) {}

    float X(float x) const override { return area_.X0() + x * area_.W() / kBeamFigureLength; }
    float Y(float y) const override { return area_.Y0() + y * area_.H() / kBeamFigureLength; }
    float LengthX(float dx) const override { return dx * area_.W() / kBeamFigureLength; }
    float GridX(float x) const override { return BeamFigureNearest(X(x)); }
    void CheckAbort() override { core::YieldAndCheckAbort(); }

    void Text(float x, float y, const std::string& text) override {
        platform::PrinterSurface& p = Surface();
        area_.Text(x - p.TextWidth(text) / 2, y - p.TextHeight(text), text);
    }

    void FullHumps() override {
        const float w = BeamFigureNearest(area_.W() / kBeamFigureFullHumps);
        for (int16_t k = 0; k < kBeamFigureFullHumps; ++k) {
            CheckAbort();
            const float left = BeamFigureNearest(static_cast<float>(k) * w + area_.X0());
            Hump(left + w / 2, w);
        }
    }
    void PartialHumps(float offset, float length, int16_t n) override {
        const float w = BeamFigureNearest(length * area_.W() / n);
        const float x0 = BeamFigureNearest(offset * area_.W());
        for (int16_t k = 0; k < n; ++k)
            Hump(area_.X0() + static_cast<float>(k) * w + x0 + w / 2, w);
    }

    std::string PieceText(float c) const override {
        const float whole = BeamFigureNearest(c);
        return whole >= 10 ? core::FormatInteger(core::ToShort(whole)) : std::string();
    }

  private:
    void Hump(float centre, float w) {
        area_.Arc(centre, area_.Y0(), w / 2, w / 2, 0, std::numbers::pi);
    }

    SideFigureArea& area_;
};

void DrawBeamFigureOn(BeamFigureCanvas& c, const BeamFigurePlan& plan, int16_t kind,
                      int16_t direction, int16_t start, int16_t end, float span, bool outline) {
    const bool alongGrid = direction == 0 || direction == 1;
    c.Line(0, 0, kBeamFigureLength, 0);

    // Supports.
    if ((kind & kBeamCantileverBit) == 0) {
        c.Path({{0, 0}, {-8, 20}, {8, 20}, {0, 0}});
        c.Path({{200, 0}, {192, 20}, {208, 20}, {200, 0}});
    } else if (kind == kBeamFixedAtStart) {
        c.Line(0, -20, 0, 20);
        c.Line(0, 0, -10, 10);
        c.Line(0, -10, -10, 0);
        c.Line(0, 10, -10, 20);
    } else {
        c.Line(200, -20, 200, 20);
        c.Line(200, 0, 210, -10);
        c.Line(200, -10, 210, -20);
        c.Line(200, 10, 210, 0);
    }

    // Extension and dimension lines with the span.
    c.CheckAbort();
    c.Line(0, 30, 0, 100);
    c.Line(200, 30, 200, 100);
    if (!outline) c.Line(0, 50, 200, 50);
    c.Line(0, 90, 200, 90);
    c.CheckAbort();
    c.Text(c.X(100), c.Y(90), core::FormatFixedDecimals(span, 0));

    if (outline) return;

    // Distributed loads: a full-length load hides the partial ones.
    if (plan.HasFull()) {
        c.FullHumps();
    } else if (plan.HasPartial() && alongGrid) {
        for (int v = start; v <= end - 1; ++v) {
            if (!plan.Covered(v)) continue;
            int j = v + 1;
            while (j < end && plan.Covered(j)) ++j;
            const float humps = BeamFigureNearest(
                core::SafeDivide(plan.Distance(v, j) * kBeamFigureFullHumps * 100, span));
            const auto n = static_cast<int16_t>(std::max(humps, 1.0f));
            c.PartialHumps(plan.Share(start, v), plan.Share(v, j), n);
            v = j;
        }
    }
    if (!alongGrid) return;

    // Point loads.
    for (int v = 1; v <= end; ++v) {
        if (plan.PointLoadFlag(v) != -1) continue;
        c.CheckAbort();
        const float x = c.GridX(plan.X(v));
        platform::PrinterSurface& s = c.Surface();
        s.Line(x, c.Y(0), x, c.Y(-40));
        s.Polyline({{x - c.LengthX(4), c.Y(-20)}, {x, c.Y(0)}, {x + c.LengthX(4), c.Y(-20)}});
        c.Text(x, c.Y(-40), "P" + core::FormatInteger(static_cast<int16_t>(v - start)));
    }

    // Ticks on the upper dimension line and the lengths of the pieces between them.
    int prev = start;
    for (int j = 1; j <= end; ++j) {
        if (!plan.Break(j) && j != end) continue;
        c.CheckAbort();
        const float x = c.GridX(plan.X(j));
        c.Surface().Line(x, c.Y(30), x, c.Y(60));
        const float piece = plan.Distance(prev, j) * 100;
        const std::string text = c.PieceText(piece);
        if (!text.empty())
            c.Text(c.X(plan.X(j) - core::SafeDivide(piece / 2, span) * kBeamFigureLength), c.Y(50),
                   text);
        prev = j;
    }
}

}  // namespace

BeamFigureTable& beamFigureTable() {
    static BeamFigureTable table;
    return table;
}

void WriteBeamFigure(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                     int16_t start, int16_t end, float span, const std::vector<int16_t>& pointLoads,
                     int32_t reportLine, int16_t outline) {
    BeamFigureTable& table = beamFigureTable();
    const int16_t n = std::max<int16_t>(table.BeamFigureCount, 0);
    if (static_cast<size_t>(n) >= table.BeamFigureLines.size())
        table.BeamFigureLines.resize(static_cast<size_t>(n) + 1, 0);
    table.BeamFigureLines[static_cast<size_t>(n)] = reportLine;
    table.BeamFigureCount = core::ToShort(static_cast<double>(n) + 1);

    const std::string folder = core::WorkFilesFolder();
    const std::string name = "hr" + core::FormatInteger(n) + ".WMF";
    const std::string recording = folder + "$" + name;
    const std::string placeable = folder + name;
    try {
        WmfWriter writer;
        writer.SetScale(-20, -120, 220, 120);
        BeamFigureFileCanvas canvas(writer);
        const BeamFigurePlan plan(loadCount, direction, line, start, end, span, pointLoads);
        DrawBeamFigureOn(canvas, plan, kind, direction, start, end, span, outline != 0);
        writer.Save(recording);
        core::MakePlaceableMetafile(recording, placeable);
    } catch (const std::exception& e) {
        // The report goes on without the figure; no half-written file stays behind, and no
        // figure of an earlier run stands in for this one.
        std::error_code ignored;
        std::filesystem::remove(recording, ignored);
        std::filesystem::remove(placeable, ignored);
        core::AddMessageLine("    Warning!  梁の図のファイル " + name + " を作成できません。" +
                             e.what());
    }
}

void DrawBeamFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                    int16_t loadCount, int16_t kind, int16_t direction, int16_t line, int16_t start,
                    int16_t end, float span, const std::vector<int16_t>& pointLoads,
                    int16_t linesUp, int16_t outline) {
    // The area keeps the print position and sets the line width of 1/300 inch.
    SideFigureArea area(printer, measures, linesUp, 8);
    core::YieldAndCheckAbort();
    BeamFigurePrintCanvas canvas(area);
    const BeamFigurePlan plan(loadCount, direction, line, start, end, span, pointLoads);
    DrawBeamFigureOn(canvas, plan, kind, direction, start, end, span, outline != 0);
    area.Restore();
}

void PrintBeamFigure(int16_t loadCount, int16_t kind, int16_t direction, int16_t line,
                     int16_t start, int16_t end, float span, const std::vector<int16_t>& pointLoads,
                     int16_t linesUp, int16_t outline) {
    DrawBesideReportText([&](platform::PrinterSurface& p, const ReportMeasures& m) {
        DrawBeamFigure(p, m, loadCount, kind, direction, line, start, end, span, pointLoads,
                       linesUp, outline);
    });
}

}  // namespace print
