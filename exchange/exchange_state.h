#pragma once
// The reset of the data exchange's own state (export options and offsets, import settings,
// the underlay with its options, the link import's window hook).
namespace exchange {
void ResetExchangeState();
}  // namespace exchange
