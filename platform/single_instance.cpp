#include "platform/single_instance.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

std::string CutAtNull(const std::string& text) {
    const auto nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

std::string EncodeHandOverData(const std::string& path) {
    std::string bytes = path;
    bytes.append(3, '\0');
    return bytes;
}

std::string DecodeHandOverData(const std::string& data) {
    return CutAtNull(data);
}

std::string FrameHandOver(const std::string& path) {
    const std::string data = EncodeHandOverData(path);
    const auto n = static_cast<uint32_t>(data.size());
    std::string frame;
    for (int i = 0; i < 4; ++i) frame += static_cast<char>((n >> (8 * i)) & 0xFF);
    return frame + data;
}

FrameStatus TakeHandOverFrame(std::string& buffer, std::string& path) {
    if (buffer.size() < 4) return FrameStatus::Incomplete;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
        n |= static_cast<uint32_t>(static_cast<unsigned char>(buffer[i])) << (8 * i);
    }
    if (n > kMaxHandOverBytes) return FrameStatus::Refused;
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

std::string SingleInstanceSocketName(const std::string& program, uint32_t uid) {
    return program + "." + std::to_string(uid);
}

std::string SingleInstanceSocketName(const std::string& program) {
    return SingleInstanceSocketName(program, static_cast<uint32_t>(::getuid()));
}

std::string SystemReasonJapanese(int error) {
    switch (error) {
        case EACCES:
            return "アクセスが拒否されました";
        case EPERM:
            return "操作が許可されていません";
        case EROFS:
            return "読み込み専用のファイルシステムです";
        case ENOSPC:
            return "ディスクに空きがありません";
        case EDQUOT:
            return "ディスクの使用量が上限に達しました";
        case ENOENT:
            return "ファイルまたはフォルダーがありません";
        case ENOTDIR:
            return "フォルダーではありません";
        case EISDIR:
            return "フォルダーです";
        case ELOOP:
            return "シンボリックリンクをたどれません";
        case ENAMETOOLONG:
            return "名前が長すぎます";
        case EADDRINUSE:
            return "その名前はすでに使われています";
        case ECONNREFUSED:
            return "接続を拒否されました";
        case EMFILE:
        case ENFILE:
            return "開いているファイルが多すぎます";
        case ENOMEM:
        case ENOBUFS:
            return "メモリが足りません";
        case EIO:
            return "入出力エラーです";
        default:
            return "システムのエラー（番号 " + std::to_string(error) + "）";
    }
}

namespace {

const char* InTheWayEnglish(unsigned mode, bool foreign) {
    if (foreign) return "another user's file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a file";
}

const char* InTheWayJapanese(unsigned mode, bool foreign) {
    if (foreign) return "ほかのユーザーのファイル";
    if (S_ISDIR(mode)) return "フォルダー";
    if (S_ISLNK(mode)) return "シンボリックリンク";
    if (S_ISFIFO(mode)) return "FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "デバイス";
    return "ファイル";
}

}  // namespace

std::string InstanceWhy::English() const {
    std::string reason;
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::System:
            reason = std::strerror(error);
            break;
        case Kind::NotAFolder:
            reason = "a symbolic link or no folder, never used for the socket";
            break;
        case Kind::NotOwnFolder:
            reason = "another user's folder, never used for the socket";
            break;
        case Kind::OpenToOthers:
            reason = "a folder other users may write into, never used for the socket";
            break;
        case Kind::InTheWay:
            reason = std::string(InTheWayEnglish(mode, foreign)) +
                     " lies at the socket's name and is left as it is";
            break;
        case Kind::ForeignListener:
            reason = "another user's program listens there and is sent nothing";
            break;
        case Kind::Busy:
            reason = "another start of this user's holds the turn";
            break;
        case Kind::TakesNothing:
            reason = "a program answers there but takes no file";
            break;
    }
    return path + ": " + reason;
}

std::string InstanceWhy::Japanese() const {
    std::string reason;
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::System:
            reason = SystemReasonJapanese(error);
            break;
        case Kind::NotAFolder:
            reason = "シンボリックリンクか、フォルダーではないため使いません";
            break;
        case Kind::NotOwnFolder:
            reason = "ほかのユーザーのフォルダーのため使いません";
            break;
        case Kind::OpenToOthers:
            reason = "ほかのユーザーも書き込めるフォルダーのため使いません";
            break;
        case Kind::InTheWay:
            reason = std::string("ソケットの名前の場所に") + InTheWayJapanese(mode, foreign) +
                     "があります（そのまま残します）";
            break;
        case Kind::ForeignListener:
            reason = "ほかのユーザーのプログラムが待ち受けています（何も送りません）";
            break;
        case Kind::Busy:
            reason = "同じユーザーのほかの起動が順番を持ったままです";
            break;
        case Kind::TakesNothing:
            reason = "答えるプログラムがありますが、ファイルを受け取りません";
            break;
    }
    return path + ": " + reason;
}

int OpenPrivateFolder(const std::string& folder, InstanceWhy& why) {
    why = {};
    why.path = folder;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR) {
            why.kind = InstanceWhy::Kind::NotAFolder;
        } else {
            why.kind = InstanceWhy::Kind::System;
            why.error = errno;
        }
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why.kind = InstanceWhy::Kind::System;
        why.error = errno;
    } else if (st.st_uid != ::geteuid()) {
        why.kind = InstanceWhy::Kind::NotOwnFolder;
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why.kind = InstanceWhy::Kind::OpenToOthers;
    } else {
        why = {};
        return fd;
    }
    ::close(fd);
    return -1;
}

bool IsPrivateFolder(const std::string& folder) {
    InstanceWhy why;
    const int fd = OpenPrivateFolder(folder, why);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::string InstanceFolder(const std::string& runtimeDir, const std::string& cacheHome,
                           const std::string& home) {
    auto absolute = [](const std::string& path) { return !path.empty() && path[0] == '/'; };
    auto trimmed = [](std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    };
    if (absolute(runtimeDir) && IsPrivateFolder(runtimeDir)) return trimmed(runtimeDir);
    const std::string cache = absolute(cacheHome) ? trimmed(cacheHome) : trimmed(home) + "/.cache";
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') std::strcpy(host, "host");
    std::string hostName = host;
    for (char& c : hostName)
        if (c == '/') c = '_';
    const std::string folder = cache + "/tml-run-" + hostName;
    // The cache folder as any program of the user's makes it; the folder inside it is the
    // user's alone. One of the user's own with a wider mode is narrowed; anything else is left
    // as it is and refused where it is used.
    ::mkdir(cache.c_str(), 0700);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno == EEXIST) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::fchmod(fd, 0700);
        if (fd >= 0) ::close(fd);
    }
    return folder;
}

std::string InstanceFolder() {
    auto env = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    std::string home = env("HOME");
    if (home.empty() || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user && user->pw_dir ? user->pw_dir : "";
    }
    return InstanceFolder(env("XDG_RUNTIME_DIR"), env("XDG_CACHE_HOME"), home);
}

std::string PathInFolder(int folderFd, const std::string& name) {
    return "/proc/self/fd/" + std::to_string(folderFd) + "/" + name;
}

Listener ConnectToListener(const std::string& path, int timeoutMs, int& fd) {
    fd = -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return Listener::Nobody;
    std::memcpy(addr.sun_path, path.data(), path.size());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return Listener::Nobody;
    // A listener whose queue is full holds the connect up to this long.
    timeval limit{};
    limit.tv_sec = timeoutMs / 1000;
    limit.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        return Listener::Nobody;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        ::close(s);
        return Listener::Foreign;
    }
    fd = s;
    return Listener::Own;
}

}  // namespace platform
