#pragma once
// The reset of the data exchange's own state (export options and offsets, import settings).
namespace exchange {
void ResetExchangeState();
}  // namespace exchange
