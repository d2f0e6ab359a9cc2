#pragma once
// The overturning check of the building on its foundation and the short-term ground pressure
// the overturning moment causes: total weight, seismic and wind overturning moments, the base
// extent with its centre, the eccentricity of the resultant, the ground-pressure factor, the
// pressure and its ratio to twice the allowable bearing capacity; and their two report texts.
//
// ComputeOverturning (declared with the other floor steps) writes every value of a run's
// OverturningState in each pass of the load and wall sequence; the report only reads them.
#include <array>
#include <cstdint>

#include "calc/floors/floor_checks.h"
#include "core/checked_table.h"

namespace calc {

struct OverturningState {
    float OverturningWeight = 0;                    // ΣW, N
    core::Indexed<double, 0, 4> OverturningLevers;  // H per storey, m
    // Per direction (0 X, 1 Y).
    std::array<float, 2> SeismicOverturningMoment{};  // ΣME, N m
    std::array<float, 2> WindOverturningMoment{};     // ΣMW, N m
    std::array<float, 2> MaxOverturningMoment{};      // ΣM, N m
    std::array<float, 2> BaseStart{};                 // sp, m
    std::array<float, 2> BaseEnd{};                   // ep, m
    std::array<float, 2> BaseWidth{};                 // L, m
    std::array<float, 2> OverturningCentre{};         // O, m
    std::array<float, 2> CentroidOffset{};            // L0, m
    std::array<float, 2> BaseEccentricity{};          // e, m
    std::array<float, 2> KernRadius{};                // r, m
    // αe; 0 when the resultant lies at or beyond the base's half width (e >= L / 2), where
    // no pressure distribution exists.
    std::array<float, 2> GroundPressureFactor{};
    std::array<float, 2> ShortTermGroundPressure{};  // sσe, N/m2 (0 when e >= L / 2)
    // sσe / 2qa; 1e30 when e >= L / 2, so that it fails like the text.
    std::array<float, 2> GroundPressureRatio{};
};

// Grid-index extent of the sills (kind 32) of a level; minimums start at 32767, maximums at
// -32767.
void SillExtent(int16_t level, int16_t& minX, int16_t& minY, int16_t& maxX, int16_t& maxY);
// The same for the columns of the level.
void ColumnExtent(int16_t level, int16_t& minX, int16_t& minY, int16_t& maxX, int16_t& maxY);
// BaseStart, BaseEnd and BaseWidth: the typed frame when both widths are given, else the
// sills of the lowest member level, else its columns, else 0.
void ComputeBaseExtent(OverturningState& o);

// The earthquake and wind tables; in file mode the overturn message when a ratio is below 1.
void PrintOverturningTable(const OverturningState& o);
// The ground-pressure calculation; in file mode the message when a direction fails.
void PrintOverturningText(const OverturningState& o);

}  // namespace calc
