#pragma once
// The diagram page of one diaphragm load table (printer mode): the plane of a storey drawn as a
// beam spanning between its diaphragm lines, in three panels from the top of the page: the
// shear diagram with the allowable shear of every band ("Ｑ図"), the moment curve ("Ｍ図") and
// the corrected-moment curve with the largest corrected moment of every span ("Ｍｆ図").
// Every page and panel of a building is drawn to one common scale (MaxDiaphragmEndShear,
// MaxDiaphragmCapacity, MaxDiaphragmMoment, MaxDiaphragmMf in diaphragm_moments.h).
#include <cstdint>

namespace calc {

// The panel kinds, top to bottom on the page.
enum DiaphragmPanel : int16_t {
    kDiaphragmShearPanel = 0,
    kDiaphragmMomentPanel = 1,
    kDiaphragmMfPanel = 2
};

// Storey, case (0 wind, 1 earthquake), load direction and sense. Nothing for the penthouse
// level unless its diaphragm is checked; otherwise a new page with the three panels, and the
// print position at the page's foot so that the report goes on on the next page.
void PrintDiaphragmDiagramPage(int16_t storey, int16_t loadCase, int16_t direction, int16_t sense);
// One panel within the rectangle (twips of the printer). A storey and direction without
// diaphragm lines leave it empty.
void DrawDiaphragmDiagramPanel(int16_t storey, int16_t loadCase, int16_t direction, int16_t sense,
                               int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int16_t panel);

}  // namespace calc
