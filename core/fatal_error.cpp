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
    ShowFatalError(code, std::string());
}

void ShowFatalError(int16_t code, const std::string& about) {
    ++fatalErrorsShown;
    // Titled by the program that shows it (the sub program shares this box).
    const std::string& product = app().ProductName;
    std::string text = "致命的エラー F" + std::to_string(code);
    if (!about.empty()) text += "\r\n" + about;
    platform::ui().MessageBox(text, product.empty() ? "TARMELIN" : product,
                              platform::BoxButtons::Ok, platform::BoxIcon::None);
}

}  // namespace core
