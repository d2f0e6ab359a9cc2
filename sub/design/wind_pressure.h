#pragma once
// The design velocity pressure of the building (terrain table, gust factor, height factor,
// q = 0.6 E V0² times the wind-grade factor) and its report section.
namespace sub {

// Once per run; the results go to subRun() as singles.
void ComputeVelocityPressure();
// The section "3.4.1." of the member chapter; prints the stored results.
void WriteWindPressureSection();

}  // namespace sub
