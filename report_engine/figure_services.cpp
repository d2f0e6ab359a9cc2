#include "report_engine/figure_services.h"

#include "core/run_error.h"

namespace report::engine {

namespace {

FigureServices DefaultFigureServices() {
    FigureServices f;
    f.DrawStoreyPlan = [](int16_t, int16_t, int16_t, int16_t, int16_t) {
        core::NotImplemented("DrawStoreyPlan");
    };
    f.DrawForcePlan = [](int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
        core::NotImplemented("DrawForcePlan");
    };
    f.ColumnTableForm = []() -> int16_t { core::NotImplemented("ColumnTableForm"); };
    f.BeamTableForm = []() -> int16_t { core::NotImplemented("BeamTableForm"); };
    f.WriteSecondaryDesign = [](const std::string&, int16_t) { core::NotImplemented("WriteSecondaryDesign"); };
    return f;
}

}  // namespace

FigureServices& figureServices() {
    static FigureServices services = DefaultFigureServices();
    return services;
}

void ResetFigureServices() {
    figureServices() = DefaultFigureServices();
}

}  // namespace report::engine
