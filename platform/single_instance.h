#pragma once
// Hand-over of a second start's data file to the running instance of the same user.
// A record is the full path of the file exactly as the file system names it, byte for byte
// (no code-page conversion: a Linux file name is any bytes but "/" and NUL), followed by three
// NUL bytes; an empty path asks for a new project. Nothing inside the path is read as syntax,
// so quotes, blanks, line ends and leading "-" arrive intact, and as no file name holds a NUL
// the cut at the first NUL keeps the whole path. Over the local socket each record goes as a
// 32-bit little-endian byte count followed by the bytes.
#include <cstdint>
#include <string>

namespace platform {

// The part before the first NUL character, or the whole text when it has none.
std::string CutAtNull(const std::string& text);

// The record bytes of a path: the path's bytes + 3 NUL bytes.
std::string EncodeHandOverData(const std::string& path);
// The path from received record bytes: the part before the first NUL.
std::string DecodeHandOverData(const std::string& data);

// Records larger than this are refused by the receiver (a path is far smaller).
constexpr uint32_t kMaxHandOverBytes = 64 * 1024;

// One framed record for the socket: byte count (cbData) then the record bytes.
std::string FrameHandOver(const std::string& path);

enum class FrameStatus { Incomplete, Complete, Refused };
// Takes one record from the front of `buffer` when it is complete (removing its bytes)
// and gives the path it carries. Refused when the byte count exceeds the limit; the
// receiver then drops the connection.
FrameStatus TakeHandOverFrame(std::string& buffer, std::string& path);

// The box of a start with a window whose socket cannot be made (`why`: its path and the
// reason, in Japanese): another copy may be running unseen, and later starts will not find
// this one.
std::string NotListeningText(const std::string& why);

// The line on standard error of a start that could take no turn (`why`: the lock's path and
// the reason), from `program`.
std::string NoTurnLine(const std::string& program, const std::string& why);

// How long a start waits for the turn that another start of the same user holds (that start
// may be showing a box before it listens), and what it says meanwhile: the line on standard
// error as it begins to wait, and the line and the box once the time has passed and it goes on
// without the turn.
constexpr int kTurnWaitMs = 10000;
std::string WaitingForTurnLine(const std::string& program, const std::string& lockPath, int waitMs);
std::string TurnNotGivenLine(const std::string& program, int waitMs);
std::string TurnNotGivenText(int waitMs);

// The name of the local socket of the running instance of `program` ("tml", "tmlsub") for
// user `uid`: "<program>.<uid>". Every program of the system names its socket by this rule; the
// lock of the starts' turn is this name with ".lock" appended (InstanceLockPath).
std::string SingleInstanceSocketName(const std::string& program, uint32_t uid);
// The same for the user running this process.
std::string SingleInstanceSocketName(const std::string& program);

// Why a step of the single instance failed: the path it concerns and the reason, told in
// English on standard error and in Japanese in a box (never one beside the other).
struct InstanceWhy {
    enum class Kind {
        None,
        System,           // the system's reason: `error`
        NotAFolder,       // a symbolic link or something that is no folder
        NotOwnFolder,     // another user's folder
        OpenToOthers,     // a folder that others may write into
        InTheWay,         // something that is not this program's socket (`mode`, `foreign`)
        ForeignListener,  // another user's program listens at the socket's name
        Busy,             // another start held the turn longer than the wait
        TakesNothing,     // a program of this user answers at the name but takes no file
    };
    std::string path;
    Kind kind = Kind::None;
    int error = 0;
    unsigned mode = 0;     // InTheWay: the file type bits of what lies there
    bool foreign = false;  // InTheWay: another user's
    bool Empty() const { return kind == Kind::None; }
    std::string English() const;
    std::string Japanese() const;
};

// The system's reason for `error` in Japanese, for the boxes that name it.
std::string SystemReasonJapanese(int error);

// The folder of the sockets and locks of the user's running programs: $XDG_RUNTIME_DIR
// (`runtimeDir`) when it is a private folder of this user's (`IsPrivateFolder`), else the
// folder "tml-run-<host>" in the user's cache folder (`cacheHome`, $XDG_CACHE_HOME, else
// `home`/.cache), made for the user alone (mode 0700) when missing. Never a shared folder such
// as the temporary one: nobody else can place, take or remove a file there. The host's name
// keeps two machines that share a home folder apart.
std::string InstanceFolder(const std::string& runtimeDir, const std::string& cacheHome,
                           const std::string& home);
// The same from this process's environment (the home folder as HomeFolder finds it).
std::string InstanceFolder();

// Opens `folder` for the socket's and the lock's use: a folder, not a symbolic link, owned by
// this process's user and writable by nobody else. -1 with `why` otherwise.
int OpenPrivateFolder(const std::string& folder, InstanceWhy& why);
bool IsPrivateFolder(const std::string& folder);

// The path through which `name` in the folder open as `folderFd` is reached (bound, connected
// to), whatever becomes of the folder's own path meanwhile; no length limit of a socket's
// address applies to the folder's path.
std::string PathInFolder(int folderFd, const std::string& name);

// Whose program answers at a socket.
enum class Listener { Nobody, Own, Foreign };
// Connects to the socket at `path` (waiting at most `timeoutMs`) and checks the user of the
// program that listens there. Own: the connected socket is returned in `fd` (the caller closes
// it); Foreign: the connection is dropped at once, before anything is sent.
Listener ConnectToListener(const std::string& path, int timeoutMs, int& fd);

}  // namespace platform
