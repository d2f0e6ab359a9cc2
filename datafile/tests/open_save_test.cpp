#include "datafile/open_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "datafile/file_channel.h"
#include "datafile/grid_lines.h"
#include "datafile/new_project.h"
#include "datafile/output_file.h"
#include "datafile/outside_sections.h"
#include "datafile/read_file.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"
#include "datafile/text_block.h"
#include "datafile/write_file.h"
#include "platform/files.h"
#include "platform/replacing_write.h"
#include "platform/tests/other_user.h"
#include "platform/tests/read_bounds.h"

namespace {

namespace fs = std::filesystem;

using filetest::ReadAll;

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class OpenSave : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
    filetest::TempFolder folder{"opensave"};
    OpenSave() { core::app().WorkFolder = folder / ""; }
    // Files of the folder other than LASTDIR.TDF, sorted.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().filename() != "LASTDIR.TDF") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(OpenSave, BackupNameComesFromTheFileNameOnly) {
    EXPECT_EQ(datafile::BackupPath("C:\\data\\house.Jdt"), "C:\\data\\house.BAK");
    EXPECT_EQ(datafile::BackupPath("C:\\my.data\\house"), "C:\\my.data\\house.BAK");
    EXPECT_EQ(datafile::BackupPath("/home/u/a.b/plan.v2.Jdt"), "/home/u/a.b/plan.v2.BAK");
}

TEST_F(OpenSave, ExtensionIsAddedOnlyWhenThePathHasNoPoint) {
    std::string path = folder / "house";
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(path, folder / "house.Jdt");
    std::string templ = folder / "base";
    datafile::SaveDataToPath(templ, datafile::kTemplateKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(templ, folder / "base.Jtl");
    std::string old = folder / "house.old";
    datafile::SaveDataToPath(old, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(old, folder / "house.old");
    EXPECT_EQ(Files(), (std::vector<std::string>{"base.Jtl", "house.Jdt", "house.old"}));

    // A point in a folder's name does not count as the file's extension.
    const fs::path dotted = folder.path() / "my.projects";
    fs::create_directory(dotted);
    std::string inDotted = (dotted / "house").string();
    datafile::SaveDataToPath(inDotted, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(inDotted, (dotted / "house.Jdt").string());
    EXPECT_TRUE(fs::exists(dotted / "house.Jdt"));
}

TEST_F(OpenSave, SavingOverAFileKeepsItAsTheBackup) {
    const std::string path = folder / "house.Jdt";
    WriteAll(path, "previous");
    WriteAll(folder / "house.BAK", "older backup");
    ::chmod(path.c_str(), 0640);
    std::string p = path;
    samples::BuildTwoStoreyHouse();
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);
    EXPECT_EQ(ReadAll(folder / "house.BAK"), "previous");
    EXPECT_EQ(ReadAll(path).substr(0, 10), "Z02I100SD3");
    EXPECT_EQ(Files(), (std::vector<std::string>{"house.BAK", "house.Jdt"}));
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(core::app().CurrentDataPath, path);
    EXPECT_EQ(ReadAll(folder / "LASTDIR.TDF"), folder / "" + "\r\n\r\n");
}

TEST_F(OpenSave, FailedWriteLeavesThePreviousFileAsItWas) {
    const std::string path = folder / "house.Jdt";
    WriteAll(path, "previous");
    // A member count beyond its table makes the writer fail half way.
    core::plan().BeamCount[1] = static_cast<int16_t>(core::plan().BeamTable[1].size() + 5);
    std::string p = path;
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    core::plan().BeamCount[1] = 0;
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
    EXPECT_EQ(ReadAll(path), "previous");
    EXPECT_EQ(Files(), (std::vector<std::string>{"house.Jdt"}));
    const auto boxes = filetest::BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "データは保管されていません");
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
}

TEST_F(OpenSave, SaveIntoAMissingFolderReportsAndWritesNothing) {
    WriteAll(folder / "LASTDIR.TDF", "C:\\before\\\r\n\r\n");
    std::string p = folder / "no such folder/house.Jdt";
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
    // The output cannot be made: one box with the system's reason, and the save ends there,
    // leaving the last folder as it was.
    const auto boxes = filetest::BoxTexts();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0], "データは保管されていません");
    EXPECT_EQ(ReadAll(folder / "LASTDIR.TDF"), "C:\\before\\\r\n\r\n");
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
}

// A write that fails at any step of the new file or of the backup copy keeps the previous
// file whole under its name and the backup whole (never an empty one: the previous backup, or
// once the copy is done, the copy of the file the name still holds); the box names the file
// that could not be written and the reason; no temporary file is left.
TEST_F(OpenSave, AWriteThatFailsAtAnyStepKeepsTheFileAndTheBackup) {
    using Step = platform::ReplaceStep;
    struct Case {
        std::string failingFile;  // the target whose write fails
        Step step;
        std::string backupAfter;
    };
    const std::string path = folder / "house.Jdt";
    const std::string backup = folder / "house.BAK";
    // The new file is written, the old one copied to the backup, then the new one flushed and
    // renamed over the old.
    const Case cases[] = {
        {path, Step::Create, "older backup"},   {path, Step::Write, "older backup"},
        {path, Step::Flush, "previous"},        {path, Step::Rename, "previous"},
        {backup, Step::Create, "older backup"}, {backup, Step::Write, "older backup"},
        {backup, Step::Flush, "older backup"},  {backup, Step::Rename, "older backup"},
    };
    samples::BuildTwoStoreyHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingFile + " step " + std::to_string(static_cast<int>(c.step)));
        WriteAll(path, "previous");
        WriteAll(backup, "older backup");
        platform::headless()->Clear();
        platform::replaceFaultHook() = [&](Step step, const std::string& target) {
            return target == c.failingFile && step == c.step ? ENOSPC : 0;
        };
        std::string p = path;
        datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        platform::replaceFaultHook() = nullptr;
        EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
        EXPECT_EQ(ReadAll(path), "previous");
        EXPECT_EQ(ReadAll(backup), c.backupAfter);
        EXPECT_EQ(Files(), (std::vector<std::string>{"house.BAK", "house.Jdt"}));
        const auto boxes = filetest::BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0], std::string(std::strerror(ENOSPC)) + " \"" + c.failingFile + "\" ");
        EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
    }
}

// The previous file stays under its name until the new one replaces it in one step: a save
// killed at any moment leaves the old file or the new one there, and the backup is a whole
// copy before the name changes hands. The files beside them stay, whatever they are called.
TEST_F(OpenSave, AKilledSaveLeavesTheOldOrTheNewFileUnderItsName) {
    const std::string path = folder / "house.Jdt";
    WriteAll(path, "previous");
    // Those named as a killed save's temporary files too: in a folder others may write, they
    // may be anyone's.
    const std::vector<std::string> users = {".house.BAK.Ab3xY9", ".house.BAK.tml~k1LLed",
                                            ".house.Jdt.backup", ".house.Jdt.tml~k1LLed",
                                            ".house.Jdt.v2copy"};
    for (const std::string& name : users) WriteAll(folder / name, "the user's");
    std::vector<std::string> underTheName, backups;
    platform::replaceFaultHook() = [&](platform::ReplaceStep, const std::string& target) {
        if (target != path && target != folder / "house.BAK") return 0;  // LASTDIR.TDF
        underTheName.push_back(ReadAll(path));
        backups.push_back(ReadAll(folder / "house.BAK"));
        return 0;
    };
    std::string p = path;
    samples::BuildTwoStoreyHouse();
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    platform::replaceFaultHook() = nullptr;
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);
    ASSERT_FALSE(underTheName.empty());
    for (const std::string& held : underTheName) EXPECT_EQ(held, "previous");
    // The last step is the rename of the new file: the backup is whole by then.
    EXPECT_EQ(backups.back(), "previous");
    EXPECT_EQ(ReadAll(path).substr(0, 10), "Z02I100SD3");
    EXPECT_EQ(ReadAll(folder / "house.BAK"), "previous");
    std::vector<std::string> expected = users;
    expected.insert(expected.end(), {"house.BAK", "house.Jdt"});
    EXPECT_EQ(Files(), expected);
    for (const std::string& name : users) EXPECT_EQ(ReadAll(folder / name), "the user's");
}

// A folder or FIFO of the file's name is refused with its name and the reason; nothing is
// moved and no backup is touched.
TEST_F(OpenSave, SavingOverAFolderOrAFifoIsRefusedAndMovesNothing) {
    struct Case {
        std::string name, reason;
    };
    fs::create_directories(folder.path() / "folder.Jdt" / "inside");
    ASSERT_EQ(::mkfifo((folder / "fifo.Jdt").c_str(), 0600), 0);
    WriteAll(folder / "folder.BAK", "backup of folder");
    WriteAll(folder / "fifo.BAK", "backup of fifo");
    for (const Case& c :
         {Case{"folder.Jdt", std::strerror(EISDIR)}, Case{"fifo.Jdt", "Not a regular file"}}) {
        platform::headless()->Clear();
        std::string p = folder / c.name;
        datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
        EXPECT_EQ(filetest::BoxTexts(),
                  std::vector<std::string>{c.reason + " \"" + (folder / c.name) + "\" "});
        EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
    }
    EXPECT_TRUE(fs::exists(folder.path() / "folder.Jdt" / "inside"));
    EXPECT_EQ(ReadAll(folder / "folder.BAK"), "backup of folder");
    EXPECT_EQ(ReadAll(folder / "fifo.BAK"), "backup of fifo");
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"fifo.BAK", "fifo.Jdt", "folder.BAK", "folder.Jdt"}));
}

// A write-protected file is not saved over: the box names it, it and its backup stay. A file
// that is a symbolic link stays a link: the file it leads to takes the save, its old content
// the backup.
TEST_F(OpenSave, AWriteProtectedFileIsRefusedAndALinkIsKept) {
    samples::BuildTwoStoreyHouse();
    const std::string locked = folder / "locked.Jdt";
    WriteAll(locked, "previous");
    WriteAll(folder / "locked.BAK", "older backup");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    std::string p = locked;
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"書き込み用に開けません \"" + locked + "\" "});
    EXPECT_EQ(ReadAll(locked), "previous");
    EXPECT_EQ(ReadAll(folder / "locked.BAK"), "older backup");
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);

    fs::create_directories(folder.path() / "real");
    WriteAll(folder / "real/house.Jdt", "previous");
    fs::create_symlink("real/house.Jdt", folder.path() / "house.Jdt");
    platform::headless()->Clear();
    p = folder / "house.Jdt";
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);
    EXPECT_TRUE(filetest::BoxTexts().empty());
    EXPECT_TRUE(fs::is_symlink(folder.path() / "house.Jdt"));
    EXPECT_EQ(ReadAll(folder / "real/house.Jdt").substr(0, 10), "Z02I100SD3");
    EXPECT_EQ(ReadAll(folder / "house.BAK"), "previous");
    EXPECT_EQ(Files(), (std::vector<std::string>{"house.BAK", "house.Jdt", "locked.BAK",
                                                 "locked.Jdt", "real"}));
}

// The project folder stands in a folder the other user may write, and he puts something else in
// its place while the save goes on, after the new file was made: his own folder holding a link
// at the project's name to a private project of the runner's, or his link to the runner's
// private folder. The backup is copied from the file the save replaces, in the folder the save
// opened: never the private project, never into his folder or the private one; the save is
// refused with the reason, and the files stay as they were.
TEST_F(OpenSave, AProjectFolderSwappedWhileTheBackupIsMadeCopiesNothingElsewhere) {
    if (!platformtest::OtherUserAvailable()) GTEST_SKIP() << platformtest::kNoOtherUser;
    using Step = platform::ReplaceStep;
    const fs::path shared = folder.path() / "shared";
    const fs::path project = shared / "project";
    const fs::path moved = shared / "moved";
    const fs::path secret = folder.path() / "private";
    const std::string path = (project / "house.Jdt").string();
    const std::string backup = (project / "house.BAK").string();
    struct Case {
        const char* what;
        std::function<bool()> swap;  // done as the other user when the new file is written
        const char* reason;
    };
    const auto theirFolder = [&] {
        return ::rename(project.c_str(), moved.c_str()) == 0 &&
               ::mkdir(project.c_str(), 0755) == 0 &&
               ::symlink((secret / "house.Jdt").c_str(), (project / "house.Jdt").c_str()) == 0;
    };
    const auto theirLink = [&] {
        return ::rename(project.c_str(), moved.c_str()) == 0 &&
               ::symlink(secret.c_str(), project.c_str()) == 0;
    };
    const Case cases[] = {
        {"his folder with a link to the private project", theirFolder, "put in another's place"},
        {"his link to the private folder", theirLink, "a symbolic link of another user's"},
    };
    samples::BuildTwoStoreyHouse();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(shared);
        fs::remove_all(secret);
        fs::create_directories(project);
        fs::create_directories(secret);
        ASSERT_EQ(::chown(shared.c_str(), 0, platformtest::kOtherUser), 0);
        ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
        ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
        WriteAll(path, "previous");
        WriteAll(backup, "older backup");
        WriteAll((secret / "house.Jdt").string(), "private project");
        WriteAll((secret / "house.BAK").string(), "private backup");
        platform::headless()->Clear();
        bool swapped = false;
        platform::replaceFaultHook() = [&](Step step, const std::string& target) {
            if (step == Step::Write && target == path) swapped = platformtest::AsOtherUser(c.swap);
            return 0;
        };
        std::string p = path;
        datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        platform::replaceFaultHook() = nullptr;
        ASSERT_TRUE(swapped);
        // What he put in the project's place, as it stands after the save: his alone.
        if (!fs::is_symlink(project)) {
            std::vector<std::string> his;
            for (const auto& e : fs::directory_iterator(project)) {
                his.push_back(e.path().filename().string());
                if (!fs::is_symlink(e.path())) {
                    EXPECT_NE(ReadAll(e.path()), "private project");
                }
            }
            EXPECT_EQ(his, std::vector<std::string>{"house.Jdt"});
            EXPECT_TRUE(fs::is_symlink(project / "house.Jdt"));
        }
        fs::remove_all(project);
        fs::rename(moved, project);
        EXPECT_EQ(ReadAll(secret / "house.Jdt"), "private project");
        EXPECT_EQ(ReadAll(secret / "house.BAK"), "private backup");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(secret))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"house.BAK", "house.Jdt"}));
        names.clear();
        for (const auto& e : fs::directory_iterator(project))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"house.BAK", "house.Jdt"}));
        EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
        EXPECT_EQ(ReadAll(path), "previous");
        EXPECT_EQ(ReadAll(backup), "older backup");
        const auto boxes = filetest::BoxTexts();
        ASSERT_FALSE(boxes.empty());
        EXPECT_NE(boxes[0].find(c.reason), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find("house.BAK"), std::string::npos) << boxes[0];
        core::app().CurrentDataPath = datafile::kUntitledPath;
    }
}

// A project whose file would be beyond what the reader opens is not saved: the old file stays
// and the box names the file and why.
TEST_F(OpenSave, AProjectTheReaderWouldRefuseIsNotSaved) {
    const std::string path = folder / "house.Jdt";
    WriteAll(path, "previous");
    core::general().StructuralFeaturesText.assign(platform::kMaxOutsideFileBytes, 'x');
    std::string p = path;
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    core::general().StructuralFeaturesText.clear();
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
    EXPECT_EQ(ReadAll(path), "previous");
    EXPECT_EQ(Files(), (std::vector<std::string>{"house.Jdt"}));
    EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{datafile::NamedReason(
                                        datafile::TooLargeToSaveText(), path)});
}

// A file of an older format cannot hold everything: it is a copy. The project keeps its name,
// its version and its mark of a change, and every member, until it is saved in the current
// format.
TEST_F(OpenSave, OlderFormatSaveIsACopyThatLeavesTheProjectUnsaved) {
    samples::BuildTwoStoreyHouse();
    samples::AddBeam(1, 140, 1, 150, 1, core::beam_kind::kGeneral, 105, 240);
    const int16_t beams = core::plan().BeamCount[1];
    const std::string own = folder / "house.Jdt";
    core::app().CurrentDataPath = own;
    datafile::state().LoadedVersionText = "Version 6.50";
    core::app().DataModified = -1;

    std::string copy = folder / "house(v600).Jdt";
    datafile::SaveDataToPath(copy, datafile::kDataKind, "Version 6.00", false, 91);
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);
    EXPECT_EQ(ReadAll(copy).substr(0, 26), "Z029100SD3\r\nVersion 6.00\r\n");
    EXPECT_EQ(core::app().CurrentDataPath, own);
    EXPECT_EQ(datafile::state().LoadedVersionText, "Version 6.50");
    EXPECT_EQ(core::app().DataModified, -1);
    EXPECT_EQ(core::plan().BeamCount[1], beams);  // the beam beyond line 91 stays

    // The save in the current format writes the whole project and counts it as saved.
    std::string whole = own;
    datafile::SaveDataToPath(whole, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    EXPECT_EQ(core::app().DataModified, 0);
    EXPECT_EQ(datafile::state().LoadedVersionText, datafile::kCurrentVersion);
    EXPECT_EQ(core::app().CurrentDataPath, own);
    ASSERT_EQ(datafile::ResetAndReadDataFile(own), 0);
    EXPECT_EQ(core::plan().BeamCount[1], beams);
    ASSERT_EQ(datafile::ResetAndReadDataFile(copy), 0);
    EXPECT_EQ(core::plan().BeamCount[1], beams - 1);
}

TEST_F(OpenSave, OpeningReplacesTheModel) {
    std::string p = folder / "house.Jdt";
    samples::BuildTwoStoreyHouse();
    const int16_t columns = core::plan().ColumnCount[1];
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    fs::remove(folder / "LASTDIR.TDF");
    core::app().MainCaption.clear();
    datafile::OpenDataFile(p, false);
    EXPECT_EQ(core::plan().ColumnCount[1], columns);
    EXPECT_EQ(core::app().CurrentDataPath, p);
    EXPECT_NE(core::app().MainCaption.find("house"), std::string::npos) << core::app().MainCaption;
    EXPECT_TRUE(fs::exists(folder / "LASTDIR.TDF"));

    // A template leaves the project untitled and the last folder alone.
    std::string t = folder / "base.Jtl";
    datafile::SaveDataToPath(t, datafile::kTemplateKind, datafile::kCurrentVersion, false, 0);
    fs::remove(folder / "LASTDIR.TDF");
    datafile::OpenDataFile(t, false);
    EXPECT_EQ(core::app().CurrentDataPath, datafile::kUntitledPath);
    EXPECT_EQ(core::plan().ColumnCount[1], 0);
    EXPECT_FALSE(fs::exists(folder / "LASTDIR.TDF"));

    // A refused file leaves the open project as it was.
    WriteAll(folder / "bad.Jdt", "Z02I100SD3\r\nVersion 9.00\r\n");
    datafile::OpenDataFile(p, false);
    datafile::OpenDataFile(folder / "bad.Jdt", false);
    EXPECT_EQ(core::plan().ColumnCount[1], columns);
    EXPECT_EQ(core::app().CurrentDataPath, p);
    datafile::dataFileHooks() = datafile::DataFileHooks{};
}

// A project, template or old data file that cannot be read at all is refused at once, with a
// box naming it and the reason, and the open project stays as it was, unsaved edits and all:
// a FIFO is not waited on, /dev/zero not read, a file beyond the bound not read (the refusal
// reads next to no bytes).
TEST_F(OpenSave, AFileThatCannotBeReadIsRefusedAtOnceAndTheOpenProjectStays) {
    std::string p = folder / "house.Jdt";
    samples::BuildTwoStoreyHouse();
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    datafile::OpenDataFile(p, false);
    const int16_t columns = core::plan().ColumnCount[1];
    ASSERT_GT(columns, 0);
    core::app().DataModified = -1;  // an edit not saved yet
    const std::string caption = core::app().MainCaption;

    // A reader that waits on a FIFO is let go, and counted, by its guard.
    const platformtest::FifoRelease pipes[] = {platformtest::FifoRelease(folder / "pipe.Jdt"),
                                               platformtest::FifoRelease(folder / "pipe.Jtl")};
    ASSERT_TRUE(fs::is_fifo(folder / "pipe.Jdt") && fs::is_fifo(folder / "pipe.Jtl"));
    fs::create_symlink("/dev/zero", folder / "zero.Jdt");
    fs::create_symlink("/dev/zero", folder / "zero.DAT");
    fs::create_directory(folder / "folder.Jdt");
    WriteAll(folder / "huge.Jdt", "Z02I100SD3\r\nVersion 8.12\r\n");
    fs::resize_file(folder / "huge.Jdt", platform::kMaxOutsideFileBytes + 1);  // sparse
    const std::string notRegular = "通常のファイルではありません（フォルダ、FIFO、デバイスなど）。";
    const std::pair<std::string, std::string> cases[] = {
        {folder / "pipe.Jdt", notRegular},
        {folder / "pipe.Jtl", notRegular},
        {folder / "zero.Jdt", notRegular},
        {folder / "zero.DAT", notRegular},
        {folder / "folder.Jdt", notRegular},
        {folder / "huge.Jdt", "ファイルが大きすぎます。"},
        {folder / "gone.Jdt", "ファイルが見つかりません。"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        platform::headless()->Clear();
        const std::uint64_t before = platformtest::BytesReadSoFar();
        datafile::OpenDataFile(path, true);
        EXPECT_LT(platformtest::BytesReadSoFar() - before, platformtest::kRefusalReadBytes);
        for (const platformtest::FifoRelease& pipe : pipes)
            EXPECT_EQ(pipe.ReadersLetGo(), 0) << "a FIFO was opened to be read";
        EXPECT_EQ(filetest::BoxTexts(), std::vector<std::string>{reason + ": " + path});
        EXPECT_EQ(core::plan().ColumnCount[1], columns);
        EXPECT_EQ(core::app().CurrentDataPath, p);
        EXPECT_EQ(core::app().DataModified, -1);
        EXPECT_EQ(core::app().MainCaption, caption);
    }
    datafile::dataFileHooks() = datafile::DataFileHooks{};
}

TEST_F(OpenSave, CopiesIntoBackupFolders) {
    filetest::TempFolder extra("extra");
    auto& pf = datafile::projectFile();
    pf.BackupFolders = {extra / "", folder / "", folder / "missing"};
    pf.BackupFolderOk = {true, true, true};
    std::string p = folder / "house.Jdt";
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, true, 0);
    EXPECT_EQ(ReadAll(extra / "house.Jdt"), ReadAll(p));
    EXPECT_FALSE(fs::exists(extra / "$dummy$.tmp"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"house.Jdt"}));
    pf = datafile::ProjectFileState{};
}

// A copy into a backup folder that fails keeps that folder's previous copy whole and says
// which copy failed and why; the save itself is done.
TEST_F(OpenSave, ABackupFolderCopyThatFailsKeepsThePreviousCopy) {
    filetest::TempFolder extra("extra_failing");
    WriteAll(extra / "house.Jdt", "previous copy");
    auto& pf = datafile::projectFile();
    pf.BackupFolders = {extra / ""};
    pf.BackupFolderOk = {true};
    const std::string copy = (extra.path() / "house.Jdt").string();
    platform::replaceFaultHook() = [&](platform::ReplaceStep step, const std::string& target) {
        return target == copy && step == platform::ReplaceStep::Write ? ENOSPC : 0;
    };
    std::string p = folder / "house.Jdt";
    datafile::SaveDataToPath(p, datafile::kDataKind, datafile::kCurrentVersion, true, 0);
    platform::replaceFaultHook() = nullptr;
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);
    EXPECT_EQ(ReadAll(copy), "previous copy");
    EXPECT_EQ(filetest::BoxTexts(),
              std::vector<std::string>{"バックアップフォルダにコピーできません。\r\n" +
                                       std::string(std::strerror(ENOSPC)) + ": " + copy});
    pf = datafile::ProjectFileState{};
}

TEST_F(OpenSave, LastFolderNeedsAWritableWorkFolder) {
    int ended = 0;
    datafile::dataFileHooks().endProgram = [&] { ++ended; };
    // No working folder known: nothing is written, not even into the current folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    core::app().WorkFolder.clear();
    datafile::RememberLastFolder("/data/a.Jdt");
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(folder / "LASTDIR.TDF"));
    EXPECT_EQ(ended, 0);
    core::app().WorkFolder = folder / "missing/";
    datafile::RememberLastFolder("C:\\data\\a.Jdt");
    EXPECT_EQ(ended, 1);
    const auto boxes = filetest::BoxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), datafile::BoxTitle() + "を終了します。");
    datafile::dataFileHooks() = datafile::DataFileHooks{};
}

// What a user types into the free texts comes back through a save and an open as typed,
// whatever a line holds: "::", the name of a section, blanks, full-width text. The output file
// holds the same data part, and its "::" is the one after the data.
TEST_F(OpenSave, TypedTextsComeBackAsTyped) {
    std::string many;
    for (int k = 0; k < 40000; ++k) many += "行\r\n";
    const struct {
        const char* what;
        std::string typed;
        std::string read;  // as read back; the typed text when empty
    } cases[] = {
        {"the data part's end", "::", ""},
        {"section names", ":VIEW\r\n:COMMENT\r\n:TMLRUN\r\n:GENERAL1\r\n:GAIYOU01070", ""},
        {"a counted section inside a text", ":GENERAL21\r\n2\r\n::\r\n:HARI1\r\n 1", ""},
        {"the output file's sections",
         ":KANAMONO1\r\n:EXT1\r\n:WHARI1\r\n 1 \r\n:WHASHIRA1\r\n:ZONE\r\n:PAGEREF\r\n 0", ""},
        {"blank lines", "\r\n\r\nafter two blank lines\r\n   \r\nlast", ""},
        {"full-width lines", "全角の行\r\n　全角の空白で始まる行\r\n：全角のコロン", ""},
        {"trailing line ends and blanks", "text\r\n \r\n　\r\n", "text"},
        {"more lines than a short counts", many, many.substr(0, many.size() - 2)},
        // A lone line end, as a paste or another program may give it, is a line end.
        {"a lone LF and a lone CR", "a\nb\rc\r\n::", "a\r\nb\r\nc\r\n::"},
    };
    const std::string p = folder / "texts.Jdt";
    for (const auto& c : cases) {
        const std::string expected = c.read.empty() ? c.typed : c.read;
        filetest::ResetModel();
        auto& g = core::general();
        std::string* texts[] = {&g.StructuralFeaturesText, &g.CalculationPolicyText,
                                &g.FoundationText, &g.ReferenceBookTexts[0],
                                &g.ReferenceBookTexts[1]};
        for (std::string* t : texts) *t = c.typed;
        std::string path = p;
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        ASSERT_EQ(datafile::projectFile().SaveSucceeded, -1) << c.what;
        const std::string output = datafile::ResultDataText();

        filetest::ResetModel();
        ASSERT_EQ(datafile::ResetAndReadDataFile(p), 0)
            << c.what << ": " << ::testing::PrintToString(filetest::BoxTexts());
        for (std::string* t : texts) EXPECT_EQ(*t, expected) << c.what;
        // The outside program's lines are read again from the file as they stand: none.
        datafile::RereadTmlrunSection();
        EXPECT_TRUE(datafile::sections().TmlrunLines.empty()) << c.what;

        // The output file: its data part opens as the project did, and the header scan finds
        // the "::" the writer put after the data.
        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(output), p), 0) << c.what;
        for (std::string* t : texts) EXPECT_EQ(*t, expected) << c.what;
        std::size_t ends = 0;
        std::string after;
        {
            const auto channel = datafile::FileChannel::ForReadingText(output);
            datafile::FileChannel& ch = *channel;
            datafile::SectionLineScanner scanner;
            while (!ch.AtEnd()) {
                const std::string line = ch.ReadLine();
                if (ends == 1 && after.empty()) after = line;
                if (scanner.EndsDataPart(line)) ++ends;
            }
        }
        EXPECT_EQ(ends, 1u) << c.what;
        EXPECT_EQ(after, ":KANAMONO1") << c.what;
    }
}

// The one-line texts a user types (the project's name, site, owner, the comment and the other
// texts of ":COMMENT") are lines as typed, "::" or a section's name too: they come back through
// a save and an open as typed, and a header scan of the project and of its output file sees
// the same headers as for any other text, the "::" after the data once.
TEST_F(OpenSave, OneLineTextsThatLookLikeHeadersMisleadNoHeaderScan) {
    const std::string typed[] = {"::",         ":::",      ":",          ":EXT1",   ":GENERAL1",
                                 ":COMMENT",   ":TMLRUN",  ":GENERAL21", ":ZONE",   ":WHARI1",
                                 ":WHASHIRA1", ":PAGEREF", ":GENERAL2",  ":VIEW 3", "：全角"};
    const std::string p = folder / "line_texts.Jdt";
    // The headers a scan of a file's lines finds, and the line after the first "::".
    auto scan = [](const std::string& text, std::string& afterEnd) {
        std::vector<std::string> headers;
        {
            const auto channel = datafile::FileChannel::ForReadingText(text);
            datafile::FileChannel& ch = *channel;
            datafile::SectionLineScanner scanner;
            bool ended = false;
            afterEnd.clear();
            while (!ch.AtEnd()) {
                const std::string line = ch.ReadLine();
                if (ended && afterEnd.empty()) afterEnd = line;
                if (!scanner.IsHeader(line)) continue;
                headers.push_back(line);
                ended = ended || line.compare(0, 2, "::") == 0;
            }
        }
        return headers;
    };
    auto saveWith = [&](const std::string& text, std::string& output) {
        filetest::ResetModel();
        for (std::string& t : core::general().ProjectTexts) t = text;
        std::string path = p;
        datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
        output = datafile::ResultDataText();
        return datafile::projectFile().SaveSucceeded == -1;
    };
    std::string plainOutput;
    ASSERT_TRUE(saveWith("text", plainOutput));
    std::string after;
    const std::vector<std::string> plainProject = scan(core::Cp932ToUtf8(ReadAll(p)), after);
    const std::vector<std::string> plainHeaders = scan(plainOutput, after);
    ASSERT_EQ(after, ":KANAMONO1");

    for (const std::string& text : typed) {
        SCOPED_TRACE(text);
        std::string output;
        ASSERT_TRUE(saveWith(text, output));
        EXPECT_EQ(scan(core::Cp932ToUtf8(ReadAll(p)), after), plainProject);
        EXPECT_EQ(scan(output, after), plainHeaders);
        EXPECT_EQ(after, ":KANAMONO1");

        filetest::ResetModel();
        ASSERT_EQ(datafile::ResetAndReadDataFile(p), 0)
            << ::testing::PrintToString(filetest::BoxTexts());
        const auto& texts = core::general().ProjectTexts;
        for (std::size_t i = 0; i < texts.size(); ++i)
            // The designer is entered anew for every project.
            EXPECT_EQ(texts[i], i == 3 ? "" : text) << "text " << i;
        datafile::RereadTmlrunSection();
        EXPECT_TRUE(datafile::sections().TmlrunLines.empty());

        filetest::ResetModel();
        ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(output), p), 0);
        EXPECT_EQ(core::general().ProjectTexts[0], text);
    }
}

// A text a user types that the file holds as a line of its own: how a test sets it everywhere
// it occurs and reads one of them back.
struct RecordTextKind {
    const char* what;
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
};

// The text field of every member of a plan table on the levels from..to, set to one text.
template <typename Table, typename Count, typename Field>
std::function<void(const std::string&)> SetOnMembers(Table table, Count count, int from, int to,
                                                     Field field) {
    return [table, count, from, to, field](const std::string& t) {
        auto& plan = core::plan();
        for (int level = from; level <= to; ++level)
            for (int16_t k = 0; k < (plan.*count)[level]; ++k) (plan.*table)[level][k].*field = t;
    };
}
// The text field of the first member of a plan table on the levels from..to.
template <typename Table, typename Count, typename Field>
std::function<std::string()> FirstMemberText(Table table, Count count, int from, int to,
                                             Field field) {
    return [table, count, from, to, field] {
        auto& plan = core::plan();
        for (int level = from; level <= to; ++level)
            if ((plan.*count)[level] > 0) return (plan.*table)[level][0].*field;
        return std::string("(no member)");
    };
}
// Every floor cell of the plan that holds a floor.
void ForEachFloorCell(const std::function<void(core::JoistPanelCell&)>& each) {
    auto& plan = core::plan();
    for (int level = 0; level <= core::kLastLevel; ++level)
        for (int i = 0; i <= plan.GridCapacity; ++i)
            for (int j = 0; j <= plan.GridCapacity; ++j)
                if (plan.JoistPanelGrid(level, i, j).FloorCode != 0)
                    each(plan.JoistPanelGrid(level, i, j));
}

// Every other text a user types that the file holds as a line of its own (hardware, timber kind
// and load names, table cells, labels, notes, the members' texts). The functions capture g and
// plan by reference, which binds them to the model's items themselves: they outlive this call.
std::vector<RecordTextKind> RecordTextKinds() {
    auto& g = core::general();
    auto& plan = core::plan();
    return {
        {"grid names",
         [](const std::string& t) {
             for (int d = 0; d < 2; ++d) datafile::SetGridNameTyped(d, 1, t);
         },
         [] { return datafile::GridNameTyped(1, 1); }},
        {"dead-load texts",
         [&](const std::string& t) {
             g.RoofDeadLoad.Text = t;
             for (auto& r : g.OtherDeadLoads) r.Text = t;
         },
         [&] { return g.RoofDeadLoad.Text; }},
        {"special-load text's lines",
         [&](const std::string& t) { g.SpecialLoadText = "（１）\r\n" + t + "\r\n" + t; },
         [&] {
             const std::string& text = g.SpecialLoadText;
             const std::size_t from = text.find("\r\n") + 2;
             return text.substr(from, text.find("\r\n", from) - from);
         }},
        {"penthouse dead-load text",
         [&](const std::string& t) { g.PenthouseFloorDeadLoad.Text = t; },
         [&] { return g.PenthouseFloorDeadLoad.Text; }},
        {"tie-down hardware names",
         [&](const std::string& t) {
             for (auto& h : g.TieDownHardwareKinds) h.Name = t;
         },
         [&] { return g.TieDownHardwareKinds[11].Name; }},
        {"splice and joint hardware names",
         [&](const std::string& t) {
             for (auto& s : g.SpliceHardwareTable) s.Name = t;
             for (auto& row : g.JointHardwareTable)
                 for (auto& j : row) j.Name = t;
         },
         [&] { return g.JointHardwareTable[10][1].Name; }},
        {"live-load names",
         [&](const std::string& t) {
             for (int u = 0; u < 4; ++u) g.UserLiveLoadNames[u] = t;
         },
         [&] { return g.UserLiveLoadNames[3]; }},
        {"added weight and seismic force names",
         [&](const std::string& t) {
             for (int k = 1; k <= 3; ++k) g.AddedWeightNames[k] = g.AddedSeismicForceNames[k] = t;
         },
         [&] { return g.AddedSeismicForceNames[3]; }},
        {"material cells",
         [&](const std::string& t) {
             for (auto& row : g.MaterialTable)
                 for (auto& cell : row) cell = t;
         },
         [&] { return g.MaterialTable[15][5]; }},
        {"exchange origin labels",
         [&](const std::string& t) {
             for (auto& o : g.ExchangeOrigin) o.Label = t;
         },
         [&] { return g.ExchangeOrigin[1].Label; }},
        {"timber kind names",
         [&](const std::string& t) {
             for (auto& k : g.TimberStrengthTable) k.Name = t;
         },
         [&] { return g.TimberStrengthTable[12].Name; }},
        {"floor cell notes",
         [&](const std::string& t) { ForEachFloorCell([&](auto& c) { c.Note = t; }); },
         [&] {
             std::string note = "(no cell)";
             ForEachFloorCell([&](auto& c) { note = c.Note; });
             return note;
         }},
        {"beam exchange texts",
         SetOnMembers(&core::Plan::BeamTable, &core::Plan::BeamCount, 0, 8,
                      &core::BeamRecord::ExchangeRef),
         FirstMemberText(&core::Plan::BeamTable, &core::Plan::BeamCount, 0, 8,
                         &core::BeamRecord::ExchangeRef)},
        {"column and strut load names",
         SetOnMembers(&core::Plan::ColumnTable, &core::Plan::ColumnCount, 0, 8,
                      &core::ColumnRecord::LoadName),
         FirstMemberText(&core::Plan::ColumnTable, &core::Plan::ColumnCount, 0, 8,
                         &core::ColumnRecord::LoadName)},
        {"column and strut exchange texts",
         SetOnMembers(&core::Plan::ColumnTable, &core::Plan::ColumnCount, 0, 8,
                      &core::ColumnRecord::ExchangeRef),
         FirstMemberText(&core::Plan::ColumnTable, &core::Plan::ColumnCount, 0, 8,
                         &core::ColumnRecord::ExchangeRef)},
        {"wall notes",
         SetOnMembers(&core::Plan::WallTable, &core::Plan::WallCount, 1, 3,
                      &core::WallRecord::Note),
         FirstMemberText(&core::Plan::WallTable, &core::Plan::WallCount, 1, 3,
                         &core::WallRecord::Note)},
        {"bearing wall notes",
         SetOnMembers(&core::Plan::BearingWallTable, &core::Plan::BearingWallCount, 1, 3,
                      &core::BearingWallRecord::Note),
         FirstMemberText(&core::Plan::BearingWallTable, &core::Plan::BearingWallCount, 1, 3,
                         &core::BearingWallRecord::Note)},
        {"line load names and notes",
         [&](const std::string& t) {
             for (int16_t k = 0; k < plan.LineLoadCount; ++k)
                 plan.LineLoadTable[k].Name = plan.LineLoadTable[k].Note = t;
         },
         [&] { return plan.LineLoadCount > 0 ? plan.LineLoadTable[0].Note : "(no line load)"; }},
    };
}

// Typed texts that look like a section's header or the end of the data.
const std::string kHeaderLikeTexts[] = {"::", ":WHARI1", ":GENERAL2", ":TMLRUN", ":"};

// The headers a scan of a file's lines finds.
std::vector<std::string> HeaderLines(const std::string& text) {
    std::vector<std::string> found;
    {
        const auto channel = datafile::FileChannel::ForReadingText(text);
        datafile::FileChannel& ch = *channel;
        datafile::SectionLineScanner scanner;
        while (!ch.AtEnd()) {
            const std::string line = ch.ReadLine();
            if (scanner.IsHeader(line)) found.push_back(line);
        }
    }
    return found;
}

// The texts of the section order of the project read.
std::vector<std::string> SectionOrderTexts() {
    std::vector<std::string> texts;
    for (const auto& e : datafile::sections().SectionOrder) texts.push_back(e.Text);
    return texts;
}

// The sample with many members opened, changed and saved to path as the given version.
bool SaveChangedSample(const std::string& path, const std::string& version,
                       const std::function<void()>& change) {
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/three_storey_penthouse.Jdt";
    filetest::ResetModel();
    if (datafile::ResetAndReadDataFile(sample) != 0) return false;
    change();
    std::string written = path;
    datafile::SaveDataToPath(written, datafile::kDataKind, version, false, 0);
    return datafile::projectFile().SaveSucceeded == -1;
}

// Every text of every kind at once, typed "::" or as a section's name and saved as an older
// version: the scan of the project takes each section as the reader of that version does, and
// the reader itself takes no text for a section of its own.
TEST_F(OpenSave, RecordTextsThatLookLikeHeadersMisleadNoScanOfAnOlderVersion) {
    const std::vector<RecordTextKind> kinds = RecordTextKinds();
    const std::string p = folder / "record_texts.Jdt";
    auto setAll = [&kinds](const std::string& t) {
        return [&kinds, t] {
            for (const auto& kind : kinds) kind.set(t);
        };
    };
    for (const char* version : {"Version 5.35", "Version 6.00", "Version 6.60", "Version 7.00",
                                "Version 7.60", "Version 8.10"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(SaveChangedSample(p, version, setAll("text")));
        const std::vector<std::string> plain = HeaderLines(core::Cp932ToUtf8(ReadAll(p)));
        filetest::ResetModel();
        ASSERT_EQ(datafile::ResetAndReadDataFile(p), 0);
        const std::vector<std::string> plainOrder = SectionOrderTexts();
        for (const std::string& text : kHeaderLikeTexts) {
            SCOPED_TRACE(text);
            ASSERT_TRUE(SaveChangedSample(p, version, setAll(text)));
            EXPECT_EQ(HeaderLines(core::Cp932ToUtf8(ReadAll(p))), plain);
            filetest::ResetModel();
            ASSERT_EQ(datafile::ResetAndReadDataFile(p), 0)
                << ::testing::PrintToString(filetest::BoxTexts());
            EXPECT_EQ(SectionOrderTexts(), plainOrder);
        }
    }
}

// Each kind of text on its own, typed "::" or as a section's name: it misleads no header scan
// of the project or of its output file, and comes back through a save and an open as typed
// (a dead-load text too, a leading ":" and all).
TEST_F(OpenSave, RecordTextsThatLookLikeHeadersMisleadNoHeaderScan) {
    const std::string p = folder / "record_texts.Jdt";
    for (const auto& kind : RecordTextKinds()) {
        SCOPED_TRACE(kind.what);
        auto saveWith = [&](const std::string& text, std::string& output) {
            const bool saved =
                SaveChangedSample(p, datafile::kCurrentVersion, [&] { kind.set(text); });
            output = datafile::ResultDataText();
            return saved;
        };
        std::string plainOutput;
        ASSERT_TRUE(saveWith("text", plainOutput));
        ASSERT_EQ(kind.get(), "text") << "the sample holds such a text";
        const std::vector<std::string> plainProject = HeaderLines(core::Cp932ToUtf8(ReadAll(p)));
        const std::vector<std::string> plainHeaders = HeaderLines(plainOutput);
        for (const std::string& text : kHeaderLikeTexts) {
            SCOPED_TRACE(text);
            std::string output;
            ASSERT_TRUE(saveWith(text, output));
            EXPECT_EQ(HeaderLines(core::Cp932ToUtf8(ReadAll(p))), plainProject);
            EXPECT_EQ(HeaderLines(output), plainHeaders);

            const std::string& expected = text;
            filetest::ResetModel();
            ASSERT_EQ(datafile::ResetAndReadDataFile(p), 0)
                << ::testing::PrintToString(filetest::BoxTexts());
            EXPECT_EQ(kind.get(), expected) << "project";
            // The outside program's lines are read again from the file as they stand: none.
            core::app().CurrentDataPath = p;
            datafile::RereadTmlrunSection();
            EXPECT_TRUE(datafile::sections().TmlrunLines.empty());
            filetest::ResetModel();
            ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(output), p), 0);
            EXPECT_EQ(kind.get(), expected) << "output";
        }
    }
}

// A file from elsewhere may hold a dead-load text of ":GENERAL4" or a line of ":SUBFILE" that
// begins ":" (this program's writer puts a full-width colon there): the reader takes each as
// its text, and the header scan passes over it as the reader does.
TEST_F(OpenSave, HeaderScanPassesOverTheTextsOfDeadLoadsAndSubFiles) {
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    filetest::ResetModel();
    ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
    std::string path = folder / "plain.Jdt";
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    ASSERT_EQ(datafile::projectFile().SaveSucceeded, -1);
    const std::string plain = core::Cp932ToUtf8(ReadAll(path));
    auto headers = [](const std::string& text) {
        std::vector<std::string> found;
        auto in = datafile::FileChannel::ForReadingText(text);
        datafile::SectionLineScanner scanner;
        while (!in->AtEnd()) {
            const std::string line = in->ReadLine();
            if (scanner.IsHeader(line)) found.push_back(line);
        }
        return found;
    };
    // The line `after` lines below `header` replaced by `typed`.
    auto withLine = [&plain](const std::string& header, int after, const std::string& typed) {
        std::size_t at = plain.find("\r\n" + header + "\r\n");
        if (at == std::string::npos) return std::string();
        at += 2;
        for (int k = 0; k < after; ++k) at = plain.find("\r\n", at) + 2;
        const std::size_t end = plain.find("\r\n", at);
        std::string text = plain;
        text.replace(at, end - at, typed);
        return text;
    };
    const struct {
        const char* header;
        int line;  // from 1, below the header
        std::string (*text)();
    } cases[] = {
        {":GENERAL4", 1, [] { return core::general().RoofDeadLoad.Text; }},
        {":GENERAL4", 6, [] { return core::general().OuterWallDeadLoads[1].Text; }},
        {":GENERAL4", 25, [] { return core::general().OtherDeadLoads[14].Text; }},
        {":SUBFILE", 1, [] { return datafile::sections().SubProgramFiles[0]; }},
        {":SUBFILE", 3, [] { return datafile::sections().SubProgramFiles[2]; }},
    };
    const std::vector<std::string> plainHeaders = headers(plain);
    for (const auto& c : cases) {
        for (const char* typed : {":GENERAL5", ":VIEW", "::"}) {
            SCOPED_TRACE(std::string(c.header) + " line " + std::to_string(c.line) + " " + typed);
            const std::string text = withLine(c.header, c.line, typed);
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(headers(text), plainHeaders);
            filetest::ResetModel();
            ASSERT_EQ(datafile::ReadDataBytes(core::Utf8ToCp932(text), path), 0)
                << ::testing::PrintToString(filetest::BoxTexts());
            EXPECT_EQ(c.text(), typed);
        }
    }
}

// An older file holds fewer texts in ":COMMENT" and ":GENERAL1"; the scan takes as many as the
// file's version gives the reader, and a header after them is still a header.
TEST_F(OpenSave, HeaderScanTakesTheTextsAnOlderFileHolds) {
    const struct {
        const char* head;
        int commentTexts;   // lines of ":COMMENT" the reader takes as texts
        int general1Texts;  // lines of ":GENERAL1" the reader takes as texts
    } cases[] = {
        {"Z02I100SD3\r\nVersion 8.12\r\nProgVer 8.14 r01\r\n", 8, 4},
        {"Z02I100SD3\r\nVersion 5.221\r\n", 8, 4},
        {"Z02I100SD3\r\nVersion 5.116\r\n", 4, 4},
        {"Version 4.2\r\n", 1, 4},
        {"Version 1.5\r\n", 1, 3},
        {"Z02I100SD3\r\nno version\r\nVersion 8.12\r\n", 1, 3},
    };
    // Eight lines after ":COMMENT" and four after ":GENERAL1", each ":GENERAL2".
    std::string body = ":COMMENT\r\n";
    for (int i = 0; i < 8; ++i) body += ":GENERAL2\r\n";
    body += ":GENERAL1\r\n";
    for (int i = 0; i < 4; ++i) body += ":GENERAL2\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        std::vector<std::string> expected{":COMMENT"};
        expected.insert(expected.end(), 8 - c.commentTexts, ":GENERAL2");
        expected.push_back(":GENERAL1");
        expected.insert(expected.end(), 4 - c.general1Texts, ":GENERAL2");
        datafile::SectionLineScanner scanner;
        std::vector<std::string> headers;
        {
            const auto channel = datafile::FileChannel::ForReadingText(c.head + body);
            datafile::FileChannel& ch = *channel;
            while (!ch.AtEnd()) {
                const std::string line = ch.ReadLine();
                if (scanner.IsHeader(line)) headers.push_back(line);
            }
        }
        EXPECT_EQ(headers, expected);
    }
}

}  // namespace
