/*
 * Draws the current level's beams on the plan picture, or paints them over in the background
 * colour when cmd is not 1. DrawHariAll works in two passes, all kinds but straight sills and then
 * those sills, and adds the labels last. Each pass clears the window's shared PolyPoints and
 * PolyPoints2, fills them with symbol outlines and has DrawBatches paint them, so a pass must be
 * painted before the next one clears. Symbols and upright text are placed in pixels, text along X
 * in twips.
 */
#include "ui/planview/beam_drawing.h"

#include <vector>

#include "core/numbers.h"
#include "ui/planview/plan_coords.h"
#include "ui/planview/plan_surface.h"
#include "ui/planview/plan_window.h"

namespace ui {

// Converts plan sizes from twips to whole pixels at the current screen scale, so it is called
// again for each drawing and not cached.
BeamSymbolSizes BeamSizes() {
    const double t = ScreenTwipsPerPixelX();
    BeamSymbolSizes s;
    s.h = Nearest(plan_const::kMemberHalfWidth / t);
    // About the cosine of 45 degrees times h, so an oblique beam drawn back by d on both axes is
    // shortened by roughly h along its length.
    s.d = Nearest(0.7 * s.h);
    s.p = Nearest(plan_const::kBeamPickSize / t);
    s.m = Nearest(plan_const::kBeamMarkSize / t);
    // Computed from the unrounded width and not as twice h, so the two can differ by a pixel: a
    // half width of 2.4 pixels gives h 2 but n 5.
    s.n = Nearest(2.0 * plan_const::kMemberHalfWidth / t);
    s.k = Nearest(1.3 * plan_const::kMemberHalfWidth / t);
    return s;
}

namespace {

using BeamPt = std::array<int32_t, 2>;

// Pixel ends of a beam: the bent grid points in grid mode 3, else the grid-line tables.
void BeamPixelEnds(const core::BeamRecord& b, int32_t& xs, int32_t& ys, int32_t& xe, int32_t& ye) {
    const auto& w = planWindow();
    // On a bent grid the pixel position of a point depends on both of its indexes, so the tables
    // with one entry per grid line cannot give it.
    if (core::plan().GridMode == 3) {
        const PlanPoint s = GridPointToPixel(b.StartX, b.StartY);
        const PlanPoint e = GridPointToPixel(b.EndX, b.EndY);
        xs = s.x, ys = s.y, xe = e.x, ye = e.y;
        return;
    }
    // The grid indexes go straight into the tables, so they must be valid and not negative; a
    // negative one would become a huge index in the cast.
    xs = w.GridPixelX[static_cast<size_t>(b.StartX)];
    ys = w.GridPixelY[static_cast<size_t>(b.StartY)];
    xe = w.GridPixelX[static_cast<size_t>(b.EndX)];
    ye = w.GridPixelY[static_cast<size_t>(b.EndY)];
}

// Appends the symbol of a beam along a grid line (the shapes of every kind but the sill,
// which pass 2 draws like a dummy roof beam).
void AddStraightShape(PointBatch& batch, int16_t kind, bool alongY, int32_t xs, int32_t ys,
                      int32_t xe, int32_t ye, const BeamSymbolSizes& z) {
    using namespace core::beam_kind;
    const int32_t h = z.h, p = z.p, m = z.m, n = z.n, k = z.k;
    // Pixel Y falls as grid Y rises, so minus at the start and plus at the end both move inward.
    // With ys 200, ye 100 and h 5 the line runs from 195 to 105.
    if (alongY) {
        switch (kind) {
            case kGeneral:
                // A closed trapezoid: the long side lies on the grid line, the short one p to the
                // left, and the first point is repeated to close the outline.
                batch.Add({BeamPt{xs, ys - h}, BeamPt{xe, ye + h}, BeamPt{xe - p, ye + h + p},
                           BeamPt{xs - p, ys - h - p}, BeamPt{xs, ys - h}});
                break;
            case kSecondary:
                batch.Add({BeamPt{xs, ys - h}, BeamPt{xe, ye + h}});
                break;
            case kLog:
                // A closed triangle whose tip lies m to the left, a third of the way from the
                // start: for ys 200 and ye 100 that is 200 - 33 = 167.
                batch.Add({BeamPt{xs, ys - h}, BeamPt{xe, ye + h},
                           BeamPt{xe - m, ys + Nearest((ye - ys) / 3.0)}, BeamPt{xs, ys - h}});
                break;
            case kDummyRoof:
            case kSill:
                // The box is added as four separate two-point lines, not as one closed outline.
                batch.Add({BeamPt{xs - h, ys - h}, BeamPt{xe - h, ye + h}});
                batch.Add({BeamPt{xs + h, ys - h}, BeamPt{xe + h, ye + h}});
                batch.Add({BeamPt{xs - h, ys - h}, BeamPt{xs + h, ys - h}});
                batch.Add({BeamPt{xe - h, ye + h}, BeamPt{xe + h, ye + h}});
                break;
            case kProjectingFreeEnd:
                // A wedge, p wide at the start and narrowing to a point. The minus k at the end
                // carries the tip past the grid point, where other kinds stop short of it.
                batch.Add({BeamPt{xs, ys - h}, BeamPt{xe, ye - k}, BeamPt{xs - p, ys - h},
                           BeamPt{xs, ys - h}});
                break;
            case kProjectingFreeStart:
                batch.Add({BeamPt{xs, ys + k}, BeamPt{xe, ye + h}, BeamPt{xe - p, ye + h},
                           BeamPt{xs, ys + k}});
                break;
            case kCantileverFreeEnd:
                // A single line that overshoots the free end by k, with a crossbar of half length
                // n marking the supported end.
                batch.Add({BeamPt{xs, ys - n}, BeamPt{xe, ye - k}});
                batch.Add({BeamPt{xs - n, ys - n}, BeamPt{xe + n, ys - n}});
                break;
            case kCantileverFreeStart:
                batch.Add({BeamPt{xs, ys + k}, BeamPt{xe, ye + n}});
                batch.Add({BeamPt{xs - n, ye + n}, BeamPt{xe + n, ye + n}});
                break;
            // An unknown kind adds nothing, so such a beam has no symbol.
            default:
                break;
        }
        return;
    }
    // Along X the pixel position rises with the grid index, so inward is plus at the start and
    // minus at the end. The sideways offsets p and m go up instead of left.
    switch (kind) {
        case kGeneral:
            batch.Add({BeamPt{xs + h, ys}, BeamPt{xe - h, ye}, BeamPt{xe - h - p, ye - p},
                       BeamPt{xs + h + p, ys - p}, BeamPt{xs + h, ys}});
            break;
        case kSecondary:
            batch.Add({BeamPt{xs + h, ys}, BeamPt{xe - h, ye}});
            break;
        case kLog:
            // The tip is again a third of the way from the start: xs 100 and xe 190 put it at 130.
            batch.Add({BeamPt{xs + h, ys}, BeamPt{xe - h, ye},
                       BeamPt{xs + Nearest((xe - xs) / 3.0), ye - m}, BeamPt{xs + h, ys}});
            break;
        case kDummyRoof:
        case kSill:
            batch.Add({BeamPt{xs + h, ys - h}, BeamPt{xe - h, ye - h}});
            batch.Add({BeamPt{xs + h, ys + h}, BeamPt{xe - h, ye + h}});
            batch.Add({BeamPt{xs + h, ys - h}, BeamPt{xs + h, ys + h}});
            batch.Add({BeamPt{xe - h, ye - h}, BeamPt{xe - h, ye + h}});
            break;
        case kProjectingFreeEnd:
            // Plus k at the end runs past the grid point, the mirror of the sign used along Y.
            batch.Add({BeamPt{xs + h, ys}, BeamPt{xe + k, ye}, BeamPt{xs + h, ys - p},
                       BeamPt{xs + h, ys}});
            break;
        case kProjectingFreeStart:
            batch.Add({BeamPt{xs - k, ys}, BeamPt{xe - h, ye}, BeamPt{xe - h, ye - p},
                       BeamPt{xs - k, ys}});
            break;
        case kCantileverFreeEnd:
            batch.Add({BeamPt{xs + n, ys}, BeamPt{xe + k, ye}});
            batch.Add({BeamPt{xs + n, ys - n}, BeamPt{xs + n, ye + n}});
            break;
        case kCantileverFreeStart:
            batch.Add({BeamPt{xs - k, ys}, BeamPt{xe - n, ye}});
            batch.Add({BeamPt{xe - n, ys - n}, BeamPt{xe - n, ye + n}});
            break;
        default:
            break;
    }
}

// The beam's batch: white only for a selected beam drawn while beams are being input.
PointBatch& BatchOf(int i, int cmd) {
    auto& w = planWindow();
    // Painting over never picks the white batch, whatever is selected, so the background colour
    // reaches every beam of the range.
    const bool white = cmd == 1 && w.InputMode == input_mode::kBeams && w.Selected(i);
    return white ? w.PolyPoints2 : w.PolyPoints;
}

// Hardware puts one text at each end of a beam, Value a single text at its middle.
enum class BeamLabelKind { None, Hardware, Value };

// Hardware wins when several boxes are in force, since both label types cannot be shown at once.
// Among the value boxes BeamValueLabel makes the choice.
BeamLabelKind LabelKind() {
    const auto& c = planWindow().HariDrawCheck;
    if (c[3].InForce()) return BeamLabelKind::Hardware;
    if (c[0].InForce() || c[1].InForce() || c[2].InForce()) return BeamLabelKind::Value;
    return BeamLabelKind::None;
}

// Deleted entries, sills and dummy roof beams get no text even when a label box is in force.
bool Labelled(const core::BeamRecord& b) {
    return b.Deleted == 0 && b.Kind != core::beam_kind::kSill &&
           b.Kind != core::beam_kind::kDummyRoof;
}

void DrawBeamLabels(int startP, int endP, int cmd, int16_t level, const BeamSymbolSizes& z,
                    double textHeightTwips) {
    auto& w = planWindow();
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const BeamLabelKind kind = LabelKind();
    // Set before the early return, so the picture's fore colour changes even when no label is
    // drawn.
    SetForeColour(s, cmd == 1 ? plan_const::kWhite : plan_const::kBlack, 1);
    if (kind == BeamLabelKind::None) return;  // every beam's text is empty

    // Beams along Y, upright.
    BeginVerticalText(s);
    // This loop takes beams with equal X and the later one those with equal Y. An oblique beam
    // fails both tests and stays without a label.
    for (int i = startP; i <= endP; ++i) {
        const core::BeamRecord& b = plan.BeamTable[level][i];
        if (!Labelled(b) || b.StartX != b.EndX) continue;
        int32_t xs, ys, xe, ye;
        BeamPixelEnds(b, xs, ys, xe, ye);
        if (kind == BeamLabelKind::Hardware) {
            const std::string start = BeamHardwareLabel(b.StartHardware);
            VerticalTextOut(s, xs + z.p, ys - z.p, start);
            const std::string end = BeamHardwareLabel(b.EndHardware);
            // Upright text runs upward from its anchor, so the anchor is lowered by the text
            // length. With p 4, a character width of 6 and 3 bytes it sits 22 below the end and
            // the text stops 4 below it.
            VerticalTextOut(s, Nearest(xe - 1.2 * w.CharHeightPixels - z.p),
                            ye + z.p + w.CharWidthPixels * TextBytes(end), end);
        } else {
            const std::string t = BeamValueLabel(b);
            // The anchor lies half the text length below the middle. For ys 200, ye 100 and a 12
            // pixel text it is 156, so the text covers 156 to 144 around 150.
            VerticalTextOut(s, xs - 3 * w.CharWidthPixels,
                            (ys + ye + w.CharWidthPixels * TextBytes(t)) / 2, t);
        }
    }
    EndVerticalText(s);

    // Beams along X, in twips.
    const double pick = plan_const::kBeamPickSize;
    for (int i = startP; i <= endP; ++i) {
        const core::BeamRecord& b = plan.BeamTable[level][i];
        if (!Labelled(b) || b.StartY != b.EndY) continue;
        double xs, ys, xe, ye;
        // The same choice as in BeamPixelEnds, but with screen coordinates in twips, because
        // PrintAt and TextWidth are used in that unit here.
        if (plan.GridMode == 3) {
            const PlanPoint a = GridPointToScreen(b.StartX, b.StartY);
            const PlanPoint e = GridPointToScreen(b.EndX, b.EndY);
            xs = a.x, ys = a.y, xe = e.x, ye = e.y;
        } else {
            xs = w.GridScreenX[static_cast<size_t>(b.StartX)];
            ys = w.GridScreenY[static_cast<size_t>(b.StartY)];
            xe = w.GridScreenX[static_cast<size_t>(b.EndX)];
            ye = w.GridScreenY[static_cast<size_t>(b.EndY)];
        }
        UseTwips(s);
        if (kind == BeamLabelKind::Hardware) {
            const std::string start = BeamHardwareLabel(b.StartHardware);
            // The start text goes below the line and the end text above it, right-aligned to the
            // end, so the two do not collide on a short beam.
            if (!start.empty()) PrintAt(s, xs + pick, ys + pick, start);
            const std::string end = BeamHardwareLabel(b.EndHardware);
            if (!end.empty())
                PrintAt(s, xe - pick - s.TextWidth(end), ye - pick - textHeightTwips, end);
        } else {
            const std::string t = BeamValueLabel(b);
            if (t.empty()) continue;
            // The width is measured with an extra dot that is not printed, which moves the text
            // left of the exact middle by half a dot.
            PrintAt(s, xs + (xe - xs) / 2 - s.TextWidth(t + ".") / 2, ys - textHeightTwips - pick,
                    t);
        }
    }
}

}  // namespace

// Codes start at -2, so they are shifted by 2 into the table: -2 reads entry 0 and 29 reads entry
// 31. Codes outside that range give an empty text.
std::string BeamHardwareLabel(int16_t code) {
    if (code < -2 || code > 29) return {};
    return planWindow().HardwareLabels[static_cast<size_t>(code + 2)];
}

// The first box in force decides: grade, then width, then depth. With none in force the text is
// empty.
std::string BeamValueLabel(const core::BeamRecord& beam) {
    const auto& c = planWindow().HariDrawCheck;
    if (c[0].InForce()) {
        if (beam.Grade == 0) return "A";
        if (beam.Grade < 1 || beam.Grade > 12) return {};  // no such timber grade
        // One character per grade keeps the label narrow: grade 9 gives "9" and grade 12 gives
        // "C".
        static const char* const kHex = "123456789ABC";
        return std::string(1, kHex[beam.Grade - 1]);
    }
    // Dividing by 10.0f keeps the fraction that integer division would lose: a width of 105
    // becomes 10.5. Zero is shown as "A" and not as a number.
    if (c[1].InForce())
        return beam.Width == 0 ? "A" : core::FormatUpToDecimalsTrim(beam.Width / 10.0f, 1);
    if (c[2].InForce())
        return beam.Depth == 0 ? "A" : core::FormatUpToDecimalsTrim(beam.Depth / 10.0f, 1);
    return {};
}

// Takes an inclusive range of beam indexes on the current level; with startP above endP no beam is
// drawn, but the picture is still refreshed. Without a picture it returns before touching
// anything.
void DrawHariAll(int startP, int endP, int cmd) {
    auto& w = planWindow();
    if (w.EditPic0 == nullptr) return;
    auto& s = *w.EditPic0;
    const auto& plan = core::plan();
    const int16_t level = w.CurrentLevel;
    const BeamSymbolSizes z = BeamSizes();
    UseTwips(s);
    // Measured after UseTwips, because the height is later subtracted from twip coordinates when
    // the labels along X are placed.
    const double textHeight = Nearest(s.TextHeight("W"));
    // Copy mode makes new pixels replace old ones, which is what lets a second drawing in the
    // background colour remove a symbol.
    s.SetDrawMode(platform::kDrawCopy);
    const uint32_t colour = cmd == 1 ? plan_const::kBeamColour : plan_const::kPlanBackground;

    // Pass 1: every kind; sills only when oblique.
    if (level >= plan.LowestStorey - 1) {
        w.PolyPoints.Clear();
        w.PolyPoints2.Clear();
        for (int i = startP; i <= endP; ++i) {
            const core::BeamRecord& b = plan.BeamTable[level][i];
            if (b.Deleted != 0) continue;
            int32_t xs, ys, xe, ye;
            BeamPixelEnds(b, xs, ys, xe, ye);
            PointBatch& batch = BatchOf(i, cmd);
            if (b.StartX == b.EndX || b.StartY == b.EndY) {
                // Straight sills wait for pass 2 because they are painted in a different colour,
                // and a batch has just one.
                if (b.Kind != core::beam_kind::kSill)
                    AddStraightShape(batch, b.Kind, b.StartX == b.EndX, xs, ys, xe, ye, z);
            } else if (b.StartY < b.EndY) {
                // Each end is drawn in by d on both axes. The branch on the Y order picks the
                // signs so that the ends move toward each other; X is taken to rise from start to
                // end.
                batch.Add({BeamPt{xs + z.d, ys - z.d}, BeamPt{xe - z.d, ye + z.d}});
            } else {
                batch.Add({BeamPt{xs + z.d, ys + z.d}, BeamPt{xe - z.d, ye - z.d}});
            }
        }
        DrawBatches(s, colour, plan_const::kWhite);
    }

    // Pass 2: sills along a grid line.
    w.PolyPoints.Clear();
    w.PolyPoints2.Clear();
    for (int i = startP; i <= endP; ++i) {
        const core::BeamRecord& b = plan.BeamTable[level][i];
        if (b.Deleted != 0 || b.Kind != core::beam_kind::kSill) continue;
        // Oblique sills were already drawn as plain lines in pass 1, so they are left out here.
        if (b.StartX != b.EndX && b.StartY != b.EndY) continue;
        int32_t xs, ys, xe, ye;
        BeamPixelEnds(b, xs, ys, xe, ye);
        AddStraightShape(BatchOf(i, cmd), b.Kind, b.StartX == b.EndX, xs, ys, xe, ye, z);
    }
    // When painting over, both batches get the background colour.
    DrawBatches(s, cmd == 1 ? plan_const::kBeamSecondColour : colour,
                cmd == 1 ? plan_const::kWhite : colour);

    // Drawn after both passes so that the text lies on top of the symbols.
    DrawBeamLabels(startP, endP, cmd, level, z, textHeight);
    // The refresh callback is optional and is called once, after everything is drawn.
    if (w.RefreshPicture) w.RefreshPicture();
}

}  // namespace ui
