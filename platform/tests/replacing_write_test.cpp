#include "platform/replacing_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ReplacingWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tml_replace_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        platform::replaceFaultHook() = nullptr;
        fs::remove_all(dir_);
    }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// A failure at any step leaves the previous file whole under its name and no temporary file
// beside it; the reason is the system's. A temporary file whose mode cannot be set (a file
// system that refuses it) is not renamed into place with the mode it was made with.
TEST_F(ReplacingWrite, AFailureAtAnyStepKeepsThePreviousFile) {
    using Step = platform::ReplaceStep;
    struct Case {
        Step failing;
        int error;
    };
    for (const Case& c :
         {Case{Step::Create, ENOSPC}, Case{Step::Mode, EPERM}, Case{Step::Write, ENOSPC},
          Case{Step::Flush, EIO}, Case{Step::Rename, ENOSPC}}) {
        SCOPED_TRACE(static_cast<int>(c.failing));
        std::ofstream(Path("a.JDO"), std::ios::binary) << "previous";
        std::ofstream(Path("copy source"), std::ios::binary) << "copied bytes";
        platform::replaceFaultHook() = [&](Step step, const std::string& target) {
            EXPECT_EQ(target, Path("a.JDO"));
            return step == c.failing ? c.error : 0;
        };
        std::string error;
        EXPECT_FALSE(platform::WriteFileReplacing(Path("a.JDO"), "new bytes", error));
        EXPECT_EQ(error, std::strerror(c.error));
        EXPECT_EQ(ReadAll(Path("a.JDO")), "previous");
        error.clear();
        EXPECT_FALSE(platform::CopyFileReplacing(Path("copy source"), Path("a.JDO"), error));
        EXPECT_EQ(error, std::strerror(c.error));
        EXPECT_EQ(ReadAll(Path("a.JDO")), "previous");
        EXPECT_EQ(Names(), (std::set<std::string>{"a.JDO", "copy source"}));
    }
    platform::replaceFaultHook() = nullptr;
    std::string error;
    ASSERT_TRUE(platform::CopyFileReplacing(Path("copy source"), Path("a.JDO"), error)) << error;
    EXPECT_EQ(ReadAll(Path("a.JDO")), "copied bytes");
    ASSERT_TRUE(platform::WriteFileReplacing(Path("a.JDO"), "new bytes", error)) << error;
    EXPECT_EQ(ReadAll(Path("a.JDO")), "new bytes");
}

// Until the rename, the name holds the previous file: a process killed at any step before it
// leaves that file; the new one takes its mode.
TEST_F(ReplacingWrite, TheNameHoldsTheOldFileUntilTheNewOneIsComplete) {
    std::ofstream(Path("a.Jdt"), std::ios::binary) << "previous";
    ::chmod(Path("a.Jdt").c_str(), 0640);
    std::vector<std::string> seen;
    platform::replaceFaultHook() = [&](platform::ReplaceStep, const std::string& target) {
        seen.push_back(ReadAll(target));
        return 0;
    };
    std::string error;
    ASSERT_TRUE(platform::WriteFileReplacing(Path("a.Jdt"), "new bytes", error)) << error;
    EXPECT_EQ(seen, (std::vector<std::string>(5, "previous")));
    EXPECT_EQ(ReadAll(Path("a.Jdt")), "new bytes");
    struct stat st {};
    ::stat(Path("a.Jdt").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(), (std::set<std::string>{"a.Jdt"}));
}

// Only a regular file is replaced: a folder or FIFO in its place is refused with the reason,
// and nothing is made or moved.
TEST_F(ReplacingWrite, ATargetThatIsNotARegularFileIsRefused) {
    fs::create_directories(dir_ / "folder.Jdt" / "inside");
    ASSERT_EQ(::mkfifo(Path("fifo.Jdt").c_str(), 0600), 0);
    std::ofstream(Path("source"), std::ios::binary) << "bytes";
    struct Case {
        std::string name, reason;
    };
    for (const Case& c :
         {Case{"folder.Jdt", std::strerror(EISDIR)}, Case{"fifo.Jdt", "Not a regular file"}}) {
        EXPECT_EQ(platform::ReplaceRefusal(Path(c.name)), c.reason);
        std::string error;
        EXPECT_FALSE(platform::WriteFileReplacing(Path(c.name), "bytes", error));
        EXPECT_EQ(error, c.reason);
        error.clear();
        EXPECT_FALSE(platform::CopyFileReplacing(Path("source"), Path(c.name), error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_TRUE(fs::exists(dir_ / "folder.Jdt" / "inside"));
    EXPECT_EQ(Names(), (std::set<std::string>{"folder.Jdt", "fifo.Jdt", "source"}));
    EXPECT_EQ(platform::ReplaceRefusal(Path("missing.Jdt")), "");
    EXPECT_EQ(platform::ReplaceRefusal(Path("source")), "");
    // A copy from a folder copies nothing.
    std::string error;
    EXPECT_FALSE(platform::CopyFileReplacing(Path("folder.Jdt"), Path("copy"), error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_FALSE(fs::exists(Path("copy")));
}

// The name of the temporary file a write of `target` makes, seen while it is written.
std::string TempNameOf(const fs::path& dir, const std::string& target) {
    std::string seen;
    platform::replaceFaultHook() = [&](platform::ReplaceStep step, const std::string&) {
        if (step != platform::ReplaceStep::Flush) return 0;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string()[0] == '.') seen = e.path().filename().string();
        return 0;
    };
    std::string error;
    EXPECT_TRUE(platform::WriteFileReplacing((dir / target).string(), "bytes", error)) << error;
    platform::replaceFaultHook() = nullptr;
    return seen;
}

// A write takes nothing away beside its target: in a folder others may write, a file named
// as a temporary file of the program's may be anyone's, so even those stay, whatever follows
// the name.
TEST_F(ReplacingWrite, NothingBesideTheTargetIsRemoved) {
    const std::string temp = TempNameOf(dir_, "a.Jdt");
    ASSERT_EQ(temp.size(), std::string(".a.Jdt.tml~").size() + 6) << temp;
    ASSERT_EQ(temp.substr(0, 11), ".a.Jdt.tml~");
    const std::set<std::string> kept = {
        ".a.Jdt.backup",    ".a.Jdt.v2copy",      ".a.Jdt.Ab3xY9",     ".a.Jdt.000000",
        ".a.Jdt.tml~Ab3xY", ".a.Jdt.tml~Ab3xY90", ".a.Jdt.tml~Ab-xY9", ".b.Jdt.tml~Ab3xY9",
        "a.Jdt.tml~Ab3xY9", ".A.Jdt.tml~Ab3xY9",  ".a.Jdt.tml~Ab3xY9", ".a.Jdt.tml~000000"};
    for (const std::string& name : kept) std::ofstream(Path(name)) << "the user's";
    std::string error;
    ASSERT_TRUE(platform::WriteFileReplacing(Path("a.Jdt"), "new bytes", error)) << error;
    std::set<std::string> expected = kept;
    expected.insert("a.Jdt");
    EXPECT_EQ(Names(), expected);
    for (const std::string& name : kept) EXPECT_EQ(ReadAll(dir_ / name), "the user's") << name;
}

// The temporary file of a write going on is not a leftover: another write of the same file
// leaves it, and both end whole.
TEST_F(ReplacingWrite, AWriteGoingOnKeepsItsTemporaryFile) {
    std::ofstream(Path("a.mes")) << "previous";
    platform::ReplacingFile first(Path("a.mes"));
    std::string error;
    ASSERT_TRUE(first.Create(error)) << error;
    ASSERT_TRUE(first.Write("first", 5, error)) << error;
    ASSERT_TRUE(platform::WriteFileReplacing(Path("a.mes"), "second", error)) << error;
    ASSERT_TRUE(fs::exists(first.TempPath()));
    EXPECT_EQ(ReadAll(Path("a.mes")), "second");
    ASSERT_TRUE(first.Commit(error)) << error;
    EXPECT_EQ(ReadAll(Path("a.mes")), "first");
    EXPECT_EQ(Names(), (std::set<std::string>{"a.mes"}));
}

// Any name the folder can hold can be written: the temporary name fits the longest file name
// too, and two long names that differ only at their ends have temporary names of their own.
TEST_F(ReplacingWrite, ALongNameIsWritten) {
    std::string kanji;
    for (int i = 0; i < 82; ++i) kanji += "木";
    const std::string short250 = kanji + ".Jdt";                        // 250 bytes
    const std::string long255 = kanji + "a.Jdt" + std::string(4, 'x');  // 255 bytes
    const std::string other255 = kanji + "a.Jdt" + std::string(4, 'y');
    ASSERT_EQ(short250.size(), 250u);
    ASSERT_EQ(long255.size(), 255u);
    for (const std::string& name : {short250, long255, other255}) {
        std::ofstream(Path(name)) << "previous";
        const std::string temp = TempNameOf(dir_, name);
        EXPECT_LE(temp.size(), 255u);
        EXPECT_FALSE(temp.empty());
        EXPECT_EQ(ReadAll(dir_ / name), "bytes");
    }
    EXPECT_EQ(Names(), (std::set<std::string>{short250, long255, other255}));
}

// A file the user may not write is refused with the reason, and stays as it was: one that no
// one may write for every user, one whose owner took the right away for that owner.
TEST_F(ReplacingWrite, AFileTheUserMayNotWriteIsRefused) {
    const std::string refused = "書き込み用に開けません";
    std::ofstream(Path("source")) << "copied";
    for (const mode_t mode : {0444, 0400, 0000}) {
        SCOPED_TRACE(mode);
        fs::remove(Path("plan.XML"));
        std::ofstream(Path("plan.XML")) << "previous";
        ASSERT_EQ(::chmod(Path("plan.XML").c_str(), mode), 0);
        EXPECT_EQ(platform::ReplaceRefusal(Path("plan.XML")), refused);
        std::string error;
        EXPECT_FALSE(platform::WriteFileReplacing(Path("plan.XML"), "new", error));
        EXPECT_EQ(error, refused);
        error.clear();
        EXPECT_FALSE(platform::CopyFileReplacing(Path("source"), Path("plan.XML"), error));
        EXPECT_EQ(error, refused);
        ::chmod(Path("plan.XML").c_str(), 0644);
        EXPECT_EQ(ReadAll(Path("plan.XML")), "previous");
        EXPECT_EQ(Names(), (std::set<std::string>{"plan.XML", "source"}));
    }
    // A file others may write but its owner may not: the system decides for the user the
    // program runs as. The superuser may write it; an ordinary user, its owner, may not. Run
    // as the superuser, the ordinary user's side is tried by a child as "nobody" on a file
    // of the superuser's.
    fs::remove(Path("plan.XML"));
    std::ofstream(Path("plan.XML")) << "previous";
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(Path("plan.XML").c_str(), 0466), 0);
        std::string error;
        EXPECT_FALSE(platform::WriteFileReplacing(Path("plan.XML"), "new", error));
        EXPECT_EQ(error, refused);
        EXPECT_EQ(ReadAll(Path("plan.XML")), "previous");
        return;
    }
    ASSERT_EQ(::chmod(Path("plan.XML").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        if (::access(dir_.c_str(), W_OK | X_OK) != 0) ::_exit(3);
        std::string error;
        const bool written = platform::WriteFileReplacing(Path("plan.XML"), "new", error);
        ::_exit(written ? 1 : error == refused ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no ordinary user can reach the test's folder";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written, 2: refused for another reason";
    EXPECT_EQ(ReadAll(Path("plan.XML")), "previous");
    EXPECT_EQ(Names(), (std::set<std::string>{"plan.XML", "source"}));
    std::string error;
    EXPECT_TRUE(platform::WriteFileReplacing(Path("plan.XML"), "new", error)) << error;
    EXPECT_EQ(ReadAll(Path("plan.XML")), "new");
}

// A symbolic link stays a link: the file it leads to gets the new bytes and keeps its mode,
// through a chain of links, a relative or an absolute one, and one that leads to no file yet.
// A loop of links is refused.
TEST_F(ReplacingWrite, ALinkStaysAndTheFileItLeadsToIsReplaced) {
    fs::create_directories(dir_ / "real");
    std::ofstream(Path("real/house.Jdt")) << "previous";
    ::chmod(Path("real/house.Jdt").c_str(), 0640);
    fs::create_symlink("real/house.Jdt", dir_ / "relative.Jdt");
    fs::create_symlink(dir_ / "relative.Jdt", dir_ / "chain.Jdt");
    fs::create_symlink("real/new.Jdt", dir_ / "dangling.Jdt");
    fs::create_symlink("loop2.Jdt", dir_ / "loop1.Jdt");
    fs::create_symlink("loop1.Jdt", dir_ / "loop2.Jdt");
    std::string error;
    for (const char* link : {"relative.Jdt", "chain.Jdt"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(platform::WriteFileReplacing(Path(link), link, error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir_ / link));
        EXPECT_EQ(ReadAll(Path("real/house.Jdt")), link);
        struct stat st {};
        ::stat(Path("real/house.Jdt").c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
    ASSERT_TRUE(platform::CopyFileReplacing(Path("real/house.Jdt"), Path("dangling.Jdt"), error))
        << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.Jdt"));
    EXPECT_EQ(ReadAll(Path("real/new.Jdt")), "chain.Jdt");
    EXPECT_EQ(platform::ReplaceRefusal(Path("loop1.Jdt")), std::strerror(ELOOP));
    EXPECT_FALSE(platform::WriteFileReplacing(Path("loop1.Jdt"), "bytes", error));
    EXPECT_EQ(error, std::strerror(ELOOP));
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop1.Jdt"));
    EXPECT_EQ(Names(), (std::set<std::string>{"real", "relative.Jdt", "chain.Jdt", "dangling.Jdt",
                                              "loop1.Jdt", "loop2.Jdt"}));
    std::set<std::string> real;
    for (const auto& e : fs::directory_iterator(dir_ / "real")) real.insert(e.path().filename());
    EXPECT_EQ(real, (std::set<std::string>{"house.Jdt", "new.Jdt"}));
}

}  // namespace
