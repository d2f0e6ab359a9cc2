#include "print/member_figure.h"

#include "core/run_error.h"

namespace print {

void DrawPostFigure(int16_t, float, float, int16_t, int16_t) { core::NotImplemented("DrawPostFigure"); }
void DrawPurlinFigure(int16_t, float, float, int16_t, int16_t) {
    core::NotImplemented("DrawPurlinFigure");
}
void DrawRafterFigure(int16_t, float, float, float, int16_t) { core::NotImplemented("DrawRafterFigure"); }
void DrawPostFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, float, float, int16_t,
                    int16_t) {
    core::NotImplemented("DrawPostFigure");
}
void DrawPurlinFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, float, float,
                      int16_t, int16_t) {
    core::NotImplemented("DrawPurlinFigure");
}
void DrawRafterFigure(platform::PrinterSurface&, const ReportMeasures&, int16_t, float, float, float,
                      int16_t) {
    core::NotImplemented("DrawRafterFigure");
}

}  // namespace print
