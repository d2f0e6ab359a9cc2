/*
 * Checks the file commands, and the loss texts and name rules they use, without windows or a real
 * save. A test sets the fields of the fake host, queues answers for the message boxes, runs a
 * command, and then compares what the host and the headless UI have recorded. Answers have to be
 * in place before the command, since it asks for them while it runs. The LossText and SaveNames
 * tests call plain functions and need neither host nor UI. Tests that write to disk use a
 * temporary folder named after the process id, so parallel runs stay apart.
 */
#include "shell/file_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "shell/commands.h"
#include "app/jww_link_command.h"
#include "app/report_csv_export.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/run_error.h"
#include "datafile/project_file_state.h"
#include "datafile/versions.h"
#include "platform/ui.h"
#include "exchange/jww_link.h"

namespace fs = std::filesystem;

namespace {

using platform::BoxAnswer;

// A project, its dialogs and its file services, recording what the commands ask of them.
class FakeHost : public app::FileCommandHost {
  public:
    std::string path = "/d/house.Jdt";
    bool modified = false;
    std::string loaded = "Version 8.12";
    std::string projectText = "山田邸";
    bool diagonal = false;
    int16_t slab = 0, foundation = 0;
    std::optional<std::string> saveDialogAnswer;  // nothing: cancelled
    std::optional<std::string> openDialogAnswer;
    bool saveWorks = true;
    // Paths that ReadDataFile reports as read. The set starts empty, so a rewrite counts its files
    // as unreadable unless a test fills it.
    std::set<std::string> readable;
    std::set<std::string> throwOnSave;
    std::string appFolder = "/p/", workFolder = "/w/";

    // The arguments of one SaveDataToPath call. Entries are built by position, so the field order
    // has to match the parameter order.
    struct Save {
        std::string path;
        bool asTemplate;
        std::string version;
        bool backup;
        int32_t grid;
    };
    std::vector<Save> saves;
    std::vector<app::FileDialogRequest> saveDialogs, openDialogs;
    std::vector<std::string> log;  // other calls, in order

    std::string CurrentDataPath() override { return path; }
    bool DataModified() override { return modified; }
    std::string LoadedVersionText() override { return loaded; }
    std::string FirstProjectText() override { return projectText; }
    bool HasDiagonalWalls() override { return diagonal; }
    int16_t SlabReinforcementChoice() override { return slab; }
    int16_t FoundationKind() override { return foundation; }
    int32_t MaxGrid() override { return 181; }
    std::string ProductName() override { return "TML"; }
    std::string AppFolder() override { return appFolder; }
    std::string WorkFolder() override { return workFolder; }
    void CloseGeneralItemsWindow() override { log.push_back("close general items"); }
    void UnloadInputWindows() override { log.push_back("unload inputs"); }
    std::optional<std::string> ShowSaveDialog(const app::FileDialogRequest& request) override {
        saveDialogs.push_back(request);
        return saveDialogAnswer;
    }
    std::optional<std::string> ShowOpenDialog(const app::FileDialogRequest& request) override {
        openDialogs.push_back(request);
        return openDialogAnswer;
    }
    bool SaveDataToPath(const std::string& p, bool t, const std::string& v, bool b,
                        int32_t g) override {
        // The throw comes before the push, so a path listed in throwOnSave leaves no entry in
        // saves, while a save that merely returns false does leave one.
        if (throwOnSave.count(p)) throw core::RunError(61, "Disk full");
        saves.push_back({p, t, v, b, g});
        return saveWorks;
    }
    void OpenDataFile(const std::string& p, bool windows) override {
        log.push_back("open [" + p + "]" + (windows ? " with windows" : ""));
    }
    void OpenDataFileWithSaveCheck(const std::string& p) override {
        log.push_back("open checked [" + p + "]");
    }
    void ResetToDefaults() override { log.push_back("reset"); }
    bool ReadDataFile(const std::string& p) override {
        log.push_back("read " + p);
        return readable.count(p) > 0;
    }
    std::string ValidFileNamePrefix(const std::string& text) override { return text; }
    std::array<std::string, 4> RecentFiles() override { return {"/d/r1.Jdt", "", "", ""}; }
};

class FileCommands : public ::testing::Test {
  protected:
    // A new headless UI for each test, so boxes shown and answers queued by one test can't reach
    // the next.
    void SetUp() override { platform::SetUi(std::make_unique<platform::HeadlessUi>()); }
    platform::HeadlessUi& Ui() { return *platform::headless(); }
    FakeHost host;
};

constexpr const char* kNl = "\r\n";

// The text for a version is its own block followed by the blocks of the newer versions, down to
// 8.10. The last two arguments are the slab and foundation choices, where 0 adds no line.
TEST(LossText, EachOlderVersion) {
    // A block starts with a line break and ends without one, so the extra kNl between two blocks
    // makes the blank line that separates them.
    const std::string v810 = std::string(kNl) + "Version 8.10 以前のため" + kNl +
                             "    耐風梁の鉛直等分布荷重情報は削除されます。";
    EXPECT_EQ(datafile::OlderFormatLossText("Version 8.10", 181, 181, 0, 0), v810);

    const std::string v800 = std::string(kNl) + "Version 8.00 以前のため" + kNl +
                             "    耐風梁の情報は削除されます。" + kNl +
                             "    梁金物の検定比指定値は削除されます。" + kNl +
                             "    柱の検定比指定値は削除されます。" + kNl +
                             "    柱頭柱脚金物が「なし」の場合「Auto」に変換されます。";
    const std::string v770 = std::string(kNl) + "Version 7.70 以前のため" + kNl +
                             "    Ｘ（Ｙ）方向転倒架構始点は削除されます。";
    const std::string footing = std::string(kNl) + "    布基礎の基礎版面積は削除されます。";
    EXPECT_EQ(datafile::OlderFormatLossText("Version 7.70", 181, 181, 0, 0),
              v770 + kNl + v800 + kNl + v810);
    // Slab choice 3 adds nothing here, because its line belongs to the 7.60 block. Foundation kind
    // 1 adds the footing line inside the 7.70 block, ahead of the 8.00 one.
    EXPECT_EQ(datafile::OlderFormatLossText("Version 7.70", 181, 181, 3, 1),
              v770 + footing + kNl + v800 + kNl + v810);

    const std::string v760head = std::string(kNl) + "Version 7.60 以前のため" + kNl +
                                 "    梁受け金物の対応梁せい情報は削除されます。" + kNl +
                                 "    土台アンカー樹種グループは材種１に変更します。";
    const std::string d16 = std::string(kNl) + "    スラブ配筋 D16はD13に置換されます。";
    const std::string zoning = std::string(kNl) + "    ゾーニング検討ファイル名は削除されます。";
    const std::string after760 = std::string(kNl) + v770 + kNl + v800 + kNl + v810;
    EXPECT_EQ(datafile::OlderFormatLossText("Version 7.60", 181, 181, 0, 0),
              v760head + zoning + after760);
    EXPECT_EQ(datafile::OlderFormatLossText("Version 7.60", 181, 181, 3, 0),
              v760head + d16 + zoning + after760);
}

// Checks both ends and the number of blocks instead of the full text. With 91 slots against 181
// the last line speaks of 90, one less than the slot count.
TEST(LossText, OldestVersionListsEverythingThenTheGridLine) {
    const std::string t = datafile::OlderFormatLossText("Version 5.35", 91, 181, 3, 1);
    const std::string head =
        std::string("Version 5.35 以前のため") + kNl + "    根太レス床は全て削除されます" + kNl +
        "    梁受け金物は全て削除されます" + kNl + kNl + "Version 6.00 以前のため";
    EXPECT_EQ(t.substr(0, head.size()), head);
    const std::string tail = std::string("耐風梁の鉛直等分布荷重情報は削除されます。") + kNl +
                             "    90通りのデータとして保存します。";
    ASSERT_GE(t.size(), tail.size());
    EXPECT_EQ(t.substr(t.size() - tail.size()), tail);
    size_t blocks = 0;
    // Searching on from at + 1 leaves the match just found behind; from at itself the loop would
    // not end.
    for (size_t at = t.find(" 以前のため"); at != std::string::npos;
         at = t.find(" 以前のため", at + 1)) {
        ++blocks;
    }
    EXPECT_EQ(blocks, 12u);
}

TEST(LossText, GridLineOnlyForSmallerFormats) {
    const auto& formats = app::OlderFormats();
    // Cuts the number out of the grid line: it lies between the last four-space indent and the
    // fixed phrase, which works because the grid line comes last. A slot count of 136 gives "135";
    // a text without the phrase gives an empty string.
    const auto line = [](const app::OlderFormat& f) {
        const std::string t = datafile::OlderFormatLossText(f.versionText, f.gridCount, 181, 0, 0);
        const auto at = t.rfind("通りのデータとして保存します。");
        if (at == std::string::npos) return std::string();
        return t.substr(t.rfind("    ") + 4, at - t.rfind("    ") - 4);
    };
    EXPECT_EQ(line(formats[6]), "135");  // Ver6.80
    EXPECT_EQ(line(formats[7]), "135");  // Ver7.00
    EXPECT_EQ(line(formats[8]), "");     // Ver7.00 with 181 slots
    EXPECT_EQ(line(formats[0]), "90");
    // Two formats share one version text and differ in slot count, so a format has to be chosen by
    // index, not by text.
    EXPECT_STREQ(formats[8].versionText, formats[7].versionText);
}

// The old extension is replaced, and a tag made of the version's digits goes between the folder
// and the file name: 7.00 gives (v700). The current version 8.12 gets no tag. Only the last
// extension decides whether a name is a backup, in capitals or not.
TEST(SaveNames, VersionTagInFrontOfTheName) {
    EXPECT_EQ(app::ProposedSaveName("/d/house.Jdt", ".Jdt", "Version 7.00"), "/d/(v700)house.Jdt");
    EXPECT_EQ(app::ProposedSaveName("/d/house.DAT", ".Jdt", "Version 8.12"), "/d/house.Jdt");
    EXPECT_EQ(app::ProposedSaveName("house.Jdt", ".Jtl", "Version 5.35"), "(v535)house.Jtl");
    EXPECT_TRUE(app::HasBackupExtension("/d/x.bak"));
    EXPECT_TRUE(app::HasBackupExtension("/d/x.BAK"));
    EXPECT_FALSE(app::HasBackupExtension("/d/x.bak.Jdt"));
}

// An untitled project has no path to save to, so Yes leads to the save dialog. Cancelling that
// dialog must stop the new project too, or the changes the user wanted to keep would be lost.
TEST_F(FileCommands, YesThenCancelledDialogAbandonsNew) {
    host.path = app::kUntitled;
    host.modified = true;
    host.saveDialogAnswer.reset();
    Ui().QueueAnswer(BoxAnswer::Yes);
    app::NewProjectCommand(host);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].text,
              std::string("無題 は変更されています、") + kNl + "保存しますか?");
    EXPECT_EQ(Ui().Shown()[0].buttons, platform::BoxButtons::YesNoCancel);
    EXPECT_EQ(Ui().Shown()[0].title, "TML");
    EXPECT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_TRUE(host.saves.empty());
    EXPECT_EQ(datafile::projectFile().SaveCancelled, -1);
    for (const auto& entry : host.log) EXPECT_EQ(entry.find("open"), std::string::npos) << entry;
}

// A true result tells the caller to stop. Yes with a save that fails counts as cancelled, just
// like Cancel, so that unsaved work is not dropped; the failed attempt still appears in saves.
TEST_F(FileCommands, SaveQuestionAnswers) {
    host.modified = true;
    struct Case {
        BoxAnswer answer;
        bool saveWorks;
        bool cancelled;
        size_t saves;
    };
    for (const Case c :
         {Case{BoxAnswer::No, true, false, 0}, Case{BoxAnswer::Cancel, true, true, 0},
          Case{BoxAnswer::Yes, true, false, 1}, Case{BoxAnswer::Yes, false, true, 1}}) {
        host.saves.clear();
        host.saveWorks = c.saveWorks;
        Ui().QueueAnswer(c.answer);
        EXPECT_EQ(app::AskSaveChanges(host), c.cancelled);
        EXPECT_EQ(host.saves.size(), c.saves);
    }
    host.modified = false;
    Ui().Clear();
    EXPECT_FALSE(app::AskSaveChanges(host));
    EXPECT_TRUE(Ui().Shown().empty());
}

// A named project is written when it is changed or was loaded from an older format; with neither,
// the command does nothing. No dialog answer is set, so these saves rest on the project's own
// path, with an old .DAT extension replaced.
TEST_F(FileCommands, SaveOnlyWhenThereIsAReason) {
    app::SaveCommand(host);  // named, unchanged, current version
    EXPECT_TRUE(host.saves.empty());
    host.loaded = "Version 8.00";
    app::SaveCommand(host);
    ASSERT_EQ(host.saves.size(), 1u);
    EXPECT_EQ(host.saves[0].path, "/d/house.Jdt");
    EXPECT_EQ(host.saves[0].version, "Version 8.12");
    EXPECT_TRUE(host.saves[0].backup);
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, -1);

    host.saves.clear();
    host.loaded = "Version 8.12";
    host.path = "/d/old.DaT";
    host.modified = true;
    app::SaveCommand(host);
    ASSERT_EQ(host.saves.size(), 1u);
    EXPECT_EQ(host.saves[0].path, "/d/old.Jdt");
}

// An untitled project takes its proposed name from the project text without the blanks around it.
// Of the samples, the two-character name gives an empty proposal and the three-character one is
// kept.
TEST_F(FileCommands, UntitledSaveAsProposesTheProjectName) {
    host.path = app::kUntitled;
    for (const auto& [text, proposed] : std::vector<std::pair<std::string, std::string>>{
             {"  山田 ", ""}, {" 山田邸 ", "山田邸"}, {"", ""}}) {
        host.projectText = text;
        host.saveDialogs.clear();
        app::SaveAsCommand(host);
        ASSERT_EQ(host.saveDialogs.size(), 1u);
        EXPECT_EQ(host.saveDialogs[0].fileName, proposed) << text;
        EXPECT_EQ(host.saveDialogs[0].initialFolder, "/w/");
        EXPECT_EQ(host.saveDialogs[0].title, "ファイルの保存");
        EXPECT_EQ(host.saveDialogs[0].flags, 7);
    }
    EXPECT_TRUE(host.saves.empty());  // every dialog was cancelled
    EXPECT_EQ(datafile::projectFile().SaveSucceeded, 0);
}

// A template is proposed by bare name in the program folder, while a data save proposes the full
// path. The project's folder in the name would contradict the initial folder.
TEST_F(FileCommands, TemplateDialogGetsOnlyTheName) {
    host.saveDialogAnswer = "/p/t.Jtl";
    app::SaveTemplateCommand(host);
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].fileName, "house.Jtl");
    EXPECT_EQ(host.saveDialogs[0].initialFolder, "/p/");
    EXPECT_EQ(host.saveDialogs[0].filter, app::kTemplateFilter);
    ASSERT_EQ(host.saves.size(), 1u);
    EXPECT_TRUE(host.saves[0].asTemplate);
}

TEST_F(FileCommands, BackupNameIsRefused) {
    host.saveDialogAnswer = "/d/house.Bak";
    app::SaveAsCommand(host);
    EXPECT_TRUE(host.saves.empty());
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].text, "拡張子 .BAK は使用できません");
    EXPECT_EQ(Ui().Shown()[0].icon, platform::BoxIcon::Warning);

    host.openDialogAnswer = "/d/house.BAK";
    EXPECT_FALSE(app::ShowOpenDialog(host, false));
    EXPECT_EQ(Ui().Shown().back().text, "拡張子 .BAK は使用できません");
}

// Index 6 picks the 6.80 format. The loss text is built with the host's slab and foundation
// choices, both 0 here, and the format's 136 slots are handed on to the save together with its
// version.
TEST_F(FileCommands, OlderVersionWarnsThenSavesWithItsGridCount) {
    host.saveDialogAnswer = "/d/(v680)house.Jdt";
    app::SaveOlderVersionCommand(host, 6);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].text, datafile::OlderFormatLossText("Version 6.80", 136, 181, 0, 0));
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].fileName, "/d/(v680)house.Jdt");
    ASSERT_EQ(host.saves.size(), 1u);
    EXPECT_EQ(host.saves[0].version, "Version 6.80");
    EXPECT_EQ(host.saves[0].grid, 136);
    EXPECT_FALSE(host.saves[0].asTemplate);
}

// The refusal comes instead of the loss warning and before the dialog, so it is the only box after
// the first call. Index 11 goes through to the save.
TEST_F(FileCommands, DiagonalWallsRefuseFormatsBeforeEight) {
    host.diagonal = true;
    host.saveDialogAnswer = "/d/x.Jdt";
    app::SaveOlderVersionCommand(host, 6);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].text, "斜め壁の在るデータには対応していません。");
    EXPECT_TRUE(host.saveDialogs.empty());
    EXPECT_TRUE(host.saves.empty());
    app::SaveOlderVersionCommand(host, 11);  // Version 8.00 keeps them
    EXPECT_EQ(host.saves.size(), 1u);
}

// The start folder comes from LASTDIR.TDF in the work folder when that names an existing folder,
// and is the work folder otherwise. Three states are tried in turn: no file, a file naming a
// missing folder, and the same file once the folder is there.
TEST_F(FileCommands, OpenUsesTheRememberedFolder) {
    const fs::path work = fs::temp_directory_path() / ("tml_open_" + std::to_string(::getpid()));
    fs::create_directories(work);
    host.workFolder = work.string() + "/";
    host.openDialogAnswer = "/d/b.Jdt";
    EXPECT_TRUE(app::ShowOpenDialog(host, false));
    ASSERT_EQ(host.openDialogs.size(), 1u);
    EXPECT_EQ(host.openDialogs[0].initialFolder, host.workFolder);
    EXPECT_EQ(host.openDialogs[0].fileName, "");
    EXPECT_EQ(host.openDialogs[0].flags, 4101);
    EXPECT_EQ(host.log.front(), "unload inputs");
    EXPECT_EQ(host.log.back(), "open [/d/b.Jdt] with windows");
    EXPECT_EQ(core::app().BusyCount, 0);

    const std::string plans = (work / "plans").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next command reads it. The reader has to strip the line break after the path.
    std::ofstream(work / "LASTDIR.TDF", std::ios::binary) << plans << "\r\n";
    EXPECT_TRUE(app::ShowOpenDialog(host, false));
    EXPECT_EQ(host.openDialogs[1].initialFolder, host.workFolder) << "a folder gone is passed over";
    fs::create_directories(plans);
    EXPECT_TRUE(app::ShowOpenDialog(host, false));
    EXPECT_EQ(host.openDialogs[2].initialFolder, plans);
    host.saveDialogAnswer.reset();
    host.path = app::kUntitled;
    app::SaveAsCommand(host);
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].initialFolder, plans) << "the first save goes there too";
    fs::remove_all(work);

    host.openDialogAnswer.reset();
    host.log.clear();
    EXPECT_FALSE(app::ShowOpenDialog(host, true));
    ASSERT_EQ(host.openDialogs.size(), 4u);
    EXPECT_EQ(host.openDialogs[3].title, "テンプレートを開く");
    EXPECT_EQ(host.log, std::vector<std::string>{"unload inputs"});
}

// The index counts from 1. Index 2 hits an empty slot and must do nothing, which is why the log
// holds a single entry.
TEST_F(FileCommands, RecentFileOpensThroughTheSaveCheck) {
    app::RecentFileCommand(host, {"/d/a.Jdt", "", "", ""}, 1);
    app::RecentFileCommand(host, {"/d/a.Jdt", "", "", ""}, 2);
    EXPECT_EQ(host.log, std::vector<std::string>{"open checked [/d/a.Jdt]"});
}

// a and c are written, b cannot be read, and d throws on saving. The unreadable b does not stop
// the run, and the error on d is counted instead of reaching the caller, so 2 + 1 + 1 accounts for
// the whole list.
TEST_F(FileCommands, RewriteKeepsEveryFileUntilItsNewCopyIsWritten) {
    host.readable = {"/w/a.Jdt", "/w/c.Jdt", "/w/d.Jdt"};
    host.throwOnSave = {"/w/d.Jdt"};
    const auto r = app::RewriteDataFiles(host, {"/w/a.Jdt", "/w/b.Jdt", "/w/c.Jdt", "/w/d.Jdt"});
    EXPECT_EQ(r.rewritten, 2);
    EXPECT_EQ(r.unreadable, 1);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(core::app().BusyCount, 0);
    ASSERT_EQ(host.saves.size(), 2u);
    for (const auto& s : host.saves) {
        EXPECT_TRUE(s.backup) << s.path;  // through the safe save, with its backup
        EXPECT_EQ(s.version, "Version 8.12");
        EXPECT_EQ(s.grid, 0);
    }
    // The reset before each read keeps the data of one file from leaking into the next, also after
    // a read that failed.
    EXPECT_EQ(host.log,
              (std::vector<std::string>{"reset", "read /w/a.Jdt", "reset", "read /w/b.Jdt", "reset",
                                        "read /w/c.Jdt", "reset", "read /w/d.Jdt"}));
}

// Only the folder listing and the existence checks meet real files; reading and saving stay with
// the fake host, so the contents don't matter.
TEST_F(FileCommands, RewriteOfTheWorkingFolderOnRealFiles) {
    const fs::path work = fs::temp_directory_path() / ("tml_rewrite_" + std::to_string(::getpid()));
    fs::remove_all(work);
    // A folder whose name ends like a data file, to check that the listing takes files only.
    fs::create_directories(work / "sub.jdt");
    for (const char* name : {"b.Jdt", "a.JDT", "c.jdt", "note.txt", "d.Jdt.BAK"}) {
        std::ofstream(work / name) << "data";
    }
    host.workFolder = work.string() + "/";
    const std::string w = host.workFolder;
    EXPECT_EQ(app::DataFilesInFolder(w),
              (std::vector<std::string>{w + "a.JDT", w + "b.Jdt", w + "c.jdt"}));

    host.readable = {w + "a.JDT", w + "b.Jdt", w + "c.jdt"};
    host.saveWorks = false;  // every write fails
    const auto r = app::RewriteWorkFolderCommand(host);
    EXPECT_EQ(r.failed, 3);
    for (const char* name : {"a.JDT", "b.Jdt", "c.jdt"}) {
        EXPECT_TRUE(fs::exists(work / name)) << name;  // nothing deleted before the write
    }
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_NE(Ui().Shown()[0].text.find("3 件は保存できませんでした"), std::string::npos);
    EXPECT_EQ(host.log.back(), "open []");  // a fresh untitled project afterwards
    fs::remove_all(work);
}

// Cancel at the save question ends the command before a file is reset, read or written. Unloading
// the input windows is the one trace it leaves in the log.
TEST_F(FileCommands, RewriteAsksToSaveAChangedProjectFirst) {
    host.modified = true;
    Ui().QueueAnswer(BoxAnswer::Cancel);
    const auto r = app::RewriteWorkFolderCommand(host);
    EXPECT_EQ(r.rewritten + r.failed + r.unreadable, 0);
    EXPECT_EQ(host.log, std::vector<std::string>{"unload inputs"});
}

// One call takes at most 1001 files and reports the rest as skipped: 1003 - 1001 = 2. No path is
// marked readable, so the files taken are counted as unreadable and none is saved.
TEST_F(FileCommands, RewriteHonoursTheListBound) {
    std::vector<std::string> files;
    for (int i = 0; i < 1003; ++i) files.push_back("/w/f" + std::to_string(i) + ".Jdt");
    const auto r = app::RewriteDataFiles(host, files);
    EXPECT_EQ(r.unreadable, 1001);
    EXPECT_EQ(r.skipped, 2);
}

// Reaches the commands by item name and index through the table, to check the wiring. The project
// is unchanged, so NewItem 0 opens an empty path without a save question.
TEST_F(FileCommands, MenuItemsReachTheFileCommands) {
    app::CommandTable table;
    app::RegisterFileCommands(table, host);
    host.openDialogAnswer = "/p/t.Jtl";
    table.Invoke({"NewItem", 1});
    ASSERT_EQ(host.openDialogs.size(), 1u);
    EXPECT_EQ(host.openDialogs[0].title, "テンプレートを開く");
    table.Invoke({"NewItem", 0});
    EXPECT_EQ(host.log.back(), "open [] with windows");
    table.Invoke({"FileArrItem", 1});
    EXPECT_EQ(host.log.back(), "open checked [/d/r1.Jdt]");
    host.saveDialogAnswer = "/d/x.Jdt";
    table.Invoke({"SaveOldVerItem", 12});
    ASSERT_EQ(host.saves.size(), 1u);
    EXPECT_EQ(host.saves[0].version, "Version 8.10");
    EXPECT_TRUE(Ui().Shown().size() >= 1u);
    // Nothing here pretends to print.
    EXPECT_FALSE(table.Invoke({"PrintItem", -1}));
}

// The CSV export of report lists: its save dialog, the refused backup extension, and the
// lists written in their fixed order whatever order they were ticked in.
TEST_F(FileCommands, ReportCsvExport) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tml-report-csv-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    host.workFolder = dir.string() + "/";

    host.saveDialogAnswer.reset();  // cancelled: nothing at all
    app::ExportReportCsv(host, 1);
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    // This reference points into host.saveDialogs. Later exports append to that vector and may
    // move its elements, so it must not be used after the next export.
    const app::FileDialogRequest& dialog = host.saveDialogs[0];
    EXPECT_EQ(dialog.fileName, "test1.csv");
    EXPECT_EQ(dialog.defaultExtension, "csv");
    EXPECT_EQ(dialog.title, "ファイルの保存");
    EXPECT_EQ(dialog.initialFolder, host.workFolder);
    EXPECT_NE(dialog.filter.find("*.csv"), std::string::npos);
    EXPECT_TRUE(Ui().Shown().empty());

    for (const char* name : {"a.bak", "a.BAK"}) {
        Ui().Clear();
        host.saveDialogAnswer = (dir / name).string();
        app::ExportReportCsv(host, 1);
        ASSERT_EQ(Ui().Shown().size(), 1u) << name;
        EXPECT_EQ(Ui().Shown()[0].text, "拡張子 .BAK は使用できません");
        EXPECT_FALSE(std::filesystem::exists(dir / name));
    }

    Ui().Clear();
    // Here .BAK is in the middle of the name and .csv is last, so the name is accepted.
    host.saveDialogAnswer = (dir / "a.BAK.csv").string();
    // Each list has its own bit: 8 | 1 | 4 is 13, three bits, and three titles come out.
    app::ExportReportCsv(host, 8 | 1 | 4);
    EXPECT_TRUE(Ui().Shown().empty());
    std::ifstream in(dir / "a.BAK.csv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // No calculation ran: the lists have their titles only. The titles are CP932.
    EXPECT_EQ(bytes, core::Utf8ToCp932("\"3.1.2. (1) 鉛直荷重算定\"\r\n\r\n\r\n"
                                       "\"5.1. (3)柱検定一覧表\"\r\n\r\n\r\n"
                                       "\"5.2. (3)梁検定一覧表\"\r\n\r\n\r\n"));

    // A file that cannot be written: an error box naming it, nothing left behind.
    Ui().Clear();
    const auto missing = dir / "no-such-folder" / "b.csv";
    host.saveDialogAnswer = missing.string();
    app::ExportReportCsv(host, 1);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].icon, platform::BoxIcon::Critical);
    EXPECT_NE(Ui().Shown()[0].text.find(missing.string()), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(missing));
    std::filesystem::remove_all(dir);
}

// The link import asks first, offers to save a changed project, and opens the plan window
// after the import whatever the file held.
TEST_F(FileCommands, JwwLinkAsksThenImportsAndShowsThePlan) {
    const auto config =
        std::filesystem::temp_directory_path() / ("tml_jwwcmd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    int shown = 0;
    // The hook holds a reference to the local counter, so it has to be cleared before the test
    // returns.
    exchange::jwwLinkHooks().showPlanWindow = [&shown] { ++shown; };
    app::CommandTable table;
    app::RegisterJwwLinkCommand(table, host);

    Ui().QueueAnswer(BoxAnswer::No);
    app::JwwLinkCommand(host);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(Ui().Shown().size(), 1u);
    EXPECT_EQ(Ui().Shown()[0].text, "jww リンクファイルを読み込みます。");

    host.modified = true;
    // Answers are used up in the order queued: Yes goes to the import question, Cancel to the save
    // question that a changed project brings up. That cancel stops the import before the plan
    // window opens.
    Ui().QueueAnswer(BoxAnswer::Yes);
    Ui().QueueAnswer(BoxAnswer::Cancel);  // the save question
    app::JwwLinkCommand(host);
    EXPECT_EQ(shown, 0);

    host.modified = false;
    Ui().Clear();
    // With an unchanged project one answer is enough. The second box reports the link file
    // missing, and the plan window is still shown once.
    Ui().QueueAnswer(BoxAnswer::Yes);
    EXPECT_TRUE(table.Invoke(app::ItemId{"jwwLinkItem", -1}));
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(Ui().Shown().size(), 2u);
    EXPECT_EQ(Ui().Shown()[1].text, "ファイルが見つかりません。(c:\\jww\\tmldata.txt)");
    exchange::jwwLinkHooks() = {};
    std::filesystem::remove_all(config);
}

}  // namespace
