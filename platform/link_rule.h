#pragma once
// When a run follows a symbolic link, and how it reaches a folder. The program resolves the
// links of the files it writes (so that a link of the user's stays a link) and of the files it
// reads, so the system's own guard for links in shared folders never sees those steps: the
// program keeps the same rule itself. A link is followed only when the user the process runs
// as or the superuser owns it, or when the folder that holds it is the user's or the
// superuser's and no one else may write it. A link another user put anywhere else (a data
// folder open to everyone, /tmp, or a folder of that user's own) is never followed: a write
// does not replace, and a read does not take up, the file it leads to, which may be one of the
// user's that the other user may not read.
//
// A folder is reached one part at a time, each part opened without following a link and the
// links on the way followed only as the rule allows, so that no part of the path can be a link
// the rule refuses. What a run then does in the folder (reads, the temporary file of a write and
// its rename, removals) goes through the folder so opened. Once HoldRunFolders was called, each
// folder opened is kept for the rest of the process: a run opens each folder it works in once,
// and a folder swapped for another (or for a link) after that changes nothing the run does.
// Every write, replace, read and removal of a file the user names goes through here.
#include <sys/stat.h>

#include <string>

namespace platform {

// Why the link `link` (its own status `linkStatus`, not followed), held in the folder of status
// `holder`, is not followed ("a symbolic link of another user's (uid 1001) in a folder others
// may write, which is not followed"); empty when it may be.
std::string LinkRefusalIn(const struct stat& holder, const struct stat& linkStatus);

// A descriptor of an open folder (O_PATH), closed with this.
class FolderFd {
  public:
    FolderFd() = default;
    explicit FolderFd(int fd) : fd_(fd) {}
    ~FolderFd() { Reset(); }
    FolderFd(FolderFd&& other) noexcept : fd_(other.Release()) {}
    FolderFd& operator=(FolderFd&& other) noexcept;
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release();
    void Reset();

  private:
    int fd_ = -1;
};

// The folder `path` (a native path) opened as the rule allows; closed, with the reason in
// `why` and the error number in `error`, when a part of it is missing, no folder, or a link the
// rule refuses. Kept for the rest of the process once HoldRunFolders was called.
FolderFd OpenFolder(const std::string& path, std::string& why, int& error);

// From now on every folder opened is kept, and a path through it reached through the folder as
// it was first opened (an unattended run calls this as it starts).
void HoldRunFolders();

// An entry of a folder as a path reaches it: the folder opened, and the entry's name in it.
struct FolderEntry {
    FolderFd folder;
    std::string name;
    // The path of the entry as the links lead to it (the path itself when none was followed).
    std::string file;
    // Why a link on the way was not followed (the entry is then that link); empty when none
    // was refused.
    std::string refusal;
    // The error number when the folder could not be reached (a part missing, no folder); 0
    // when it was.
    int error = 0;
};
// The entry `path` names (a native path): its folder opened as above and, when `followLinks`,
// the links at the entry followed as the rule allows to the entry they lead to, which need
// not exist. A chain too long to be followed ends at its last link, as the system would
// refuse it.
FolderEntry ReachEntry(const std::string& path, bool followLinks);

// Where the links from `path` lead as the rule allows.
struct FollowedLinks {
    // The file the last link leads to (the path itself when it is no link); it need not exist.
    std::string file;
    // Why a link on the way was not followed (the file is then that link); empty when none was
    // refused.
    std::string refusal;
};
// Follows the symbolic links from `path` (a native path), each one only as the rule allows.
FollowedLinks FollowLinks(const std::string& path);

// Removes the file or link `path` names (never what a link leads to) through its folder
// reached as above; a folder stays. False with the error number in `error`.
bool RemovePathEntry(const std::string& path, int& error);

}  // namespace platform
