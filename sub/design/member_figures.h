#pragma once
// The member figures of a report written to file: small metafiles "hs<n>.WMF" in the work
// files' folder (core::WorkFilesFolder; placeable form), recorded in a 240 × 240 window with its
// origin at (-20, -120), with no pen nor font of their own. Each returns the figure name "hs<n>",
// or "" when the figure could not be written (a Warning line names it; no file of it stays behind).
#include <cstdint>
#include <string>

#include "platform/printer_surface.h"

namespace sub {

struct DesignRun;

std::string DrawRafterFigureMetafile(DesignRun& run, int16_t variant, float slope);
std::string DrawBeamFigureMetafile(DesignRun& run, int16_t code, float length, float a);
std::string DrawPostFigureMetafile(DesignRun& run, int16_t code, float length, float a);

// The drawing operations alone, on any surface in the figure's coordinates (tests, players).
void DrawRafterFigureOps(platform::PrinterSurface& s, int16_t variant, float slope);
void DrawBeamFigureOps(platform::PrinterSurface& s, int16_t code, float length, float a);
void DrawPostFigureOps(platform::PrinterSurface& s, int16_t code, float length, float a);

}  // namespace sub
