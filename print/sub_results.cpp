#include "print/sub_results.h"

#include "core/run_error.h"

namespace print {

void PrintSecondaryMemberResults() { core::NotImplemented("PrintSecondaryMemberResults"); }

void PrintFoundationResults() { core::NotImplemented("PrintFoundationResults"); }

}  // namespace print
