#include "calc/loads/load_takedown.h"

#include "core/run_error.h"

namespace calc {

TakedownTables& takedown() {
    static TakedownTables instance;
    return instance;
}

void ResetTakedownState() { takedown() = TakedownTables{}; }

SixLoads VerticalLoadCases(float, float, float, float) { core::NotImplemented("VerticalLoadCases"); }
void ResetLoadPathTables() { core::NotImplemented("ResetLoadPathTables"); }
void DivideFloorLoads() { core::NotImplemented("DivideFloorLoads"); }
void AddColumnPointLoads() { core::NotImplemented("AddColumnPointLoads"); }
void TakeDownStoreyLoads(int16_t) { core::NotImplemented("TakeDownStoreyLoads"); }
void AccumulateNodeLoads(int16_t) { core::NotImplemented("AccumulateNodeLoads"); }
void PlaceLineAndWallLoads() { core::NotImplemented("PlaceLineAndWallLoads"); }
void RegisterGroupLoads(int16_t, const std::string&) { core::NotImplemented("RegisterGroupLoads"); }
void PlaceLineLoad(int16_t, int16_t, int16_t, int16_t, int16_t, float) {
    core::NotImplemented("PlaceLineLoad");
}
void TransferPointLoad(int16_t, int16_t, int16_t, float) { core::NotImplemented("TransferPointLoad"); }
void SplitSillJunctionLoad(int16_t, int16_t, int16_t, float) {
    core::NotImplemented("SplitSillJunctionLoad");
}
void CarryColumnLoadDown(int16_t, int16_t, int16_t, int16_t, int16_t, const SixLoads&) {
    core::NotImplemented("CarryColumnLoadDown");
}
void PutLoadOnSills(int16_t, int16_t, int16_t, int16_t, int16_t, const SixLoads&) {
    core::NotImplemented("PutLoadOnSills");
}
void SummariseLoadPaths(int16_t) { core::NotImplemented("SummariseLoadPaths"); }
void WarnNegativeAxialForce(const MemberLoadLineReader&) {
    core::NotImplemented("WarnNegativeAxialForce");
}

}  // namespace calc
