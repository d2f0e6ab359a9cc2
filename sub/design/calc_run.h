#pragma once
// The calculation run of the sub program: the check pass over the general items and every
// member family, then the report pass that writes the report file; the calculate command's
// body; and the hidden batch over the data files of the work folder.
#include <memory>

namespace sub {

struct DesignRun;
struct SubServices;

// One run over the current data with `services` (the shell's; a run keeps a reference to them,
// so they outlive it): a fresh DesignRun, which it returns whatever became of it (the window
// keeps it for its viewer and its printer).
std::shared_ptr<DesignRun> CalculateAll(const SubServices& services);
// How `run` went for its data (the messages of the run are the current ones): to its end with every
// member designed; to its end with something left out (a member its check refused, one of a kind
// not known or not designed, or the foundation and ground beams stopped by the general items: the
// run state's LeftOutMembers and FoundationWarningCount; or an internal error the design met, its
// InternalErrors); or not to its end (the general items stopped
// it, or an error did: the messages lack the run's closing line).
enum class RunOutcome { Calculated, MembersLeftOut, NotToItsEnd };
RunOutcome LastRunOutcome(const DesignRun& run);
void PrepareCalculation(DesignRun& run);
void RunDesignSteps(DesignRun& run);
// The calculate command: the report file beside the data file (".J2O"; an untitled data set
// writes "無題.J2O" in the work folder), the message window emptied, then CalculateAll; its run.
std::shared_ptr<DesignRun> CalculateCurrentData(const SubServices& services);
// Every "*.j2d" of the work folder (any letter case; `platform::ListDataFolder`'s data files,
// so of names that differ only in letter case the first), in random order, into "outdata/"
// with its ".mes" messages; the member figures it drew ("hs<n>.WMF" of the work files' folder,
// core::WorkFilesFolder) are removed afterwards, by number. What it does not calculate is named on
// standard error ("tmlsub: <name>: <why>", the name's control characters escaped), as the folder
// runners name it: each entry the listing passes over with its reason (a case twin, a file named
// ".J2d" alone, no regular file, unreadable), each data file the reader refuses (its ".mes" then
// holds the refusal), and a folder that could not be listed to its end; and, as `sub_calculate`
// names them, each file whose run did not reach its end and each member a run left out. True
// when there was nothing of the kind.
bool BatchCalculateJ2d(const SubServices& services);
// Clears the print items and the print dialog (tests).
void ResetSubRunState();

}  // namespace sub
