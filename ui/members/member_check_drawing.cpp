// The member-check drawing: the plan of the shown level (grid nodes, roof markers, the floor
// division, columns, sills and design beams in the colours of their registration and
// selection, the columns of the level above), the force values at the columns and sills, the
// band selection's frame and the rulers' grid names.
#include "ui/members/member_check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calc/beams/design_records.h"
#include "calc/beams/load_paths.h"
#include "calc/driver/wall_force_tracing.h"
#include "calc/loads/floor_division.h"
#include "calc/loads/load_takedown.h"
#include "calc/polyloads/polygon_loads.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/member_kinds.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "edit/occupancy.h"
#include "geometry/polygon.h"

namespace ui::members {

namespace {

// Beam kinds of the design records.
constexpr int16_t kKindGeneral = core::beam_kind::kGeneral;
constexpr int16_t kKindSecondary = core::beam_kind::kSecondary;
constexpr int16_t kKindLog = core::beam_kind::kLog;
constexpr int16_t kKindDummyRoof = core::beam_kind::kDummyRoof;
constexpr int16_t kKindSill = core::beam_kind::kSill;
constexpr int16_t kKindCantileverFreeEnd = core::beam_kind::kCantileverFreeEnd;
constexpr int16_t kKindCantileverFreeStart = core::beam_kind::kCantileverFreeStart;
// Occupancy question: a column whose outline the diagram draws in the special colour.
constexpr int32_t kSpecialColumnQuestion = core::occ_question::kSillEnd;

// Every index within the table's extents (a run that stopped early leaves tables undimensioned).
template <class Table, class... Index>
bool McWithin(const Table& t, Index... index) {
    // An undimensioned table is turned away before its extents are asked for.
    if (t.Empty()) return false;
    // The indices are widened to a signed type, so a negative one is still negative when tested
    // and is rejected before the cast to an unsigned size.
    const long idx[] = {static_cast<long>(index)...};
    for (std::size_t d = 0; d < sizeof...(Index); ++d)
        if (idx[d] < 0 || static_cast<std::size_t>(idx[d]) >= t.Extent(d)) return false;
    return true;
}

}  // namespace

// Paints in layers with the copy mode, later ones covering earlier ones: grid dots, roof markers,
// floor division, columns, beams, values, selection frame. Changing the order changes what stays
// visible where they overlap. A canvas without size is left alone.
void MemberCheckView::Redraw() {
    if (width_ <= 0 || height_ <= 0) return;
    const auto& plan = core::plan();
    // The drawing below takes grid positions from the tables filled here. GridScreenX and
    // GridScreenY use at(), which throws for an index the tables do not hold.
    ComputeGridScreen();
    canvas_.NewPage();
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, kNodeColour, platform::PenStyle::Solid});
    // The used extent is capped at MaxGrid, the last grid line that has a screen position.
    const int16_t ux = std::min(plan.UsedGridExtent[0], plan.MaxGrid);
    const int16_t uy = std::min(plan.UsedGridExtent[1], plan.MaxGrid);
    for (int16_t i = 1; i <= ux; ++i)
        for (int16_t j = 1; j <= uy; ++j) canvas_.Dot(GridScreenX(i), GridScreenY(j));
    // Levels above 4 are paired with the level four below: level 6 is compared with level 2. A
    // marker needs a dummy column in the upper map and a member of the tested class in the lower
    // one.
    if (shownLevel_ > 4) {
        canvas_.SetPen({1, kRoofMarkerColour, platform::PenStyle::Solid});
        canvas_.SetFill(kRoofMarkerColour, 0);
        const int32_t r = kMark / 3;
        for (int16_t i = 1; i <= ux; ++i)
            for (int16_t j = 1; j <= uy; ++j) {
                const int32_t roof = plan.GridCellMap(shownLevel_, 4 * i, 4 * j);
                const int32_t below = plan.GridCellMap(shownLevel_ - 4, 4 * i, 4 * j);
                if (core::MemberKindIs(core::kind_question::kDummyColumn, roof) != 0 &&
                    core::MemberClassIs(0x4000, below) != 0)
                    canvas_.Ellipse(GridScreenX(i) - r, GridScreenY(j) - r, GridScreenX(i) + r,
                                    GridScreenY(j) + r);
            }
        // Style 1 leaves shapes hollow; without this, the fill of the markers would carry over to
        // later shapes.
        canvas_.SetFill(0, 1);
    }
    DrawFloorDivision();
    DrawColumns();
    if (mode_ == CheckMode::kColumns) {
        // In column mode sills appear on one level, the one just below the lowest storey: level 0
        // when the lowest storey is 1.
        if (shownLevel_ == plan.LowestStorey - 1) DrawBeamLayer(true);
    } else {
        DrawBeamLayer(false);
        // Marks columns of the next level up that have no column directly beneath them, with a
        // cross in the upper-column colour. The bound of 8 limits which level is looked up in the
        // tables.
        if (shownLevel_ < plan.TopStorey && shownLevel_ + 1 <= 8) {
            canvas_.SetPen({1, kUpperColumnColour, platform::PenStyle::Solid});
            const int16_t up = static_cast<int16_t>(shownLevel_ + 1);
            for (int i = 0; i < plan.ColumnCount[up]; ++i) {
                const core::ColumnRecord& c = plan.ColumnTable[up][i];
                // Values from 0 up to kBeamReceiverBase name a column at this node. A negative
                // value, or one from the base upward, lets the cross be drawn.
                const int16_t under = plan.ColumnNodeMap(shownLevel_, 4 * c.X, 4 * c.Y);
                if (under >= 0 && under < calc::kBeamReceiverBase) continue;  // a column below
                const int32_t x = GridScreenX(c.X), y = GridScreenY(c.Y);
                canvas_.Line(x - kMark, y - kMark, x + kMark, y + kMark);
                canvas_.Line(x + kMark, y - kMark, x - kMark, y + kMark);
            }
        }
    }
    DrawForceTexts();
    DrawSelectionFrame();
    DrawRulers();
    // The window is told last, when the canvas and both rulers are complete.
    Notify();
}

// Uses the grid positions of the last ComputeGridScreen, so names and grid nodes line up only when
// that has run for the current scroll and pitch.
void MemberCheckView::DrawRulers() {
    const auto& plan = core::plan();
    if (xRuler_ != nullptr) {
        platform::PrinterSurface& r = *xRuler_;
        r.NewPage();
        r.SetTextColor(kNodeColour);
        for (int16_t i = 1; i <= std::min(plan.UsedGridExtent[0], plan.MaxGrid); ++i) {
            const std::string& name = plan.GridLabels(0, i);
            // Centres the name on its grid line: a name 240 wide at position 3000 starts at 2880.
            r.TextOut(static_cast<float>(std::nearbyint(GridScreenX(i) - r.TextWidth(name) / 2)),
                      r.PageHeightTwips() - 60 - r.TextHeight(name), name);
        }
    }
    if (yRuler_ != nullptr) {
        platform::PrinterSurface& r = *yRuler_;
        r.NewPage();
        r.SetTextColor(kNodeColour);
        for (int16_t j = 1; j <= std::min(plan.UsedGridExtent[1], plan.MaxGrid); ++j) {
            const std::string& name = plan.GridLabels(1, j);
            r.TextOut(60,
                      static_cast<float>(std::nearbyint(GridScreenY(j) - r.TextHeight(name) / 2)),
                      name);
        }
    }
}

void MemberCheckView::DrawForceTexts() {
    if (forceBox_ < 0) return;
    const auto& plan = core::plan();
    const auto& tk = calc::takedown();
    const auto& t = calc::traceTables();
    const int16_t level = shownLevel_;
    canvas_.SetTextColor(kUpperColumnColour);
    // Divides by 1000 and prints one decimal, so 12340 reads 12.3. The text is centred on the node
    // and clears the column mark by kMark: 200 high above a node at y 1000, its top is at 734.
    auto put = [&](float v, int32_t xc, int32_t yc, bool above) {
        const std::string text = core::FormatFixedDecimals(core::DivideBy1000(v), 1);
        const float w = canvas_.TextWidth(text), h = canvas_.TextHeight(text);
        canvas_.TextOut(xc - w / 2, above ? yc - h - kMark : static_cast<float>(yc + kMark), text);
    };
    auto node = [&](int c, int16_t x, int16_t y) {
        // A node outside the table counts as 0, so a calculation that stopped early still gives a
        // drawable plan.
        return McWithin(tk.NodeLoadTable, c, level, x, y) ? tk.NodeLoadTable(c, level, x, y) : 0.0f;
    };
    // the larger sense of the wall force at the node along the line, 0 when none
    auto wall = [&](int k, int dir, int16_t line, int16_t pos) {
        // Starting from 0 means that negative forces, and positions outside the table, also come
        // out as 0.
        float m = 0;
        for (int s = 0; s <= 1; ++s)
            if (McWithin(t.NodeWallForces, k, dir, line, level, pos, s))
                m = std::max(m, t.NodeWallForces(k, dir, line, level, pos, s));
        return m;
    };
    for (int i = 0; i < plan.ColumnCount[level]; ++i) {
        const core::ColumnRecord& c = plan.ColumnTable[level][i];
        const int32_t xc = GridScreenX(c.X), yc = GridScreenY(c.Y);
        // Boxes 0 to 5 are the first index of the node load table, and their values are printed
        // even when they are 0.
        if (forceBox_ <= 5) {
            put(node(forceBox_, c.X, c.Y), xc, yc, true);
            continue;
        }
        // Boxes 6 to 9 need wall forces and print nothing above the top storey, unlike the node
        // loads before them.
        if (level > plan.TopStorey) continue;
        if (forceBox_ <= 8) {
            // Boxes 6, 7 and 8 become wall force cases 0, 1 and 2.
            const int k = forceBox_ - 6;
            // For direction 1 the line is the column's Y grid line and the position its X; for
            // direction 0 they swap. The first value goes above the column and the second below,
            // so the two do not overlap.
            const float a = wall(k, 1, c.Y, c.X), b = wall(k, 0, c.X, c.Y);
            if (a > 0.0001f) put(a, xc, yc, true);
            if (b > 0.0001f) put(b, xc, yc, false);
        } else {
            // Box 9 adds the node load of box 1 to the largest wall force of cases 0 and 1 in both
            // directions: 8000 with a node load of 15000 prints 23.0.
            float m = 0;
            for (int k = 0; k <= 1; ++k)
                m = std::max({m, wall(k, 1, c.Y, c.X), wall(k, 0, c.X, c.Y)});
            put(m + node(1, c.X, c.Y), xc, yc, true);
        }
    }
}

void MemberCheckView::DrawFloorDivision() {
    const int16_t level = shownLevel_;
    canvas_.SetDrawMode(platform::kDrawCopy);
    // The division comes from one of two sources. The polygon route keeps its corners in micro
    // units, which are turned back into plan coordinates before the canvas mapping; the other
    // route stores plan coordinates directly.
    if (core::general().Routes.PolygonFloorDivision != 0) {
        // the load areas of the polygon division: white dotted edges
        const auto& p = calc::polyLoads();
        canvas_.SetPen({1, kNodeColour, platform::PenStyle::Dot});
        for (int k = 0; k < p.LoadAreaPolygonCount[static_cast<std::size_t>(level)]; ++k) {
            const calc::LoadAreaLine& e = p.LoadAreaPolygons(level, k);
            canvas_.Line(static_cast<float>(CanvasX(geometry::FromMicroUnits(e.X0))),
                         static_cast<float>(CanvasY(geometry::FromMicroUnits(e.Y0))),
                         static_cast<float>(CanvasX(geometry::FromMicroUnits(e.X1))),
                         static_cast<float>(CanvasY(geometry::FromMicroUnits(e.Y1))));
        }
        // Puts the solid pen back so that the dots do not carry over to later lines.
        canvas_.SetPen({1, kNodeColour, platform::PenStyle::Solid});
        return;
    }
    const auto& d = calc::floorDivision();
    canvas_.SetPen({1, kNodeColour, platform::PenStyle::Solid});
    for (int k = 0; k < d.FloorDivisionLineCount[level]; ++k) {
        const calc::FloorDivisionLine& l = d.FloorDivisionLines[level][k];
        canvas_.Line(static_cast<float>(CanvasX(l.X1)), static_cast<float>(CanvasY(l.Y1)),
                     static_cast<float>(CanvasX(l.X2)), static_cast<float>(CanvasY(l.Y2)));
    }
}

void MemberCheckView::DrawColumns() {
    for (int i = 0; i < core::plan().ColumnCount[shownLevel_]; ++i) DrawColumn(i);
}

void MemberCheckView::DrawColumn(int entry) {
    const auto& plan = core::plan();
    const core::ColumnRecord& c = plan.ColumnTable[shownLevel_][entry];
    const bool columns = mode_ == CheckMode::kColumns;
    uint32_t outline = kColumnColour;
    // The selection outranks the special colour. It is looked at in column mode alone, because in
    // beam mode the flags belong to design beams.
    if (columns && reg_.IsSelected(entry)) {
        outline = kSelectionColour;
    } else if (core::MemberKindHas(kSpecialColumnQuestion,
                                   plan.OccupancyMap(shownLevel_, 4 * c.X, 4 * c.Y)) != 0) {
        outline = kSpecialColumnColour;
    }
    // An OutputResult of -1 fills the circle, again in column mode alone; the outline still shows
    // whether the column is selected.
    const bool filled = columns && c.OutputResult == -1;
    const int32_t x = GridScreenX(c.X), y = GridScreenY(c.Y);
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({2, outline, platform::PenStyle::Solid});
    canvas_.SetFill(kSpecialColumnColour, filled ? 0 : 1);
    canvas_.Ellipse(x - kMark, y - kMark, x + kMark, y + kMark);
    // Leaves a hollow fill and a pen of width 1 behind, since the next drawing step may set
    // neither.
    canvas_.SetFill(0, 1);
    canvas_.SetPen({1, outline, platform::PenStyle::Solid});
}

void MemberCheckView::DrawBeamLayer(bool sillsOnly) {
    const auto& plan = core::plan();
    for (int i = 0; i < plan.BeamCount[shownLevel_]; ++i) {
        const int16_t kind = plan.BeamTable[shownLevel_][i].Kind;
        // Sills are drawn on both paths, dummy roof beams just with the full beam layer. These are
        // the two kinds DrawSillBox has a colour for.
        if (kind == kKindSill || (!sillsOnly && kind == kKindDummyRoof)) DrawSillBox(i);
    }
    // Sill loads belong to the level below the lowest storey and exist for force boxes 0 to 5, the
    // same range that DrawForceTexts reads from the node loads.
    if (shownLevel_ == plan.LowestStorey - 1 && forceBox_ >= 0 && forceBox_ <= 5) {
        const auto& tk = calc::takedown();
        canvas_.SetTextColor(kNodeColour);
        for (int k = 0; k < tk.SillLoadCount; ++k) {
            const calc::SillLoadRecord& r = tk.SillLoadList[k];
            // A load record may name no beam or one beyond this level's table; it is skipped
            // before the table is indexed.
            if (r.BeamEntry < 0 || r.BeamEntry >= plan.BeamCount[shownLevel_]) continue;
            const core::BeamRecord& b = plan.BeamTable[shownLevel_][r.BeamEntry];
            const std::string text = core::FormatFixedDecimals(
                core::DivideBy1000(r.Loads[static_cast<std::size_t>(forceBox_)]), 1);
            const float w = canvas_.TextWidth(text), h = canvas_.TextHeight(text);
            // The value is placed at the sill's end node, to its left: below the node for a sill
            // along Y, above it for one along X.
            const float x2 = static_cast<float>(GridScreenX(b.EndX)),
                        y2 = static_cast<float>(GridScreenY(b.EndY));
            // a sill lying neither along X nor along Y has no place for its value
            if (b.StartX == b.EndX)
                canvas_.TextOut(x2 - w - 2 * kMark, y2 + kMark, text);
            else if (b.StartY == b.EndY)
                canvas_.TextOut(x2 - w - kMark, y2 - h - kMark, text);
        }
    }
    if (sillsOnly) return;
    for (int i = 0; i < calc::beamDesign().DesignBeamCount[shownLevel_]; ++i) DrawDesignBeam(i);
}

void MemberCheckView::DrawSillBox(int entry) {
    const core::BeamRecord& b = core::plan().BeamTable[shownLevel_][entry];
    uint32_t colour = 0;
    if (b.Kind == kKindSill)
        colour = kIndoorBeamColour;
    else if (b.Kind == kKindDummyRoof)
        colour = kBeamColour;
    else
        core::ShowFatalError(1360);
    // ShowFatalError handles a kind without a colour; the two kinds passed by DrawBeamLayer do not
    // reach it.
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, colour, platform::PenStyle::Solid});
    const float xs = GridScreenX(b.StartX), ys = GridScreenY(b.StartY);
    const float xe = GridScreenX(b.EndX), ye = GridScreenY(b.EndY);
    const float l = kMark;
    std::vector<platform::PointF> p;
    // Canvas y falls as plan y grows, so the signs shorten the box when the end node has the
    // larger plan coordinate. With start y 3000 and end y 1000 it runs from 2934 to 1066, 66 short
    // of each node. The first corner is repeated to close the outline.
    if (b.StartX == b.EndX) {
        p = {{xs - l, ys - l},
             {xs + l, ys - l},
             {xe + l, ye + l},
             {xe - l, ye + l},
             {xs - l, ys - l}};
    } else if (b.StartY == b.EndY) {
        p = {{xs + l, ys + l},
             {xe - l, ye + l},
             {xe - l, ye - l},
             {xs + l, ys - l},
             {xs + l, ys + l}};
    } else {
        // A beam along neither axis gets no box.
        return;
    }
    canvas_.Polyline(p);
}

void MemberCheckView::DrawDesignBeam(int entry) {
    const auto& plan = core::plan();
    const calc::DesignBeamRecord& b = calc::beamDesign().DesignBeamTable[shownLevel_][entry];
    // The colour is settled in rising priority: the floor side flags, then a registration, then
    // the selection. A registered beam therefore turns white while selected and shows its
    // registration colour again afterwards.
    uint32_t colour = b.FloorSideFlags != 0 ? kIndoorBeamColour : kBeamColour;
    const int record = FirstCheckRecord(shownLevel_, b);
    if (record >= 0)
        colour = plan.CheckBeamList[record].OutputResults != 0 ? kPrintedBeamColour
                                                               : kRegisteredBeamColour;
    // The flags index design beams in beam mode alone; in column mode they would colour unrelated
    // beams.
    if (mode_ == CheckMode::kBeams && reg_.IsSelected(entry)) colour = kSelectionColour;
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, colour, platform::PenStyle::Solid});

    const float x1 = GridScreenX(b.StartX), y1 = GridScreenY(b.StartY);
    const float x2 = GridScreenX(b.EndX), y2 = GridScreenY(b.EndY);
    const float l = kMark, z = 2 * kMark;
    const float s = static_cast<float>(std::nearbyint(1.3 * kMark));      // 86
    const float k = static_cast<float>(std::nearbyint(0.6 * 2 * kMark));  // 79
    const float o = kBandOffset, g = kLogOffset;
    auto poly = [&](std::vector<platform::PointF> p) { canvas_.Polyline(p); };
    // The shape tells the kind, and its body lies left of a beam along Y and above one along X.
    // The offsets assume that the end node has the larger plan coordinate, as canvas y runs the
    // other way.
    if (b.StartX == b.EndX) {
        switch (b.Kind) {
            case kKindGeneral:
                // A trapezoid with bevelled ends. For x 2000, start y 3000 and end y 1000 the long
                // side runs from 2934 to 1066 at x 2000, the short one from 2844 to 1156 at x
                // 1910.
                poly({{x1, y1 - l},
                      {x2, y2 + l},
                      {x2 - o, y2 + l + o},
                      {x1 - o, y1 - l - o},
                      {x1, y1 - l}});
                break;
            case kKindLog:
                // A triangle whose tip stands a third of the way from the start: for y 3000 to
                // 1000 the tip is at y 2333, 120 to the left.
                poly({{x1, y1 - l},
                      {x2, y2 + l},
                      {x2 - g, y1 + static_cast<float>(std::nearbyint((y2 - y1) / 3))},
                      {x1, y1 - l}});
                break;
            case kKindCantileverFreeEnd:
                // The line starts 132 from the start node, where a cross bar marks the held end,
                // and runs 86 past the free end. With y 3000 to 1000 it goes from 2868 to 914.
                canvas_.Line(x1, y1 - z, x2, y2 - s);
                canvas_.Line(x1 - z, y1 - z, x2 + z, y1 - z);
                break;
            case kKindCantileverFreeStart:
                // The mirror image: the line begins 86 before the free start and stops at the
                // cross bar 132 short of the end node.
                canvas_.Line(x1, y1 + s, x2, y2 + z);
                canvas_.Line(x1 - z, y2 + z, x2 + z, y2 + z);
                break;
            default:
                canvas_.Line(x1, y1 - l, x2, y2 + l);
        }
    } else if (b.StartY == b.EndY) {
        switch (b.Kind) {
            case kKindGeneral:
                // The same trapezoid turned along X: for x 1000 to 4000 at y 2000 the long side
                // runs from 1066 to 3934, and the short one from 1156 to 3844 at y 1910.
                poly({{x1 + l, y1},
                      {x2 - l, y2},
                      {x2 - l - o, y2 - o},
                      {x1 + l + o, y1 - o},
                      {x1 + l, y1}});
                break;
            case kKindLog:
                poly({{x1 + l, y1},
                      {x2 - l, y2},
                      {x1 + static_cast<float>(std::nearbyint((x2 - x1) / 3)), y2 - g},
                      {x1 + l, y1}});
                break;
            case kKindCantileverFreeEnd:
                canvas_.Line(x1 + z, y1, x2 + s, y2);
                canvas_.Line(x1 + z, y1 - z, x1 + z, y1 + z);
                break;
            case kKindCantileverFreeStart:
                canvas_.Line(x1 - s, y1, x2 - z, y2);
                canvas_.Line(x2 - z, y2 - z, x2 - z, y2 + z);
                break;
            default:
                canvas_.Line(x1 + l, y1, x2 - l, y2);
        }
    } else if (b.Kind == kKindSecondary) {
        // Of the beams along neither axis, just the secondary kind is drawn. Both ends are pulled
        // in by 79 in x and y; the test picks the sign for y, since a beam rising in plan runs
        // towards smaller canvas y. This expects the end node to the right of the start.
        if (b.StartY < b.EndY)
            canvas_.Line(x1 + k, y1 - k, x2 - k, y2 + k);
        else
            canvas_.Line(x1 + k, y1 + k, x2 - k, y2 - k);
    }
}

// The corners are kept in plan metres and mapped at each redraw, so the frame follows zooming and
// scrolling with the plan.
void MemberCheckView::DrawSelectionFrame() {
    if (!frameShown_) return;
    canvas_.SetDrawMode(platform::kDrawCopy);
    canvas_.SetPen({1, kFrameColour, platform::PenStyle::Dash});
    const float l = static_cast<float>(CanvasX(frame_[0])),
                t = static_cast<float>(CanvasY(frame_[1]));
    const float r = static_cast<float>(CanvasX(frame_[2])),
                b = static_cast<float>(CanvasY(frame_[3]));
    canvas_.Polyline({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}});
    // Back to a solid pen, so that the dashes end with the frame.
    canvas_.SetPen({1, kFrameColour, platform::PenStyle::Solid});
}

}  // namespace ui::members
