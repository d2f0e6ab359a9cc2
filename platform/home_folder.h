#pragma once
// The user's home folder, for every program of the system.
#include <string>

namespace platform {

// $HOME when it names an existing folder by an absolute path; otherwise (unset, empty,
// relative, or naming nothing) the home folder of the user's account entry, when that is an
// existing folder by an absolute path; otherwise empty. So a program started without a usable
// HOME (by cron, `env -i`, a service) still finds the folders below the user's home.
std::string HomeFolder();

}  // namespace platform
