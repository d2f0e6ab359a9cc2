// The reasons of a failed step of the single instance: every kind is told in both languages,
// each by a text of its own, and what lies at the socket's name is named in both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "platform/single_instance.h"

namespace {

using Kind = platform::InstanceWhy::Kind;

platform::InstanceWhy FailedStep(Kind kind, unsigned mode = 0, bool foreign = false) {
    platform::InstanceWhy why;
    why.path = "/run/user/1000/tml.1000";
    why.kind = kind;
    why.error = EACCES;
    why.mode = mode;
    why.foreign = foreign;
    return why;
}

// Each failed step in both languages: the path, then a reason no other step's shares.
TEST(InstanceWhy, EveryKindIsToldInBothLanguagesByItsOwnReason) {
    const std::vector<platform::InstanceWhy> steps = {
        FailedStep(Kind::System),
        FailedStep(Kind::NotAFolder),
        FailedStep(Kind::NotOwnFolder),
        FailedStep(Kind::OpenToOthers),
        FailedStep(Kind::InTheWay, S_IFREG),
        FailedStep(Kind::ForeignListener),
        FailedStep(Kind::Busy),
        FailedStep(Kind::TakesNothing),
        FailedStep(Kind::InTheWay, S_IFDIR),
        FailedStep(Kind::InTheWay, S_IFLNK),
        FailedStep(Kind::InTheWay, S_IFIFO),
        FailedStep(Kind::InTheWay, S_IFCHR),
        FailedStep(Kind::InTheWay, S_IFSOCK, true),
    };
    const std::string lead = "/run/user/1000/tml.1000: ";
    std::set<std::string> english, japanese;
    for (const platform::InstanceWhy& why : steps) {
        SCOPED_TRACE(static_cast<int>(why.kind));
        ASSERT_EQ(why.English().rfind(lead, 0), 0u) << why.English();
        ASSERT_EQ(why.Japanese().rfind(lead, 0), 0u) << why.Japanese();
        EXPECT_GT(why.English().size(), lead.size());
        EXPECT_GT(why.Japanese().size(), lead.size());
        EXPECT_TRUE(english.insert(why.English()).second) << why.English();
        EXPECT_TRUE(japanese.insert(why.Japanese()).second) << why.Japanese();
    }
    // A block device is named as a character device is.
    EXPECT_EQ(FailedStep(Kind::InTheWay, S_IFBLK).Japanese(),
              FailedStep(Kind::InTheWay, S_IFCHR).Japanese());
    EXPECT_EQ(FailedStep(Kind::InTheWay, S_IFBLK).English(),
              FailedStep(Kind::InTheWay, S_IFCHR).English());
    EXPECT_EQ(FailedStep(Kind::None).English(), "");
    EXPECT_EQ(FailedStep(Kind::None).Japanese(), "");
}

// The system's reason: the system's own text in English, a Japanese one for the errors a box
// meets, and the number for any other.
TEST(InstanceWhy, TheSystemsReasonIsNamedInJapaneseOrByItsNumber) {
    EXPECT_EQ(FailedStep(Kind::System).Japanese(),
              "/run/user/1000/tml.1000: " + platform::SystemReasonJapanese(EACCES));
    EXPECT_EQ(platform::SystemReasonJapanese(EMFILE), platform::SystemReasonJapanese(ENFILE));
    EXPECT_EQ(platform::SystemReasonJapanese(ENOMEM), platform::SystemReasonJapanese(ENOBUFS));
    std::set<std::string> told;
    for (const int error : {EACCES, EPERM, EROFS, ENOSPC, EDQUOT, ENOENT, ENOTDIR, EISDIR, ELOOP,
                            ENAMETOOLONG, EADDRINUSE, ECONNREFUSED, EMFILE, ENOMEM, EIO}) {
        const std::string text = platform::SystemReasonJapanese(error);
        EXPECT_EQ(text.find("番号"), std::string::npos) << error << " " << text;
        EXPECT_TRUE(told.insert(text).second) << error << " " << text;
    }
    EXPECT_EQ(platform::SystemReasonJapanese(EXDEV),
              "システムのエラー（番号 " + std::to_string(EXDEV) + "）");
}

}  // namespace
