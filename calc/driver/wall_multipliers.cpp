/*
 * Derives the working values of each bearing wall in the plan table and logs a message for walls
 * whose multiplier is zero or above five. CheckWallMultipliers takes the walls storey by storey:
 * geometry first, then the sheathing multiplier as starting value, then either proprietary or
 * coded braces on top of it. Coded braces pass through BraceHeightReduction, BraceTable and
 * AddBrace, and the sums are limited afterwards. Results stay in the wall records and in flags of
 * loads(), where -1 means set. The beam top heights in driver() must be ready beforehand, as walls
 * without a height of their own take them.
 */
#include "calc/driver/wall_multipliers.h"

#include <array>
#include <cmath>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "core/checked_table.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"

namespace calc {

namespace {

constexpr float kDesignMultiplierCap = 5.0f;

// Positions in WarningLine count from 1 with each Japanese character two bytes wide: 14 leading
// characters put nn at 15, the line name at 20 and the two ends at 30 and 38. Rewording the text
// before a placeholder means moving these positions too.
const char* const kOnLineTemplate = "    Warning!  nn階 ?????通り ????? - ????? の耐力壁の壁倍率が";
// The question marks are escaped because two of them before a closing parenthesis would form a
// trigraph. The opening parentheses shift the four names to 21, 29, 39 and 47.
const char* const kObliqueTemplate =
    "    Warning!  nn階 (\?\?\?\?\? , \?\?\?\?\?) - (\?\?\?\?\? , \?\?\?\?\?) の耐力壁の壁倍率が";
const char* const kZeroEnding = "０です。";
const char* const kAboveFiveEnding = "５倍を超えました。";

// Where a wall runs: on an X grid line, on a Y grid line, or diagonally.
enum class WallLine { kOnY = 0, kOnX = 1, kDiagonal = 2 };

std::string WarningLine(const core::BearingWallRecord& w, WallLine line, const std::string& mark,
                        bool zero) {
    const auto& plan = core::plan();
    std::string text =
        std::string(line == WallLine::kDiagonal ? kObliqueTemplate : kOnLineTemplate) +
        (zero ? kZeroEnding : kAboveFiveEnding);
    core::ReplaceBytesAt(text, 15, mark);
    const auto name = [&](int direction, int16_t k) { return plan.GridNamesRight(direction, k); };
    // A wall on a grid line is named by that line and then by its two ends in the other direction;
    // a diagonal wall needs both coordinates of both ends.
    switch (line) {
        case WallLine::kOnX:
            core::ReplaceBytesAt(text, 20, name(0, w.X1));
            core::ReplaceBytesAt(text, 30, name(1, w.Y1));
            core::ReplaceBytesAt(text, 38, name(1, w.Y2));
            break;
        case WallLine::kOnY:
            core::ReplaceBytesAt(text, 20, name(1, w.Y1));
            core::ReplaceBytesAt(text, 30, name(0, w.X1));
            core::ReplaceBytesAt(text, 38, name(0, w.X2));
            break;
        case WallLine::kDiagonal:
            core::ReplaceBytesAt(text, 21, name(0, w.X1));
            core::ReplaceBytesAt(text, 29, name(1, w.Y1));
            core::ReplaceBytesAt(text, 39, name(0, w.X2));
            core::ReplaceBytesAt(text, 47, name(1, w.Y2));
            break;
    }
    return text;
}

// Adds a brace to the wall: multipliers for the two loading directions, reduced, and the
// nominal multiplier to the design multiplier.
void AddBrace(core::BearingWallRecord& w, float first, float second, float nominal) {
    w.BraceMultiplier = {first, second};
    for (int m = 0; m <= 1; ++m) {
        // The directional sums take the reduced values while the nominal multiplier is added
        // whole. Kind 2 with factor 0.875 adds 1.75 and 0.875 to the directions and 1.5 to
        // WallMultiplier. Both sums must already hold the sheathing multiplier.
        w.ReducedBraceMultiplier[m] = w.BraceMultiplier[m] * w.BraceReductionFactor;
        w.DirectionalMultiplier[m] += w.ReducedBraceMultiplier[m];
    }
    w.WallMultiplier += nominal;
}

}  // namespace

float BraceTable(int16_t kind, int column) {
    // In each row the nominal value is the mean of the two directions, for example (5 + 1) / 2 = 3
    // for kind 4.
    static const std::array<std::array<float, 3>, 5> table = {{{1.0f, 1.0f, 1.0f},
                                                               {2.0f, 1.0f, 1.5f},
                                                               {2.5f, 1.5f, 2.0f},
                                                               {5.0f, 1.0f, 3.0f},
                                                               {0.0f, 2.0f, 1.0f}}};
    return table.at(static_cast<std::size_t>(core::CheckedIndex(kind - 1, table.size())))
        .at(static_cast<std::size_t>(column));
}

float BraceHeightReduction(float height, float length) {
    if (!core::general().Routes.AllowableStressRoute) return 1.0f;
    const float ratio = core::SafeDivide(height, length);
    // The factor falls continuously from 1 at a ratio of 3.5: height 2.8 with length 0.7 has ratio
    // 4 and gives 2.45 / 2.8 = 0.875.
    if (ratio > 3.5f) return core::SafeDivide(length * 3.5f, height);
    return 1.0f;
}

void CheckWallMultipliers() {
    auto& plan = core::plan();
    auto& l = loads();
    const auto& g = core::general();
    const float limit = g.WallMultiplierLimit;

    l.DirectionalMultipliersUsed = 0;
    l.AnyTallStoreyBraceReduction = 0;
    l.TallStoreyBraceReduction.Fill(0);

    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        const std::string& mark = plan.StoreyMarks[s];
        // The wall counts are indexed from storey 0, the wall table and the storey marks from
        // storey 1.
        for (int i = 0; i < plan.BearingWallCount[s - 1]; ++i) {
            core::BearingWallRecord& w = plan.BearingWallTable[s][i];
            // Only AddBrace fills this later, so a wall without coded braces would otherwise keep
            // the values of an earlier run.
            w.BraceMultiplier = {0, 0};
            WallLine line;
            if (w.X1 == w.X2) {
                w.Length = core::GridDistance(1, w.Y1, w.Y2);
                line = WallLine::kOnX;
            } else if (w.Y1 == w.Y2) {
                w.Length = core::GridDistance(0, w.X1, w.X2);
                line = WallLine::kOnY;
            } else {
                w.Length = core::GridPointDistance(w.X1, w.Y1, w.X2, w.Y2);
                line = WallLine::kDiagonal;
            }
            // A height below 0.0001 counts as not entered.
            w.EffectiveHeight = w.WallHeight < 0.0001f ? driver().BeamTopHeights[s] : w.WallHeight;
            w.BraceReductionFactor = 0;
            w.DirectionalMultiplier = {w.SheathingMultiplier, w.SheathingMultiplier};
            w.WallMultiplier = w.SheathingMultiplier;
            bool aboveFive = false;

            if (w.BracingSystem == 1 &&
                (w.ProprietaryHighMultiplier > 0 || w.ProprietaryLowMultiplier > 0)) {
                l.DirectionalMultipliersUsed = -1;
                // Proprietary multipliers are stored in tenths, so 27 means 2.7.
                const float high = static_cast<float>(w.ProprietaryHighMultiplier) / 10;
                const float low = static_cast<float>(w.ProprietaryLowMultiplier) / 10;
                // A negative orientation swaps the loading directions in which the high and low
                // values act.
                if (w.ProprietaryOrientation < 0) {
                    w.DirectionalMultiplier[0] += low;
                    w.DirectionalMultiplier[1] += high;
                } else {
                    w.DirectionalMultiplier[0] += high;
                    w.DirectionalMultiplier[1] += low;
                }
                for (float& m : w.DirectionalMultiplier) m = core::MinSingle(m, limit);
                const float mean = (w.DirectionalMultiplier[1] + w.DirectionalMultiplier[0]) / 2;
                // The mean of the limited directions is cut down to one decimal: 3.0 and 2.5 give
                // 2.75, which becomes 2.7.
                w.WallMultiplier = static_cast<float>(std::floor(mean * 10.0f)) / 10;
                w.WallMultiplier = core::MinSingle(w.WallMultiplier, kDesignMultiplierCap);
            } else if (w.BracingSystem == 0) {
                const core::BraceKinds braces = core::DecodeBracingCode(w.BracingCode);
                if (w.BracingCode != 0) {
                    w.BraceReductionFactor = BraceHeightReduction(w.EffectiveHeight, w.Length);
                    if (w.BraceReductionFactor < 0.9999f) l.TallStoreyBraceReduction[s] = -1;
                }
                if (braces.NKind > 0) {
                    // A single brace acts differently in the two directions. An N and a Z brace of
                    // the same kind balance out: for kind 2 without reduction both directions gain
                    // 2 + 1 = 3.
                    if (braces.ZKind == 0) l.DirectionalMultipliersUsed = -1;
                    AddBrace(w, BraceTable(braces.NKind, 0), BraceTable(braces.NKind, 1),
                             BraceTable(braces.NKind, 2));
                }
                if (braces.ZKind > 0) {
                    if (braces.NKind == 0) l.DirectionalMultipliersUsed = -1;
                    AddBrace(w, BraceTable(braces.ZKind, 1), BraceTable(braces.ZKind, 0),
                             BraceTable(braces.ZKind, 2));
                }
                for (float& m : w.DirectionalMultiplier) m = core::MinSingle(m, limit);
                w.WallMultiplier = core::MinSingle(w.WallMultiplier, limit);
                // Tested after the general limit but before the cap of five, which would hide the
                // excess. The extra 0.0001 keeps rounding at exactly five from raising the
                // message.
                aboveFive = w.DirectionalMultiplier[0] > 5.0001f ||
                            w.DirectionalMultiplier[1] > 5.0001f || w.WallMultiplier > 5.0001f;
                w.WallMultiplier = core::MinSingle(w.WallMultiplier, kDesignMultiplierCap);
            }

            // Judged from the inputs, not from the computed sums: no sheathing, and no brace
            // entered for the bracing system in use.
            const bool zero = w.SheathingMultiplier < 0.0001f &&
                              ((w.BracingSystem == 0 && w.BracingCode == 0) ||
                               (w.BracingSystem == 1 && w.ProprietaryHighMultiplier == 0 &&
                                w.ProprietaryLowMultiplier == 0));
            // Deleted walls still get their working values above; only the message is withheld.
            if (w.Deleted != 0 || (!zero && !aboveFive)) continue;
            core::AddCalcMessage(WarningLine(w, line, mark, zero), 0, -1, -1, -1, -1, -1);
        }
    }
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s)
        if (l.TallStoreyBraceReduction[s]) l.AnyTallStoreyBraceReduction = -1;
}

}  // namespace calc
