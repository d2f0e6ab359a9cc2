#include "calc/beams/beam_design_report.h"

#include "core/run_error.h"

namespace calc {

void PrintBeamDesignSummary() {
    core::NotImplemented("PrintBeamDesignSummary");
}

int16_t BuildBeamSummaryRow(int16_t, int16_t, const std::array<int16_t, 14>&,
                            const std::array<int16_t, 2>&, int16_t, std::string&, std::string&,
                            bool, int16_t) {
    core::NotImplemented("BuildBeamSummaryRow");
}

void FeedBeamTopRatios(int16_t, int16_t) {
    core::NotImplemented("FeedBeamTopRatios");
}

void PrintFramingPlanHeading() {
    core::NotImplemented("PrintFramingPlanHeading");
}

}  // namespace calc
