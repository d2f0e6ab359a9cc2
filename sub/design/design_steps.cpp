#include "sub/design/design_steps.h"

#include "sub/design/ground_design.h"
#include "sub/design/member_design.h"

namespace sub {

namespace {

SubDesignSteps DefaultSteps() {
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

}  // namespace

SubDesignSteps& subDesignSteps() {
    static SubDesignSteps steps = DefaultSteps();
    return steps;
}

void ResetSubDesignSteps() {
    subDesignSteps() = DefaultSteps();
}

}  // namespace sub
