#pragma once
// Writing a file so that its name always holds a whole file: the one it held or the new one.
//
// The new bytes go to a temporary file beside the target (".<name>.tml~XXXXXX" in the same
// folder, so that the rename stays on one file system; a name too long for that keeps a part of
// itself and a hash of the whole, so the temporary name fits wherever the target's does). It
// is written completely, takes the mode of the user's own file it replaces (without set-ID or
// sticky bits; never that of another user's file, else what the umask gives; a mode that cannot
// be set fails the write), is flushed to the disk and only then renamed over the target in one
// step. The temporary file is made, renamed and removed through the target's folder as it was
// opened (platform/link_rule.h), so a folder swapped meanwhile leads nothing elsewhere. A failure
// at any step removes the temporary file and leaves the target as it was; a signal midway leaves
// the target as it was and takes the temporary file away (RemoveOwnTemporaries). Nothing is ever
// removed by its name's pattern: in a folder others may write, a file so named may be anyone's.
//
// A target that is a symbolic link keeps the link: the file it leads to is replaced, when the
// rule of platform/link_rule.h lets the link be followed; a link another user put in a folder
// others may write is refused with that reason, and nothing is written. A target the user may
// not write is refused ("書き込み用に開けません"): one whose mode gives no one write
// permission, for every user (the superuser too), and one the system would not let the user
// open for writing. Every writer of the program that replaces a file the user may have goes
// through here.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/link_rule.h"

namespace platform {

// Why nothing may take the place of `target` (a native path): a folder, FIFO, device or socket
// stands there (after symbolic links), a loop of links, a link the program does not follow
// (platform/link_rule.h), or a file the user may not write.
// Empty when the target is missing or a regular file the user may write.
std::string ReplaceRefusal(const std::string& target);

// How a write treats what stands at its target.
enum class ReplaceMode {
    // A link is followed (as the rule allows) and the regular file it leads to replaced;
    // anything else but a regular file is refused.
    FileBehindLinks,
    // Whatever entry stands at the target, a folder excepted, is replaced by the new regular
    // file: a link itself (never what it leads to), a FIFO, a device.
    InPlaceOfEntry,
};

class ReplacingFile {
  public:
    explicit ReplacingFile(std::string target, ReplaceMode mode = ReplaceMode::FileBehindLinks);
    ~ReplacingFile();  // an uncommitted temporary file is removed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the empty temporary file (refused, with nothing made, when the target is not a
    // regular file). False with the reason in `error`.
    bool Create(std::string& error);
    // Appends bytes to the temporary file.
    bool Write(const char* data, std::size_t size, std::string& error);
    // The temporary file, for a writer that writes it by its name (it may rewrite it whole).
    // Named through the folder as it was opened (/proc/self/fd), so that it is this file
    // whatever the folder's path leads to now.
    std::string TempPath() const;
    // Flushes the temporary file and renames it over the target. False with the reason in
    // `error`; the temporary file is then gone and the target as it was.
    bool Commit(std::string& error);
    // Removes the temporary file; the target stays as it was.
    void Discard();

    // After Create: whether a regular file stands at the name this write replaces, looked at
    // through the folder as it was opened.
    bool ReplacesFile() const;
    // After Create: a copy of the file this write replaces, read through the folder as it was
    // opened, as the new content of `copy` (a native path), written the same way. A copy named
    // beside the target, when no link led the target elsewhere, goes into that same folder:
    // should its path reach another folder now, the copy is refused with that reason. False
    // with the reason in `error`; `copy` is then as it was.
    bool CopyReplacedTo(const std::string& copy, std::string& error) const;

  private:
    // Reaches the target's folder (kept open for the write) and the entry replaced; why
    // nothing may take its place in this write's mode, empty when it may.
    std::string Reach();
    // Why the temporary file may not take the place of the entry reached (what stands there
    // changed, or another folder stands at the path now).
    std::string Refusal() const;

    std::string target_;
    ReplaceMode mode_;
    std::string file_;  // the file replaced: the target, or the one its links lead to
    FolderFd folder_;   // the folder of that file, as opened for the write
    std::string name_;  // its name in that folder
    std::string temp_;  // the temporary file's path, for the messages
    std::string tempName_;
    int fd_ = -1;
};

// `bytes` as the whole new content of `target` (a native path). False with the reason in
// `error`; the target is then as it was.
bool WriteFileReplacing(const std::string& target, const std::string& bytes, std::string& error,
                        ReplaceMode mode = ReplaceMode::FileBehindLinks);
// A copy of the regular file `source` as the new content of `target` (native paths). The source
// is reached through its folder as the link rule allows. False with the reason in `error`; the
// target is then as it was (never cut short or left empty).
bool CopyFileReplacing(const std::string& source, const std::string& target, std::string& error);
// For the tidy of a run a signal ends, once the run no longer moves: removes the temporary
// files of the writes this process is in the middle of. Every one is listed from the moment it is
// made, the signals waiting meanwhile; nothing here allocates, so the run may be held anywhere.
void RemoveOwnTemporaries();

// A temporary file that a writer of its own makes beside its target (a name of its own, written
// whole and renamed over the target): listed for the tidy above while this lives, so that a
// signal between its making and its rename takes it away. Make it before the file is made and
// let it go once the file is renamed or removed.
class OwnTemporary {
  public:
    explicit OwnTemporary(std::string path);
    ~OwnTemporary();
    OwnTemporary(const OwnTemporary&) = delete;
    OwnTemporary& operator=(const OwnTemporary&) = delete;

  private:
    std::string path_;
};

// The steps of a replacing write, in their order.
enum class ReplaceStep { Create, Mode, Write, Flush, Rename };
// Tests only: called before each step with the step and the target; a non-zero result is
// taken as the error number that step failed with. Empty in the program.
std::function<int(ReplaceStep, const std::string& target)>& replaceFaultHook();

}  // namespace platform
