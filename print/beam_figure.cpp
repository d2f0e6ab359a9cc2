#include "print/beam_figure.h"

#include "core/run_error.h"

namespace print {

BeamFigureTable& beamFigureTable() {
    static BeamFigureTable table;
    return table;
}

void WriteBeamFigure(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                     const std::vector<int16_t>&, int32_t, int16_t) {
    core::NotImplemented("WriteBeamFigure");
}

void PrintBeamFigure(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                     const std::vector<int16_t>&, int16_t, int16_t) {
    core::NotImplemented("PrintBeamFigure");
}

}  // namespace print
