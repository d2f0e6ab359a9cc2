#pragma once
// Range checks before a run and before each member is designed. Bounds are singles and
// inclusive. Mode 0 (calculation) writes the messages; mode 1 (report) is silent and stops at
// the first failed field. Each member check returns -1 when every field passed, else 0.
#include <cstdint>
#include <string>

#include "sub/program/sub_data.h"

namespace sub {

struct DesignRun;

struct MemberDesignState;

int16_t InRange(float value, float min, float max);
// "    Error!    " + name + "の値が不正です。" and one more input error.
void CheckGeneralValue(DesignRun& run, const std::string& name, float value, float min, float max);
// "    Warning!  " + name + "の値が不正です。" and one more foundation warning.
void CheckFoundationValue(DesignRun& run, const std::string& name, float value, float min,
                          float max);
// The general items, once per run.
void CheckGeneralItems(DesignRun& run);

// Kinds 1-13, on the member's design `s`: sets Span (kinds 2, 4 and 12) and SlopedSpan, clears
// the inputs the kind does not use, and sets the kind's group flag.
int16_t CheckSecondaryMember(DesignRun& run, MemberDesignState& s, int16_t mode);
// The other families check a working copy of the member record (which the check may change:
// the values a kind does not use become 0) under the heading the step built.
int16_t CheckMatSlab(DesignRun& run, int16_t mode, MemberRecord& m, const std::string& heading);
int16_t CheckGroundBeam(DesignRun& run, int16_t mode, MemberRecord& m, const std::string& heading);
int16_t CheckSill(DesignRun& run, int16_t mode, MemberRecord& m, const std::string& heading);
int16_t CheckStripFooting(DesignRun& run, int16_t mode, MemberRecord& m,
                          const std::string& heading);

}  // namespace sub
