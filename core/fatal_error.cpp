#include "core/fatal_error.h"

#include <string>

#include "core/app_state.h"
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
    // Titled by the program that shows it (the sub program shares this box).
    const std::string& product = app().ProductName;
    platform::ui().MessageBox("致命的エラー F" + std::to_string(code),
                              product.empty() ? "TARMELIN" : product, platform::BoxButtons::Ok,
                              platform::BoxIcon::None);
}

}  // namespace core
