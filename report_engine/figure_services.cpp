/*
 * Holds three process-wide sets of callbacks through which lower code reaches figures and settings
 * owned by higher code. Each accessor builds its set with the defaults on first use, and the owner
 * then assigns its own functions through the returned reference.
 */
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
    return f;
}

TableFormHooks DefaultTableFormHooks() {
    // The return type must be written out: without a return statement the lambda would be void and
    // not fit the int16_t callback.
    return {.ColumnTableForm = []() -> int16_t { core::NotImplemented("ColumnTableForm"); },
            .BeamTableForm = []() -> int16_t { core::NotImplemented("BeamTableForm"); }};
}

StoreyDriftHooks DefaultStoreyDriftHooks() {
    return {.WriteSecondaryDesign = [](const std::string&, int16_t) {
        core::NotImplemented("WriteSecondaryDesign");
    }};
}

}  // namespace

FigureServices& figureServices() {
    static FigureServices services = DefaultFigureServices();
    return services;
}

TableFormHooks& tableFormHooks() {
    static TableFormHooks hooks = DefaultTableFormHooks();
    return hooks;
}

StoreyDriftHooks& storeyDriftHooks() {
    static StoreyDriftHooks hooks = DefaultStoreyDriftHooks();
    return hooks;
}

void ResetFigureServices() {
    // Assigning through the references keeps those handed out earlier valid.
    figureServices() = DefaultFigureServices();
    tableFormHooks() = DefaultTableFormHooks();
    storeyDriftHooks() = DefaultStoreyDriftHooks();
}

}  // namespace report::engine
