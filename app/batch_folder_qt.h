#pragma once
// The test menu's batch calculation ("calc All") over one folder, the program started for it as
// it starts for its users but with no project and no second start handed to it. The menu is
// hidden in the window; the batch runner of the build (tools/batch_calculate) and the
// end-to-end tests start it through here.
#include <functional>
#include <string>

namespace app {

// Starts the program with `folder` as its program folder, and so as its working folder
// (the column figures it needs are copied in from `figuresFrom` when the folder lacks them),
// runs the batch calculation over the folder's data files and ends the program as the menu
// command does. `beforeBatch` runs once the program has started, just before the batch.
// Needs a running QApplication. Gives 0 when the batch ran, otherwise the exit code of the
// start that failed (a required file missing, an unusable folder).
int CalculateFolder(const std::string& folder, const std::string& figuresFrom,
                    const std::function<void()>& beforeBatch = {});

}  // namespace app
