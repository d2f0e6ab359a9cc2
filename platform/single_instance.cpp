/*
 * Lets a second start of a program find the running one of the same user and hand it a file path
 * over a local socket. The folder for sockets and locks is chosen from the environment, then
 * opened and checked for owner and mode; a name inside it is reached through that open folder, and
 * a connection is kept only when the listener runs as the same user. Paths travel as
 * length-prefixed records that the receiver cuts out of its buffer. A folder step that fails fills
 * an InstanceWhy, which turns into English or Japanese text only when asked for.
 */
#include "platform/single_instance.h"
#include "platform/home_folder.h"
#include "platform/link_rule.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string CutAtNull(const std::string& text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

// The three NUL bytes go on even when the path is empty, so a request for a new project is a
// record of 3 bytes and not of none.
std::string EncodeHandOverData(const std::string& path) {
    std::string bytes = path;
    bytes.append(3, '\0');
    return bytes;
}

std::string DecodeHandOverData(const std::string& data) {
    return CutAtNull(data);
}

// The count covers the path and its NUL bytes but not itself: "/a" gives 5 record bytes, sent as
// 05 00 00 00 and then the record, 9 bytes in all.
std::string FrameHandOver(const std::string& path) {
    const std::string data = EncodeHandOverData(path);
    const auto n = static_cast<uint32_t>(data.size());
    std::string frame;
    for (int i = 0; i < 4; ++i) frame += static_cast<char>((n >> (8 * i)) & 0xFF);
    return frame + data;
}

// Incomplete leaves `buffer` and `path` untouched, so a receiver can append what arrives next and
// call again. After Complete the buffer may already hold the next record, so calls are repeated
// until the result is something else.
FrameStatus TakeHandOverFrame(std::string& buffer, std::string& path) {
    if (buffer.size() < 4) return FrameStatus::Incomplete;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended: 0xFB
        // would otherwise set all the higher bits of the count.
        n |= static_cast<uint32_t>(static_cast<unsigned char>(buffer[i])) << (8 * i);
    }
    // Tested before the record has arrived, so an oversized count is refused from its first 4
    // bytes instead of making the receiver collect data for it. A count of exactly 65536 still
    // passes.
    if (n > kMaxHandOverBytes) return FrameStatus::Refused;
    // The subtraction cannot wrap, since fewer than 4 bytes returned above.
    if (buffer.size() - 4 < n) return FrameStatus::Incomplete;
    path = DecodeHandOverData(buffer.substr(4, n));
    buffer.erase(0, 4 + static_cast<size_t>(n));
    return FrameStatus::Complete;
}

std::string NotListeningText(const std::string& why) {
    return "このプログラムのほかのコピーが動いているかもしれません。\r\n"
           "2 つ目の起動からファイルを受け取る準備ができませんでした（" +
           why +
           "）。\r\n"
           "すでに動いているコピーがあっても見つけられず、このあと起動するものもこのプログラムを"
           "見つけられないため、それぞれ別のプログラムとして動きます。同じデータファイルを 2 つの"
           "プログラムで開いて保存すると、最後に保存した内容だけが残ります。";
}

std::string NoTurnLine(const std::string& program, const std::string& why) {
    return program + ": no turn can be taken among starts at the same moment (" + why +
           "); another start is looked for again when this one listens";
}

namespace {

// Rounds up, so a short wait is not told as 0 s: 1500 ms gives 2, 10000 ms gives 10.
std::string Seconds(int ms) {
    return std::to_string((ms + 999) / 1000);
}

}  // namespace

std::string WaitingForTurnLine(const std::string& program, const std::string& lockPath,
                               int waitMs) {
    return program +
           ": another start of this program by the same user has not finished starting (it may "
           "be showing a box); waiting up to " +
           Seconds(waitMs) + " s for it (" + lockPath + ")";
}

std::string TurnNotGivenLine(const std::string& program, int waitMs) {
    return program + ": the other start did not finish starting within " + Seconds(waitMs) +
           " s; this start goes on without it and hands its file over to it if it is found "
           "listening later";
}

std::string TurnNotGivenText(int waitMs) {
    return "このプログラムのほかの起動が、" + Seconds(waitMs) +
           " 秒待っても起動を終えません（確認のボックスを表示したままかもしれません）。\r\n"
           "この起動は待つのをやめて続けます。あとでその起動が見つかればファイルはそちらに渡し、"
           "見つからなければそれぞれ別のプログラムとして動きます。同じデータファイルを 2 つの"
           "プログラムで開いて保存すると、最後に保存した内容だけが残ります。";
}

// Program "tml" and user 1000 give "tml.1000"; the user number keeps the names of two users apart.
std::string SingleInstanceSocketName(const std::string& program, uint32_t uid) {
    return program + "." + std::to_string(uid);
}

std::string SingleInstanceSocketName(const std::string& program) {
    return SingleInstanceSocketName(program, static_cast<uint32_t>(::getuid()));
}

namespace {

// The system's reasons the boxes name in Japanese; any other is named by its number.
struct SystemReasonText {
    int error;
    const char* japanese;
};
constexpr SystemReasonText kSystemReasons[] = {
    {EACCES, "アクセスが拒否されました"},
    {EPERM, "操作が許可されていません"},
    {EROFS, "読み込み専用のファイルシステムです"},
    {ENOSPC, "ディスクに空きがありません"},
    {EDQUOT, "ディスクの使用量が上限に達しました"},
    {ENOENT, "ファイルまたはフォルダーがありません"},
    {ENOTDIR, "フォルダーではありません"},
    {EISDIR, "フォルダーです"},
    {ELOOP, "シンボリックリンクをたどれません"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {EADDRINUSE, "その名前はすでに使われています"},
    {ECONNREFUSED, "接続を拒否されました"},
    {EMFILE, "開いているファイルが多すぎます"},
    {ENFILE, "開いているファイルが多すぎます"},
    {ENOMEM, "メモリが足りません"},
    {ENOBUFS, "メモリが足りません"},
    {EIO, "入出力エラーです"},
};

// A step's reason in both languages. The reasons of InTheWay and System are made from what
// the step found (`ThingInTheWay`, the error number) and have no row.
struct ReasonText {
    InstanceWhy::Kind kind;
    const char* english;
    const char* japanese;
};
// A kind with neither a row here nor a case of its own in Reason yields an empty reason, and its
// message would end after the path and ": ". A new kind therefore needs one or the other.
constexpr ReasonText kReasons[] = {
    {InstanceWhy::Kind::NotAFolder, "a symbolic link or no folder, never used for the socket",
     "シンボリックリンクか、フォルダーではないため使いません"},
    {InstanceWhy::Kind::NotOwnFolder, "another user's folder, never used for the socket",
     "ほかのユーザーのフォルダーのため使いません"},
    {InstanceWhy::Kind::OpenToOthers,
     "a folder other users may write into, never used for the socket",
     "ほかのユーザーも書き込めるフォルダーのため使いません"},
    {InstanceWhy::Kind::ForeignListener, "another user's program listens there and is sent nothing",
     "ほかのユーザーのプログラムが待ち受けています（何も送りません）"},
    {InstanceWhy::Kind::Busy, "another start of this user's holds the turn",
     "同じユーザーのほかの起動が順番を持ったままです"},
    {InstanceWhy::Kind::TakesNothing, "a program answers there but takes no file",
     "答えるプログラムがありますが、ファイルを受け取りません"},
};

// What lies at the socket's name in both languages: another user's file whatever its type,
// else the type of the file.
struct ThingText {
    const char* english;
    const char* japanese;
};
// The owner is tested first, so another user's folder is told as another user's file. What has no
// type of its own here, a socket included, is told as "a file".
ThingText ThingInTheWay(unsigned mode, bool foreign) {
    if (foreign) return {"another user's file", "ほかのユーザーのファイル"};
    if (S_ISDIR(mode)) return {"a folder", "フォルダー"};
    if (S_ISLNK(mode)) return {"a symbolic link", "シンボリックリンク"};
    if (S_ISFIFO(mode)) return {"a FIFO", "FIFO"};
    if (S_ISCHR(mode) || S_ISBLK(mode)) return {"a device", "デバイス"};
    return {"a file", "ファイル"};
}

enum class Language { English, Japanese };

// The reason of a step that failed, told in `language`.
std::string Reason(const InstanceWhy& why, Language language) {
    const bool english = language == Language::English;
    switch (why.kind) {
        case InstanceWhy::Kind::System:
            return english ? std::string(std::strerror(why.error))
                           : SystemReasonJapanese(why.error);
        case InstanceWhy::Kind::InTheWay: {
            const ThingText thing = ThingInTheWay(why.mode, why.foreign);
            return english ? std::string(thing.english) +
                                 " lies at the socket's name and is left as it is"
                           : std::string("ソケットの名前の場所に") + thing.japanese +
                                 "があります（そのまま残します）";
        }
        // None also ends here and finds no row, but English and Japanese return before asking for
        // its reason.
        default:
            for (const ReasonText& row : kReasons)
                if (row.kind == why.kind) return english ? row.english : row.japanese;
            return {};
    }
}

}  // namespace

std::string SystemReasonJapanese(int error) {
    for (const SystemReasonText& row : kSystemReasons)
        if (row.error == error) return row.japanese;
    return "システムのエラー（番号 " + std::to_string(error) + "）";
}

std::string InstanceWhy::English() const {
    return Empty() ? std::string() : path + ": " + Reason(*this, Language::English);
}

std::string InstanceWhy::Japanese() const {
    return Empty() ? std::string() : path + ": " + Reason(*this, Language::Japanese);
}

int OpenPrivateFolder(const std::string& folder, InstanceWhy& why) {
    why = {};
    // Set before the first step, so each failure below has only its kind, and the error number
    // where there is one, to add.
    why.path = folder;
    // The folder holding it reached as the link rule allows; the folder itself is never a link.
    const std::filesystem::path named(folder);
    std::string linkWhy;
    int reachError = 0;
    const FolderFd parent =
        OpenFolder(named.has_parent_path() ? named.parent_path().string() : std::string("."),
                   linkWhy, reachError);
    // A parent that could not be reached puts its reason into errno, ELOOP when the link rule
    // refused it, so the branch below handles it just like a failed openat.
    const int fd = !parent.IsOpen() ? (errno = linkWhy.empty() ? reachError : ELOOP, -1)
                                    : ::openat(parent.Get(), named.filename().c_str(),
                                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Which of the two a symbolic link gives under O_DIRECTORY with O_NOFOLLOW depends on the
        // system, so both count as no folder.
        if (errno == ELOOP || errno == ENOTDIR) {
            why.kind = InstanceWhy::Kind::NotAFolder;
        } else {
            why.kind = InstanceWhy::Kind::System;
            why.error = errno;
        }
        return -1;
    }
    // Owner and mode are read from the open descriptor, not from the path, so they belong to the
    // very folder that is returned even if the path is renamed meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why.kind = InstanceWhy::Kind::System;
        why.error = errno;
    } else if (st.st_uid != ::geteuid()) {
        why.kind = InstanceWhy::Kind::NotOwnFolder;
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        // Only write bits of group and others matter: 0755 passes, 0775 is refused.
        why.kind = InstanceWhy::Kind::OpenToOthers;
    } else {
        // Drops the path set at the start, leaving `why` empty on success. The descriptor now
        // belongs to the caller, who closes it.
        why = {};
        return fd;
    }
    ::close(fd);
    return -1;
}

// The answer holds for the moment of the call only, as the folder is closed again; code that goes
// on to use the folder keeps the descriptor of OpenPrivateFolder instead.
bool IsPrivateFolder(const std::string& folder) {
    InstanceWhy why;
    const int fd = OpenPrivateFolder(folder, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string InstanceFolder(const std::string& runtimeDir, const std::string& cacheHome,
                           const std::string& home) {
    // A relative path would name a different folder for each working directory, and two starts
    // would miss each other.
    auto absolute = [](const std::string& path) { return !path.empty() && path[0] == '/'; };
    auto trimmed = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    if (absolute(runtimeDir) && IsPrivateFolder(runtimeDir)) return trimmed(runtimeDir);
    // With no absolute cache folder, a home of "/home/u/" gives "/home/u/.cache".
    const std::string cache = absolute(cacheHome) ? trimmed(cacheHome) : trimmed(home) + "/.cache";
    // One byte is held back from gethostname, so the zeroed array stays terminated even when the
    // name is cut.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') std::strcpy(host, "host");
    std::string hostName = host;
    // A slash in the host name would split the folder's name into two levels.
    for (char& c : hostName)
        if (c == '/') c = '_';
    const std::string folder = cache + "/tml-run-" + hostName;
    // The cache folder as any program of the user's makes it; the folder inside it is the
    // user's alone. One of the user's own with a wider mode is narrowed; anything else is left
    // as it is and refused where it is used.
    ::mkdir(cache.c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno == EEXIST) {
        // Opened without following a link, so the mode change below cannot land on a folder that a
        // link points to.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        // An existing 0755 leaves 055 under the mask and is narrowed to 0700; a folder already at
        // 0700 is not touched.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::fchmod(fd, 0700);
        if (fd >= 0) ::close(fd);
    }
    return folder;
}

// An unset variable becomes an empty string, which fails the absolute-path test and leads to the
// next choice, just as a relative one does.
std::string InstanceFolder() {
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return InstanceFolder(env("XDG_RUNTIME_DIR"), env("XDG_CACHE_HOME"), HomeFolder());
}

// Descriptor 5 and "tml.1000" give "/proc/self/fd/5/tml.1000". The path is good only in this
// process and only while `folderFd` stays open.
std::string PathInFolder(int folderFd, const std::string& name) {
    return "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
}

Listener ConnectToListener(const std::string& path, int timeoutMs, int& fd) {
    // Set first, so every result but Own leaves the caller with nothing to close.
    fd = -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for a final NUL, which the zeroed address supplies; a longer one is
    // refused rather than cut to a different name.
    if (path.size() >= sizeof addr.sun_path) return Listener::Nobody;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return Listener::Nobody;
    // A listener whose queue is full holds the connect up to this long.
    timeval limit{};
    limit.tv_sec = timeoutMs / 1000;
    // 1500 ms becomes 1 s and 500000 µs.
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        // A missing socket, a refused connection and a wait that ran out all count as nobody
        // listening.
        return Listener::Nobody;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies the peer's user, so the listener cannot claim another. When it cannot be
    // read, the listener counts as foreign.
    if (::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        ::close(s);
        return Listener::Foreign;
    }
    fd = s;
    return Listener::Own;
}

}  // namespace platform
