#pragma once
// The one owner of a program's own work folder: the folder a start made for its work files
// (app::MakeWindowWorkFolder, or a command-line run's), removed with all it holds when its
// owner goes.
#include <string>
#include <utility>

namespace app {

// Holds the path of a work folder the program made for itself and removes that folder, once,
// when it goes. Moving hands the folder over and leaves the source owning nothing; a move over
// an owner that holds a folder removes that folder first. While it owns the folder that
// core::AppState::OwnWorkFolder names, that name is cleared with the folder.
class OwnedWorkFolder {
  public:
    OwnedWorkFolder() = default;
    // Takes over `folder` (with its final "/"); an empty path owns nothing.
    explicit OwnedWorkFolder(std::string folder) : folder_(std::move(folder)) {}
    ~OwnedWorkFolder() { Remove(); }
    OwnedWorkFolder(OwnedWorkFolder&& other) noexcept;
    OwnedWorkFolder& operator=(OwnedWorkFolder&& other) noexcept;
    OwnedWorkFolder(const OwnedWorkFolder&) = delete;
    OwnedWorkFolder& operator=(const OwnedWorkFolder&) = delete;

    // The folder owned, empty when none is.
    const std::string& Path() const { return folder_; }
    bool Empty() const { return folder_.empty(); }

  private:
    void Remove() noexcept;
    std::string folder_;
};

}  // namespace app
