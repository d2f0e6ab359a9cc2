#include "datafile/file_channel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/cp932.h"
#include "core/run_error.h"
#include "platform/replacing_write.h"

namespace {

using datafile::FileChannel;

TEST(FileChannel, NumbersIgnoreHowTheyAreDividedIntoLines) {
    auto ch = FileChannel::ForReadingText(" 1  2 \r\n 3,4\r\n\r\n-.5 \r\n1E+08\r\n");
    EXPECT_EQ(ch->ReadShort(), 1);
    EXPECT_EQ(ch->ReadShort(), 2);
    EXPECT_EQ(ch->ReadShort(), 3);
    EXPECT_EQ(ch->ReadShort(), 4);
    EXPECT_FLOAT_EQ(ch->ReadSingle(), -0.5f);  // the empty line before it is passed over
    EXPECT_DOUBLE_EQ(ch->ReadDouble(), 1e8);
    EXPECT_TRUE(ch->AtEnd());
    EXPECT_THROW(ch->ReadShort(), core::RunError);
}

TEST(FileChannel, IntegerFieldsRoundHalvesToEvenAndOverflowIsAnError) {
    auto ch = FileChannel::ForReadingText("2.5 3.5 40000\r\n");
    EXPECT_EQ(ch->ReadShort(), 2);
    EXPECT_EQ(ch->ReadShort(), 4);
    try {
        ch->ReadShort();
        FAIL();
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kOverflow);
    }
}

TEST(FileChannel, TextFieldsStopAtCommasAndQuotedFieldsKeepThem) {
    auto ch =
        FileChannel::ForReadingText("  X1, .91 \r\n\"a,b\" ,7\r\n\r\nlast line, with comma\r\n");
    EXPECT_EQ(ch->ReadField(), "X1");
    EXPECT_FLOAT_EQ(ch->ReadSingle(), 0.91f);
    EXPECT_EQ(ch->ReadField(), "a,b");
    EXPECT_EQ(ch->ReadShort(), 7);
    EXPECT_EQ(ch->ReadField(), "");  // an empty line is an empty text field
    EXPECT_EQ(ch->ReadLine(), "last line, with comma");
}

TEST(FileChannel, NonNumberInANumericFieldIsATypeMismatch) {
    auto ch = FileChannel::ForReadingText("abc\r\n");
    try {
        ch->ReadShort();
        FAIL();
    } catch (const core::RunError& e) {
        EXPECT_EQ(e.number, core::errors::kTypeMismatch);
    }
}

// The message of a field that is no number shows its first 40 characters: a damaged file's
// field of many megabytes is never copied whole into it. Characters of any width count once,
// in a channel of UTF-8 text and in one of CP932 bytes alike, and the read goes on after it.
TEST(FileChannel, ATypeMismatchShowsTheFieldCut) {
    const std::string kana40 = [] {
        std::string t;
        for (int k = 0; k < 40; ++k) t += "ｱ";
        return t;
    }();
    const struct {
        std::string field;
        std::string shown;
    } cases[] = {
        {"abc", "abc"},
        {kana40, kana40},
        {kana40 + "ｲ", kana40 + "…"},
        {"梁" + std::string(39, 'x') + std::string(3 << 20, 'y'),
         "梁" + std::string(39, 'x') + "…"},
    };
    for (const auto& c : cases) {
        for (const bool cp932 : {false, true}) {
            const std::string text = " 1 " + c.field + " 2\r\n";
            auto ch = cp932 ? FileChannel::ForReadingCp932(core::Utf8ToCp932(text))
                            : FileChannel::ForReadingText(text);
            EXPECT_EQ(ch->ReadShort(), 1);
            try {
                ch->ReadShort();
                ADD_FAILURE() << "read";
            } catch (const core::RunError& e) {
                EXPECT_EQ(e.number, core::errors::kTypeMismatch);
                EXPECT_EQ(e.text, "型が一致しません。: " + c.shown) << cp932;
            }
            EXPECT_EQ(ch->ReadShort(), 2);
        }
    }
}

TEST(FileChannel, CharactersCountOnceWhateverTheirWidth) {
    auto ch = FileChannel::ForReadingText("梁ab\r\n柱");
    EXPECT_EQ(ch->ReadChars(5), "梁ab\r\n");
    EXPECT_EQ(ch->ReadLine(), "柱");
    EXPECT_THROW(ch->ReadChars(1), core::RunError);
}

TEST(FileChannel, FileIsCp932WithCrLfLines) {
    std::string path = ::testing::TempDir() + "channel_test.jdt";
    {
        const auto out = datafile::FileChannel::ForWriting(path);
        out->WriteLine("梁");
        out->WriteShort(2);
        out->WriteSingle(0.5f);
        out->WriteLine();
        out->Close();
    }

    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\x97\xC0\r\n 2  .5 \r\n");  // 梁 is 97 C0 in CP932

    const auto in2 = datafile::FileChannel::ForReading(path);
    EXPECT_EQ(in2->ReadLine(), "梁");
    EXPECT_EQ(in2->ReadShort(), 2);
    EXPECT_FLOAT_EQ(in2->ReadSingle(), 0.5f);
    std::remove(path.c_str());
}

TEST(FileChannel, MissingFileIsAnError) {
    EXPECT_THROW(datafile::FileChannel::ForReading("/nonexistent/folder/x.jdt"), core::RunError);
}

// A file read through a channel (result and work files, the outside program's answers) is
// read only when it is a regular file: a FIFO or /dev/zero is refused at once, with the reason.
TEST(FileChannel, OnlyARegularFileIsRead) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tml_channel_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "pipe.JDN").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.JDN");
    for (const char* name : {"pipe.JDN", "zero.JDN"}) {
        const std::string path = (dir / name).string();
        try {
            datafile::FileChannel::ForReading(path);
            ADD_FAILURE() << name << " was read";
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.text,
                      "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。: " + path);
        }
    }
    std::filesystem::remove_all(dir);
}

// A report file that cannot be written (the disk full midway, a folder in its place) keeps
// the previous file whole; the failure names the file and the reason.
TEST(FileChannel, AWriteThatFailsKeepsThePreviousFileAndSaysWhy) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tml_channel_w_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.out");
    const std::string full = (dir / "full.out").string();
    std::ofstream(full, std::ios::binary) << "previous report";
    platform::replaceFaultHook() = [&](platform::ReplaceStep step, const std::string& target) {
        return target == full && step == platform::ReplaceStep::Write ? ENOSPC : 0;
    };
    struct Case {
        std::string path, reason;
    };
    for (const Case& c : {Case{full, std::strerror(ENOSPC)},
                          Case{(dir / "folder.out").string(), std::strerror(EISDIR)}}) {
        auto ch = FileChannel::ForWriting(c.path);
        ch->WriteLine("new report");
        try {
            ch->Close();
            ADD_FAILURE() << c.path << " was written";
        } catch (const core::RunError& e) {
            EXPECT_EQ(e.text, "ファイルに書き込めません（" + c.reason + "）: " + c.path);
        }
    }
    platform::replaceFaultHook() = nullptr;
    std::ifstream in(full, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "previous report");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.out"));
    std::filesystem::remove_all(dir);
}

// What a read of `path` through a channel of its own gives, line by line: each section header
// as it stands, and each other line taken apart into its numbers (as read, in their print form)
// and its text fields, with the line each field began on.
std::string ReadThroughChannel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto file = FileChannel::ForReadingCp932(std::move(bytes));
    std::string out;
    while (!file->AtEnd()) {
        const std::string line = file->ReadLine();
        const std::size_t lineNumber = file->LastReadLine();
        if (!line.empty() && line[0] == ':') {
            out += "H " + line + "\n";
            continue;
        }
        out += std::to_string(lineNumber) + ":";
        const auto fields = FileChannel::ForReadingLine(line);
        while (!fields->AtEnd()) {
            const std::size_t at = fields->Tell();
            try {
                out += " N" + std::to_string(fields->ReadDouble());
            } catch (const core::RunError&) {
                fields->Seek(at);
                out += " T[" + fields->ReadField() + "]";
            }
            if (fields->Tell() == at) {
                out += " R[" + fields->ReadLine() + "]";
                break;
            }
        }
        out += "\n";
    }
    return out;
}

// Two different project files read at once in two threads, each through its own channel, give
// what each gives read alone: a read keeps nothing of its own outside its channel.
TEST(FileChannel, TwoFilesReadAtOnceInTwoThreadsGiveWhatEachGivesAlone) {
    const std::string dir = std::string(TML_SOURCE_DIR) + "/samples/";
    const std::string paths[2] = {dir + "two_storey_house.Jdt", dir + "three_storey_penthouse.Jdt"};
    const std::string alone[2] = {ReadThroughChannel(paths[0]), ReadThroughChannel(paths[1])};
    for (const std::string& a : alone) {
        // The read took the files apart: their version line, a header and the project's texts.
        EXPECT_NE(a.find("T[Version 8.12]"), std::string::npos);
        EXPECT_NE(a.find("H :GENERAL1\n"), std::string::npos);
    }
    EXPECT_NE(alone[0].find("T[山田邸新築工事]"), std::string::npos);
    EXPECT_NE(alone[0], alone[1]);
    for (int round = 0; round < 10; ++round) {
        std::string together[2];
        std::thread first([&] { together[0] = ReadThroughChannel(paths[0]); });
        std::thread second([&] { together[1] = ReadThroughChannel(paths[1]); });
        first.join();
        second.join();
        EXPECT_EQ(together[0], alone[0]) << "round " << round;
        EXPECT_EQ(together[1], alone[1]) << "round " << round;
    }
}

// A write that throws midway drops its channel with it: the next write starts on a channel of
// its own and holds nothing of the one before.
TEST(FileChannel, AWriteThatThrowsLeavesNothingForTheNext) {
    EXPECT_THROW(datafile::WrittenText([](FileChannel& ch) {
                     ch.WriteLine("half");
                     throw core::RunError(1, "stopped");
                 }),
                 core::RunError);
    EXPECT_EQ(datafile::WrittenText([](FileChannel& ch) { ch.WriteShort(2); }), " 2 ");
}

}  // namespace
