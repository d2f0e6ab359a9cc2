#pragma once
// A folder of outputs below a data folder ("outdata/"), used only through the folder as it was
// opened: it is never reached through a symbolic link, it must be the user's own and closed to
// everyone else's writes, and each entry is removed, written and renamed relative to the open
// folder, so that whoever else may write the data folder (and swap "outdata" for a link, at any
// moment) cannot lead a removal or a write anywhere else.
#include <functional>
#include <string>

namespace platform {

class OutputFolder {
  public:
    // Opens the folder `name` below the folder `parent`, made (mode 0755) when missing. Refused,
    // Why() telling why, when the entry is a symbolic link or no folder, belongs to another
    // user, or its group or anyone may write it.
    OutputFolder(const std::string& parent, const std::string& name);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Why() const { return why_; }
    // "<parent>/<name>/", the folder as the messages name it.
    const std::string& Path() const { return path_; }

    // Removes the entry `name` when it is a file or a link (the link itself, never what it leads
    // to); a folder stays, as does everything else in the folder.
    void RemoveEntry(const std::string& name);
    // `bytes` as the whole new content of `name`: written to a temporary file in the folder,
    // flushed to the disk and only then renamed over `name` in one step (a link of that name is
    // replaced, never followed). False with the reason in `error`; `name` is then as it was and
    // the temporary file gone.
    bool WriteEntry(const std::string& name, const std::string& bytes, std::string& error);
    // The same with the content of the regular file `source` (a path outside the folder).
    bool CopyIn(const std::string& source, const std::string& name, std::string& error);

  private:
    // `write(fd)` fills the temporary file fd (false with the reason in errno); the rest as
    // WriteEntry says.
    bool ReplaceEntry(const std::string& name, const std::function<bool(int)>& write,
                      std::string& error);

    int fd_ = -1;
    std::string path_;
    std::string why_;
};

}  // namespace platform
