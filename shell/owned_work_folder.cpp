// The owner of a program's own work folder: the hand-over on a move and the one removal.
#include "shell/owned_work_folder.h"

#include <utility>

#include "shell/window_frame.h"
#include "core/app_state.h"

namespace app {

OwnedWorkFolder::OwnedWorkFolder(OwnedWorkFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, {})) {}

OwnedWorkFolder& OwnedWorkFolder::operator=(OwnedWorkFolder&& other) noexcept {
    if (this == &other) return *this;
    Remove();
    folder_ = std::exchange(other.folder_, {});
    return *this;
}

void OwnedWorkFolder::Remove() noexcept {
    if (folder_.empty()) return;
    RemoveOwnWorkFolder(folder_);
    if (core::app().OwnWorkFolder == folder_) core::app().OwnWorkFolder.clear();
    folder_.clear();
}

}  // namespace app
