#pragma once
#include <cstdint>

namespace core {

// Reports an internal inconsistency: a box "致命的エラー F<code>" with OK only. The caller
// carries on after it; a headless run records the box and never blocks.
void ShowFatalError(int16_t code);

// How many such boxes have been shown since the program started (a routine that keeps its
// results for reuse keeps only those of runs that showed none).
uint64_t FatalErrorsShown();

}  // namespace core
