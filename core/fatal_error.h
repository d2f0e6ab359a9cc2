#pragma once
#include <cstdint>

namespace core {

// Reports an internal inconsistency: a box "致命的エラー F<code>" with OK only. The caller
// carries on after it; a headless run records the box and never blocks.
void ShowFatalError(int16_t code);

}  // namespace core
