#pragma once
// When a run follows a symbolic link. The program resolves the links of the files it writes
// (so that a link of the user's stays a link) and of the files it reads, so the system's own
// guard for links in shared folders never sees those steps: the program keeps the same rule
// itself. A link is followed only when the user the process runs as or the superuser owns it,
// or when the folder that holds it is one no one but its owner may write (a link there was put
// by that owner). A link another user put in a folder others may write (a data folder open to
// everyone, /tmp) is never followed: a write does not replace, and a read does not take up,
// the file it leads to, which may be one of the user's that the other user may not read.
// Every write, replace and read of a file the user names goes through here.
#include <sys/stat.h>

#include <string>

namespace platform {

// Why the link `link` (its own status `linkStatus`, not followed) is not followed ("a symbolic
// link of another user's (uid 1001) in a folder others may write, which is not followed");
// empty when it may be.
std::string LinkRefusal(const std::string& link, const struct stat& linkStatus);

// Where the links from `path` lead as the rule allows.
struct FollowedLinks {
    // The file the last link leads to (the path itself when it is no link); it need not exist.
    std::string file;
    // Why a link on the way was not followed (the file is then that link); empty when none was
    // refused.
    std::string refusal;
};
// Follows the symbolic links from `path` (a native path), each one only as the rule allows. A
// chain too long to be followed ends at its last link, as the system would refuse it.
FollowedLinks FollowLinks(const std::string& path);

}  // namespace platform
