// The sub program's main window without widgets: recent files, the save question and what it
// lets the caller do, Save and Save As, the templates checked at start and the re-save of the
// work folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/ui.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_main_form.h"
#include "sub/program/tests/sub_test_util.h"

namespace fs = std::filesystem;

namespace {

// The sample in the source tree is the reference the tests compare saved bytes with. They copy it
// into a temporary folder first, so that a save or re-save writes to the copy and leaves the
// reference alone.
std::string MainFormSamplePath() {
    return std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.J2d";
}

// Fixture for the tests that save. The dialog hooks in subMainDialogs() are shared by the whole
// process, so they are emptied on both sides of a test. Tests that touch neither hooks nor data
// use the plain TEST cases instead.
class SubMainFormTest : public subtest::SubFixture {
  protected:
    void SetUp() override {
        SubFixture::SetUp();
        sub::subMainDialogs() = {};
    }
    void TearDown() override {
        // The hooks installed by tests capture locals by reference, and those are gone by now, so
        // a hook must not outlive its test.
        sub::subMainDialogs() = {};
        SubFixture::TearDown();
    }
};

TEST(SubMainFormPlainTest, RecentFiles) {
    // Slot 0 stays empty in each case; the files run from slot 1, newest first. In the duplicate
    // case, pushing "b" onto a, b, a, x leaves three distinct names: b, a and x fill slots 1 to 3,
    // and slot 4 still has its former "x".
    struct Case {
        const char* what;
        std::array<std::string, 5> before;
        std::string current;
        std::array<std::string, 5> after;
    };
    const std::vector<Case> cases = {
        {"new file goes to the head", {"", "a", "b", "", ""}, "c", {"", "c", "a", "b", ""}},
        {"the same file again moves up, case ignored",
         {"", "a", "B", "c", ""},
         "b",
         {"", "b", "a", "c", ""}},
        {"a fifth distinct file drops the oldest",
         {"", "a", "b", "c", "d"},
         "e",
         {"", "e", "a", "b", "c"}},
        {"untitled leaves the list", {"", "a", "b", "", ""}, "無題", {"", "a", "b", "", ""}},
        // Entries past the copied ones keep their texts.
        {"a duplicate at the tail", {"", "a", "b", "a", "x"}, "b", {"", "b", "a", "x", "x"}},
        {"empty list", {"", "", "", "", ""}, "f", {"", "f", "", "", ""}},
    };
    for (const auto& c : cases) {
        // PushRecentFile changes the list in place, so it gets a copy of the constant table entry.
        auto recent = c.before;
        sub::PushRecentFile(recent, c.current);
        EXPECT_EQ(recent, c.after) << c.what;
    }
    EXPECT_EQ(sub::MainCaption("無題", "TML-sub"), " (無題) - TML-sub");
    EXPECT_EQ(sub::SubVersionLine(), "tmlsub 6.10");
}

// The folder is passed with its closing slash because the result is the folder and the file name
// simply joined.
TEST(SubMainFormPlainTest, OnlyTheFirstMissingTemplateIsNamed) {
    subtest::TempDir dir("templates");
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(sub::FirstMissingTemplate(folder), folder + "BETA0.WMF");
    // One byte is enough for a template to count as present. Each temporary stream closes at the
    // end of its statement, so the files exist before the next check.
    for (const char* name : sub::FigureTemplateNames()) std::ofstream(folder + name) << "x";
    EXPECT_EQ(sub::FirstMissingTemplate(folder), "");
    // Two templates are missing now; the one named is the earlier in the search's own order.
    fs::remove(folder + "OKA2.WMF");
    fs::remove(folder + "TARUKI0.WMF");
    EXPECT_EQ(sub::FirstMissingTemplate(folder), folder + "OKA2.WMF");
}

// The save question: what the caller may do after each answer, and whether the data were written.
TEST_F(SubMainFormTest, SaveQuestionLetsTheCallerGoOnOnlyWhenTheEditsAreSafe) {
    subtest::TempDir dir("question");
    core::app().WorkFolder = dir.path().string() + "/";
    struct Case {
        const char* what;
        bool titled;
        platform::BoxAnswer answer;
        std::string saveAsAnswer;  // empty: the save-as dialog is cancelled
        // SaveCancelled as the caller reads it afterwards: 0 means go on, -1 means stay.
        int16_t cancelled;
        bool written;
    };
    const std::string asked = (dir.path() / "asked.J2d").string();
    const std::vector<Case> cases = {
        {"yes on a named file", true, platform::BoxAnswer::Yes, "", 0, true},
        {"no", true, platform::BoxAnswer::No, "", 0, false},
        {"cancel", true, platform::BoxAnswer::Cancel, "", -1, false},
        {"yes, untitled, save as chosen", false, platform::BoxAnswer::Yes, asked, 0, true},
        {"yes, untitled, save as cancelled", false, platform::BoxAnswer::Yes, "", -1, false},
        {"yes, untitled, a .BAK refused", false, platform::BoxAnswer::Yes,
         (dir.path() / "x.BAK").string(), -1, false},
        {"yes, the write fails", false, platform::BoxAnswer::Yes,
         (dir.path() / "no" / "x.J2d").string(), -1, false},
    };
    // Whether data were written is judged by a file existing, so both possible targets are removed
    // before each case.
    for (const auto& c : cases) {
        sub::ResetSubData();
        fs::remove(asked);
        const std::string named = (dir.path() / "named.J2d").string();
        fs::remove(named);
        // The name "無題" is what makes a data set untitled and sends a Yes through the save-as
        // hook.
        core::app().CurrentDataPath = c.titled ? named : "無題";
        core::app().DataModified = -1;
        sub::subMainDialogs().saveAsPath = [&](const std::string&) { return c.saveAsAnswer; };
        // Clearing first makes Shown()[0] below the question of this case and not a box left from
        // the one before.
        platform::headless()->Clear();
        platform::headless()->QueueAnswer(c.answer);
        sub::CheckToSave();
        EXPECT_EQ(sub::subShell().SaveCancelled, c.cancelled) << c.what;
        EXPECT_EQ(fs::exists(c.titled ? named : asked), c.written) << c.what;
        // Only a write resets the flag. After No the caller may go on, yet the data still count as
        // modified.
        EXPECT_EQ(core::app().DataModified, c.written ? 0 : -1) << c.what;
        // More than one box is allowed here, since only the first has to be the question.
        ASSERT_FALSE(Boxes().empty()) << c.what;
        EXPECT_EQ(platform::headless()->Shown()[0].buttons, platform::BoxButtons::YesNoCancel);
    }
    // Nothing changed: no question.
    core::app().DataModified = 0;
    platform::headless()->Clear();
    // Starts at -1 so that the 0 expected below proves CheckToSave resets it even when it asks
    // nothing.
    sub::subShell().SaveCancelled = -1;
    sub::CheckToSave();
    EXPECT_EQ(sub::subShell().SaveCancelled, 0);
    EXPECT_TRUE(Boxes().empty());
}

// The question shows the path without its extension, "/w/house.J2d" as "/w/house". The answer No
// means nothing is written, so the folder need not exist.
TEST_F(SubMainFormTest, SaveQuestionText) {
    core::app().CurrentDataPath = "/w/house.J2d";
    core::app().DataModified = -1;
    platform::headless()->QueueAnswer(platform::BoxAnswer::No);
    sub::CheckToSave();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "/w/house は変更されています、\r\n保存しますか?");
    EXPECT_EQ(platform::headless()->Shown()[0].title, "TML-sub");
}

// Save writes an untitled, a changed or an old-version data set and leaves an unchanged one;
// an old ".SUB" name is saved as ".J2d" beside it.
TEST_F(SubMainFormTest, SaveCommandAndTheOldExtension) {
    subtest::TempDir dir("save");
    core::app().WorkFolder = dir.path().string() + "/";
    const std::string old = (dir.path() / "house.SUB").string();
    ASSERT_TRUE(fs::copy_file(MainFormSamplePath(), old));
    // Reading returns 0 on success. It also puts the sample's data in memory, which the saved file
    // is compared with later.
    ASSERT_EQ(sub::ReadSubDataFile(old), 0);
    core::app().CurrentDataPath = old;
    core::app().DataModified = 0;
    sub::SaveCommand();  // unchanged and current: nothing
    EXPECT_FALSE(fs::exists(dir.path() / "house.J2d"));
    // The flag alone makes Save write; the data are still those just read, so the new file must
    // match the sample byte for byte.
    core::app().DataModified = -1;
    sub::SaveCommand();
    // The current path moves to the new name, and the ".SUB" file keeps its bytes.
    EXPECT_EQ(core::app().CurrentDataPath, (dir.path() / "house.J2d").string());
    ASSERT_TRUE(fs::exists(dir.path() / "house.J2d"));
    EXPECT_EQ(subtest::ReadAll(dir.path() / "house.J2d"), subtest::ReadAll(MainFormSamplePath()));
    EXPECT_EQ(subtest::ReadAll(old), subtest::ReadAll(MainFormSamplePath()));

    // Untitled: Save goes to Save As, which proposes nothing.
    std::string proposed = "unset";
    // The start value "unset" tells a hook that was never called from one that was offered an
    // empty proposal. Returning an empty string cancels the dialog.
    sub::subMainDialogs().saveAsPath = [&](const std::string& p) {
        proposed = p;
        return std::string();
    };
    core::app().CurrentDataPath = "無題";
    // Not modified, so the missing title alone is what sends Save to Save As.
    core::app().DataModified = 0;
    sub::SaveCommand();
    EXPECT_EQ(proposed, "");
}

// The re-save of the work folder writes each readable file again; a file that cannot be read
// is left as it was.
TEST_F(SubMainFormTest, ResaveKeepsUnreadableFiles) {
    subtest::TempDir dir("resave_all");
    core::app().WorkFolder = dir.path().string() + "/";
    const std::string folder = dir.path().string() + "/";
    fs::copy_file(MainFormSamplePath(), folder + "a.J2d");
    subtest::PutFile(folder + "b.j2d", "not a data file");
    subtest::PutFile(folder + "c.txt", "other");
    platform::headless()->QueueAnswer(platform::BoxAnswer::Ok);
    // The result lists bare file names of the files written. As a rewritten sample has the same
    // bytes as before, this list is what shows that "a.J2d" was written at all.
    const auto written = sub::ResaveDataFiles(folder);
    EXPECT_EQ(written, std::vector<std::string>{"a.J2d"});
    EXPECT_EQ(subtest::ReadAll(folder + "a.J2d"), subtest::ReadAll(MainFormSamplePath()));
    EXPECT_EQ(subtest::ReadAll(folder + "b.j2d"), "not a data file");
}

}  // namespace
