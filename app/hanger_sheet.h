#pragma once
// The hanger-hardware sheet of the insiders' menu ("梁受け金物図（printer直）"): the names of the
// joint and splice hardware and one beam-support hardware plan per storey, printed straight
// onto the program's printer through the report line engine, without a dialog.
#include <string>
#include <vector>

namespace app {

// The lines above the plans: "梁受け金物", the six beam-beam and the six column-beam joint
// hardware names, and, when there is usable splice hardware, an empty line, "梁継ぎ手金物" and
// one line per usable entry. The user's names are escaped as every user text of the report.
std::vector<std::string> HangerHardwareLines();

// Prints the sheet on the current printer (with the PDF entry the file is asked for first;
// cancelled, nothing happens). Without a usable printer the printer check's box is all. The
// print mode is back to 0 and the busy count where it was when it returns, also when it throws.
void PrintHangerHardwareSheet();

}  // namespace app
