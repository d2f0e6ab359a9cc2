#include "platform/replacing_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
// beside it; the reason is the system's.
TEST_F(ReplacingWrite, AFailureAtAnyStepKeepsThePreviousFile) {
    using Step = platform::ReplaceStep;
    for (const Step failing : {Step::Create, Step::Write, Step::Flush, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        std::ofstream(Path("a.JDO"), std::ios::binary) << "previous";
        std::ofstream(Path("copy source"), std::ios::binary) << "copied bytes";
        platform::replaceFaultHook() = [&](Step step, const std::string& target) {
            EXPECT_EQ(target, Path("a.JDO"));
            return step == failing ? ENOSPC : 0;
        };
        std::string error;
        EXPECT_FALSE(platform::WriteFileReplacing(Path("a.JDO"), "new bytes", error));
        EXPECT_EQ(error, std::strerror(ENOSPC));
        EXPECT_EQ(ReadAll(Path("a.JDO")), "previous");
        error.clear();
        EXPECT_FALSE(platform::CopyFileReplacing(Path("copy source"), Path("a.JDO"), error));
        EXPECT_EQ(error, std::strerror(ENOSPC));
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
    EXPECT_EQ(seen, (std::vector<std::string>(4, "previous")));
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

// What a killed write left is taken away; other files that merely look alike stay.
TEST_F(ReplacingWrite, LeftoverTemporariesAreRemoved) {
    for (const char* name : {".a.Jdt.Ab3xY9", ".a.Jdt.000000", ".a.Jdt.Ab3xY", ".a.Jdt.Ab3xY90",
                             ".b.Jdt.Ab3xY9", "a.Jdt.Ab3xY9", ".a.Jdt.Ab-xY9", "a.Jdt"})
        std::ofstream(Path(name)) << "x";
    fs::create_directories(dir_ / ".a.Jdt.FOLDER");
    platform::RemoveLeftoverTemporaries(Path("a.Jdt"));
    EXPECT_EQ(Names(),
              (std::set<std::string>{".a.Jdt.Ab3xY", ".a.Jdt.Ab3xY90", ".b.Jdt.Ab3xY9",
                                     "a.Jdt.Ab3xY9", ".a.Jdt.Ab-xY9", "a.Jdt", ".a.Jdt.FOLDER"}));
}

}  // namespace
