#include "print/figure_frame.h"

#include "core/run_error.h"

namespace print {

FigureFrame& figureFrame() {
    static FigureFrame frame;
    return frame;
}

void WorldToPaper(float, float, int32_t&, int32_t&) { core::NotImplemented("WorldToPaper"); }
float GridNodePaperX(int16_t, int16_t, int16_t) { core::NotImplemented("GridNodePaperX"); }
float GridNodePaperY(int16_t, int16_t, int16_t) { core::NotImplemented("GridNodePaperY"); }
int16_t LevelHasOutputMembers(int16_t) { core::NotImplemented("LevelHasOutputMembers"); }
void PrintRotatedText(platform::PrinterSurface&, int32_t, int32_t, const std::string&) {
    core::NotImplemented("PrintRotatedText");
}

}  // namespace print
