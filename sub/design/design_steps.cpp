/*
 * Binds each entry of the step table to the program function of the same name; the table is
 * returned by value, so a caller can swap single entries in its own copy.
 */
#include "sub/design/design_steps.h"

#include "sub/design/ground_design.h"
#include "sub/design/member_design.h"

namespace sub {

SubDesignSteps ProgramDesignSteps() {
    SubDesignSteps s;
    s.DesignMembersByKind = DesignMembersByKind;
    s.StripFootingStep = StripFootingStep;
    s.MatSlabStep = MatSlabStep;
    s.GroundBeamStep = GroundBeamStep;
    s.SillStep = SillStep;
    s.WriteFoundationSection = WriteFoundationSection;
    s.WriteGroundBeamSection = WriteGroundBeamSection;
    s.WriteSillSection = WriteSillSection;
    return s;
}

}  // namespace sub
