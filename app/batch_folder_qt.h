#pragma once
// The test menu's batch calculation ("calc All") over one folder, the program started for it as
// it starts for its users but with no project and no second start handed to it. The menu is
// hidden in the window; the batch runner of the build (tools/batch_calculate) and the
// end-to-end tests start it through here.
#include <functional>
#include <string>
#include <vector>

#include "platform/data_folder.h"

namespace app {

// How the batch left one data file.
enum class BatchOutcome {
    Calculated,      // the calculation reached its end with the whole house
    MembersLeftOut,  // it reached its end without some of the house (the log's last line
                     // names the members removed and the internal errors met)
    Stopped,         // read, but the calculation stopped at its checks or failed
    Refused,         // the reader refused the file: nothing was calculated
};

struct BatchFile {
    std::string path;  // the data file
    BatchOutcome outcome = BatchOutcome::Refused;
    // The boxes shown while the batch took up the file (its reading and its calculation), one
    // text each; for a refused file these are what the reader said.
    std::vector<std::string> said;
    std::string refusal;  // a refused file: why, as its message log holds it
    // Whether this batch wrote its message log into the output folder.
    bool logWritten = false;
};

struct FolderRun {
    // 0 when the program started and the batch ran, otherwise the exit code of the start that
    // failed (a required file missing, an unusable folder).
    int startStatus = 0;
    std::vector<BatchFile> files;   // in the order the batch took them up
    std::vector<std::string> said;  // boxes shown outside any file (the start, the end)
    // The entries named like data files that the batch never takes up, each with its reason
    // (no regular file, unreadable, a case twin, the extension alone, another user's), in name
    // order; then those the batch read that were not the user's own, in the order read.
    std::vector<platform::DataEntry> passedOver;
    // Why the folder could not be listed (or not to its end); empty when it was.
    std::string listingFault;
    // Why the output folder (`outputFolder`) was refused, so that no file was taken up (a
    // symbolic link, a folder of another user's or one others may write); empty when it was
    // used.
    std::string outputFolder, outputFault;
};

// Starts the program with `programFolder` as its program folder (the column figures it needs
// must lie there) and `folder` as its working folder, runs the batch calculation over the
// folder's data files and ends the program as the menu command does. Each data file leaves
// its outputs in <folder>/outdata/; a refused file leaves its message log there too, holding
// the refusal; an entry the batch passes over gets nothing there. `beforeBatch` runs once the
// program has started, just before the batch.
// Needs a running QApplication.
FolderRun CalculateFolder(const std::string& folder, const std::string& programFolder,
                          const std::function<void()>& beforeBatch = {});

// The message log of a refused file, as the batch keeps a log: CP932, each line behind the
// message window's link column and ended by CR LF.
std::string RefusalMessageLog(const std::string& refusal);

}  // namespace app
