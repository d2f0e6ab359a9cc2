#include "core/fatal_error.h"

#include <string>

#include "platform/ui.h"

namespace core {

namespace {
uint64_t fatalErrorsShown = 0;
}  // namespace

uint64_t FatalErrorsShown() {
    return fatalErrorsShown;
}

void ShowFatalError(int16_t code) {
    ++fatalErrorsShown;
    platform::ui().MessageBox("致命的エラー F" + std::to_string(code), "TARMELIN",
                              platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace core
