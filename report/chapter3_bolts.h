#pragma once
// Section 3.9 of the report, the sill anchor bolts (WriteAnchorBolts in chapters.h).
#include <cstdint>

namespace report {

// Short-term allowable shear of one anchor bolt (N) for a timber species group 1..3 and a
// bolt diameter (12 an M12 bolt, any other an M16); 0 for a group outside 1..3.
float AnchorBoltCapacity(int16_t group, int16_t diameter);
// Bolts a force needs: the next whole number not below force / pa, in single precision;
// 32767 when pa is 0.
int16_t AnchorBoltCount(float force, float pa);

}  // namespace report
