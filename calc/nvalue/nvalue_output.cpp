#include "calc/nvalue/nvalue_output.h"

#include "core/run_error.h"

namespace calc {

void RunNValueOutput() { core::NotImplemented("RunNValueOutput"); }
void PrintNValueChapterHead(int16_t) { core::NotImplemented("PrintNValueChapterHead"); }
float ComputeNValueFrameExtent() { core::NotImplemented("ComputeNValueFrameExtent"); }
void PrintNValueLegend() { core::NotImplemented("PrintNValueLegend"); }
void PrintFrameLineElevation(int16_t, int16_t, int16_t, float) { core::NotImplemented("PrintFrameLineElevation"); }
void PrintPullOutPlans() { core::NotImplemented("PrintPullOutPlans"); }
void PrintPullOutPlan(int16_t, int16_t) { core::NotImplemented("PrintPullOutPlan"); }

}  // namespace calc
