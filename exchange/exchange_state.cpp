/*
 * Puts the export state, the import settings, the underlay and the link hooks back to their
 * initial values in one call.
 */
#include "exchange/exchange_state.h"

#include "exchange/cedxm_export.h"
#include "exchange/cedxm_settings.h"
#include "exchange/jww_link.h"
#include "exchange/jww_underlay.h"

namespace exchange {

void ResetExchangeState() {
    ResetCedxmExportState();
    cedxmSettings() = CedxmSettings{};
    underlay() = Underlay{};
    jwwLinkHooks() = JwwLinkHooks{};
}

}  // namespace exchange
