#pragma once
// The check of one horizontal member of the design list (beam, girder, floor girder, sill,
// cantilever) by allowable stresses: its section, loads and analysis, the bending, shear and
// deflection ratios of every design case and, on request, the hardware at both ends. Everything
// lands in the current beam block (beam_block.h); the check judges nothing, its callers read the
// ratios right after the call and compare them with their limits.
#include <cstdint>

namespace calc {

// Checks design record `entry` of `level`. `stationRequest` 1 asks for the station analysis;
// `stationModeUsed` receives 1 when the station analysis ran, else `stationRequest`.
// `checkJoints` non-zero runs the end-joint check. `depthOverride` is a depth in whole cm that
// replaces the record's depth when it is at least 1 (0 = the record's depth).
void DesignBeam(int16_t level, int16_t entry, int16_t stationRequest, int16_t& stationModeUsed,
                int16_t checkJoints, int16_t depthOverride);

// The steps of DesignBeam, also used one by one.
// Loads the record into the block and computes the section, its size factor and its notches.
void PrepareBeamSection(int16_t level, int16_t entry, int16_t depthOverride);
// True (-1) when the beam carries a bearing wall or at least two loaded point items: the
// combined analysis would then add maxima that never meet.
int16_t NeedsStationAnalysis(int16_t level, int16_t entry);
// The share of the net section modulus a tension-side notch of `notchDepth` leaves on a beam of
// `depth`: 0.60 up to a quarter of the depth, 0.45 up to a third, 0 beyond.
float NotchModulusFactor(float notchDepth, float depth);
// Bending, shear and deflection ratios of every design case, then their long-term, short-term
// and overall maxima.
void ComputeBeamRatios();
void SummariseBeamRatios();

// The size factor of glulam: the factor of the first row of the class (1 mixed-grade, 2
// uniform-grade) whose depth limit (cm) is at least `depth`, at most 1.0. No such row logs
// internal error 9999 and gives 0.
float GlulamSizeFactor(float depth, int16_t glulamClass);

}  // namespace calc
