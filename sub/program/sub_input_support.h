#pragma once
// What the sub program's two input windows share: marking the data changed after an edit,
// and the hook through which the main window may take that over.
#include <functional>
#include <string>

namespace sub {

struct SubInputHooks {
    // Replaces the default marking when set (the main window's own routine).
    std::function<void()> markChanged;
};

SubInputHooks& subInputHooks();

// The data changed: DataModified := -1 and the report parts of the print dialog are disabled,
// so that a report of the data before the change cannot be printed. Through the hook when set.
void MarkInputChanged();

// The plain text of a single: the shortest general form with up to 7 significant digits
// ("300", "2", "0.5").
std::string PlainSingleText(float value);

}  // namespace sub
