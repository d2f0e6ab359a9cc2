// Joist-panel cells, polygon floor panels and line loads on the framing plan.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "geometry/constructions.h"
#include "plan_geometry/plan_polygons.h"
#include "geometry/region.h"
#include "ui/planview/member_drawing.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_texts.h"
#include "ui/planview/plan_window.h"

namespace ui {

namespace {

using FloorPoint = std::array<int32_t, 2>;

struct CellStrokes {
    // End points in pixels, the horizontal stroke from left to right and the vertical one from its
    // lower end up.
    FloorPoint h0, h1, v0, v1;  // horizontal and vertical stroke
};

// Pixel y falls as the line number rises, so line y + 1 is the cell's upper edge. Lines x + 1 and
// y + 1 are read too and must exist in the pixel tables. With side edges at 100 and 160 and m = 5,
// the horizontal stroke runs from 105 to 155 and the vertical one stands at 130.
CellStrokes StrokesOfCell(int16_t x, int16_t y) {
    const auto& w = planWindow();
    const int32_t m = Nearest(plan_const::kJoistPanelMarkSize / ScreenTwipsPerPixelX());
    const int32_t xL = w.GridPixelX[static_cast<size_t>(x)],
                  xR = w.GridPixelX[static_cast<size_t>(x + 1)];
    const int32_t yB = w.GridPixelY[static_cast<size_t>(y)],
                  yT = w.GridPixelY[static_cast<size_t>(y + 1)];
    const int32_t xm = Nearest((xL + xR) / 2.0), ym = Nearest((yB + yT) / 2.0);
    return {{xL + m, ym}, {xR - m, ym}, {xm, yB - m}, {xm, yT + m}};
}

void DrawStroke(platform::PrinterSurface& s, const FloorPoint& a, const FloorPoint& b,
                uint32_t colour) {
    PointBatch stroke;
    stroke.Add({a, b});
    SetForeColour(s, colour, 1);
    DrawBatch(s, stroke);
}

}  // namespace

// Repaints one cell over what the plan already shows: flag 1 handles the strokes, flag 2 the text.
// Mode 1 draws and any other mode wipes the strokes, but the text is wiped in mode 2 alone and
// written in white otherwise.
void DrawJoistPanelCell(int16_t mode, int16_t x, int16_t y, int16_t flags) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    const core::JoistPanelCell& cell = plan.JoistPanelGrid(level, x, y);
    const uint32_t background = plan_const::kPlanBackground;
    s.SetDrawMode(platform::kDrawCopy);
    if ((flags & 1) != 0) {
        const uint32_t colour = mode != 1               ? background
                                : w.PointSelected(x, y) ? plan_const::kWhite
                                                        : plan_const::kJoistPanelColour;
        const CellStrokes k = StrokesOfCell(x, y);
        if (cell.FloorCode != 0) {
            const int16_t d = core::JoistDirectionOf(cell.FloorCode);
            // The unwanted stroke is wiped first, so a cell turned from direction 0 to 1 loses its
            // old horizontal stroke. The wipes must precede the draws because the strokes cross in
            // the middle: a later wipe would cut a gap into the new stroke.
            if (d == 0 || d == 2) DrawStroke(s, k.v0, k.v1, background);
            if (d == 1 || d == 2) DrawStroke(s, k.h0, k.h1, background);
            if (d == 0 || d == 2) DrawStroke(s, k.h0, k.h1, colour);
            if (d == 1 || d == 2) DrawStroke(s, k.v0, k.v1, colour);
        } else {
            // Without a floor code there is no direction to go by, so both strokes are wiped
            // whatever the mode.
            PointBatch both;
            both.Add({k.h0, k.h1});
            both.Add({k.v0, k.v1});
            SetForeColour(s, background, 1);
            DrawBatch(s, both);
        }
    }
    if ((flags & 2) != 0 && (w.NetaDirDrawCheck[0].Value || w.NetaDirDrawCheck[1].Value)) {
        const double M = plan_const::kJoistPanelMarkSize;
        const double xs = w.GridScreenX[static_cast<size_t>(x)] + M;
        const double xe = w.GridScreenX[static_cast<size_t>(x + 1)] - M;
        const double ys = w.GridScreenY[static_cast<size_t>(y)] - M;
        const double ye = w.GridScreenY[static_cast<size_t>(y + 1)] + M;
        const double cx = Nearest((xs + xe) / 2), cy = Nearest((ys + ye) / 2);
        UseTwips(s);
        SetForeColour(s, mode == 2 ? background : plan_const::kWhite, 2);
        std::string label;
        double left;
        if (w.NetaDirDrawCheck[0].Value) {
            label = FloorKindLabel(core::FloorKindOf(cell.FloorCode));
            if (label.empty()) core::ShowFatalError(1255);
            // The label ends half a dot's width left of the middle, which keeps it off a vertical
            // stroke.
            left = cx - s.TextWidth(label) - s.TextWidth(".") / 2;
        } else {
            // A cell without floor gets no value when drawn, but the other modes still build the
            // text so that it can be wiped. A negative strength shows as A.
            if (!IsStrutLevel(level) && !(cell.FloorCode == 0 && mode == 1))
                label = cell.ShearStrength < 0
                            ? "A"
                            : core::FormatUpToDecimals(cell.ShearStrength / 1000, 3);
            // Directions other than 0 can have a vertical stroke in the middle, so the value goes
            // left of it; with direction 0 the room above the horizontal stroke is free and the
            // value starts at that stroke's left end.
            left = core::JoistDirectionOf(cell.FloorCode) != 0
                       ? cx - s.TextWidth(label) - s.TextWidth(".") / 2
                       : xs;
        }
        if (!label.empty()) PrintAt(s, left, cy - s.TextHeight(label), label);
        SetForeColour(s, plan_const::kWhite, 1);
    }
}

// With flags exactly 1 the strokes of the whole level are gathered and sent in two batches; any
// other value goes cell by cell through DrawJoistPanelCell. The batched way wipes nothing, so
// strokes of an earlier direction must already be gone from the plan.
void DrawJoistPanelsAll(int16_t flags) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr || w.CurrentLevel < 0) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    if (flags == 1) {
        // The batches belong to the window and other layers fill them too, so leftovers must go
        // before a stroke is added.
        w.PolyPoints.Clear();
        w.PolyPoints2.Clear();
        for (int16_t x = 1; x <= plan.GridCount[0]; ++x)
            for (int16_t y = 1; y <= plan.GridCount[1]; ++y) {
                const int16_t code = plan.JoistPanelGrid(level, x, y).FloorCode;
                if (code == 0) continue;
                const int16_t d = core::JoistDirectionOf(code);
                const CellStrokes k = StrokesOfCell(x, y);
                PointBatch& batch = w.PointSelected(x, y) ? w.PolyPoints2 : w.PolyPoints;
                if (d == 0 || d == 2) batch.Add({k.h0, k.h1});
                if (d == 1 || d == 2) batch.Add({k.v0, k.v1});
            }
        s.SetDrawMode(platform::kDrawCopy);
        DrawBatches(s, plan_const::kJoistPanelColour, plan_const::kWhite);
    } else {
        for (int16_t x = 1; x <= plan.GridCount[0]; ++x)
            for (int16_t y = 1; y <= plan.GridCount[1]; ++y)
                if (plan.JoistPanelGrid(level, x, y).FloorCode != 0)
                    DrawJoistPanelCell(1, x, y, flags);
    }
    if (w.RefreshPicture) w.RefreshPicture();
}

// Builds the panel's polygon in twips from the grid lines its vertices name. The count is capped
// at the size of the vertex array, so a larger stored count cannot read past it. A count below one
// gives an empty ring, which the caller has to test for.
geometry::Ring FloorPanelOutline(int16_t panel, bool simplify) {
    const auto& w = planWindow();
    const core::FloorPanelRecord& p = core::plan().FloorPanelTable[panel];
    const int n = std::min<int>(p.VertexCount, static_cast<int>(p.VertexX.size()));
    if (n < 1) return {};
    std::vector<geometry::Point> points;
    for (int k = 0; k < n; ++k)
        points.push_back({w.GridScreenX[static_cast<size_t>(p.VertexX[static_cast<size_t>(k)])],
                          w.GridScreenY[static_cast<size_t>(p.VertexY[static_cast<size_t>(k)])]});
    geometry::Ring polygon = geometry::MakeRing(std::move(points));
    return simplify ? geometry::WithoutCollinearVertices(polygon) : polygon;
}

// Moves each edge by distance to its left, seen with y up, and puts the corners where neighbouring
// moved edges meet; a counter-clockwise outline shrinks, a clockwise one grows. For the square
// (0,0), (100,0), (100,100), (0,100) with y up and distance 4, the bottom edge rises to y = 4, the
// right edge moves to x = 96, and they meet at (96,4).
void OffsetPolygon(std::vector<int32_t>& xs, std::vector<int32_t>& ys, double distance) {
    const size_t n = std::min(xs.size(), ys.size());
    if (n < 2) return;
    struct Edge {
        double x1, y1, x2, y2;
    };
    // The moved edges are all computed before a corner is written back, since xs and ys are
    // overwritten in place and each edge needs its original ends.
    std::vector<Edge> moved(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // y up: the pixel y negated.
        const double x1 = xs[i], y1 = -static_cast<double>(ys[i]);
        const double x2 = xs[j], y2 = -static_cast<double>(ys[j]);
        const double dx = x2 - x1, dy = y2 - y1;
        double mx = 0, my = 0;
        // (-dy, dx) points to the left of the edge. With dx = 30, dy = 40 and distance 5, u is 0.1
        // and the edge moves by (-4, 3).
        if (dx != 0 && dy != 0) {
            const double u = distance / std::sqrt(dx * dx + dy * dy);
            mx = Nearest(-dy * u);
            my = Nearest(dx * u);
        } else if (dy == 0) {
            // An edge along an axis shifts by the whole distance: running right it moves up,
            // running left it moves down.
            my = x2 >= x1 ? distance : -distance;
        } else {
            mx = y2 >= y1 ? -distance : distance;
        }
        moved[i] = {x1 + mx, y1 + my, x2 + mx, y2 + my};
    }
    for (size_t i = 0; i < n; ++i) {
        const Edge& a = moved[i];
        const Edge& b = moved[(i + 1) % n];
        const double ax = a.x2 - a.x1, ay = a.y2 - a.y1, bx = b.x2 - b.x1, by = b.y2 - b.y1;
        int32_t x, y;
        if (ax * by - ay * bx == 0) {
            // Parallel neighbours (three collinear corners): the shared corner moves along
            // their common normal, which is where moved edge i ends.
            x = Nearest(a.x2);
            y = Nearest(a.y2);
        } else {
            const auto p = [](double v) { return static_cast<int32_t>(std::lround(v)); };
            const geometry::Point q = geometry::SegmentIntersectionPoint(
                {{p(a.x1), p(a.y1)}, {p(a.x2), p(a.y2)}}, {{p(b.x1), p(b.y1)}, {p(b.x2), p(b.y2)}});
            x = q.x;
            y = q.y;
        }
        // Edges i and i + 1 share the old corner i + 1, so the outline comes back with its start
        // shifted by one place. Callers must not match old and new corners by index.
        xs[i] = x;
        ys[i] = -y;
    }
}

// Handles entries startP..endP that lie on the current level; bit 1 of Dmode paints the hatched
// outlines, bit 2 the labels. The figures are painted in black unless Ad is 1, while the labels
// are wiped for Ad 2 alone.
void DrawPnetaAll(int16_t Dmode, int startP, int endP, int16_t Ad) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    if ((Dmode & 1) != 0) {
        const uint32_t pen = Ad == 1 ? plan_const::kWhite : plan_const::kBlack;
        const uint32_t fill = Ad == 1 ? 0x00FF00 : plan_const::kBlack;
        s.SetDrawMode(platform::kDrawCopy);
        SetForeColour(s, pen, 1);
        for (int i = startP; i <= endP; ++i) {
            const core::FloorPanelRecord& p = plan.FloorPanelTable[i];
            if (p.Level != level) continue;
            std::vector<int32_t> xs, ys;
            // Grid mode 3 takes the outline from the geometry module in micro units and converts
            // it through model coordinates to pixels; the other modes look the vertices up as grid
            // line numbers.
            if (plan.GridMode == 3) {
                const geometry::Ring polygon =
                    geometry::PolygonJoistPolygon(static_cast<int16_t>(i), 0);
                for (const geometry::Point& v : geometry::VerticesFromLast(polygon)) {
                    xs.push_back(ModelXToPixel(geometry::FromMicroUnits(v.x)));
                    ys.push_back(ModelYToPixel(geometry::FromMicroUnits(v.y)));
                }
                if (xs.empty()) continue;
            } else {
                const int n = std::min<int>(p.VertexCount, static_cast<int>(p.VertexX.size()));
                for (int k = 0; k < n; ++k) {
                    xs.push_back(
                        w.GridPixelX[static_cast<size_t>(p.VertexX[static_cast<size_t>(k)])]);
                    ys.push_back(
                        w.GridPixelY[static_cast<size_t>(p.VertexY[static_cast<size_t>(k)])]);
                }
                if (xs.empty()) continue;
            }
            // The shift of four pixels takes the outline off the grid lines on which the panel's
            // corners stand.
            OffsetPolygon(xs, ys, 4.0);
            PointBatch outline;
            std::vector<FloorPoint> points;
            for (size_t k = 0; k < xs.size(); ++k) points.push_back({xs[k], ys[k]});
            outline.Add(points);
            int16_t style = 0;
            switch (p.JoistDirection) {
                case 0:
                    style = 2;
                    break;  // horizontal hatch
                case 1:
                    style = 3;
                    break;  // vertical hatch
                case 2:
                    style = 6;
                    break;  // both: crossed
                default:
                    break;  // no mark
            }
            // One call paints both hatch and outline, so a panel without a direction mark gets
            // neither.
            if (style == 0) continue;
            UsePixels(s);
            s.SetFill(fill, style);
            s.PolyPolygon(outline.Points, outline.Counts);
            // Style 1 is hollow; if the hatch stayed in force, closed figures drawn later would be
            // filled with it.
            s.SetFill(fill, 1);
        }
    }
    if ((Dmode & 2) != 0 && (w.NetaDirDrawCheck[0].Value || w.NetaDirDrawCheck[1].Value)) {
        UseTwips(s);
        SetForeColour(s, Ad == 2 ? plan_const::kPlanBackground : plan_const::kWhite, 1);
        // The labels sit in the middle of the hatch, so they are written on a filled background to
        // stay readable. It is switched off after the loop for the texts of other layers.
        s.SetTextBackground(true, plan_const::kPlanBackground);
        for (int i = startP; i <= endP; ++i) {
            const core::FloorPanelRecord& p = plan.FloorPanelTable[i];
            if (p.Level != level) continue;
            const geometry::Ring polygon = FloorPanelOutline(static_cast<int16_t>(i), false);
            if (polygon.empty()) continue;
            const geometry::Point centre = geometry::Centroid(polygon);
            std::string label = "x";
            if (w.NetaDirDrawCheck[0].Value) {
                label = FloorKindLabel(p.FloorKind);
                if (label.empty()) core::ShowFatalError(9999);
            }
            if (!label.empty())
                PrintAt(s, centre.x - s.TextWidth(label) / 2, centre.y - s.TextHeight(label) / 2,
                        label);
        }
        s.SetTextBackground(false, plan_const::kPlanBackground);
        SetForeColour(s, plan_const::kWhite, 1);
    }
}

// Runs two passes, loads with equal X first and the rest second, because vertical texts have to
// lie between BeginVerticalText and EndVerticalText. Flag 1 draws the lines, flag 2 the texts. A
// colour mode other than 1 wipes the lines, but only mode 2 wipes the texts.
void DrawLineLoads(int16_t flags, int first, int last, int16_t colourMode) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr || last < first) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    const uint32_t colour =
        colourMode == 1 ? plan_const::kLineLoadColour : plan_const::kPlanBackground;
    const uint32_t textColour = colourMode == 2 ? plan_const::kPlanBackground : plan_const::kWhite;
    const double h = plan_const::kMemberHalfWidth;
    const bool texts = (flags & 2) != 0 && plan.GridMode < 3 && w.skhDrawCheck.Value;
    s.SetDrawMode(platform::kDrawCopy);
    for (int pass = 0; pass < 2; ++pass) {
        const bool vertical = pass == 0;
        if (vertical) BeginVerticalText(s);
        for (int i = first; i <= last; ++i) {
            const core::LineLoadRecord& l = plan.LineLoadTable[i];
            if (l.Level != level || (l.X1 == l.X2) != vertical) continue;
            const uint32_t c =
                colourMode == 1 && w.InputMode == input_mode::kLineLoads && w.Selected(i)
                    ? plan_const::kWhite
                    : colour;
            PlanPoint a, b;
            if (plan.GridMode == 3) {
                a = GridPointToScreen(l.X1, l.Y1);
                b = GridPointToScreen(l.X2, l.Y2);
            } else {
                a = {w.GridScreenX[static_cast<size_t>(l.X1)],
                     w.GridScreenY[static_cast<size_t>(l.Y1)]};
                b = {w.GridScreenX[static_cast<size_t>(l.X2)],
                     w.GridScreenY[static_cast<size_t>(l.Y2)]};
            }
            if ((flags & 1) != 0) {
                UseTwips(s);
                SetForeColour(s, c, 2);
                // The line runs 90 twips left of or below its grid line and stops a member half
                // width short of both nodes. The signs take end 1 as the lower or the left one.
                if (vertical)
                    s.Line(static_cast<float>(a.x - 90), static_cast<float>(a.y - h),
                           static_cast<float>(b.x - 90), static_cast<float>(b.y + h));
                else
                    s.Line(static_cast<float>(a.x + h), static_cast<float>(a.y + 90),
                           static_cast<float>(b.x - h), static_cast<float>(b.y + 90));
            }
            if (!texts) continue;
            const std::string load = core::FormatFixedDecimals(l.Load, 0);
            SetForeColour(s, textColour, 2);
            if (vertical) {
                const int32_t ch = w.CharHeightPixels, cw = w.CharWidthPixels;
                const int32_t px = w.GridPixelX[static_cast<size_t>(l.X1)];
                const int32_t y1 = w.GridPixelY[static_cast<size_t>(l.Y1)];
                const int32_t y2 = w.GridPixelY[static_cast<size_t>(l.Y2)];
                // The start point is the lower end of the text: with ends at 400 and 200, five
                // bytes and a character width of 8 it is (200 + 400 + 40) / 2 = 320, and the text
                // reaches up to 280, centred on 300.
                VerticalTextOut(s, px - 2 * ch, Nearest((y2 + y1 + TextBytes(load) * cw) / 2.0),
                                load);
                VerticalTextOut(s, px, Nearest((y2 + y1 + TextBytes(l.Name) * cw) / 2.0), l.Name);
            } else {
                UseTwips(s);
                const double xm = a.x + (b.x - a.x) / 2.0;
                PrintAt(s, xm - s.TextWidth(load + ".") / 2, a.y - s.TextHeight(load), load);
                if (!l.Name.empty())
                    PrintAt(s, xm - s.TextWidth(l.Name + ".") / 2, a.y + s.TextHeight(l.Name),
                            l.Name);
            }
        }
        if (vertical) EndVerticalText(s);
    }
    // Keeps the last colour and brings just the pen width back to 1.
    SetForeColour(s, s.CurrentPen().color, 1);
}

}  // namespace ui
