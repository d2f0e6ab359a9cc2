#pragma once
// Summary-sheet data: its new-project defaults and the number format of the CSV writers.
// The data itself lives in the general items (core::general()); the counted text blocks that
// keep its free texts in the data file are datafile::WriteTextBlock / ReadTextBlock.
#include <string>

namespace core {

// Summary-sheet items to their defaults (the project texts are the general items').
void InitSummaryDefaults();

// A single with at least one digit before and one after the decimal point, at most 44
// decimals, trailing zeros after the first decimal dropped: 2 -> "2.0", 0.25 -> "0.25".
std::string FormatRealTrimmed(float value);

}  // namespace core
