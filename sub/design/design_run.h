#pragma once
// One calculation run of the sub program: what its check pass and its report pass write (the
// run state: counters, report-part flags, load cases, wind results, the figure table; the
// report engine: the line and page buffers, the headings, the report file's text, the printer
// of a print pass), with the services the shell gives it. The calculation's entry makes a fresh
// one and passes it by reference to every step; the main window keeps the last one for its
// result viewer and its printer until the next calculation replaces it. Nothing of a run
// outlives it, so two runs never meet.
#include "sub/design/design_services.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"

namespace sub {

struct DesignRun {
    explicit DesignRun(const SubServices& services) : services(services) {}

    // What the shell gives the run: its steps, hooks and printer figures.
    const SubServices& services;
    SubRunState state;
    SubReportEngine report;
};

}  // namespace sub
