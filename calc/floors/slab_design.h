#pragma once
// The base slab of a mat foundation: the two foundation weights handed to the sub program,
// the slab panels enclosed by the sills of the foundation level with the ground reactions of
// their nodes, the two-way reinforcement of every panel, and report section 3.6.7.
//
// The panels, their nodes and the design stay until the next calculate-all run; the report
// prints them without designing again. The rebar and concrete defaults are core's
// (core::InitSlabMaterials); the project's copy is in the general items.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calc/floors/floor_checks.h"
#include "geometry/region.h"

namespace calc {

// Edge-condition slots of a panel: 0 four edges fixed, 1 one edge pinned, 2 two edges pinned,
// 3 none (no moment), 4 four edges pinned.
constexpr int kSlabSlots = 5;
// Moments of a slot: 0 Mx1, 1 Mx2, 2 My1, 3 My2.
constexpr int kSlabMoments = 4;

struct SlabPanel {
    float Lx = 0;   // short side of the outline's bounding box, m
    float Ly = 0;   // long side, m
    float S = 0;    // area of the outline, m2 (its magnitude, whatever way the outline runs)
    double WD = 0;  // design load, N
    int32_t FirstNode = -1;  // first node of the panel in SlabNodePool, -1 none
    float Omega1 = 0;        // WD / S, kN/m2
    float OmegaX = 0;        // share of the short span, kN/m2
    std::array<std::array<float, kSlabSlots>, kSlabMoments> Moments{};     // kN m per m
    std::array<std::array<float, kSlabSlots>, kSlabMoments> SteelAreas{};  // cm2/m
    float AtMax = 0;                                                       // cm2/m
    float BarPitch = 0;                                                    // bar area / AtMax, cm
    float Spacing = 0;  // 100..300 mm, 0 when the panel fails
};

struct SlabNode {
    int16_t X = 0;
    int16_t Y = 0;
    float Load = 0;  // N
    int32_t Next = -1;
};

struct SlabDesignState {
    // Weights of ComputeSlabWeight, N; also handed to the calculation output file.
    float FoundationBuildingWeight = 0;
    float FoundationFloorWeight = 0;

    // Panel outlines in grid indices, in report order, and their count; their vertices as the
    // report lists them (VerticesFromLast: the last vertex, then the others from the first).
    std::vector<geometry::Ring> Outlines;
    std::vector<std::vector<geometry::Point>> OutlineVertices;
    int16_t SlabPanelCount = 0;
    // Entries 0..SlabPanelCount (one spare).
    std::vector<SlabPanel> Panels;

    // Node pool: the nodes of every panel, chained per panel.
    std::vector<SlabNode> SlabNodePool;
    int32_t SlabNodeCapacity = 0;
    int32_t SlabNodeCount = 0;

    // Constants of the last design, cm (a1 in mm2, ft in N/mm2).
    float Dx = 0, Allowance = 0, Dy = 0, Jx = 0, Jy = 0, A1 = 0, Ft = 0;
};

SlabDesignState& slabDesign();
// No panels, no nodes, weights 0.
void ResetSlabDesign();

// The foundation level carries a floor of its own, as grid cells or as polygon panels: the first
// floor's weight is then part of the calculated building weight and the typed first-floor
// weight W1 is not added.
bool FirstFloorOnFoundation();

// Divisor of moment m (0 Mx1 .. 3 My2) under edge-condition slot k; 0 = no such moment.
float SlabMomentDivisor(int moment, int slot);
// Name of the edge condition of slot k ("" for slot 3).
std::string SlabSlotName(int slot);
// The bar spacing in mm for a bar pitch l in cm: 0 below 10 (fails), then 100, 150, 200, 250
// in steps of 5 cm, 300 from 30 cm on.
float SlabBarSpacing(float pitch);

// "D10", "D13", "D10・D13" or "D16" by the bar kind of the general items; another kind is an
// internal error (600) and gives "".
std::string SlabRebarText();
// The same text of a bar choice 0..3; "" for any other choice, which the caller reports.
std::string SlabRebarText(int16_t choice);

// Panel steps.
void SwapSlabOutlines(int16_t i, int16_t j);
void SortSlabOutlines();
void ResetSlabNodes();
// S, Lx and Ly of a panel from its outline in grid indices; S is the outline's area whatever
// way it runs.
void MeasureSlabPanel(SlabPanel& panel, const geometry::Ring& outline);
void AddSlabNode(int16_t panel, int16_t x, int16_t y, float load);
// Designs every panel from its WD, S, Lx and Ly (DesignSlabPanels, with the other floor steps
// in floor_checks.h, finds the panels and their nodes first).
void DesignSlabReinforcement();

// Report section 3.6.7; nothing when there are no panels.
void PrintSlabDesign();
void PrintSlabPanelTable();
// 1 when the panel fails, else 0.
int16_t PrintSlabPanelDetail(int16_t panel);

}  // namespace calc
