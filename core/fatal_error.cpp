#include "core/fatal_error.h"

#include <string>

#include "platform/ui.h"

namespace core {

void ShowFatalError(int16_t code) {
    platform::ui().MessageBox("致命的エラー F" + std::to_string(code), "TARMELIN",
                              platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace core
