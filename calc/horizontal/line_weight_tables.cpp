#include "calc/horizontal/line_weight_tables.h"

#include "core/run_error.h"

namespace calc {

void PrintLineWeightTable() { core::NotImplemented("PrintLineWeightTable"); }

void PrintLineWindTable() { core::NotImplemented("PrintLineWindTable"); }

}  // namespace calc
