#pragma once
#include <cstdint>
#include <string>

namespace core {

// Reports an internal inconsistency: a box "致命的エラー F<code>" with OK only. The caller
// carries on after it; a headless run records the box and never blocks.
void ShowFatalError(int16_t code);
// The same box with what was wrong, and where, on the lines below the number.
void ShowFatalError(int16_t code, const std::string& about);

// How many such boxes have been shown since the program started (a routine that keeps its
// results for reuse keeps only those of runs that showed none).
uint64_t FatalErrorsShown();

}  // namespace core
