#pragma once
// Summary-sheet data: its new-project defaults and the number format of the CSV writers.
// The data itself lives in the general items (core::general()); the counted text blocks that
// keep its free texts in the data file are datafile::WriteTextBlock / ReadTextBlock.
#include <string>

#include "core/checked_table.h"

namespace core {

// The ground reactions the summary sheet works out for the foundation, read by the base-slab
// design. The summary sheet clears and fills them in every calculate-all run; until it has
// run they are empty.
struct FoundationReactionData {
    // Ground reaction per grid node (X, Y), N: the column base force plus an even share of the
    // foundation-level weights at every support node; 0 elsewhere.
    Table<double, 2> FoundationReactions;
    // (live load on the slab + slab weight) / number of support nodes, N.
    float FoundationSlabShare = 0;
};
FoundationReactionData& foundationReactions();
// Empty table, share 0.
void ResetFoundationReactions();

// Summary-sheet items to their defaults (the project texts are the general items').
void InitSummaryDefaults();

// A single with at least one digit before and one after the decimal point, at most 44
// decimals, trailing zeros after the first decimal dropped: 2 -> "2.0", 0.25 -> "0.25".
std::string FormatRealTrimmed(float value);

}  // namespace core
