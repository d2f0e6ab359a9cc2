#include "calc/loads/load_takedown.h"

#include "core/run_error.h"

namespace calc {

void ResetLoadPathTables() { core::NotImplemented("ResetLoadPathTables"); }
void DivideFloorLoads() { core::NotImplemented("DivideFloorLoads"); }
void AddColumnPointLoads() { core::NotImplemented("AddColumnPointLoads"); }
void TakeDownStoreyLoads(int16_t) { core::NotImplemented("TakeDownStoreyLoads"); }

}  // namespace calc
