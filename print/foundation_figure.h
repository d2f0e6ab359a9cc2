#pragma once
// Figures of the ground side that the sub program designs: the mat-slab panel with its edge
// conditions, the ground beam with supports, spans, uplift and ground reaction, the sill with
// its post, post fitting and anchor bolts, and the cross-section of a strip footing.
//
// Each is drawn beside the design text just printed, in the area of print/side_figure.h that
// begins `linesBack` lines above the print position, and leaves the print position where it
// found it. Inputs are drawn as they come: values outside those the sub program writes follow
// the same conditions.
#include <cstdint>

#include "platform/printer_surface.h"
#include "print/side_figure.h"

namespace print {

// Edge conditions of the slab panel: the number of fixed edges.
constexpr int16_t kSlabFourEdgesFixed = 0;
constexpr int16_t kSlabThreeEdgesFixed = 1;
constexpr int16_t kSlabTwoEdgesFixed = 2;
constexpr int16_t kSlabNoEdgeFixed = 4;

// Ground beams: long-term, and the short-term continuous, simple and cantilever beams.
constexpr int16_t kGroundBeamLongTerm = 0;
constexpr int16_t kGroundBeamContinuous = 1;
constexpr int16_t kGroundBeamSimple = 2;
constexpr int16_t kGroundBeamCantilever = 3;

// Sills: the corner part (every kind but 1) and the general part.
constexpr int16_t kSillCorner = 0;
constexpr int16_t kSillGeneral = 1;

// Strip footings: the section beside the foundation data, a strip footing, an eccentric one.
constexpr int16_t kStripFootingData = 0;
constexpr int16_t kStripFootingPlain = 1;
constexpr int16_t kStripFootingEccentric = 2;

// In a printer run, after writing out the waiting report lines.
void DrawMatSlabFigure(int16_t linesBack, int16_t edgeCondition);
void DrawGroundBeamFigure(int16_t kind, int16_t linesBack);
void DrawSillFigure(int16_t kind, int16_t linesBack);
void DrawStripFootingFigure(int16_t kind, int16_t linesBack);

// The same on a given surface with given measures; the caller has written out its lines.
void DrawMatSlabFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                       int16_t linesBack, int16_t edgeCondition);
void DrawGroundBeamFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                          int16_t kind, int16_t linesBack);
void DrawSillFigure(platform::PrinterSurface& printer, const ReportMeasures& measures, int16_t kind,
                    int16_t linesBack);
void DrawStripFootingFigure(platform::PrinterSurface& printer, const ReportMeasures& measures,
                            int16_t kind, int16_t linesBack);

}  // namespace print
