#pragma once
// The folder every program of the system makes its temporary folders in (its work folder, a
// runner's private folder). $TMPDIR names it when that is a folder only the user or the
// superuser owns and no one else may write, or may write only with the sticky bit (as /tmp):
// in any other folder another user could take away or swap the program's folders. Without
// $TMPDIR it is /tmp, held to the same rule. A folder the rule refuses is passed over, the
// process saying so once on standard error, for the user's own run-time folder
// ($XDG_RUNTIME_DIR, when it is the user's alone) or, failing that, the cache folder
// ($XDG_CACHE_HOME, else ~/.cache, made 0700 when missing).
#include <string>

namespace platform {

// Why `folder` may not hold the program's temporary folders ("does not exist", "belongs to
// another user (uid 1001)", "may be written by others (mode 0777) and has no sticky bit");
// empty when it may.
std::string TemporaryFolderRefusal(const std::string& folder);

struct TemporaryFolderChoice {
    std::string folder;      // where temporary folders go, without a final "/"; empty: nowhere
    std::string passedOver;  // the folder $TMPDIR (or /tmp) named, when it was passed over
    std::string why;         // why it was passed over (or, with no folder, why there is none)
};
// The choice for `tmpdir` ($TMPDIR's value; null or empty when it is not set) and the user's
// run-time folder, cache folder and home folder as the environment gives them.
TemporaryFolderChoice ChooseTemporaryFolder(const char* tmpdir, const std::string& runtimeDir,
                                            const std::string& cacheHome, const std::string& home);
// The choice of this process, made from its environment as it stands now (a runner sets
// $TMPDIR for the program it starts); standard error is told once when $TMPDIR is passed over.
TemporaryFolderChoice TemporaryFolderOfProcess();
// The line that says so: "<program>: the temporary folder <path> is not used: <why>; the
// temporary files go to <folder>".
std::string TemporaryFolderPassedOverLine(const std::string& program,
                                          const TemporaryFolderChoice& choice);

}  // namespace platform
