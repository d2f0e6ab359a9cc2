#include "print/foundation_figure.h"

#include "core/run_error.h"

namespace print {

void DrawMatSlabFigure(int16_t, int16_t) { core::NotImplemented("DrawMatSlabFigure"); }
void DrawGroundBeamFigure(int16_t, int16_t) { core::NotImplemented("DrawGroundBeamFigure"); }
void DrawSillFigure(int16_t, int16_t) { core::NotImplemented("DrawSillFigure"); }
void DrawStripFootingFigure(int16_t, int16_t) { core::NotImplemented("DrawStripFootingFigure"); }
void DrawMatSlabFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, int16_t) {
    core::NotImplemented("DrawMatSlabFigure");
}
void DrawGroundBeamFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, int16_t) {
    core::NotImplemented("DrawGroundBeamFigure");
}
void DrawSillFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, int16_t) {
    core::NotImplemented("DrawSillFigure");
}
void DrawStripFootingFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, int16_t) {
    core::NotImplemented("DrawStripFootingFigure");
}

}  // namespace print
