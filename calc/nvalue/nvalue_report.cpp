#include "calc/nvalue/nvalue_report.h"

#include "core/run_error.h"

namespace calc {

void PrintNValueTable(int16_t, std::vector<std::string>&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&) {
    core::NotImplemented("PrintNValueTable");
}
void PrintCarriedPullOutTable(int16_t, int16_t, std::vector<std::string>&, int16_t&, int16_t&, int16_t&, int16_t&,
                              int16_t&) {
    core::NotImplemented("PrintCarriedPullOutTable");
}
void PrintTotalPullOutTable(int16_t, std::vector<std::string>&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&) {
    core::NotImplemented("PrintTotalPullOutTable");
}

}  // namespace calc
