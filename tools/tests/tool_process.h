#pragma once
// The command-line tools of the build run as a user starts them, in a separate process, each
// over a folder of its own: what their process tests share.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "shell/tests/qt_test_app.h"
#include "platform/tests/process_counts.h"

namespace toolprocess {

inline std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether a file named `name` in a data folder was made by a run that did not end it: a
// temporary file of a write (a name beginning with ".") or one of the program's work files.
inline bool LeftByARun(const std::string& name) {
    for (const char* work : {"PRINT.TMP", "PRINTT.TMP", "PRINTU.TMP", "MESSAGE.TMP", "PRINTK.TMP"})
        if (name == work) return true;
    return !name.empty() && name[0] == '.';
}

// How many of `names` end with `suffix`.
inline size_t NamesEndingWith(const std::set<std::string>& names, const std::string& suffix) {
    size_t n = 0;
    for (const std::string& name : names)
        n += name.size() >= suffix.size() &&
             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
}

// Whether `folder` holds a file whose name ends with `suffix`.
inline bool HoldsFileEndingWith(const std::filesystem::path& folder, const std::string& suffix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    }
    return false;
}

// Asks the running tool to end with `signal` and waits for its end; a tool that ends at once
// makes nothing after the request. It is stopped first, so that the names `folder` held at the
// request are known (`atTheRequest`); the signal is taken when it goes on, before it does
// anything else. The waits are hang guards of a minute; what shows that it ended at once is
// what it made meanwhile: names beyond `atTheRequest` (a house calculated after the signal).
inline void EndOnRequest(QProcess& p, int signal, const std::filesystem::path& folder,
                         std::set<std::string>& atTheRequest) {
    const auto pid = static_cast<pid_t>(p.processId());
    ASSERT_TRUE(platformtest::StopProcess(pid, std::chrono::minutes(1)))
        << "the run was over before it was asked";
    atTheRequest = FolderNames(folder);
    ASSERT_EQ(::kill(pid, signal), 0);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(p.waitForFinished(60000)) << "the run went on after the signal";
}

// The lines of a text, each without its "\n".
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// How a tool is run so that a file of mode 000 and a folder of mode 000 are closed to it: as
// the tests' own user when that is not root; under root as the user nobody (65534), through
// setpriv, where the machine allows it. Otherwise `prefix` is empty and `why` says why.
struct ClosedReader {
    bool possible = false;
    bool asNobody = false;
    QStringList prefix;  // what the tool's command line is started behind
    std::string why;
};

inline ClosedReader ReaderOfClosedEntries() {
    ClosedReader reader;
    if (::geteuid() != 0) {
        reader.possible = true;
        return reader;
    }
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        reader.why =
            "the tests run as root and there is no setpriv to run the tool as another user";
        return reader;
    }
    const QStringList prefix = {setpriv, QStringLiteral("--reuid=65534"),
                                QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    QProcess probe;
    probe.start(prefix[0], prefix.mid(1) + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        reader.why =
            "the tests run as root and setpriv cannot run a program as the user nobody "
            "here";
        return reader;
    }
    reader.possible = reader.asNobody = true;
    reader.prefix = prefix;
    return reader;
}

// Hands `folder` and everything below it (links themselves, not what they lead to) to the user
// nobody, so that a tool run as nobody can write its outputs there. A file or folder of mode
// 000 stays closed to its new owner too.
inline void GiveToNobody(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    ASSERT_EQ(::lchown(folder.c_str(), 65534, 65534), 0) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
}

// Where the tool runs as nobody: makes the `folders` below `dir` that are missing and hands
// them to nobody (the tool's outputs, temporary files, settings and home go there).
inline void HandOverFolders(const ClosedReader& reader, const std::filesystem::path& dir,
                            std::initializer_list<const char*> folders) {
    if (!reader.asNobody) return;
    for (const char* folder : folders) {
        std::filesystem::create_directories(dir / folder);
        ASSERT_NO_FATAL_FAILURE(GiveToNobody(dir / folder));
    }
}

// One entry of a folder that holds every kind of entry a folder run meets.
struct EntryCase {
    std::string name;     // the entry's name, as it stands in the folder
    std::string reason;   // why the run does not calculate it, as it says; empty when it does
    bool closed = false;  // one made unreadable by its mode: only where a reader of it is closed
};

// Makes in `folder` (a folder "closed" beside it holds what one link leads into) one entry of
// each kind, named with `extension` (".J2d", ".Jdt"), and gives the table of them: data files
// (`data`), one among them named with a line end that would forge a verdict line, case twins
// (the one of the capital extension is calculated, the later one, `twin` as its content,
// refused by name), a file named by the extension alone, a FIFO (one named with a line end), a
// socket, a link to a device, a folder, a link to nothing, a link loop, and where `closed`, a
// file of mode 000 and a link into a folder of mode 000.
inline std::vector<EntryCase> MakeEveryEntryKind(const std::filesystem::path& folder,
                                                 const std::string& extension,
                                                 const std::string& data, const std::string& twin,
                                                 bool closed) {
    namespace fs = std::filesystem;
    std::string capital = extension;
    for (char& c : capital)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    auto write = [&](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    const std::string notRegular = "not a regular file (";
    std::vector<EntryCase> cases = {
        {"good" + extension, ""},
        {"zz" + extension + ": calculated\nzz2" + extension, ""},
        {"twin" + capital, ""},
        {"twin" + extension, "differs from twin" + capital +
                                 " only in letter case: its outputs would take that file's "
                                 "names, so it is not calculated"},
        {extension,
         "named by the extension alone: its outputs would have no name, so it is not "
         "calculated"},
        {"pipe" + extension, notRegular + "a FIFO), never opened"},
        {"pipe\nline" + extension, notRegular + "a FIFO), never opened"},
        {"socket" + extension, notRegular + "a socket), never opened"},
        {"device" + extension, notRegular + "a device), never opened"},
        {"folder" + extension, notRegular + "a folder), never opened"},
        {"gone" + extension, notRegular + "a link to nothing), never opened"},
        {"loop" + extension, notRegular + "a link loop), never opened"},
    };
    for (const EntryCase& c : cases)
        if (c.reason.empty()) write(folder / c.name, data);
    write(folder / ("twin" + extension), twin);
    write(folder / extension, data);
    EXPECT_EQ(::mkfifo((folder / ("pipe" + extension)).c_str(), 0600), 0);
    EXPECT_EQ(::mkfifo((folder / ("pipe\nline" + extension)).c_str(), 0600), 0);
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / ("socket" + extension)).string();
        EXPECT_LT(path.size(), sizeof address.sun_path) << path;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    fs::create_symlink("/dev/null", folder / ("device" + extension));
    fs::create_directories(folder / ("folder" + extension));
    fs::create_symlink("no such file", folder / ("gone" + extension));
    fs::create_symlink("loop" + extension, folder / ("loop" + extension));
    if (closed) {
        write(folder / ("locked" + extension), data);
        fs::permissions(folder / ("locked" + extension), fs::perms::none);
        const fs::path shut = folder.parent_path() / "closed";
        fs::create_directories(shut);
        write(shut / ("inside" + extension), data);
        fs::permissions(shut, fs::perms::none);
        fs::create_symlink(shut / ("inside" + extension), folder / ("inside" + extension));
        cases.push_back({"locked" + extension, "cannot be read (Permission denied)", true});
        cases.push_back({"inside" + extension, "cannot be read (Permission denied)", true});
    }
    return cases;
}

// Opens again what MakeEveryEntryKind closed, so that the folder can be removed.
inline void ReopenClosedEntries(const std::filesystem::path& folder, const std::string& extension) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(folder / ("locked" + extension), fs::perms::owner_all, ec);
    fs::permissions(folder.parent_path() / "closed", fs::perms::owner_all, ec);
}

// The name as the folder runners print it, for the names of these tests: a line feed and a
// backslash escaped.
inline std::string Escaped(const std::string& name) {
    std::string out;
    for (const char c : name)
        out += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

class ToolProcess : public ::testing::Test {
  protected:
    // The tool `name` beside the tests (the test is skipped when it is not built there) and a
    // fresh folder "<temporary folder>/<prefix>_<pid>" holding "in" and "tmp".
    void PrepareTool(const std::string& name, const std::string& prefix) {
        apptest::QtApp();
        runner_ = std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
        if (!std::filesystem::exists(runner_))
            GTEST_SKIP() << name << " is not built beside the tests";
        dir_ = std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "in");
        std::filesystem::create_directories(dir_ / "tmp");
    }
    // Starts the tool on the folder "in", from the test's folder, with "tmp" its temporary
    // folder and no display.
    void StartOnIn(QProcess& p) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir_.string()));
        p.start(QString::fromStdString(runner_.string()), {QStringLiteral("in")});
    }
    // The folder stays for reading when a check failed.
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path runner_, dir_;
};

}  // namespace toolprocess
