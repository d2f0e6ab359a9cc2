/*
 * Turns the enabled and ticked print items into one page-break flag per diagram block.
 */
#include "report_engine/print_section_flags.h"

#include "core/app_state.h"
#include "report_engine/run_services.h"

namespace report::engine {

void SetPrintSectionFlags() {
    PrintChoices& c = printChoices();
    c.PrintSectionGroups.fill(0);
    if (core::app().PrintMode == 0) return;
    for (size_t g = 0; g < c.PrintSectionGroups.size(); ++g) {
        c.PrintSectionGroups[g] = -1;
        for (int16_t i = 0; i <= kDiagramBlockLastItems[g]; ++i) {
            const PrintItem& item = c.PrintItems[static_cast<size_t>(i)];
            // A tick on a disabled item does not count. With item 29 alone chosen, group 0 stays
            // -1 and groups 1 and 2 become 0.
            if (item.Enabled && item.Ticked) {
                c.PrintSectionGroups[g] = 0;
                break;
            }
        }
    }
}

}  // namespace report::engine
