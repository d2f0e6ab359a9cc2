#pragma once
// The hardware at both ends of the beam in the current beam block (beam_block.h): the long-term
// shear Q and the tension TN that the floor diaphragm and the bearing walls put on each end are
// compared with the hardware's shear capacity sQa and tension capacity Ta as TN/Ta + Q/sQa, and
// the shear alone per design case. Ends marked for an automatic choice get their hardware chosen
// first. Off the allowable-stress route only the default hardware is given to automatic ends.
//
// Hardware classes of an end: 0 beam-beam and 1 column-beam (the two halves of the joint
// hardware table, numbers 1..10, 0 none), 2 splice hardware (the splice list, numbers 0..10).
#include <array>
#include <cstdint>
#include <functional>

namespace calc {

// A joint record of the floor-diaphragm check (a bearing-wall joint) as the end check matches it:
// storey, direction (0 on a line along X, 1 along Y), line, grid index along the line, side (+1
// the joint is at a member's start, -1 at its end) and the wall's pull-out force TN2 (N).
struct BeamEndJointRecord {
    int16_t Storey = 0;
    int16_t Direction = 0;
    int16_t LineIndex = 0;
    int16_t Position = 0;
    int16_t Side = 0;
    float TN2 = 0;
};

// Where the end check reads the floor-diaphragm results and writes its results back. The defaults
// read the diaphragm's JointForces (0 outside the dimensioned tables) and the brace-end joint list
// of calc::horizontal(), and take a design record's end as on the floor outline when the record
// lies on the perimeter; the outline test's owner installs the real one.
struct BeamEndJointSources {
    // Joint force TN1 (N) of (storey, direction index 0..1, grid interval).
    std::function<float(int16_t storey, int16_t direction, int16_t interval)> DiaphragmJointForce;
    // -1 when end `end` (0, 1) of design record (level, entry) lies on its level's floor outline.
    std::function<int16_t(int16_t level, int16_t entry, int16_t end)> EndOnFloorOutline;
    std::function<int16_t()> JointRecordCount;
    std::function<BeamEndJointRecord(int16_t index)> JointRecord;
    // Hardware of the end that the record belongs to.
    std::function<void(int16_t index, int16_t hardwareClass, int16_t hardwareCode)>
        SetJointRecordHardware;
    // The end's tension capacity and the record's ratio TN/Ta.
    std::function<void(int16_t index, float tensionCapacity, float ratio)> SetJointRecordCheck;
};
BeamEndJointSources& beamEndJointSources();
// The defaults named above.
void ResetBeamEndJointSources();

// Checks the ends of design record (level, entry), which the beam block holds with its ratios.
void CheckEndJoints(int16_t level, int16_t entry, int16_t stationModeUsed);
// Chooses the hardware of the automatic ends of the record and writes the numbers into it (and
// the joint codes into its span record). Returns per end (start, end) whether it took part in
// the choice.
std::array<bool, 2> SelectEndJointHardware(int16_t level, int16_t entry);

// One piece of end hardware: Found false for no hardware.
struct EndHardwareCapacity {
    bool Found = false;
    float Shear = 0;       // sQa, N (0 for splice hardware)
    float Tension = 0;     // Ta, N
    int16_t MinDepth = 0;  // mm, 0 = no limit
    int16_t MaxDepth = 0;
};
// The hardware of number `number` in class `hardwareClass`. Number 0 of classes 0 and 1 and a
// negative number are no hardware; a number or class outside its table is no hardware and logs
// an Error line naming end `end` of design record (level, entry).
EndHardwareCapacity EndHardwareOf(int16_t hardwareClass, int16_t number, int16_t level,
                                  int16_t entry, int16_t end);

}  // namespace calc
