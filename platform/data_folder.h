#pragma once
// The data files of one folder as a folder run takes them up: every entry whose name ends in
// the data files' extension (any letter case), each with its kind. Only a data file is
// calculated; every other entry is passed over with the reason, which the runners print
// beside its name and count as not calculated.
//
// The listing never throws and never waits: an entry is looked at through its links without
// being opened, and only a regular file is opened (without waiting, and closed at once) to
// learn whether it can be read. A FIFO opened plainly for reading would wait for a writer.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class DataEntryKind {
    DataFile,       // a regular file that can be read: it is calculated
    Fifo,           // a FIFO
    Socket,         // a socket
    Device,         // a character or block device
    Folder,         // a folder
    BrokenLink,     // a symbolic link to nothing
    LinkLoop,       // a symbolic link that leads round in a loop (or through too many links)
    Unreadable,     // cannot be looked at or read: no permission (on the way too), an I/O error
    UntrustedLink,  // a link another user put in a folder others may write: never followed
    CaseTwin,       // its name differs from an earlier data file's only in letter case
    ForeignFile,    // a regular file another user owns: never calculated
    BareExtension,  // a regular file named by the extension alone (".Jdt")
    Other,          // any other entry that is no regular file
};

struct DataEntry {
    std::string name;  // the entry's name in the folder, as it stands (not escaped)
    DataEntryKind kind = DataEntryKind::DataFile;
    // Why an entry other than a data file is not calculated: "not a regular file (a FIFO),
    // never opened", "cannot be read (Permission denied)"; the names in it as they stand, for
    // the printer to escape with the rest of its line (PrintableLine). Empty for a data file.
    std::string reason;
};

struct DataFolderListing {
    // Every entry named with the extension, in the byte order of the names.
    std::vector<DataEntry> entries;
    // Why the folder could not be listed, or not to its end; empty when it was listed whole.
    std::string fault;
};

// The entries of `folder` whose names end in `extension` (with its ".", compared without
// regard to ASCII letter case). Of several data files whose names differ only in letter case
// the first in byte order is the data file and each later one a case twin: the outputs of a
// run are named after the data file without regard to letter case on many file systems (and
// by the program's own look-ups), so a twin's outputs would take the first's names. A regular
// file of another user's is
// never a data file (nor the twin of one): in a folder others may write, anyone may put a file
// there, and a run over it would replace or remove the user's outputs of that name. In a
// folder a team shares, the one who calculates copies a colleague's file first: the copy is
// then the calculating user's own.
DataFolderListing ListDataFolder(const std::filesystem::path& folder, const std::string& extension);

// The names of the data files of a listing, in its order.
std::vector<std::string> DataFileNames(const DataFolderListing& listing);

}  // namespace platform
