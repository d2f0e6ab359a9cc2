/*
 * Checks how a start hands its file name to an instance already running. A path is encoded as its
 * bytes plus three zero bytes, framed for a byte stream, and taken back out of a growing buffer by
 * TakeHandOverFrame, which removes the record once it is complete. The socket name that carries
 * this differs per user id.
 */
#include "app/single_instance.h"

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
        const std::string data = app::EncodeHandOverData(path);
        ASSERT_EQ(data.size(), path.size() + 3);  // cbData
        EXPECT_EQ(data.substr(0, path.size()), path);
        EXPECT_EQ(data.substr(path.size()), std::string(3, '\0'));
        EXPECT_EQ(app::DecodeHandOverData(data), path);
        std::string buffer = app::FrameHandOver(path);
        std::string received;
        ASSERT_EQ(app::TakeHandOverFrame(buffer, received), app::FrameStatus::Complete);
        EXPECT_EQ(received, path);
    }
}

TEST(HandOver, DecodeCutsAtTheFirstNulOrTakesAll) {
    // The explicit length 11 (5 + 1 + 4 + 1) keeps the bytes behind the NUL; a plain literal would
    // end at "a.jdt" and test nothing.
    EXPECT_EQ(app::DecodeHandOverData(std::string("a.jdt\0junk\x81", 11)), "a.jdt");
    EXPECT_EQ(app::DecodeHandOverData("a.jdt"), "a.jdt");
    EXPECT_EQ(app::DecodeHandOverData(std::string(3, '\0')), "");
    EXPECT_EQ(app::CutAtNull(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(app::CutAtNull("abcd"), "abcd");
}

TEST(HandOver, FramesArriveInPiecesAndOversizeIsRefused) {
    std::string stream = app::FrameHandOver("first.jdt") + app::FrameHandOver("");
    std::string buffer;
    std::string line;
    // Byte by byte: complete only once the whole first record is in.
    size_t fed = 0;
    while (app::TakeHandOverFrame(buffer, line) == app::FrameStatus::Incomplete) {
        // Stops the loop if the stream runs out before a record is complete.
        ASSERT_LT(fed, stream.size());
        buffer += stream[fed++];
    }
    EXPECT_EQ(line, "first.jdt");
    EXPECT_TRUE(buffer.empty());
    buffer = stream.substr(fed);
    ASSERT_EQ(app::TakeHandOverFrame(buffer, line), app::FrameStatus::Complete);
    EXPECT_EQ(line, "");  // a second start without arguments

    // Read low byte first these are 2147483647; the refusal must come from the four bytes alone,
    // with no payload behind them.
    std::string huge("\xff\xff\xff\x7f", 4);
    EXPECT_EQ(app::TakeHandOverFrame(huge, line), app::FrameStatus::Refused);
}

TEST(HandOver, SocketNameIsPerUser) {
    EXPECT_EQ(app::SingleInstanceSocketName(1000), "tml-instance-1000");
    EXPECT_NE(app::SingleInstanceSocketName(1000), app::SingleInstanceSocketName(1001));
    EXPECT_EQ(app::SingleInstanceSocketName(),
              app::SingleInstanceSocketName(static_cast<uint32_t>(::getuid())));
}

}  // namespace
