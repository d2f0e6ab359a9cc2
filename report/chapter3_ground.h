#pragma once
// Section 3.6 of the report, ground and foundation (WriteFoundationChapter in chapter3.h),
// its sub-sections, and the services of other layers it calls.
#include <cstdint>
#include <functional>

namespace calc {
struct Run;
}  // namespace calc

namespace report {

// Headings 3.6, 3.6.1 and (strip footing) 3.6.2 with the long-term contact pressure; the
// counter is a three-digit section code, advanced by one per heading.
void WriteContactPressureCheck(int16_t& counter);
// 3.6.5, the foundation reactions.
void WriteFoundationReactions();
// The overturning headings and, when the ground allows it, the omission of the short-term
// check.
void WriteOverturningCheck(const calc::Run& run, int16_t& counter);

}  // namespace report
