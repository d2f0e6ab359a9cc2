#pragma once
// The working form of the general items that a calculation reads, prepared from what the user
// entered on every calculation run, before any load is computed: the dead-load build-up texts
// parsed into their parts and totals, and the user's tie-down, splice and joint hardware ordered
// by capacity with their usable entries counted.
//
// The working tables live here, apart from the input tables of core::general(), so that a
// calculation never rewrites what the user entered. The calculation reads the dead loads from
// here: with a penthouse, its storey takes the penthouse floor and the walls of the storey below
// in these tables only.
//
// Loads in N/m2, hardware capacities in N.
#include <array>
#include <cstdint>
#include <string>

#include "core/general_items.h"

namespace core {

// A dead-load build-up "name : part + part + ... = total", parsed. Parts are entries
// 1..PartCount (entry 0 unused). PartCount is 0 for an empty text and 3 (three empty parts)
// for a text without a part list.
struct DeadLoadParts {
    std::string Name;
    int16_t PartCount = 0;
    std::array<std::string, 11> PartNames;
    std::array<float, 11> PartValues{};
    float Total = 0;
    bool operator==(const DeadLoadParts&) const = default;
};

constexpr int16_t kMaxDeadLoadParts = 10;
// Byte limits of the name of a building part's load and of an other-load's name.
constexpr int32_t kDeadLoadNameLimit = 30;
constexpr int32_t kOtherLoadNameLimit = 12;

// Tension or tension plus shear above this counts as usable hardware.
constexpr float kUsableCapacity = 0.0001f;

struct GeneralPrep {
    // Dead loads. The storey lists are indexed by storey 1..4, OtherDeadLoads by kind 1..14.
    DeadLoadParts RoofDeadLoad, CeilingDeadLoad, PenthouseFloorDeadLoad;
    std::array<DeadLoadParts, 5> FloorDeadLoads, OuterWallDeadLoads, InnerWallDeadLoads;
    std::array<DeadLoadParts, 15> OtherDeadLoads;

    // Tie-down hardware: per entry 0..11 of TieDownHardwareKinds and column end 0..1 the
    // capacity the hardware choice uses; per end the order in which it tries the entries
    // (values 0..10 stand for entries 1..11): the usable ones first, weakest first.
    std::array<std::array<float, 2>, 12> TieDownCapacities{};
    std::array<std::array<int16_t, 11>, 2> TieDownOrder{};
    std::array<int16_t, 2> TieDownUsableCount{};

    // Splice hardware copied for the calculation; the order and range cover entries 0..5.
    std::array<SpliceHardware, 11> HardwareList;
    std::array<int16_t, 11> HardwareListOrder{};
    int16_t HardwareListUsableCount = 0;
    std::array<int16_t, 2> HardwareListUsableRange{-1, -1};

    // Joint hardware per half (0 beam-beam, 1 column-beam): positions 1..6 hold rows 1..6 of
    // JointHardwareTable, the usable ones first by depth range; positions 0 and 7..10 hold their
    // own numbers.
    std::array<std::array<int16_t, 11>, 2> JointHardwareOrder{};
    std::array<int16_t, 2> JointHardwareUsableCount{};
    std::array<int16_t, 2> JointHardwareFirst{-1, -1};
    std::array<int16_t, 2> JointHardwareLast{-1, -1};

    // Marks shown with hardware numbers: 0..2 the full-width blank, 3..12 "Ａ".."Ｊ".
    std::array<std::string, 13> HardwareMarks;

    bool operator==(const GeneralPrep&) const = default;
};

GeneralPrep& generalPrep();

// Parses record.Text: normalises its full-width digits and signs in place (the stored text
// keeps that form), fills parts and sets record.Load to the total. A name longer than
// nameLimit CP932 bytes is cut by whole characters. An unreadable number counts as 0.
void ParseDeadLoadText(DeadLoadRecord& record, DeadLoadParts& parts, int32_t nameLimit);

// Parses every dead-load text of the general items that the building uses into generalPrep():
// roof, ceiling, the penthouse floor (with a penthouse), floors and walls of storeys 1..3, the
// other loads 1..14; with a penthouse the penthouse storey's floor and walls are then set from
// the penthouse floor and the storey below. Storeys and the penthouse switch come from
// core::plan().
void ParseFixedLoadTexts();

// Names entry 0 of TieDownHardwareKinds "通し柱" and builds the hardware tables of
// generalPrep() from the general items.
void SortHardwareTables();

}  // namespace core
