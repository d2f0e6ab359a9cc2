#pragma once
// The diagram page of one diaphragm load table (printer mode): the plane's loads, shears and
// moments along its diaphragm lines.
#include <cstdint>

namespace calc {

// Storey, case (0 wind, 1 earthquake), load direction and sense.
void PrintDiaphragmDiagramPage(int16_t storey, int16_t loadCase, int16_t direction, int16_t sense);

}  // namespace calc
