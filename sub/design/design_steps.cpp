#include "sub/design/design_steps.h"

#include "core/run_error.h"
#include "sub/design/member_design.h"

namespace sub {

namespace {

SubDesignSteps DefaultSteps() {
    SubDesignSteps s;
    s.DesignMembersByKind = DesignMembersByKind;
    s.StripFootingStep = [](int16_t) { core::NotImplemented("布基礎の設計 (StripFootingStep)"); };
    s.MatSlabStep = [](int16_t) { core::NotImplemented("べた基礎の設計 (MatSlabStep)"); };
    s.GroundBeamStep = [](int16_t) { core::NotImplemented("地中梁の設計 (GroundBeamStep)"); };
    s.SillStep = [](int16_t) { core::NotImplemented("土台の設計 (SillStep)"); };
    s.WriteFoundationSection = [] { core::NotImplemented("基礎の設計の出力 (WriteFoundationSection)"); };
    s.WriteGroundBeamSection = [] { core::NotImplemented("地中梁の設計の出力 (WriteGroundBeamSection)"); };
    s.WriteSillSection = [] { core::NotImplemented("土台の設計の出力 (WriteSillSection)"); };
    return s;
}

}  // namespace

SubDesignSteps& subDesignSteps() {
    static SubDesignSteps steps = DefaultSteps();
    return steps;
}

void ResetSubDesignSteps() { subDesignSteps() = DefaultSteps(); }

}  // namespace sub
