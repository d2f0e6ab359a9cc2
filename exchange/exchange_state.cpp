#include "exchange/exchange_state.h"

#include "exchange/cedxm_export.h"
#include "exchange/cedxm_settings.h"

namespace exchange {

void ResetExchangeState() {
    ResetCedxmExportState();
    cedxmSettings() = CedxmSettings{};
}

}  // namespace exchange
