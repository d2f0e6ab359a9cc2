#pragma once
// A folder of the program's own: made new with a name no one else can take ("<prefix>" and six
// random characters, in one step by the system) and mode 0700, so that no other user can list,
// read or write what the program keeps there. What a program makes for itself alone (its work
// files, its settings and run-time files when it runs for a script) lives in such a folder,
// and goes with it.
#include <string>

namespace platform {

// Makes "<parent>/<prefix>XXXXXX" (the X's random); in the temporary folder
// (platform/temporary_folder.h) when `parent` is empty: every program makes its own folders so.
// Gives the folder's path without a final "/", or the empty text with the reason in `why`
// ("<parent>: <what the system said>").
std::string MakePrivateFolder(const std::string& prefix, std::string& why,
                              const std::string& parent = {});

// Removes the entry `name` of the folder open as `folder` when it is a file or a link (the link
// itself, never what it leads to); a folder or a missing entry is left. Through the folder's
// descriptor, so a link put in the place of a folder on its path changes nothing.
void RemoveFileEntry(int folder, const std::string& name);

// A private folder removed with all it holds when the object goes (RemoveFolderTree: through
// its descriptors, a link in its place or inside it removed, never followed), unless it was
// released. It is kept open from its making, and its entries are removed through that.
class PrivateFolder {
  public:
    explicit PrivateFolder(const std::string& prefix, const std::string& parent = {});
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Without a final "/"; empty when it could not be made, Why() then telling why.
    const std::string& Path() const { return path_; }
    const std::string& Why() const { return why_; }
    // The folder is the caller's from now on: the object removes nothing.
    std::string Release();
    // Removes the entry `name` (RemoveFileEntry) of the folder as it was made.
    void RemoveEntry(const std::string& name) const;

  private:
    int fd_ = -1;
    std::string path_;
    std::string why_;
};

}  // namespace platform
