#pragma once
// The design velocity pressure of the building (terrain table, gust factor, height factor,
// q = 0.6 E V0² times the wind-grade factor) and its report section.
namespace sub {

struct DesignRun;

// Once per run; the results go to run.state as singles.
void ComputeVelocityPressure(DesignRun& run);
// The section "3.4.1." of the member chapter; prints the stored results.
void WriteWindPressureSection(DesignRun& run);

}  // namespace sub
