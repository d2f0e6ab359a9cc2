#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(HandOver, RecordCarriesAnyFileNameByteForByte) {
    // Whatever a Linux file name may hold arrives unchanged: quotes, blanks, line ends, a
    // leading "-", characters outside every Japanese code page, bytes that are not UTF-8.
    for (const std::string path :
         {"/home/u/木造住宅.jdt", "/home/u/a\"b.Jdt", "/home/u/my \"house\" 1.Jdt",
          "/home/u/-x.Jdt", "/home/u/line\nend\r.Jdt", "/home/u/ü😀.Jdt", "/home/u/\xff\x81.Jdt",
          "/home/u/ \t.Jdt ", ""}) {
        const std::string data = platform::EncodeHandOverData(path);
        ASSERT_EQ(data.size(), path.size() + 3);  // cbData
        EXPECT_EQ(data.substr(0, path.size()), path);
        EXPECT_EQ(data.substr(path.size()), std::string(3, '\0'));
        EXPECT_EQ(platform::DecodeHandOverData(data), path);
        std::string buffer = platform::FrameHandOver(path);
        std::string received;
        ASSERT_EQ(platform::TakeHandOverFrame(buffer, received), platform::FrameStatus::Complete);
        EXPECT_EQ(received, path);
    }
}

TEST(HandOver, DecodeCutsAtTheFirstNulOrTakesAll) {
    EXPECT_EQ(platform::DecodeHandOverData(std::string("a.jdt\0junk\x81", 11)), "a.jdt");
    EXPECT_EQ(platform::DecodeHandOverData("a.jdt"), "a.jdt");
    EXPECT_EQ(platform::DecodeHandOverData(std::string(3, '\0')), "");
    EXPECT_EQ(platform::CutAtNull(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(platform::CutAtNull("abcd"), "abcd");
}

TEST(HandOver, FramesArriveInPiecesAndOversizeIsRefused) {
    std::string stream = platform::FrameHandOver("first.jdt") + platform::FrameHandOver("");
    std::string buffer;
    std::string line;
    // Byte by byte: complete only once the whole first record is in.
    size_t fed = 0;
    while (platform::TakeHandOverFrame(buffer, line) == platform::FrameStatus::Incomplete) {
        ASSERT_LT(fed, stream.size());
        buffer += stream[fed++];
    }
    EXPECT_EQ(line, "first.jdt");
    EXPECT_TRUE(buffer.empty());
    buffer = stream.substr(fed);
    ASSERT_EQ(platform::TakeHandOverFrame(buffer, line), platform::FrameStatus::Complete);
    EXPECT_EQ(line, "");  // a second start without arguments

    std::string huge("\xff\xff\xff\x7f", 4);
    EXPECT_EQ(platform::TakeHandOverFrame(huge, line), platform::FrameStatus::Refused);
}

// One rule names every program's socket: the program and the user, so that neither two
// programs nor two users ever meet at one name.
TEST(HandOver, SocketNameIsPerProgramAndUser) {
    EXPECT_EQ(platform::SingleInstanceSocketName("tml", 1000), "tml.1000");
    EXPECT_EQ(platform::SingleInstanceSocketName("tmlsub", 1000), "tmlsub.1000");
    EXPECT_NE(platform::SingleInstanceSocketName("tml", 1000),
              platform::SingleInstanceSocketName("tml", 1001));
    EXPECT_EQ(platform::SingleInstanceSocketName("tmlsub"),
              platform::SingleInstanceSocketName("tmlsub", static_cast<uint32_t>(::getuid())));
}

}  // namespace
