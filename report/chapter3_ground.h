#pragma once
// Section 3.6 of the report, ground and foundation (WriteFoundationChapter in chapter3.h),
// its sub-sections, and the services of other layers it calls.
#include <cstdint>
#include <functional>

namespace report {

// Where section 3.6 meets code written elsewhere; defaults to the owners' functions (or a
// "not implemented" error until that exists); tests replace them.
struct GroundServices {
    // The sub program's foundation results (printer mode), in place of the built-in text.
    std::function<void()> PrintFoundationResults;
    // The overturning tables and the short-term ground-pressure text, and section 3.6.7.
    std::function<void()> PrintOverturningTable, PrintOverturningText, PrintSlabDesign;
};
GroundServices& groundServices();
void ResetGroundServices();

// Headings 3.6, 3.6.1 and (strip footing) 3.6.2 with the long-term contact pressure; the
// counter is a three-digit section code, advanced by one per heading.
void WriteContactPressureCheck(int16_t& counter);
// 3.6.5, the foundation reactions.
void WriteFoundationReactions();
// The overturning headings and, when the ground allows it, the omission of the short-term
// check.
void WriteOverturningCheck(int16_t& counter);

}  // namespace report
