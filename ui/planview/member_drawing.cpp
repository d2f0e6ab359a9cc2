/*
 * Draws the columns, walls and bearing walls of the window's current level for a range of table
 * entries, or wipes the figures by painting them again in the background colour when cmd is not 1.
 * Small helpers turn nodes into twips or pixels. Walls drawn as lines are gathered in the window's
 * two shared batches, plain and selected, which are cleared, filled and sent for each set of
 * figures; columns and partition walls go out one at a time. Labels follow the figures they belong
 * to. The wall routines refresh the picture after drawing, the column routine does not.
 */
#include "ui/planview/member_drawing.h"

#include <string>

#include "calc/driver/diagonal_walls.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_texts.h"
#include "ui/planview/plan_window.h"

namespace ui {

namespace {

using MemberPoint = std::array<int32_t, 2>;

// Gives twips; in grid mode 3 a node's place depends on both its numbers together, so the separate
// x and y tables serve the other modes only.
PlanPoint ScreenOfNode(int16_t x, int16_t y) {
    const auto& w = planWindow();
    if (core::plan().GridMode == 3) return GridPointToScreen(x, y);
    return {w.GridScreenX[static_cast<size_t>(x)], w.GridScreenY[static_cast<size_t>(y)]};
}

PlanPoint PixelOfNode(int16_t x, int16_t y) {
    const auto& w = planWindow();
    if (core::plan().GridMode == 3) return GridPointToPixel(x, y);
    return {w.GridPixelX[static_cast<size_t>(x)], w.GridPixelY[static_cast<size_t>(y)]};
}

// Reads the straight grid tables without asking for the mode, so it suits callers that have
// already ruled out grid mode 3, as DrawTKabeAll does before its bracing marks.
PlanPoint StraightPixelOfNode(int16_t x, int16_t y) {
    const auto& w = planWindow();
    return {w.GridPixelX[static_cast<size_t>(x)], w.GridPixelY[static_cast<size_t>(y)]};
}

// The column's head or base hardware as the plan shows it; empty when the code has no entry.
std::string ColumnHardwareLabel(int16_t code) {
    // Codes 0..9 read entries 1..10 of the table, so code 3 shows entry 4. An entry with a blank
    // name shows a dash, which tells it from a code without an entry.
    if (code == -2) return "なし";
    if (code == -1) return "A";
    if (code < 0 || code > 9) return {};
    const std::string& name =
        core::general().TieDownHardwareKinds[static_cast<size_t>(code + 1)].Name;
    return core::Trim(name).empty() ? "－" : name;
}

void ColumnLabel(platform::PrinterSurface& s, const core::ColumnRecord& c, double px, double py,
                 int16_t cmd) {
    const auto& w = planWindow();
    const auto& checks = w.HashiraDrawCheck;
    const double r = plan_const::kMemberHalfWidth;
    const auto place = [&](const std::string& text, double x, double y) {
        if (text.empty()) return;
        PrintAt(s, x, y, text);
    };
    UseTwips(s);
    // Texts in white; erasing writes them in the background and gives the white back.
    if (cmd != 1) SetForeColour(s, plan_const::kPlanBackground, 2);
    // The boxes are tried in order and the first one in force decides the text, even if it then
    // yields none: below the lowest storey the third box writes nothing and the later ones are not
    // tried.
    if (checks[0].InForce()) {
        const std::string digit = GradeDigit(c.Grade);
        if (!digit.empty()) {
            const std::string t = digit + "  ";
            place(t, px - s.TextWidth(t) / 2, py - s.TextHeight(t) - r);
        }
    } else if (checks[1].InForce()) {
        // Size is stored in tenths, so 1050 reads 105.0.
        const std::string t = core::FormatFixedDecimals(c.Size / 10.0f, 1);
        place(t, px - s.TextWidth(t) / 2, py - s.TextHeight(t) - r);
    } else if (checks[2].Value) {
        if (w.CurrentLevel >= core::plan().LowestStorey) {
            const std::string t = core::FormatUpToDecimals(c.AddLoadG, 2);
            place(t, px - s.TextWidth(t) / 2, py - s.TextHeight(t) - r);
        }
    } else if (checks[3].InForce()) {
        const std::string head = ColumnHardwareLabel(c.HeadHardware);
        place(head, px - s.TextWidth(head) / 2, py - s.TextHeight(head) - r);
        const std::string base = ColumnHardwareLabel(c.BaseHardware);
        place(base, px - s.TextWidth(base) / 2, py + s.TextHeight(base) - r);
    } else if (checks[4].InForce()) {
        const std::string t = SpliceHardwareLetter(c.JointKind);
        const double tw = s.TextWidth(t), th = s.TextHeight(t);
        // The letter stands on the side of the column that JointSide names: 2 above, 8 below, 1
        // right, 4 left. Any other value puts it over the middle of the symbol.
        switch (c.JointSide) {
            case 2:
                place(t, px - 0.4 * tw, py - 1.2 * r - th);
                break;
            case 8:
                place(t, px - 0.4 * tw, py + 1.2 * r + 0.1 * th);
                break;
            case 1:
                place(t, px + r + 0.2 * tw, py - 0.55 * th);
                break;
            case 4:
                place(t, px - r - 0.9 * tw, py - 0.55 * th);
                break;
            default:
                place(t, px - 0.4 * tw, py - 0.55 * th);
                break;
        }
    }
    if (cmd != 1) SetForeColour(s, plan_const::kWhite, 2);
}

}  // namespace

// Bit 1 of Dmode draws the symbols, bit 2 the labels. Selection changes the colour only while
// columns are being input and cmd is 1; otherwise the colour chosen before the loop holds for all
// entries.
void DrawHashiraAll(int16_t Dmode, int startP, int endP, int16_t cmd) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    uint32_t current = cmd == 1 ? plan_const::kColumnColour : plan_const::kPlanBackground;
    UseTwips(s);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, plan_const::kWhite, 2);
    s.SetFill(current, 1);
    for (int i = startP; i <= endP; ++i) {
        const core::ColumnRecord& c = plan.ColumnTable[level][i];
        if (c.Deleted != 0) continue;
        if (w.InputMode == input_mode::kColumns && cmd == 1)
            current = w.Selected(i) ? plan_const::kWhite : plan_const::kColumnColour;
        const PlanPoint p = ScreenOfNode(c.X, c.Y);
        const float px = static_cast<float>(p.x), py = static_cast<float>(p.y);
        if ((Dmode & 1) != 0) {
            UseTwips(s);
            uint32_t fill = current;
            bool solid = true;
            // Through comes before the corner marks, so a through column at an external corner is
            // filled in its own colour. Colours have red in the low byte: corner kind 1 is red,
            // kind 2 yellow. A column with none of these stays a hollow ring.
            if (c.Through != 0)
                fill = current;
            else if (c.ExternalCorner == 1)
                fill = 0x0000FF;
            else if (c.ExternalCorner == 2)
                fill = 0x00FFFF;
            else
                solid = false;
            // This has to come after the choice above, or a wiped corner column would keep its red
            // or yellow filling.
            if (cmd != 1) fill = plan_const::kPlanBackground;
            s.SetPen({2, current, platform::PenStyle::Solid});
            s.SetFill(solid ? fill : current, solid ? 0 : 1);
            s.Circle(px, py, plan_const::kMemberHalfWidth);
            if (solid) s.SetFill(current, 1);
            // ColumnLabel writes in the colour in force when cmd is 1, so white must be back
            // before the label.
            SetForeColour(s, plan_const::kWhite, 2);
        }
        // The label comes after the circle because a splice letter may lie over the symbol, and a
        // filled circle drawn later would cover it.
        if ((Dmode & 2) != 0) ColumnLabel(s, c, px, py, cmd);
    }
}

// Ordinary walls are batched as lines in pixels; walls with PartitionFlag 1 follow as filled boxes
// in twips. Levels outside 1..4 have no walls to draw and return early.
void DrawKabeAll(int startP, int endP, int16_t cmd) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int32_t c = Nearest(plan_const::kMemberHalfWidth / ScreenTwipsPerPixelX());
    // 0.7 is about the cosine of 45 degrees, so an oblique wall is pulled in by roughly the same
    // length as a straight one: c = 10 gives d = 7 on each axis.
    const int32_t d = Nearest(c * 0.7);
    s.SetDrawMode(platform::kDrawCopy);
    SetForeColour(s, s.CurrentPen().color, 1);
    w.PolyPoints.Clear();
    w.PolyPoints2.Clear();
    const int16_t level = w.CurrentLevel;
    if (level < 1 || level > 4) return;
    const auto& walls = plan.WallTable[level];
    const auto highlighted = [&](int i) {
        // Selection counts only when drawing during wall input; when wiping, all walls land in the
        // first batch and take the background colour.
        return w.Selected(i) && cmd == 1 && w.InputMode == input_mode::kWalls;
    };
    for (int i = startP; i <= endP; ++i) {
        const core::WallRecord& r = walls[i];
        if (r.Deleted != 0 || r.PartitionFlag != 0) continue;
        const PlanPoint a = PixelOfNode(r.X1, r.Y1), b = PixelOfNode(r.X2, r.Y2);
        PointBatch& batch = highlighted(i) ? w.PolyPoints2 : w.PolyPoints;
        // Each end is pulled in by the radius of the column symbol, so the line stops at the
        // circle. The signs take end 1 as the lower one of a vertical wall and the left one of the
        // others. A rising wall from (100,300) to (200,200) with d = 7 runs from (107,293) to
        // (193,207).
        if (r.X1 == r.X2)
            batch.Add({MemberPoint{a.x, a.y - c}, MemberPoint{b.x, b.y + c}});
        else if (r.Y1 == r.Y2)
            batch.Add({MemberPoint{a.x + c, a.y}, MemberPoint{b.x - c, b.y}});
        else if (r.Y1 < r.Y2)
            batch.Add({MemberPoint{a.x + d, a.y - d}, MemberPoint{b.x - d, b.y + d}});
        else
            batch.Add({MemberPoint{a.x + d, a.y + d}, MemberPoint{b.x - d, b.y - d}});
    }
    DrawBatches(s, cmd == 1 ? plan_const::kWallColour : plan_const::kPlanBackground,
                plan_const::kWhite);
    // Partition walls: filled bars, one at a time.
    const int32_t h = plan_const::kMemberHalfWidth, t = plan_const::kWallHalfThickness;
    for (int i = startP; i <= endP; ++i) {
        const core::WallRecord& r = walls[i];
        if (r.Deleted != 0 || r.PartitionFlag != 1) continue;
        const uint32_t colour = highlighted(i) ? plan_const::kWhite
                                : cmd == 1     ? plan_const::kWallColour
                                               : plan_const::kPlanBackground;
        const PlanPoint a = ScreenOfNode(r.X1, r.Y1), b = ScreenOfNode(r.X2, r.Y2);
        UseTwips(s);
        SetForeColour(s, colour, 1);
        if (r.X1 == r.X2)
            s.Box(static_cast<float>(a.x - t), static_cast<float>(a.y - h),
                  static_cast<float>(b.x + t), static_cast<float>(b.y + h), true, colour);
        else
            s.Box(static_cast<float>(a.x + h), static_cast<float>(a.y - t),
                  static_cast<float>(b.x - h), static_cast<float>(b.y + t), true, colour);
    }
    if (w.RefreshPicture) w.RefreshPicture();
}

// Sizes of the bearing-wall figures in pixels.
struct BearingWallSizes {
    // c is the inset at the ends and t half the thickness of the outline; e is how far the bracing
    // mark lies from the wall, f its half length and m its width; s is the half size of the cross
    // on a wall with ShinkabeFlag.
    int32_t c, t, e, s, f, m;
};

static BearingWallSizes WallFigureSizes() {
    const double tp = ScreenTwipsPerPixelX();
    BearingWallSizes z{};
    z.c = Nearest(plan_const::kMemberHalfWidth / tp);
    z.t = Nearest(plan_const::kWallHalfThickness / tp);
    // e is derived from the rounded c, so c = 6 gives 21, whereas s is rounded straight from
    // twips.
    z.e = Nearest(z.c * 3.5);
    z.s = Nearest(plan_const::kMemberHalfWidth * 1.5 / tp);
    z.f = Nearest(plan_const::kBearingWallMarkLength / tp);
    z.m = Nearest(plan_const::kBearingWallMarkWidth / tp);
    return z;
}

// The text of a bearing wall on the plan; empty for a bracing system without one.
static std::string BearingWallText(const core::BearingWallRecord& r) {
    // The proprietary multipliers are stored in tenths: a sheathing multiplier of 2.5 with 30 and
    // 15 reads 2.5/3.0/1.5. Bracing system 0 adds a letter only when there is a bracing code.
    std::string text = core::FormatFixedDecimals(r.SheathingMultiplier, 1);
    if (r.BracingSystem == 1)
        return text + "/" + core::FormatFixedDecimals(r.ProprietaryHighMultiplier / 10.0f, 1) +
               "/" + core::FormatFixedDecimals(r.ProprietaryLowMultiplier / 10.0f, 1);
    if (r.BracingSystem == 0) return r.BracingCode != 0 ? text + BraceLetter(r.BracingCode) : text;
    return {};
}

// Works in three steps: outlines, then crosses and bracing marks, then texts. Bit 1 of Dmode
// covers the first two, bit 2 the last, which also needs its check box.
void DrawTKabeAll(int16_t Dmode, int startP, int endP, int16_t cmd) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    const int16_t level = w.CurrentLevel;
    if (level < 1 || level > 4) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const auto& walls = plan.BearingWallTable[level];
    const BearingWallSizes z = WallFigureSizes();
    const uint32_t colour = cmd == 1 ? plan_const::kBearingWallColour : plan_const::kPlanBackground;
    const auto batchOf = [&](int i) -> PointBatch& {
        const bool white = w.Selected(i) && cmd == 1 && w.InputMode == input_mode::kBearingWalls;
        return white ? w.PolyPoints2 : w.PolyPoints;
    };
    if ((Dmode & 1) != 0) {
        // Style 1 is hollow, so the closed outlines do not cover what lies beneath.
        s.SetFill(s.FillColor(), 1);
        s.SetDrawMode(platform::kDrawCopy);
        w.PolyPoints.Clear();
        w.PolyPoints2.Clear();
        for (int i = startP; i <= endP; ++i) {
            const core::BearingWallRecord& r = walls[i];
            if (r.Deleted != 0) continue;
            const PlanPoint a = PixelOfNode(r.X1, r.Y1), b = PixelOfNode(r.X2, r.Y2);
            const calc::DiagonalOutline o =
                calc::DiagonalWallDrawHelper(z.c, z.t, a.x, a.y, b.x, b.y);
            std::vector<MemberPoint> points;
            for (size_t k = 0; k < 5; ++k) points.push_back({o.xs[k], o.ys[k]});
            batchOf(i).Add(points);
        }
        DrawBatches(s, colour, plan_const::kWhite);
    }
    // Grid mode 3 shows outlines alone, since the marks and texts below are placed from the
    // straight grid tables. The picture still has to be refreshed before leaving.
    if (plan.GridMode == 3) {
        if (w.RefreshPicture) w.RefreshPicture();
        return;
    }
    if ((Dmode & 1) != 0) {
        // The outlines have been sent, so the batches are emptied for the marks; otherwise the
        // outlines would go out a second time.
        w.PolyPoints.Clear();
        w.PolyPoints2.Clear();
        for (int i = startP; i <= endP; ++i) {
            const core::BearingWallRecord& r = walls[i];
            if (r.Deleted != 0) continue;
            const PlanPoint a = StraightPixelOfNode(r.X1, r.Y1),
                            b = StraightPixelOfNode(r.X2, r.Y2);
            const int32_t o = (a.x + b.x) / 2, q = (a.y + b.y) / 2;
            PointBatch& batch = batchOf(i);
            // The cross must be added before the bracing is looked at, because a wall without
            // bracing leaves the loop body there and would lose it.
            if (r.ShinkabeFlag != 0) {
                batch.Add({MemberPoint{o - z.s, q - z.s}, MemberPoint{o + z.s, q + z.s}});
                batch.Add({MemberPoint{o + z.s, q - z.s}, MemberPoint{o - z.s, q + z.s}});
            }
            int n = 0, zk = 0;
            if (r.BracingSystem == 0) {
                if (r.BracingCode == 0) continue;
                // The code packs two values, n in the low byte and zk in the high one: 258 gives n
                // = 2 and zk = 1. Only whether each is at least 1 matters for the mark.
                n = r.BracingCode & 0xFF;
                zk = r.BracingCode / 256;
            } else if (r.BracingSystem == 1) {
                if (r.ProprietaryHighMultiplier == 0 && r.ProprietaryLowMultiplier == 0) continue;
                // Orientation 0 stands for both directions, 1 for the n form alone and any other
                // value for the z form alone.
                if (r.ProprietaryOrientation == 0)
                    n = zk = 1;
                else if (r.ProprietaryOrientation == 1)
                    n = 1;
                else
                    zk = 1;
            } else {
                continue;
            }
            // The three forms exclude one another: both values present give the crossed mark, one
            // alone gives a triangle.
            const bool x = n >= 1 && zk >= 1, nForm = n >= 1 && !x, zForm = zk >= 1 && !x;
            if (!x && !nForm && !zForm) continue;
            if (r.X1 == r.X2) {
                // The mark lies to the right of a vertical wall with its long side farthest out.
                // With b.x = 100, e = 21 and m = 6 it covers x from 115 to 121. The n and z
                // triangles share that long side and differ in which end the short side is on.
                const int32_t xm = b.x + z.e;
                const MemberPoint TR{xm, q - z.f}, BR{xm, q + z.f}, BL{xm - z.m, q + z.f},
                    TL{xm - z.m, q - z.f};
                if (x)
                    batch.Add({TR, BR, BL, TR, TL, BR});
                else if (nForm)
                    batch.Add({TR, BR, BL, TR});
                else
                    batch.Add({TR, BR, TL, TR});
            } else {
                // Below the wall the same figures lie on their side, with the long side lowest.
                const int32_t ym = b.y + z.e;
                const MemberPoint LB{o - z.f, ym}, RB{o + z.f, ym}, LT{o - z.f, ym - z.m},
                    RT{o + z.f, ym - z.m};
                if (x)
                    batch.Add({LB, RB, LT, LB, RT, RB});
                else if (nForm)
                    batch.Add({LB, RB, LT, LB});
                else
                    batch.Add({LB, RB, RT, LB});
            }
        }
        DrawBatches(s, colour, plan_const::kWhite);
    }
    if ((Dmode & 2) != 0 && w.TkabeDrawCheck.Value) {
        SetForeColour(s, cmd == 1 ? plan_const::kWhite : plan_const::kBlack, 1);
        BeginVerticalText(s);
        for (int i = startP; i <= endP; ++i) {
            const core::BearingWallRecord& r = walls[i];
            // Vertical walls are labelled here and horizontal ones in the loop below, each with
            // its own kind of text output; oblique walls get no text.
            if (r.Deleted != 0 || r.X1 != r.X2) continue;
            const std::string text = BearingWallText(r);
            const PlanPoint a = StraightPixelOfNode(r.X1, r.Y1),
                            b = StraightPixelOfNode(r.X2, r.Y2);
            VerticalTextOut(s, Nearest(a.x - 1.2 * w.CharHeightPixels),
                            Nearest((TextBytes(text) * w.CharWidthPixels + a.y + b.y) / 2.0), text);
        }
        EndVerticalText(s);
        for (int i = startP; i <= endP; ++i) {
            const core::BearingWallRecord& r = walls[i];
            // The second test on X keeps a wall whose ends coincide from being labelled twice, as
            // the first loop has already taken it.
            if (r.Deleted != 0 || r.Y1 != r.Y2 || r.X1 == r.X2) continue;
            const std::string text = BearingWallText(r);
            if (text.empty()) continue;
            UseTwips(s);
            const double x1 = w.GridScreenX[static_cast<size_t>(r.X1)];
            const double x2 = w.GridScreenX[static_cast<size_t>(r.X2)];
            const double y1 = w.GridScreenY[static_cast<size_t>(r.Y1)];
            const double h = s.TextHeight("W");
            // The longer text of bracing system 1 sits directly on the wall line; the others are
            // raised by another fifth of the text height.
            const double top = r.BracingSystem == 1 ? y1 - h : y1 - 1.2 * h;
            PrintAt(s, x1 + (x2 - x1) / 2 - s.TextWidth(text + ".") / 2, top, text);
        }
    }
    if (w.RefreshPicture) w.RefreshPicture();
}

}  // namespace ui
