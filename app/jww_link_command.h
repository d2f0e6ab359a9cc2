#pragma once
// The menu command that builds the plan from JW_CAD's link file.
#include "shell/commands.h"
#include "shell/file_commands.h"

namespace app {

// Asks first; on Yes offers to save a changed project, then runs the link import.
void JwwLinkCommand(FileCommandHost& host);
void RegisterJwwLinkCommand(CommandTable& table, FileCommandHost& host);

}  // namespace app
