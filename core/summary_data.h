#pragma once
// Summary-sheet data: its new-project defaults and the number format of the CSV writers.
// The data itself lives in the general items (core::general()); the counted text blocks that
// keep its free texts in the data file are datafile::WriteTextBlock / ReadTextBlock.
#include <string>

#include "core/checked_table.h"

namespace core {

struct GeneralItems;

// The ground reactions worked out for the foundation of an all-timber building, read by the
// base-slab design, the report and the summary sheet. Cleared and filled in every
// calculate-all run; until then they are empty. All values in N.
struct FoundationReactionData {
    // Ground reaction per grid node (X, Y): the column base force plus an even share of the
    // foundation-level weights at every support node; 0 elsewhere.
    Table<double, 2> FoundationReactions;
    float FoundationWallLoad = 0;        // storey-1 wall weight carried to the foundation (Wk)
    float FoundationLineLoad = 0;        // line loads on the foundation level (We)
    float FoundationWeightSum = 0;       // foundation weights, wall weight and line loads
    int16_t FoundationSupportCount = 0;  // support nodes n
    float FoundationSupportShare = 0;    // weight sum / n, 0 without supports
    // (live load on the slab + slab weight) / n, 0 without supports.
    float FoundationSlabShare = 0;
    float FoundationColumnLoadSum = 0;  // long-term loads of the storey-1 columns (Wb)
    float FoundationReactionSum = 0;    // sum of all reactions
};
FoundationReactionData& foundationReactions();
// Empty table, share 0.
void ResetFoundationReactions();

// Summary-sheet items to their defaults (the project texts are the general items').
void InitSummaryDefaults(GeneralItems& g);
// The same on the open project's general items.
void InitSummaryDefaults();

// A single with at least one digit before and one after the decimal point, at most 44
// decimals, trailing zeros after the first decimal dropped: 2 -> "2.0", 0.25 -> "0.25".
std::string FormatRealTrimmed(float value);

}  // namespace core
