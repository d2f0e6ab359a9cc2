/*
 * Marks the data as changed after an edit, by the hook or by default, and turns a single into
 * text.
 */
#include "sub/program/sub_input_support.h"

#include <cstdio>

#include "core/app_state.h"
#include "sub/design/report_driver.h"

namespace sub {

SubInputHooks& subInputHooks() {
    static SubInputHooks hooks;
    return hooks;
}

void MarkInputChanged() {
    if (subInputHooks().markChanged) {
        subInputHooks().markChanged();
        return;
    }
    core::app().DataModified = -1;
    DisablePrintItems();
}

std::string PlainSingleText(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    std::string text = buffer;
    // Negative zero prints as "-0"; a small value such as -1E-10 keeps its sign.
    if (text == "-0") text = "0";
    return text;
}

}  // namespace sub
