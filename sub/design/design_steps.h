#pragma once
// The family steps of a run, called through one table so that a run can be driven with
// stand-ins: each takes the mode (0 calculation: check and report the input; 1 report: check
// silently, design and write).
#include <cstdint>
#include <functional>

namespace sub {

struct DesignRun;

struct SubDesignSteps {
    std::function<void(DesignRun& run, int16_t mode)> DesignMembersByKind;
    std::function<void(DesignRun& run, int16_t mode)> StripFootingStep;
    std::function<void(DesignRun& run, int16_t mode)> MatSlabStep;
    std::function<void(DesignRun& run, int16_t mode)> GroundBeamStep;
    std::function<void(DesignRun& run, int16_t mode)> SillStep;
    // Section writers of the report pass; each writes nothing when its flag is 0.
    std::function<void(DesignRun& run)> WriteFoundationSection;
    std::function<void(DesignRun& run)> WriteGroundBeamSection;
    std::function<void(DesignRun& run)> WriteSillSection;
};

// Every entry the program's own step.
SubDesignSteps ProgramDesignSteps();

}  // namespace sub
