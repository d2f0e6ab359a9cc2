#include "shell/message_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/cp932.h"
#include "core/message_log.h"

namespace fs = std::filesystem;

namespace {

TEST(MessageWindow, TextSurvivesClosingAndReopening) {
    const fs::path file =
        fs::temp_directory_path() / ("tml_msg_" + std::to_string(::getpid()) + ".TMP");
    const std::string text =
        std::string("  |    Error!    壁の配置が不正です。\r\n") + " P|    Warning!  梁 X1-Y2\r\n";
    auto bytesOf = [&] {
        std::ifstream raw(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(raw)), {});
    };
    // The log as kept (every line ended) is written as it stands and reads back the same.
    core::WriteMessageLogFile(file.string(), text);
    EXPECT_EQ(bytesOf(), core::Utf8ToCp932(text));
    EXPECT_EQ(app::ReadMessageText(file.string()), text);
    // A last line without its break gets one; an empty log is one line break.
    core::WriteMessageLogFile(file.string(), text.substr(0, text.size() - 2));
    EXPECT_EQ(bytesOf(), core::Utf8ToCp932(text));
    core::WriteMessageLogFile(file.string(), "");
    EXPECT_EQ(bytesOf(), "\r\n");
    fs::remove(file);
    EXPECT_EQ(app::ReadMessageText(file.string()), "");
    EXPECT_FALSE(core::WriteMessageLogFile("/nonexistent-folder/MESSAGE.TMP", text));
}

TEST(MessageWindow, CaretLineCountsCharactersNotBytes) {
    const std::string text = "  |あい\r\n P|う\r\n";
    EXPECT_EQ(app::LineAtCaret(text, 0), 1);
    EXPECT_EQ(app::LineAtCaret(text, 5), 1);  // just before the first CR
    EXPECT_EQ(app::LineAtCaret(text, 6), 2);  // after it
    EXPECT_EQ(app::LineAtCaret(text, 8), 2);
    EXPECT_EQ(app::LineAtCaret(text, 13), 3);  // the empty line after the last break
    EXPECT_EQ(app::LineAtCaret(text, 999), 3);
}

TEST(MessageWindow, OnlyBeamLinesNavigate) {
    const std::vector<int16_t> kinds{-1, 1};  // line 1 no member, line 2 a beam
    const auto kind = [&](int32_t line) { return kinds[static_cast<size_t>(line - 1)]; };
    EXPECT_FALSE(app::MessageToOpen(1, 2, kind));
    EXPECT_EQ(app::MessageToOpen(2, 2, kind), 2);
    EXPECT_FALSE(app::MessageToOpen(3, 2, kind));  // below the last message
    EXPECT_FALSE(app::MessageToOpen(0, 2, kind));
}

TEST(MessageWindow, MouseUpAfterSingleClickNeverNavigates) {
    app::DoubleClickTracker t;
    t.MouseDown();
    EXPECT_FALSE(t.MouseUpNavigates());
    t.DoubleClick();
    EXPECT_TRUE(t.MouseUpNavigates());
    t.MouseDown();
    EXPECT_FALSE(t.MouseUpNavigates());
}

TEST(MessageWindow, SelectAllIsCtrlAOnly) {
    EXPECT_TRUE(app::IsSelectAllKey(65, 2));
    EXPECT_FALSE(app::IsSelectAllKey(65, 3));
    EXPECT_FALSE(app::IsSelectAllKey(65, 0));
}

}  // namespace
