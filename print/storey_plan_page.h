#pragma once
// The page frame of one storey plan while it is drawn, shared by the plan's layers: the
// printer, the figure's arguments, the paper positions of the grid lines and the figure
// font's measures. Positions are printer twips.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer_surface.h"
#include "print/member_primitives.h"

namespace print {

struct StoreyPlanPage {
    platform::PrinterSurface& printer;
    int16_t level = 0;
    int16_t kind = 0;
    int16_t wallLabels = 0;
    int16_t marks = 0;
    int16_t useGridPoints = -1;
    // Paper x of X grid line i and paper y of Y grid line j; lines past the used extent are
    // filled only as far as the grid has them (see HasX / HasY).
    std::vector<int32_t> X, Y;
    float TH = 0;  // height of "文字" in the figure font
    float q = 0;   // width of one half-width character of the figure font

    bool HasX(int i) const { return i >= 0 && i < static_cast<int>(X.size()); }
    bool HasY(int j) const { return j >= 0 && j < static_cast<int>(Y.size()); }
    // X[i] and Y[j]; a line the figure has not placed is the subscript error.
    int32_t XAt(int i) const;
    int32_t YAt(int j) const;
    // The node (X line i, Y line j) on paper, with the grid bends when the figure uses them.
    float NX(int16_t i, int16_t j) const;
    float NY(int16_t i, int16_t j) const;
    float W(const std::string& text) const { return printer.TextWidth(text); }
    // Text upright with its top-left corner at (x, y).
    void PrintAt(double x, double y, const std::string& text);
    // Text turned to read upwards, placed at the device pixel of the paper point (x, y).
    void PrintTurned(double x, double y, const std::string& text);
    void Draw(const MemberOutline& outline) { DrawMemberOutline(printer, outline); }
};

// The layers, in the order the plan draws them.
void DrawPlanWallLayers(StoreyPlanPage& page);
void DrawPlanMemberLayers(StoreyPlanPage& page);
void DrawPlanLoadAreaLines(StoreyPlanPage& page);
void DrawPlanFloorRegions(StoreyPlanPage& page);
// The legend of beam classes, as report lines below the beam plan.
void WriteBeamClassLegend();

}  // namespace print
