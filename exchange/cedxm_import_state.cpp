/*
 * Holds the import's one shared state, built on first use.
 */
#include "exchange/cedxm_import_state.h"

namespace exchange::cedxmimport {

ImportState& importState() {
    static ImportState state;
    return state;
}

}  // namespace exchange::cedxmimport
